// A stand-in for the main program in process tests: writes the request
// block named by $STUB_BLOCK with $STUB_BLOCK_TEXT, starts the fennlow of
// its own directory as its child and waits for it. Its steps go as lines to
// $STUB_LOG; SIGTERM ends it with "stub term".
#include <fcntl.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/update_block.h"

extern char** environ;

namespace {

int g_log = -1;
const char* g_block = "";

void Log(const std::string& line) {
    const std::string text = line + "\n";
    (void)::write(g_log, text.data(), text.size());
}

void OnTerm(int) {
    static const char text[] = "stub term\n";
    (void)::write(g_log, text, sizeof text - 1);
    ::shm_unlink(g_block);
    ::_exit(0);
}

}  // namespace

int main() {
    const char* log = std::getenv("STUB_LOG");
    const char* block = std::getenv("STUB_BLOCK");
    const char* text = std::getenv("STUB_BLOCK_TEXT");
    if (!log || !block || !text) return 2;
    g_log = ::open(log, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    g_block = block;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    Log("stub " + self.filename().string() + " start cwd=" + std::filesystem::current_path().string());
    std::signal(SIGTERM, OnTerm);

    platform::UpdateBlockWriter writer(block);
    if (!writer.Write(text)) Log("stub block not written");
    const std::string updater = (self.parent_path() / "fennlow").string();
    char* argv[] = {const_cast<char*>(updater.c_str()), nullptr};
    pid_t pid = 0;
    if (::posix_spawn(&pid, updater.c_str(), nullptr, nullptr, argv, environ) != 0) {
        Log("stub updater not started");
        return 3;
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    Log("stub updater exited " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1));
    return 0;
}
