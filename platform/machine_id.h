// The numeric client identifier that every data-server request carries: a
// stable number derived from this machine's id, so the server sees the same
// client across runs without learning the id itself.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The first line of a machine-id file, trimmed; empty when it is missing or unreadable.
std::string ReadMachineId(const std::filesystem::path& file = "/etc/machine-id");

// FNV-1a (32 bits) of the id text; 0 for an empty id.
std::uint32_t ClientIdentifierFrom(std::string_view machineId);

// The identifier of this machine (/etc/machine-id, else /var/lib/dbus/machine-id),
// read once; an override set for tests wins.
std::uint32_t ClientIdentifier();

// Tests fix the identifier; nullopt returns to the machine's own.
void SetClientIdentifierOverride(std::optional<std::uint32_t> value);

}  // namespace platform
