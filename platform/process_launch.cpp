/*
 * Starts programs by absolute path with posix_spawn and opens web addresses through a fixed opener
 * program. Launch builds argv and, only when variables are given, a full environment; it prepares
 * the spawn so that the child keeps descriptors 0 to 2 only and default signal handling, may
 * change its directory, and then hands the child to a detached thread that waits for it and calls
 * the exit handler. OpenableWebAddress checks and percent-encodes an address, and OpenWebAddress
 * passes that form to LaunchChild as the opener's one argument.
 */
#include "platform/process_launch.h"

#include <dirent.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// The prefix is compared as given, so it must be lower case; only ASCII letters of the text are
// lowered.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

bool IsHexDigit(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// RFC 3986's unreserved and reserved characters; '%' is dealt with apart.
bool IsUriCharacter(unsigned char c) {
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
    // The '\0' test is needed because strchr also finds its string's terminating null.
    return c != '\0' && std::strchr("-._~:/?#[]@!$&'()*+,;=", c) != nullptr;
}

// The child gets the standard descriptors only: whatever else this process
// holds open (database, sockets, files of other threads) stays here.
bool CloseBeyondStandardDescriptors(posix_spawn_file_actions_t* actions) {
#if defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 34))
    // From glibc 2.34 on, the child closes every descriptor from 3 up.
    return ::posix_spawn_file_actions_addclosefrom_np(actions, 3) == 0;
#else
    DIR* open = ::opendir("/proc/self/fd");
    if (open == nullptr) return false;
    const int own = ::dirfd(open);
    bool ok = true;
    while (const dirent* entry = ::readdir(open)) {
        // The "." and ".." entries read as 0 and are skipped along with the standard descriptors;
        // the directory's own descriptor is left out because closedir closes it before the spawn.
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
    // The mask and the default set each take effect only with its flag set.
    return ::posix_spawnattr_setsigmask(attributes, &none) == 0 &&
           ::posix_spawnattr_setsigdefault(attributes, &all) == 0 &&
           ::posix_spawnattr_setflags(attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF) == 0;
}

// This process's environment with the variables set over it, as
// "name=value" texts; nullopt for a name that cannot be one.
std::optional<std::vector<std::string>> ChildEnvironment(const ChildVariables& variables) {
    std::vector<std::string> entries;
    for (const auto& [name, value] : variables) {
        // An empty name or one holding '=' fails the whole launch. Variables come first, then
        // inherited entries: with ("LANG", "C"), an inherited "LANG=zh_CN.UTF-8" is dropped but
        // "LANGUAGE=zh" is kept, since its character after "LANG" is not '='.
        if (name.empty() || name.find('=') != std::string::npos) return std::nullopt;
        entries.push_back(name + "=" + value);
    }
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string_view inherited(*entry);
        bool replaced = false;
        for (const auto& variable : variables) {
            const std::string& name = variable.first;
            replaced = replaced || (inherited.size() > name.size() && inherited.compare(0, name.size(), name) == 0 &&
                                    inherited[name.size()] == '=');
        }
        if (!replaced) entries.emplace_back(inherited);
    }
    return entries;
}

std::vector<char*> NullTerminated(const std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    // The pointers point into the strings, which must outlive the spawn.
    for (const std::string& text : texts) pointers.push_back(const_cast<char*>(text.c_str()));
    pointers.push_back(nullptr);
    return pointers;
}

std::optional<pid_t> Launch(const std::filesystem::path* workingDirectory, const std::filesystem::path& program,
                            const std::vector<std::string>& arguments, ChildExitHandler onExit,
                            const ChildVariables& variables) {
    if (!program.is_absolute()) return std::nullopt;
    const std::string path = program.string();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(path.c_str()));
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::optional<std::vector<std::string>> environment;
    if (!variables.empty()) {
        environment = ChildEnvironment(variables);
        if (!environment) return std::nullopt;
    }
    // Without variables envp stays empty and environ is passed as it stands.
    std::vector<char*> envp = environment ? NullTerminated(*environment) : std::vector<char*>();

    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    // A failed preparation skips the spawn and counts as EINVAL, giving nullopt; both objects are
    // destroyed either way.
    bool prepared = CloseBeyondStandardDescriptors(&actions) && ClearSignalState(&attributes);
    if (workingDirectory)
        prepared = prepared && ::posix_spawn_file_actions_addchdir_np(&actions, workingDirectory->c_str()) == 0;
    pid_t pid = -1;
    // posix_spawn (not posix_spawnp): the path is used as given.
    const int error = prepared ? ::posix_spawn(&pid, path.c_str(), &actions, &attributes, argv.data(),
                                               environment ? envp.data() : environ)
                               : EINVAL;
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return std::nullopt;

    std::thread([pid, onExit = std::move(onExit)] {
        int status = 0;
        // Retried only on EINTR; reaping here keeps the child from lingering as a zombie, and
        // onExit runs on this thread.
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        if (onExit) onExit(status);
    }).detach();
    return pid;
}

}  // namespace

std::optional<pid_t> LaunchChild(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                                 ChildExitHandler onExit, const ChildVariables& variables) {
    return Launch(nullptr, program, arguments, std::move(onExit), variables);
}

std::optional<pid_t> LaunchChildIn(const std::filesystem::path& workingDirectory, const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments, ChildExitHandler onExit) {
    // No variables are passed, so the child inherits the environment unchanged.
    return Launch(&workingDirectory, program, arguments, std::move(onExit), {});
}

std::optional<std::string> OpenableWebAddress(std::string_view address) {
    std::size_t rest = 0;
    if (StartsWithNoCase(address, "http://"))
        rest = 7;
    else if (StartsWithNoCase(address, "https://"))
        rest = 8;
    else
        return std::nullopt;
    // A host must follow the scheme.
    if (address.size() <= rest || address[rest] == '/') return std::nullopt;
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string form;
    form.reserve(address.size());
    for (std::size_t i = 0; i < address.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(address[i]);
        // Bytes of 0x80 and above become '%' and two upper-case hex digits: 0xE4 gives "%E4".
        if (c >= 0x80) {
            form += '%';
            form += kHex[c >> 4];
            form += kHex[c & 0xF];
        } else if (c == '%') {
            // The '%' is copied only when two hex digits follow, and later passes copy those
            // digits; a '%' in one of the last two places is refused.
            if (i + 2 >= address.size() || !IsHexDigit(address[i + 1]) || !IsHexDigit(address[i + 2]))
                return std::nullopt;
            form += '%';
        } else if (IsUriCharacter(c)) {
            form += static_cast<char>(c);
        } else {
            return std::nullopt;
        }
    }
    return form;
}

bool IsOpenableWebAddress(std::string_view address) { return OpenableWebAddress(address).has_value(); }

bool OpenWebAddress(std::string_view address, const std::filesystem::path& opener, ChildExitHandler onExit,
                    std::string* whyNot) {
    const std::optional<std::string> form = OpenableWebAddress(address);
    std::string why;
    if (!form)
        why = kNotOpenableAddressReason;
    else if (!LaunchChild(opener, {*form}, std::move(onExit)))
        why = opener.string() + (::access(opener.c_str(), F_OK) != 0 ? " is missing" : " cannot be started");
    // On success whyNot is set to empty text; an empty reason is what makes the result true.
    if (whyNot != nullptr) *whyNot = why;
    return why.empty();
}

}  // namespace platform
