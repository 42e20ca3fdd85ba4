// The process that started this one, as the updater needs it: which program
// it runs and in which directory, so that it can be ended and started again.
// It is held by a pidfd from the moment it is found, so its number cannot
// pass to another process before we end it.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>

namespace platform {

class ParentProcess {
public:
    // Finds the parent from /proc. found() is false when there is none we
    // can hold (it ended already, or we were handed to init); the paths are
    // empty when /proc does not show them to us.
    static ParentProcess Find();
    // Any process known by its number, such as a child of ours.
    static ParentProcess Of(pid_t pid);

    ParentProcess() = default;
    ~ParentProcess();
    ParentProcess(ParentProcess&& other) noexcept;
    ParentProcess& operator=(ParentProcess&& other) noexcept;
    ParentProcess(const ParentProcess&) = delete;
    ParentProcess& operator=(const ParentProcess&) = delete;

    bool found() const { return pidfd_ >= 0; }
    pid_t pid() const { return pid_; }
    // The executable's path exactly as the kernel gives it (symlinks resolved).
    const std::filesystem::path& executable() const { return executable_; }
    const std::filesystem::path& workingDirectory() const { return workingDirectory_; }

    // SIGTERM, then SIGKILL when it has not ended within the grace time, and
    // waits up to the grace time again. True once it has ended.
    bool End(std::chrono::milliseconds grace);

private:
    pid_t pid_ = 0;
    int pidfd_ = -1;
    std::filesystem::path executable_;
    std::filesystem::path workingDirectory_;
};

}  // namespace platform
