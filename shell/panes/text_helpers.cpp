/*
 * Converts UTF-8 to UTF-16 one code point at a time and stops adding units once 63 would be
 * passed, so the result is always a whole-character prefix. Decoding continues to the end, though,
 * because one bad sequence anywhere still gives the empty text. FloatToText hands the work to a
 * printf-style formatter.
 */
#include "shell/panes/text_helpers.h"

#include <optional>

#include "platform/c_numbers.h"
#include "platform/text_encoding.h"

std::u16string ToWideText(const std::string& text) {
    std::u16string wide;
    bool full = false;
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<char32_t> decoded = platform::DecodeUtf8(text, i);
        if (!decoded) return {};
        char32_t cp = *decoded;
        if (full) continue;  // keep checking: an invalid tail still empties the result
        // Code points from 0x10000 up need a surrogate pair. For example, U+1F600 leaves 0xF600
        // after the subtraction, which gives 0xD83D and then 0xDE00.
        const std::size_t units = cp >= 0x10000 ? 2 : 1;
        // Suppose 62 units are held and a pair arrives: 64 is more than 63, so the text is full.
        // Later one-unit characters are dropped too, so no gap opens in the middle of the text.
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
    // The precision comes from the argument list. A negative count acts as if no precision were
    // given, and C then writes six decimals.
    return platform::CFormat("%.*f", decimals, static_cast<double>(value));
}
