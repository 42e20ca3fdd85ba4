// The server check against the fake data server: the date text with and
// without the sync mark, a missing update, news and server lists, HOST with a
// repeated address, short or broken answers that change nothing, and the
// clean-to date read while a check writes it.
#include "exchange/sync/server_check.h"

#include <gtest/gtest.h>

#include "platform/c_numbers.h"
#include "platform/report_messages.h"
#include "platform/text_encoding.h"
#include "tests/exchange/sync/sync_worker_fixture.h"

namespace {

using namespace exchange;
using namespace platform;
using loopback::ScriptedAnswer;
using synctest::Rows;
using synctest::TextsOf;

// Adds two helpers over SyncWorkerTest. Check runs the server-check worker and returns every
// report it sent. Answer replaces the fake server's login.php reply with a scripted body.
class ServerCheckTest : public synctest::SyncWorkerTest {
protected:
    // Runs ServerCheckThreadProc on its own thread with a fresh ThreadReport tagged
    // WM_SERVERCHECK_REPORT. Run's window deletes the block on the final report, so the test never
    // frees it itself.
    std::vector<synctest::SeenReport> Check() {
        return Run(new ThreadReport, WM_SERVERCHECK_REPORT, ServerCheckThreadProc);
    }
    // The XML is given in UTF-8 and sent as GBK bytes behind a gb2312 declaration. Only the
    // element text is recoded; the ASCII declaration is prepended as it stands.
    void Answer(const std::string& utf8Xml) {
        ScriptedAnswer answer;
        answer.rawBody = "<?xml version=\"1.0\" encoding=\"gb2312\"?>" + platform::Utf8ToGbk(utf8Xml).value();
        server.Script("login.php", answer);
    }
};

// Each case sets the newest local DAILY bar and the server's update date, then checks the done
// text. The sync mark is added only when no local bar reaches the server date: 20100104 against
// 20100105 adds it, while 20100105 and 20100106 do not. An empty DAILY also adds it.
TEST_F(ServerCheckTest, DateTextAndSyncMark) {
    struct Case {
        const char* name;
        // A null update leaves out the update element entirely rather than sending it empty.
        const char* update;  // auth/update as the server writes it
        const char* localBars;
        const char* want;
    };
    const Case cases[] = {
        // name               update      newest local bar             done text
        {"local one day older", "20100105", "20100104 1 1 1 1 1", "服务器最新收盘数据 2010-01-05 ★数据需要同步★"},
        {"local same day", "20100105", "20100105 1 1 1 1 1", "服务器最新收盘数据 2010-01-05"},
        {"local newer", "20100105", "20100106 1 1 1 1 1", "服务器最新收盘数据 2010-01-05"},
        {"empty DAILY", "20100105", "", "服务器最新收盘数据 2010-01-05 ★数据需要同步★"},
        {"short year padded", "990305", "", "服务器最新收盘数据   99-03-05 ★数据需要同步★"},
        {"update missing", nullptr, "20100104 1 1 1 1 1", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clearing DAILY between cases keeps one case's bar from counting as the newest local bar
        // in the next.
        g_Database.Exec("DELETE FROM DAILY");
        testsupport::AddDailyBars("SZ", "000001", c.localBars);
        // 77 marks a value no case expects. Afterwards the test wants the update date as an
        // integer, or 0 when update is missing, so a leftover 77 shows the write was skipped.
        g_LatestCloseDate = 77;  // every successful check overwrites it
        const std::string update = c.update ? std::string("<update>") + c.update + "</update>" : "";
        Answer("<login><auth>" + update + "<cleanto>20091231</cleanto></auth></login>");

        // Exactly two reports are expected: one progress report with wParam 0, then one done
        // report with wParam 1.
        auto reports = Check();
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[0].status, kReportProgress);
        EXPECT_EQ(reports[0].text, "正在检查服务器...");
        EXPECT_EQ(reports[0].wParam, 0u);
        EXPECT_EQ(reports[1].status, kReportDone);
        EXPECT_EQ(reports[1].wParam, 1u);
        EXPECT_EQ(reports[1].text, c.want);
        for (const auto& r : reports) EXPECT_EQ(r.message, WM_SERVERCHECK_REPORT);
        // The stored date is the plain number from the text: "20100105" gives 20100105 and
        // "990305" gives 990305. Only the done text pads the short year.
        EXPECT_EQ(g_LatestCloseDate, c.update ? platform::TextToInt(c.update) : 0);
        // cleanto is read in every case, including the one without update.
        EXPECT_EQ(g_CleanToDate, 20091231);
    }
    // No case shows a message box; every outcome goes out as reports only.
    EXPECT_TRUE(messages.ShownTexts().empty());
}

// Uses the default fixture plus a third host whose address repeats the first one's. An old HOST
// row is present beforehand.
TEST_F(ServerCheckTest, FillsNewsAndHostsAndRewritesTheHostTable) {
    g_Database.Run("INSERT INTO HOST (ADDR, NETT, CMNT) VALUES ('old.example', 9, 'old')");
    auto fixture = testsupport::DefaultFakeDataFixture();
    fixture.hosts.push_back({3, "127.0.0.1:1", "重复地址"});
    server.SetFixture(fixture);

    auto reports = Check();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].text, "服务器最新收盘数据 2010-01-05 ★数据需要同步★");
    // Only one request is made. Its query carries version 1106, the client id 123456 set in SetUp,
    // and from=1.
    EXPECT_EQ(RequestLog(), std::vector<std::string>{"login.php"});
    EXPECT_EQ(server.RequestsFor("login.php")[0].query, "vrsn=1106&code=123456&from=1");

    ASSERT_EQ(g_NewsList.size(), 2u);
    EXPECT_EQ(g_NewsList[0].popp, 2);
    EXPECT_EQ(g_NewsList[0].vrsn, 1);
    EXPECT_EQ(g_NewsList[0].titl, "新版本发布");
    EXPECT_EQ(g_NewsList[0].addr, "http://127.0.0.1/news1.html");
    EXPECT_EQ(g_NewsList[1].vrsn, 9999);
    EXPECT_EQ(g_NewsList[1].text, "策略仅供参考");
    // The repeated address stays in the list but not in the table.
    ASSERT_EQ(g_HostList.size(), 3u);
    EXPECT_EQ(g_HostList[2].cmnt, "重复地址");
    EXPECT_EQ(Rows("SELECT ADDR, NETT, CMNT FROM HOST ORDER BY rowid"),
              (std::vector<std::string>{"127.0.0.1:1|1|电信服务器", "127.0.0.1:2|2|网通服务器"}));
}

