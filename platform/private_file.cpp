/*
 * Opens a file once without following a link and checks the opened descriptor with fstat, so the
 * checks and the read apply to one and the same file even if the path is replaced meanwhile.
 * ReadPrivateFile adds owner and permission checks and says why it refused; ReadRegularFile
 * requires only a regular file.
 */
#include "platform/private_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

PrivateFile Refused(std::string reason) {
    PrivateFile file;
    file.status = PrivateFile::Status::Refused;
    file.reason = std::move(reason);
    return file;
}

// Never through a link; O_NONBLOCK: a FIFO in its place must not hold the open.
int OpenNoFollow(const std::filesystem::path& path) {
    return ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

bool ReadAll(int fd, std::string& content) {
    char chunk[8192];
    ssize_t n = 0;
    // Reads interrupted by a signal are retried; true needs a read of 0 bytes, the end of the
    // file, and after a failed read errno is left for the caller.
    while ((n = ::read(fd, chunk, sizeof chunk)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) content.append(chunk, static_cast<std::size_t>(n));
    return n == 0;
}

}  // namespace

PrivateFile ReadPrivateFile(const std::filesystem::path& path) {
    const int fd = OpenNoFollow(path);
    if (fd < 0) {
        // Only a missing file is Missing; a link fails with ELOOP because of O_NOFOLLOW.
        if (errno == ENOENT) return PrivateFile{PrivateFile::Status::Missing, {}, "no such file"};
        if (errno == ELOOP) return Refused("it is a symbolic link");
        return Refused(std::strerror(errno));
    }
    PrivateFile file;
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        file = Refused(std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        file = Refused("it is not a regular file");
    } else if (info.st_uid != ::geteuid()) {
        file = Refused("it belongs to another user");
    } else if ((info.st_mode & 077) != 0) {
        char mode[64];
        std::snprintf(mode, sizeof mode, "others may use it (mode %04o; make it 0600)",
                      static_cast<unsigned>(info.st_mode & 07777));
        file = Refused(mode);
    } else {
        file.status = PrivateFile::Status::Read;
        // A failed read turns the result into Refused, dropping whatever was read so far.
        if (!ReadAll(fd, file.content)) file = Refused(std::strerror(errno));
    }
    ::close(fd);
    return file;
}

std::optional<std::string> ReadRegularFile(const std::filesystem::path& path) {
    const int fd = OpenNoFollow(path);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> content;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        content.emplace();
        if (!ReadAll(fd, *content)) content.reset();
    }
    ::close(fd);
    return content;
}

}  // namespace platform
