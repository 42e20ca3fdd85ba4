// Reading a file that holds a secret (a password): only when nobody but
// this user can read or change it.
#pragma once

#include <filesystem>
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

}  // namespace platform
