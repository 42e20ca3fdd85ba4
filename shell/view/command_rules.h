// The view's menu, toolbar and context-menu commands by id, and when each is
// enabled or checked, as a plain function of the view's state.
#pragma once

#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace cmd {
enum : int {
    kMa = 32780,
    kBoll = 32781,
    kCci = 32782,
    kKdj = 32783,
    kMacd = 32784,
    kRsi = 32785,
    kZoomIn = 32789,
    kZoomOut = 32790,
    kMoveLeft = 32791,
    kMoveRight = 32792,
    kStrategyWizard = 32797,
    kTradeSignals = 32799,
    kFeedback = 32802,
    kVol = 32805,
    kReport = 32807,
    kAdjustPrices = 32809,
    kListChart = 32814,
    kListReport = 32815,
    kListDelete = 32816,
    kPrevStock = 32828,
    kNextStock = 32829,
    kDataClean = 32831,
    kMakeFavourite = 32835,
    kExportStrategies = 32848,
    kImportStrategies = 32849,
    kValuePool = 32856,
    kValuePick = 32857,
    kGrowthPool = 32859,
    kGrowthPick = 32860,
    kRunParameters = 32864,
};
}  // namespace cmd

// Every command the view handles, menu bar and toolbar first, then the home
// list's context menu.
const std::vector<int>& ViewCommandIds();

// The indicator painter a command selects ("MA", ..., "BS"); empty for others.
std::string IndicatorOfCommand(int id);
// The stock-pool kind of a pool command ("vpool", ...); empty for others.
std::string PoolKindOfCommand(int id);

struct ViewCommandState {
    int mode = 0;                         // 0 home list, 1 chart
    bool syncing = false;                 // the shown stock's synchronisation runs
    bool runnerIdle = true;               // no synchronisation runs or waits
    int favourites = 0;                   // rows of the home list
    int selectedLines = 0;                // selected lines of the home list
    bool firstSelectedHasReport = false;  // its row's report text is not empty
    bool storedReportEmpty = true;        // the loaded stock's stored report
    int cleanToDate = 0;                  // g_CleanToDate
    bool adjustedShown = false;
    std::set<std::string> shownIndicators;
    bool signalsCoverBars = false;  // one signal value per loaded bar
};

struct CommandUi {
    bool enabled = true;
    std::optional<bool> checked;  // nullopt: the check is left as it is
};

CommandUi CommandUiFor(int id, const ViewCommandState& state);
// Whether the command carries a check mark at all.
bool IsCheckableCommand(int id);

// The home list's context menu, top to bottom: command, text and its
// status-bar prompt.
struct ListMenuItem {
    int id;
    const char* text;
    const char* prompt;
};
std::span<const ListMenuItem> ListMenuItems();

// The context menu's greying for the current selection.
struct ListMenuUi {
    bool chartEnabled = true;   // "K线图"
    bool reportEnabled = true;  // "策略报告"
    bool deleteEnabled = true;  // "删除", never greyed
};
ListMenuUi ListMenuUiFor(int selectedLines, bool firstSelectedHasReport);
