/*
 * Walks a directory tree and records each regular file's MD5 against its full path, skipping
 * symlinks, unreadable files and replacement leftovers.
 */
#include "updater/local_files.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "updater/md5.h"
#include "updater/replacement_leftovers.h"

namespace updater {

void HashFilesUnder(const std::filesystem::path& dir, Md5Map& files) {
    std::error_code error;
    std::vector<std::filesystem::directory_entry> entries;
    // A listing error ends the loop, so only the entries read before it are hashed.
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(*it);
    }
    // Sorted by name so that, with emplace never overwriting, the file that wins for a duplicate
    // MD5 does not depend on listing order.
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.path().filename() < b.path().filename(); });

    for (const auto& entry : entries) {
        if (IsReplacementLeftoverName(entry.path().filename().string())) continue;
        const std::filesystem::file_status status = entry.symlink_status(error);
        if (error) continue;
        if (std::filesystem::is_directory(status)) {
            HashFilesUnder(entry.path(), files);
        } else if (std::filesystem::is_regular_file(status)) {
            std::string md5 = Md5OfFile(entry.path());
            if (md5 != kUnreadableMd5) files.emplace(std::move(md5), entry.path().string());
        }
    }
}

}  // namespace updater
