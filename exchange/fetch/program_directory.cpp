/*
 * Resolves the program's directory from the /proc/self/exe link, unless a test has set an override
 * under g_OverrideMutex; an unreadable link gives an empty path.
 */
#include "exchange/fetch/program_directory.h"

#include <mutex>

namespace fetch {
namespace {

std::mutex g_OverrideMutex;
std::optional<std::filesystem::path> g_Override;

}  // namespace

std::filesystem::path ProgramDirectory() {
    {
        std::lock_guard<std::mutex> lock(g_OverrideMutex);
        if (g_Override) return *g_Override;
    }
    // The lock ends before the filesystem call.
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path() : exe.parent_path();
}

void SetProgramDirectoryOverride(std::optional<std::filesystem::path> directory) {
    std::lock_guard<std::mutex> lock(g_OverrideMutex);
    g_Override = std::move(directory);
}

}  // namespace fetch
