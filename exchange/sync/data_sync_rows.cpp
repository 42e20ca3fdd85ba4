/*
 * Turns the row elements of a parsed answer into numeric rows and inserts them for one market and
 * code. ReadQuoteRows drops incomplete elements, and StoreQuoteRows writes the rest inside one
 * transaction through a single reused statement.
 */
#include "exchange/sync/data_sync_rows.h"

#include <climits>

#include "core/data/database.h"
#include "platform/c_numbers.h"

namespace exchange {

// The field order matches the column order after DDATE, so field f+1 binds to placeholder f+4.
const QuoteAnswerShape kDividendAnswer = {
    "//divid",
    {"date", "songgu", "zhuanzheng", "paixi", "peigu", "ppeigu"},
    "INSERT INTO DIVIDEND (MARKET, CODE, DDATE, SONGGU, ZHUANZHENG, PAIXI, PEIGU, PPEIGU)"
    " VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
};

const QuoteAnswerShape kDailyAnswer = {
    "//daily",
    {"date", "open", "high", "low", "close", "volume"},
    "INSERT INTO DAILY (MARKET, CODE, DDATE, DOPEN, DHIGH, DLOW, DCLOSE, VOLUME) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
};

std::optional<int> ParseIntValue(std::string_view text) {
    auto value = platform::ParseStrictInt(text);
    // ParseStrictInt can return values wider than int; for example 3000000000 exceeds INT_MAX and
    // gives nullopt rather than a wrapped number.
    if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
    return static_cast<int>(*value);
}

std::vector<QuoteRow> ReadQuoteRows(const CXmlDocument& document, const QuoteAnswerShape& shape) {
    std::vector<QuoteRow> rows;
    auto elements = document.SelectNodes(shape.xpath);
    const int count = elements->GetCount();
    if (count > 0) rows.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        auto element = elements->GetItem(i);
        auto date = ParseIntValue(element->GetChild(shape.fields[0], false)->GetValue());
        if (!date) continue;
        QuoteRow row;
        row.date = *date;
        bool complete = true;
        // The loop stops at the first value that fails, and the row is then dropped; rows with a
        // bad date were already dropped above.
        for (std::size_t f = 0; f < row.values.size() && complete; ++f) {
            auto value = platform::ParseStrictDouble(element->GetChild(shape.fields[f + 1], false)->GetValue());
            // The program keeps prices and volumes as float: a value beyond
            // its range is no number either.
            complete = value.has_value() && platform::FitsFloat(*value);
            if (complete) row.values[f] = *value;
        }
        if (complete) rows.push_back(row);
    }
    return rows;
}

bool StoreQuoteRows(const QuoteAnswerShape& shape, const std::string& market, const std::string& code,
                    const std::vector<QuoteRow>& rows) {
    // No rows opens no transaction and counts as success.
    if (rows.empty()) return true;
    TransactionGuard transaction(g_Database);
    if (!transaction.Begun()) return false;
    {
        // The statement is reset before each row so an earlier binding and step do not carry over;
        // its scope ends before the commit.
        Statement insert(g_Database, shape.insertSql);
        for (const QuoteRow& row : rows) {
            insert.Reset();
            insert.Bind(1, market).Bind(2, code).Bind(3, static_cast<std::int64_t>(row.date));
            for (std::size_t f = 0; f < row.values.size(); ++f) insert.Bind(static_cast<int>(f) + 4, row.values[f]);
            // An existing day fails on the key and is passed over; any other
            // failure would leave a gap that later runs (from newest + 1)
            // never fill, so the whole answer fails.
            if (!insert.Run() && !insert.FailedOnExistingKey()) return false;  // rolled back
        }
    }
    return transaction.Commit();
}

}  // namespace exchange
