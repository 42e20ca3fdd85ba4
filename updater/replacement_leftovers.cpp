/*
 * Recognises by name what an interrupted file replacement leaves behind (backups, copy temporaries
 * and the older copy form) and removes it from a directory tree. The name tests are plain string
 * checks. RemoveReplacementLeftovers adds checks on disk: a copy is removed only when it is a
 * regular file, an older-form copy only when its target file lies beside it, and a backup only
 * when the file it backs up still exists. Each directory's entries are collected before any
 * removal, and the walk descends only into subdirectories that are not symlinks.
 */
#include "updater/replacement_leftovers.h"

#include <algorithm>
#include <cctype>
#include <system_error>
#include <vector>

namespace updater {
namespace {

constexpr std::string_view kCopyMark = ".fennlow-copy-";
// Each name test expects exactly this many letters or digits at the end of the name, where mkstemp
// filled in the template.
constexpr std::size_t kUniqueLength = 6;  // mkstemp's X's

// Uses symlink_status, so a symlink to a regular file is not counted, and any error reads as not
// regular.
bool IsRegularFile(const std::filesystem::directory_entry& entry) {
    std::error_code error;
    return std::filesystem::is_regular_file(entry.symlink_status(error)) && !error;
}

// Copies cut off by earlier versions of the updater were named
// "." + fileName + ".XXXXXX"; one is recognised only beside its file.
bool IsEarlierCopyTemporary(const std::filesystem::path& dir, std::string_view fileName) {
    // The shortest such name is nine characters: the leading dot, one character of file name, a
    // dot and the six unique characters.
    if (fileName.size() < 1 + 1 + 1 + kUniqueLength || fileName.front() != '.') return false;
    const std::string_view unique = fileName.substr(fileName.size() - kUniqueLength);
    if (fileName[fileName.size() - kUniqueLength - 1] != '.' ||
        !std::all_of(unique.begin(), unique.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
        return false;
    // Takes the text between the leading dot and the dot before the unique part. For
    // ".app.bin.a1B2c3" (15 characters) it is substr(1, 15 - 6 - 2 = 7), which gives "app.bin".
    const std::string_view target = fileName.substr(1, fileName.size() - kUniqueLength - 2);
    std::error_code error;
    // The target must be a regular file itself, not a symlink; a lookup error gives a status that
    // is not regular, so the name is not recognised.
    return !target.empty() && std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / target, error));
}

}  // namespace

std::string CopyTemporaryTemplate(std::string_view fileName) {
    // Leading dot, the file's name, the copy mark, then six X's for mkstemp to replace.
    return "." + std::string(fileName) + std::string(kCopyMark) + std::string(kUniqueLength, 'X');
}

bool IsCopyTemporaryName(std::string_view fileName) {
    const std::size_t fixed = 1 + kCopyMark.size() + kUniqueLength;
    // The name must be longer than the fixed parts, so at least one character of file name lies
    // between the dot and the mark.
    if (fileName.size() <= fixed || fileName.front() != '.') return false;
    const std::string_view unique = fileName.substr(fileName.size() - kUniqueLength);
    return fileName.substr(fileName.size() - kUniqueLength - kCopyMark.size(), kCopyMark.size()) == kCopyMark &&
           std::all_of(unique.begin(), unique.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool IsBackupName(std::string_view fileName) {
    const std::string_view suffix = kBackupSuffix;
    // ".oldfile" alone is not a backup, since it leaves no file name.
    return fileName.size() > suffix.size() && fileName.ends_with(suffix);
}

bool IsReplacementLeftoverName(std::string_view fileName) {
    return IsBackupName(fileName) || IsCopyTemporaryName(fileName);
}

bool NamesReplacementLeftover(std::string_view relativePath) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = relativePath.find('/', start);
        // Each component between slashes is tested. At the end, substr with npos takes the rest of
        // the path. Empty components from a leading or doubled slash never match. For
        // "lib/app.oldfile", "lib" fails and "app.oldfile" matches.
        if (IsReplacementLeftoverName(
                relativePath.substr(start, slash == std::string_view::npos ? slash : slash - start)))
            return true;
        if (slash == std::string_view::npos) return false;
        start = slash + 1;
    }
}

void RemoveReplacementLeftovers(const std::filesystem::path& dir) {
    std::error_code error;
    std::vector<std::filesystem::directory_entry> entries;
    // An error opening the directory or while iterating ends the collection and keeps what was
    // gathered. Removal waits until the listing is complete.
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        entries.push_back(*it);
    }
    for (const auto& entry : entries) {
        const std::string name = entry.path().filename().string();
        std::error_code ignored;
        if (IsCopyTemporaryName(name) || IsEarlierCopyTemporary(dir, name)) {
            if (IsRegularFile(entry)) std::filesystem::remove(entry.path(), ignored);
        } else if (IsBackupName(name)) {
            const std::filesystem::path file =
                dir / name.substr(0, name.size() - std::string_view(kBackupSuffix).size());
            // The file may be of any kind, symlinks included. A lookup error counts as missing, so
            // in that case the backup stays.
            if (IsRegularFile(entry) && std::filesystem::exists(std::filesystem::symlink_status(file, ignored)))
                std::filesystem::remove(entry.path(), ignored);
        } else if (std::filesystem::is_directory(entry.symlink_status(ignored))) {
            RemoveReplacementLeftovers(entry.path());
        }
    }
}

}  // namespace updater
