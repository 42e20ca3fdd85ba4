// What the start page decides, without its window: the enabled state of
// its buttons in each phase, the items of the data synchronisation it
// builds from the favourites, the entries and items of its server menu, and
// the storing of a chosen server.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/sync/exchange_state.h"
#include "exchange/sync/thread_report.h"

namespace exchange {

inline constexpr char kStartText[] = "登录";
inline constexpr char kOfflineText[] = "离线使用";
inline constexpr char kNothingToSyncText[] = "日线数据同步更新完毕。";
inline constexpr char kHostStoreFailedText[] = "不可预知的错误，数据库无法访问！";

// The three buttons that follow the page's phase; "取消" is always enabled.
struct StartPageButtons {
    bool start = false;   // 1038
    bool sync = false;    // 1037
    bool server = false;  // 1050
    std::string startText = kStartText;

    bool operator==(const StartPageButtons&) const = default;
};

// The page's phases and the buttons each leaves. The start button's text
// changes only with the outcome of a server check.
class StartPageState {
public:
    const StartPageButtons& Buttons() const { return buttons_; }
    bool Busy() const { return busy_; }

    void OnWorkerStarted() { busy_ = true; }
    // Report handlers take the report's status; progress changes nothing.
    void OnServerCheckReport(int status);
    void OnSyncPressed();
    void OnCodeSyncReport(int status);
    void OnDataSyncReport(int status);
    void OnServerChosen();
    void OnFavouritesFailed();

private:
    void Set(bool start, bool sync, bool server);

    StartPageButtons buttons_;
    bool busy_ = false;
};

// One favourite as the favourites query gives it.
struct FavouriteRow {
    std::string market;
    std::string code;
    std::string abbr;
};

// Every SECRET row whose stock has a STOCKCODE row, with its short name, in
// result order; nullopt when the query fails.
std::optional<std::vector<FavouriteRow>> ReadFavourites();

// Oldest and newest DDATE of a stock's DAILY rows; both 0 when the query
// fails or finds nothing.
struct DailyRange {
    int oldest = 0;
    int newest = 0;
};
DailyRange ReadDailyRange(const std::string& market, const std::string& code);

// The download a favourite needs: all of it without data, from the day
// after its newest (newest + 1 as a yyyymmdd integer) when the server has
// newer days, nothing when it is up to date.
std::optional<SyncItem> ItemFor(const FavouriteRow& row, DailyRange range, int latestCloseDate);

// The items for every favourite, in their order.
std::vector<SyncItem> BuildSyncItems(const std::vector<FavouriteRow>& favourites, int latestCloseDate);

// The server menu shows at most this many entries.
inline constexpr int kServerMenuSize = 5;
inline constexpr int ID_SERVER1 = 32823;

// The HOST table's rows as server entries; nullopt when the read fails.
std::optional<std::vector<HostRecord>> ReadHostTable();

// The menu's entries: the server check's list when it has one, else the
// HOST table when it has rows, else the entries shown last time.
std::vector<HostRecord> ChooseServerEntries(const std::vector<HostRecord>& hostList,
                                            const std::optional<std::vector<HostRecord>>& hostTable,
                                            std::vector<HostRecord> previous);

struct ServerMenuItem {
    int command = 0;
    std::string text;
    bool checked = false;

    bool operator==(const ServerMenuItem&) const = default;
};

// One item for each of the first five entries, checked where the address
// equals the current HOST exactly (case counts).
std::vector<ServerMenuItem> ServerMenuItems(const std::vector<HostRecord>& entries, std::string_view currentHost);

// Stores the address as the HOST setting. False when the update fails or
// changes no row (a table without a HOST row): nothing was stored then.
bool StoreHostSetting(const std::string& address);

}  // namespace exchange
