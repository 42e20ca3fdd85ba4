// Export and import of strategy files against a fixture database: the
// golden file both ways, the import's per-record failures, and what the
// export logs.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/data/database.h"
#include "core/data/gene_codec.h"
#include "core/data/gene_letters.h"
#include "core/data/program_data.h"
#include "exchange/dialogs/opx_format.h"
#include "exchange/dialogs/strategy_export.h"
#include "exchange/dialogs/strategy_import.h"
#include "platform/base64.h"
#include "platform/text_encoding.h"
#include "platform/user_message.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"

namespace {

using testsupport::QueryLines;

// Both helpers throw if the text has no GBK form; Base64OfGbk gives a report or script in the form
// a record carries it.
std::string Gbk(const std::string& utf8) { return platform::Utf8ToGbk(utf8).value(); }
std::string Base64OfGbk(const std::string& utf8) { return platform::Base64Encode(Gbk(utf8)); }

const std::string kGene1 = "abcAdeBfgChijAklBmnCopq";
const std::string kGene2 = "rstuAaBbCcAdBeCfAgBhCiA";
const std::string kGene3 = "jBkClAmBnCoApBqCrAsBtCu";

// Builds a stored report: training range, trade count, header, stock and three marked genes.
// kReport2 rotates the same genes, so the two records' gene blobs differ.
std::string Report(const std::string& stock, const std::string& a, const std::string& b, const std::string& c) {
    return "训练区间：20200102 - 20231229\r\n交易次数：2\r\n\r\n\r\n引擎版本\r\n◎Velmora≡1≡1≡0≡6◎\r\n\r\n生成对象\r\n" +
           stock + "\r\n\r\n操盘密码\r\n◎" + a + "◎\r\n◎" + b + "◎\r\n◎" + c + "◎";
}
const std::string kReport1 = Report("SS600000", kGene1, kGene2, kGene3);
const std::string kReport2 = Report("SZ000001", kGene3, kGene1, kGene2);
// The DELETE and two trades for SS600000 version 1106, as the golden file's first record carries
// them.
const std::string kScript1 =
    "DELETE FROM TRADELOG WHERE MARKET = 'SS' AND CODE = '600000' AND VRSN = 1106;\r\n"
    "INSERT INTO TRADELOG(MARKET, CODE, VRSN, DDATE, BS, PRICE, PROFIT) VALUES('SS', '600000', 1106, 20230105, 0, "
    "10.5, "
    "0.0);\r\n"
    "INSERT INTO TRADELOG(MARKET, CODE, VRSN, DDATE, BS, PRICE, PROFIT) VALUES('SS', '600000', 1106, 20230210, 1, "
    "11.25, 7.14);";

// The golden file, as UTF-8; the file itself is its GBK form.
const std::string kGoldenFile =
    "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n"
    "<root>\r\n"
    "  <record>\r\n"
    "    <version>1106</version>\r\n"
    "    <market>SS</market>\r\n"
    "    <code>600000</code>\r\n"
    "    <name>浦发银行</name>\r\n"
    "    <dbegin>20200102</dbegin>\r\n"
    "    <dend>20231229</dend>\r\n"
    "    <nums>3</nums>\r\n"
    "    <length>23</length>\r\n"
    "    <op>" +
    kGene1 + kGene2 + kGene3 +
    "</op>\r\n"
    "    <report>" +
    Base64OfGbk(kReport1) +
    "</report>\r\n"
    "    <tradelog>" +
    Base64OfGbk(kScript1) +
    "</tradelog>\r\n"
    "  </record>\r\n"
    "  <record>\r\n"
    "    <version>1106</version>\r\n"
    "    <market>SZ</market>\r\n"
    "    <code>000001</code>\r\n"
    "    <name>平安银行</name>\r\n"
    "    <dbegin>20210104</dbegin>\r\n"
    "    <dend>20231228</dend>\r\n"
    "    <nums>3</nums>\r\n"
    "    <length>23</length>\r\n"
    "    <op>" +
    kGene3 + kGene1 + kGene2 +
    "</op>\r\n"
    "    <report>" +
    Base64OfGbk(kReport2) +
    "</report>\r\n"
    "    <tradelog></tradelog>\r\n"
    "  </record>\r\n"
    "</root>";

// Maps each letter to its gene symbol so the decoded GENE blob can be compared; value throws on a
// byte that is no gene letter.
std::vector<std::int16_t> Symbols(const std::string& letters) {
    std::vector<std::int16_t> symbols;
    for (char c : letters) symbols.push_back(GeneLetterToSymbol(c).value());
    return symbols;
}

// A record as the import reads it from a file.
StrategyRecord FileRecord(const std::string& market, const std::string& code, const std::string& name,
                          const std::string& script) {
    // Every field is valid for version 1106, with 3 genes of 23 letters, and checked is 1 so the
    // import takes the record; tests change one field at a time to probe a rule.
    StrategyRecord r;
    r.version = 1106;
    r.market = market;
    r.code = code;
    r.name = name;
    r.dbegin = 20200102;
    r.dend = 20231229;
    r.nums = 3;
    r.length = 23;
    r.op = kGene1 + kGene2 + kGene3;
    r.report = Base64OfGbk(Report(market + code, kGene1, kGene2, kGene3));
    r.tradelog = Base64OfGbk(script);
    r.checked = 1;
    return r;
}

class StrategyTransferTest : public ::testing::Test {
protected:
    // The tests rely on the program version reading as 1106, the version the records carry; the
    // three stock codes give the records their names.
    void SetUp() override {
        g_Database.Close();
        platform::InstallUserMessageService(&messages);
        data::ReadVersionInfo();
        ASSERT_EQ(data::GetVersionNumber(), 1106);
        ASSERT_TRUE(testsupport::OpenFixtureDatabase());
        testsupport::AddStockCodes("SS 600000 浦发银行 PFYH 1\nSZ 000001 平安银行 PAYH 1\nSS 600036 招商银行 ZSYH 1");
    }
    void TearDown() override {
        g_Database.Close();
        platform::InstallUserMessageService(nullptr);
    }

