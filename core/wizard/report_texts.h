// The texts the report page and the report viewer show besides the report:
// the trade list rows, the strategy text with the server's note, the
// strategy part of a stored report, and the links inside those texts.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/data/strategy_context.h"
#include "core/wizard/locale_number.h"

namespace wizard {

// "2009-01-05" from yyyymmdd.
std::string FormatTradeDate(int date);

// The report page's trade list: date, "买"/"卖", price, and on sell rows the
// profit, the running sum and the running product of the profits, all in
// percent through FormatLocaleNumber.
using TradeListRow = std::array<std::string, 6>;
std::vector<TradeListRow> BuildTradeListRows(const std::vector<TradeRecord>& trades, const NumberFormat& format);

// The sentence before the purchase link in the shown strategy texts.
extern const char kReportNotice[];

// header + CR LF + gene text: the text a save stores.
std::string BuildStrategyText(const std::string& header, const std::string& geneText);
// The report page's shown text: the strategy text, and with a note the
// notice and the note after it.
std::string StrategyTextWithNote(const std::string& strategyText, const std::string& note);

// The viewer's strategy part: from the first "引擎版本", else from the first
// "工具", to the end; empty when neither occurs.
std::string StrategyPartOf(const std::string& report);
// The viewer's shown strategy text, with the note as the report page adds it
// but on its own line.
std::string ViewerStrategyText(const std::string& strategyPart, const std::string& note);

// A web address inside a text, as byte offsets. Only http and https
// addresses are links: these texts come from the server, stored rows and
// imported files, and nothing else in them may be opened.
struct LinkSpan {
    std::size_t begin = 0;
    std::size_t end = 0;
};
std::vector<LinkSpan> FindWebLinks(const std::string& text);
bool IsWebLink(const std::string& address);

}  // namespace wizard