// This answer carries news but no host list. The news is read and g_HostList is emptied, yet the
// HOST table keeps its old row.
TEST_F(ServerCheckTest, AnswerWithoutHostsKeepsTheTable) {
    g_Database.Run("INSERT INTO HOST (ADDR, NETT, CMNT) VALUES ('old.example', 9, 'old')");
    // A stale entry shows that the list is cleared, not just left alone.
    g_HostList = {{1, "stale", "stale"}};
    Answer(
        "<login><auth><update>20100105</update></auth><news>"
        "<a><popp>1</popp><vrsn>5</vrsn><titl>一</titl></a><b><titl>二</titl><popp></popp></b></news></login>");
    auto reports = Check();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].status, kReportDone);
    ASSERT_EQ(g_NewsList.size(), 2u);
    EXPECT_EQ(g_NewsList[0].titl, "一");
    // News items are read whatever their element name (here a and b). An empty popp reads 0 and a
    // missing addr reads empty.
    EXPECT_EQ(g_NewsList[1].titl, "二");
    EXPECT_EQ(g_NewsList[1].popp, 0);
    EXPECT_EQ(g_NewsList[1].addr, "");
    EXPECT_TRUE(g_HostList.empty());
    // Without a cleanto element, g_CleanToDate stays at its reset value 0.
    EXPECT_EQ(g_CleanToDate, 0);
    EXPECT_EQ(Rows("SELECT ADDR FROM HOST"), std::vector<std::string>{"old.example"});
}

