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
#include <utility>
#include <vector>

namespace platform {

// Called on the reaper thread with the child's wait status once it has ended.
using ChildExitHandler = std::function<void(int waitStatus)>;

// Variables (name, value) set in the child's environment only, over what it
// inherits: this process's own environment is never changed, since other
// threads may read it at any time.
using ChildVariables = std::vector<std::pair<std::string, std::string>>;

// Starts the program with argv[0] its path and then the arguments, in the
// current environment (with `variables` set over it) and working directory.
// The child gets descriptors 0 to 2 only, no blocked signals and every
// signal at its default action. A thread of its own waits for the child, so
// it never lingers as a zombie. nullopt when the path is not absolute, a
// variable's name is empty or holds '=', or the program cannot be started.
std::optional<pid_t> LaunchChild(const std::filesystem::path& program, const std::vector<std::string>& arguments = {},
                                 ChildExitHandler onExit = {}, const ChildVariables& variables = {});

// The same, in the given working directory (the updater restarts the main
// program where it ran before).
std::optional<pid_t> LaunchChildIn(const std::filesystem::path& workingDirectory, const std::filesystem::path& program,
                                   const std::vector<std::string>& arguments = {}, ChildExitHandler onExit = {});

// The fixed opener for web addresses.
inline constexpr char kWebOpener[] = "/usr/bin/xdg-open";

// The form of an absolute http or https address that the opener is given:
// each byte outside ASCII (UTF-8 text, such as a Chinese news link)
// percent-encoded. nullopt unless every other character is one a URI may
// hold (RFC 3986's unreserved and reserved characters, and '%' before two
// hex digits): blanks, controls, quotes, '<', '>', '\', '^', '`', '{', '|'
// and '}' never reach the opener.
std::optional<std::string> OpenableWebAddress(std::string_view address);

// Why an address has no openable form, as OpenWebAddress and the browser
// popup say it: one text, so a caller trying both can say it once.
inline constexpr char kNotOpenableAddressReason[] = "the address is not an openable web address";

// True when OpenableWebAddress gives a form.
bool IsOpenableWebAddress(std::string_view address);

// Hands the openable form of the address to the opener as its one argument;
// false when the address is not openable or the opener cannot be started,
// and then `whyNot`, when given, says which. The opener and the exit handler
// are parameters for tests.
bool OpenWebAddress(std::string_view address, const std::filesystem::path& opener = kWebOpener,
                    ChildExitHandler onExit = {}, std::string* whyNot = nullptr);

}  // namespace platform
