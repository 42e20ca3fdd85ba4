#include "core/wizard/wizard_version.h"

#include "core/data/tarnwick_app.h"
#include "platform/version_info.h"

namespace wizard {

int CurrentVersionNumber() { return theApp.GetVersionNumber(); }

std::optional<std::array<std::uint16_t, 4>> ProductVersionParts() {
    return platform::BuiltInVersionSource().ProductVersion();
}

}  // namespace wizard