// Every failing reply must end with a failed report and leave all exchange values and the HOST
// table exactly as they were before the check.
TEST_F(ServerCheckTest, FailedAnswersChangeNothing) {
    struct Case {
        const char* name;
        std::optional<int> status;
        std::optional<std::string> body;
    };
    // The first body counts as too short once its surrounding whitespace is trimmed;
    // ElevenByteAnswerIsParsed shows the other side of that limit. Only the server-error case sets
    // a status, and it sends no body.
    const Case cases[] = {
        // name                   HTTP status   raw body
        {"ten bytes after trim", std::nullopt, std::string("  \r\n<a>12</a>\t\n ")},
        {"empty", std::nullopt, std::string("")},
        {"malformed", std::nullopt, std::string("<login><auth><update>20100105</update></login>")},
        {"not xml", std::nullopt, std::string("Service temporarily unavailable")},
        {"server error", 500, std::nullopt},
    };
    g_Database.Run("INSERT INTO HOST (ADDR, NETT, CMNT) VALUES ('old.example', 9, 'old')");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each value is reset to a known non-zero state per case, so any write by a failed check
        // changes something the asserts see.
        g_LatestCloseDate = 20090101;
        g_CleanToDate = 20081231;
        g_NewsList = {{0, 1, "旧消息", "", ""}};
        g_HostList = {{1, "old.example", "old"}};
        ScriptedAnswer answer;
        answer.status = c.status;
        answer.rawBody = c.body;
        server.Script("login.php", answer);

        auto reports = Check();
        ASSERT_EQ(reports.size(), 2u);
        EXPECT_EQ(reports[0].text, "正在检查服务器...");
        EXPECT_EQ(reports[1].status, kReportFailed);
        // The failure code is -1 taken as an LParam and cast to WParam. The test compares against
        // that bit pattern.
        EXPECT_EQ(reports[1].wParam, static_cast<WParam>(static_cast<LParam>(-1)));
        EXPECT_EQ(reports[1].text, "服务器无法访问，请切换至其他服务器。");
        EXPECT_EQ(g_LatestCloseDate, 20090101);
        EXPECT_EQ(g_CleanToDate, 20081231);
        ASSERT_EQ(g_NewsList.size(), 1u);
        EXPECT_EQ(g_NewsList[0].titl, "旧消息");
        ASSERT_EQ(g_HostList.size(), 1u);
        EXPECT_EQ(Rows("SELECT ADDR FROM HOST"), std::vector<std::string>{"old.example"});
    }
}

// A trimmed reply just past the short limit, with no auth element at all, still ends as done, with
// an empty done text.
TEST_F(ServerCheckTest, ElevenByteAnswerIsParsed) {
    ScriptedAnswer answer;
    answer.rawBody = " <a>1234</a>\r\n";  // 11 bytes after trimming, no auth
    server.Script("login.php", answer);
    auto reports = Check();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].status, kReportDone);
    EXPECT_EQ(reports[1].text, "");
}

// The test thread reads g_CleanToDate in a tight loop while the worker writes it. Only 0 or the
// final 20091231 may ever be seen, never any other value.
TEST_F(ServerCheckTest, CleanToDateIsReadWhileACheckWritesIt) {
    Answer("<login><auth><update>20100105</update><cleanto>20091231</cleanto></auth></login>");
    std::atomic<bool> done{false};
    // Run is not used here because the test thread must stay free to poll. So this window frees
    // the final block itself and ignores progress reports.
    auto window = std::make_shared<HeadlessReportTarget>([&done](unsigned, WParam, LParam lParam) {
        auto* block = BlockFrom<ThreadReport>(lParam);
        if (block->status == kReportProgress) return;
        delete block;
        // done is atomic so the polling loop sees the flag that the window's callback sets.
        done = true;
    });
    auto* report = new ThreadReport;
    report->window = window;
    report->message = WM_SERVERCHECK_REPORT;
    std::thread worker([report] { ServerCheckThreadProc(report); });
    // As the clean worker and the data-clean command read it meanwhile.
    int other = 0;
    while (!done) {
        // Reading once into a local makes both comparisons test the same value.
        const int cleanTo = g_CleanToDate;
        if (cleanTo != 0 && cleanTo != 20091231) ++other;
    }
    worker.join();
    // The window is closed only after the worker has joined, as Run does.
    window->Close();
    EXPECT_EQ(other, 0);
    EXPECT_EQ(g_CleanToDate, 20091231);
}

}  // namespace
