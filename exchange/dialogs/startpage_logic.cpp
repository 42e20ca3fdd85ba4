/*
 * Holds the start page's decisions apart from its window. StartPageState changes its three button
 * flags and the start text only in answer to user actions and report statuses. Its three report
 * handlers return at once on progress; a finishing report clears busy_, which OnWorkerStarted
 * sets. The sync list comes from ReadFavourites and then, for each favourite, ReadDailyRange and
 * ItemFor inside BuildSyncItems. The server menu comes from ChooseServerEntries and then
 * ServerMenuItems, and StoreHostSetting writes the chosen address while holding the database lock.
 */
#include "exchange/dialogs/startpage_logic.h"

#include "core/data/database.h"
#include "platform/c_numbers.h"

namespace exchange {

void StartPageState::Set(bool start, bool sync, bool server) {
    buttons_.start = start;
    buttons_.sync = sync;
    buttons_.server = server;
}

void StartPageState::OnServerCheckReport(int status) {
    if (status == kReportProgress) return;
    busy_ = false;
    // Any finished status other than done means offline use: start stays enabled with the offline
    // text, and sync stays disabled.
    if (status == kReportDone) {
        buttons_.startText = kStartText;
        Set(true, true, true);
    } else {
        buttons_.startText = kOfflineText;
        Set(true, false, true);
    }
}

void StartPageState::OnSyncPressed() { Set(false, false, false); }

void StartPageState::OnCodeSyncReport(int status) {
    if (status == kReportProgress) return;
    busy_ = false;
    // On success the data synchronisation follows with the buttons disabled.
    if (status != kReportDone) Set(true, false, true);
}

void StartPageState::OnDataSyncReport(int status) {
    if (status == kReportProgress) return;
    busy_ = false;
    // Every finish enables all three buttons. The start text stays as the last server check set
    // it.
    Set(true, true, true);
}

// Only a later report handler enables the buttons again.
void StartPageState::OnServerChosen() { Set(false, false, false); }

void StartPageState::OnFavouritesFailed() { Set(false, false, false); }

std::optional<std::vector<FavouriteRow>> ReadFavourites() {
    auto rows = g_Database.QueryText(
        "SELECT A.MARKET, A.CODE, B.ABBR FROM SECRET A, STOCKCODE B WHERE A.MARKET = B.MARKET AND A.CODE = B.CODE");
    if (!rows) return std::nullopt;
    std::vector<FavouriteRow> favourites;
    for (const TextRow& row : *rows) {
        // A missing column or a NULL value becomes an empty string, so a short row still yields a
        // favourite.
        auto value = [&row](std::size_t i) { return i < row.size() && row[i] ? *row[i] : std::string(); };
        favourites.push_back({value(0), value(1), value(2)});
    }
    return favourites;
}

DailyRange ReadDailyRange(const std::string& market, const std::string& code) {
    auto rows =
        g_Database.QueryText("SELECT MIN(DDATE), MAX(DDATE) FROM DAILY WHERE MARKET = ? AND CODE = ?", {market, code});
    // A failed query, no row or a short row gives {0, 0}. In SQL, MIN and MAX over no rows return
    // NULL, and the null checks below turn that into 0.
    if (!rows || rows->empty() || rows->front().size() < 2) return {};
    const TextRow& row = rows->front();
    return {row[0] ? platform::TextToInt(*row[0]) : 0, row[1] ? platform::TextToInt(*row[1]) : 0};
}

// Worked examples: {0, 0} sums to 0, so the whole history is downloaded from 0. With newest
// 20240105 and latest 20240110, the download starts at 20240106. With newest 20240110, the
// favourite is up to date and gives nullopt.
std::optional<SyncItem> ItemFor(const FavouriteRow& row, DailyRange range, int latestCloseDate) {
    // Compared in 64 bits: the sum of two dates read from the file cannot overflow.
    if (static_cast<long long>(range.oldest) + range.newest < 1)
        return SyncItem{row.market, row.code, row.abbr, 0, kOpenEndDate};
    if (range.newest < latestCloseDate) return SyncItem{row.market, row.code, row.abbr, range.newest + 1, kOpenEndDate};
    return std::nullopt;
}

std::vector<SyncItem> BuildSyncItems(const std::vector<FavouriteRow>& favourites, int latestCloseDate) {
    std::vector<SyncItem> items;
    for (const FavouriteRow& row : favourites)
        if (auto item = ItemFor(row, ReadDailyRange(row.market, row.code), latestCloseDate))
            items.push_back(std::move(*item));
    return items;
}

std::optional<std::vector<HostRecord>> ReadHostTable() {
    auto rows = g_Database.QueryText("SELECT ADDR, NETT, CMNT FROM HOST");
    if (!rows) return std::nullopt;
    std::vector<HostRecord> hosts;
    for (const TextRow& row : *rows) {
        auto value = [&row](std::size_t i) { return i < row.size() && row[i] ? *row[i] : std::string(); };
        // The NETT number comes first, then ADDR and CMNT.
        hosts.push_back({platform::TextToInt(value(1)), value(0), value(2)});
    }
    return hosts;
}

std::vector<HostRecord> ChooseServerEntries(const std::vector<HostRecord>& hostList,
                                            const std::optional<std::vector<HostRecord>>& hostTable,
                                            std::vector<HostRecord> previous) {
    // An empty check list, then a missing or empty table, each fall through to the next choice.
    if (!hostList.empty()) return hostList;
    if (hostTable && !hostTable->empty()) return *hostTable;
    return previous;
}

std::vector<ServerMenuItem> ServerMenuItems(const std::vector<HostRecord>& entries, std::string_view currentHost) {
    std::vector<ServerMenuItem> items;
    // Commands are numbered from ID_SERVER1 by position, so the third entry gets 32825. Entries
    // past kServerMenuSize get no item.
    for (std::size_t i = 0; i < entries.size() && i < static_cast<std::size_t>(kServerMenuSize); ++i)
        items.push_back({ID_SERVER1 + static_cast<int>(i), entries[i].cmnt, entries[i].addr == currentHost});
    return items;
}

bool StoreHostSetting(const std::string& address) {
    // The change count must belong to this update, not another thread's.
    auto lock = g_Database.Lock();
    // When Run fails, Changes is never consulted. A successful Run with zero changes means no row
    // has ITEM 'HOST'.
    return g_Database.Run("UPDATE APPSET SET SETS = ? WHERE ITEM = 'HOST'", {address}) && g_Database.Changes() > 0;
}

}  // namespace exchange
