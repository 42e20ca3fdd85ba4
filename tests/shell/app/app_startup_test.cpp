// Start-up and exit of the whole program in this process, offscreen: a
// program directory with the helper library and a stub updater, a data
// directory as working directory, the fake data server as HOST, and a
// "user" who presses the start page's buttons once they are enabled.
// Every case runs in its own process (start-up runs once per process).
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <QApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "exchange/fetch/helper_library.h"
#include "exchange/fetch/program_directory.h"
#include "platform/fixed_addresses.h"
#include "platform/text_encoding.h"
#include "platform/update_block.h"
#include "platform/user_message.h"
#include "shell/app/process_objects.h"
#include "shell/app/single_instance.h"
#include "shell/app/tarnwick_app.h"
#include "shell/app/update_handover.h"
#include "shell/dialogs/startpage_dlg.h"
#include "shell/frame/main_frame.h"
#include "tests/support/fake_data_fixture.h"
#include "tests/support/temp_dir.h"
#include "tests/support/widget_app.h"
#include "tools/loopback_server/data_server.h"

namespace {

namespace fs = std::filesystem;
// Upper bound in milliseconds for each wait on a button, the updater's log or the instance mark;
// reaching it fails the case instead of letting it hang.
constexpr int kWaitMs = 20000;

// A missing file gives an empty string, which is how UpdaterLog shows an updater that never ran.
std::string ReadText(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Finds the main frame among the top-level widgets by its dynamic type; nullptr means no such
// window exists.
CMainFrame* ShownFrame() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* frame = dynamic_cast<CMainFrame*>(widget)) return frame;
    return nullptr;
}

// Runs the action on the start page once start-up has shown it.
void OnStartPage(std::function<void(CStartpageDlg&)> action) {
    // A zero-delay timer fires at the next turn of the event loop, which the cases expect to be
    // the modal start page's loop inside InitInstance, so the action must be queued before
    // InitInstance is called.
    QTimer::singleShot(0, [action] {
        // If the active modal widget is not the start page, the failure is recorded and nothing is
        // pressed.
        auto* page = dynamic_cast<CStartpageDlg*>(QApplication::activeModalWidget());
        if (page == nullptr) {
            ADD_FAILURE() << "no start page";
            return;
        }
        action(*page);
    });
}

// Looks the button up by object name, so the names used here must match the start page's; a wrong
// name gives nullptr.
QPushButton* Button(CStartpageDlg& page, const char* name) { return page.findChild<QPushButton*>(name); }

// Presses the button once it is enabled; gives up with 取消 after a while.
void PressWhenEnabled(CStartpageDlg& page, const char* name) {
    QPushButton* button = Button(page, name);
    // qWaitFor keeps processing events while it waits, so the start page's own work can run and
    // enable the button.
    if (!QTest::qWaitFor([button] { return button->isEnabled(); }, kWaitMs)) {
        ADD_FAILURE() << name << " never enabled";
        // Rejecting closes the modal page, so InitInstance returns and the case ends with a
        // failure instead of blocking.
        page.reject();
        return;
    }
    button->click();
}

