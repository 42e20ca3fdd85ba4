// The strategy file's pieces that need no database: the gene letters found
// in a stored report, the extension rule, record lines and the trade-log
// script's two statement forms.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "exchange/dialogs/opx_format.h"
#include "exchange/dialogs/trade_log_script.h"
#include "platform/text_encoding.h"

namespace {

// std::optional::value throws bad_optional_access when the text has no GBK form, which fails the
// test outright.
std::string Gbk(const std::string& utf8) { return platform::Utf8ToGbk(utf8).value(); }

// Three genes of 23 letters each; the cases search for length 23, and together the genes make 69
// letters.
const std::string kGene1 = "abcAdeBfgChijAklBmnCopq";
const std::string kGene2 = "rstuAaBbCcAdBeCfAgBhCiA";
const std::string kGene3 = "jBkClAmBnCoApBqCrAsBtCu";
// A report header as stored. kGenes adds the titled gene block, with each gene between a pair of
// marks and the genes joined by CRLF.
const std::string kHeader = "引擎版本\r\n◎Velmora≡1≡1≡0≡6◎\r\n\r\n生成对象\r\nSS600000\r\n";
const std::string kGenes = "\r\n操盘密码\r\n◎" + kGene1 + "◎\r\n◎" + kGene2 + "◎\r\n◎" + kGene3 + "◎";

// FindGeneLetters concatenates the genes it finds between marks. The header is optional. A wrong
// length, or no complete pair of marks, gives nullopt. A last gene cut short by the end of the
// text is kept as far as it goes, and length 0 is refused.
TEST(GeneLettersInReport, FollowTheMarksOnGbkBytes) {
    struct Case {
        const char* name;
        std::string report;  // UTF-8, searched as GBK
        int length;
        std::optional<std::string> op;
    };
    const Case cases[] = {
        // name                                 report                                       length  op
        {"report page's text", "报告\r\n\r\n\r\n" + kHeader + kGenes, 23, kGene1 + kGene2 + kGene3},
        {"no header", kGenes, 23, kGene1 + kGene2 + kGene3},
        {"genes of another length", kHeader + kGenes, 22, std::nullopt},
        {"no marks", "报告" + kGene1, 23, std::nullopt},
        {"one mark", "◎" + kGene1, 23, std::nullopt},
        {"third gene cut at the end", kHeader + "\r\n操盘密码\r\n◎" + kGene1 + "◎\r\n◎" + kGene2 + "◎\r\n◎jBk", 23,
         kGene1 + kGene2 + "jBk"},
        {"only one gene", "◎" + kGene1 + "◎", 23, kGene1},
        // 啊 (B0 A1) then 颍 (F2 A3): A1 F2 across two characters is no mark.
        {"mark bytes across two characters", "◎abc啊颍" + kGene1.substr(0, 15) + "◎", 16, std::nullopt},
        {"length zero", "◎◎", 0, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each report is converted to GBK first, because the search runs on GBK bytes.
        EXPECT_EQ(opx::FindGeneLetters(Gbk(c.report), c.length), c.op);
    }
}

// Only the text after the last dot is checked, and case does not matter. So plan.opx.bak and a
// name whose only dot is in a folder both get .opx appended, and "plan." becomes "plan..opx".
TEST(OpxExtension, AppendedUnlessTheLastDotStartsOpx) {
    struct Case {
        const char* path;
        const char* want;
    };
    const Case cases[] = {
        // chosen                 used
        {"plan", "plan.opx"},
        {"plan.opx", "plan.opx"},
        {"plan.OPX", "plan.OPX"},
        {"plan.Opx", "plan.Opx"},
        {"a.xml", "a.xml.opx"},
        {"my.files/plan", "my.files/plan.opx"},
        {"plan.opx.bak", "plan.opx.bak.opx"},
        {"plan.", "plan..opx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(opx::WithOpxExtension(c.path), c.want);
    }
}

// RecordLines escapes &, <, >, " and ' in the code and the name. It writes each field on its own
// CRLF-ended line and stores the report and the script argument as Base64 of their GBK bytes. The
// whole block comes back GBK-encoded.
TEST(OpxRecordLines, EscapeTheNamesAndKeepEveryLineEnd) {
    StrategyRecord record;
    record.version = 1106;
    record.market = "SS";
    record.code = "600<0>";
    record.name = "A&B\"银行'";
    record.dbegin = 20200102;
    record.dend = 20231229;
    record.nums = 3;
    record.length = 23;
    record.op = "abc";
    record.report = "报";
    const std::string want =
        Gbk("  <record>\r\n"
            "    <version>1106</version>\r\n"
            "    <market>SS</market>\r\n"
            "    <code>600&lt;0&gt;</code>\r\n"
            "    <name>A&amp;B&quot;银行&apos;</name>\r\n"
            "    <dbegin>20200102</dbegin>\r\n"
            "    <dend>20231229</dend>\r\n"
            "    <nums>3</nums>\r\n"
            "    <length>23</length>\r\n"
            "    <op>abc</op>\r\n"
            "    <report>sag=</report>\r\n"
            "    <tradelog>QQ==</tradelog>\r\n"
            "  </record>\r\n");
    EXPECT_EQ(opx::RecordLines(record, "A"), want);

    // One field without a GBK form makes the whole result nullopt rather than a partial block.
    record.name = "😀";  // no GBK form
    EXPECT_EQ(opx::RecordLines(record, ""), std::nullopt);
}

// No rows give an empty script, without even the DELETE. Otherwise one DELETE for the stock and
// version comes before one INSERT per row. Quotes in text values are doubled, row fields are
// written as given, and statements are separated by a semicolon and CRLF, with none after the
// last.
TEST(TradeLogScript, WritesTheTwoFormsWithDoubledQuotes) {
    EXPECT_EQ(opx::TradeLogScriptFromRows("SS", "600000", 1106, {}), "");
    EXPECT_EQ(opx::TradeLogScriptFromRows("S'S", "600000", 1106, {{"20230105", "0", "10.5", "0.0"}}),
              "DELETE FROM TRADELOG WHERE MARKET = 'S''S' AND CODE = '600000' AND VRSN = 1106;\r\n"
              "INSERT INTO TRADELOG(MARKET, CODE, VRSN, DDATE, BS, PRICE, PROFIT) "
              "VALUES('S''S', '600000', 1106, 20230105, 0, 10.5, 0.0);");
}

// Statements as "D market code version" or "I market code version date bs price profit".
std::string Shown(const std::optional<std::vector<opx::TradeLogStatement>>& statements) {
    // nullopt, the parser's refusal, prints as "refused"; prices go through std::to_string, so
    // 10.5 prints as 10.500000.
    if (!statements) return "refused";
    std::string out;
    for (const auto& s : *statements) {
        if (!out.empty()) out += "; ";
        out += (s.kind == opx::TradeLogStatement::Delete ? "D " : "I ") + s.market + " " + s.code + " " +
               std::to_string(s.version);
        if (s.kind == opx::TradeLogStatement::Insert)
            out += " " + std::to_string(s.date) + " " + std::to_string(s.bs) + " " + std::to_string(s.price) + " " +
                   std::to_string(s.profit);
    }
    return out;
}

// ParseTradeLogScript accepts only the exact upper-case DELETE and INSERT forms on TRADELOG, each
// ended by a semicolon. Anything else refuses the whole script, not just the statement it appears
// in. Empty or blank input gives an empty list. Values may be strings with doubled quotes or
// numeric literals with a sign, a fraction or an exponent. An empty code and version -1 pass, but
// a version beyond int range is refused.
TEST(TradeLogScript, ParsesOnlyTheTwoForms) {
    const std::string del = "DELETE FROM TRADELOG WHERE MARKET = 'SS' AND CODE = '600000' AND VRSN = 1106;";
    const std::string ins = "INSERT INTO TRADELOG(MARKET, CODE, VRSN, DDATE, BS, PRICE, PROFIT) VALUES(";
    struct Case {
        const char* name;
        std::string script;
        const char* want;
    };
    const Case cases[] = {
        // name                     script                                                        statements
        {"empty", "", ""},
        {"only blanks", " \r\n\t", ""},
        {"delete", del, "D SS 600000 1106"},
        {"delete then insert", del + "\r\n" + ins + "'SS', '600000', 1106, 20230105, 0, 10.5, 0.0);",
         "D SS 600000 1106; I SS 600000 1106 20230105 0 10.500000 0.000000"},
        {"numeric literals", ins + "'SS', '6', 1106, 20230105, 1, -.5, 1.5E+2);",
         "I SS 6 1106 20230105 1 -0.500000 150.000000"},
        {"doubled quote", "DELETE FROM TRADELOG WHERE MARKET = 'S''S' AND CODE = '' AND VRSN = -1;", "D S'S  -1"},
        {"drop table", del + "\r\nDROP TABLE SECRET;", "refused"},
        {"a second statement on the line", del + " DELETE FROM SECRET;", "refused"},
        {"other table", "DELETE FROM SECRET WHERE MARKET = 'SS' AND CODE = '600000' AND VRSN = 1106;", "refused"},
        {"lower case", "delete from TRADELOG WHERE MARKET = 'SS' AND CODE = '600000' AND VRSN = 1106;", "refused"},
        {"no semicolon", del.substr(0, del.size() - 1), "refused"},
        {"comment after", del + " --", "refused"},
        {"quote never closed", "DELETE FROM TRADELOG WHERE MARKET = 'SS AND CODE = '600000' AND VRSN = 1106;",
         "refused"},
        {"sub-select as value", ins + "'SS', '6', 1106, (SELECT 1), 1, 1, 1);", "refused"},
        {"text as price", ins + "'SS', '6', 1106, 20230105, 1, 'x', 1);", "refused"},
        {"number without digits", ins + "'SS', '6', 1106, 20230105, 1, ., 1);", "refused"},
        {"exponent without digits", ins + "'SS', '6', 1106, 20230105, 1, 1e, 1);", "refused"},
        {"version out of range", "DELETE FROM TRADELOG WHERE MARKET = 'SS' AND CODE = '6' AND VRSN = 99999999999;",
         "refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(opx::ParseTradeLogScript(c.script)), c.want);
    }
}

}  // namespace
