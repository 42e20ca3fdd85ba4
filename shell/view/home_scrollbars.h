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

// Shared by both bars: arrows, thumb, timers and the list.
class HomeScrollbarBase : public QWidget {
    Q_OBJECT
public:
    HomeScrollbarBase(QWidget* parent, CHomeListCtrl* list);

    // Thumb from the list's scroll position, then drawn.
    virtual void UpdateThumb() = 0;
    int ThumbStart() const { return thumb_; }
    bool RepeatTimerActive() const { return repeat_.isActive(); }
    bool DelayTimerActive() const { return delay_.isActive(); }

protected:
    void timerEvent(QTimerEvent* event) override;
    // One line towards the start (-1) or the end (+1).
    virtual void LineStep(int direction) = 0;
    void StartDelay();
    void StopTimers();
    static QPixmap Bitmap(int id);

    CHomeListCtrl* list_;
    int thumb_ = 18;
    bool startArrow_ = false;  // up or left
    bool endArrow_ = false;    // down or right
    bool thumbHeld_ = false;
    QBasicTimer delay_;   // timer 2: 250 ms before the repeat starts
    QBasicTimer repeat_;  // timer 1: one line every 50 ms
};

class CHomeVerticleScrollbar : public HomeScrollbarBase {
    Q_OBJECT
public:
    CHomeVerticleScrollbar(QWidget* parent, CHomeListCtrl* list);
    void UpdateThumb() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void LineStep(int direction) override;

private:
    QScrollBar* Bar() const;
    void Step(int action);
};

class CHomeHorizontalScrollbar : public HomeScrollbarBase {
    Q_OBJECT
public:
    CHomeHorizontalScrollbar(QWidget* parent, CHomeListCtrl* list);
    void UpdateThumb() override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void LineStep(int direction) override;

private:
    QScrollBar* Bar() const;
    void Step(int action);
    bool dragging_ = false;
};
