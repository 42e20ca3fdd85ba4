/*
 * Supplies the version numbers stamped in at build time, copying each four-element array into a
 * VersionQuad; this source never returns nullopt.
 */
#include "platform/version_info.h"

#include "platform/version_config.h"

namespace platform {
namespace {

class StampedVersionSource final : public VersionSource {
public:
    std::optional<VersionQuad> ProductVersion() const override { return ToQuad(generated::kProductVersion); }
    std::optional<VersionQuad> FileVersion() const override { return ToQuad(generated::kFileVersion); }

private:
    static VersionQuad ToQuad(const unsigned short (&v)[4]) { return {v[0], v[1], v[2], v[3]}; }
};

}  // namespace

const VersionSource& BuiltInVersionSource() {
    // A function-local static, built once on first use and shared by every caller.
    static const StampedVersionSource source;
    return source;
}

}  // namespace platform
