/*
 * ParentProcess::Find identifies the process that started the caller, with its pid, executable and
 * working directory. Of wraps a given pid. End sends SIGTERM, waits up to the given time, then
 * sends SIGKILL, and returns false when no process is held. Forked children play both roles in
 * these tests.
 */
#include "platform/parent_process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <string>

using platform::ParentProcess;
namespace fs = std::filesystem;

namespace {

// A child that tells us over a pipe that its signal setup is done, then
// waits to be ended.
pid_t StartChild(bool ignoreTerm) {
    int ready[2];
    if (::pipe(ready) != 0) return -1;
    const pid_t pid = ::fork();
    // The pipe write comes after the handler change, so the parent's read returns only once TERM
    // is already ignored; otherwise End could end the child with TERM before signal runs.
    if (pid == 0) {
        if (ignoreTerm) std::signal(SIGTERM, SIG_IGN);
        ::close(ready[0]);
        (void)::write(ready[1], "r", 1);
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char byte = 0;
    (void)::read(ready[0], &byte, 1);
    ::close(ready[0]);
    return pid;
}

int EndingSignal(pid_t pid) {
    int status = 0;
    // 0 means the child exited normally or could not be waited on.
    if (::waitpid(pid, &status, 0) != pid || !WIFSIGNALED(status)) return 0;
    return WTERMSIG(status);
}

}  // namespace

TEST(ParentProcess, FindsTheProcessThatStartedUs) {
    int result[2];
    ASSERT_EQ(::pipe(result), 0);
    const pid_t pid = ::fork();
    // The child reports through a pipe and leaves with _exit, so the test process's exit handlers
    // do not run in the forked copy.
    if (pid == 0) {
        const ParentProcess parent = ParentProcess::Find();
        const std::string text = std::to_string(parent.found()) + "\n" + std::to_string(parent.pid()) + "\n" +
                                 parent.executable().string() + "\n" + parent.workingDirectory().string();
        (void)::write(result[1], text.data(), text.size());
        ::_exit(0);
    }
    ::close(result[1]);
    std::string text;
    char buffer[512];
    for (ssize_t got; (got = ::read(result[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
    ::close(result[0]);
    ::waitpid(pid, nullptr, 0);

    // The child inherited this process's executable and working directory, so the expected values
    // come from the parent's own view.
    const std::string want = "1\n" + std::to_string(::getpid()) + "\n" + fs::read_symlink("/proc/self/exe").string() +
                             "\n" + fs::current_path().string();
    EXPECT_EQ(text, want);
}

TEST(ParentProcess, EndsWithTermOrElseKill) {
    struct Case {
        const char* name;
        bool ignoreTerm;
        int endingSignal;
    };
    const Case cases[] = {
        // name              ignores TERM  ended by
        {"ends on TERM", false, SIGTERM},
        {"ignores TERM", true, SIGKILL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const pid_t pid = StartChild(c.ignoreTerm);
        ASSERT_GT(pid, 0);
        ParentProcess process = ParentProcess::Of(pid);
        ASSERT_TRUE(process.found());
        EXPECT_TRUE(process.End(std::chrono::milliseconds(200)));
        EXPECT_EQ(EndingSignal(pid), c.endingSignal);
    }
}

TEST(ParentProcess, NothingToHoldOrEnd) {
    ParentProcess none = ParentProcess::Of(-1);
    EXPECT_FALSE(none.found());
    EXPECT_FALSE(none.End(std::chrono::milliseconds(10)));
    EXPECT_TRUE(none.executable().empty());
}
