// A crash after the embedded browser has started still leaves a report: the
// browser engine must not take the fault signals over. The crash happens in
// a child run of this program, started with kChildMode.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QSignalSpy>
#include <QWebEngineView>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <string>

#include "platform/process_launch.h"
#include "shell/app/crash_reporter.h"
#include "shell/app/startup_support.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr char kChildMode[] = "--crash-after-browser";
// The child's exit code when no browser can run here.
constexpr int kNoBrowser = 77;
constexpr int kNoReporter = 3;

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The command lines of this process's children (the browser's helper
// processes), one a line: they show the flags the engine started with.
std::string ChildCommandLines() {
    std::string lines;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string stat = ReadText(entry.path() / "stat");
        const auto close = stat.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream fields(stat.substr(close + 1));
        std::string state;
        long parent = 0;
        if (!(fields >> state >> parent) || parent != ::getpid()) continue;
        std::string line = ReadText(entry.path() / "cmdline");
        for (char& c : line)
            if (c == '\0') c = ' ';
        lines += line + "\n";
    }
    return lines;
}

// The child: reporter, then a page in the browser, then a fault. The
// engine's helper command lines go to <directory>/engine.txt.
int CrashAfterBrowser(int argc, char** argv, const fs::path& directory) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // Tests run as root, where the browser refuses its sandbox.
    ::setenv("QTWEBENGINE_DISABLE_SANDBOX", "1", 1);
    ::setenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --no-sandbox --disable-background-networking", 1);
    app::KeepFaultHandlersFromBrowser();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication application(argc, argv);

    app::CrashReporterConfig config = app::DefaultCrashReporterConfig("1.1.0.6");
    config.directory = directory / "crashes";
    std::string error;
    if (!app::InstallCrashReporter(config, &error)) return kNoReporter;

    QWebEngineView view;
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    view.setHtml("<html><body>news</body></html>");
    if (!loaded.wait(60000) || !loaded.at(0).at(0).toBool()) return kNoBrowser;
    std::ofstream(directory / "engine.txt") << ChildCommandLines();
    ::raise(SIGSEGV);
    return 0;
}

TEST(CrashReporter, CrashAfterTheBrowserStartedStillWritesAReport) {
    testsupport::TempDir dir;
    const fs::path crashes = dir / "crashes";
    std::promise<int> ended;
    auto status = ended.get_future();
    const auto child = platform::LaunchChild(fs::read_symlink("/proc/self/exe"), {kChildMode, dir.path().string()},
                                             [&ended](int s) { ended.set_value(s); });
    ASSERT_TRUE(child.has_value());
    if (status.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
        ::kill(*child, SIGKILL);
        status.wait();
        FAIL() << "the child did not end";
    }
    const int s = status.get();
    if (WIFEXITED(s) && WEXITSTATUS(s) == kNoBrowser) GTEST_SKIP() << "the embedded browser cannot start here";
    ASSERT_FALSE(WIFEXITED(s) && WEXITSTATUS(s) == kNoReporter) << "reporter not installed";
    // The engine got the flag that keeps its hands off the fault signals.
    EXPECT_NE(dir.ReadFile("engine.txt").find("--disable-in-process-stack-traces"), std::string::npos)
        << dir.ReadFile("engine.txt");
    EXPECT_TRUE(WIFSIGNALED(s) && WTERMSIG(s) == SIGSEGV) << "wait status " << s;
    const auto reports = app::PendingCrashReports(crashes);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(app::CrashReportText(reports.front()).find("signal: 11\n"), std::string::npos);
}

TEST(BrowserFlags, TheFlagIsAppendedOnce) {
    struct Case {
        const char* existing;
        const char* flags;
    };
    const Case cases[] = {
        // existing value                               flags handed to the browser
        {"", "--disable-in-process-stack-traces"},
        {"--no-sandbox", "--no-sandbox --disable-in-process-stack-traces"},
        {"--a ", "--a --disable-in-process-stack-traces"},
        {"--disable-in-process-stack-traces --a", "--disable-in-process-stack-traces --a"},
        {"--disable-in-process-stack-traces-x",
         "--disable-in-process-stack-traces-x --disable-in-process-stack-traces"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.existing);
        EXPECT_EQ(app::BrowserFlagsKeepingFaultHandlers(c.existing), c.flags);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], kChildMode) == 0) return CrashAfterBrowser(1, argv, argv[2]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
