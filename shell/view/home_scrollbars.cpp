/*
 * Draws the home list's two skinned scroll bars from pictures and drives the list's own hidden
 * QScrollBar with them. Each bar reads the hidden bar's maximum and value to place its thumb
 * through ThumbStart, and writes back through triggerAction for line and page steps or through
 * setValue while the thumb is dragged. Holding an arrow starts a 250 ms delay, then steps a line
 * every 50 ms until release. The list calls UpdateThumb after it scrolls, resizes or gets new
 * lines, which keeps the two in step.
 */
#include "shell/view/home_scrollbars.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTimerEvent>
#include <map>
#include <mutex>

#include "shell/view/home_list_ctrl.h"
#include "shell/view/view_geometry.h"

// The pictures are compiled into this static library, so they are
// registered by hand before the first load.
static void RegisterHomeListResources() { Q_INIT_RESOURCE(home_list); }

namespace {

constexpr int kDelayMs = 250;
constexpr int kRepeatMs = 50;
constexpr int kBar = kScrollBarThickness;

}  // namespace

HomeScrollbarBase::HomeScrollbarBase(QWidget* parent, CHomeListCtrl* list, Qt::Orientation orientation, Bitmaps bitmaps,
                                     bool releaseNeedsPress)
    : QWidget(parent),
      list_(list),
      orientation_(orientation),
      bitmaps_(bitmaps),
      releaseNeedsPress_(releaseNeedsPress) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPixmap HomeScrollbarBase::Bitmap(int id) {
    // The resources are registered at most once, even when several calls load pictures; each call
    // still builds a QPixmap from the resource path.
    static std::once_flag once;
    std::call_once(once, RegisterHomeListResources);
    return QPixmap(QStringLiteral(":/home_list/%1.png").arg(id));
}

QScrollBar* HomeScrollbarBase::Bar() const {
    // The list's own QScrollBar stays hidden but keeps the range and value these bars show and
    // change.
    return orientation_ == Qt::Vertical ? list_->verticalScrollBar() : list_->horizontalScrollBar();
}

int HomeScrollbarBase::Length() const { return orientation_ == Qt::Vertical ? height() : width(); }

int HomeScrollbarBase::Along(QPoint point) const { return orientation_ == Qt::Vertical ? point.y() : point.x(); }

int HomeScrollbarBase::Across(QPoint point) const { return orientation_ == Qt::Vertical ? point.x() : point.y(); }

QPoint HomeScrollbarBase::At(int along) const {
    return orientation_ == Qt::Vertical ? QPoint(0, along) : QPoint(along, 0);
}

QRect HomeScrollbarBase::Span(int start, int length) const {
    return orientation_ == Qt::Vertical ? QRect(0, start, kBar, length) : QRect(start, 0, length, kBar);
}

void HomeScrollbarBase::UpdateThumb() {
    const int length = Length();
    // While the thumb is held the drag position stays instead of being recomputed from the value;
    // either way it is clamped into the track.
    if (!thumbHeld_) thumb_ = ::ThumbStart(length, Bar()->maximum(), Bar()->value());
    thumb_ = LimitThumb(thumb_, length);
    update();
}

void HomeScrollbarBase::paintEvent(QPaintEvent*) {
    const int length = Length();
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawPixmap(At(0), Bitmap(bitmaps_.startArrow));
    // The track runs from the end of the start arrow to the bar's end; the end arrow is then drawn
    // over its last kArrowLength pixels.
    p.drawPixmap(Span(kArrowLength, length - kArrowLength), Bitmap(bitmaps_.track));
    p.drawPixmap(At(length - kArrowLength), Bitmap(bitmaps_.endArrow));
    // No thumb when the list cannot scroll this way.
    if (Bar()->maximum() != 0) p.drawPixmap(Span(thumb_, kThumbLength), Bitmap(bitmaps_.thumb));
}

