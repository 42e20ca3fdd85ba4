/*
 * Turns this machine's id file into a 32-bit client number, with a test override that
 * ClientIdentifier checks before the cached value.
 */
#include "platform/machine_id.h"

#include <atomic>
#include <fstream>

namespace platform {
namespace {

std::atomic<bool> g_HasOverride{false};
std::atomic<std::uint32_t> g_Override{0};

std::uint32_t MachineOwnIdentifier() {
    std::string id = ReadMachineId();
    if (id.empty()) id = ReadMachineId("/var/lib/dbus/machine-id");
    return ClientIdentifierFrom(id);
}

}  // namespace

std::string ReadMachineId(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line;
    if (!in || !std::getline(in, line)) return "";
    const char* blanks = " \t\r\n";
    size_t b = line.find_first_not_of(blanks);
    if (b == std::string::npos) return "";
    // Blanks are trimmed from both ends; a line of blanks only gives empty text, which counts as
    // no id.
    return line.substr(b, line.find_last_not_of(blanks) - b + 1);
}

std::uint32_t ClientIdentifierFrom(std::string_view machineId) {
    if (machineId.empty()) return 0;
    // FNV-1a's 32-bit offset basis and prime; each byte is XORed in before the multiply.
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : machineId) {
        hash ^= c;
        hash *= 16777619u;
    }
    return hash;
}

std::uint32_t ClientIdentifier() {
    if (g_HasOverride) return g_Override;
    // Computed on the first call made without an override, then kept.
    static const std::uint32_t own = MachineOwnIdentifier();
    return own;
}

void SetClientIdentifierOverride(std::optional<std::uint32_t> value) {
    g_Override = value.value_or(0);
    g_HasOverride = value.has_value();
}

}  // namespace platform
