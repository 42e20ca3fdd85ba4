/*
 * Builds the texts the report page and viewer show: trade list rows with locale-formatted numbers,
 * the strategy text with an optional note after the notice, the strategy part cut from a stored
 * report, and the spans of http and https addresses. FindWebLinks scans the bytes once, and
 * IsWebLink reuses it to accept only a text that is one whole address.
 */
#include "core/wizard/report_texts.h"

#include <cctype>
#include <cstring>

#include "platform/c_numbers.h"

namespace wizard {

std::string FormatTradeDate(int date) {
    // 20090105 gives "2009-01-05".
    return platform::CFormat("%04d-%02d-%02d", date / 10000, date / 100 % 100, date % 100);
}

std::vector<TradeListRow> BuildTradeListRows(const std::vector<TradeRecord>& trades, const NumberFormat& format) {
    std::vector<TradeListRow> rows;
    rows.reserve(trades.size());
    double sum = 1;
    double product = 1;
    // Rounding to two decimals happens in the C formatting; -1 then keeps exactly those two.
    auto number = [&](double value) { return FormatLocaleNumber(platform::CFormat("%.2f", value), -1, format); };
    for (const TradeRecord& t : trades) {
        TradeListRow row;
        row[0] = FormatTradeDate(t.date);
        row[1] = t.kind == 'B' ? "买" : "卖";
        row[2] = number(t.price);
        // Buy rows leave the last three columns empty. Because sum starts at 1, (sum - 1) is the
        // plain sum: sells of 0.1 then -0.05 show 10.00, 5.00 and 4.50 on the second row.
        if (t.kind == 'S') {
            sum += t.profit;
            product *= 1 + t.profit;
            row[3] = number(t.profit * 100.0);
            row[4] = number((sum - 1) * 100);
            row[5] = number((product - 1) * 100);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

const char kReportNotice[] = "本策略由历史数据优选生成，仅供参考，不构成投资建议。";

std::string BuildStrategyText(const std::string& header, const std::string& geneText) {
    return header + "\r\n" + geneText;
}

std::string StrategyTextWithNote(const std::string& strategyText, const std::string& note) {
    // Without a note the strategy text is shown as it stands, with no notice.
    if (note.empty()) return strategyText;
    return strategyText + "\r\n\r\n" + kReportNotice + "\r\n请点击链接购买服务： " + note;
}

std::string StrategyPartOf(const std::string& report) {
    std::size_t at = report.find("引擎版本");
    if (at == std::string::npos) at = report.find("工具");
    return at == std::string::npos ? std::string() : report.substr(at);
}

std::string ViewerStrategyText(const std::string& strategyPart, const std::string& note) {
    if (note.empty()) return strategyPart;
    return strategyPart + "\r\n\r\n\r\n" + kReportNotice + "\r\n请点击链接购买服务：\r\n " + note;
}

namespace {

bool StartsWithNoCase(const std::string& text, std::size_t at, const char* prefix) {
    for (std::size_t i = 0; prefix[i] != '\0'; ++i) {
        if (at + i >= text.size()) return false;
        if (std::tolower(static_cast<unsigned char>(text[at + i])) != prefix[i]) return false;
    }
    return true;
}

// Printable ASCII that is not white space, a quote or another character the
// web opener refuses, so what is underlined is what a click opens; a CJK
// character or a line end ends the address.
bool IsAddressChar(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c > 0x20 && c < 0x7f && std::strchr("\"<>'`|{}^\\", c) == nullptr;
}

}  // namespace

std::vector<LinkSpan> FindWebLinks(const std::string& text) {
    std::vector<LinkSpan> links;
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t prefix = 0;
        if (StartsWithNoCase(text, i, "https://"))
            prefix = 8;
        else if (StartsWithNoCase(text, i, "http://"))
            prefix = 7;
        // A prefix right after an ASCII letter or digit does not start a link, so an address glued
        // to a word is ignored; the scan advances one byte.
        if (prefix == 0 ||
            (i > 0 && IsAddressChar(text[i - 1]) && std::isalnum(static_cast<unsigned char>(text[i - 1])))) {
            ++i;
            continue;
        }
        std::size_t end = i + prefix;
        while (end < text.size() && IsAddressChar(text[end])) ++end;
        // A bare prefix with no address characters after it yields no link, and the scan resumes
        // past it.
        if (end > i + prefix) links.push_back({i, end});
        i = end;
    }
    return links;
}

bool IsWebLink(const std::string& address) {
    const auto links = FindWebLinks(address);
    // Only a text that is exactly one link from its first byte to its last counts, so surrounding
    // spaces or words make it false.
    return links.size() == 1 && links[0].begin == 0 && links[0].end == address.size();
}

}  // namespace wizard
