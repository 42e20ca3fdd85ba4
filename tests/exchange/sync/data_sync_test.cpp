// The data synchronisation against the fake data server: one start-page
// road from the server check to the stored signals, then a table of failure
// and edge variants, each in its own working directory.
#include "exchange/sync/data_sync.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "core/data/data_hub_lock.h"
#include "core/data/gene_codec.h"
#include "core/data/program_data.h"
#include "exchange/sync/server_check.h"
#include "exchange/sync/stock_code_sync.h"
#include "platform/report_messages.h"
#include "platform/text_encoding.h"
#include "platform/user_message.h"
#include "tests/core/strategy/strategy_fixture.h"
#include "tests/exchange/sync/sync_worker_fixture.h"

namespace {

using namespace exchange;
using namespace platform;
using loopback::DataServer;
using loopback::ParseBars;
using loopback::ScriptedAnswer;
using synctest::Rows;
using synctest::TextsOf;

// The three favourites the run can ask for. First 0 and last kOpenEndDate give each an open range
// from the start, which is the range the start page uses for a stock with nothing stored.
const SyncItem kA{"SS", "600000", "浦发银行", 0, kOpenEndDate};
const SyncItem kB{"SZ", "000001", "平安银行", 0, kOpenEndDate};
const SyncItem kC{"SZ", "000002", "万科Ａ", 0, kOpenEndDate};

// Takes the item by value and replaces only first and last, so market, code and abbr stay as in
// the constant. For example, Range(kB, 20091232, kOpenEndDate) is B asked from the day after its
// stored 20091231, taken as 20091231 + 1.
SyncItem Range(SyncItem item, int first, int last) {
    item.first = first;
    item.last = last;
    return item;
}

// The three progress texts a worker reports for an item use only code and abbr. Several items of
// one stock with different ranges therefore give identical texts, as the adjacent-items case
// expects.
std::string Divid(const SyncItem& i) { return "正在更新除权数据： " + i.code + " " + i.abbr + "..."; }
std::string Daily(const SyncItem& i) { return "正在更新日线数据： " + i.code + " " + i.abbr + "..."; }
std::string Signal(const SyncItem& i) { return "正在更新操盘信号： " + i.code + " " + i.abbr + "..."; }
// Every expected report list ends with one of these two texts: kDone after a run that ends with
// kReportDone, kFailed after one that ends with kReportFailed.
const std::string kDone = "日线数据同步更新完毕。";
const std::string kFailed = "无法下载数据，请切换到其他服务器。";

// The fixture's request log line of a stock request.
std::string Req(const char* script, const SyncItem& i) {
    // Builds the script name, the market joined to the code, and first-last as decimal integers.
    // For example, Req("divid.php", kA) starts "divid.php SS600000 0-".
    return std::string(script) + " " + i.market + i.code + " " + std::to_string(i.first) + "-" + std::to_string(i.last);
}

// Three genes of 23 letters, the same frame in each.
std::string Rule(const std::string& frame) {
    // Pads the frame with 'a' up to 23 letters and repeats it three times. "CaAa" plus 19 'a'
    // makes one 23-letter gene, and 69 letters in all, which matches the 3 and 23 that AddRule
    // stores.
    const std::string gene = frame + std::string(23 - frame.size(), 'a');
    return gene + gene + gene;
}
const std::string kAlwaysOn = Rule("CaAa");   // a | ~a
const std::string kAlwaysOff = Rule("BaAa");  // a & ~a

// Stores one SECRET row for the item at the given version. Empty letters store nums and leng 0 and
// no gene, which is the favourite without a rule. The favourite_without_rule case expects such a
// row to get the newest date with an empty INDI.
void AddRule(const SyncItem& item, int version, const std::string& letters) {
    testsupport::SecretRow row;
    row.market = item.market;
    row.code = item.code;
    row.version = version;
    row.nums = letters.empty() ? 0 : 3;
    row.leng = letters.empty() ? 0 : 23;
    if (!letters.empty()) row.gene = EncodeGenes(strategytest::FromLetters(letters));
    testsupport::AddSecret(row);
}

// Rows appears to join each row's columns with '|' and print NULL as <null>, going by the expected
// strings. MARKET||CODE makes each row start like "SS600000". The ORDER BY clauses make the
// comparison independent of insertion order.
const char kDailyRows[] = "SELECT MARKET||CODE, DDATE, DCLOSE, VOLUME FROM DAILY ORDER BY MARKET, CODE, DDATE";
const char kDividendRows[] = "SELECT MARKET||CODE, DDATE, PAIXI FROM DIVIDEND ORDER BY MARKET, CODE, DDATE";
const char kSecretRows[] = "SELECT MARKET||CODE, VRSN, UDAY, INDI FROM SECRET ORDER BY MARKET, CODE, VRSN";

class DataSyncTest : public synctest::SyncWorkerTest {
protected:
    // Three favourites: A with a rule that always holds, B with one that
    // never does, C without a rule; the server has bars for all three.
    void SetUp() override {
        // The base set-up runs first; the rows and the fake server's answers below build on it.
        SyncWorkerTest::SetUp();
        AddRule(kA, 1106, kAlwaysOn);
        AddRule(kB, 1106, kAlwaysOff);
        AddRule(kC, 1106, "");
        // Starts from the default fixture and replaces the bars of the three stocks. The newest
        // bar everywhere is 20100105, which the server check reports as the latest close. B's
        // server bar for 20091231 closes at 20.99. The start-page test stores its own 20091231 bar
        // at 20.0 and asks B only from 20091232, so 20.0 survives there. Cases that ask B from 0
        // store 20.99.
        auto f = testsupport::DefaultFakeDataFixture();
        f.daily["SS600000"] = ParseBars(
            "20100104 10.00 10.50 9.80 10.20 12000\n"
            "20100105 10.20 10.60 10.10 10.40 13000\n");
        f.daily["SZ000001"] = ParseBars(
            "20091231 20.00 20.50 19.80 20.99 4000\n"
            "20100104 20.00 20.50 19.80 20.10 5000\n"
            "20100105 20.10 20.60 20.00 20.30 6000\n");
        f.daily["SZ000002"] = ParseBars("20100105 8.00 8.20 7.90 8.10 3000\n");
        // A's only dividend; the DIVIDEND query reads back just its date and PAIXI, 1.5.
        f.dividends["SS600000"] = loopback::ParseDividends("20090615 0 0 1.5 0 0\n");
        server.SetFixture(f);
    }

