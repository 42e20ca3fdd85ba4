#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <filesystem>

#include "core/data/database.h"
#include "core/data/program_data.h"
#include "core/data/settings.h"
#include "platform/user_message.h"

namespace fuzzsupport {

void OpenProgramDatabase() {
    static bool opened = false;
    if (opened) return;
    opened = true;
    static platform::RecordingMessageService messages;
    platform::InstallUserMessageService(&messages);
    // Memory-backed when the system has it: every input writes the database.
    const std::filesystem::path base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
    std::string dir = (base / "tarnwick-fuzz-XXXXXX").string();
    FUZZ_CHECK(::mkdtemp(dir.data()) != nullptr);
    FUZZ_CHECK(::chdir(dir.c_str()) == 0);
    data::ReadVersionInfo();
    FUZZ_CHECK(data::OpenDatabase());
    FUZZ_CHECK(data::LoadSettings());
    g_Settings.Replace({{"HOST", "127.0.0.1:1"}});
}

std::string QueryText(const std::string& sql) {
    std::string text;
    const auto rows = g_Database.QueryText(sql);
    FUZZ_CHECK(rows.has_value());
    for (const TextRow& row : *rows) {
        for (const auto& value : row) text += (value ? *value : std::string("<null>")) + "|";
        text += "\n";
    }
    return text;
}

long long QueryCount(const std::string& sql) {
    const auto rows = g_Database.QueryText(sql);
    FUZZ_CHECK(rows && rows->size() == 1 && !rows->front().empty() && rows->front()[0]);
    return std::stoll(*rows->front()[0]);
}

}  // namespace fuzzsupport
