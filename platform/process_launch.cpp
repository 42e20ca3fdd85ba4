#include "platform/process_launch.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdlib>
#include <thread>

extern char** environ;

namespace platform {
namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The child gets the standard descriptors only: whatever else this process
// holds open (database, sockets, files of other threads) stays here.
bool CloseBeyondStandardDescriptors(posix_spawn_file_actions_t* actions) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    return ::posix_spawn_file_actions_addclosefrom_np(actions, 3) == 0;
#else
    DIR* open = ::opendir("/proc/self/fd");
    if (open == nullptr) return false;
    const int own = ::dirfd(open);
    bool ok = true;
    while (const dirent* entry = ::readdir(open)) {
        const int fd = std::atoi(entry->d_name);
        if (fd > 2 && fd != own) ok = ok && ::posix_spawn_file_actions_addclose(actions, fd) == 0;
    }
    ::closedir(open);
    return ok;
#endif
}

// The child starts with no blocked signals and every disposition at its
// default, whatever this process ignores (a broken pipe, for one).
bool ClearSignalState(posix_spawnattr_t* attributes) {
    sigset_t none;
    sigset_t all;
    ::sigemptyset(&none);
    ::sigfillset(&all);
    return ::posix_spawnattr_setsigmask(attributes, &none) == 0 &&
           ::posix_spawnattr_setsigdefault(attributes, &all) == 0 &&
           ::posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
}

std::optional<pid_t> Launch(const std::filesystem::path* workingDirectory, const std::filesystem::path& program,
                            const std::vector<std::string>& arguments, ChildExitHandler onExit) {
    if (!program.is_absolute()) return std::nullopt;
    const std::string path = program.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    bool prepared = CloseBeyondStandardDescriptors(&actions) && ClearSignalState(&attributes);
    if (workingDirectory)
        prepared = prepared && ::posix_spawn_file_actions_addchdir_np(&actions, workingDirectory->c_str()) == 0;
    pid_t pid = -1;
    // posix_spawn (not posix_spawnp): the path is used as given.
    const int error =
        prepared ? ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(), environ) : EINVAL;
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return std::nullopt;

    std::thread([pid, onExit = std::move(onExit)] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (onExit) onExit(status);
    }).detach();
    return pid;
}

}  // namespace

std::optional<pid_t> LaunchChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                 ChildExitHandler onExit) {
    return Launch(nullptr, program, arguments, std::move(onExit));
}

std::optional<pid_t> LaunchChildIn(const std::filesystem::path& workingDirectory, const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments, ChildExitHandler onExit) {
    return Launch(&workingDirectory, program, arguments, std::move(onExit));
}

bool IsOpenableWebAddress(std::string_view address) {
    std::size_t rest = 0;
    if (StartsWithNoCase(address, "http://"))
        rest = 7;
    else if (StartsWithNoCase(address, "https://"))
        rest = 8;
    else
        return false;
    // A host must follow the scheme.
    if (address.size() <= rest || address[rest] == '/') return false;
    for (unsigned char c : address)
        if (c <= 0x20 || c == 0x7f) return false;
    return true;
}

bool OpenWebAddress(std::string_view address, const std::filesystem::path& opener, ChildExitHandler onExit) {
    if (!IsOpenableWebAddress(address)) return false;
    return LaunchChild(opener, {std::string(address)}, std::move(onExit)).has_value();
}

}  // namespace platform