    // Builds the heap request that Run hands to DataSyncThreadProc. The version comes from
    // data::GetVersionNumber. The SECRET rows were added at 1106, and the query checked at 134
    // carries vrsn=1106.
    std::vector<synctest::SeenReport> Sync(bool refreshAll, std::vector<SyncItem> items) {
        auto* request = new SyncRequest;
        request->version = data::GetVersionNumber();
        request->refreshAll = refreshAll;
        request->items = std::move(items);
        return Run(request, WM_DATASYNC_REPORT, DataSyncThreadProc);
    }
};

// Follows the start page in order: server check, code sync, then data sync. Each step depends on
// the state the one before it leaves.
TEST_F(DataSyncTest, StartPageRoadFromServerCheckToStoredSignals) {
    // B gets local bars up to 20091231 before the run, so B's item starts at 20091232. A has none
    // stored and starts at 0.
    testsupport::AddDailyBars("SZ", "000001",
                              "20091230 19.00 19.50 18.80 19.10 3000\n"
                              "20091231 19.10 20.20 19.00 20.00 3500\n");
    // Besides its texts, the check sets g_LatestCloseDate to 20100105, the newest bar on the fake
    // server.
    auto check = Run(new ThreadReport, WM_SERVERCHECK_REPORT, ServerCheckThreadProc);
    EXPECT_EQ(TextsOf(check),
              (std::vector<std::string>{"正在检查服务器...", "服务器最新收盘数据 2010-01-05 ★数据需要同步★"}));
    EXPECT_EQ(g_LatestCloseDate, 20100105);
    // Fills STOCKCODE, which is checked at the end of the test.
    auto codes = Run(new ThreadReport, WM_CODESYNC_REPORT, StockCodeSyncThreadProc);
    EXPECT_EQ(codes.back().status, kReportDone);

    // The start page's ranges: none stored from 0, older ones from newest + 1.
    auto sync = Sync(true, {kA, Range(kB, 20091232, kOpenEndDate)});
    const SyncItem b = Range(kB, 20091232, kOpenEndDate);
    EXPECT_EQ(TextsOf(sync),
              (std::vector<std::string>{Divid(kA), Daily(kA), Divid(b), Daily(b), Signal(kA), Signal(b), kDone}));
    ASSERT_EQ(sync.size(), 7u);
    for (std::size_t i = 0; i + 1 < sync.size(); ++i) EXPECT_EQ(sync[i].status, kReportProgress);
    EXPECT_EQ(sync.back().status, kReportDone);
    for (const auto& r : sync) {
        EXPECT_EQ(r.message, WM_DATASYNC_REPORT);
        EXPECT_EQ(r.wParam, 0u);
    }

    // login.php and code.php come from the two earlier workers. Each stock then asks for dividends
    // before dailies.
    EXPECT_EQ(RequestLog(), (std::vector<std::string>{"login.php", "code.php pdate=0", Req("divid.php", kA),
                                                      Req("daily.php", kA), Req("divid.php", b), Req("daily.php", b)}));
    // The second daily request carries B's range: frst is 20091232, and the open end is sent as
    // 99999999.
    EXPECT_EQ(server.RequestsFor("daily.php")[1].query,
              "vrsn=1106&code=123456&mrkt=SZ&stck=000001&frst=20091232&last=99999999");

    // B's stored bars for 20091230 and 20091231 keep their local closes. The server's 20.99 bar
    // lies before B's range and is never fetched.
    EXPECT_EQ(Rows(kDailyRows),
              (std::vector<std::string>{"SS600000|20100104|10.2|12000.0", "SS600000|20100105|10.4|13000.0",
                                        "SZ000001|20091230|19.1|3000.0", "SZ000001|20091231|20.0|3500.0",
                                        "SZ000001|20100104|20.1|5000.0", "SZ000001|20100105|20.3|6000.0"}));
    EXPECT_EQ(Rows(kDividendRows), std::vector<std::string>{"SS600000|20090615|1.5"});
    // The rule that always holds and the one that never does store different INDI texts, both
    // dated 20100105. C was not in the request and keeps NULL.
    EXPECT_EQ(Rows(kSecretRows), (std::vector<std::string>{"SS600000|1106|20100105|持有", "SZ000001|1106|20100105|观望",
                                                           "SZ000002|1106|<null>|<null>"}));
    EXPECT_EQ(Rows("SELECT ADDR, NETT, CMNT FROM HOST ORDER BY rowid"),
              (std::vector<std::string>{"127.0.0.1:1|1|电信服务器", "127.0.0.1:2|2|网通服务器"}));
    EXPECT_EQ(Rows("SELECT CODE, ABBR FROM STOCKCODE ORDER BY CODE"),
              (std::vector<std::string>{"000001|平安银行", "000002|万科Ａ", "600000|浦发银行"}));
    // The hub ends on B, the last item of the run. Every table case likewise expects the last
    // item's stock.
    EXPECT_EQ(g_DataCenter.Market() + g_DataCenter.Code(), "SZ000001");
    EXPECT_TRUE(messages.ShownTexts().empty());
}

// Calls the worker on this thread with no window set on the request.
TEST_F(DataSyncTest, RequestWithoutAWindowStoresAndReportsNothing) {
    auto* request = new SyncRequest;
    request->version = 1106;
    request->refreshAll = true;
    request->items = {kA};
    // No window: the worker frees the request after its undelivered final report.
    EXPECT_EQ(DataSyncThreadProc(request), 1u);
    // A's two server bars are still stored, and its signal is still written, although no report
    // reaches anyone.
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM DAILY"), std::vector<std::string>{"2"});
    EXPECT_EQ(Rows(kSecretRows)[0], "SS600000|1106|20100105|持有");
}

// The read-failure box waits for the user-interface thread, which may need
// the hub lock for its own load meanwhile: the lock must be free by then.
class HubLockProbe final : public platform::UserMessageService {
public:
    // Probes the lock from a second thread so it is tested as another thread would see it. The
    // join settles free before it is read.
    platform::MessageAnswer Show(const platform::UserMessage& message) override {
        bool free = false;
        std::thread other([&] {
            if (g_DataHubLock.try_lock()) {
                free = true;
                g_DataHubLock.unlock();
            }
        });
        other.join();
        shown.push_back({message.text, free});
        // Answers Ok so the worker carries on with the next stock.
        return platform::MessageAnswer::Ok;
    }
    std::vector<std::pair<std::string, bool>> shown;
};

TEST_F(DataSyncTest, UnreadableStrategyIsReportedWithTheHubLockFree) {
    // A one-symbol blob cannot be read as 3 genes of 23, so A's rule fails to load.
    ASSERT_TRUE(g_Database.Exec("UPDATE SECRET SET GENE = x'0100' WHERE CODE = '600000'"));  // one symbol, not 3 x 23
    HubLockProbe probe;
    // The probe replaces the fixture's message service only for this run. The fixture's service is
    // reinstalled right after, before anything else is checked.
    platform::InstallUserMessageService(&probe);
    auto sync = Sync(true, {kA, kB});
    platform::InstallUserMessageService(&messages);
    EXPECT_EQ(sync.back().text, kDone);
    ASSERT_EQ(probe.shown.size(), 1u);
    EXPECT_EQ(probe.shown[0].first, "数据库读取异常，策略报告无法提取！");
    // True means no thread held the hub lock while the box was up.
    EXPECT_TRUE(probe.shown[0].second);
    // The unreadable rule is skipped; the next stock's signal is still written.
    EXPECT_EQ(Rows(kSecretRows)[0], "SS600000|1106|<null>|<null>");
    EXPECT_EQ(Rows(kSecretRows)[1], "SZ000001|1106|20100105|观望");
}

// A database write-locked by another process fails the first answer at its
// BEGIN, after one busy wait: the run reports the failure instead of passing
// over every row and leaving a gap that later runs (from newest + 1) skip.
TEST_F(DataSyncTest, DatabaseLockedElsewhereFailsTheRun) {
    // The other writer lives only in this block. It holds the write lock during the run and
    // releases it before the rows are read back.
    std::vector<synctest::SeenReport> sync;
    {
        synctest::OtherWriter other;
        sync = Sync(true, {kA, kB});
    }
    // Only A's dividend step is reported and requested. The signal steps still report for both
    // items before the failure text.
    EXPECT_EQ(TextsOf(sync), (std::vector<std::string>{Divid(kA), Signal(kA), Signal(kB), kFailed}));
    EXPECT_EQ(sync.back().status, kReportFailed);
    EXPECT_EQ(RequestLog(), std::vector<std::string>{Req("divid.php", kA)});
    EXPECT_TRUE(Rows(kDailyRows).empty());
    EXPECT_TRUE(Rows(kDividendRows).empty());
}

// One variant of a run: what is arranged, the request, and what must follow.
struct SyncCase {
    const char* name;
    std::function<void(DataServer&)> arrange;
    bool beginFails;  // an open transaction makes the worker's BEGIN fail
    bool refreshAll;
    std::vector<SyncItem> items;
    std::vector<std::string> wantRequests;
    std::vector<std::string> wantReports;  // the final text last
    int wantStatus;
    std::vector<std::string> wantDaily;
    std::vector<std::string> wantDividends;
    // Not checked when beginFails is set, because those writes are rolled back with the test's
    // transaction.
    std::vector<std::string> wantSecret;
    std::string wantHub;  // market and code that g_DataCenter holds afterwards (a load without bars counts)
};

// Lets gtest print a case by its name instead of its bytes.
void PrintTo(const SyncCase& c, std::ostream* os) { *os << c.name; }

// Leaves either part of the scripted answer as given. The cases use a body without a status, or
// the status 500 without a body.
void Script(DataServer& s, const char* script, std::optional<int> status, std::optional<std::string> body) {
    ScriptedAnswer answer;
    answer.status = status;
    answer.rawBody = body;
    s.Script(script, answer);
}

// Only three bars are valid. The bar of 20100104 is valid, and so is 20100111 despite the spaces
// around its date and open. 20100112 counts as well, though nested in a group. The other nine bars
// each fail in one field: an empty volume, a non-numeric close, nan, 1e999 and 0x1 as values, a
// letter in the date, a date too long for an int, a missing date, and a volume of 1e39.
const char kMixedDaily[] =
    "<dailies>"
    "<daily><date>20100104</date><open>1</open><high>2</high><low>0.5</low><close>1.5</close><volume>100</volume>"
    "</daily>"
    "<daily><date>20100105</date><open>1</open><high>2</high><low>0.5</low><close>1.5</close><volume></volume>"
    "</daily>"
    "<daily><date>20100106</date><open>1</open><high>2</high><low>0.5</low><close>abc</close><volume>1</volume>"
    "</daily>"
    "<daily><date>20100107</date><open>nan</open><high>2</high><low>0.5</low><close>1</close><volume>1</volume>"
    "</daily>"
    "<daily><date>20100108</date><open>1</open><high>1e999</high><low>0.5</low><close>1</close><volume>1</volume>"
    "</daily>"
    "<daily><date>2010010x</date><open>1</open><high>2</high><low>0.5</low><close>1</close><volume>1</volume>"
    "</daily>"
    "<daily><date>99999999999</date><open>1</open><high>2</high><low>0.5</low><close>1</close><volume>1</volume>"
    "</daily>"
    "<daily><open>1</open><high>2</high><low>0.5</low><close>1</close><volume>1</volume></daily>"
    "<daily><date> 20100111 </date><open> 2 </open><high>3</high><low>1</low><close>2.5</close><volume>7</volume>"
    "</daily>"
    "<daily><date>20100109</date><open>1</open><high>2</high><low>0.5</low><close>1</close><volume>1e39</volume>"
    "</daily>"
    "<daily><date>20100110</date><open>0x1</open><high>2</high><low>0.5</low><close>1</close><volume>1</volume>"
    "</daily>"
    "<group><daily><date>20100112</date><open>2</open><high>3</high><low>1</low><close>2.25</close>"
    "<volume>8</volume></daily></group>"
    "</dailies>";

// The SECRET rows as SetUp leaves them. Failure cases expect them unchanged even though their
// signal steps are still reported.
const std::vector<std::string> kNoSignals = {"SS600000|1106|<null>|<null>", "SZ000001|1106|<null>|<null>",
                                             "SZ000002|1106|<null>|<null>"};

const SyncCase kSyncCases[] = {
    {"favourite_without_rule",
     nullptr,
     false,
     true,
     {kA, kC},
     {Req("divid.php", kA), Req("daily.php", kA), Req("divid.php", kC), Req("daily.php", kC)},
     {Divid(kA), Daily(kA), Divid(kC), Daily(kC), Signal(kA), Signal(kC), kDone},
     kReportDone,
     {"SS600000|20100104|10.2|12000.0", "SS600000|20100105|10.4|13000.0", "SZ000002|20100105|8.1|3000.0"},
     {"SS600000|20090615|1.5"},
     {"SS600000|1106|20100105|持有", "SZ000001|1106|<null>|<null>", "SZ000002|1106|20100105|"},
     "SZ000002"},

    {"first_dividend_answer_empty",
     [](DataServer& s) { Script(s, "divid.php", std::nullopt, ""); },
     false,
     true,
     {kA, kB, kC},
     {Req("divid.php", kA)},
     {Divid(kA), Signal(kA), Signal(kB), Signal(kC), kFailed},
     kReportFailed,
     {},
     {},
     kNoSignals,
     "SZ000002"},

    {"daily_answer_fails",
     [](DataServer& s) { Script(s, "daily.php", 500, std::nullopt); },
     false,
     true,
     {kA, kB},
     {Req("divid.php", kA), Req("daily.php", kA)},
     {Divid(kA), Daily(kA), Signal(kA), Signal(kB), kFailed},
     kReportFailed,
     {},
     {"SS600000|20090615|1.5"},
     kNoSignals,
     "SZ000001"},

    {"empty_or_non_numeric_values_skip_their_row",
     [](DataServer& s) {
         // The stored rows expected from kMixedDaily are 20100104, 20100111 and 20100112. A's
         // signal is then dated 20100112, its newest stored bar.
         Script(s, "daily.php", std::nullopt, platform::Utf8ToGbk(kMixedDaily).value());
         // The only dividend has an empty peigu, so its row is skipped and DIVIDEND stays empty,
         // although the answer as a whole succeeds.
         Script(s, "divid.php", std::nullopt,
                "<d><divid><date>20090615</date><songgu>0</songgu><zhuanzheng>0</zhuanzheng><paixi>1.5</paixi>"
                "<peigu></peigu><ppeigu>0</ppeigu></divid></d>");
     },
     false,
     true,
     {kA},
     {Req("divid.php", kA), Req("daily.php", kA)},
     {Divid(kA), Daily(kA), Signal(kA), kDone},
     kReportDone,
     {"SS600000|20100104|1.5|100.0", "SS600000|20100111|2.5|7.0", "SS600000|20100112|2.25|8.0"},
     {},
     {"SS600000|1106|20100112|持有", "SZ000001|1106|<null>|<null>", "SZ000002|1106|<null>|<null>"},
     "SS600000"},

    {"first_and_last_equal_latest_close",
     [](DataServer&) {
         // A's item asks for exactly the latest close, and A already has that bar. No request is
         // made, and only the signal step is reported.
         g_LatestCloseDate = 20100105;
         // Both bars are stored locally before the run, so the signal step has data for 20100105.
         testsupport::AddDailyBars("SS", "600000", "20100104 1 2 0.5 1.5 10\n20100105 1 2 0.5 1.6 10\n");
     },
     false,
     true,
     {Range(kA, 20100105, 20100105)},
     {},
     {Signal(kA), kDone},
     kReportDone,
     {"SS600000|20100104|1.5|10.0", "SS600000|20100105|1.6|10.0"},
     {},
     {"SS600000|1106|20100105|持有", "SZ000001|1106|<null>|<null>", "SZ000002|1106|<null>|<null>"},
     "SS600000"},

    {"adjacent_items_of_one_stock_get_one_signal_step",
     nullptr,
     false,
     true,
     {Range(kA, 0, 20100103), Range(kA, 20100104, 20100104), Range(kA, 20100105, kOpenEndDate), kB, kA},
     {Req("divid.php", Range(kA, 0, 20100103)), Req("daily.php", Range(kA, 0, 20100103)),
      Req("divid.php", Range(kA, 20100104, 20100104)), Req("daily.php", Range(kA, 20100104, 20100104)),
      Req("divid.php", Range(kA, 20100105, kOpenEndDate)), Req("daily.php", Range(kA, 20100105, kOpenEndDate)),
      Req("divid.php", kB), Req("daily.php", kB), Req("divid.php", kA), Req("daily.php", kA)},
     {Divid(kA), Daily(kA), Divid(kA), Daily(kA), Divid(kA), Daily(kA), Divid(kB), Daily(kB), Divid(kA), Daily(kA),
      Signal(kA), Signal(kB), Signal(kA), kDone},
     kReportDone,
     {"SS600000|20100104|10.2|12000.0", "SS600000|20100105|10.4|13000.0", "SZ000001|20091231|20.99|4000.0",
      "SZ000001|20100104|20.1|5000.0", "SZ000001|20100105|20.3|6000.0"},
     {"SS600000|20090615|1.5"},
     {"SS600000|1106|20100105|持有", "SZ000001|1106|20100105|观望", "SZ000002|1106|<null>|<null>"},
     "SS600000"},

    {"refresh_clear_only_the_charted_stock",
     [](DataServer&) { ASSERT_TRUE(g_DataCenter.LoadStock("000001", "SZ")); },
     false,
     false,
     {kA, kB},
     {Req("divid.php", kA), Req("daily.php", kA), Req("divid.php", kB), Req("daily.php", kB)},
     {Divid(kA), Daily(kA), Divid(kB), Daily(kB), Signal(kA), Signal(kB), kDone},
     kReportDone,
     {"SS600000|20100104|10.2|12000.0", "SS600000|20100105|10.4|13000.0", "SZ000001|20091231|20.99|4000.0",
      "SZ000001|20100104|20.1|5000.0", "SZ000001|20100105|20.3|6000.0"},
     {"SS600000|20090615|1.5"},
     {"SS600000|1106|<null>|<null>", "SZ000001|1106|20100105|观望", "SZ000002|1106|<null>|<null>"},
     "SZ000001"},

    {"secret_row_of_another_version_untouched",
     [](DataServer&) {
         // A's only rule is now version 1105, so this run's signal step leaves that row NULL.
         g_Database.Run("DELETE FROM SECRET WHERE CODE = '600000'");
         // Re-adds A's rule at another version so the run has a row it must not touch.
         AddRule(kA, 1105, kAlwaysOn);
     },
     false,
     true,
     {kA},
     {Req("divid.php", kA), Req("daily.php", kA)},
     {Divid(kA), Daily(kA), Signal(kA), kDone},
     kReportDone,
     {"SS600000|20100104|10.2|12000.0", "SS600000|20100105|10.4|13000.0"},
     {"SS600000|20090615|1.5"},
     {"SS600000|1105|<null>|<null>", "SZ000001|1106|<null>|<null>", "SZ000002|1106|<null>|<null>"},
     "SS600000"},

    {"overlapping_range_keeps_stored_days",
     [](DataServer&) { testsupport::AddDailyBars("SS", "600000", "20100104 99 99 99 99 1\n"); },
     false,
     true,
     {kA},
     {Req("divid.php", kA), Req("daily.php", kA)},
     {Divid(kA), Daily(kA), Signal(kA), kDone},
     kReportDone,
     {"SS600000|20100104|99.0|1.0", "SS600000|20100105|10.4|13000.0"},
     {"SS600000|20090615|1.5"},
     {"SS600000|1106|20100105|持有", "SZ000001|1106|<null>|<null>", "SZ000002|1106|<null>|<null>"},
     "SS600000"},

    {"row_failing_other_than_on_its_key_fails_the_answer",
     [](DataServer&) {
         // The trigger refuses only the 20100105 bar, and not through a key conflict. A's whole
         // daily answer is lost, including 20100104. By contrast,
         // overlapping_range_keeps_stored_days keeps an existing day in place.
         ASSERT_TRUE(
             g_Database.Exec("CREATE TRIGGER refuse BEFORE INSERT ON DAILY WHEN NEW.DDATE = 20100105 "
                             "BEGIN SELECT RAISE(ABORT, 'refused'); END"));
     },
     false,
     true,
     {kA, kB},
     {Req("divid.php", kA), Req("daily.php", kA)},
     {Divid(kA), Daily(kA), Signal(kA), Signal(kB), kFailed},
     kReportFailed,
     {},
     {"SS600000|20090615|1.5"},
     kNoSignals,
     "SZ000001"},

    {"failed_begin_ends_the_downloads",
     nullptr,
     true,
     true,
     {kA, kB},
     {Req("divid.php", kA)},
     {Divid(kA), Signal(kA), Signal(kB), kFailed},
     kReportFailed,
     {},
     {},
     kNoSignals,
     "SZ000001"},
};

// Gives each table row the DataSyncTest fixture, with its fresh working directory and SetUp data.
class DataSyncCaseTest : public DataSyncTest, public ::testing::WithParamInterface<SyncCase> {};

TEST_P(DataSyncCaseTest, Run) {
    const SyncCase& c = GetParam();
    // Arranges before any BEGIN, so the arrangement's own writes stay outside the transaction that
    // is rolled back.
    if (c.arrange) c.arrange(server);
    if (c.beginFails) {
        // Opens a transaction on g_Database before the run, so the worker's BEGIN fails.
        ASSERT_TRUE(g_Database.Exec("BEGIN"));
    }
    auto reports = Sync(c.refreshAll, c.items);
    if (c.beginFails) {
        // Rolls back before any table is read. The comparisons then see only what was committed
        // before the run.
        ASSERT_TRUE(g_Database.Exec("ROLLBACK"));
    }

    EXPECT_EQ(RequestLog(), c.wantRequests);
    EXPECT_EQ(TextsOf(reports), c.wantReports);
    // Asserted before back() is used, so an empty report list stops the test instead of reading
    // past the end.
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back().status, c.wantStatus);
    for (std::size_t i = 0; i + 1 < reports.size(); ++i) EXPECT_EQ(reports[i].status, kReportProgress);
    EXPECT_EQ(Rows(kDailyRows), c.wantDaily);
    EXPECT_EQ(Rows(kDividendRows), c.wantDividends);
    // After a failed BEGIN the signal writes went into the test's own
    // transaction, which is rolled back.
    if (!c.beginFails) {
        // Skipped after a failed BEGIN, since the signal writes went into the test's rolled-back
        // transaction.
        EXPECT_EQ(Rows(kSecretRows), c.wantSecret);
    }
    EXPECT_EQ(g_DataCenter.Market() + g_DataCenter.Code(), c.wantHub);
    EXPECT_TRUE(messages.ShownTexts().empty());
}

// Names each instance after the case. That is why the names use underscores, which gtest accepts
// in test names.
INSTANTIATE_TEST_SUITE_P(Variants, DataSyncCaseTest, ::testing::ValuesIn(kSyncCases),
                         [](const ::testing::TestParamInfo<SyncCase>& info) { return std::string(info.param.name); });

}  // namespace
