// Where downloads wait until the user agrees to the update: a private
// directory of the user under the temporary directory. Its name is stable so
// that a later run still finds what an earlier one staged.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace updater {

// The staging directory (created 0700 when missing) with a trailing '/', or
// nullopt when the temporary directory cannot be resolved or the staging
// directory is not a real directory owned by the user and closed to others.
std::optional<std::string> ResolveStagingDir();

}  // namespace updater
