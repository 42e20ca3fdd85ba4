/*
 * LaunchChild starts a program by absolute path as a direct child, with given arguments and
 * optional extra variables, and hands the child's wait status to a callback once it ends.
 * LaunchChildIn also sets the working directory. OpenWebAddress checks an address with
 * OpenableWebAddress, hands its encoded form to an opener program as one argument, and reports why
 * when nothing starts. The tests run child_stub, which logs to CHILD_STUB_LOG, a path in a fresh
 * TempDir.
 */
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
        // The callback receives the wait status and fulfils the promise; the pid comes back empty
        // when nothing started.
        auto pid = LaunchChild(CHILD_STUB, arguments, [&ended](int s) { ended.set_value(s); });
        EXPECT_TRUE(pid.has_value());
        if (!pid) return -1;
        EXPECT_EQ(status.wait_for(std::chrono::seconds(20)), std::future_status::ready);
        return status.get();
    }

    std::string Log() {
        // A log never written reads as an empty text, which is how the tests show that no child
        // ran.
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
        // The kernel prints each set as 16 hex digits, with signal n at bit n-1; a missing label
        // gives all ones, so the zero check fails.
        unsigned long long set = std::stoull(log.substr(at + label.size(), 16), nullptr, 16);
        // For example, if SIGRTMIN is 34, signals 32 and 33, at bits 31 and 32, are cleared.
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
    // Restoring before the first ASSERT keeps a failing check from leaving the descriptor open and
    // the signals altered for later tests.
    ASSERT_TRUE(WIFEXITED(status));
    const std::string log = Log();
    // No descriptor from 3 up.
    ASSERT_EQ(log.rfind(Self() + " [--state] fds: blocked: ", 0), 0u) << log;
    // Zero means the stub saw no blocked or ignored signal once the C library's own are left out,
    // although this process had SIGUSR1 blocked and SIGUSR2 ignored.
    EXPECT_EQ(SignalSet(log, "blocked: "), 0u) << log;
    EXPECT_EQ(SignalSet(log, "ignored: "), 0u) << log;
}

