/*
 * Tests the start page's logic and its database reads. A state object turns server-check,
 * code-sync and data-sync reports into button states and a busy flag. The favourites query and a
 * range rule turn each favourite's stored daily bars into download items. A server menu is built
 * from host lists, the host setting is written, and the shown server entries are chosen among
 * three sources. State tests replay step sequences on a fresh StartPageState; data tests use a
 * fixture database in a temporary working directory, with user messages captured by a recording
 * service.
 */
#include "exchange/dialogs/startpage_logic.h"

#include <gtest/gtest.h>

#include <functional>

#include "core/data/database.h"
#include "core/data/settings.h"
#include "core/data/program_data.h"
#include "platform/user_message.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"

using namespace exchange;

namespace {

// Buttons as "start sync server text", 1 enabled and 0 disabled.
std::string Shown(const StartPageButtons& b) {
    // For example, start and server enabled, sync disabled and text X give "101 X".
    return std::string(b.start ? "1" : "0") + (b.sync ? "1" : "0") + (b.server ? "1 " : "0 ") + b.startText;
}

// Each case starts from a new state and applies its steps in order. A progress report changes
// nothing. A failed check enables start and server and switches to the offline text until a later
// check succeeds. A failed code update re-enables start and server but not sync. Either data-sync
// outcome re-enables all three buttons.
TEST(StartPageState, ButtonsFollowEveryPhase) {
    using Step = std::function<void(StartPageState&)>;
    const Step checkDone = [](StartPageState& s) { s.OnServerCheckReport(kReportDone); };
    const Step checkFailed = [](StartPageState& s) { s.OnServerCheckReport(kReportFailed); };
    const Step checkProgress = [](StartPageState& s) { s.OnServerCheckReport(kReportProgress); };
    const Step sync = [](StartPageState& s) { s.OnSyncPressed(); };
    const Step codeDone = [](StartPageState& s) { s.OnCodeSyncReport(kReportDone); };
    const Step codeFailed = [](StartPageState& s) { s.OnCodeSyncReport(kReportFailed); };
    const Step dataDone = [](StartPageState& s) { s.OnDataSyncReport(kReportDone); };
    const Step dataFailed = [](StartPageState& s) { s.OnDataSyncReport(kReportFailed); };
    const Step chosen = [](StartPageState& s) { s.OnServerChosen(); };
    const Step noFavourites = [](StartPageState& s) { s.OnFavouritesFailed(); };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        const char* buttons;
    };
    // Choosing a server after a failed check turns all three buttons off but keeps the offline
    // text. A favourites failure after the code update also leaves all three off, unlike either
    // data-sync report.
    const Case cases[] = {
        // name                              steps                                 start sync server, text
        {"page opened", {}, "000 登录"},
        {"check running", {checkProgress}, "000 登录"},
        {"check done", {checkDone}, "111 登录"},
        {"check failed", {checkFailed}, "101 离线使用"},
        {"sync pressed", {checkDone, sync}, "000 登录"},
        {"code update done, data sync runs", {checkDone, sync, codeDone}, "000 登录"},
        {"code update failed", {checkDone, sync, codeFailed}, "101 登录"},
        {"data sync done", {checkDone, sync, codeDone, dataDone}, "111 登录"},
        {"data sync failed", {checkDone, sync, codeDone, dataFailed}, "111 登录"},
        {"server chosen", {checkFailed, chosen}, "000 离线使用"},
        {"other server answers", {checkFailed, chosen, checkDone}, "111 登录"},
        {"favourites query failed", {checkDone, sync, codeDone, noFavourites}, "000 登录"},
    };
    for (const auto& c : cases) {
        // Every case shares the one assertion below, so the trace names the case that failed.
        SCOPED_TRACE(c.name);
        StartPageState state;
        for (const auto& step : c.steps) step(state);
        EXPECT_EQ(Shown(state.Buttons()), c.buttons);
    }
}

// Busy is raised by OnWorkerStarted and dropped by a final report, done or failed, from either
// worker kind; a progress report in between keeps it set.
TEST(StartPageState, BusyFromWorkerStartToItsFinalReport) {
    StartPageState state;
    EXPECT_FALSE(state.Busy());
    state.OnWorkerStarted();
    state.OnServerCheckReport(kReportProgress);
    EXPECT_TRUE(state.Busy());
    state.OnServerCheckReport(kReportDone);
    EXPECT_FALSE(state.Busy());
    state.OnWorkerStarted();
    state.OnCodeSyncReport(kReportFailed);
    EXPECT_FALSE(state.Busy());
}

class StartPageDataTest : public ::testing::Test {
protected:
    // Any database left open by an earlier test is closed before the fixture database is opened.
    void SetUp() override {
        g_Database.Close();
        platform::InstallUserMessageService(&messages);
        ASSERT_TRUE(testsupport::OpenFixtureDatabase());
    }
    // The global database, settings and message service are reset so nothing carries into the next
    // test.
    void TearDown() override {
        g_Database.Close();
        g_Settings.Clear();
        platform::InstallUserMessageService(nullptr);
    }

