#include "updater/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <system_error>
#include <utility>

#include "updater/md5.h"
#include "updater/updater_pages.h"

namespace updater {
namespace {

namespace fs = std::filesystem;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// The mode bits a copy takes: the old file's; for a new file the main
// program's when it is a program itself (an ELF file), else 0644.
struct ModeChoice {
    std::optional<mode_t> old;
    mode_t program = 0755;

    mode_t For(int source) const {
        if (old) return *old;
        unsigned char magic[4] = {};
        const bool elf = ::pread(source, magic, sizeof magic, 0) == sizeof magic && magic[0] == 0x7F &&
                         magic[1] == 'E' && magic[2] == 'L' && magic[3] == 'F';
        return elf ? program : 0644;
    }
};

// Copies source into a new file beside target and renames it over target.
// The MD5 is taken of the bytes as they are copied, so what lands is what
// was verified.
bool CopyVerified(const std::string& source, const std::string& target, const std::string& md5, const ModeChoice& modes,
                  const std::function<void()>& beforeRename) {
    FileDescriptor in(::open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    struct stat info {};
    if (in.get() < 0 || ::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;

    const fs::path targetPath(target);
    std::string temporary = (targetPath.parent_path() / CopyTemporaryTemplate(targetPath.filename().string())).string();
    FileDescriptor out(::mkostemp(temporary.data(), O_CLOEXEC));
    if (out.get() < 0) return false;
    const mode_t mode = modes.For(in.get());

    Md5Context context;
    unsigned char buffer[64 * 1024];
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in.get(), buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        Md5Update(context, buffer, static_cast<std::size_t>(got));
        if (!WriteAll(out.get(), buffer, static_cast<std::size_t>(got))) {
            ok = false;
            break;
        }
    }
    unsigned char digest[16];
    Md5Final(digest, context);
    ok = ok && Md5DigestToHex(digest) == md5 && ::fchmod(out.get(), mode) == 0 && ::fsync(out.get()) == 0;
    ok = out.Close() && ok;
    if (ok && beforeRename) beforeRename();
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

// Every folder on the way to path must be a real folder under the program
// directory: a symlink among them would lead the copy, the backup and its
// removal out of it. Missing folders are made when asked, and the folders
// that gained one are noted in madeIn.
bool FoldersAreReal(const std::string& appDir, const std::string& path, bool create,
                    std::set<std::string>* madeIn = nullptr) {
    for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        const std::string folder = appDir + path.substr(0, slash);
        if (create) {
            if (::mkdir(folder.c_str(), 0777) == 0) {
                if (madeIn) madeIn->insert(fs::path(folder).parent_path().string());
            } else if (errno != EEXIST) {
                return false;
            }
        }
        struct stat info {};
        // Not there (and not made): nothing deeper is there either.
        if (::lstat(folder.c_str(), &info) != 0) return !create && errno == ENOENT;
        if (!S_ISDIR(info.st_mode)) return false;
    }
    return true;
}

// A rename is only lasting once its folder's entries are on disk.
void SyncFolders(const std::set<std::string>& folders) {
    for (const std::string& folder : folders) {
        FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (dir.get() < 0 || ::fsync(dir.get()) != 0) std::fprintf(stderr, "%s: not synced\n", folder.c_str());
    }
}

bool IsDirectory(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::optional<mode_t> RegularFileMode(const std::string& path, mode_t bits) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    return info.st_mode & bits;
}

}  // namespace

ReplacementResult ReplaceFiles(const Md5Map& pending, const std::string& appDir, const std::string& tempDir,
                               const PassHook& afterPass, const RenameHook& beforeRename) {
    ReplacementResult result;
    std::error_code ignored;
    const auto passDone = [&afterPass](int pass) {
        if (afterPass) afterPass(pass);
    };
    // Only ever into a known program directory, never relative to the
    // working directory.
    if (appDir.empty() || appDir.front() != '/' || appDir.back() != '/') {
        result.allCopied = false;
        for (const auto& [md5, path] : pending) result.files.push_back({path, false});
        return result;
    }

    // Pass 1: a second name for every old file. The target keeps its own,
    // so the program still starts whatever happens next. A path listed
    // twice is linked only once.
    std::map<std::string, bool> backedUp;
    for (const auto& [md5, path] : pending) {
        if (backedUp.contains(path)) continue;
        backedUp[path] = false;
        if (!FoldersAreReal(appDir, path, false)) continue;
        const std::string target = appDir + path;
        const std::string backup = target + kBackupSuffix;
        fs::remove(backup, ignored);
        backedUp[path] = !IsDirectory(target) && ::link(target.c_str(), backup.c_str()) == 0;
    }
    passDone(1);

    // Pass 2: the new files renamed over the old; a failure does not stop
    // the others. New programs take the main program's mode, without its
    // special bits.
    const mode_t programMode = RegularFileMode(appDir + kMainProgramName, 0777).value_or(0755);
    std::map<std::string, bool> anyCopied;
    std::set<std::string> touched;  // folders whose entries changed
    int renames = 0;
    for (const auto& [md5, path] : pending) {
        const std::string target = appDir + path;
        const std::string staged = tempDir + path;
        const auto renaming = [&, &path = path] {
            if (beforeRename) beforeRename(++renames, path);
        };
        const bool copied = FoldersAreReal(appDir, path, true, &touched) && !IsDirectory(target) &&
                            CopyVerified(staged, target, md5, {RegularFileMode(target, 07777), programMode}, renaming);
        if (copied) {
            touched.insert(fs::path(target).parent_path().string());
        } else {
            std::fprintf(stderr, "%s: not replaced\n", path.c_str());
            result.allCopied = false;
        }
        anyCopied[path] = anyCopied[path] || copied;
        result.files.push_back({path, copied});
    }
    SyncFolders(touched);
    passDone(2);

    // Pass 3: the backups go. Where a copy failed the old file never left
    // its name, so only the link this run made is removed, never a stale
    // backup.
    for (const auto& [path, copied] : anyCopied) {
        const std::string backup = appDir + path + kBackupSuffix;
        if (copied || backedUp[path]) fs::remove(backup, ignored);
    }
    passDone(3);
    return result;
}

}  // namespace updater
