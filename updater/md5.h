// MD5 (RFC 1321) for comparing program files with the update server's list.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace updater {

struct Md5Context {
    std::uint32_t state[4] = {0x67452301u, 0xefcdab89u, 0x98badcfeu, 0x10325476u};
    std::uint32_t count[2] = {0, 0};  // message length in bits, low word first
    unsigned char buffer[64] = {};
};

// Back to the initial state, ready for a new message.
void Md5Init(Md5Context& context);

void Md5Update(Md5Context& context, const unsigned char* bytes, std::size_t count);

// Pads, writes the 16-byte digest and clears the context.
void Md5Final(unsigned char digest[16], Md5Context& context);

// The block step over one 64-byte block.
void Md5Transform(const unsigned char block[64], std::uint32_t state[4]);

// Sixteen little-endian 32-bit words from 64 bytes.
void Md5Decode(std::uint32_t words[16], const unsigned char bytes[64]);

// 32 lower-case hexadecimal digits.
std::string Md5DigestToHex(const unsigned char digest[16]);

// The MD5 of a regular file as hexadecimal text; "-1" when it is not a
// regular file (symlinks are not followed) or cannot be read to its end.
std::string Md5OfFile(const std::filesystem::path& path);

// "-1" as Md5OfFile gives it for an unreadable file.
inline constexpr char kUnreadableMd5[] = "-1";

}  // namespace updater
