/*
 * Builds the search entries, filters them by typed text, steps the selection and upper-cases typed
 * letters, all without touching a window. The dialog keeps the entries, hands the filter's indexes
 * to the list model, and uses the two small helpers in its key handling.
 */
#include "shell/popups/code_helper_model.h"

#include <algorithm>
#include <string>

namespace popups {

std::vector<StockCodeRecord> CodeHelperEntries(const std::vector<StockCodeRecord>& codes) {
    struct Indicator {
        const char* code;
        const char* name;
        const char* pinyin;
    };
    static const Indicator kIndicators[] = {
        // code   name        pinyin
        {"KDJ", "KDJ指标", "kdj"}, {"MACD", "MACD指标", "macd"}, {"RSI", "RSI指标", "rsi"}, {"CCI", "CCI指标", "cci"},
        {"VOL", "成交量", "vol"},  {"BOLL", "布林线", "boll"},   {"MA", "移动均线", "ma"},
    };
    std::vector<StockCodeRecord> entries;
    entries.reserve(std::size(kIndicators) + codes.size());
    // Indicator entries use the indicator market, so a pick can tell them from stocks.
    for (const Indicator& i : kIndicators) entries.push_back({kIndicatorMarket, i.code, i.name, i.pinyin, 0});
    entries.insert(entries.end(), codes.begin(), codes.end());
    return entries;
}

namespace {

std::string LowerAscii(std::string_view in) {
    std::string out(in);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return out;
}

}  // namespace

std::vector<int> FilterEntries(const std::vector<StockCodeRecord>& entries, std::string_view typed) {
    const std::string text = LowerAscii(typed);
    std::vector<int> matches;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (text.empty()) {
            matches.push_back(i);
            continue;
        }
        // Codes are compared as stored. A typed "M" becomes "m" and so misses the code "MACD", but
        // it still finds the pinyin "macd".
        if (entries[i].code.find(text) != std::string::npos) matches.push_back(i);
        // Pinyin in whatever case the server stored it.
        if (LowerAscii(entries[i].pinyin).find(text) != std::string::npos) matches.push_back(i);
    }
    return matches;
}

int StepSelection(int selected, int rows, bool down) {
    if (rows <= 0) return -1;
    // A selection that is missing or out of range restarts at the top going down, and gives none
    // going up.
    if (selected < 0 || selected >= rows) return down ? 0 : -1;
    if (down) return selected + 1 >= rows ? 0 : selected + 1;
    // With 5 rows, Up from row 0 gives row 4.
    return selected == 0 ? rows - 1 : selected - 1;
}

// For example, 'q' becomes 'Q'.
char TypedCharacter(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace popups
