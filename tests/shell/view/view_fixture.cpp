/*
 * Builds the shared setup for the view tests: one QApplication for the program, a frame double
 * whose actions are keyed and named by command id, favourite rows, and the fake server's data.
 * ViewTest::SetUp opens the fixture database, loads the helper library from the program directory,
 * points the HOST setting at the loopback server, fixes the close dates and fills in the stocks.
 * TearDown undoes each of these after waiting for synchronisation to end. StartView shows the view
 * before running its initial update, and ShowChart waits out the stock's synchronisation before
 * switching to the chart.
 */
#include "tests/shell/view/view_fixture.h"

#include <QSignalSpy>
#include <filesystem>

#include "core/data/data_center.h"
#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/settings.h"
#include "exchange/fetch/helper_library.h"
#include "exchange/fetch/program_directory.h"
#include "exchange/sync/exchange_state.h"
#include "shell/panes/screen_set.h"
#include "shell/view/command_rules.h"
#include "tests/support/fake_data_fixture.h"
#include "tests/support/fixture_db.h"

namespace viewtest {

void EnsureApplication() {
    // QApplication keeps argc and argv by reference, so they are statics that outlive it. The
    // object is made only when none exists.
    static int argc = 1;
    static char name[] = "view_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance()) new QApplication(argc, argv);
}

FakeFrame::FakeFrame() {
    EnsureApplication();
    for (int id : ViewCommandIds()) {
        // Each action is a child of owner and goes when the frame does. Its ID_ name is what
        // MenuAction in the command tests matches.
        auto* action = new QAction(&owner);
        action->setObjectName(QStringLiteral("ID_%1").arg(id));
        actions[id] = action;
    }
}

QAction* FakeFrame::CommandAction(int id) {
    auto it = actions.find(id);
    // Any id outside ViewCommandIds gives null.
    return it == actions.end() ? nullptr : it->second;
}

void AddFavouriteRow(const std::string& market, const std::string& code, int version) {
    testsupport::SecretRow row;
    row.market = market;
    row.code = code;
    row.version = version;
    testsupport::AddSecret(row);
}

loopback::DataFixture ViewServerFixture() {
    loopback::DataFixture f = testsupport::DefaultFakeDataFixture();
    // The server's newest close, 20100108, is later than SZ000001's last stored bar of 20100105,
    // so a synchronisation has newer data to fetch.
    f.latestClose = 20100108;
    f.daily["SS600000"] = loopback::ParseBars("20100108 10.40 10.80 10.30 10.60 14000\n");
    // This is the pool entry that the stock-pool test imports, which adds SS000001 as a fourth
    // favourite.
    f.pools["vpool"].entries.push_back({"3", "20100105", "000001", "上证指数", "1", "1", "1", "1", "SS"});
    f.daily["SS000001"] = loopback::ParseBars(
        "20100107 3000.00 3050.00 2990.00 3020.00 900000\n"
        "20100108 3020.00 3080.00 3010.00 3070.00 950000\n");
    return f;
}

void ViewTest::SetUp() {
    EnsureApplication();
    g_Database.Close();
    platform::InstallUserMessageService(&messages);
    data::ReadVersionInfo();
    ASSERT_TRUE(testsupport::OpenFixtureDatabase());
    fetch::SetProgramDirectoryOverride(std::filesystem::path(QUESSA_DIR));
    ASSERT_TRUE(fetch::LoadHelperLibrary());
    // HOST points synchronisation at the loopback server made for this test.
    g_Settings.Replace({{"HOST", server.Host()}});
    g_LatestCloseDate = 20100108;
    g_CleanToDate = 20091231;
    g_ScreenSet = CScreenSet{};
    // This loads the same placeholder stock that TearDown loads, so each test starts from it.
    ASSERT_TRUE(g_DataCenter.LoadStock("000000", "XX"));

    testsupport::AddStockCodes(
        "SS 000001 上证指数 SZZS 0\n"
        "SS 600000 浦发银行 PFYH 1\n"
        "SZ 000001 平安银行 PAYH 1\n"
        "SZ 000002 万科Ａ WKA 1\n");
    testsupport::AddDailyBars("SS", "600000", testsupport::MakeBarLines(200, 20090101));
    testsupport::AddDailyBars("SZ", "000001",
                              "20100104 20.00 20.50 19.80 20.10 5000\n"
                              "20100105 20.10 20.20 19.70 19.90 6000\n");
    for (const char* stock : {"SS600000", "SZ000001", "SZ000002"}) {
        testsupport::SecretRow row;
        row.market = std::string(stock, 2);
        row.code = std::string(stock + 2);
        row.version = 1106;
        if (row.code == "600000") row.report = "浦发银行的策略报告";
        testsupport::AddSecret(row);
    }
    g_Database.Run("UPDATE SECRET SET INDI = '买入' WHERE CODE = '600000'");
}

void ViewTest::TearDown() {
    // The test waits for synchronisation to end before the view is destroyed and the database is
    // closed under it.
    if (view) WaitSyncIdle();
    view.reset();
    g_DataCenter.LoadStock("000000", "XX");
    g_DataCenter.LoadStrategy();
    fetch::FreeHelperLibrary();
    fetch::SetProgramDirectoryOverride(std::nullopt);
    g_Settings.Clear();
    g_Database.Close();
    g_LatestCloseDate = 0;
    g_CleanToDate = 0;
    g_ScreenSet = CScreenSet{};
    platform::InstallUserMessageService(nullptr);
}

void ViewTest::StartView() {
    view = std::make_unique<CTarnwickView>(&frame);
    view->resize(800, 600);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // The initial update comes only after the window is exposed. It starts the first
    // synchronisation, which is waited out next.
    view->OnInitialUpdate();
    ASSERT_TRUE(WaitSyncIdle());
}

bool ViewTest::WaitSyncIdle(int timeoutMs) {
    return QTest::qWaitFor([this] { return view->SyncRunnerIdle() && !view->Syncing(); }, timeoutMs);
}

void ViewTest::ShowChart(const std::string& code, const std::string& market) {
    view->ShowStock(code, market);
    ASSERT_TRUE(WaitSyncIdle());
    // The spy is made before the mode switch so that a paint during SetViewMode is not missed.
    QSignalSpy painted(view.get(), &CTarnwickView::Painted);
    view->SetViewMode(1);
    ASSERT_TRUE(painted.wait(5000));
}

void ViewTest::KeepScreenshot(QWidget* widget, const std::string& name) {
    widget->grab().save(QStringLiteral(TW_ARTEFACT_DIR "/%1.png").arg(QString::fromStdString(name)));
}

}  // namespace viewtest
