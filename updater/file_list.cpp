/*
 * Turns the updater's md5 list into a map from lower-case digest to relative path and builds
 * download URLs for the listed paths. Each line holds 32 hex digits, one separator character and a
 * GBK path. Lines that are too short, malformed or undecodable, or that do not give a plain
 * relative path, are dropped without error, and backslashes become slashes. BaseUrlOf and FileUrl
 * then join a listed path onto the list's folder.
 */
#include "updater/file_list.h"

#include <algorithm>
#include <cctype>
#include <optional>

#include "platform/text_encoding.h"

namespace updater {
namespace {

constexpr std::size_t kDigestLength = 32;
constexpr std::size_t kShortestLine = kDigestLength + 2;  // digest, separator, at least one more character

std::optional<std::string> LowerHexDigest(std::string_view digits) {
    std::string digest(digits);
    for (char& c : digest) {
        if (!std::isxdigit(static_cast<unsigned char>(c))) return std::nullopt;
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return digest;
}

}  // namespace

std::string BaseUrlOf(std::string_view list_url) {
    const std::size_t slash = list_url.rfind('/');
    // Keeps everything up to and including the last '/', e.g. "a/b/list.txt" gives "a/b/"; a URL
    // with no slash gives "".
    return slash == std::string_view::npos ? std::string() : std::string(list_url.substr(0, slash + 1));
}

std::string FileUrl(std::string_view base_url, std::string_view listed_path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string url(base_url);
    for (const char c : listed_path) {
        const auto u = static_cast<unsigned char>(c);
        // Only control bytes, space and DEL are percent-encoded, e.g. a space becomes %20; other
        // bytes, including '%' and UTF-8, pass through unchanged.
        if (u <= 0x20 || u == 0x7F) {
            url += '%';
            url += hex[u >> 4];
            url += hex[u & 15];
        } else {
            url += c;
        }
    }
    return url;
}

bool IsSafeRelativePath(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    // A drive prefix such as C: is refused in the same way as a leading slash.
    if (path.size() >= 2 && std::isalpha(static_cast<unsigned char>(path[0])) && path[1] == ':') return false;
    if (std::any_of(path.begin(), path.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u < 0x20 || u == 0x7F;
        })) {
        return false;
    }
    std::size_t start = 0;
    for (;;) {
        const std::size_t slash = path.find('/', start);
        const std::string_view name = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        // Empty names catch doubled or trailing slashes; "." and ".." are refused so that no name
        // climbs out of the folder.
        if (name.empty() || name == "." || name == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

Md5Map ParseMd5List(std::string_view text) {
    Md5Map files;
    std::size_t line_start = 0;
    // Only lines that end in '\n' are read; a last line without one is ignored.
    for (std::size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', line_start)) {
        std::string_view line = text.substr(line_start, lf - line_start);
        line_start = lf + 1;
        // The length is checked before '\r' is removed, so a 34-byte line ending in '\r' leaves an
        // empty path, which IsSafeRelativePath refuses.
        if (line.size() < kShortestLine) continue;
        if (line.back() == '\r') line.remove_suffix(1);

        const std::optional<std::string> digest = LowerHexDigest(line.substr(0, kDigestLength));
        if (!digest) continue;
        // Decode before turning '\' into '/': a GBK trail byte may be 0x5C.
        std::optional<std::string> path = platform::GbkToUtf8(line.substr(kDigestLength + 1));
        if (!path) continue;
        std::replace(path->begin(), path->end(), '\\', '/');
        if (!IsSafeRelativePath(*path)) continue;
        files.emplace(*digest, std::move(*path));
    }
    return files;
}

}  // namespace updater
