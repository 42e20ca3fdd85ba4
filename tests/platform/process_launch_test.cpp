#include "platform/process_launch.h"

#include <gtest/gtest.h>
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

    testsupport::TempDir dir;
};

TEST_F(ProcessLaunchTest, StartsByAbsolutePathAsDirectChildAndReapsIt) {
    const int status = RunStub({"a b", "--x"});
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Log(), Self() + " [a b] [--x]\n");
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
