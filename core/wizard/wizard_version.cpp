/*
 * Forwards the wizard's version number and the four product version parts to their program-data
 * and version-resource sources.
 */
#include "core/wizard/wizard_version.h"

#include "core/data/program_data.h"
#include "platform/version_info.h"

namespace wizard {

int CurrentVersionNumber() { return data::GetVersionNumber(); }

std::optional<std::array<std::uint16_t, 4>> ProductVersionParts() {
    return platform::BuiltInVersionSource().ProductVersion();
}

}  // namespace wizard