    // Renders each item as "market code abbr first-last" so whole lists compare in one assertion.
    static std::vector<std::string> ItemLines(const std::vector<SyncItem>& items) {
        std::vector<std::string> lines;
        for (const auto& i : items)
            lines.push_back(i.market + " " + i.code + " " + i.abbr + " " + std::to_string(i.first) + "-" +
                            std::to_string(i.last));
        return lines;
    }

    // Members are built in declaration order, so the temporary directory exists before the working
    // directory moves into it; on destruction the working directory is restored before the
    // directory goes away.
    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd{dir.path()};
    platform::RecordingMessageService messages;
};

// Favourites join SECRET rows to STOCKCODE, so SH900001 drops out and four favourites remain, each
// program version of SS600000 counted on its own.
TEST_F(StartPageDataTest, ItemsForNoDataStaleAndUpToDateFavourites) {
    testsupport::AddStockCodes(
        "SS 600000 浦发银行 PFYH 1\n"
        "SZ 000001 平安银行 PAYH 1\n"
        "SZ 000002 万科Ａ WKA 1\n"
        "SS 600519 贵州茅台 GZMT 1\n");
    // SZ000001's newest bar is 20100131 and SZ000002's is 20100205; only these dates matter here.
    testsupport::AddDailyBars("SZ", "000001", "20100104 1 1 1 1 1\n20100131 1 1 1 1 1\n");
    testsupport::AddDailyBars("SZ", "000002", "20100205 1 1 1 1 1\n");
    // SS600000 without data, in two program versions; SZ000001 stale,
    // SZ000002 up to date; SH900001 has no STOCKCODE row.
    for (const auto& [market, code, version] :
         std::vector<std::tuple<std::string, std::string, int>>{{"SS", "600000", 1105},
                                                                {"SS", "600000", 1106},
                                                                {"SZ", "000001", 1106},
                                                                {"SZ", "000002", 1106},
                                                                {"SH", "900001", 1106}})
        testsupport::AddSecret({market, code, version, {}, {}, {}, {}});

    auto favourites = ReadFavourites();
    ASSERT_TRUE(favourites);
    ASSERT_EQ(favourites->size(), 4u);
    // With server date 20100205, both SS600000 rows (no data) get the full range from 0 to the
    // open end. SZ000001 starts at 20100132, its newest date plus one as an integer rather than
    // the next calendar day. SZ000002 is up to date and gets no item. With 20100131, both SZ
    // stocks count as up to date, which leaves the two SS items.
    EXPECT_EQ(ItemLines(BuildSyncItems(*favourites, 20100205)),
              (std::vector<std::string>{"SS 600000 浦发银行 0-99999999", "SS 600000 浦发银行 0-99999999",
                                        "SZ 000001 平安银行 20100132-99999999"}));
    // Everything up to date but the stock without data.
    EXPECT_EQ(ItemLines(BuildSyncItems(*favourites, 20100131)).size(), 2u);
}

// No favourites give an engaged empty vector, while a query that fails because STOCKCODE is gone
// gives nullopt, so callers can tell the two apart.
TEST_F(StartPageDataTest, NoFavouritesGiveNoRowsAndABrokenQueryGivesNone) {
    auto favourites = ReadFavourites();
    ASSERT_TRUE(favourites);
    EXPECT_TRUE(favourites->empty());
    ASSERT_TRUE(g_Database.Exec("DROP TABLE STOCKCODE"));
    EXPECT_FALSE(ReadFavourites());
}

