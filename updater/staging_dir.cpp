#include "updater/staging_dir.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace updater {

std::optional<std::string> ResolveStagingDir() {
    std::error_code error;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    if (error) return std::nullopt;
    // The long form: every symlink on the way resolved.
    const std::filesystem::path resolved = std::filesystem::canonical(temp, error);
    if (error) return std::nullopt;

    const std::filesystem::path dir = resolved / ("fennlow-" + std::to_string(::geteuid()));
    if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return std::nullopt;

    // lstat: a symlink planted under that name is refused, not followed.
    struct stat info {};
    if (::lstat(dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid() ||
        (info.st_mode & 077) != 0) {
        return std::nullopt;
    }
    return dir.string() + "/";
}

}  // namespace updater
