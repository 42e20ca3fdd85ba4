// Reading files that outside hands could replace by a link: one that holds
// a secret (a password) only when nobody but this user can read or change
// it, and any regular file never through a link.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct PrivateFile {
    enum class Status { Read, Missing, Refused };
    Status status = Status::Missing;
    std::string content;  // when Read
    std::string reason;   // why it was not read
};

// Opens the file without following a link and reads it when it is a
// regular file owned by this user with no permission for group or others.
PrivateFile ReadPrivateFile(const std::filesystem::path& file);

// The whole of a regular file, opened without following a link; nullopt
// for anything else or when it cannot be read.
std::optional<std::string> ReadRegularFile(const std::filesystem::path& file);

}  // namespace platform
