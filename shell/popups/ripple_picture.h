// A picture with water running over it: drops fall at random and their
// ripples refract the picture. Animates while shown.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdint>
#include <random>
#include <vector>

class RipplePicture : public QWidget {
public:
    RipplePicture(const QImage& picture, QWidget* parent = nullptr);

    int FramesDrawn() const { return frames_; }
    QSize sizeHint() const override { return picture_.size(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Step();
    void Drop(int x, int y, int depth);

    QImage picture_;
    QImage frame_;
    std::vector<std::int16_t> current_, previous_;
    QTimer timer_;
    std::minstd_rand random_{180};
    int frames_ = 0;
};
