#include "shell/popups/code_helper_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Two stocks behind the seven indicator entries.
std::vector<StockCodeRecord> Entries() {
    return popups::CodeHelperEntries(
        {{"SZ", "000001", "平安银行", "payh", 1}, {"SS", "600036", "招商银行", "zsyh", 1}});
}

// The codes of the matches, one blank between.
std::string Codes(const std::vector<StockCodeRecord>& entries, const std::vector<int>& matches) {
    std::string out;
    for (int i : matches) out += (out.empty() ? "" : " ") + entries[i].code;
    return out;
}

TEST(CodeHelperModel, IndicatorsComeFirstThenTheCodeList) {
    const auto entries = Entries();
    EXPECT_EQ(Codes(entries, popups::FilterEntries(entries, "")), "KDJ MACD RSI CCI VOL BOLL MA 000001 600036");
    EXPECT_EQ(entries[4].abbreviation, "成交量");
    EXPECT_EQ(entries[0].market, "ID");
}

TEST(CodeHelperModel, FilterByCodeOrPinyin) {
    struct Case {
        const char* typed;
        const char* want;
    };
    const Case cases[] = {
        // typed   matching codes in order
        {"6", "600036"},          // code
        {"00", "000001 600036"},  // code, anywhere in it
        {"M", "MACD MA"},         // pinyin, typed in capitals
        {"yh", "000001 600036"},  // pinyin initials of the stocks
        {"c", "MACD CCI"},        // "macd", "cci"
        {"zs", "600036"},         // pinyin only
        {"xyz", ""},              // nothing
        {"600036z", ""},
    };
    const auto entries = Entries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Codes(entries, popups::FilterEntries(entries, c.typed)), c.want);
    }
}

TEST(CodeHelperModel, LettersFindPinyinStoredInCapitals) {
    // As a server may send them: the letters still find the stock, and the
    // indicators' capital codes stay found through their pinyin only.
    const auto entries =
        popups::CodeHelperEntries({{"SS", "601857", "中国石油", "ZGSY", 1}, {"SS", "600000", "浦发银行", "PfYh", 1}});
    struct Case {
        const char* typed;
        const char* want;
    };
    const Case cases[] = {
        // typed   matching codes in order
        {"ZGSY", "601857"}, {"zgsy", "601857"}, {"Y", "601857 600000"}, {"fy", "600000"}, {"MA", "MACD MA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(Codes(entries, popups::FilterEntries(entries, c.typed)), c.want);
    }
}

TEST(CodeHelperModel, EntryListedTwiceWhenCodeAndPinyinBothMatch) {
    const auto entries = popups::CodeHelperEntries({{"SZ", "300123", "亚光科技", "ygkj3", 1}});
    EXPECT_EQ(Codes(entries, popups::FilterEntries(entries, "3")), "300123 300123");
}

TEST(CodeHelperModel, UpAndDownWrapAround) {
    struct Case {
        int selected, rows;
        bool down;
        int want;
    };
    const Case cases[] = {
        // selected rows down  want
        {0, 3, true, 1},    {2, 3, true, 0},   // last -> first
        {0, 3, false, 2},                      // first -> last
        {1, 3, false, 0},   {-1, 3, true, 0},  // nothing selected: Down selects the first
        {-1, 3, false, -1},                    // ...and Up nothing
        {0, 0, true, -1},                      // empty list
    };
    for (const Case& c : cases) {
        EXPECT_EQ(popups::StepSelection(c.selected, c.rows, c.down), c.want)
            << c.selected << " of " << c.rows << (c.down ? " down" : " up");
    }
}

TEST(CodeHelperModel, TypedLettersBecomeCapitals) {
    EXPECT_EQ(popups::TypedCharacter('a'), 'A');
    EXPECT_EQ(popups::TypedCharacter('z'), 'Z');
    EXPECT_EQ(popups::TypedCharacter('5'), '5');
    EXPECT_EQ(popups::TypedCharacter('M'), 'M');
}

}  // namespace
