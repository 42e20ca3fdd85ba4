#include "platform/update_block.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/text_encoding.h"

namespace platform {
namespace {

bool OwnedByUser(const struct stat& info) { return info.st_uid == ::geteuid(); }

// A block left by an earlier run of ours (one that did not exit cleanly) is
// removed; somebody else's block is never touched.
bool RemoveStaleBlock(const std::string& name) {
    const int fd = ::shm_open(name.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return errno == ENOENT;
    struct stat info {};
    const bool ours = ::fstat(fd, &info) == 0 && OwnedByUser(info);
    ::close(fd);
    return ours && ::shm_unlink(name.c_str()) == 0;
}

int CreateExclusive(const std::string& name) {
    return ::shm_open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
}

// A '-' and 32 hex digits from the kernel's random source: a name nobody
// can create ahead of us.
std::optional<std::string> RandomSuffix() {
    unsigned char bytes[16];
    if (::getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes)) return std::nullopt;
    static constexpr char kHex[] = "0123456789abcdef";
    std::string suffix = "-";
    for (unsigned char b : bytes) {
        suffix += kHex[b >> 4];
        suffix += kHex[b & 0xF];
    }
    return suffix;
}

std::string Failure(const std::string& what, const std::string& name, int error) {
    return what + " " + name + ": " + std::strerror(error);
}

}  // namespace

std::string UpdateBlockName() {
    const char* name = std::getenv(kUpdateBlockOverrideVariable);
    if (name != nullptr && name[0] == '/' && name[1] != '\0' && std::strchr(name + 1, '/') == nullptr) return name;
    return std::string(kUpdateBlockName) + "-" + std::to_string(::geteuid());
}

UpdateBlockWriter::UpdateBlockWriter(std::string name) : name_(std::move(name)) {}

UpdateBlockWriter::~UpdateBlockWriter() { Remove(); }

void UpdateBlockWriter::Remove() {
    if (fd_ < 0) return;
    // Unlink only while the name still refers to the block we created.
    struct stat mine {
    }, named{};
    const int fd = ::shm_open(written_.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd >= 0) {
        if (::fstat(fd_, &mine) == 0 && ::fstat(fd, &named) == 0 && mine.st_dev == named.st_dev &&
            mine.st_ino == named.st_ino) {
            ::shm_unlink(written_.c_str());
        }
        ::close(fd);
    }
    ::close(fd_);
    fd_ = -1;
    written_.clear();
}

// The block under our name or, when another user holds that, under a fresh
// one; sets written_ to the name used. -1 with error_ set when none could be
// created.
int UpdateBlockWriter::CreateBlock() {
    int fd = CreateExclusive(name_);
    int error = errno;
    if (fd < 0 && error == EEXIST && RemoveStaleBlock(name_)) {
        fd = CreateExclusive(name_);
        error = errno;
    }
    if (fd >= 0) {
        written_ = name_;
        return fd;
    }
    if (error != EEXIST) {
        error_ = Failure("cannot create", name_, error);
        return -1;
    }
    // Somebody else's block: left as it is. A collision with another random
    // name is all but impossible; a few tries settle it.
    for (int attempt = 0; attempt < 8; ++attempt) {
        const std::optional<std::string> suffix = RandomSuffix();
        if (!suffix) {
            error_ = Failure("no random name in place of", name_, errno);
            return -1;
        }
        const std::string fresh = name_ + *suffix;
        fd = CreateExclusive(fresh);
        if (fd >= 0) {
            written_ = fresh;
            return fd;
        }
        if (errno != EEXIST) {
            error_ = Failure("cannot create", fresh, errno);
            return -1;
        }
    }
    error_ = Failure("no free name in place of", name_, EEXIST);
    return -1;
}

bool UpdateBlockWriter::Write(std::string_view utf8_text) {
    Remove();
    error_.clear();
    const std::optional<std::string> gbk = Utf8ToGbk(utf8_text);
    if (!gbk || gbk->find('\0') != std::string::npos) {
        error_ = "the text for " + name_ + " has no GBK form";
        return false;
    }
    if (gbk->size() >= kUpdateBlockSize) {
        error_ = "the text does not fit in " + name_;
        return false;
    }

    const int fd = CreateBlock();
    if (fd < 0) return false;

    bool written = false;
    if (::ftruncate(fd, static_cast<off_t>(kUpdateBlockSize)) == 0) {
        void* view = ::mmap(nullptr, kUpdateBlockSize, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (view != MAP_FAILED) {
            // A new block is zero-filled, so the text ends with its zero byte.
            std::memcpy(view, gbk->data(), gbk->size());
            written = ::msync(view, kUpdateBlockSize, MS_SYNC) == 0;
            ::munmap(view, kUpdateBlockSize);
        }
    }
    if (!written) {
        error_ = Failure("cannot fill", written_, errno);
        ::shm_unlink(written_.c_str());
        ::close(fd);
        written_.clear();
        return false;
    }
    fd_ = fd;
    return true;
}

std::optional<std::string> ReadUpdateBlock(const std::string& name) {
    const int fd = ::shm_open(name.c_str(), O_RDONLY | O_CLOEXEC, 0);
    if (fd < 0) return std::nullopt;

    std::optional<std::string> text;
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && OwnedByUser(info) && (info.st_mode & 022) == 0 &&
        info.st_size == static_cast<off_t>(kUpdateBlockSize)) {
        void* view = ::mmap(nullptr, kUpdateBlockSize, PROT_READ, MAP_SHARED, fd, 0);
        if (view != MAP_FAILED) {
            // The text ends at the first zero byte, or at the end of the block.
            const char* bytes = static_cast<const char*>(view);
            text.emplace(bytes, ::strnlen(bytes, kUpdateBlockSize));
            ::munmap(view, kUpdateBlockSize);
        }
    }
    ::close(fd);
    return text;
}

}  // namespace platform
