#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/fixed_addresses.h"
#include "platform/user_message.h"
#include "shell/app/crash_reporter.h"
#include "shell/app/update_handover.h"
#include "tests/support/http_test_server.h"
#include "tests/support/temp_dir.h"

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
    EXPECT_NE(text.find("signal: 11\nframes:\n0x"), std::string::npos) << text;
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

TEST(CrashReporter, NothingLeavesWithoutConsentAndOnlyOverHttps) {
    testsupport::TempDir dir;
    testsupport::HttpTestServer server;
    server.SetResponse("/crashrpt.php", testsupport::HttpResponse::Of(200, "ok"));
    fs::create_directories(dir / "crashes");
    dir.WriteFile("crashes/1-1.crash", "application: Veltram\n");
    EXPECT_FALSE(app::UploadCrashReport(server.Url("/crashrpt.php"), dir / "crashes" / "1-1.crash"));

    platform::RecordingMessageService messages;
    platform::InstallUserMessageService(&messages);
    messages.Script({platform::MessageAnswer::No});
    app::OfferPendingCrashReports(TestConfig(dir / "crashes"));
    platform::InstallUserMessageService(nullptr);
    EXPECT_EQ(messages.Shown().size(), 1u);
    EXPECT_EQ(messages.Shown().front().buttons, platform::MessageButtons::YesNo);
    EXPECT_TRUE(app::PendingCrashReports(dir / "crashes").empty());  // declined reports are dropped
    EXPECT_TRUE(server.Requests().empty());
}

TEST(UpdateHandOver, ListAddressOverrideTakesOnlyWebAddresses) {
    struct Case {
        const char* value;  // nullptr: unset
        const char* address;
    };
    const Case cases[] = {
        // override                          address handed over
        {nullptr, platform::kUpdateListUrl},
        {"http://127.0.0.1:18106/2/md5list.txt", "http://127.0.0.1:18106/2/md5list.txt"},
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

}  // namespace