TEST_F(ProcessLaunchTest, RefusesRelativeAndMissingPrograms) {
    // A bare name and a ./ path both count as relative, and the empty log shows that nothing ran.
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
    // The directory comes before the program; the relative log name lands in dir only if the
    // child's working directory is dir.
    ASSERT_TRUE(LaunchChildIn(dir.path(), CHILD_STUB, {"x"}, [&ended](int s) { ended.set_value(s); }));
    ASSERT_EQ(status.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(dir.ReadFile("here.log"), Self() + " [x]\n");
}

TEST_F(ProcessLaunchTest, VariablesAreSetForTheChildOnly) {
    ::setenv("CHILD_STUB_SET", "ours", 1);
    ::unsetenv("CHILD_STUB_NEW");
    std::promise<int> ended;
    auto status = ended.get_future();
    // The extra pairs override an inherited value and add a new one, and every other variable
    // stays as inherited; they are applied to the child alone.
    ASSERT_TRUE(LaunchChild(
        CHILD_STUB, {"--env", "CHILD_STUB_SET", "CHILD_STUB_NEW", "CHILD_STUB_LOG", "CHILD_STUB_NONE"},
        [&ended](int s) { ended.set_value(s); }, {{"CHILD_STUB_SET", "child's"}, {"CHILD_STUB_NEW", "a=b c"}}));
    ASSERT_EQ(status.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    // Set over the inherited value, added, inherited, still missing.
    EXPECT_EQ(Log(), Self() + " [--env] [CHILD_STUB_SET] [CHILD_STUB_NEW] [CHILD_STUB_LOG] [CHILD_STUB_NONE]" +
                         " CHILD_STUB_SET=child's CHILD_STUB_NEW=a=b c CHILD_STUB_LOG=" + (dir / "log").string() +
                         " CHILD_STUB_NONE unset\n");
    // Our own environment is as it was.
    EXPECT_STREQ(std::getenv("CHILD_STUB_SET"), "ours");
    EXPECT_EQ(std::getenv("CHILD_STUB_NEW"), nullptr);
    ::unsetenv("CHILD_STUB_SET");

    // A name that cannot be one starts nothing.
    EXPECT_FALSE(LaunchChild(CHILD_STUB, {"x"}, {}, {{"", "v"}}));
    // An empty name or a name holding '=' makes the start fail, since neither can be a variable
    // name.
    EXPECT_FALSE(LaunchChild(CHILD_STUB, {"x"}, {}, {{"A=B", "v"}}));
}

TEST_F(ProcessLaunchTest, WebAddressGoesToTheOpenerAsOneArgumentInItsEncodedForm) {
    std::promise<void> ended;
    auto done = ended.get_future();
    // The address mixes non-ASCII text with shell and quote characters; the stub's single
    // bracketed argument shows it arrives as one argument, with only the non-ASCII bytes
    // percent-encoded.
    ASSERT_TRUE(OpenWebAddress("https://example.org/新闻?b=1&c=$(id);d'e'#x", CHILD_STUB,
                               [&ended](int) { ended.set_value(); }));
    ASSERT_EQ(done.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_EQ(Log(), Self() + " [https://example.org/%E6%96%B0%E9%97%BB?b=1&c=$(id);d'e'#x]\n");
}

TEST_F(ProcessLaunchTest, WebAddressNotOpenedSaysWhy) {
    struct Case {
        const char* label;
        const char* address;
        std::string opener;
        std::string why;
    };
    const std::string missing = (dir / "no-opener").string();
    const Case cases[] = {
        // label             address                  opener   why
        {"refused address", "https://example.org/a|b", CHILD_STUB, "the address is not an openable web address"},
        {"missing opener", "https://example.org/", missing, missing + " is missing"},
        {"opener not a program", "https://example.org/", "/dev/null", "/dev/null cannot be started"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        std::string why = "untouched";
        // The last argument receives the reason, and an empty callback is allowed. Each failure
        // writes its own sentence: a refused address, an opener path that does not exist, or one
        // that exists but cannot be run.
        EXPECT_FALSE(OpenWebAddress(c.address, c.opener, {}, &why));
        EXPECT_EQ(why, c.why);
    }
    EXPECT_EQ(Log(), "");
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
        {"https://[::1]:8080/", true},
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
        // Only absolute http or https addresses with a host pass, in any letter case. No host, a
        // leading '-', a space or a line break refuses the address, and a refused address starts
        // no opener, not even /bin/false.
        EXPECT_EQ(IsOpenableWebAddress(c.address), c.openable);
        if (!c.openable) {
            EXPECT_FALSE(OpenWebAddress(c.address, "/bin/false"));
        }
    }
}

// Each ASCII character but '%' either is one a URI may hold and goes through
// unchanged, or is refused; the two lists cover all of ASCII between them.
TEST(WebAddress, OnlyTheCharactersOfAUriPass) {
    const std::string passes =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
        "-._~"          // unreserved
        ":/?#[]@"       // reserved: general delimiters
        "!$&'()*+,;=";  // reserved: sub-delimiters
    std::string refused = " \"<>\\^`{|}\x7f";
    // Control characters 1 to 31 join the refused list, so between them the two lists cover codes
    // 1 to 127 except '%'.
    for (char c = 1; c < 0x20; ++c) refused += c;
    for (int code = 1; code < 0x80; ++code) {
        const char c = static_cast<char>(code);
        if (c == '%') continue;
        SCOPED_TRACE("character " + std::to_string(code));
        const bool pass = passes.find(c) != std::string::npos;
        ASSERT_NE(pass, refused.find(c) != std::string::npos) << "in exactly one list";
        const std::string address = std::string("https://example.org/a") + c + "b";
        // A passing character leaves the address exactly as given.
        EXPECT_EQ(OpenableWebAddress(address), pass ? std::optional<std::string>(address) : std::nullopt);
    }
}

TEST(WebAddress, PercentNeedsTwoHexDigitsAndNonAsciiIsEncoded) {
    struct Case {
        const char* label;
        std::string address;
        std::optional<std::string> form;  // nullopt: refused
    };
    const std::string site = "https://example.org/";
    // A '%' must be followed by two hex digits and is kept as written, in either case. Every
    // non-ASCII byte, in the path or the host, becomes %XX in upper-case hex, so "\xff\x80"
    // becomes "%FF%80". Encoding does not rescue a refused character such as '|'.
    const Case cases[] = {
        // label                 address                        form handed to the opener
        {"escape kept", site + "a%20b%e4%B8%AD", site + "a%20b%e4%B8%AD"},
        {"one digit", site + "a%2", std::nullopt},
        {"no digits", site + "a%", std::nullopt},
        {"not hex", site + "a%g0", std::nullopt},
        {"second not hex", site + "a%0z", std::nullopt},
        {"Chinese path", site + "新闻?q=中", site + "%E6%96%B0%E9%97%BB?q=%E4%B8%AD"},
        {"Chinese host", "https://例子.cn/", "https://%E4%BE%8B%E5%AD%90.cn/"},
        {"bytes as they are", site + "\xff\x80", site + "%FF%80"},
        {"encoded, refused", site + "新|闻", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(OpenableWebAddress(c.address), c.form);
        EXPECT_EQ(IsOpenableWebAddress(c.address), c.form.has_value());
    }
}

}  // namespace
