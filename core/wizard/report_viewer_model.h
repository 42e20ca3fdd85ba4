// The report viewer's trade list, read from the stock's stored TRADELOG rows.
#pragma once

#include <string>
#include <vector>

#include "core/data/database.h"

namespace wizard {

struct ViewerTradeRow {
    std::string date;       // "2009-01-05"
    std::string direction;  // "买" or "卖"
    std::string price;      // three decimals for types 11 to 14, else two
    std::string profit;     // percent, on sell rows only
};

// A stored DDATE text "20090105" as "2009-01-05"; a short text keeps what it has.
std::string CutStoredDate(const std::string& text);

// The rows of the version in the order the table gives them; none when the
// query fails.
std::vector<ViewerTradeRow> LoadViewerTrades(Database& db, const std::string& market, const std::string& code,
                                             int version);

}  // namespace wizard
