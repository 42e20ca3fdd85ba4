// The program's version resource: product and file version a.b.c.d.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace platform {

using VersionQuad = std::array<std::uint16_t, 4>;

// Where the version comes from. The built-in source reads what the build
// stamped into the program; tests substitute one that fails.
class VersionSource {
public:
    virtual ~VersionSource() = default;
    virtual std::optional<VersionQuad> ProductVersion() const = 0;
    virtual std::optional<VersionQuad> FileVersion() const = 0;
};

const VersionSource& BuiltInVersionSource();

}  // namespace platform
