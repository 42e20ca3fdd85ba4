// What showing a stock asks the data server for: the download items built
// from the stock's local date range and the server's latest close date.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "exchange/sync/thread_report.h"

class Database;

struct LocalDateRange {
    int oldest = 0;
    int newest = 0;
};

// MIN and MAX of DDATE for the stock; 0 and 0 when the query fails or the
// stock has no bars.
LocalDateRange ReadLocalDateRange(Database& db, const std::string& market, const std::string& code);

// No local data: two calendar years an item from currentYear down to 2008,
// newest first. Up to date: one item of the latest close day, which only
// refreshes the signal. Otherwise: from the day after the newest to the end.
std::vector<exchange::SyncItem> StockSyncItems(const std::string& market, const std::string& code,
                                               const LocalDateRange& local, int latestCloseDate, int currentYear);

// A request of the view for one stock, refresh-all mark clear.
std::unique_ptr<exchange::SyncRequest> MakeStockSyncRequest(const std::string& market, const std::string& code,
                                                            const LocalDateRange& local, int latestCloseDate,
                                                            int currentYear, int version);

// Whether some item names the stock.
bool RequestNames(const exchange::SyncRequest& request, const std::string& market, const std::string& code);

// The local clock's calendar year.
int CurrentLocalYear();
