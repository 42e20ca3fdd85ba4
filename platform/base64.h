// Base64 with the standard alphabet of RFC 4648: "=" padding, no line
// breaks. Strategy files carry their report and trade log in it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

std::string Base64Encode(std::string_view bytes);

// nullopt for anything but whole, correctly padded groups of the standard
// alphabet (a stray character, a missing "=", bits left over in the padding).
// White space is not skipped: the files never hold any.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace platform
