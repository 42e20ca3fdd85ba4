#include "platform/process_launch.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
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

}  // namespace

std::optional<pid_t> LaunchChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                 ChildExitHandler onExit) {
    if (!program.is_absolute()) return std::nullopt;
    const std::string path = program.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn (not posix_spawnp): the path is used as given.
    if (::posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return std::nullopt;

    std::thread([pid, onExit = std::move(onExit)] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (onExit) onExit(status);
    }).detach();
    return pid;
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
