// Replacing program files with their staged downloads, in three passes that
// work while the programs being replaced still run: every old file is kept
// under its name plus ".oldfile", the new files are copied in, and the
// backups are deleted.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "updater/file_list.h"
#include "updater/replacement_leftovers.h"

namespace updater {

struct ReplacedFile {
    std::string path;  // relative, '/' separators
    bool copied = false;
};

struct ReplacementResult {
    bool allCopied = true;
    std::vector<ReplacedFile> files;  // in MD5 order
};

// Called after each pass (1, 2, 3); tests end the process there.
using PassHook = std::function<void(int pass)>;

// Called just before each rename of a verified copy over its target, with
// the rename's number in this run (from 1) and the target's relative path;
// tests end the process there, inside a pass.
using RenameHook = std::function<void(int index, const std::string& path)>;

// pending: MD5 -> relative path; appDir and tempDir end with '/'. The backup
// is a hard link, so a target's name holds the old file until the verified
// copy, written to a temporary name beside it, is renamed over it: an
// update cut off at any point leaves every file old or new, and the folders
// are synced once the renames are done. What a cut-off run leaves beside the
// files (see replacement_leftovers.h) the next check removes. A copy keeps the
// old file's mode bits; a new file takes the main program's when it is an
// ELF file, else 0644. A copy fails when the staged bytes no longer have their
// MD5. A directory in a file's place is left alone, and so is a path with a
// folder that is not a real folder under appDir (a symlink): their copies
// fail.
ReplacementResult ReplaceFiles(const Md5Map& pending, const std::string& appDir, const std::string& tempDir,
                               const PassHook& afterPass = {}, const RenameHook& beforeRename = {});

}  // namespace updater
