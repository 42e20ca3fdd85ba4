/*
 * Runs the strategy evolution on a worker thread and shows its progress. The start/stop button
 * toggles the shared context's running and keepRunning flags. The worker reports through a Qt
 * report target. Each progress report copies the context into a snapshot, and the status line and
 * chart are drawn from that copy at most once per refresh interval. A future tracks the worker; it
 * is waited on before a new run and in the destructor, so two runs never overlap.
 */
#include "shell/wizard/skynet_page.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPushButton>
#include <algorithm>
#include <mutex>

#include "core/data/data_center.h"
#include "core/wizard/search_progress.h"
#include "exchange/sync/worker_launcher.h"
#include "platform/report_messages.h"
#include "platform/user_message.h"
#include "shell/common/dialog_units.h"
#include "shell/common/qt_report_target.h"
#include "shell/wizard/busy_progress_ctrl.h"
#include "shell/wizard/chart_scene_painter.h"
#include "shell/wizard/page_controls.h"

namespace {

constexpr char kRunningRefusal[] = "正在生成操盘策略，请先结束生成过程！";
constexpr char kNoStrategyRefusal[] = "操盘策略没有生成，无法查看破译报告！";
// The shortest gap between two refreshes, about 33 refreshes a second.
constexpr int kRefreshMilliseconds = 30;

}  // namespace

CTheSkynetPage::CTheSkynetPage() : CNewWizPage(170) {
    // The timer is single-shot, and a progress report starts it only when it is idle, so a burst
    // of generations collapses into one refresh.
    refreshTimer_.setSingleShot(true);
    connect(&refreshTimer_, &QTimer::timeout, this, &CTheSkynetPage::Refresh);
}

CTheSkynetPage::~CTheSkynetPage() {
    StrategyContext& context = g_DataCenter.Context();
    // Reports from now on are not delivered; a run still going ends after
    // its generation and its worker is joined here, never in a handler.
    if (target_) target_->Close();
    // keepRunning false asks the worker to stop. The wait follows, and the notify window is
    // cleared and the run marked idle only once the worker has returned.
    context.keepRunning = false;
    WaitForWorker();
    context.notifyWindow.reset();
    context.running = 0;
}

bool CTheSkynetPage::OnInitDialog() {
    title_ = MakeStatic(this, 1014, QStringLiteral("生成操盘策略"), shell::DluRect(7, 7, 356, 20));
    title_->setFont(TitleFont());
    startStop_ = new QPushButton(QStringLiteral("生成策略"), this);
    startStop_->setObjectName(ResourceName(1020));
    startStop_->setGeometry(shell::DluRect(7, 29, 50, 14));
    startStop_->setAutoDefault(false);
    connect(startStop_, &QPushButton::clicked, this, &CTheSkynetPage::OnStartStop);
    busy_ = new CKCBusyProgressCtrl(this, 10);
    busy_->setObjectName(ResourceName(1021));
    busy_->setGeometry(shell::DluRect(60, 32, 83, 10));
    busy_->SetSpeed(150);
    busy_->SetColours(QColor(28, 33, 36), QColor(78, 130, 100), QColor(155, 214, 163));
    busy_->SetPos(0);
    status_ = MakeStatic(this, 1022, QStringLiteral("静态"), shell::DluRect(147, 32, 211, 10));
    chartFrame_ = MakeChartFrame(this, 1019, shell::DluRect(7, 46, 353, 138));

    // Reports reach the page through this callback; their two parameters are ignored.
    target_ = shell::QtReportTarget::Create(
        this, [this](unsigned message, platform::WParam, platform::LParam) { OnReport(message); });
    // Marking the context idle makes the OnStartStop call below start a run, so the search begins
    // as soon as the page is set up.
    g_DataCenter.Context().running = 0;
    slots_ = 1;
    OnStartStop();
    return true;
}

