#include "shell/panes/text_helpers.h"

#include <cstdint>

#include "platform/c_numbers.h"

namespace {

// Decodes one UTF-8 character at text[i]; false on a malformed, overlong or
// surrogate sequence.
bool DecodeUtf8(const std::string& text, std::size_t& i, char32_t& out) {
    const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t lead = byte(i);
    int extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        out = lead;
        ++i;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        return false;
    }
    if (i + extra >= text.size()) return false;
    for (int k = 1; k <= extra; ++k) {
        const std::uint8_t b = byte(i + k);
        if ((b & 0xC0) != 0x80) return false;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    out = cp;
    i += extra + 1;
    return true;
}

}  // namespace

std::u16string ToWideText(const std::string& text) {
    std::u16string wide;
    bool full = false;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = 0;
        if (!DecodeUtf8(text, i, cp)) return {};
        if (full) continue;  // keep checking: an invalid tail still empties the result
        const std::size_t units = cp >= 0x10000 ? 2 : 1;
        if (wide.size() + units > kMaxWideTextUnits) {
            full = true;
            continue;
        }
        if (units == 2) {
            cp -= 0x10000;
            wide.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
            wide.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            wide.push_back(static_cast<char16_t>(cp));
        }
    }
    return wide;
}

std::string FloatToText(float value, int decimals) {
    return platform::CFormat("%.*f", decimals, static_cast<double>(value));
}