    // Query results as lines of "|"-joined columns, with NULL shown as <null>.
    static std::vector<std::string> Rows(const std::string& sql) { return QueryLines(g_Database, sql); }

    // Runs the import worker on its own thread against a window that logs
    // every report as "wParam text".
    std::vector<std::string> Import(std::vector<StrategyRecord> records) {
        // log is captured by reference, and the worker is joined before log is returned, so every
        // report has landed by then. lParam is read as the report's text only inside the callback.
        // The exit code is expected to be 1 even when records fail.
        std::vector<std::string> log;
        auto window = std::make_shared<platform::HeadlessReportTarget>(
            [&log](unsigned message, platform::WParam wParam, platform::LParam lParam) {
                EXPECT_EQ(message, platform::WM_IMPORT_PROGRESS);
                log.push_back(std::to_string(wParam) + " " + reinterpret_cast<const char*>(lParam));
            });
        auto request = std::make_unique<opx::ImportRequest>();
        request->records = std::move(records);
        request->window = window;
        unsigned exitCode = 0;
        // The request is moved into the worker's call, so the test keeps no access to it.
        std::thread worker([&] { exitCode = opx::ImportThreadProc(std::move(request)); });
        worker.join();
        window->Close();
        EXPECT_EQ(exitCode, 1u);
        return log;
    }

