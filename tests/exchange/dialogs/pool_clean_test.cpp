// Stock pools against the fake data server, and the data clean against a
// fixture database: the workers' reports and what they store.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/settings.h"
#include "exchange/dialogs/data_clean.h"
#include "exchange/dialogs/stock_pool.h"
#include "exchange/fetch/helper_library.h"
#include "exchange/fetch/program_directory.h"
#include "exchange/sync/exchange_state.h"
#include "platform/machine_id.h"
#include "platform/user_message.h"
#include "tests/support/fake_data_fixture.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"
#include "tools/loopback_server/data_server.h"

namespace {

using testsupport::QueryLines;

// Joins with single spaces. A later column that is empty still adds its separator, but an empty
// first column adds nothing.
std::string Joined(const std::vector<std::string>& columns) {
    std::string line;
    for (const auto& c : columns) line += (line.empty() ? "" : " ") + c;
    return line;
}

class PoolCleanTest : public ::testing::Test {
protected:
    // The version must be 1106 because the stored SECRET rows are checked against it. The program
    // directory is pointed at QUESSA_DIR before the helper library is loaded. HOST is pointed at
    // the loopback server so pool requests reach it.
    void SetUp() override {
        g_Database.Close();
        platform::InstallUserMessageService(&messages);
        platform::SetClientIdentifierOverride(123456u);
        data::ReadVersionInfo();
        ASSERT_EQ(data::GetVersionNumber(), 1106);
        ASSERT_TRUE(testsupport::OpenFixtureDatabase());
        fetch::SetProgramDirectoryOverride(std::filesystem::path(QUESSA_DIR));
        ASSERT_TRUE(fetch::LoadHelperLibrary());
        g_Settings.Replace({{"HOST", server.Host()}});
        g_CleanToDate = 0;
    }
    // Resets every global that SetUp changed, so the next test starts from the same state.
    void TearDown() override {
        fetch::FreeHelperLibrary();
        fetch::SetProgramDirectoryOverride(std::nullopt);
        g_Settings.Clear();
        g_Database.Close();
        g_CleanToDate = 0;
        platform::SetClientIdentifierOverride(std::nullopt);
        platform::InstallUserMessageService(nullptr);
    }

    static std::vector<std::string> Rows(const std::string& sql) { return QueryLines(g_Database, sql); }

    // What the dialog's handler sees of one pool report: the message's two
    // values, then (for a load) the title and one line per record.
    struct PoolSeen {
        // The report's message id.
        unsigned message = 0;
        platform::WParam wParam = 0;
        // Zeroed for load reports, which carry the block's address here.
        platform::LParam lParam = 0;
        std::string title;
        std::vector<std::string> rows;
    };

    // Runs a pool worker on its own thread against a window that records
    // each report.
    template <class Proc>
    std::vector<PoolSeen> RunPool(std::shared_ptr<pools::PoolDownload> block, Proc proc) {
        // The callback writes into seen by reference, so the worker is joined before seen is
        // returned.
        std::vector<PoolSeen> seen;
        auto window = std::make_shared<platform::HeadlessReportTarget>(
            [&seen](unsigned message, platform::WParam wParam, platform::LParam lParam) {
                PoolSeen s{message, wParam, lParam, {}, {}};
                if (message == platform::WM_POOL_LOADED) {
                    // For a load report, lParam carries the block. Title and rows are copied out
                    // while the block is alive, and the pointer is then dropped from the record.
                    auto* b = reinterpret_cast<pools::PoolDownload*>(lParam);
                    s.title = b->title;
                    for (const auto& r : b->records) s.rows.push_back(Joined(pools::PoolListRow(r)));
                    s.lParam = 0;
                }
                seen.push_back(std::move(s));
            });
        // The window is set before the thread starts, so the worker reports to it.
        block->window = window;
        std::thread worker([&] { proc(block); });
        worker.join();
        window->Close();
        return seen;
    }

    std::shared_ptr<pools::PoolDownload> Block(const char* kind) {
        auto block = std::make_shared<pools::PoolDownload>();
        block->url = pools::PoolRequestUrl(kind);
        return block;
    }

