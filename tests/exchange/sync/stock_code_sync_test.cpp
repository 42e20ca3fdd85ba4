// The stock-code update against the fake data server: replacing rows, the
// pdate of a second run, renamed stocks, elements without a usable type or
// date, and failures that leave STOCKCODE as it was.
#include "exchange/sync/stock_code_sync.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "platform/report_messages.h"
#include "platform/text_encoding.h"
#include "tests/exchange/sync/sync_worker_fixture.h"

namespace {

using namespace exchange;
using namespace platform;
using loopback::CodeChange;
using loopback::ScriptedAnswer;
using synctest::Rows;
using synctest::TextsOf;

// Lists every STOCKCODE row ordered by market then code. typeof(DDATE) lets a test tell an integer
// date from a text one; each row comes back with its fields joined by '|'.
const char kAllRows[] =
    "SELECT DDATE, typeof(DDATE), MARKET, CODE, ABBR, PINYIN, PTYPE FROM STOCKCODE ORDER BY MARKET, CODE";

class StockCodeSyncTest : public synctest::SyncWorkerTest {
protected:
    // Runs StockCodeSyncThreadProc on its own thread with a fresh ThreadReport tagged
    // WM_CODESYNC_REPORT and returns every report it sent.
    std::vector<synctest::SeenReport> Update() {
        return Run(new ThreadReport, WM_CODESYNC_REPORT, StockCodeSyncThreadProc);
    }
    // Replaces only the code list of the default fixture; every other part of the fixture is left
    // as it was.
    void Codes(std::vector<CodeChange> codes) {
        auto fixture = testsupport::DefaultFakeDataFixture();
        fixture.codes = std::move(codes);
        server.SetFixture(fixture);
    }
    // Scripts a raw code.php body as GBK bytes. Unlike the server check's Answer, no XML
    // declaration is prepended.
    void Answer(const std::string& utf8Xml) {
        ScriptedAnswer answer;
        answer.rawBody = platform::Utf8ToGbk(utf8Xml).value();
        server.Script("code.php", answer);
    }
    // Collects the pdate value of every code.php request in order, each followed by ';'. For
    // example, two runs give "0;20100105;".
    std::string Pdates() {
        std::string out;
        for (const auto& r : server.RequestsFor("code.php")) out += loopback::ParseQuery(r.query)["pdate"] + ";";
        return out;
    }
};

// The first run starts from an empty table, sends pdate=0 and stores both stocks with integer
// dates. The second run sends the newest stored date, 20100105, so only the 20100106 rename comes
// back, and it replaces the 600000 row instead of adding one.
TEST_F(StockCodeSyncTest, TwoStocksThenASecondRunWithARename) {
    Codes({{20100104, "SS", "600000", "浦发银行", "PFYH", "1"}, {20100105, "SZ", "000001", "平安银行", "PAYH", "2"}});
    auto reports = Update();
    EXPECT_EQ(TextsOf(reports), (std::vector<std::string>{"从服务器获取股票代码更新...", "开始更新股票代码...",
                                                          "更新股票代码：600000 浦发银行",
                                                          "更新股票代码：000001 平安银行", "股票代码同步更新完毕。"}));
    ASSERT_EQ(reports.size(), 5u);
    EXPECT_EQ(reports[4].status, kReportDone);
    // The first four reports are progress, one per step and per stock.
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(reports[i].status, kReportProgress);
    for (const auto& r : reports) EXPECT_EQ(r.message, WM_CODESYNC_REPORT);
    EXPECT_EQ(server.RequestsFor("code.php")[0].query, "vrsn=1106&code=123456&pdate=0");
    EXPECT_EQ(Rows(kAllRows), (std::vector<std::string>{"20100104|integer|SS|600000|浦发银行|PFYH|1",
                                                        "20100105|integer|SZ|000001|平安银行|PAYH|2"}));

    // The server answers only changes after pdate; the renamed stock keeps one row.
    Codes({{20100104, "SS", "600000", "浦发银行", "PFYH", "1"},
           {20100105, "SZ", "000001", "平安银行", "PAYH", "2"},
           {20100106, "SS", "600000", "浦发新名", "PFXM", "1"}});
    reports = Update();
    EXPECT_EQ(TextsOf(reports), (std::vector<std::string>{"从服务器获取股票代码更新...", "开始更新股票代码...",
                                                          "更新股票代码：600000 浦发新名", "股票代码同步更新完毕。"}));
    // The second pdate is the largest DDATE stored by the first run.
    EXPECT_EQ(Pdates(), "0;20100105;");
    EXPECT_EQ(Rows(kAllRows), (std::vector<std::string>{"20100106|integer|SS|600000|浦发新名|PFXM|1",
                                                        "20100105|integer|SZ|000001|平安银行|PAYH|2"}));
}

// The four local rows meet four stocks: one with no type, one with type x1, one with a dashed
// date, and one with a space-padded date and type 3. Only the last is stored, with its date read
// as 20100106. The other three rows are deleted with no progress line, and the update still
// succeeds.
TEST_F(StockCodeSyncTest, ElementsWithoutAUsableTypeOrDateOnlyLoseTheirRow) {
    testsupport::AddStockCodes(
        "SS 600000 浦发银行 PFYH 1\n"
        "SZ 000001 平安银行 PAYH 1\n"
        "SZ 000002 万科 WK 1\n"
        "SZ 000003 旧名 JM 1\n");
    Answer(
        "<codes>"
        "<s><date>20100105</date><market>SS</market><code>600000</code><abbr>甲</abbr><pinyin>J</pinyin></s>"
        "<s><date>20100105</date><market>SZ</market><code>000001</code><abbr>乙</abbr><type>x1</type></s>"
        "<s><date>2010-01-05</date><market>SZ</market><code>000002</code><abbr>丙</abbr><type>1</type></s>"
        "<s><date> 20100106 </date><market>SZ</market><code>000003</code><abbr>丁</abbr><type>3</type></s>"
        "</codes>");
    auto reports = Update();
    EXPECT_EQ(TextsOf(reports), (std::vector<std::string>{"从服务器获取股票代码更新...", "开始更新股票代码...",
                                                          "更新股票代码：000003 丁", "股票代码同步更新完毕。"}));
    // The stored stock had no pinyin element, so PINYIN is empty, and its type 3 is kept as given.
    EXPECT_EQ(Rows(kAllRows), std::vector<std::string>{"20100106|integer|SZ|000003|丁||3"});
}

// The 'next' row has a text DDATE and is left out when the largest date is taken. So pdate comes
// from the integer row alone.
TEST_F(StockCodeSyncTest, PdateCountsOnlyIntegerDates) {
    testsupport::AddStockCodes("SS 600000 浦发银行 PFYH 1\n");
    g_Database.Run(
        "INSERT INTO STOCKCODE (DDATE, MARKET, CODE, ABBR, PINYIN, PTYPE) VALUES ('next', 'SZ', '9', 'a', 'b', 1)");
    // With no codes to return, the run still succeeds and makes exactly one request.
    Codes({});
    auto reports = Update();
    EXPECT_EQ(reports.back().status, kReportDone);
    EXPECT_EQ(Pdates(), "1;");  // the fixture stores DDATE 1 for its first line
}

// An answer with no stock elements sends only the two opening reports and the done report, and
// leaves the existing row in place.
TEST_F(StockCodeSyncTest, AnswerWithoutStocksChangesNothingAndSucceeds) {
    testsupport::AddStockCodes("SS 600000 浦发银行 PFYH 1\n");
    Answer("<codes></codes>");
    auto reports = Update();
    EXPECT_EQ(TextsOf(reports), (std::vector<std::string>{"从服务器获取股票代码更新...", "开始更新股票代码...",
                                                          "股票代码同步更新完毕。"}));
    EXPECT_EQ(Rows(kAllRows).size(), 1u);
}

// Reads the whole file in binary, so comparing two reads reveals byte-level changes that Rows
// would not show.
std::string FileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each case makes the update fail a different way: a too-short body, a malformed body, a
// transaction already open, a write lock held by another connection, or a trigger that refuses the
// second insert. Both the rows and the raw database file must match what they were before.
TEST_F(StockCodeSyncTest, FailuresLeaveTheTableByteIdentical) {
    testsupport::AddStockCodes(
        "SS 600000 浦发银行 PFYH 1\n"
        "SZ 000001 平安银行 PAYH 1\n");
    const auto before = Rows(kAllRows);
    std::filesystem::path databaseFile;
    // The database is found as the .db3 file in the temporary working directory, the same way
    // OtherWriter finds it.
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
        if (entry.path().extension() == ".db3") databaseFile = entry.path();
    ASSERT_FALSE(databaseFile.empty());
    enum Break { kNone, kOpenTransaction, kOtherWriter, kRefusingTrigger };
    struct Case {
        const char* name;
        std::string body;
        Break breakIt;
    };
    const std::string twoStocks =
        "<codes><s><date>20100106</date><market>SS</market><code>600000</code>"
        "<abbr>新</abbr><pinyin>X</pinyin><type>1</type></s>"
        "<s><date>20100106</date><market>SZ</market><code>000001</code>"
        "<abbr>乙</abbr><pinyin>Y</pinyin><type>1</type></s></codes>";
    const Case cases[] = {
        // name                    raw body                                                      what breaks
        {"short", "<c></c>", kNone},
        {"malformed", "<codes><s><date>20100106</date><code>600000</code></codes>", kNone},
        {"BEGIN fails", twoStocks, kOpenTransaction},
        {"locked by another process", twoStocks, kOtherWriter},
        {"second row refused", twoStocks, kRefusingTrigger},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Answer(c.body);
        // The trigger is created before the bytes are taken, so its own change to the file is not
        // counted.
        if (c.breakIt == kRefusingTrigger) {
            ASSERT_TRUE(
                g_Database.Exec("CREATE TRIGGER refuse BEFORE INSERT ON STOCKCODE WHEN NEW.CODE = '000001' "
                                "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        }
        const std::string bytes = FileBytes(databaseFile);
        // The BEGIN on the program's connection is issued after the snapshot. Because SQLite
        // refuses a nested BEGIN, a transaction the worker starts on that connection cannot begin.
        if (c.breakIt == kOpenTransaction) {
            ASSERT_TRUE(g_Database.Exec("BEGIN"));
        }
        std::vector<synctest::SeenReport> reports;
        {
            // The other writer lives only for the Update call. Its destructor rolls back and
            // restores the 5000 ms busy time-out before the table is read again.
            std::optional<synctest::OtherWriter> other;
            if (c.breakIt == kOtherWriter) other.emplace();
            reports = Update();
        }
        if (c.breakIt == kOpenTransaction) {
            ASSERT_TRUE(g_Database.Exec("ROLLBACK"));
        }
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back().status, kReportFailed);
        EXPECT_EQ(reports.back().text, "无法下载数据，请切换至其他服务器。");
        EXPECT_EQ(Rows(kAllRows), before);
        EXPECT_EQ(FileBytes(databaseFile), bytes);
        // The trigger is dropped after the comparison so it cannot affect later cases.
        if (c.breakIt == kRefusingTrigger) {
            ASSERT_TRUE(g_Database.Exec("DROP TRIGGER refuse"));
        }
    }
}

// A byte that is not GBK costs its character, not the whole update.
TEST_F(StockCodeSyncTest, BrokenGbkByteKeepsTheOtherStocks) {
    // The 0xFF byte is spliced between two converted segments, so it sits inside the first abbr.
    // The expected row shows it as U+FFFD after the two good characters, and the second stock is
    // stored unchanged.
    ScriptedAnswer answer;
    answer.rawBody =
        platform::Utf8ToGbk("<codes><s><date>20100104</date><market>SS</market><code>600000</code><abbr>浦发").value() +
        "\xFF" +
        platform::Utf8ToGbk(
            "</abbr><pinyin>PF</pinyin><type>1</type></s>"
            "<s><date>20100105</date><market>SZ</market><code>000001</code>"
            "<abbr>平安银行</abbr><pinyin>PAYH</pinyin><type>1</type></s></codes>")
            .value();
    server.Script("code.php", answer);
    auto reports = Update();
    EXPECT_EQ(reports.back().status, kReportDone);
    EXPECT_EQ(Rows(kAllRows), (std::vector<std::string>{"20100104|integer|SS|600000|浦发\uFFFD|PF|1",
                                                        "20100105|integer|SZ|000001|平安银行|PAYH|1"}));
}

}  // namespace
