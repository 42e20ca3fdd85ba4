// The home list's two skinned scroll bars, drawn from bitmaps 187-194. They
// act on the list only through its scroll position and limit. A click on an
// arrow steps one line on release; held, it repeats after 250 ms every
// 50 ms. A click in the track pages; the thumb can be dragged.
#pragma once

#include <QBasicTimer>
#include <QPixmap>
#include <QWidget>

class CHomeListCtrl;
class QScrollBar;

// Shared by both bars: arrows, thumb, timers, mouse and the list. A bar
// differs only in its direction, its pictures and one release rule.
class HomeScrollbarBase : public QWidget {
    Q_OBJECT
public:
    // Thumb from the list's scroll position, then drawn.
    void UpdateThumb();
    int ThumbStart() const { return thumb_; }
    bool RepeatTimerActive() const { return repeat_.isActive(); }
    bool DelayTimerActive() const { return delay_.isActive(); }

protected:
    struct Bitmaps {
        int startArrow;  // up or left
        int endArrow;    // down or right
        int track;
        int thumb;
    };
    // releaseNeedsPress: a release over an arrow steps only when the press
    // was on that arrow too.
    HomeScrollbarBase(QWidget* parent, CHomeListCtrl* list, Qt::Orientation orientation, Bitmaps bitmaps,
                      bool releaseNeedsPress);

    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void timerEvent(QTimerEvent* event) override;

private:
    QScrollBar* Bar() const;
    int Length() const;                       // along the bar
    int Along(QPoint point) const;            // a point's place along the bar
    int Across(QPoint point) const;           // and across it
    QPoint At(int along) const;               // the point that far along the bar's edge
    QRect Span(int start, int length) const;  // a stretch along the bar, its full thickness
    void Step(int action);
    // One line towards the start (-1) or the end (+1).
    void LineStep(int direction);
    void StartDelay();
    void StopTimers();
    static QPixmap Bitmap(int id);

    CHomeListCtrl* list_;
    const Qt::Orientation orientation_;
    const Bitmaps bitmaps_;
    const bool releaseNeedsPress_;
    int thumb_ = 18;
    bool startArrow_ = false;  // up or left
    bool endArrow_ = false;    // down or right
    bool thumbHeld_ = false;
    bool dragging_ = false;  // the held thumb has moved
    QBasicTimer delay_;      // timer 2: 250 ms before the repeat starts
    QBasicTimer repeat_;     // timer 1: one line every 50 ms
};

class CHomeVerticleScrollbar : public HomeScrollbarBase {
    Q_OBJECT
public:
    CHomeVerticleScrollbar(QWidget* parent, CHomeListCtrl* list);
};

class CHomeHorizontalScrollbar : public HomeScrollbarBase {
    Q_OBJECT
public:
    CHomeHorizontalScrollbar(QWidget* parent, CHomeListCtrl* list);
};