void HomeScrollbarBase::Step(int action) {
    Bar()->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
    UpdateThumb();
}

void HomeScrollbarBase::LineStep(int direction) {
    Step(direction > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
}

void HomeScrollbarBase::StartDelay() { delay_.start(kDelayMs, this); }

void HomeScrollbarBase::StopTimers() {
    delay_.stop();
    repeat_.stop();
}

void HomeScrollbarBase::timerEvent(QTimerEvent* event) {
    if (event->timerId() == delay_.timerId()) {
        // The delay turns into repeating only while an arrow is still held.
        if (startArrow_ || endArrow_) {
            delay_.stop();
            repeat_.start(kRepeatMs, this);
        }
    } else if (event->timerId() == repeat_.timerId()) {
        if (endArrow_) LineStep(+1);
        if (startArrow_) LineStep(-1);
    } else {
        QWidget::timerEvent(event);
    }
}

void HomeScrollbarBase::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint pt = event->position().toPoint();
    const int along = Along(pt);
    const int length = Length();
    // The thumb is tested first, so a thumb overlapping an arrow takes the press; a press on the
    // track starts nothing and pages only on release.
    if (Across(pt) >= 0 && Across(pt) <= kBar && along >= thumb_ && along <= thumb_ + kThumbLength) {
        thumbHeld_ = true;
    } else if (along >= length - kArrowLength) {
        endArrow_ = true;
        StartDelay();
    } else if (along < kArrowLength) {
        startArrow_ = true;
        StartDelay();
    }
}

void HomeScrollbarBase::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint pt = event->position().toPoint();
    const int along = Along(pt);
    const int length = Length();
    // Kept before clearing so a release after a drag does not page, even off the thumb.
    const bool held = thumbHeld_;
    thumbHeld_ = false;
    dragging_ = false;
    UpdateThumb();
    StopTimers();
    const bool inside = rect().contains(pt);
    // A release over an arrow steps once more; the vertical bar needs the press to have started on
    // that arrow, the horizontal one does not.
    if (inside && along < kArrowLength) {
        if (startArrow_ || !releaseNeedsPress_) LineStep(-1);
    } else if (inside && along >= length - kArrowLength) {
        if (endArrow_ || !releaseNeedsPress_) LineStep(+1);
    } else if (inside && along >= thumb_ && along < thumb_ + kThumbLength) {
        // on the thumb: nothing
    } else if (inside && !held) {
        // Pages toward the click: at or before the thumb's start subtracts a page, past it adds
        // one.
        Step(along <= thumb_ ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
    }
    startArrow_ = endArrow_ = false;
}

void HomeScrollbarBase::mouseMoveEvent(QMouseEvent* event) {
    if (!thumbHeld_) return;
    dragging_ = true;
    const int length = Length();
    // Centres the thumb on the cursor: a cursor at 100 puts the thumb's start at 100 minus half of
    // kThumbLength.
    thumb_ = Along(event->position().toPoint()) - kThumbLength / 2;
    // The value comes from the unclamped start; only the drawn thumb is clamped to the track
    // afterwards.
    Bar()->setValue(PositionForThumb(length, Bar()->maximum(), thumb_));
    thumb_ = LimitThumb(thumb_, length);
    update();
}

CHomeVerticleScrollbar::CHomeVerticleScrollbar(QWidget* parent, CHomeListCtrl* list)
    : HomeScrollbarBase(parent, list, Qt::Vertical, {187, 188, 189, 190}, true) {
    setObjectName(QStringLiteral("HomeVerticalScrollbar"));
}

// The horizontal bar steps on any release over an arrow.
CHomeHorizontalScrollbar::CHomeHorizontalScrollbar(QWidget* parent, CHomeListCtrl* list)
    : HomeScrollbarBase(parent, list, Qt::Horizontal, {192, 193, 194, 191}, false) {
    setObjectName(QStringLiteral("HomeHorizontalScrollbar"));
}
