/*
 * A timer-driven row of blocks: each timeout lights the next block, wrapping from the last block
 * to the first, and every change repaints. The constructor and the setters keep blocks_ at least 1
 * and position_ between 0 and blocks_ - 1, so Step's modulo and the paint loop never see zero
 * blocks. Start leaves a running timer as it is, and End stops it with a chosen block lit.
 */
#include "shell/wizard/busy_progress_ctrl.h"

#include <QPainter>
#include <algorithm>

CKCBusyProgressCtrl::CKCBusyProgressCtrl(QWidget* parent, int blocks) : QWidget(parent), blocks_(std::max(blocks, 1)) {
    timer_.setInterval(150);
    connect(&timer_, &QTimer::timeout, this, &CKCBusyProgressCtrl::Step);
}

void CKCBusyProgressCtrl::SetNumBlocks(int blocks) {
    blocks_ = std::max(blocks, 1);
    position_ = std::min(position_, blocks_ - 1);
    update();
}

void CKCBusyProgressCtrl::SetSpeed(int milliseconds) { timer_.setInterval(std::max(milliseconds, 1)); }

void CKCBusyProgressCtrl::SetColours(QColor edge, QColor face, QColor litFace) {
    edge_ = edge;
    face_ = face;
    litFace_ = litFace;
    update();
}

void CKCBusyProgressCtrl::Start() {
    if (!timer_.isActive()) timer_.start();
}

void CKCBusyProgressCtrl::End(int position) {
    timer_.stop();
    SetPos(position);
}

void CKCBusyProgressCtrl::SetPos(int position) {
    position_ = std::clamp(position, 0, blocks_ - 1);
    update();
}

void CKCBusyProgressCtrl::Step() {
    // Example: with 10 blocks, position 9 wraps to 0.
    position_ = (position_ + 1) % blocks_;
    update();
}

void CKCBusyProgressCtrl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const int gap = 2;
    const int w = width();
    const int h = height();
    // Example: a width of 108 with 10 blocks and gaps of 2 gives (108 - 18) / 10 = 9 pixels per
    // block, so block 1 spans 11 to 20.
    const double blockWidth = (w - gap * (blocks_ - 1)) / static_cast<double>(blocks_);
    painter.setPen(edge_);
    for (int i = 0; i < blocks_; ++i) {
        const int left = static_cast<int>(i * (blockWidth + gap));
        const int right = static_cast<int>(i * (blockWidth + gap) + blockWidth);
        painter.setBrush(i == position_ ? litFace_ : face_);
        painter.drawRect(left, 0, std::max(right - left - 1, 1), h - 1);
    }
}
