// The search page's busy indicator: a row of blocks of which one is lit at a
// time, the light moving on at a fixed step while it runs.
#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

class CKCBusyProgressCtrl : public QWidget {
    Q_OBJECT
public:
    explicit CKCBusyProgressCtrl(QWidget* parent = nullptr, int blocks = 10);

    void SetNumBlocks(int blocks);
    void SetSpeed(int milliseconds);
    void SetColours(QColor edge, QColor face, QColor litFace);
    void Start();
    // Stops with the given block lit.
    void End(int position);
    void SetPos(int position);

    int NumBlocks() const { return blocks_; }
    int Pos() const { return position_; }
    bool IsRunning() const { return timer_.isActive(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Step();

    QTimer timer_;
    int blocks_;
    int position_ = 0;
    QColor edge_{28, 33, 36};
    QColor face_{78, 130, 100};
    QColor litFace_{155, 214, 163};
};
