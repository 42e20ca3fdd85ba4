#include "platform/text_encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>

namespace platform {
namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// With replace set (a conversion into UTF-8), a byte that starts no valid
// sequence becomes U+FFFD and the conversion goes on after it.
std::optional<std::string> Convert(const char* to, const char* from, std::string_view in, bool replace = false) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    std::string out;
    out.resize(in.size() * 2 + 16);
    char* src = const_cast<char*>(in.data());
    std::size_t src_left = in.size();
    std::size_t used = 0;
    bool ok = true;
    while (src_left > 0) {
        char* dst = out.data() + used;
        std::size_t dst_left = out.size() - used;
        std::size_t r = iconv(cd, &src, &src_left, &dst, &dst_left);
        used = out.size() - dst_left;
        if (r == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) {
                out.resize(out.size() * 2);
                continue;
            }
            if (replace) {
                // EILSEQ: skip the byte; EINVAL: a sequence cut off at the end.
                const std::size_t skip = errno == EINVAL ? src_left : 1;
                if (out.size() - used < sizeof kReplacement) out.resize(out.size() * 2 + sizeof kReplacement);
                out.replace(used, sizeof kReplacement - 1, kReplacement);
                used += sizeof kReplacement - 1;
                src += skip;
                src_left -= skip;
                continue;
            }
            ok = false;  // EILSEQ or EINVAL: invalid or truncated input
            break;
        }
    }
    if (ok) {
        // Flush any shift state (none for GBK/UTF-8, but cheap and correct).
        char* dst = out.data() + used;
        std::size_t dst_left = out.size() - used;
        if (iconv(cd, nullptr, nullptr, &dst, &dst_left) == static_cast<std::size_t>(-1)) ok = false;
        used = out.size() - dst_left;
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(used);
    return out;
}

// Length of the UTF-8 sequence starting at text[i], 0 when invalid.
std::size_t SequenceLength(std::string_view text, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
    const std::uint8_t c = b(i);
    std::size_t n;
    std::uint32_t cp;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) {
        n = 2;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        n = 3;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        n = 4;
        cp = c & 0x07;
    } else
        return 0;
    if (i + n > text.size()) return 0;
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Reject overlong forms, surrogates and values past U+10FFFF.
    static constexpr std::uint32_t kMin[5] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n;
}

// glibc's iconv drops the tag characters U+E0000..U+E007F (F3 A0 80 80 to
// F3 A0 81 BF) without an error; a conversion that loses characters fails.
bool HoldsTagCharacter(std::string_view utf8) {
    for (std::size_t i = 0; i + 3 < utf8.size(); ++i) {
        if (utf8[i] == '\xF3' && utf8[i + 1] == '\xA0' && (utf8[i + 2] == '\x80' || utf8[i + 2] == '\x81')) return true;
    }
    return false;
}

}  // namespace

std::optional<std::string> GbkToUtf8(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk); }

std::string GbkToUtf8Lossy(std::string_view gbk) { return Convert("UTF-8", "GBK", gbk, true).value_or(std::string()); }

std::optional<std::string> Utf8ToGbk(std::string_view utf8) {
    if (!IsValidUtf8(utf8) || HoldsTagCharacter(utf8)) return std::nullopt;
    return Convert("GBK", "UTF-8", utf8);
}

std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i) {
    const std::size_t n = i < text.size() ? SequenceLength(text, i) : 0;
    if (n == 0) return std::nullopt;
    static constexpr std::uint8_t kLeadBits[5] = {0, 0x7F, 0x1F, 0x0F, 0x07};
    char32_t cp = static_cast<std::uint8_t>(text[i]) & kLeadBits[n];
    for (std::size_t k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<std::uint8_t>(text[i + k]) & 0x3F);
    i += n;
    return cp;
}

bool IsValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        std::size_t n = SequenceLength(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

std::size_t Utf8Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        std::size_t n = SequenceLength(text, i);
        i += n == 0 ? 1 : n;
    }
    return count;
}

std::string Utf8Prefix(std::string_view text, std::size_t max_chars) {
    std::size_t i = 0;
    for (std::size_t count = 0; i < text.size() && count < max_chars; ++count) {
        std::size_t n = SequenceLength(text, i);
        i += n == 0 ? 1 : n;
    }
    return std::string(text.substr(0, i));
}

}  // namespace platform