    static void StoreSecret(const std::string& market, const std::string& code, int version, const std::string& report,
                            std::optional<int> dend) {
        // A missing dend binds NULL to DEND. UDAY and INDI get values so tests can see the import
        // clear them.
        SqlValue end = nullptr;
        if (dend) end = static_cast<std::int64_t>(*dend);
        ASSERT_TRUE(
            g_Database.Run("INSERT INTO SECRET (MARKET, CODE, VRSN, NUMS, LENG, CRPT, DBGN, DEND, UDAY, INDI) "
                           "VALUES (?, ?, ?, 3, 23, ?, 20200102, ?, 20240105, '持有')",
                           {market, code, static_cast<std::int64_t>(version), report, end}));
    }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd{dir.path()};
    platform::RecordingMessageService messages;
};

// Reads the golden file, imports both records, then exports them again and expects the same bytes.
// Log lines with wParam 0 belong to single records, and the line with 1 ends the run.
TEST_F(StrategyTransferTest, GoldenFileImportsAndExportsByteForByte) {
    dir.WriteFile("golden.opx", Gbk(kGoldenFile));
    auto records = opx::ReadFile((dir / "golden.opx").string());
    ASSERT_TRUE(records.has_value());
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ((*records)[1].name, "平安银行");
    EXPECT_EQ((*records)[1].dend, 20231228);
    EXPECT_EQ((*records)[1].tradelog, "");
    // Records are checked here so the import takes them.
    for (auto& r : *records) r.checked = 1;

    EXPECT_EQ(Import(*records), (std::vector<std::string>{
                                    "0 正在导入操盘策略：600000 浦发银行...",
                                    "0 成功导入操盘策略：600000 浦发银行",
                                    "0 正在导入操盘策略：000001 平安银行...",
                                    "0 成功导入操盘策略：000001 平安银行",
                                    "1 成功从文件中导入操盘策略。",
                                }));
    // The import leaves UDAY and INDI NULL and takes the training range from each record.
    EXPECT_EQ(Rows("SELECT MARKET, CODE, VRSN, NUMS, LENG, DBGN, DEND, UDAY, INDI FROM SECRET ORDER BY MARKET"),
              (std::vector<std::string>{"SS|600000|1106|3|23|20200102|20231229|<null>|<null>",
                                        "SZ|000001|1106|3|23|20210104|20231228|<null>|<null>"}));
    EXPECT_EQ(Rows("SELECT * FROM TRADELOG"),
              (std::vector<std::string>{"SS|600000|1106|20230105|0|10.5|0.0", "SS|600000|1106|20230210|1|11.25|7.14"}));
    // CRPT holds the decoded report text, not its Base64 form.
    EXPECT_EQ(Rows("SELECT CRPT FROM SECRET ORDER BY MARKET"), (std::vector<std::string>{kReport1, kReport2}));
    {
        Statement genes(g_Database, "SELECT GENE FROM SECRET ORDER BY MARKET");
        ASSERT_TRUE(genes.Step());
        EXPECT_EQ(DecodeGenes(genes.BlobValue(0)), Symbols(kGene1 + kGene2 + kGene3));
        ASSERT_TRUE(genes.Step());
        EXPECT_EQ(DecodeGenes(genes.BlobValue(0)), Symbols(kGene3 + kGene1 + kGene2));
    }

    // The op of each stored strategy comes from the gene letters in its stored report, which lets
    // the export reproduce the file's op field.
    auto stored = opx::ReadStoredStrategies(1106);
    ASSERT_EQ(stored.size(), 2u);
    for (auto& r : stored) r.checked = 1;
    std::vector<std::string> log;
    const std::string out = (dir / "again.opx").string();
    EXPECT_TRUE(opx::ExportStrategies(stored, out, [&log](const std::string& line) { log.push_back(line); }));
    EXPECT_EQ(log, (std::vector<std::string>{"开始导出操盘策略到文件...", "正在导出操盘策略：600000 浦发银行",
                                             "正在导出操盘策略：000001 平安银行", "成功完成导出操盘策略到文件。"}));
    // Byte equality covers the encoding, escaping, CRLF line ends and the absence of a newline
    // after </root>.
    EXPECT_EQ(dir.ReadFile("again.opx"), Gbk(kGoldenFile));
}

// An unchecked record produces neither a log line nor a row.
TEST_F(StrategyTransferTest, OnlyTheCheckedRecordIsStored) {
    auto first = FileRecord("SS", "600000", "浦发银行", "");
    auto second = FileRecord("SZ", "000001", "平安银行", "");
    first.checked = 0;
    EXPECT_EQ(Import({first, second}),
              (std::vector<std::string>{"0 正在导入操盘策略：000001 平安银行...", "0 成功导入操盘策略：000001 平安银行",
                                        "1 成功从文件中导入操盘策略。"}));
    EXPECT_EQ(Rows("SELECT MARKET, CODE FROM SECRET"), (std::vector<std::string>{"SZ|000001"}));
}

// Each case breaks one gene rule: a version other than 1106, an op that is not 69 letters, a byte
// that is no letter, or nums times length not 69 (2 x 23 = 46). The import logs a failure and the
// ending line that differs from the success one. The SECRET row is still written, with its version
// and nums and a NULL GENE.
TEST_F(StrategyTransferTest, RefusedGenesKeepTheRowWithoutGenes) {
    struct Case {
        const char* name;
        int version;
        int nums;
        std::string op;
    };
    const std::string op = kGene1 + kGene2 + kGene3;
    const Case cases[] = {
        // name                       version nums  op
        {"version 1107", 1107, 3, op},
        {"version 1101", 1101, 3, op},
        {"68 letters", 1106, 3, op.substr(1)},
        {"70 letters", 1106, 3, op + "a"},
        {"a byte that is no letter", 1106, 3, "z" + op.substr(1)},
        {"nums times length not 69", 1106, 2, op},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SECRET is emptied so each case's row is the only one.
        ASSERT_TRUE(g_Database.Exec("DELETE FROM SECRET"));
        auto record = FileRecord("SS", "600000", "浦发银行", "");
        record.version = c.version;
        record.nums = c.nums;
        record.op = c.op;
        EXPECT_EQ(Import({record}),
                  (std::vector<std::string>{"0 正在导入操盘策略：600000 浦发银行...",
                                            "0 导入操盘策略失败：600000 浦发银行", "1 从文件中导入操盘策略结束。"}));
        EXPECT_EQ(Rows("SELECT VRSN, NUMS, typeof(GENE) FROM SECRET"),
                  (std::vector<std::string>{std::to_string(c.version) + "|" + std::to_string(c.nums) + "|null"}));
    }
}

// Each case fails its single record, and both tables must match their earlier state, including the
// other stock's and the other version's rows. The script may touch only the record's own market,
// code and version, and two trades on one day also fail. Trade-log failures and report failures
// log different messages.
TEST_F(StrategyTransferTest, AFailingTradeLogOrReportChangesNothing) {
    const std::string del = "DELETE FROM TRADELOG WHERE MARKET = 'SS' AND CODE = '600000' AND VRSN = 1106;";
    const std::string ins =
        "INSERT INTO TRADELOG(MARKET, CODE, VRSN, DDATE, BS, PRICE, PROFIT) VALUES('SS', '600000', 1106, ";
    struct Case {
        const char* name;
        std::string tradelog;  // Base64
        std::string report;    // Base64
        const char* result;
    };
    const std::string report = Base64OfGbk(kReport1);
    const Case cases[] = {
        {"drop table", Base64OfGbk(del + "\r\nDROP TABLE SECRET;"), report, "导入交易记录出错"},
        {"another stock", Base64OfGbk("DELETE FROM TRADELOG WHERE MARKET = 'SZ' AND CODE = '000001' AND VRSN = 1106;"),
         report, "导入交易记录出错"},
        {"another version",
         Base64OfGbk("DELETE FROM TRADELOG WHERE MARKET = 'SS' AND CODE = '600000' AND VRSN = 1105;"), report,
         "导入交易记录出错"},
        {"the same day twice",
         Base64OfGbk(del + "\r\n" + ins + "20230105, 0, 1, 0);\r\n" + ins + "20230105, 1, 2, 3);"), report,
         "导入交易记录出错"},
        {"trade log not Base64", "@@@@", report, "导入交易记录出错"},
        {"trade log not GBK", platform::Base64Encode("\xFF\xFF"), report, "导入交易记录出错"},
        {"report not Base64", Base64OfGbk(del), "@@@@", "导入操盘策略出错"},
        {"report not GBK", Base64OfGbk(del), platform::Base64Encode("\x81"), "导入操盘策略出错"},
    };
    // These rows, including SS600000's own old strategy and trade, must survive every failing
    // import unchanged.
    StoreSecret("SS", "600000", 1106, "旧报告", 20221230);
    StoreSecret("SZ", "000001", 1106, "旧报告", 20221230);
    ASSERT_TRUE(g_Database.Exec(
        "INSERT INTO TRADELOG VALUES ('SS', '600000', 1106, 20220105, 0, 9.5, 0.0), "
        "('SZ', '000001', 1106, 20220105, 0, 12.5, 0.0), ('SS', '600000', 1105, 20220105, 0, 8.5, 0.0)"));
    const auto secretBefore = Rows("SELECT * FROM SECRET ORDER BY MARKET");
    const auto tradesBefore = Rows("SELECT * FROM TRADELOG ORDER BY MARKET, VRSN");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto record = FileRecord("SS", "600000", "浦发银行", "");
        record.tradelog = c.tradelog;
        record.report = c.report;
        EXPECT_EQ(Import({record}), (std::vector<std::string>{"0 正在导入操盘策略：600000 浦发银行...",
                                                              std::string("0 ") + c.result + "：600000 浦发银行",
                                                              "1 从文件中导入操盘策略结束。"}));
        EXPECT_EQ(Rows("SELECT * FROM SECRET ORDER BY MARKET"), secretBefore);
        EXPECT_EQ(Rows("SELECT * FROM TRADELOG ORDER BY MARKET, VRSN"), tradesBefore);
    }
}

