/*
 * Finds another process and holds it through a pidfd, so that it can be inspected and ended
 * without its number passing to another process. Of opens the pidfd, reads the exe and cwd links
 * from /proc, and clears them when the process had already gone; Find applies Of to the parent and
 * then checks that the parent is unchanged. End signals through the pidfd and waits by polling it.
 * Each pidfd belongs to one object and moves with it.
 */
#include "platform/parent_process.h"

#include <poll.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <string>
#include <system_error>
#include <utility>

namespace platform {
namespace {

// Through syscall(): this C library's <sys/pidfd.h> lacks C linkage for C++.
int PidfdOpen(pid_t pid) { return static_cast<int>(::syscall(SYS_pidfd_open, pid, 0)); }

int PidfdSignal(int pidfd, int signal) {
    return static_cast<int>(::syscall(SYS_pidfd_send_signal, pidfd, signal, nullptr, 0));
}

std::filesystem::path ReadProcLink(pid_t pid, const char* name) {
    std::error_code error;
    std::filesystem::path target = std::filesystem::read_symlink("/proc/" + std::to_string(pid) + "/" + name, error);
    return error ? std::filesystem::path() : target;
}

// Signal 0 sends nothing; success means the process has not ended yet.
bool IsAlive(int pidfd) { return PidfdSignal(pidfd, 0) == 0; }

// A pidfd turns readable when its process has ended.
bool WaitForEnd(int pidfd, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd entry{pidfd, POLLIN, 0};
        const int ready = ::poll(&entry, 1, static_cast<int>(std::max<long long>(left.count(), 0)));
        if (ready > 0) return true;
        if (ready == 0) return false;
        if (errno != EINTR) return false;
    }
}

}  // namespace

ParentProcess ParentProcess::Find() {
    const pid_t pid = ::getppid();
    // Number 1 is init, which we are handed to once the parent has ended, so it is not taken as
    // the parent.
    if (pid <= 1) return {};
    ParentProcess parent = Of(pid);
    // Still our parent once held: the number then names the process that
    // started us, not one that took the number after it ended.
    if (::getppid() != pid) return {};
    return parent;
}

ParentProcess ParentProcess::Of(pid_t pid) {
    ParentProcess parent;
    const int pidfd = pid > 0 ? PidfdOpen(pid) : -1;
    if (pidfd < 0) return parent;
    parent.pid_ = pid;
    parent.pidfd_ = pidfd;
    parent.executable_ = ReadProcLink(pid, "exe");
    parent.workingDirectory_ = ReadProcLink(pid, "cwd");
    // Read while it lived, or the links may have been another's.
    if (!IsAlive(pidfd)) {
        parent.executable_.clear();
        parent.workingDirectory_.clear();
    }
    return parent;
}

ParentProcess::~ParentProcess() {
    if (pidfd_ >= 0) ::close(pidfd_);
}

// The source's pidfd becomes -1, so only this object closes it.
ParentProcess::ParentProcess(ParentProcess&& other) noexcept
    : pid_(other.pid_),
      pidfd_(std::exchange(other.pidfd_, -1)),
      executable_(std::move(other.executable_)),
      workingDirectory_(std::move(other.workingDirectory_)) {}

ParentProcess& ParentProcess::operator=(ParentProcess&& other) noexcept {
    if (this != &other) {
        if (pidfd_ >= 0) ::close(pidfd_);
        pid_ = other.pid_;
        pidfd_ = std::exchange(other.pidfd_, -1);
        executable_ = std::move(other.executable_);
        workingDirectory_ = std::move(other.workingDirectory_);
    }
    return *this;
}

bool ParentProcess::End(std::chrono::milliseconds grace) {
    if (pidfd_ < 0) return false;
    // ESRCH means the process is already gone, which counts as ended; any other error gives false.
    if (PidfdSignal(pidfd_, SIGTERM) != 0) return errno == ESRCH;
    if (WaitForEnd(pidfd_, grace)) return true;
    if (PidfdSignal(pidfd_, SIGKILL) != 0) return errno == ESRCH;
    // The whole call may wait up to twice the grace time.
    return WaitForEnd(pidfd_, grace);
}

}  // namespace platform