// ItemFor gives no item when the stock has data and either its newest date reaches the server's
// latest or the server date is 0. A stock with no data, range {0, 0}, gets first 0 in both cases
// shown, even without a server date. A stale stock starts at newest plus one, so 20100131 gives
// 20100132. Each item ends at kOpenEndDate.
TEST(StartPageItems, RangeRules) {
    struct Case {
        const char* name;
        DailyRange range;
        int latest;
        int first;  // -1: no item
    };
    const Case cases[] = {
        // name                      oldest newest      latest    first
        {"no data", {0, 0}, 20100105, 0},
        {"no data, no server date", {0, 0}, 0, 0},
        {"stale, integer plus one", {20100104, 20100131}, 20100201, 20100132},
        {"up to date", {20100104, 20100105}, 20100105, -1},
        {"newer than the server", {20100104, 20100106}, 20100105, -1},
        {"server date unknown", {20100104, 20100105}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto item = ItemFor({"SS", "600000", "浦发银行"}, c.range, c.latest);
        if (c.first < 0) {
            EXPECT_FALSE(item);
        } else {
            ASSERT_TRUE(item);
            EXPECT_EQ(item->first, c.first);
            EXPECT_EQ(item->last, kOpenEndDate);
        }
    }
}

// Builds n host records with ids 1 to n, addresses 10.0.0.i:80 and numbered comments.
std::vector<HostRecord> Hosts(int n) {
    std::vector<HostRecord> hosts;
    for (int i = 1; i <= n; ++i)
        hosts.push_back({i, "10.0.0." + std::to_string(i) + ":80", "服务器" + std::to_string(i)});
    return hosts;
}

// Items as "command text" with a "*" for the check mark.
std::vector<std::string> MenuLines(const std::vector<ServerMenuItem>& items) {
    // For example, a checked item with command 32824 gives "32824 服务器2 *".
    std::vector<std::string> lines;
    for (const auto& i : items) lines.push_back(std::to_string(i.command) + " " + i.text + (i.checked ? " *" : ""));
    return lines;
}

// Of seven hosts, only the first five get items, with consecutive commands from 32823. The check
// goes on the item whose address equals the current one, compared case-sensitively, so
// "Data.Example.org" stays unchecked. An address that matches no host leaves every item unchecked,
// and no hosts give no items.
TEST(StartPageServerMenu, AtMostFiveItemsAndAnExactCheckMark) {
    EXPECT_EQ(MenuLines(ServerMenuItems(Hosts(7), "10.0.0.2:80")),
              (std::vector<std::string>{"32823 服务器1", "32824 服务器2 *", "32825 服务器3", "32826 服务器4",
                                        "32827 服务器5"}));
    EXPECT_EQ(MenuLines(ServerMenuItems(Hosts(2), "10.0.0.9:80")),
              (std::vector<std::string>{"32823 服务器1", "32824 服务器2"}));
    std::vector<HostRecord> named = {{1, "Data.Example.org", "电信"}, {2, "data.example.org", "网通"}};
    EXPECT_EQ(MenuLines(ServerMenuItems(named, "data.example.org")),
              (std::vector<std::string>{"32823 电信", "32824 网通 *"}));
    EXPECT_TRUE(ServerMenuItems({}, "x").empty());
}

// ChooseServerEntries takes the server check's list when it is non-empty. Otherwise it takes a
// table read that succeeded with rows, and otherwise the entries shown before. An empty table and
// a failed read both fall through to the previous entries, and with nothing anywhere the result is
// empty.
TEST(StartPageServerMenu, EntriesFromCheckThenTableThenLastShown) {
    struct Case {
        const char* name;
        int hostList;
        std::optional<int> table;  // nullopt: the read fails
        int previous;
        std::string firstAddress;  // "" when there is no entry
        std::size_t count;
    };
    const Case cases[] = {
        // name                      list table         previous first          count
        {"server check list wins", 7, 2, 1, "10.0.0.1:80", 7},
        {"table when no list", 0, 2, 1, "10.0.0.1:80", 2},
        {"empty table keeps previous", 0, 0, 3, "10.0.0.1:80", 3},
        {"failed read keeps previous", 0, std::nullopt, 1, "10.0.0.1:80", 1},
        {"nothing anywhere", 0, 0, 0, "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<std::vector<HostRecord>> table;
        if (c.table) table = Hosts(*c.table);
        auto entries = ChooseServerEntries(Hosts(c.hostList), table, Hosts(c.previous));
        ASSERT_EQ(entries.size(), c.count);
        if (c.count) {
            EXPECT_EQ(entries.front().addr, c.firstAddress);
        }
    }
}

// Rows are expected in the order they were inserted, b:1 before a:1. NETT reads as an integer and
// a NULL CMNT reads as an empty string.
TEST_F(StartPageDataTest, HostTableRowsInResultOrder) {
    ASSERT_TRUE(g_Database.Run("INSERT INTO HOST (ADDR, NETT, CMNT) VALUES ('b:1', 2, '网通'), ('a:1', 1, NULL)"));
    auto hosts = ReadHostTable();
    ASSERT_TRUE(hosts);
    ASSERT_EQ(hosts->size(), 2u);
    EXPECT_EQ((*hosts)[0].addr + " " + std::to_string((*hosts)[0].nett) + " " + (*hosts)[0].cmnt, "b:1 2 网通");
    EXPECT_EQ((*hosts)[1].cmnt, "");
}

// LoadSettings must succeed first. StoreHostSetting updates the existing HOST row of APPSET and
// succeeds only if a row changed. It does not insert a row, so after the delete the table still
// has no HOST row.
TEST_F(StartPageDataTest, StoringAServerNeedsAHostRow) {
    ASSERT_TRUE(data::LoadSettings());
    ASSERT_TRUE(StoreHostSetting("127.0.0.1:8080"));
    EXPECT_EQ(testsupport::QueryLines(g_Database, "SELECT SETS FROM APPSET WHERE ITEM = 'HOST'"),
              (std::vector<std::string>{"127.0.0.1:8080"}));
    // Without a HOST row the update changes nothing: that is a failure.
    ASSERT_TRUE(g_Database.Exec("DELETE FROM APPSET WHERE ITEM = 'HOST'"));
    EXPECT_FALSE(StoreHostSetting("127.0.0.1:9090"));
    EXPECT_TRUE(testsupport::QueryLines(g_Database, "SELECT SETS FROM APPSET WHERE ITEM = 'HOST'").empty());
}

}  // namespace
