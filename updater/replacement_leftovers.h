// What the file replacement leaves beside program files when it is cut off:
// the backups of old files and the copies not yet renamed over their files.
// Neither is a program file, so the check removes them before it hashes the
// program directory and never counts them.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace updater {

// A backup is its file's name plus this suffix.
inline constexpr char kBackupSuffix[] = ".oldfile";

// The mkstemp template of a copy written beside the file named fileName:
// "." + fileName + ".fennlow-copy-XXXXXX".
std::string CopyTemporaryTemplate(std::string_view fileName);

// Exactly the template's form, with the six letters or digits mkstemp put in
// place of the X's.
bool IsCopyTemporaryName(std::string_view fileName);

// A name of at least one character plus ".oldfile".
bool IsBackupName(std::string_view fileName);

bool IsReplacementLeftoverName(std::string_view fileName);

// True when a component of the relative path ('/' separators) is a leftover
// name: an md5 list naming one would have the check delete or ignore it.
bool NamesReplacementLeftover(std::string_view relativePath);

// Under dir and its real subfolders (no symlinks), removes every copy
// temporary (also one in the form earlier versions used, "." + fileName +
// ".XXXXXX", when fileName lies beside it) and every backup whose file is
// still there. A backup whose file
// is missing may be the only copy left, so it stays.
void RemoveReplacementLeftovers(const std::filesystem::path& dir);

}  // namespace updater
