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

HomeScrollbarBase::HomeScrollbarBase(QWidget* parent, CHomeListCtrl* list) : QWidget(parent), list_(list) {
    setAttribute(Qt::WA_OpaquePaintEvent);
}

QPixmap HomeScrollbarBase::Bitmap(int id) {
    static std::once_flag once;
    std::call_once(once, RegisterHomeListResources);
    return QPixmap(QStringLiteral(":/home_list/%1.png").arg(id));
}

void HomeScrollbarBase::StartDelay() { delay_.start(kDelayMs, this); }

void HomeScrollbarBase::StopTimers() {
    delay_.stop();
    repeat_.stop();
}

void HomeScrollbarBase::timerEvent(QTimerEvent* event) {
    if (event->timerId() == delay_.timerId()) {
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

// Vertical bar.

CHomeVerticleScrollbar::CHomeVerticleScrollbar(QWidget* parent, CHomeListCtrl* list) : HomeScrollbarBase(parent, list) {
    setObjectName(QStringLiteral("HomeVerticalScrollbar"));
}

QScrollBar* CHomeVerticleScrollbar::Bar() const { return list_->verticalScrollBar(); }

void CHomeVerticleScrollbar::UpdateThumb() {
    const int h = height();
    if (!thumbHeld_) thumb_ = ::ThumbStart(h, Bar()->maximum(), Bar()->value());
    thumb_ = LimitThumb(thumb_, h);
    update();
}

void CHomeVerticleScrollbar::paintEvent(QPaintEvent*) {
    const int h = height();
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawPixmap(0, 0, Bitmap(187));
    p.drawPixmap(QRect(0, kArrowLength, kBar, h - kArrowLength), Bitmap(189));
    p.drawPixmap(0, h - kArrowLength, Bitmap(188));
    // No thumb when the list cannot scroll this way.
    if (Bar()->maximum() != 0) p.drawPixmap(QRect(0, thumb_, kBar, kThumbLength), Bitmap(190));
}

void CHomeVerticleScrollbar::Step(int action) {
    Bar()->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
    UpdateThumb();
}

void CHomeVerticleScrollbar::LineStep(int direction) {
    Step(direction > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
}

void CHomeVerticleScrollbar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint pt = event->position().toPoint();
    const int h = height();
    if (pt.x() >= 0 && pt.x() <= kBar && pt.y() >= thumb_ && pt.y() <= thumb_ + kThumbLength) {
        thumbHeld_ = true;
    } else if (pt.y() >= h - kArrowLength) {
        endArrow_ = true;
        StartDelay();
    } else if (pt.y() < kArrowLength) {
        startArrow_ = true;
        StartDelay();
    }
}

void CHomeVerticleScrollbar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint pt = event->position().toPoint();
    const int h = height();
    const bool held = thumbHeld_;
    thumbHeld_ = false;
    UpdateThumb();
    StopTimers();
    const bool inside = rect().contains(pt);
    if (inside && pt.y() < kArrowLength) {
        if (startArrow_) LineStep(-1);
    } else if (inside && pt.y() >= h - kArrowLength) {
        if (endArrow_) LineStep(+1);
    } else if (inside && pt.y() >= thumb_ && pt.y() < thumb_ + kThumbLength) {
        // on the thumb: nothing
    } else if (inside && !held) {
        Step(pt.y() <= thumb_ ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
    }
    startArrow_ = endArrow_ = false;
}

void CHomeVerticleScrollbar::mouseMoveEvent(QMouseEvent* event) {
    if (!thumbHeld_) return;
    const int h = height();
    thumb_ = event->position().toPoint().y() - kThumbLength / 2;
    Bar()->setValue(PositionForThumb(h, Bar()->maximum(), thumb_));
    thumb_ = LimitThumb(thumb_, h);
    update();
}

// Horizontal bar.

CHomeHorizontalScrollbar::CHomeHorizontalScrollbar(QWidget* parent, CHomeListCtrl* list)
    : HomeScrollbarBase(parent, list) {
    setObjectName(QStringLiteral("HomeHorizontalScrollbar"));
}

QScrollBar* CHomeHorizontalScrollbar::Bar() const { return list_->horizontalScrollBar(); }

void CHomeHorizontalScrollbar::UpdateThumb() {
    const int w = width();
    if (!thumbHeld_) thumb_ = ::ThumbStart(w, Bar()->maximum(), Bar()->value());
    thumb_ = LimitThumb(thumb_, w);
    update();
}

void CHomeHorizontalScrollbar::paintEvent(QPaintEvent*) {
    const int w = width();
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    p.drawPixmap(0, 0, Bitmap(192));
    p.drawPixmap(QRect(kArrowLength, 0, w - kArrowLength, kBar), Bitmap(194));
    p.drawPixmap(w - kArrowLength, 0, Bitmap(193));
    if (Bar()->maximum() != 0) p.drawPixmap(QRect(thumb_, 0, kThumbLength, kBar), Bitmap(191));
}

void CHomeHorizontalScrollbar::Step(int action) {
    Bar()->triggerAction(static_cast<QAbstractSlider::SliderAction>(action));
    UpdateThumb();
}

void CHomeHorizontalScrollbar::LineStep(int direction) {
    Step(direction > 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
}

void CHomeHorizontalScrollbar::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint pt = event->position().toPoint();
    const int w = width();
    if (pt.y() >= 0 && pt.y() <= kBar && pt.x() >= thumb_ && pt.x() <= thumb_ + kThumbLength) {
        thumbHeld_ = true;
    } else if (pt.x() >= w - kArrowLength) {
        endArrow_ = true;
        StartDelay();
    } else if (pt.x() < kArrowLength) {
        startArrow_ = true;
        StartDelay();
    }
}

void CHomeHorizontalScrollbar::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    const QPoint pt = event->position().toPoint();
    const int w = width();
    const bool held = thumbHeld_;
    thumbHeld_ = false;
    dragging_ = false;
    UpdateThumb();
    StopTimers();
    const bool inside = rect().contains(pt);
    if (inside && pt.x() < kArrowLength) {
        LineStep(-1);
    } else if (inside && pt.x() >= w - kArrowLength) {
        LineStep(+1);
    } else if (inside && pt.x() >= thumb_ && pt.x() < thumb_ + kThumbLength) {
        // on the thumb: nothing
    } else if (inside && !held) {
        Step(pt.x() <= thumb_ ? QAbstractSlider::SliderPageStepSub : QAbstractSlider::SliderPageStepAdd);
    }
    startArrow_ = endArrow_ = false;
}

void CHomeHorizontalScrollbar::mouseMoveEvent(QMouseEvent* event) {
    if (!thumbHeld_) return;
    dragging_ = true;
    const int w = width();
    thumb_ = event->position().toPoint().x() - kThumbLength / 2;
    Bar()->setValue(PositionForThumb(w, Bar()->maximum(), thumb_));
    thumb_ = LimitThumb(thumb_, w);
    update();
}