// An empty trade log keeps the stock's earlier trades, while the SECRET row is replaced. DEND
// comes from the record, UDAY and INDI become NULL, and GENE holds 138 bytes, twice the 69
// letters.
TEST_F(StrategyTransferTest, AnEmptyTradeLogKeepsTheTradesAndReplacesTheStrategy) {
    StoreSecret("SS", "600000", 1106, "旧报告", 20221230);
    ASSERT_TRUE(g_Database.Exec("INSERT INTO TRADELOG VALUES ('SS', '600000', 1106, 20220105, 0, 9.5, 0.0)"));
    auto record = FileRecord("SS", "600000", "浦发银行", "");
    EXPECT_EQ(Import({record}).back(), "1 成功从文件中导入操盘策略。");
    EXPECT_EQ(Rows("SELECT * FROM TRADELOG"), (std::vector<std::string>{"SS|600000|1106|20220105|0|9.5|0.0"}));
    EXPECT_EQ(Rows("SELECT DEND, UDAY, INDI, length(GENE) FROM SECRET"),
              (std::vector<std::string>{"20231229|<null>|<null>|138"}));
}

// A missing file and one cut off inside a record give nullopt. A well-formed file with no records
// gives an engaged empty list.
TEST_F(StrategyTransferTest, FilesThatDoNotOpenGiveNoRecords) {
    dir.WriteFile("broken.opx", "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<root>\r\n  <record>");
    dir.WriteFile("empty.opx", "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<root>\r\n</root>");
    EXPECT_FALSE(opx::ReadFile((dir / "missing.opx").string()).has_value());
    EXPECT_FALSE(opx::ReadFile((dir / "broken.opx").string()).has_value());
    auto none = opx::ReadFile((dir / "empty.opx").string());
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

// A file over 64 MiB is refused before it is read, however well-formed.
TEST_F(StrategyTransferTest, FilesOverTheSizeLimitAreRefused) {
    const std::string golden = Gbk(kGoldenFile);
    const std::string tail = "</root>";
    // The golden file with comments (each one small enough for the parser)
    // that pad it to one byte over the limit.
    std::string text = golden.substr(0, golden.size() - tail.size());
    // The target is one byte above kMaxFileBytes.
    const std::size_t size = opx::kMaxFileBytes + 1;
    while (text.size() + tail.size() < size) {
        const std::size_t left = size - text.size() - tail.size();
        // Each comment adds its blanks plus 7 bytes. While more than 4110 bytes remain, a
        // 4103-byte comment is added, which always leaves more than 7 bytes. So the last comment's
        // left - 7 never underflows and fills the gap exactly. With 4200 left: 4096 blanks, then
        // 97 left and a final 90 blanks.
        const std::size_t blanks = left <= 4096 + 2 * 7 ? left - 7 : 4096;
        text += "<!--" + std::string(blanks, ' ') + "-->";
    }
    text += tail;
    ASSERT_EQ(text.size(), opx::kMaxFileBytes + 1);
    dir.WriteFile("padded.opx", text);
    // failure is written on every call: TooLarge here, None after a successful read, and
    // NotAStrategyFile for a missing file.
    opx::ReadFailure failure = opx::ReadFailure::None;
    EXPECT_FALSE(opx::ReadFile((dir / "padded.opx").string(), &failure).has_value());
    EXPECT_EQ(failure, opx::ReadFailure::TooLarge);

    dir.WriteFile("golden.opx", golden);
    auto records = opx::ReadFile((dir / "golden.opx").string(), &failure);
    ASSERT_TRUE(records.has_value());
    EXPECT_EQ(records->size(), 2u);
    EXPECT_EQ(failure, opx::ReadFailure::None);
    EXPECT_FALSE(opx::ReadFile((dir / "missing.opx").string(), &failure).has_value());
    EXPECT_EQ(failure, opx::ReadFailure::NotAStrategyFile);
}

// 镕 is GBK but not GB2312, which the file declares.
TEST_F(StrategyTransferTest, NamesWithMarkupCharactersSurviveARoundTrip) {
    // Fields are split on spaces: market SH, code A&B, name A&B<镕银行>.
    testsupport::AddStockCodes("SH A&B A&B<镕银行> AB 1");
    StoreSecret("SH", "A&B", 1106, kReport1, 20231229);
    auto stored = opx::ReadStoredStrategies(1106);
    ASSERT_EQ(stored.size(), 1u);
    stored[0].checked = 1;
    const std::string path = (dir / "names.opx").string();
    ASSERT_TRUE(opx::ExportStrategies(stored, path, [](const std::string&) {}));
    // The export escapes & and < and the import restores them; the op letters come from kReport1.
    auto read = opx::ReadFile(path);
    ASSERT_TRUE(read.has_value());
    ASSERT_EQ(read->size(), 1u);
    EXPECT_EQ((*read)[0].code, "A&B");
    EXPECT_EQ((*read)[0].name, "A&B<镕银行>");
    EXPECT_EQ((*read)[0].op, kGene1 + kGene2 + kGene3);
}

// Only version 1106 rows are listed, and only those with a STOCKCODE row, a training end and gene
// letters in the report. A DEND of 19700101 counts as no training end. StrategyListRow gives code,
// name, training end and market.
TEST_F(StrategyTransferTest, TheExportListHoldsStrategiesWithGeneLetters) {
    StoreSecret("SS", "600000", 1106, kReport1, 20231229);
    StoreSecret("SS", "600036", 1106, "没有操盘密码", 20231229);  // no letters
    StoreSecret("SZ", "000001", 1106, kReport2, std::nullopt);    // a favourite without a strategy
    StoreSecret("SZ", "000001", 1105, kReport2, 20231229);        // another version
    StoreSecret("SZ", "000002", 1106, kReport2, 20231229);        // no STOCKCODE row
    StoreSecret("SH", "000003", 1106, kReport2, 19700101);        // no training end
    // STOCKCODE is joined when the list is read, so 000002 appears once its code is added, even
    // after its strategy was stored.
    testsupport::AddStockCodes("SZ 000002 万科A WKA 1");
    // The listed date is DEND as it stands when the list is read.
    ASSERT_TRUE(g_Database.Exec("UPDATE SECRET SET DEND = 20231130 WHERE CODE = '000002'"));
    std::vector<std::string> rows;
    for (const auto& r : opx::ReadStoredStrategies(1106)) {
        std::string line;
        for (const auto& column : opx::StrategyListRow(r)) line += column + " ";
        rows.push_back(line + std::to_string(r.op.size()));
    }
    EXPECT_EQ(rows, (std::vector<std::string>{"600000 浦发银行 20231229 SS 69", "000002 万科A 20231130 SZ 69"}));
}

// Each failure makes the export return false and ends the log with its own line: nothing checked,
// an empty path, a missing folder, or a write error on /dev/full.
TEST_F(StrategyTransferTest, ExportFailuresAreLoggedAndNeverReportSuccess) {
    StoreSecret("SS", "600000", 1106, kReport1, 20231229);
    auto stored = opx::ReadStoredStrategies(1106);
    ASSERT_EQ(stored.size(), 1u);
    struct Case {
        const char* name;
        std::string path;
        int checked;
        const char* lastLine;
    };
    const Case cases[] = {
        // name                  path                                   checked  last log line
        {"nothing checked", (dir / "a.opx").string(), 0, "请先选择需要导出操盘策略的股票。"},
        {"no path chosen", "", 1, "无法创建文件，请先设置正确的文件路径。"},
        {"folder missing", (dir / "no" / "a.opx").string(), 1, "无法创建文件，请先设置正确的文件路径。"},
        {"device full", "/dev/full", 1, "写入文件出错，导出操盘策略失败。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        stored[0].checked = c.checked;
        std::vector<std::string> log;
        EXPECT_FALSE(opx::ExportStrategies(stored, c.path, [&log](const std::string& line) { log.push_back(line); }));
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), c.lastLine);
    }
    // A failed export leaves no a.opx behind and does not remove /dev/full.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.opx"));
    EXPECT_TRUE(std::filesystem::exists("/dev/full"));
}

