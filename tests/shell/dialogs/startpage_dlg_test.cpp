// The start page window against the fake data server, offscreen: what the
// user sees after each step, and what reaches the server and the database.
#include "shell/dialogs/startpage_dlg.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimer>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/settings.h"
#include "exchange/fetch/helper_library.h"
#include "exchange/fetch/program_directory.h"
#include "exchange/sync/exchange_state.h"
#include "exchange/sync/worker_launcher.h"
#include "platform/user_message.h"
#include "tests/support/fake_data_fixture.h"
#include "tests/support/fixture_db.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_app.h"
#include "tools/loopback_server/data_server.h"

namespace {

constexpr int kWaitMs = 20000;

// QLabel's own rule for taking its text as rich text.
bool ReadsAsRichText(const QLabel* label) {
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// The menu's items as "text" with " *" for the check mark.
using MenuLines = std::vector<std::string>;

class StartPageWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::EnsureWidgetApplication();
        g_Database.Close();
        platform::InstallUserMessageService(&messages);
        data::ReadVersionInfo();
        ASSERT_TRUE(testsupport::OpenFixtureDatabase());
        ASSERT_TRUE(data::LoadSettings());
        SetHost(server.Host());
        fetch::SetProgramDirectoryOverride(std::filesystem::path(QUESSA_DIR));
        ASSERT_TRUE(fetch::LoadHelperLibrary());
        g_LatestCloseDate = 0;
        g_HostList.clear();
        g_NewsList.clear();
    }
    void TearDown() override {
        page.reset();
        fetch::FreeHelperLibrary();
        fetch::SetProgramDirectoryOverride(std::nullopt);
        g_Database.Close();
        g_Settings.Clear();
        g_HostList.clear();
        g_NewsList.clear();
        platform::InstallUserMessageService(nullptr);
    }

    static void SetHost(const std::string& host) {
        ASSERT_TRUE(g_Database.Run("UPDATE APPSET SET SETS = ? WHERE ITEM = 'HOST'", {host}));
        ASSERT_TRUE(data::LoadSettings());
    }

    QPushButton* Button(const char* name) { return page->findChild<QPushButton*>(name); }
    std::string Status() { return page->findChild<QLabel*>("IDC_1036")->text().toStdString(); }
    // "start sync server text", 1 enabled.
    std::string Buttons() {
        return std::string(Button("IDC_1038")->isEnabled() ? "1" : "0") +
               (Button("IDC_1037")->isEnabled() ? "1" : "0") + (Button("IDC_1050")->isEnabled() ? "1 " : "0 ") +
               Button("IDC_1038")->text().toStdString();
    }

    void Open() {
        page = std::make_unique<CStartpageDlg>();
        page->show();
    }
    // Waits for the server check's outcome (the page starts it after a second).
    bool CheckEnded() {
        return QTest::qWaitFor([this] { return Button("IDC_1038")->isEnabled(); }, kWaitMs);
    }

    // Opens the server menu, notes its items, and chooses the item (0 for none).
    MenuLines ChooseFromServerMenu(int item) {
        MenuLines lines;
        QTimer::singleShot(0, [&lines, item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (menu == nullptr) return;
            for (QAction* a : menu->actions()) lines.push_back(a->text().toStdString() + (a->isChecked() ? " *" : ""));
            if (item == 0) {
                menu->close();
                return;
            }
            menu->setActiveAction(menu->actions().at(item - 1));
            QTest::keyClick(menu, Qt::Key_Return);
        });
        Button("IDC_1050")->click();
        return lines;
    }

    testsupport::TempDir dir;
    testsupport::ScopedWorkingDir cwd{dir.path()};
    platform::RecordingMessageService messages;
    loopback::DataServer server{testsupport::DefaultFakeDataFixture(), std::chrono::seconds(120)};
    std::unique_ptr<CStartpageDlg> page;
};

TEST_F(StartPageWindowTest, OpensWithItsButtonsDisabledAndChecksAfterASecond) {
    QElapsedTimer clock;
    clock.start();
    Open();
    EXPECT_EQ(page->objectName(), "IDD_195");
    EXPECT_EQ(page->windowTitle(), "Veltram");
    EXPECT_EQ(Buttons(), "000 登录");
    EXPECT_TRUE(Button("IDCANCEL")->isEnabled());
    EXPECT_TRUE(page->StartTimer().isActive());
    EXPECT_TRUE(page->StartTimer().isSingleShot());
    EXPECT_EQ(page->StartTimer().interval(), 1000);
    // Not before: half a second of the event loop asks the server nothing.
    QTest::qWait(500);
    EXPECT_TRUE(server.RequestsFor("login.php").empty());
    EXPECT_EQ(Buttons(), "000 登录");
    ASSERT_TRUE(QTest::qWaitFor([this] { return !server.RequestsFor("login.php").empty(); }, kWaitMs));
    EXPECT_GE(clock.elapsed(), 950);  // a coarse timer may fire up to 5 % early
    ASSERT_TRUE(CheckEnded());
    EXPECT_EQ(Buttons(), "111 登录");
    EXPECT_EQ(Status(), "服务器最新收盘数据 2010-01-05 ★数据需要同步★");
    // The whole line shows on one line: none of it wraps.
    auto* status = page->findChild<QLabel*>("IDC_1036");
    EXPECT_LE(QFontMetrics(status->font()).horizontalAdvance(status->text()), status->contentsRect().width());
    page->grab().save(QString(TW_ARTEFACT_DIR) + "/start_page.png");
}

