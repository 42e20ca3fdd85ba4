// The wizard's first page: the search depth, the training interval of the
// run and the price chart of that interval.
#pragma once

#include "shell/wizard/wizard_frame.h"

class QLabel;
class QFrame;
class QPainter;

class CTimeRangePage : public CNewWizPage {
    Q_OBJECT
public:
    CTimeRangePage();

    bool OnInitDialog() override;
    // Fixes the context's training and verification days and shows them.
    void SetInterval();
    void DrawChart(QPainter& painter);
    // Where the chart goes: control 1019's rectangle.
    QRect ChartRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* title_ = nullptr;
    QLabel* depth_ = nullptr;
    QLabel* interval_ = nullptr;
    QFrame* chartFrame_ = nullptr;
};