bool CTheSkynetPage::IsWorkerFinished() const {
    // True when there is no future, or when the future is already ready without waiting.
    return !worker_.valid() || worker_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

void CTheSkynetPage::WaitForWorker() {
    if (worker_.valid()) worker_.wait();
    // Resetting the future makes IsWorkerFinished true and lets the next wait return at once.
    worker_ = {};
}

void CTheSkynetPage::OnStartStop() {
    StrategyContext& context = g_DataCenter.Context();
    // While a run is going, the button only asks it to stop and disables itself. OnEvolutionDone
    // enables it again when the done report arrives.
    if (context.running != 0) {
        context.keepRunning = false;
        startStop_->setEnabled(false);
        startStop_->setText(QStringLiteral("结束中..."));
        return;
    }
    // The last run sent its done report and only unwinds now; the engine's
    // shared state must be free before the next run sets it up.
    WaitForWorker();
    slots_ = 1;
    newGenerationSlots_ = 0;
    context.running = 1;
    context.keepRunning = true;
    // The worker's reports go to this page's target.
    context.notifyWindow = target_;
    busy_->Start();
    startStop_->setText(QStringLiteral("结束生成"));
    context.ResetForEvolution();
    // The context is reset before the snapshot, so the first drawing shows an empty run rather
    // than the previous run's results.
    snapshot_ = TakeEvolutionSnapshot(context);

    // The lambda shares ownership of the promise, so it outlives this call. The page keeps only
    // the future.
    auto finished = std::make_shared<std::promise<void>>();
    worker_ = finished->get_future();
    const bool started = exchange::Workers().Start([finished] {
        // Set however the routine ends, so the page's wait always returns.
        struct Finish {
            std::promise<void>& done;
            ~Finish() { done.set_value(); }
        } finish{*finished};
        RunStrategyEvolution(nullptr);
    });
    if (!started) {
        // The program is shutting down: no run, back to idle.
        worker_ = {};
        OnEvolutionDone();
    }
    ShowStatus();
    update();
}

void CTheSkynetPage::OnReport(unsigned message) {
    // Any other message number is ignored.
    if (message == platform::WM_EVOLUTION_PROGRESS) OnEvolutionProgress();
    if (message == platform::WM_EVOLUTION_DONE) OnEvolutionDone();
}

void CTheSkynetPage::OnEvolutionProgress() {
    // The worker waits while this runs: copy, grow the slots once, and leave
    // the drawing to the next paint.
    snapshot_ = TakeEvolutionSnapshot(g_DataCenter.Context());
    // newGenerationSlots_ keeps the count from before this growth for the next chart drawing only.
    newGenerationSlots_ = slots_;
    slots_ = wizard::GrowGenerationSlots(slots_, snapshot_.progress.size());
    if (!refreshTimer_.isActive()) {
        // Example: a refresh 12 ms ago starts the timer at 18 ms. One 45 ms ago starts it at 0.
        // With no refresh yet, the full 30 ms counts as elapsed, so the timer starts at 0.
        const qint64 since = sinceRefresh_.isValid() ? sinceRefresh_.elapsed() : kRefreshMilliseconds;
        refreshTimer_.start(static_cast<int>(std::max<qint64>(0, kRefreshMilliseconds - since)));
    }
    Q_EMIT EvolutionProgressed();
}

void CTheSkynetPage::Refresh() {
    // The clock restarts here, so the next delay is measured from this refresh.
    sinceRefresh_.start();
    ShowStatus();
    // Only the chart rectangle is repainted; the label repaints itself.
    update(ChartRect());
}

void CTheSkynetPage::OnEvolutionDone() {
    StrategyContext& context = g_DataCenter.Context();
    // The final copy is taken before the run is marked idle. Resetting saved lets the report page
    // save the new rule.
    snapshot_ = TakeEvolutionSnapshot(context);
    context.running = 0;
    context.saved = 0;
    // A pending refresh is dropped, since update() below repaints the whole page from the final
    // copy.
    refreshTimer_.stop();
    busy_->End(9);
    startStop_->setEnabled(true);
    startStop_->setText(QStringLiteral("生成策略"));
    ShowStatus();
    update();
    Q_EMIT EvolutionDone();
}

void CTheSkynetPage::ShowStatus() {
    const StrategyContext& context = g_DataCenter.Context();
    // The status uses the code and name, the snapshot's generation count and generations without
    // improvement, and whether a run is going.
    status_->setText(QString::fromStdString(
        wizard::SearchStatusText(g_DataCenter.Code(), g_DataCenter.Name(), snapshot_.progress.size(),
                                 snapshot_.generationsWithoutImprovement, context.running != 0)));
}

int CTheSkynetPage::OnWizardBack() {
    // A run that has been asked to stop still counts until its done report arrives.
    if (g_DataCenter.Context().running != 0) {
        platform::ShowMessage(kRunningRefusal);
        return -1;
    }
    return 0;
}

int CTheSkynetPage::OnWizardNext() {
    const StrategyContext& context = g_DataCenter.Context();
    if (context.running != 0) {
        platform::ShowMessage(kRunningRefusal);
        return -1;
    }
    // The live context must also hold at least one generation; the snapshot is not consulted.
    if (context.progress.empty()) {
        platform::ShowMessage(kNoStrategyRefusal);
        return -1;
    }
    return 0;
}

bool CTheSkynetPage::OnQueryCancel() {
    if (g_DataCenter.Context().running != 0) {
        platform::ShowMessage(kRunningRefusal);
        return false;
    }
    return true;
}

// Empty before OnInitDialog creates the frame, so painting and drawing do nothing until then.
QRect CTheSkynetPage::ChartRect() const { return chartFrame_ != nullptr ? chartFrame_->geometry() : QRect(); }

void CTheSkynetPage::DrawProgress(QPainter& painter) {
    const QRect r = ChartRect();
    if (r.isEmpty()) return;
    // Example: a report grows the slots from 4 to 8. The next drawing uses 4 and clears the stored
    // count, and later repaints use 8.
    const int slots = newGenerationSlots_ > 0 ? newGenerationSlots_ : slots_;
    newGenerationSlots_ = 0;
    QImage image;
    {
        // Nothing replaces the loaded series during a run; the lock keeps the
        // drawing apart from the signal replay that ends one.
        std::lock_guard<std::recursive_mutex> lock(g_SeriesLock);
        const StrategyContext& c = g_DataCenter.Context();
        wizard::ProgressInput in;
        in.dates = &g_DataCenter.Dates();
        in.closes = &g_DataCenter.Adjusted().close;
        in.trainingFirstDay = c.trainingFirstDay;
        in.verificationFirstDay = c.verificationFirstDay;
        in.trades = &snapshot_.trades;
        in.progress = &snapshot_.progress;
        in.generationSlots = slots;
        // The layout is sized to the chart rectangle. The image is drawn at its top-left after the
        // lock is released.
        image = RenderChartScene(wizard::LayoutProgressChart(in, r.width(), r.height()));
    }
    painter.drawImage(r.topLeft(), image);
}

void CTheSkynetPage::paintEvent(QPaintEvent* event) {
    // The busy indicator and the status repaint the page under them; only a
    // repaint of the chart draws it (and counts as its drawing).
    if (!event->region().intersects(ChartRect())) return;
    QPainter painter(this);
    DrawProgress(painter);
}
