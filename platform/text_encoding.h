// GBK <-> UTF-8 at the boundaries that carry GBK (server answers, strategy
// files, the update request block, legacy databases). Inside the program
// every text is UTF-8.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// nullopt when the input is not valid in the source encoding (or holds a
// character the target cannot express).
std::optional<std::string> GbkToUtf8(std::string_view gbk);
std::optional<std::string> Utf8ToGbk(std::string_view utf8);

// As the system's code page decodes: a byte that starts no valid GBK
// sequence (or a sequence cut off at the end) becomes U+FFFD and the rest
// is kept. For texts that must be read whole even when one character is
// broken (server answers, strategy files).
std::string GbkToUtf8Lossy(std::string_view gbk);

bool IsValidUtf8(std::string_view text);

// The code point of the UTF-8 sequence at text[i], moving i past it; nullopt,
// i unchanged, on a malformed, cut-off, overlong or surrogate sequence.
std::optional<char32_t> DecodeUtf8(std::string_view text, std::size_t& i);

// Number of whole UTF-8 characters (code points); invalid input counts bytes.
std::size_t Utf8Length(std::string_view text);

// The first max_chars code points of a valid UTF-8 text.
std::string Utf8Prefix(std::string_view text, std::size_t max_chars);

}  // namespace platform
