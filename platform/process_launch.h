// Starting other programs: a program by its absolute path as a direct child
// of this process (the updater must find its parent), and a web address in
// the user's browser. Nothing goes through a shell or a search path.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Called on the reaper thread with the child's wait status once it has ended.
using ChildExitHandler = std::function<void(int waitStatus)>;

// Starts the program with argv[0] its path and then the arguments, in the
// current environment and working directory. The child gets descriptors 0
// to 2 only, no blocked signals and every signal at its default action. A thread of its own waits for
// the child, so it never lingers as a zombie. nullopt when the path is not
// absolute or the program cannot be started.
std::optional<pid_t> LaunchChild(const std::filesystem::path& program, const std::vector<std::string>& arguments = {},
                                 ChildExitHandler onExit = {});

// The same, in the given working directory (the updater restarts the main
// program where it ran before).
std::optional<pid_t> LaunchChildIn(const std::filesystem::path& workingDirectory, const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments = {}, ChildExitHandler onExit = {});

// The fixed opener for web addresses.
inline constexpr char kWebOpener[] = "/usr/bin/xdg-open";

// True for an absolute http or https address without white space or control
// characters: nothing else reaches the opener.
bool IsOpenableWebAddress(std::string_view address);

// Hands the address to the opener as its one argument; false when the
// address is not openable or the opener cannot be started. The opener and
// the exit handler are parameters for tests.
bool OpenWebAddress(std::string_view address, const std::filesystem::path& opener = kWebOpener,
                    ChildExitHandler onExit = {});

}  // namespace platform