// A record whose name has no GBK form is left out; when every checked one
// is, no file is written and a file already at the path stays as it was.
TEST_F(StrategyTransferTest, RecordsWithoutAGbkFormAreLeftOutAndNeverLeaveAnEmptyFile) {
    StoreSecret("SS", "600000", 1106, kReport1, 20231229);
    StoreSecret("SZ", "000001", 1106, kReport2, 20231228);
    // The first stock's name gets a character with no GBK form.
    ASSERT_TRUE(g_Database.Exec("UPDATE STOCKCODE SET ABBR = '银行😀' WHERE CODE = '600000'"));
    auto stored = opx::ReadStoredStrategies(1106);
    ASSERT_EQ(stored.size(), 2u);
    struct Case {
        const char* name;
        int checkedSecond;  // the first, without a GBK form, is always checked
        bool written;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"only the one without a GBK form",
         0,
         false,
         {"无法导出操盘策略：600000 银行😀", "所选的操盘策略都含有无法导出的文字，未写入文件。"}},
        {"with one that has a GBK form",
         1,
         true,
         {"开始导出操盘策略到文件...", "正在导出操盘策略：600000 银行😀", "无法导出操盘策略：600000 银行😀",
          "正在导出操盘策略：000001 平安银行", "成功完成导出操盘策略到文件。"}},
    };
    // Each case runs once against a path with no file and once against a path holding an earlier
    // file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const char* file : {"new.opx", "old.opx"}) {
            SCOPED_TRACE(file);
            // new.opx is removed and old.opx rewritten on each pass, so every run starts from the
            // same files.
            std::filesystem::remove(dir / "new.opx");
            dir.WriteFile("old.opx", "earlier file");
            stored[0].checked = 1;
            stored[1].checked = c.checkedSecond;
            std::vector<std::string> log;
            // When every checked record lacks a GBK form, the log has no start line and ends with
            // the line saying nothing was written; the earlier file keeps its contents and no new
            // file appears.
            EXPECT_EQ(opx::ExportStrategies(stored, (dir / file).string(),
                                            [&log](const std::string& line) { log.push_back(line); }),
                      c.written);
            EXPECT_EQ(log, c.log);
            if (c.written) {
                auto read = opx::ReadFile((dir / file).string());
                ASSERT_TRUE(read.has_value());
                ASSERT_EQ(read->size(), 1u);
                // The written file holds only the record that has a GBK form.
                EXPECT_EQ((*read)[0].code, "000001");
            } else {
                EXPECT_FALSE(std::filesystem::exists(dir / "new.opx"));
                EXPECT_EQ(dir.ReadFile("old.opx"), "earlier file");
            }
        }
    }
}

}  // namespace
