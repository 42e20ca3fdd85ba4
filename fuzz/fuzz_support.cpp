/*
 * Gives each fuzz target process one private program database. The first OpenProgramDatabase call
 * makes a temporary directory, works inside it, opens the database and settings there, and
 * registers removal at exit; later calls return at once. QueryText and QueryCount read through the
 * shared g_Database so targets can compare tables around a worker call.
 */
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/settings.h"
#include "platform/user_message.h"

namespace fuzzsupport {
namespace {

// Set once by OpenProgramDatabase and read only by RemoveWorkingDir at exit.
std::string g_workingDir;

// At the end of a run (libFuzzer leaves through exit); a crash leaves the
// folder for scripts/fuzz to clear.
void RemoveWorkingDir() {
    g_Database.Close();
    // The process must leave the directory before removing it; if that fails, the directory is
    // left in place.
    if (::chdir("/") != 0) return;
    std::error_code ignored;
    std::filesystem::remove_all(g_workingDir, ignored);
}

std::filesystem::path WorkingDirBase() {
    if (const char* base = std::getenv("TARNWICK_FUZZ_DIR"); base != nullptr && base[0] != '\0') return base;
    // Memory-backed when the system has it: every input writes the database.
    return std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
}

}  // namespace

void OpenProgramDatabase() {
    // The flag is set before any step runs, so a failed FUZZ_CHECK aborts rather than letting a
    // later input retry.
    static bool opened = false;
    if (opened) return;
    opened = true;
    static platform::RecordingMessageService messages;
    platform::InstallUserMessageService(&messages);
    // mkdtemp rewrites the trailing XXXXXX in place, so the string's own buffer is passed and its
    // size stays the same.
    std::string dir = (WorkingDirBase() / "tarnwick-fuzz-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(dir.data()) != nullptr);
    g_workingDir = dir;
    std::atexit(RemoveWorkingDir);
    FUZZ_CHECK(::chdir(dir.c_str()) == 0);
    data::ReadVersionInfo();
    FUZZ_CHECK(data::OpenDatabase());
    FUZZ_CHECK(data::LoadSettings());
    // This runs after LoadSettings, so it overrides whatever HOST value was loaded.
    g_Settings.Replace({{"HOST", "127.0.0.1:1"}});
}

std::string QueryText(const std::string& sql) {
    std::string text;
    const auto rows = g_Database.QueryText(sql);
    FUZZ_CHECK(rows.has_value());
    for (const TextRow& row : *rows) {
        // A NULL shows as "<null>", and every value ends with "|". For example, the row (1, NULL)
        // gives "1|<null>|\n".
        for (const auto& value : row) text += (value ? *value : std::string("<null>")) + "|";
        text += "\n";
    }
    return text;
}

long long QueryCount(const std::string& sql) {
    const auto rows = g_Database.QueryText(sql);
    // The query must yield exactly one row whose first column is not NULL.
    FUZZ_CHECK(rows && rows->size() == 1 && !rows->front().empty() && rows->front()[0]);
    return std::stoll(*rows->front()[0]);
}

}  // namespace fuzzsupport