    // Runs the clean worker on its own thread; the log as "wParam text".
    std::vector<std::string> Clean(std::vector<clean::CleanItem> items) {
        std::vector<std::string> log;
        auto window = std::make_shared<platform::HeadlessReportTarget>(
            [&log](unsigned message, platform::WParam wParam, platform::LParam lParam) {
                EXPECT_EQ(message, platform::WM_CLEAN_PROGRESS);
                log.push_back(std::to_string(wParam) + " " + reinterpret_cast<const char*>(lParam));
            });
        // The request is moved into the worker, which then owns it.
        auto request = std::make_unique<clean::CleanRequest>();
        request->items = std::move(items);
        request->window = window;
        unsigned exitCode = 0;
        std::thread worker([&] { exitCode = clean::CleanThreadProc(std::move(request)); });
        worker.join();
        window->Close();
        // The worker ends with 1 even when a stock fails to clean.
        EXPECT_EQ(exitCode, 1u);
        return log;
    }

    // Declared before cwd, so the directory exists when cwd switches into it and outlives the
    // switch back.
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd{dir.path()};
    platform::RecordingMessageService messages;
    // The loopback data server, with a 60-second limit, that the pool requests reach through HOST.
    loopback::DataServer server{testsupport::DefaultFakeDataFixture(), std::chrono::seconds(60)};
};

TEST_F(PoolCleanTest, ThePoolAnswerGivesTitleAndRowsInSinglePrecision) {
    auto fixture = testsupport::DefaultFakeDataFixture();
    // Each record is rank, date, code, name, volume, three figures and market. The list row
    // reorders them to code, name, date, rank, volume, figures and market.
    fixture.pools["gpick"] = {"成长精选（本周）",
                              {{"1", "20100104", "600000", "浦发银行", "1000000", "1.45", "2.1", "0.35", "SS"},
                               {"2", "20100105", "000001", "平安银行", "800000", "", "1.8", "-0.125", "SZ"}}};
    server.SetFixture(fixture);
    auto seen = RunPool(Block("gpick"), pools::PoolDownloadThreadProc);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, platform::WM_POOL_LOADED);
    EXPECT_EQ(seen[0].wParam, 1u);
    EXPECT_EQ(seen[0].title, "成长精选（本周）");
    // 1.45 is 1.4500000477 in single precision; an empty pe reads as 0.
    EXPECT_EQ(seen[0].rows, (std::vector<std::string>{"600000 浦发银行 20100104 1 1000000 1.5 2.1 0.35 SS",
                                                      "000001 平安银行 20100105 2 800000 0.0 1.8 -0.12 SZ"}));
    // Exactly one request, with modl set to the pool kind.
    auto requests = server.RequestsFor("pool.php");
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(loopback::ParseQuery(requests[0].query)["modl"], "gpick");
}

// Every answer gives exactly one report. wParam is 1 whenever the XML parses, even without a
// caption or pools. It is 0 for a blank or malformed body or an HTTP 500, and then the title and
// rows stay empty.
TEST_F(PoolCleanTest, PoolAnswersThatGiveNothing) {
    struct Case {
        const char* name;
        loopback::ScriptedAnswer answer;
        platform::WParam parsed;
        const char* title;
        std::size_t rows;
    };
    auto body = [](const char* text) {
        loopback::ScriptedAnswer a;
        a.rawBody = text;
        return a;
    };
    loopback::ScriptedAnswer failing;
    failing.status = 500;
    const Case cases[] = {
        // name              answer                                                   parsed title rows
        {"no caption", body("<pools><pool><code>600000</code></pool></pools>"), 1, "", 1},
        {"empty caption", body("<pools><info><caption/></info><pool/></pools>"), 1, "", 1},
        {"no pool", body("<pools><info><caption>none</caption></info></pools>"), 1, "none", 0},
        {"blank answer", body(" \r\n "), 0, "", 0},
        {"malformed", body("<pools><pool>"), 0, "", 0},
        {"server error", failing, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Scripts the next pool.php answer in place of the fixture's.
        server.Script("pool.php", c.answer);
        auto seen = RunPool(Block("vpool"), pools::PoolDownloadThreadProc);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].wParam, c.parsed);
        EXPECT_EQ(seen[0].title, c.title);
        EXPECT_EQ(seen[0].rows.size(), c.rows);
    }
}

