/*
 * Computes MD5 digests through an incremental context: Md5Update buffers input and runs
 * Md5Transform on each full 64-byte block, and Md5Final pads the message, appends its bit length
 * and writes the state out as the digest. Md5DigestToHex gives the lower-case text the lists
 * compare. Md5OfFile streams a file through this path and returns kUnreadableMd5 when the file
 * cannot be opened as a regular file or a read fails.
 */
#include "updater/md5.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace updater {
namespace {

// Callers pass n from 4 to 23; an n of 0 would shift x right by 32, which is undefined for a
// 32-bit value.
inline std::uint32_t RotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// The four rounds' auxiliary functions, as in RFC 1321.
inline std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); }
inline std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) | (y & ~z); }
inline std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
inline std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

// One step: a = b + rotl(a + f(b, c, d) + x + ac, s); the do-while lets the macro stand as one
// statement after an if without braces.
#define MD5_STEP(f, a, b, c, d, x, s, ac)     \
    do {                                      \
        (a) += f((b), (c), (d)) + (x) + (ac); \
        (a) = RotateLeft((a), (s));           \
        (a) += (b);                           \
    } while (0)

// Writes each word as four bytes, least significant first: 0x12345678 becomes 78 56 34 12.
void Encode(unsigned char* out, const std::uint32_t* in, std::size_t words) {
    for (std::size_t i = 0; i < words; ++i) {
        out[4 * i] = static_cast<unsigned char>(in[i]);
        out[4 * i + 1] = static_cast<unsigned char>(in[i] >> 8);
        out[4 * i + 2] = static_cast<unsigned char>(in[i] >> 16);
        out[4 * i + 3] = static_cast<unsigned char>(in[i] >> 24);
    }
}

// Reads and hashes in large chunks; the digest does not depend on how the
// bytes are split between Md5Update calls.
constexpr std::size_t kReadChunk = 64 * 1024;

}  // namespace

void Md5Init(Md5Context& context) { context = Md5Context{}; }

// The reverse of Encode for one 64-byte block: bytes 78 56 34 12 give the word 0x12345678.
void Md5Decode(std::uint32_t words[16], const unsigned char bytes[64]) {
    for (int i = 0; i < 16; ++i) {
        words[i] = static_cast<std::uint32_t>(bytes[4 * i]) | (static_cast<std::uint32_t>(bytes[4 * i + 1]) << 8) |
                   (static_cast<std::uint32_t>(bytes[4 * i + 2]) << 16) |
                   (static_cast<std::uint32_t>(bytes[4 * i + 3]) << 24);
    }
}

