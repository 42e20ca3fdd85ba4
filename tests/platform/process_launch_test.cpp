#include "platform/process_launch.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>
#include <sstream>

#include "tests/support/temp_dir.h"

using namespace platform;

namespace {

class ProcessLaunchTest : public ::testing::Test {
protected:
    void SetUp() override { ::setenv("CHILD_STUB_LOG", (dir / "log").c_str(), 1); }
    void TearDown() override { ::unsetenv("CHILD_STUB_LOG"); }

    // Starts the stub and waits (bounded) for it to end; its wait status.
    int RunStub(const std::vector<std::string>& arguments) {
        std::promise<int> ended;
        auto status = ended.get_future();
        auto pid = LaunchChild(CHILD_STUB, arguments, [&ended](int s) { ended.set_value(s); });
        EXPECT_TRUE(pid.has_value());
        if (!pid) return -1;
        EXPECT_EQ(status.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        return status.get();
    }

    std::string Log() {
        std::ifstream in(dir / "log");
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::string Self() { return std::to_string(::getpid()); }

    // A signal set of the stub's state line, leaving out the C library's own
    // signals below SIGRTMIN, which it keeps ignored through a start.
    static unsigned long long SignalSet(const std::string& log, const std::string& label) {
        const auto at = log.find(label);
        if (at == std::string::npos) return ~0ull;
        unsigned long long set = std::stoull(log.substr(at + label.size(), 16), nullptr, 16);
        for (int signal = 32; signal < SIGRTMIN; ++signal) set &= ~(1ull << (signal - 1));
        return set;
    }

    testsupport::TempDir dir;
};

TEST_F(ProcessLaunchTest, StartsByAbsolutePathAsDirectChildAndReapsIt) {
    const int status = RunStub({"a b", "--x"});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Log(), Self() + " [a b] [--x]\n");
}

TEST_F(ProcessLaunchTest, ChildGetsOnlyTheStandardDescriptorsAndAClearSignalState) {
    // What a process may hold when it starts the updater or the opener: a
    // descriptor without close-on-exec, a blocked and an ignored signal.
    const int held = ::open("/dev/null", O_RDONLY);
    ASSERT_GT(held, 2);
    sigset_t blocked, previousMask;
    ::sigemptyset(&blocked);
    ::sigaddset(&blocked, SIGUSR1);
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &blocked, &previousMask), 0);
    struct sigaction ignore {
    }, previousAction{};
    ignore.sa_handler = SIG_IGN;
    ASSERT_EQ(::sigaction(SIGUSR2, &ignore, &previousAction), 0);

    const int status = RunStub({"--state"});

    ::sigaction(SIGUSR2, &previousAction, nullptr);
    ::pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    ::close(held);
    ASSERT_TRUE(WIFEXITED(status));
    const std::string log = Log();
    // No descriptor from 3 up.
    ASSERT_EQ(log.rfind(Self() + " [--state] fds: blocked: ", 0), 0u) << log;
    EXPECT_EQ(SignalSet(log, "blocked: "), 0u) << log;
    EXPECT_EQ(SignalSet(log, "ignored: "), 0u) << log;
}

TEST_F(ProcessLaunchTest, RefusesRelativeAndMissingPrograms) {
    EXPECT_FALSE(LaunchChild("child_stub"));
    EXPECT_FALSE(LaunchChild("./child_stub"));
    EXPECT_FALSE(LaunchChild(dir / "no-such-program"));
    EXPECT_EQ(Log(), "");
}

TEST_F(ProcessLaunchTest, StartsInTheGivenWorkingDirectory) {
    // A relative log name lands in the child's working directory.
    ::setenv("CHILD_STUB_LOG", "here.log", 1);
    std::promise<int> ended;
    auto status = ended.get_future();
    ASSERT_TRUE(LaunchChildIn(dir.path(), CHILD_STUB, {"x"}, [&ended](int s) { ended.set_value(s); }));
    ASSERT_EQ(status.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(dir.ReadFile("here.log"), Self() + " [x]\n");
}

TEST_F(ProcessLaunchTest, WebAddressGoesToTheOpenerAsOneArgument) {
    std::promise<void> ended;
    auto done = ended.get_future();
    ASSERT_TRUE(
        OpenWebAddress("https://example.org/a?b=1&c=$(id);d|e`f`", CHILD_STUB, [&ended](int) { ended.set_value(); }));
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(Log(), Self() + " [https://example.org/a?b=1&c=$(id);d|e`f`]\n");
}

TEST(WebAddress, OnlyAbsoluteHttpAndHttps) {
    struct Case {
        const char* address;
        bool openable;
    };
    const Case cases[] = {
        // address                         openable
        {"http://example.org/", true},
        {"HTTPS://example.org/x?y=1", true},
        {"https://127.0.0.1:8080", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"example.org", false},
        {"http://", false},
        {"http:///path", false},
        {"-http://example.org", false},
        {"http://example.org/a b", false},
        {"http://example.org/\n--option", false},
        {"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(IsOpenableWebAddress(c.address), c.openable);
        if (!c.openable) {
            EXPECT_FALSE(OpenWebAddress(c.address, "/bin/false"));
        }
    }
}

}  // namespace
