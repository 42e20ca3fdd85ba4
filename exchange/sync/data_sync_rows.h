// The rows of a divid.php or daily.php answer and their store: every selected
// element is one row of a date and five numbers, inserted with bound values
// in one transaction per answer.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "exchange/xml/xml_document.h"

namespace exchange {

// What one answer kind looks like and where its rows go.
struct QuoteAnswerShape {
    const char* xpath;                  // the elements that are rows
    std::array<const char*, 6> fields;  // child names: the date, then the five numbers in column order
    const char* insertSql;              // MARKET, CODE, then the six values
};

extern const QuoteAnswerShape kDividendAnswer;  // "//divid" into DIVIDEND
extern const QuoteAnswerShape kDailyAnswer;     // "//daily" into DAILY

struct QuoteRow {
    int date = 0;
    std::array<double, 5> values{};
};

// A whole integer that fits an int (surrounding white space trimmed).
std::optional<int> ParseIntValue(std::string_view text);

// The rows of the selected elements in document order. An element with a
// value that is empty, not a number or beyond float's range is left out.
std::vector<QuoteRow> ReadQuoteRows(const CXmlDocument& document, const QuoteAnswerShape& shape);

// Inserts the rows in one transaction; a row of a day already stored is
// passed over. False when the transaction could not be opened or committed
// or a row failed for any other reason: then nothing of this batch is stored.
bool StoreQuoteRows(const QuoteAnswerShape& shape, const std::string& market, const std::string& code,
                    const std::vector<QuoteRow>& rows);

}  // namespace exchange