// Each case gets a private temporary tree: run, state and config back the XDG variables, bin is
// the program directory and data the working directory, plus a per-process update block name and a
// running fake data server.
class StartupTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::EnsureWidgetApplication();
        fs::create_directories(dir / "run");
        // Qt expects an XDG_RUNTIME_DIR that only its owner can use.
        fs::permissions(dir / "run", fs::perms::owner_all);
        fs::create_directories(dir / "bin");
        fs::create_directories(data);
        ::setenv("XDG_RUNTIME_DIR", (dir / "run").c_str(), 1);
        ::setenv("XDG_STATE_HOME", (dir / "state").c_str(), 1);
        ::setenv("XDG_CONFIG_HOME", (dir / "config").c_str(), 1);
        ::setenv("TARNWICK_UPDATE_BLOCK", block.c_str(), 1);
        ::setenv("CHILD_STUB_LOG", (dir / "updater.log").c_str(), 1);
        ::unsetenv("TARNWICK_UPDATE_LIST_URL");
        // The stub updater is linked into the program directory under the name fennlow;
        // CHILD_STUB_LOG tells it where to write, so UpdaterLog shows whether it was started and
        // by which process.
        fs::create_symlink(CHILD_STUB, dir / "bin" / "fennlow");
        // Start-up takes its program directory, and with it the helper library and the updater,
        // from dir/bin until TearDown resets the override.
        fetch::SetProgramDirectoryOverride(dir / "bin");
        // Every message start-up shows goes to the recorder, which answers without a dialog and
        // lets each case compare the exact texts.
        platform::InstallUserMessageService(&messages);
    }
    void TearDown() override {
        // Closed whatever state the case left it in, so the next case's start-up opens it afresh.
        g_Database.Close();
        fetch::SetProgramDirectoryOverride(std::nullopt);
        platform::InstallUserMessageService(nullptr);
        ::shm_unlink(block.c_str());
    }

    // A symlink under the helper library's file name, so the built library is used in place.
    void InstallHelperLibrary(const fs::path& library) {
        fs::create_symlink(library, dir / "bin" / fetch::kHelperLibraryFile);
    }

    // A database made by the program's own data layer, HOST at the fake server.
    void PrepareDatabase() {
        // The data layer finds thedb.db3 in the working directory, so the database is made inside
        // data.
        testsupport::ScopedWorkingDir in(data);
        ASSERT_TRUE(data::OpenDatabase() && data::LoadSettings());
        // HOST points at the fake server, so start-up's server check reaches it.
        ASSERT_TRUE(g_Database.Run("UPDATE APPSET SET SETS = ? WHERE ITEM = 'HOST'", {server.Host()}));
        // Closed again so that InitInstance opens the database itself, as a real start does.
        g_Database.Close();
    }

    std::string UpdaterLog() { return ReadText(dir / "updater.log"); }
    // The block's content, or nothing when no block exists under this case's name.
    std::optional<std::string> Block() { return platform::ReadUpdateBlock(block); }

    testsupport::TempDir dir;
    const fs::path data = dir / "data";
    // The process id in the name keeps blocks of cases in separate processes apart.
    const std::string block = "/tw-app-test-" + std::to_string(::getpid());
    platform::RecordingMessageService messages;
    loopback::DataServer server{testsupport::DefaultFakeDataFixture(), std::chrono::seconds(120)};
};

// Each pass removes the previous library, installs its own and clears the recorder, so only that
// pass's single message is compared; a failed start must leave exit code 1, no frame and no block.
TEST_F(StartupTest, HelperLibraryMissingOrWithoutItsFunctionEndsStartUp) {
    struct Case {
        const char* name;
        const char* library;  // "" for none
        const char* text;
    };
    const Case cases[] = {
        // name                 library in the program directory      shown
        {"missing library", "", fetch::kHelperMissingText},
        {"missing function", NO_EXPORT_LIBRARY, fetch::kHelperFunctionMissingText},
    };
    PrepareDatabase();
    testsupport::ScopedWorkingDir in(data);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // filesystem::remove returns false on a missing file, so the first pass is not disturbed.
        fs::remove(dir / "bin" / fetch::kHelperLibraryFile);
        if (*c.library) InstallHelperLibrary(c.library);
        messages.Clear();
        EXPECT_FALSE(theApp.InitInstance());
        EXPECT_EQ(theApp.ExitInstance(), 1);
        EXPECT_EQ(messages.ShownTexts(), std::vector<std::string>{c.text});
        EXPECT_EQ(ShownFrame(), nullptr);
        EXPECT_FALSE(Block());
    }
}

TEST_F(StartupTest, UnusableDatabasePathEndsStartUp) {
    InstallHelperLibrary(QUESSA_LIBRARY);
    // A directory where the database file belongs makes opening fail while the helper library is
    // present, so only the database message appears.
    fs::create_directories(data / "thedb.db3");  // a directory where the file should be
    testsupport::ScopedWorkingDir in(data);
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(theApp.ExitInstance(), 1);
    EXPECT_EQ(messages.ShownTexts(), std::vector<std::string>{"无法打开或创建本地配置信息数据库！"});
    EXPECT_EQ(ShownFrame(), nullptr);
}

// A cancelled start page fails InitInstance, yet exit returns 0, since it was the user's choice;
// neither frame, block, updater nor crash directory appears.
TEST_F(StartupTest, CancelledStartPageLeavesNoWindowBlockOrUpdater) {
    InstallHelperLibrary(QUESSA_LIBRARY);
    PrepareDatabase();
    testsupport::ScopedWorkingDir in(data);
    OnStartPage([](CStartpageDlg& page) { Button(page, "IDCANCEL")->click(); });
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_EQ(ShownFrame(), nullptr);
    EXPECT_FALSE(Block());
    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_EQ(UpdaterLog(), "");
    EXPECT_FALSE(fs::exists(dir / "state" / "tarnwick" / "crashes"));  // no crash reporter either
}

