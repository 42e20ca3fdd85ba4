/*
 * Derives the check and enable state of the view's commands from a ViewCommandState snapshot. One
 * table maps indicator commands to indicator names and another maps pool commands to short kind
 * strings. A command with an indicator name is checkable and shows as checked when that name is
 * among the shown indicators. The list's context menu has its own items and enable rules in
 * ListMenuItems and ListMenuUiFor.
 */
#include "shell/view/command_rules.h"

#include <utility>

namespace {

// Searched linearly; an id missing from the table yields an empty string, which IsCheckableCommand
// and CommandUiFor read as no indicator.
const std::pair<int, const char*> kIndicatorCommands[] = {
    {cmd::kMa, "MA"},   {cmd::kBoll, "BOLL"}, {cmd::kVol, "VOL"}, {cmd::kCci, "CCI"},
    {cmd::kKdj, "KDJ"}, {cmd::kMacd, "MACD"}, {cmd::kRsi, "RSI"}, {cmd::kTradeSignals, "BS"},
};

const std::pair<int, const char*> kPoolCommands[] = {
    {cmd::kValuePool, "vpool"},
    {cmd::kValuePick, "vpick"},
    {cmd::kGrowthPool, "gpool"},
    {cmd::kGrowthPick, "gpick"},
};

// Refused while the shown stock's synchronisation runs and, since a waiting
// request will load and replay again, until the runner is idle.
bool QuietChart(const ViewCommandState& s) { return s.mode == 1 && !s.syncing && s.runnerIdle; }

}  // namespace

// Built once, on the first call, as a function-local static; callers get the commands in this
// order.
const std::vector<int>& ViewCommandIds() {
    static const std::vector<int> ids = {
        cmd::kMa,
        cmd::kBoll,
        cmd::kVol,
        cmd::kCci,
        cmd::kKdj,
        cmd::kMacd,
        cmd::kRsi,
        cmd::kTradeSignals,
        cmd::kAdjustPrices,
        cmd::kStrategyWizard,
        cmd::kReport,
        cmd::kMakeFavourite,
        cmd::kDataClean,
        cmd::kExportStrategies,
        cmd::kImportStrategies,
        cmd::kValuePool,
        cmd::kValuePick,
        cmd::kGrowthPool,
        cmd::kGrowthPick,
        cmd::kRunParameters,
        cmd::kFeedback,
        cmd::kZoomIn,
        cmd::kZoomOut,
        cmd::kMoveLeft,
        cmd::kMoveRight,
        cmd::kPrevStock,
        cmd::kNextStock,
        cmd::kListChart,
        cmd::kListReport,
        cmd::kListDelete,
    };
    return ids;
}

std::string IndicatorOfCommand(int id) {
    for (const auto& [command, name] : kIndicatorCommands)
        if (command == id) return name;
    return {};
}

std::string PoolKindOfCommand(int id) {
    for (const auto& [command, kind] : kPoolCommands)
        if (command == id) return kind;
    return {};
}

// Checkable: the eight indicator commands and kAdjustPrices.
bool IsCheckableCommand(int id) { return !IndicatorOfCommand(id).empty() || id == cmd::kAdjustPrices; }

CommandUi CommandUiFor(int id, const ViewCommandState& s) {
    CommandUi ui;
    const std::string indicator = IndicatorOfCommand(id);
    if (!indicator.empty()) {
        // For the trade signals the check mark follows the shown state only when the signals cover
        // the bars; otherwise it stays at CommandUi's default, and indicator commands never change
        // enabled.
        const bool shown = s.shownIndicators.count(indicator) > 0;
        if (id != cmd::kTradeSignals || s.signalsCoverBars) ui.checked = shown;
        return ui;
    }
    switch (id) {
        case cmd::kAdjustPrices:
            ui.enabled = QuietChart(s);
            if (s.mode == 1) ui.checked = s.adjustedShown;
            break;
        case cmd::kStrategyWizard:
            ui.enabled = QuietChart(s);
            break;
        case cmd::kReport:
            // In mode 1 the report needs a quiet chart and a non-empty stored report; in any other
            // mode it follows whether the first selected line has one.
            ui.enabled = s.mode == 1 ? QuietChart(s) && !s.storedReportEmpty : s.firstSelectedHasReport;
            break;
        case cmd::kMakeFavourite:
            ui.enabled = s.mode == 1;
            break;
        case cmd::kDataClean:
            // Needs mode 0, at least one favourite and a positive cleanToDate.
            ui.enabled = s.mode == 0 && s.favourites > 0 && s.cleanToDate > 0;
            break;
        case cmd::kExportStrategies:
            ui.enabled = s.favourites > 0;
            break;
        case cmd::kImportStrategies:
            ui.enabled = s.mode == 0;
            break;
        case cmd::kPrevStock:
        case cmd::kNextStock:
            // Stepping between stocks needs at least two favourites.
            ui.enabled = s.favourites > 1;
            break;
        // Every other command, zoom and move included, keeps CommandUi's defaults.
        default:
            break;
    }
    return ui;
}

std::span<const ListMenuItem> ListMenuItems() {
    static const ListMenuItem items[] = {
        // id               text        status-bar prompt
        {cmd::kListChart, "K线图", "显示当前股票的K线图"},
        {cmd::kListReport, "策略报告", "查看当前股票的操盘策略报告"},
        {cmd::kListDelete, "删除", "删除股票日线数据和操盘策略"},
    };
    return items;
}

ListMenuUi ListMenuUiFor(int selectedLines, bool firstSelectedHasReport) {
    ListMenuUi ui;
    // Example: two selected lines with a report on the first give reportEnabled true here, and
    // then chart and report are both disabled because more than one line is selected; with no line
    // selected the report is off and the chart keeps its default.
    ui.reportEnabled = selectedLines > 0 && firstSelectedHasReport;
    if (selectedLines > 1) {
        ui.chartEnabled = false;
        ui.reportEnabled = false;
    }
    return ui;
}