TEST_F(PoolCleanTest, KindsHaveTheirTitles) {
    struct Case {
        const char* kind;
        const char* title;
    };
    const Case cases[] = {
        {"vpool", "价值模型股票池"},     {"vpick", "价值模型精选股票池"},        {"gpool", "成长模型股票池"},
        {"gpick", "成长模型精选股票池"}, {"xpool", "Veltram量化选股模型股票池"},
    };
    for (const auto& c : cases) EXPECT_EQ(pools::PoolTitle(c.kind), c.title) << c.kind;
}

// MarkSelected sets each record's flag from the boxes and returns how many are set. Records
// without a box, including all of them for an empty list, end up unselected.
TEST_F(PoolCleanTest, SelectedFollowsTheBoxesOnEveryPress) {
    pools::PoolDownload block;
    block.records.resize(3);
    EXPECT_EQ(pools::MarkSelected(block, {true, true, false}), 2);
    EXPECT_EQ(pools::MarkSelected(block, {false, true, false}), 1);
    EXPECT_FALSE(block.records[0].selected);
    EXPECT_EQ(pools::MarkSelected(block, {}), 0);
    EXPECT_FALSE(block.records[1].selected);
}

TEST_F(PoolCleanTest, AddingSkipsExistingFavourites) {
    // A favourite that already exists for SZ 000001, with an INDI value of its own.
    ASSERT_TRUE(g_Database.Exec("INSERT INTO SECRET (MARKET, CODE, VRSN, INDI) VALUES ('SZ', '000001', 1106, '持有')"));
    auto block = std::make_shared<pools::PoolDownload>();
    for (const char* stock : {"SS600000", "SZ000001", "SZ000002", "SS600036"}) {
        pools::PoolRecord r;
        r.market = std::string(stock, 2);
        r.code = stock + 2;
        block->records.push_back(r);
    }
    // The first three records are selected, and SS 600036 is not.
    ASSERT_EQ(pools::MarkSelected(*block, {true, true, true, false}), 3);
    auto seen = RunPool(block, pools::PoolAddThreadProc);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].message, platform::WM_POOL_ADDED);
    // SZ 000001 is skipped, so two rows are inserted out of three selected. The existing row keeps
    // its INDI, and the new rows have none.
    EXPECT_EQ(seen[0].wParam, 2u);  // inserted
    EXPECT_EQ(seen[0].lParam, 3);   // selected
    EXPECT_EQ(Rows("SELECT MARKET, CODE, VRSN, INDI FROM SECRET ORDER BY MARKET, CODE"),
              (std::vector<std::string>{"SS|600000|1106|<null>", "SZ|000001|1106|持有", "SZ|000002|1106|<null>"}));

    // The same block again finds every selected stock present.
    seen = RunPool(block, pools::PoolAddThreadProc);
    EXPECT_EQ(seen.at(0).wParam, 0u);
}

// The dialog lets its block and window go while the answer is still on its
// way: the worker ends on its own with the block it holds, reports nothing,
// and the block goes with it.
TEST_F(PoolCleanTest, ClosingDuringASlowDownloadLeavesTheWorkerItsBlock) {
    // requested tells the test that the server has the request. closed keeps the handler from
    // answering until the dialog side is gone.
    std::promise<void> requested;
    std::promise<void> closed;
    std::shared_future<void> closedFuture = closed.get_future().share();
    server.http().SetHandler("/pool.php", [&requested, closedFuture](const loopback::HttpRequest&) {
        requested.set_value();
        closedFuture.wait_for(std::chrono::seconds(20));
        return loopback::HttpResponse::Of(200, "<pools><pool><code>600000</code></pool></pools>");
    });
    bool reported = false;
    auto window = std::make_shared<platform::HeadlessReportTarget>(
        [&reported](unsigned, platform::WParam, platform::LParam) { reported = true; });
    auto block = Block("vpool");
    block->window = window;
    // Watches the block's lifetime without keeping it alive.
    std::weak_ptr<pools::PoolDownload> watch = block;
    // The worker holds its own reference to the block.
    std::thread worker([held = block] { pools::PoolDownloadThreadProc(held); });
    ASSERT_EQ(requested.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);

    block.reset();  // the dialog goes
    window->Close();
    window.reset();
    // The worker's reference alone keeps the block alive.
    EXPECT_FALSE(watch.expired());
    closed.set_value();
    worker.join();
    // The closed window received nothing, and the block was freed when the worker ended.
    EXPECT_FALSE(reported);
    EXPECT_TRUE(watch.expired());
}

