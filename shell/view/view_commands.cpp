// The view's command handlers and the home list's commands. Each handler
// runs on the user-interface thread; OnCommand brings the actions' enable
// and check states up to date after it.
#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QMenu>
#include <mutex>

#include "core/data/data_center.h"
#include "core/data/data_hub_lock.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/series_lock.h"
#include "exchange/sync/exchange_state.h"
#include "platform/user_message.h"
#include "shell/view/favourite_rows.h"
#include "shell/view/home_list_ctrl.h"
#include "shell/view/shown_stock_state.h"
#include "shell/view/sync_runner.h"
#include "shell/view/tarnwick_view.h"
#include "shell/view/view_dialogs.h"

namespace {

// The question DeleteSelectedStocks asks before it deletes anything; only an Ok answer goes on to
// delete.
constexpr char kDeleteQuestion[] = "所执行删除操作是不可恢复的，确定要继续吗？";

// The wait cursor for the life of the object.
struct WaitCursor {
    // Qt stacks override cursors, so the restore in the destructor undoes only this object's wait
    // cursor, even when another one is active.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

}  // namespace

// Gathers everything the command rules look at into one snapshot, so CommandUiFor decides from
// plain values rather than from the view itself.
ViewCommandState CTarnwickView::CommandState() const {
    ViewCommandState s;
    s.mode = mode_;
    s.syncing = syncing_;
    s.runnerIdle = runner_->IsIdle();
    s.favourites = static_cast<int>(rows_.size());
    const std::vector<int> selected = homeList_->SelectedRows();
    s.selectedLines = static_cast<int>(selected.size());
    // The home list and rows_ can differ in length, so the first selected line counts as having a
    // report only when rows_ has an entry for it.
    if (!selected.empty() && selected.front() < static_cast<int>(rows_.size()))
        s.firstSelectedHasReport = !rows_[selected.front()].report.empty();
    s.cleanToDate = g_CleanToDate;
    // Only visible painters count as shown indicators; a hidden painter is left out of the set.
    for (const auto& painter : indicatorPane_.Painters())
        if (painter->IsVisible()) s.shownIndicators.insert(painter->GetName());
    // The stock fields come from a single copy of the shown-stock state, so the three flags agree
    // with each other.
    const ShownStockState shown = CopyShownStockState();
    s.storedReportEmpty = shown.storedReport.empty();
    s.adjustedShown = shown.adjustedShown;
    s.signalsCoverBars = shown.signalsCoverBars;
    return s;
}

// Without a frame nothing is updated. Ids whose action the frame lacks are skipped. The enabled
// state is set for every action found, and the checked state only for checkable ones.
void CTarnwickView::SyncCommandStates() {
    if (!frame_) return;
    const ViewCommandState state = CommandState();
    for (int id : ViewCommandIds()) {
        QAction* action = frame_->CommandAction(id);
        if (!action) continue;
        const CommandUi ui = CommandUiFor(id, state);
        action->setEnabled(ui.enabled);
        if (!action->isCheckable()) continue;
        // A checkable action toggles itself on trigger; the rule decides, and
        // where it leaves the check alone the last state it set comes back.
        if (ui.checked) {
            // Remembered, so that a later pass whose rule leaves the check alone can put this
            // state back.
            appliedChecks_[id] = *ui.checked;
            action->setChecked(*ui.checked);
        } else if (auto it = appliedChecks_.find(id); it != appliedChecks_.end()) {
            // Example: the rule checked an action, the user triggers it and Qt unchecks it, and
            // the rule now gives no check; this line sets it back to checked.
            action->setChecked(it->second);
        }
    }
}

// Dispatches in a fixed order: trade signals, then an id that names an indicator, then one that
// names a pool kind, then the fixed ids. Whichever path runs, the method ends in
// SyncCommandStates, so the actions reflect what the handler changed, including a synchronisation
// it started.
void CTarnwickView::OnCommand(int id) {
    // Both lookups run first; an empty result means the id does not belong to that family.
    const std::string indicator = IndicatorOfCommand(id);
    const std::string pool = PoolKindOfCommand(id);
    if (id == cmd::kTradeSignals) {
        ToggleTradeSignals();
    } else if (!indicator.empty()) {
        indicatorPane_.SelectIndicator(indicator);
        ChartOrRepaint();
    } else if (!pool.empty()) {
        OpenStockPool(pool);
    } else {
        switch (id) {
            case cmd::kAdjustPrices:
                ToggleAdjustedPrices();
                break;
            case cmd::kStrategyWizard:
                LaunchStrategyWizard();
                break;
            // The chart's report command and the list's report command open the same viewer, which
            // chooses its stock by mode_.
            case cmd::kReport:
            case cmd::kListReport:
                OpenReportViewer();
                break;
            case cmd::kMakeFavourite:
                MakeShownStockFavourite();
                break;
            case cmd::kDataClean:
                viewdialogs::RunDataCleanDialog(window());
                break;
            case cmd::kExportStrategies:
                viewdialogs::RunStrategyExportDialog(window());
                break;
            case cmd::kImportStrategies:
                OpenImportDialog();
                break;
            case cmd::kRunParameters:
                viewdialogs::RunRunParameterDialog(window());
                break;
            case cmd::kFeedback:
                viewdialogs::RunFeedbackDialog(window());
                break;
            case cmd::kZoomIn:
                ZoomIn();
                break;
            case cmd::kZoomOut:
                ZoomOut();
                break;
            case cmd::kMoveLeft:
                MoveLeft();
                break;
            case cmd::kMoveRight:
                MoveRight();
                break;
            case cmd::kPrevStock:
                PrevStock();
                break;
            case cmd::kNextStock:
                NextStock();
                break;
            case cmd::kListChart:
                OpenSelectedStock();
                break;
            case cmd::kListDelete:
                DeleteSelectedStocks();
                break;
            // An unknown id does nothing here except refresh the command states below.
            default:
                break;
        }
    }
    SyncCommandStates();
}

void CTarnwickView::ToggleTradeSignals() {
    // Hidden, then selected: pressed while shown, the signals stay shown.
    indicatorPane_.HideIndicator("BS");
    indicatorPane_.SelectIndicator("BS");
    // From mode 0 the view switches to mode 1, as OpenSelectedStock does after it shows a stock,
    // so the signals are seen; other modes stay as they are.
    if (mode_ == 0) SetViewMode(1);
    update();
}

void CTarnwickView::ToggleAdjustedPrices() {
    // Only while no synchronisation can load the stock meanwhile.
    if (syncing_ || !runner_->IsIdle()) return;
    {
        // The hub lock is taken before the series lock, the order every block here that takes both
        // keeps.
        std::lock_guard<std::recursive_mutex> hub(g_DataHubLock);
        std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
        g_DataCenter.ToggleAdjusted();
    }
    update();
}

void CTarnwickView::LaunchStrategyWizard() {
    // Uses the same guard as ToggleAdjustedPrices, because the wizard works on the shown stock's
    // signals.
    if (syncing_ || !runner_->IsIdle()) return;
    std::vector<int> kept;
    {
        std::lock_guard<std::recursive_mutex> hub(g_DataHubLock);
        std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
        // Keeps the current signals so that an unsaved wizard run can put them back afterwards.
        kept = g_DataCenter.Signals();
        g_DataCenter.Context().savedInWizard = 0;
    }
    // No lock is held across the modal wizard; the saved flag it returns decides the steps below.
    const bool saved = viewdialogs::RunStrategyWizard(this, frame_ ? frame_->GetReportNote() : std::string());
    {
        std::lock_guard<std::recursive_mutex> hub(g_DataHubLock);
        std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
        // An unsaved run leaves no signals behind.
        if (!saved) g_DataCenter.SetSignals(std::move(kept));
    }
    // Only a saved run shows the signal text in the signal window.
    if (saved) UpdateSignalWindow(true);
    update();
}

void CTarnwickView::OpenReportViewer() {
    std::string market, code, report;
    // Mode 1 reads the shown stock's copied state. Other modes read the first selected list row.
    // With no valid selection, the viewer gets empty market, code and report.
    if (mode_ == 1) {
        ShownStockState shown = CopyShownStockState();
        market = std::move(shown.market);
        code = std::move(shown.code);
        report = std::move(shown.storedReport);
    } else {
        const int first = homeList_->FirstSelectedRow();
        if (first >= 0 && first < static_cast<int>(rows_.size())) {
            market = rows_[first].market;
            code = rows_[first].code;
            report = rows_[first].report;
        }
    }
    viewdialogs::RunReportViewer(window(), market, code, report, frame_ ? frame_->GetReportNote() : std::string());
}

void CTarnwickView::MakeShownStockFavourite() {
    std::string market, code;
    {
        // Market and code are read under one lock, so both belong to the same loaded stock.
        std::lock_guard<std::recursive_mutex> series(g_SeriesLock);
        market = g_DataCenter.Market();
        code = g_DataCenter.Code();
    }
    // Already a favourite: the insert fails and nothing changes.
    AddFavourite(g_Database, market, code, data::GetVersionNumber());
}

// The pool dialog returns true when it added favourites, and only then is the home list queried
// again.
void CTarnwickView::OpenStockPool(const std::string& kind) {
    if (viewdialogs::RunStockPoolDialog(window(), kind)) RefreshHomeList();
}

void CTarnwickView::OpenImportDialog() {
    if (viewdialogs::RunStrategyImportDialog(window())) RefreshHomeList();
}

void CTarnwickView::RefreshHomeList() {
    // Lines and rows come from one query, so line i of the list matches rows_[i]. The command
    // states are then refreshed because counts and selection rules may change.
    HomeListContent content = QueryHomeList(g_Database, data::GetVersionNumber());
    homeList_->SetLines(content.lines);
    rows_ = std::move(content.rows);
    SyncCommandStates();
}

void CTarnwickView::OpenSelectedStock() {
    const int first = homeList_->FirstSelectedRow();
    if (first < 0) return;
    // Market and code are taken from the list cells, not from rows_.
    const std::string market = homeList_->CellText(first, kColumnMarket);
    const std::string code = homeList_->CellText(first, kColumnCode);
    // ShowStock takes the code before the market.
    ShowStock(code, market);
    if (mode_ == 0) SetViewMode(1);
    update();
}

// The menu is built once, on first use; each call then reapplies the enabled states for the
// selection as it is at that moment.
void CTarnwickView::PrepareListMenu() {
    const std::vector<int> selected = homeList_->SelectedRows();
    const bool hasReport = !selected.empty() && selected.front() < static_cast<int>(rows_.size()) &&
                           !rows_[selected.front()].report.empty();
    const ListMenuUi ui = ListMenuUiFor(static_cast<int>(selected.size()), hasReport);

    if (!listMenu_) {
        listMenu_ = new QMenu(QStringLiteral("首页"), this);
        listMenu_->setObjectName(QStringLiteral("IDR_239"));
        for (const ListMenuItem& item : ListMenuItems()) {
            // Owned by the view, so the prompt travels up to the main
            // window's status bar; the menu would keep it to itself.
            auto* action = new QAction(QString::fromUtf8(item.text), this);
            action->setObjectName(QStringLiteral("ID_%1").arg(item.id));
            action->setStatusTip(QString::fromUtf8(item.prompt));
            // Each lambda captures its own id by value, so every item triggers OnCommand with its
            // own command, and that call also refreshes the states.
            connect(action, &QAction::triggered, this, [this, id = item.id] { OnCommand(id); });
            listMenu_->addAction(action);
        }
    }
    const auto actions = listMenu_->actions();
    // The enabled flags are applied by position, so the first three entries of ListMenuItems must
    // stay chart, report and delete, in that order.
    actions[0]->setEnabled(ui.chartEnabled);
    actions[1]->setEnabled(ui.reportEnabled);
    actions[2]->setEnabled(ui.deleteEnabled);
}

void CTarnwickView::ShowListMenu() {
    // The list menu only opens in mode 0; it is prepared just before the popup so that it matches
    // the current selection.
    if (mode_ != 0) return;
    PrepareListMenu();
    listMenu_->popup(QCursor::pos());
}

void CTarnwickView::DeleteSelectedStocks() {
    if (platform::ShowMessage(kDeleteQuestion, platform::MessageButtons::OkCancel, platform::MessageIcon::Question) !=
        platform::MessageAnswer::Ok)
        return;
    // The wait cursor stays up until the method returns, which covers the list refresh too.
    WaitCursor wait;
    bool deleted = false;
    for (int row : homeList_->SelectedRows()) {
        const std::string market = homeList_->CellText(row, kColumnMarket);
        const std::string code = homeList_->CellText(row, kColumnCode);
        // The call comes before `|| deleted` so every selected row is tried. With the operands
        // swapped, the first successful delete would short-circuit the rest.
        deleted = DeleteStockRows(g_Database, market, code) || deleted;
    }
    // The list is queried again only when at least one row was deleted.
    if (deleted) RefreshHomeList();
}
