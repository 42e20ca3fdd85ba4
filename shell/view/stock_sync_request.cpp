/*
 * Reads the stock's stored date range from the database and turns it, with the server's latest
 * close date, into the items of a one-stock synchronisation request. Dates are yyyymmdd integers,
 * as the year arithmetic below builds them.
 */
#include "shell/view/stock_sync_request.h"

#include <ctime>

#include "core/data/database.h"
#include "platform/c_numbers.h"
#include "platform/report_messages.h"

LocalDateRange ReadLocalDateRange(Database& db, const std::string& market, const std::string& code) {
    LocalDateRange range;
    // Both values come back as text; a NULL column, as MIN and MAX give for a stock without bars,
    // leaves that field 0.
    auto rows = db.QueryText("SELECT MIN(DDATE), MAX(DDATE) FROM DAILY WHERE MARKET = ? AND CODE = ?", {market, code});
    // A failed query, no row or a short row leaves both fields 0, which StockSyncItems reads as no
    // local data.
    if (!rows || rows->empty() || (*rows)[0].size() < 2) return range;
    const TextRow& row = (*rows)[0];
    if (row[0]) range.oldest = platform::TextToInt(*row[0]);
    if (row[1]) range.newest = platform::TextToInt(*row[1]);
    return range;
}

std::vector<exchange::SyncItem> StockSyncItems(const std::string& market, const std::string& code,
                                               const LocalDateRange& local, int latestCloseDate, int currentYear) {
    std::vector<exchange::SyncItem> items;
    auto add = [&](int first, int last) { items.push_back({market, code, std::string(), first, last}); };
    // Both fields 0 give a sum of 0 and so a request for the full history.
    if (local.oldest + local.newest <= 0) {
        // The first item covers currentYear - 1 to currentYear. An odd currentYear ends with the
        // pair 2008 to 2009, from y equal to 2009; an even one ends with 2008 alone, from the else
        // branch.
        for (int y = currentYear; y >= 2008; y -= 2) {
            if (y > 2008)
                add((y - 1) * 10000 + 101, y * 10000 + 1231);
            else
                add(20080101, 20081231);
        }
    } else if (local.newest >= latestCloseDate) {
        add(latestCloseDate, latestCloseDate);
    } else {
        // Only newest is used here, so nothing before the oldest stored day is asked for.
        add(local.newest + 1, exchange::kOpenEndDate);
    }
    return items;
}

std::unique_ptr<exchange::SyncRequest> MakeStockSyncRequest(const std::string& market, const std::string& code,
                                                            const LocalDateRange& local, int latestCloseDate,
                                                            int currentYear, int version) {
    auto request = std::make_unique<exchange::SyncRequest>();
    // WM_DATASYNC_REPORT is the only message the view's report callback acts on.
    request->message = platform::WM_DATASYNC_REPORT;
    request->version = version;
    request->refreshAll = false;
    request->items = StockSyncItems(market, code, local, latestCloseDate, currentYear);
    return request;
}

bool RequestNames(const exchange::SyncRequest& request, const std::string& market, const std::string& code) {
    // A request with no items names nothing.
    for (const auto& item : request.items)
        if (item.market == market && item.code == code) return true;
    return false;
}

int CurrentLocalYear() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own tm rather than a shared static one; tm_year counts from
    // 1900.
    localtime_r(&now, &local);
    return local.tm_year + 1900;
}
