// The program version the wizard's rows carry (VRSN) and its four parts for
// the engine header, from one place.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace wizard {

int CurrentVersionNumber();
// The product version a.b.c.d of the version resource; nullopt when it
// cannot be read.
std::optional<std::array<std::uint16_t, 4>> ProductVersionParts();

}  // namespace wizard
