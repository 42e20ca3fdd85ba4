/*
 * Checks the text helpers behind the wizard's reports: locale formatting of C-style numeric text,
 * trade-list rows with running totals, the strategy and notice texts, and finding web links in
 * report text. The tests share no state. Each builds its own inputs and compares whole strings,
 * and the table-driven ones run each row under SCOPED_TRACE so a failure names its case.
 */
#include "core/wizard/report_texts.h"

#include <gtest/gtest.h>

#include "core/wizard/locale_number.h"

namespace {

using namespace wizard;

// The cases show how FormatLocaleNumber behaves. A digit count of -1 keeps as many decimals as the
// input text has. A count of zero or more rounds half up or pads with zeros: "999.995" at 2 rounds
// to 1000.00 and is then regrouped as "1,000.00". Text that is not wholly numeric, including the
// empty string, comes back unchanged.
TEST(LocaleNumber, Formats) {
    NumberFormat german;
    german.decimalSeparator = ",";
    german.thousandsSeparator = ".";
    NumberFormat plain;
    plain.thousandsSeparator = "";
    plain.grouping = 0;
    // bare starts as a copy of plain, so it also has no grouping. Turning off the leading zero and
    // choosing negative order 0 then turn -0.25 into "(.25)".
    NumberFormat bare = plain;
    bare.leadingZero = false;
    bare.negativeOrder = 0;
    struct Case {
        const char* name;
        const char* in;
        int digits;
        const NumberFormat* format;
        const char* want;
    };
    // The default NumberFormat, which by these cases writes "," between thousands, "." before
    // decimals, a leading zero and a minus sign.
    const NumberFormat standard;
    const Case cases[] = {
        // name                       input          digits format     expected
        {"grouping", "1234567.891", -1, &standard, "1,234,567.891"},
        {"digits of the text", "12.50", -1, &standard, "12.50"},
        {"no point, no decimals", "42", -1, &standard, "42"},
        {"rounded half up", "2.345", 2, &standard, "2.35"},
        {"rounding carries", "999.995", 2, &standard, "1,000.00"},
        {"padded", "3.1", 3, &standard, "3.100"},
        // The count follows the '.' of the C text, whatever the locale writes.
        {"comma locale", "-1234.56", -1, &german, "-1.234,56"},
        {"no grouping", "1234567.5", -1, &plain, "1234567.5"},
        {"no leading zero, brackets", "-0.25", -1, &bare, "(.25)"},
        {"negative zero loses sign", "-0.001", 2, &standard, "0.00"},
        {"not a number", "abc", -1, &standard, "abc"},
        {"trailing text", "1.5x", -1, &standard, "1.5x"},
        {"empty", "", -1, &standard, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FormatLocaleNumber(c.in, c.digits, *c.format), c.want);
    }
}

// Buy rows leave the last three columns empty. Sell rows show the profit, the running sum of
// profits and the running compound gain, all as percentages. For the second sale the sum is 10 +
// (-5) = 5.00, and the product is (1.10 × 0.95 − 1) × 100 = 4.50. The trade's own fifth value of
// 1.05 does not give that 4.50. 'B' maps to "买" and 'S' to "卖".
TEST(TradeList, RowsWithRunningSumAndProduct) {
    const std::vector<TradeRecord> trades = {{20090105, 'B', 10.004f, 0, 1},
                                             {20090210, 'S', 11.0f, 0.10f, 1.1f},
                                             {20090301, 'B', 1234.5f, 0, 1.1f},
                                             {20090302, 'S', 1200.0f, -0.05f, 1.05f}};
    const auto rows = BuildTradeListRows(trades, NumberFormat{});
    ASSERT_EQ(rows.size(), 4u);
    // 10.004 prints with two decimals as "10.00", and the date 20090105 is cut into "2009-01-05".
    EXPECT_EQ(rows[0], (TradeListRow{"2009-01-05", "买", "10.00", "", "", ""}));
    EXPECT_EQ(rows[1], (TradeListRow{"2009-02-10", "卖", "11.00", "10.00", "10.00", "10.00"}));
    EXPECT_EQ(rows[2][2], "1,234.50");
    EXPECT_EQ(rows[3], (TradeListRow{"2009-03-02", "卖", "1,200.00", "-5.00", "5.00", "4.50"}));
}

// The strategy text joins its two parts with CRLF. With a link, the report form adds two CRLFs,
// the notice, and the link after the prompt on the same line. The viewer form adds three CRLFs and
// puts the link on a line of its own.
TEST(StrategyTexts, NoteAndStrategyPart) {
    EXPECT_EQ(BuildStrategyText("H", "G"), "H\r\nG");
    EXPECT_EQ(StrategyTextWithNote("S", ""), "S");
    EXPECT_EQ(StrategyTextWithNote("S", "http://a.b/c"),
              std::string("S\r\n\r\n") + kReportNotice + "\r\n请点击链接购买服务： http://a.b/c");
    EXPECT_EQ(ViewerStrategyText("P", "http://a.b/c"),
              std::string("P\r\n\r\n\r\n") + kReportNotice + "\r\n请点击链接购买服务：\r\n http://a.b/c");

    struct Case {
        const char* name;
        const char* report;
        const char* part;
    };
    // StrategyPartOf starts at "引擎版本" even when a line with "工具" comes first. Only without it does
    // the part start at "工具箱", and without either word it is empty.
    const Case cases[] = {
        {"engine word", "报告\r\n工具\r\n引擎版本\r\n◎x◎", "引擎版本\r\n◎x◎"},
        {"tool word only", "报告\r\n工具箱 abc", "工具箱 abc"},
        {"neither", "报告", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StrategyPartOf(c.report), c.part);
    }
}

TEST(WebLinks, OnlyHttpAndHttps) {
    struct Case {
        const char* name;
        const char* text;
        std::vector<std::string> links;
    };
    const Case cases[] = {
        {"after the notice", "请点击链接购买服务： http://shop.example/buy?id=1\r\n", {"http://shop.example/buy?id=1"}},
        {"https, upper case", "HTTPS://a.example/x 和 http://b.example", {"HTTPS://a.example/x", "http://b.example"}},
        {"ends at CJK text", "http://a.example/x请", {"http://a.example/x"}},
        {"other schemes", "file:///etc/passwd javascript:alert(1) ftp://x", {}},
        {"scheme alone", "http:// nothing", {}},
        {"inside a word", "xhttp://a.example", {}},
        {"ends where the opener refuses",
         "http://a.example/x|y http://b.example/{z}",
         {"http://a.example/x", "http://b.example/"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = c.text;
        std::vector<std::string> found;
        // Spans are byte offsets with an exclusive end, so end − begin is the substring length.
        for (const LinkSpan& span : FindWebLinks(text)) found.push_back(text.substr(span.begin, span.end - span.begin));
        EXPECT_EQ(found, c.links);
    }
    EXPECT_TRUE(IsWebLink("https://a.example/x"));
    EXPECT_FALSE(IsWebLink("file:///tmp/x"));
    EXPECT_FALSE(IsWebLink("https://a.example/x y"));
}

}  // namespace
