// Showing a stock, its synchronisation reports and the signal window.
#include <mutex>

#include "core/data/data_center.h"
#include "core/data/data_hub_lock.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/series_lock.h"
#include "exchange/sync/exchange_state.h"
#include "shell/common/qt_report_target.h"
#include "shell/panes/chart_geometry.h"
#include "shell/panes/screen_set.h"
#include "shell/popups/indicator_dlg.h"
#include "shell/view/chart_navigation.h"
#include "shell/view/signal_window_texts.h"
#include "shell/view/stock_sync_request.h"
#include "shell/view/sync_runner.h"
#include "shell/view/tarnwick_view.h"

namespace {

// The shown stock's identity and loaded bar count, copied under the series lock so that later code
// can read them without holding it.
struct ShownStock {
    std::string market;
    std::string code;
    std::string name;
    int type = 0;
    int bars = 0;
};

// Call with g_SeriesLock held.
ShownStock ShownStockLocked() {
    return {g_DataCenter.Market(), g_DataCenter.Code(), g_DataCenter.Name(), g_DataCenter.Type(),
            LoadedBarCount(g_DataCenter.Dates(), g_DataCenter.Shown())};
}

ChartWindow CurrentChartWindow() {
    return {g_ScreenSet.visibleBars, g_ScreenSet.barsDrawn, g_ScreenSet.firstVisibleBar};
}

}  // namespace

// Shows a stock and starts its synchronisation. It builds the request from the locally stored date
// range and loads the stock under both locks. Then it marks the view as syncing, scrolls to the
// newest bars and submits the request last. When loading fails it returns before syncing_ is set,
// and the unique_ptr frees the request.
void CTarnwickView::ShowStock(const std::string& code, const std::string& market) {
    const LocalDateRange local = ReadLocalDateRange(g_Database, market, code);
    std::unique_ptr<exchange::SyncRequest> request =
        MakeStockSyncRequest(market, code, local, g_LatestCloseDate, CurrentLocalYear(), data::GetVersionNumber());
    request->window = reports_;

    int bars = 0;
    {
        // No load or signal replay of the synchronisation comes between.
        std::lock_guard<std::recursive_mutex> hub(g_DataHubLock);
        if (!g_DataCenter.LoadStock(code, market)) return;  // the request is dropped
        // The series lock is taken inside the hub lock, the same order every other block here
        // uses.
        std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
        g_DataCenter.ClearSignals();  // the worker replays the stored rule again
        bars = LoadedBarCount(g_DataCenter.Dates(), g_DataCenter.Shown());
    }
    // Set before submitting, so the adjusted-price toggle and the wizard refuse to run while this
    // stock synchronises.
    syncing_ = true;
    UpdateSignalWindow(false);
    g_ScreenSet.firstVisibleBar = NewestFirstBar(CurrentChartWindow(), bars);
    update();
    if (frame_) frame_->StartBusyAnimation();
    runner_->Submit(std::move(request));
    SyncCommandStates();
}

void CTarnwickView::OnSyncProgress(platform::LParam lParam) {
    // The report's request block comes in through lParam; it is freed at the end of this method
    // only when the report is final.
    auto* request = exchange::BlockFrom<exchange::SyncRequest>(lParam);
    const int status = request->status;
    ShownStock shown;
    {
        std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
        shown = ShownStockLocked();
    }
    // A report for another stock changes nothing for the view; it only frees the block when final
    // and refreshes the states.
    const bool concerned = RequestNames(*request, shown.market, shown.code);
    // Another run of the shown stock waits (it was shown again meanwhile): it
    // reloads raw prices and replays the rule once more, so the view stays
    // busy until that run's final report.
    const bool finished =
        concerned && status != exchange::kReportProgress && !runner_->WaitingNames(shown.market, shown.code);
    if (concerned) {
        bool loaded = false;
        int after = 0;
        {
            std::lock_guard<std::recursive_mutex> hub(g_DataHubLock);
            loaded = g_DataCenter.LoadStock(shown.code, shown.market);
            std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
            after = LoadedBarCount(g_DataCenter.Dates(), g_DataCenter.Shown());
        }
        if (loaded) {
            UpdateSignalWindow(false);
            // The new first bar is derived from the bar count before the reload (shown.bars) and
            // the count after it.
            g_ScreenSet.firstVisibleBar = FirstBarAfterReload(CurrentChartWindow(), shown.bars, after);
            update();
        }
        if (finished && status == exchange::kReportFailed) {
            UpdateSignalWindow(true);
            if (frame_) frame_->StopBusyAnimation(false);  // the failed picture
            syncing_ = false;
        } else if (finished && status == exchange::kReportDone) {
            if (frame_) frame_->StopBusyAnimation(true);
            UpdateSignalWindow(true);
            syncing_ = false;
            // Set rather than toggled: the reload above left raw prices shown,
            // and a failed reload leaves the chart as it was.
            if (loaded) {
                std::lock_guard<std::recursive_mutex> hub(g_DataHubLock);
                std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
                if (!g_DataCenter.IsAdjustedShown()) g_DataCenter.ToggleAdjusted();
            }
            update();
        }
    }
    // Only a final report's block is deleted here; a progress report's block is left alone.
    if (status != exchange::kReportProgress) delete request;
    SyncCommandStates();
}

void CTarnwickView::UpdateSignalWindow(bool withSignal) {
    if (!signalWindow_) return;
    ShownStock shown;
    std::vector<float> open, close;
    {
        std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
        shown = ShownStockLocked();
        const BarSeries& bars = g_DataCenter.Shown();
        const std::size_t n = static_cast<std::size_t>(shown.bars);
        // Takes the last two bars at most: one bar when n is 1, and none when n is 0, a case that
        // returns below before close.back() is reached.
        const std::size_t from = n >= 2 ? n - 2 : 0;
        open.assign(bars.open.begin() + from, bars.open.begin() + n);
        close.assign(bars.close.begin() + from, bars.close.begin() + n);
    }
    if (shown.bars == 0) {
        signalWindow_->SetSignal(shown.code.c_str(), shown.name.c_str(), shown.type, 0, 0, "");
        return;
    }
    std::string signal;
    if (withSignal) {
        auto rows =
            g_Database.QueryText("SELECT INDI FROM SECRET WHERE MARKET = ? AND CODE = ? AND VRSN = ?",
                                 {shown.market, shown.code, static_cast<std::int64_t>(data::GetVersionNumber())});
        // Takes the first column of the first row only when both are present and non-null;
        // otherwise the signal text stays empty.
        if (rows && !rows->empty() && !(*rows)[0].empty() && (*rows)[0][0]) signal = *(*rows)[0][0];
    }
    signalWindow_->SetSignal(shown.code.c_str(), shown.name.c_str(), shown.type, close.back(),
                             LastChangePercent(open, close), signal.c_str());
}
