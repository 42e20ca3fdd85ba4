// A stand-in for a started program: appends one line to the file named by
// CHILD_STUB_LOG with its parent's process id and its arguments, then exits.
// With "--state" as its first argument the line goes on with what the
// child was given: its descriptors from 3 up, and its blocked and ignored
// signals as the kernel shows them. With "--env" as its first argument the
// line goes on with " NAME=value" for each variable named by the arguments
// after it ("NAME unset" for one it lacks).
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

std::string InheritedDescriptors() {
    std::string list;
    DIR* open = ::opendir("/proc/self/fd");
    if (open == nullptr) return "?";
    const int own = ::dirfd(open);
    while (const dirent* entry = ::readdir(open)) {
        const int fd = std::atoi(entry->d_name);
        if (fd > 2 && fd != own) list += " " + std::to_string(fd);
    }
    ::closedir(open);
    return list;
}

// "blocked: <SigBlk> ignored: <SigIgn>"
std::string SignalState() {
    std::ifstream status("/proc/self/status");
    std::string line, blocked = "?", ignored = "?";
    while (std::getline(status, line)) {
        if (line.rfind("SigBlk:", 0) == 0) blocked = line.substr(line.find_first_not_of(" \t", 7));
        if (line.rfind("SigIgn:", 0) == 0) ignored = line.substr(line.find_first_not_of(" \t", 7));
    }
    return "blocked: " + blocked + " ignored: " + ignored;
}

}  // namespace

int main(int argc, char** argv) {
    std::string state;
    if (argc > 1 && std::strcmp(argv[1], "--state") == 0)
        state = " fds:" + InheritedDescriptors() + " " + SignalState();
    if (argc > 1 && std::strcmp(argv[1], "--env") == 0) {
        for (int i = 2; i < argc; ++i) {
            const char* value = std::getenv(argv[i]);
            state += std::string(" ") + argv[i] + (value ? std::string("=") + value : std::string(" unset"));
        }
    }
    const char* log = std::getenv("CHILD_STUB_LOG");
    if (log == nullptr) return 2;
    std::FILE* file = std::fopen(log, "a");
    if (file == nullptr) return 3;
    std::fprintf(file, "%d", static_cast<int>(::getppid()));
    for (int i = 1; i < argc; ++i) std::fprintf(file, " [%s]", argv[i]);
    std::fprintf(file, "%s\n", state.c_str());
    std::fclose(file);
    return 0;
}
