// The MD5 of every file under the program directory.
#pragma once

#include <filesystem>

#include "updater/file_list.h"

namespace updater {

// Adds (MD5, full path) for every regular file under dir, walking
// subdirectories in name order; the first file with a given MD5 wins.
// Symlinks are neither followed nor hashed, unreadable files are left out,
// and so are the replacement's leftovers (backups and unrenamed copies).
void HashFilesUnder(const std::filesystem::path& dir, Md5Map& files);

}  // namespace updater