// The full path: the page is confirmed, the frame shown, the block written, the updater started by
// this process, login sent, and then close and exit remove the block and close the database.
TEST_F(StartupTest, NormalStartHandsOverToTheUpdaterAndExitRemovesTheBlock) {
    InstallHelperLibrary(QUESSA_LIBRARY);
    PrepareDatabase();
    testsupport::ScopedWorkingDir in(data);

    OnStartPage([](CStartpageDlg& page) { PressWhenEnabled(page, "IDC_1038"); });
    ASSERT_TRUE(theApp.InitInstance());
    CMainFrame* frame = ShownFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_TRUE(fs::exists(data / "thedb.db3"));

    const std::string request = app::UpdateRequestText(platform::kUpdateListUrl, platform::kFullInstallerUrl);
    EXPECT_EQ(request,
              "md5list=https://update.morvathsoft.example/2/md5list.txt\r\n"
              "failure=https://update.morvathsoft.example/setup2.rar\r\ncaption=Veltram -在线升级程序");
    // The block holds the request in GBK, so it is compared with the converted text.
    EXPECT_EQ(Block(), platform::Utf8ToGbk(request));

    // The stub updater writes its parent's id: ours.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !UpdaterLog().empty(); }, kWaitMs));
    EXPECT_EQ(UpdaterLog(), std::to_string(::getpid()) + "\n");

    const auto logins = server.RequestsFor("login.php");
    ASSERT_FALSE(logins.empty());
    // Every login.php request, however many were made, must carry vrsn=1106.
    for (const auto& login : logins) EXPECT_EQ(loopback::ParseQuery(login.query)["vrsn"], "1106");

    // The frame is closed before exit; afterwards the log still holds a single line, so exit does
    // not start the updater a second time.
    frame->close();
    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_FALSE(Block());
    EXPECT_FALSE(g_Database.IsOpen());
    EXPECT_EQ(UpdaterLog(), std::to_string(::getpid()) + "\n");  // started once
}

// With another instance's mark listening, this start still runs its start page and server check,
// then shows the already-running message, raises the first instance once and ends without frame,
// block or updater.
TEST_F(StartupTest, SecondStartRaisesTheFirstAfterItsOwnStartPage) {
    InstallHelperLibrary(QUESSA_LIBRARY);
    PrepareDatabase();
    // The first instance's mark.
    app::InstanceMark first;
    int raised = 0;
    // The callback counts how often this mark is asked to raise its instance.
    ASSERT_TRUE(first.Listen(app::InstanceSocketPath(QString::fromStdString(g_ProductName)), [&raised] { ++raised; }));

    testsupport::ScopedWorkingDir in(data);
    OnStartPage([](CStartpageDlg& page) { PressWhenEnabled(page, "IDC_1038"); });
    EXPECT_FALSE(theApp.InitInstance());
    EXPECT_FALSE(server.RequestsFor("login.php").empty());
    EXPECT_EQ(messages.ShownTexts(), std::vector<std::string>{"Veltram策略大师已经在运行了"});
    EXPECT_TRUE(QTest::qWaitFor([&raised] { return raised == 1; }, kWaitMs));
    EXPECT_EQ(ShownFrame(), nullptr);
    EXPECT_FALSE(Block());
    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_EQ(UpdaterLog(), "");
}

TEST_F(StartupTest, CancelWhileTheServerCheckWaitsEndsCleanly) {
    InstallHelperLibrary(QUESSA_LIBRARY);
    PrepareDatabase();
    loopback::ScriptedAnswer slow;
    slow.delay = std::chrono::milliseconds(1500);
    // Only login.php answers are delayed, by 1.5 seconds, long enough for the cancel below to land
    // while the request is still open.
    server.Script("login.php", slow);

    testsupport::ScopedWorkingDir in(data);
    // The wait for the login request makes sure the cancel comes after the worker has sent it.
    OnStartPage([this](CStartpageDlg& page) {
        // 取消 while the worker waits for the answer.
        if (!QTest::qWaitFor([this] { return !server.RequestsFor("login.php").empty(); }, kWaitMs))
            ADD_FAILURE() << "no server check";
        Button(page, "IDCANCEL")->click();
    });
    EXPECT_FALSE(theApp.InitInstance());
    // The worker's late report finds no window; exit waits for it before
    // the database closes.
    EXPECT_EQ(theApp.ExitInstance(), 0);
    EXPECT_FALSE(g_Database.IsOpen());
    // A separate connection reopens the file after exit; SQLite's integrity_check answers a single
    // row reading ok when the file is intact.
    Database check;
    ASSERT_TRUE(check.Open((data / "thedb.db3").string()));
    auto rows = check.QueryText("PRAGMA integrity_check");
    ASSERT_TRUE(rows && !rows->empty());
    EXPECT_EQ(rows->front()[0].value_or(""), "ok");
}

}  // namespace