// A worker that cannot be started is reported in the status line, and the
// page is left usable as after that worker's failure.
TEST_F(StartPageWindowTest, AWorkerThatCannotStartLeavesThePageUsable) {
    testsupport::AddDailyBars("SZ", "000001", "20100104 20.00 20.50 19.80 20.10 5000\n");
    testsupport::AddSecret({"SZ", "000001", 1106, {}, {}, {}, {}});
    struct Case {
        const char* name;
        int refused;  // the worker start that fails: 1 server check, 2 code update, 3 data sync
        const char* buttons;
    };
    const Case cases[] = {
        // name             refused  buttons afterwards
        {"server check", 1, "101 离线使用"},
        {"code update", 2, "101 登录"},
        {"data sync", 3, "111 登录"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open();
        int starts = 0;
        page->SetWorkerStarter([&starts, &c](std::function<void()> routine) {
            return ++starts < c.refused && exchange::Workers().Start(std::move(routine));
        });
        if (c.refused > 1) {
            ASSERT_TRUE(CheckEnded());
            Button("IDC_1037")->click();
        }
        ASSERT_TRUE(QTest::qWaitFor([this] { return Button("IDC_1038")->isEnabled(); }, kWaitMs));
        EXPECT_EQ(starts, c.refused);
        EXPECT_EQ(Status(), exchange::kWorkerNotStartedText);
        EXPECT_EQ(Buttons(), c.buttons);
        EXPECT_NE(page->cursor().shape(), Qt::WaitCursor);
        page.reset();
    }
}

// Report texts carry the server's stock names: markup in them is shown as
// it stands, never read as rich text.
TEST_F(StartPageWindowTest, StatusTextsShowAsTheyCame) {
    Open();
    const std::string text = "正在下载日线数据：000001 <b>平安</b>银行&lt;";
    page->SetStatusText(text);
    auto* status = page->findChild<QLabel*>("IDC_1036");
    EXPECT_EQ(Status(), text);
    EXPECT_FALSE(ReadsAsRichText(status));
}

TEST_F(StartPageWindowTest, WithoutFavouritesTheSyncClosesThePageAsStart) {
    Open();
    ASSERT_TRUE(CheckEnded());
    QSignalSpy accepted(page.get(), &QDialog::accepted);
    Button("IDC_1037")->click();
    ASSERT_TRUE(accepted.wait(kWaitMs));
    EXPECT_EQ(page->result(), QDialog::Accepted);
    EXPECT_EQ(server.RequestsFor("code.php").size(), 1u);
    EXPECT_TRUE(server.RequestsFor("daily.php").empty());
}

TEST_F(StartPageWindowTest, UpToDateFavouritesEndTheSyncAtOnce) {
    testsupport::AddDailyBars("SZ", "000001", "20100105 20.00 20.50 19.80 20.10 5000\n");
    testsupport::AddSecret({"SZ", "000001", 1106, {}, {}, {}, {}});
    Open();
    ASSERT_TRUE(CheckEnded());
    Button("IDC_1037")->click();
    ASSERT_TRUE(QTest::qWaitFor([this] { return Status() == "日线数据同步更新完毕。"; }, kWaitMs));
    EXPECT_EQ(Buttons(), "111 登录");
    EXPECT_TRUE(server.RequestsFor("divid.php").empty());
    EXPECT_TRUE(page->isVisible());
}

TEST_F(StartPageWindowTest, ServerMenuChecksTheCurrentHostAndShowsAtMostFive) {
    Open();
    ASSERT_TRUE(CheckEnded());
    // The server check's list: the fixture's two hosts, neither current.
    EXPECT_EQ(ChooseFromServerMenu(0), (MenuLines{"电信服务器", "网通服务器"}));
    g_HostList.clear();
    for (int i = 1; i <= 7; ++i)
        g_HostList.push_back({i, "127.0.0.1:" + std::to_string(i), "服务器" + std::to_string(i)});
    g_HostList[2].addr = data::GetSetting("HOST");
    EXPECT_EQ(ChooseFromServerMenu(0), (MenuLines{"服务器1", "服务器2", "服务器3 *", "服务器4", "服务器5"}));
    EXPECT_EQ(page->servers().size(), 7u);
}

TEST_F(StartPageWindowTest, ChoosingAServerWithoutAHostRowChangesNothing) {
    Open();
    ASSERT_TRUE(CheckEnded());
    ASSERT_TRUE(g_Database.Exec("DELETE FROM APPSET WHERE ITEM = 'HOST'"));
    ChooseFromServerMenu(2);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !messages.Shown().empty(); }, kWaitMs));
    EXPECT_EQ(messages.ShownTexts(), (std::vector<std::string>{"不可预知的错误，数据库无法访问！"}));
    EXPECT_EQ(Buttons(), "111 登录");
    EXPECT_EQ(server.RequestsFor("login.php").size(), 1u);  // no new check
}

TEST_F(StartPageWindowTest, AfterAFailedCheckSwitchingToAServerThatAnswersEnablesTheSync) {
    SetHost("127.0.0.1:1");
    ASSERT_TRUE(g_Database.Run("INSERT INTO HOST (ADDR, NETT, CMNT) VALUES (?, 1, '测试服务器')", {server.Host()}));
    Open();
    ASSERT_TRUE(CheckEnded());
    EXPECT_EQ(Buttons(), "101 离线使用");
    EXPECT_EQ(Status(), "服务器无法访问，请切换至其他服务器。");
    EXPECT_EQ(ChooseFromServerMenu(1), (MenuLines{"测试服务器"}));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Buttons() == "111 登录"; }, kWaitMs));
    EXPECT_EQ(data::GetSetting("HOST"), server.Host());
}

}  // namespace
