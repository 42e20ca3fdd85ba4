// The trade log of a strategy file: a script of two statement forms, one
// DELETE and one INSERT per trade, CR LF between them. It is written as
// text and read back by parsing those two forms; it is never run as SQL.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/database.h"

namespace opx {

struct TradeLogStatement {
    enum Kind { Delete, Insert } kind = Delete;
    std::string market;
    std::string code;
    int version = 0;
    // Insert only.
    std::int64_t date = 0;
    std::int64_t bs = 0;
    double price = 0;
    double profit = 0;
};

// One trade row as the database gives its text: DDATE, BS, PRICE, PROFIT.
using TradeRowText = std::vector<std::string>;

// The DELETE statement, then one INSERT per row; empty without rows. A
// quotation mark in market or code is doubled, as SQL writes it.
std::string TradeLogScriptFromRows(std::string_view market, std::string_view code, int version,
                                   const std::vector<TradeRowText>& rows);

// The script of one stock's stored trades of that version; empty when the
// query fails or gives no rows.
std::string BuildTradeLogScript(const std::string& market, const std::string& code, int version);

// The statements of a script in order; nullopt when anything in it is not
// one of the two forms. Blanks and line ends between statements are skipped.
std::optional<std::vector<TradeLogStatement>> ParseTradeLogScript(std::string_view script);

// Carries out the statements in order with bound values; false at the first
// that names another market, code or version than the record's, or that the
// database refuses. Run it inside the caller's transaction.
bool ApplyTradeLog(const std::vector<TradeLogStatement>& statements, const std::string& market, const std::string& code,
                   int version);

}  // namespace opx