void Md5Transform(const unsigned char block[64], std::uint32_t state[4]) {
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    std::uint32_t x[16];
    Md5Decode(x, block);

    // Round 1 uses the message words in order, and each step rotates which of a, b, c, d is
    // updated.
    MD5_STEP(F, a, b, c, d, x[0], 7, 0xd76aa478u);
    MD5_STEP(F, d, a, b, c, x[1], 12, 0xe8c7b756u);
    MD5_STEP(F, c, d, a, b, x[2], 17, 0x242070dbu);
    MD5_STEP(F, b, c, d, a, x[3], 22, 0xc1bdceeeu);
    MD5_STEP(F, a, b, c, d, x[4], 7, 0xf57c0fafu);
    MD5_STEP(F, d, a, b, c, x[5], 12, 0x4787c62au);
    MD5_STEP(F, c, d, a, b, x[6], 17, 0xa8304613u);
    MD5_STEP(F, b, c, d, a, x[7], 22, 0xfd469501u);
    MD5_STEP(F, a, b, c, d, x[8], 7, 0x698098d8u);
    MD5_STEP(F, d, a, b, c, x[9], 12, 0x8b44f7afu);
    MD5_STEP(F, c, d, a, b, x[10], 17, 0xffff5bb1u);
    MD5_STEP(F, b, c, d, a, x[11], 22, 0x895cd7beu);
    MD5_STEP(F, a, b, c, d, x[12], 7, 0x6b901122u);
    MD5_STEP(F, d, a, b, c, x[13], 12, 0xfd987193u);
    MD5_STEP(F, c, d, a, b, x[14], 17, 0xa679438eu);
    MD5_STEP(F, b, c, d, a, x[15], 22, 0x49b40821u);

    // Round 2 takes the message words at (1 + 5i) mod 16: 1, 6, 11, 0, 5, and so on.
    MD5_STEP(G, a, b, c, d, x[1], 5, 0xf61e2562u);
    MD5_STEP(G, d, a, b, c, x[6], 9, 0xc040b340u);
    MD5_STEP(G, c, d, a, b, x[11], 14, 0x265e5a51u);
    MD5_STEP(G, b, c, d, a, x[0], 20, 0xe9b6c7aau);
    MD5_STEP(G, a, b, c, d, x[5], 5, 0xd62f105du);
    MD5_STEP(G, d, a, b, c, x[10], 9, 0x02441453u);
    MD5_STEP(G, c, d, a, b, x[15], 14, 0xd8a1e681u);
    MD5_STEP(G, b, c, d, a, x[4], 20, 0xe7d3fbc8u);
    MD5_STEP(G, a, b, c, d, x[9], 5, 0x21e1cde6u);
    MD5_STEP(G, d, a, b, c, x[14], 9, 0xc33707d6u);
    MD5_STEP(G, c, d, a, b, x[3], 14, 0xf4d50d87u);
    MD5_STEP(G, b, c, d, a, x[8], 20, 0x455a14edu);
    MD5_STEP(G, a, b, c, d, x[13], 5, 0xa9e3e905u);
    MD5_STEP(G, d, a, b, c, x[2], 9, 0xfcefa3f8u);
    MD5_STEP(G, c, d, a, b, x[7], 14, 0x676f02d9u);
    MD5_STEP(G, b, c, d, a, x[12], 20, 0x8d2a4c8au);

    // Round 3 takes them at (5 + 3i) mod 16: 5, 8, 11, 14, 1, and so on.
    MD5_STEP(H, a, b, c, d, x[5], 4, 0xfffa3942u);
    MD5_STEP(H, d, a, b, c, x[8], 11, 0x8771f681u);
    MD5_STEP(H, c, d, a, b, x[11], 16, 0x6d9d6122u);
    MD5_STEP(H, b, c, d, a, x[14], 23, 0xfde5380cu);
    MD5_STEP(H, a, b, c, d, x[1], 4, 0xa4beea44u);
    MD5_STEP(H, d, a, b, c, x[4], 11, 0x4bdecfa9u);
    MD5_STEP(H, c, d, a, b, x[7], 16, 0xf6bb4b60u);
    MD5_STEP(H, b, c, d, a, x[10], 23, 0xbebfbc70u);
    MD5_STEP(H, a, b, c, d, x[13], 4, 0x289b7ec6u);
    MD5_STEP(H, d, a, b, c, x[0], 11, 0xeaa127fau);
    MD5_STEP(H, c, d, a, b, x[3], 16, 0xd4ef3085u);
    MD5_STEP(H, b, c, d, a, x[6], 23, 0x04881d05u);
    MD5_STEP(H, a, b, c, d, x[9], 4, 0xd9d4d039u);
    MD5_STEP(H, d, a, b, c, x[12], 11, 0xe6db99e5u);
    MD5_STEP(H, c, d, a, b, x[15], 16, 0x1fa27cf8u);
    MD5_STEP(H, b, c, d, a, x[2], 23, 0xc4ac5665u);

    // Round 4 takes them at 7i mod 16: 0, 7, 14, 5, 12, and so on.
    MD5_STEP(I, a, b, c, d, x[0], 6, 0xf4292244u);
    MD5_STEP(I, d, a, b, c, x[7], 10, 0x432aff97u);
    MD5_STEP(I, c, d, a, b, x[14], 15, 0xab9423a7u);
    MD5_STEP(I, b, c, d, a, x[5], 21, 0xfc93a039u);
    MD5_STEP(I, a, b, c, d, x[12], 6, 0x655b59c3u);
    MD5_STEP(I, d, a, b, c, x[3], 10, 0x8f0ccc92u);
    MD5_STEP(I, c, d, a, b, x[10], 15, 0xffeff47du);
    MD5_STEP(I, b, c, d, a, x[1], 21, 0x85845dd1u);
    MD5_STEP(I, a, b, c, d, x[8], 6, 0x6fa87e4fu);
    MD5_STEP(I, d, a, b, c, x[15], 10, 0xfe2ce6e0u);
    MD5_STEP(I, c, d, a, b, x[6], 15, 0xa3014314u);
    MD5_STEP(I, b, c, d, a, x[13], 21, 0x4e0811a1u);
    MD5_STEP(I, a, b, c, d, x[4], 6, 0xf7537e82u);
    MD5_STEP(I, d, a, b, c, x[11], 10, 0xbd3af235u);
    MD5_STEP(I, c, d, a, b, x[2], 15, 0x2ad7d2bbu);
    MD5_STEP(I, b, c, d, a, x[9], 21, 0xeb86d391u);

    // Adding the round results to the state, rather than replacing it, chains each block into the
    // next.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

#undef MD5_STEP

void Md5Update(Md5Context& context, const unsigned char* bytes, std::size_t count) {
    // Bytes already waiting in the buffer: the bit count divided by 8, modulo 64. After 70 bytes
    // count[0] is 560, and 560 >> 3 & 63 gives 6.
    std::size_t index = (context.count[0] >> 3) & 0x3F;

    // Length in bits modulo 2^64, carried from the low word into the high one.
    const std::uint64_t bits = (static_cast<std::uint64_t>(context.count[1]) << 32 | context.count[0]) +
                               (static_cast<std::uint64_t>(count) << 3);
    context.count[0] = static_cast<std::uint32_t>(bits);
    context.count[1] = static_cast<std::uint32_t>(bits >> 32);

    std::size_t done = 0;
    const std::size_t room = 64 - index;
    // Example: with 6 bytes waiting and 100 arriving, room is 58, so 58 bytes complete the
    // buffered block, no whole block fits in the remaining 42, and those 42 start the buffer at
    // index 0.
    if (count >= room) {
        std::memcpy(context.buffer + index, bytes, room);
        Md5Transform(context.buffer, context.state);
        // Full blocks are transformed straight from the caller's bytes without copying; the loop
        // stops when fewer than 64 remain.
        for (done = room; done + 63 < count; done += 64) Md5Transform(bytes + done, context.state);
        index = 0;
    }
    // What is left, under 64 bytes, waits in the buffer for the next call or for Md5Final.
    if (count > done) std::memcpy(context.buffer + index, bytes + done, count - done);
}

void Md5Final(unsigned char digest[16], Md5Context& context) {
    // One 0x80 byte followed by zeros; at most 64 of them are taken.
    static const unsigned char kPadding[64] = {0x80};
    unsigned char length[8];
    // The length is captured before padding, because the two Md5Update calls below also raise the
    // count.
    Encode(length, context.count, 2);

    // Pad to 56 bytes modulo 64, then append the length.
    const std::size_t index = (context.count[0] >> 3) & 0x3F;
    // Example: index 10 takes 46 bytes to reach 56; index 60 takes 60, reaching 120, which is 56
    // modulo 64; index 56 takes a whole 64. The 8 length bytes then end the message on a block
    // boundary.
    const std::size_t padding = index < 56 ? 56 - index : 120 - index;
    Md5Update(context, kPadding, padding);
    Md5Update(context, length, 8);

    // The four state words, least significant byte first, form the 16-byte digest.
    Encode(digest, context.state, 4);
    context = Md5Context{{0, 0, 0, 0}, {0, 0}, {}};  // no state left behind
}

std::string Md5DigestToHex(const unsigned char digest[16]) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex(32, '0');
    for (int i = 0; i < 16; ++i) {
        // High nibble first, lower case: the byte 0x3A becomes "3a".
        hex[2 * i] = kDigits[digest[i] >> 4];
        hex[2 * i + 1] = kDigits[digest[i] & 0x0F];
    }
    return hex;
}

std::string Md5OfFile(const std::filesystem::path& path) {
    // O_NOFOLLOW makes a symlink fail to open, and O_NONBLOCK keeps opening a FIFO from waiting
    // for a writer before fstat rejects it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return kUnreadableMd5;
    struct stat info {};
    // Only regular files are hashed; the descriptor is closed on each early return.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return kUnreadableMd5;
    }

    Md5Context context;
    std::vector<unsigned char> chunk(kReadChunk);
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got == 0) break;
        // EINTR is retried; any other read error drops the partial hash.
        if (got < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return kUnreadableMd5;  // never a hash of part of the file
        }
        Md5Update(context, chunk.data(), static_cast<std::size_t>(got));
    }
    ::close(fd);

    unsigned char digest[16];
    Md5Final(digest, context);
    return Md5DigestToHex(digest);
}

}  // namespace updater