TEST_F(PoolCleanTest, CleanDeletesBarsAfterTheCleanToDateAndKeepsThatDay) {
    testsupport::AddStockCodes("SS 600000 浦发银行 PFYH 1\nSZ 000001 平安银行 PAYH 1\nSZ 000002 万科A WKA 2");
    testsupport::AddDailyBars("SS", "600000",
                              "20240102 10 10 10 10 1\n20240103 10 10 10 10 1\n20240104 10 10 10 10 1\n"
                              "20240105 10 10 10 10 1\n20240108 10 10 10 10 1\n");
    testsupport::AddDailyBars("SZ", "000001", "20240102 20 20 20 20 1\n");
    testsupport::AddDailyBars("SZ", "000002", "20240102 8 8 8 8 1\n20240108 8 8 8 8 1\n");
    // Bars after this date are deleted and the date itself is kept. 000002 is not among the items,
    // so it keeps its bar of 20240108.
    g_CleanToDate = 20240103;
    // wParam 0 marks progress and 1 the end.
    EXPECT_EQ(Clean({{"SS", "600000", "浦发银行"}, {"SZ", "000001", "平安银行"}}),
              (std::vector<std::string>{"0 开始进行数据清理...", "0 准备清理 600000 浦发银行...",
                                        "0 成功清理 600000 浦发银行...", "0 准备清理 000001 平安银行...",
                                        "0 成功清理 000001 平安银行...", "1 数据清理结束."}));
    std::vector<std::string> list;
    const auto rows = clean::QueryCleanList();
    ASSERT_TRUE(rows.has_value());
    for (const auto& row : *rows) list.push_back(Joined(row));
    // Each row is code, name, last bar date and market.
    EXPECT_EQ(list, (std::vector<std::string>{"600000 浦发银行 20240103 SS", "000001 平安银行 20240102 SZ",
                                              "000002 万科A 20240108 SZ"}));
}

TEST_F(PoolCleanTest, AFailingStockIsReportedWhileTheOthersAreCleaned) {
    testsupport::AddDailyBars("SS", "600000", "20240102 10 10 10 10 1\n20240108 10 10 10 10 1\n");
    testsupport::AddDailyBars("SZ", "000001", "20240102 20 20 20 20 1\n20240108 20 20 20 20 1\n");
    testsupport::AddDailyBars("SZ", "000002", "20240102 8 8 8 8 1\n20240108 8 8 8 8 1\n");
    // The trigger aborts deletes for 000001 only.
    ASSERT_TRUE(
        g_Database.Exec("CREATE TRIGGER keep_pingan BEFORE DELETE ON DAILY WHEN OLD.CODE = '000001' "
                        "BEGIN SELECT RAISE(ABORT, 'kept'); END"));
    g_CleanToDate = 20240105;
    auto log = Clean({{"SS", "600000", "浦发银行"}, {"SZ", "000001", "平安银行"}, {"SZ", "000002", "万科A"}});
    // Log entries are start, then "prepare" and a result per stock, so index 4 is 000001's result
    // and index 6 is 000002's.
    EXPECT_EQ(log[4], "0 清理 000001 平安银行 出现未知错误...");
    EXPECT_EQ(log[6], "0 成功清理 000002 万科A...");
    EXPECT_EQ(log.back(), "1 数据清理结束.");
    // 000001 keeps its bar after the clean date, and the other two are cut back to 20240102.
    EXPECT_EQ(Rows("SELECT CODE, MAX(DDATE) FROM DAILY GROUP BY CODE ORDER BY CODE"),
              (std::vector<std::string>{"000001|20240108", "000002|20240102", "600000|20240102"}));
}

TEST_F(PoolCleanTest, TheCleanListIsEmptyWithoutBarsAndMissingWhenTheQueryFails) {
    // A code with no bars does not appear, so the list is present but empty.
    testsupport::AddStockCodes("SS 600000 浦发银行 PFYH 1");
    auto none = clean::QueryCleanList();
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
    // Without STOCKCODE the query fails, and the list is missing rather than empty.
    ASSERT_TRUE(g_Database.Exec("DROP TABLE STOCKCODE"));
    EXPECT_FALSE(clean::QueryCleanList().has_value());
}

}  // namespace
