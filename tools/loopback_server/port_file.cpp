/*
 * Publishes an address line atomically: it is written to a hidden temporary file in the target's
 * folder and then renamed over the target, and on any failure that temporary file is unlinked and
 * false is returned.
 */
#include "tools/loopback_server/port_file.h"

#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace loopback {

bool WritePortFile(const std::string& path, const std::string& address) {
    const std::filesystem::path target(path);
    if (target.filename().empty()) return false;
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : ".";
    std::string temporary = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    // mkostemp rewrites the XXXXXX suffix in place, so temporary then holds the real name that
    // rename or unlink later uses.
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;

    const std::string line = address + "\n";
    bool ok = true;
    for (std::size_t done = 0; ok && done < line.size();) {
        const ssize_t written = ::write(fd, line.data() + done, line.size() - done);
        if (written < 0 && errno == EINTR) continue;
        // A zero-byte write ends the loop as a failure instead of spinning.
        ok = written > 0;
        if (ok) done += static_cast<std::size_t>(written);
    }
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temporary.c_str());
    return ok;
}

}  // namespace loopback
