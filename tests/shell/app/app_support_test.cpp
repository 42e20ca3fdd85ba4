#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <thread>

#include "core/data/settings.h"
#include "exchange/sync/exchange_state.h"
#include "exchange/sync/worker_launcher.h"
#include "platform/fixed_addresses.h"
#include "platform/text_encoding.h"
#include "platform/update_block.h"
#include "platform/user_message.h"
#include "shell/app/crash_reporter.h"
#include "shell/app/update_handover.h"
#include "tests/support/temp_dir.h"
#include "tools/loopback_server/http_server.h"

namespace {

namespace fs = std::filesystem;

app::CrashReporterConfig TestConfig(const fs::path& directory) {
    app::CrashReporterConfig config = app::DefaultCrashReporterConfig("1.1.0.6");
    config.directory = directory;
    return config;
}

TEST(CrashReporter, FaultWritesAPrivateReportAndTheProcessStillDies) {
    testsupport::TempDir dir;
    const fs::path crashes = dir / "crashes";
    EXPECT_EXIT(
        {
            std::string error;
            if (!app::InstallCrashReporter(TestConfig(crashes), &error)) std::exit(3);
            ::raise(SIGSEGV);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    struct stat info {};
    ASSERT_EQ(::stat(crashes.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    const auto reports = app::PendingCrashReports(crashes);
    ASSERT_EQ(reports.size(), 1u);
    const std::string text = app::CrashReportText(reports.front());
    EXPECT_EQ(text.rfind("application: Veltram\nversion: 1.1.0.6\nsubject: Veltramv2 错误报告\n", 0), 0u) << text;
    // Sent, not a fault: the code says so (SI_TKILL).
    EXPECT_NE(text.find("signal: 11\ncode: -6\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nframes:\n0x"), std::string::npos) << text;
}

// Writes a report as a fault in a child process does: a write to the
// address 0x10. The report's path, or empty when none was left.
fs::path CrashAtAddress0x10(const fs::path& crashes) {
    EXPECT_EXIT(
        {
            std::string error;
            if (!app::InstallCrashReporter(TestConfig(crashes), &error)) std::exit(3);
            volatile std::uintptr_t where = 0x10;
            *reinterpret_cast<volatile int*>(where) = 1;
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const auto reports = app::PendingCrashReports(crashes);
    EXPECT_EQ(reports.size(), 1u);
    return reports.empty() ? fs::path() : reports.front();
}

TEST(CrashReporter, ReportCarriesTheFaultAddressTheFramesAndThenTheLoadMap) {
    testsupport::TempDir dir;
    const fs::path report = CrashAtAddress0x10(dir / "crashes");
    ASSERT_FALSE(report.empty());
    // The frames go first, so a second fault or a kill while the map is
    // copied still leaves them.
    const std::string raw = dir.ReadFile(fs::relative(report, dir.path()).string());
    const auto rawFrames = raw.find("\nframes: ");
    const auto rawMaps = raw.find("\nmaps:\n");
    ASSERT_NE(rawFrames, std::string::npos);
    ASSERT_NE(rawMaps, std::string::npos);
    EXPECT_LT(rawFrames, rawMaps);

    const std::string text = app::CrashReportText(report);
    // SEGV_MAPERR at the address written to.
    EXPECT_NE(text.find("signal: 11\ncode: 1\naddress: 0x10\nframes:\n0x"), std::string::npos) << text;
    // The map names this program, so the frames can be placed.
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    const auto maps = text.find("\nmaps:\n");
    ASSERT_NE(maps, std::string::npos) << text;
    EXPECT_NE(text.find(self, maps), std::string::npos) << text;
    EXPECT_EQ(text.find("\n\nmaps:"), std::string::npos);  // no blank line before the map
}

TEST(CrashReporter, AReportCutOffAfterItsFramesStillHoldsThem) {
    testsupport::TempDir dir;
    const fs::path report = CrashAtAddress0x10(dir / "crashes");
    ASSERT_FALSE(report.empty());
    const std::string raw = dir.ReadFile(fs::relative(report, dir.path()).string());
    const auto maps = raw.find("\nmaps:\n");
    ASSERT_NE(maps, std::string::npos);
    struct Case {
        const char* name;
        std::size_t size;
        bool framesLeft;
    };
    const Case cases[] = {
        // name                       bytes kept             a frame left
        {"cut before the map", maps, true},
        {"cut inside the last frame", maps - 1, true},
        {"cut at the frame count", raw.find("\nframes: ") + 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.WriteFile("cut.crash", raw.substr(0, c.size));
        const std::string text = app::CrashReportText(dir / "cut.crash");
        EXPECT_EQ(text.rfind("application: Veltram\n", 0), 0u) << text;
        EXPECT_EQ(text.find("\nframes:\n0x") != std::string::npos, c.framesLeft) << text;
        EXPECT_EQ(text.find("maps:"), std::string::npos) << text;
    }
}

volatile bool g_StopDescent = false;

// Uses up the calling thread's stack.
int Descend(int depth) {
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    if (g_StopDescent) return frame[0];
    return Descend(depth + 1) + frame[0];
}

TEST(CrashReporter, StackOverflowInAWorkerIsReported) {
    testsupport::TempDir dir;
    const fs::path crashes = dir / "crashes";
    EXPECT_EXIT(
        {
            std::string error;
            if (!app::InstallCrashReporter(TestConfig(crashes), &error)) std::exit(3);
            exchange::WorkerLauncher workers;
            workers.Start([] { Descend(0); });
            workers.JoinAll();
            std::exit(4);
        },
        ::testing::KilledBySignal(SIGSEGV), "");
    const auto reports = app::PendingCrashReports(crashes);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(app::CrashReportText(reports.front()).find("signal: 11\ncode: "), std::string::npos);
}

TEST(CrashReporter, RequestsToEndAreNoCrash) {
    testsupport::TempDir dir;
    EXPECT_EXIT(
        {
            std::string error;
            if (!app::InstallCrashReporter(TestConfig(dir / "crashes"), &error)) std::exit(3);
            ::raise(SIGTERM);
        },
        ::testing::KilledBySignal(SIGTERM), "");
    EXPECT_TRUE(app::PendingCrashReports(dir / "crashes").empty());
}

// Sets or unsets one environment variable for a scope.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST(CrashReporter, NoUsableHomeFolderNoReporter) {
    testsupport::TempDir dir;
    const std::string home = dir.path().string();
    const std::string missing = (dir / "gone").string();
    struct Case {
        const char* name;
        const char* state;  // XDG_STATE_HOME, nullptr: unset
        const char* home;   // HOME, nullptr: unset
        std::string directory;
    };
    const Case cases[] = {
        // name              XDG_STATE_HOME  HOME             crash directory
        {"state folder", "/s", nullptr, "/s/tarnwick/crashes"},
        {"home folder", nullptr, home.c_str(), home + "/.local/state/tarnwick/crashes"},
        {"relative state", "s", home.c_str(), home + "/.local/state/tarnwick/crashes"},
        {"no home", nullptr, nullptr, ""},
        {"relative home", nullptr, "home", ""},
        {"missing home", nullptr, missing.c_str(), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedVariable state("XDG_STATE_HOME", c.state);
        ScopedVariable homeVariable("HOME", c.home);
        EXPECT_EQ(app::DefaultCrashDirectory().string(), c.directory);
    }

    ScopedVariable state("XDG_STATE_HOME", nullptr);
    ScopedVariable noHome("HOME", nullptr);
    EXPECT_EXIT(
        {
            std::string error;
            const bool installed = app::InstallCrashReporter(app::DefaultCrashReporterConfig("1.1.0.6"), &error);
            std::exit(installed || error.empty() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(CrashReporter, PendingReportsAreRegularFilesNeverLinks) {
    testsupport::TempDir dir;
    fs::create_directories(dir / "crashes" / "3-3.crash");
    dir.WriteFile("crashes/1-1.crash", "application: Veltram\n");
    dir.WriteFile("secret", "not a report\n");
    fs::create_symlink(dir / "secret", dir / "crashes" / "2-2.crash");
    const auto reports = app::PendingCrashReports(dir / "crashes");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports.front().filename(), "1-1.crash");
    EXPECT_EQ(app::CrashReportText(reports.front()), "application: Veltram\n");
    EXPECT_EQ(app::CrashReportText(dir / "crashes" / "2-2.crash"), "");
}

TEST(CrashReporter, NothingLeavesWithoutConsentAndOnlyOverHttps) {
    testsupport::TempDir dir;
    loopback::HttpServer server;
    server.SetResponse("/crashrpt.php", loopback::HttpResponse::Of(200, "ok"));
    fs::create_directories(dir / "crashes");
    dir.WriteFile("crashes/1-1.crash", "application: Veltram\n");
    EXPECT_FALSE(app::UploadCrashReport(server.Url("/crashrpt.php"), dir / "crashes" / "1-1.crash"));

    platform::RecordingMessageService messages;
    platform::InstallUserMessageService(&messages);
    messages.Script({platform::MessageAnswer::No});
    app::OfferPendingCrashReports(TestConfig(dir / "crashes"));
    platform::InstallUserMessageService(nullptr);
    // The question names everything a report holds, the paths of the loaded
    // files (which may show the user's name) among them.
    EXPECT_EQ(messages.ShownTexts(),
              std::vector<std::string>{"程序上次运行时意外退出。是否将错误报告（含程序版本、出错时的调用栈和"
                                       "已加载文件的列表及其路径）发送给我们，以便改进程序？"});
    EXPECT_EQ(messages.Shown().front().buttons, platform::MessageButtons::YesNo);
    EXPECT_TRUE(app::PendingCrashReports(dir / "crashes").empty());  // declined reports are dropped
    EXPECT_TRUE(server.Requests().empty());
}

TEST(CrashReporter, AgreedReportsStayWhenNoWorkerCanSendThem) {
    testsupport::TempDir dir;
    fs::create_directories(dir / "crashes");
    dir.WriteFile("crashes/1-1.crash", "application: Veltram\n");
    platform::RecordingMessageService messages;
    platform::InstallUserMessageService(&messages);
    messages.Script({platform::MessageAnswer::Yes});
    exchange::Workers().SetThreadStarter([](std::function<void()>) -> std::thread {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    });
    app::OfferPendingCrashReports(TestConfig(dir / "crashes"));
    exchange::Workers().SetThreadStarter({});
    platform::InstallUserMessageService(nullptr);
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(app::PendingCrashReports(dir / "crashes").size(), 1u);  // offered again next time
}

// Plain http comes only from the override, and only to this machine.
TEST(UpdateHandOver, ListAddressOverrideTakesHttpsOrLoopbackHttp) {
    struct Case {
        const char* value;  // nullptr: unset
        const char* address;
    };
    const Case cases[] = {
        // override                          address handed over
        {nullptr, platform::kUpdateListUrl},
        {"http://127.0.0.1:18106/2/md5list.txt", "http://127.0.0.1:18106/2/md5list.txt"},
        {"http://localhost:18106/2/md5list.txt", "http://localhost:18106/2/md5list.txt"},
        {"http://[::1]:18106/2/md5list.txt", "http://[::1]:18106/2/md5list.txt"},
        {"https://mirror.example/2/md5list.txt", "https://mirror.example/2/md5list.txt"},
        {"http://mirror.example/2/md5list.txt", platform::kUpdateListUrl},
        {"http://127.0.0.1@mirror.example/2/md5list.txt", platform::kUpdateListUrl},
        {"file:///tmp/md5list.txt", platform::kUpdateListUrl},
        {"", platform::kUpdateListUrl},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "unset");
        if (c.value)
            ::setenv(platform::kUpdateListOverrideVariable, c.value, 1);
        else
            ::unsetenv(platform::kUpdateListOverrideVariable);
        EXPECT_EQ(app::UpdateListAddress(), c.address);
    }
    ::unsetenv(platform::kUpdateListOverrideVariable);
}

// No setting and no server answer chooses the list: with plain http to
// this machine in the data-server setting and in the server's host list,
// the block still names the build's https list.
TEST(UpdateHandOver, ListAddressComesFromNoSettingOrServerAnswer) {
    ::unsetenv(platform::kUpdateListOverrideVariable);
    g_Settings.Replace({{"HOST", "http://127.0.0.1:18106"}});
    g_HostList.push_back({0, "http://127.0.0.1:18106/2/md5list.txt", "loopback"});

    const std::string name = "/tw-handover-source-test-" + std::to_string(::getpid());
    testsupport::TempDir dir;
    app::UpdateHandOver handOver(name);
    ASSERT_TRUE(handOver.Run(dir.path()));
    const std::optional<std::string> block = platform::ReadUpdateBlock(name);
    ASSERT_TRUE(block);
    EXPECT_EQ(block,
              platform::Utf8ToGbk(app::UpdateRequestText(platform::kUpdateListUrl, platform::kFullInstallerUrl)));

    g_HostList.clear();
    g_Settings.Clear();
}

TEST(UpdateHandOver, NoBlockNoUpdaterAndAMissingUpdaterGoesUnnoticed) {
    testsupport::TempDir dir;
    const std::string name = "/tw-handover-test-" + std::to_string(::getpid());
    {
        app::UpdateHandOver handOver(name);
        // No updater in the directory: the block is still written.
        EXPECT_TRUE(handOver.Run(dir.path()));
        EXPECT_TRUE(platform::ReadUpdateBlock(name));
    }
    EXPECT_FALSE(platform::ReadUpdateBlock(name));  // removed with the writer

    // An updater that notes each start with the run named in its environment.
    const fs::path started = dir / "started";
    dir.WriteFile(app::kUpdaterProgram, "#!/bin/sh\necho \"$TW_HANDOVER_RUN\" >> '" + started.string() + "'\n");
    fs::permissions(dir / app::kUpdaterProgram, fs::perms::owner_all);
    ::setenv("TW_HANDOVER_RUN", "refused", 1);
    app::UpdateHandOver refused("/tw/not-a-block-name");
    EXPECT_FALSE(refused.Run(dir.path()));
    // The same updater starts once a block is written; by the time that
    // start has noted itself, a start of the refused run would have too.
    ::setenv("TW_HANDOVER_RUN", "written", 1);
    app::UpdateHandOver written(name);
    EXPECT_TRUE(written.Run(dir.path()));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(started) || dir.ReadFile("started").find("written") == std::string::npos) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the updater was never started";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(dir.ReadFile("started"), "written\n");
    ::unsetenv("TW_HANDOVER_RUN");
}

// Waits (bounded) for a file that a started updater writes; its text.
std::string WaitForFile(const testsupport::TempDir& dir, const std::string& name) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(dir / name) || dir.ReadFile(name).empty()) {
        if (std::chrono::steady_clock::now() > deadline) return "";
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return dir.ReadFile(name);
}

// Another account that takes the predictable name first still gets no say:
// the block goes under a fresh name, and the updater learns that name from
// its own environment, never from a change to ours.
TEST(UpdateHandOver, NameHeldByAnotherUserStillReachesTheUpdater) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    constexpr uid_t kNobody = 65534;
    const std::string name = "/tw-handover-held-test-" + std::to_string(::getpid());
    // The other user's block goes at the end, however the test ends.
    const std::unique_ptr<const std::string, void (*)(const std::string*)> removeAtEnd(
        &name, [](const std::string* held) { ::shm_unlink(held->c_str()); });
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0) ::_exit(2);
        const int fd = ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL, 0644);
        ::_exit(fd >= 0 && ::ftruncate(fd, platform::kUpdateBlockSize) == 0 ? 0 : 3);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "nobody could not take the name";

    testsupport::TempDir dir;
    // An updater that notes the block name it was given.
    dir.WriteFile(app::kUpdaterProgram, "#!/bin/sh\nprintf '%s' \"$" +
                                            std::string(platform::kUpdateBlockOverrideVariable) + "\" > '" +
                                            (dir / "given").string() + "'\n");
    fs::permissions(dir / app::kUpdaterProgram, fs::perms::owner_all);
    ::unsetenv(platform::kUpdateBlockOverrideVariable);
    {
        app::UpdateHandOver handOver(name);
        ASSERT_TRUE(handOver.Run(dir.path()));
        const std::string given = WaitForFile(dir, "given");
        ASSERT_NE(given, "") << "the updater was never started";
        EXPECT_NE(given, name);
        EXPECT_EQ(given.rfind(name + "-", 0), 0u) << given;
        // What the updater reads under that name is our request.
        EXPECT_EQ(platform::ReadUpdateBlock(given),
                  platform::Utf8ToGbk(app::UpdateRequestText(app::UpdateListAddress(), platform::kFullInstallerUrl)));
        EXPECT_EQ(std::getenv(platform::kUpdateBlockOverrideVariable), nullptr);  // ours is untouched
    }
    // The other user's block is still there, still theirs.
    struct stat info {};
    const int fd = ::shm_open(name.c_str(), O_RDONLY, 0);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::fstat(fd, &info), 0);
    ::close(fd);
    EXPECT_EQ(info.st_uid, kNobody);
}

// With no block at all the updater is not started, and standard error says why.
TEST(UpdateHandOver, NoBlockSaysWhyOnStandardError) {
    testsupport::TempDir dir;
    app::UpdateHandOver refused("/tw/not-a-block-name");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(refused.Run(dir.path()));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(said.rfind("tarnwick: the updater is not started: cannot create /tw/not-a-block-name: ", 0), 0u) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(said.back(), '\n');
}

}  // namespace
