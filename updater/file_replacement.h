// Replacing program files with their staged downloads, in three passes that
// work while the programs being replaced still run: every old file is moved
// aside under its name plus ".oldfile", the new files are copied in, and the
// backups are deleted, or moved back where a copy failed.
#pragma once

#include <string>
#include <vector>

#include "updater/file_list.h"

namespace updater {

inline constexpr char kBackupSuffix[] = ".oldfile";

struct ReplacedFile {
    std::string path;  // relative, '/' separators
    bool copied = false;
};

struct ReplacementResult {
    bool allCopied = true;
    std::vector<ReplacedFile> files;  // in MD5 order
};

// pending: MD5 -> relative path; appDir and tempDir end with '/'. A copy
// goes to a temporary name beside its target and is renamed over it, with
// the old file's mode bits; it fails when the staged bytes no longer have
// their MD5. A directory in a file's place is left alone, so its copy fails.
ReplacementResult ReplaceFiles(const Md5Map& pending, const std::string& appDir, const std::string& tempDir);

}  // namespace updater
