// The directory of the running program, where the helper library lives.
// Libraries load from there by absolute path, never through a search path
// or the working directory.
#pragma once

#include <filesystem>
#include <optional>

namespace fetch {

// The directory of /proc/self/exe, or the override that a test set.
std::filesystem::path ProgramDirectory();

void SetProgramDirectoryOverride(std::optional<std::filesystem::path> directory);

}  // namespace fetch
