/*
 * Builds the wizard page that shows the search depth and the training and verification interval
 * over a price chart. OnInitDialog creates the labels and the chart frame, then SetInterval
 * computes the interval from the data center's dates and the context's evolution days and writes
 * its four days back into the shared StrategyContext. paintEvent draws only when the repaint
 * region touches the chart frame, and DrawChart reads those stored days back under g_SeriesLock to
 * lay out and render the chart as one image.
 */
#include "shell/wizard/time_range_page.h"

#include <QPaintEvent>
#include <QPainter>
#include <mutex>

#include "core/data/data_center.h"
#include "core/wizard/time_range.h"
#include "shell/common/dialog_units.h"
#include "shell/wizard/chart_scene_painter.h"
#include "shell/wizard/page_controls.h"

CTimeRangePage::CTimeRangePage() : CNewWizPage(169) {}

bool CTimeRangePage::OnInitDialog() {
    title_ = MakeStatic(this, 1014, QStringLiteral("准备生成策略"), shell::DluRect(7, 7, 356, 20));
    title_->setFont(TitleFont());
    depth_ = MakeStatic(this, 1061, QStringLiteral("静态"), shell::DluRect(12, 32, 107, 8));
    MakeStatic(this, 0, QStringLiteral("验证区间:"), shell::DluRect(122, 32, 36, 8));
    interval_ = MakeStatic(this, 1044, QStringLiteral("静态"), shell::DluRect(160, 32, 98, 8));
    chartFrame_ = MakeChartFrame(this, 1019, shell::DluRect(7, 46, 353, 138));
    // SetInterval runs after interval_ exists because it writes that label; the days it stores in
    // the context are the ones DrawChart reads later.
    SetInterval();
    depth_->setText(QString::fromStdString(wizard::FormatSearchDepthText(g_DataCenter.Context().evolutionSteps)));
    return true;
}

void CTimeRangePage::SetInterval() {
    StrategyContext& context = g_DataCenter.Context();
    const auto interval = wizard::ComputeTrainingInterval(g_DataCenter.Dates(), context.evolutionDays);
    // With no interval, all four context days are overwritten from a default-constructed
    // TrainingInterval, so days left from an earlier run are not kept.
    const wizard::TrainingInterval days = interval.value_or(wizard::TrainingInterval{});
    context.trainingFirstDay = days.trainingFirstDay;
    context.trainingLastDay = days.trainingLastDay;
    context.verificationFirstDay = days.verificationFirstDay;
    context.verificationLastDay = days.verificationLastDay;
    interval_->setText(interval ? QString::fromStdString(wizard::FormatIntervalText(*interval))
                                : QStringLiteral("无日线数据"));
}

// Before OnInitDialog has built the frame this is an empty rectangle, so paintEvent finds no
// intersection and DrawChart returns at once.
QRect CTimeRangePage::ChartRect() const { return chartFrame_ != nullptr ? chartFrame_->geometry() : QRect(); }

void CTimeRangePage::DrawChart(QPainter& painter) {
    const QRect r = ChartRect();
    if (r.isEmpty()) return;
    QImage image;
    {
        // The lock covers reading the context days, the dates and the adjusted closes and
        // rendering from them; it is released before the finished image is drawn.
        std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
        const StrategyContext& c = g_DataCenter.Context();
        const wizard::TrainingInterval interval{c.trainingFirstDay, c.trainingLastDay, c.verificationFirstDay,
                                                c.verificationLastDay};
        image = RenderChartScene(wizard::LayoutIntervalChart(g_DataCenter.Dates(), g_DataCenter.Adjusted().close,
                                                             interval, r.width(), r.height()));
    }
    painter.drawImage(r.topLeft(), image);
}

void CTimeRangePage::paintEvent(QPaintEvent* event) {
    if (!event->region().intersects(ChartRect())) return;
    QPainter painter(this);
    DrawChart(painter);
}
