/*
 * Checks the updater's MD5 routines against known digests. Md5Update may be fed in pieces of any
 * size, and Md5Final wipes the context, after which Md5Init restarts it. Md5Decode reads bytes as
 * little-endian words, and Md5OfFile hashes only regular files. Md5OfText is the reference the
 * other cases compare against. It relies on a default-constructed Md5Context being ready for
 * updates without a call to Md5Init.
 */
#include "updater/md5.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

using namespace updater;

namespace {

std::string Md5OfText(const std::string& text) {
    Md5Context context;
    Md5Update(context, reinterpret_cast<const unsigned char*>(text.data()), text.size());
    unsigned char digest[16];
    Md5Final(digest, context);
    return Md5DigestToHex(digest);
}

}  // namespace

TEST(Md5, KnownDigests) {
    struct Case {
        const char* name;
        std::string text;
        const char* md5;
    };
    // The padding needs one 0x80 byte plus an 8-byte length. So 55 bytes fit in one 64-byte block
    // (55+1+8=64), while 56 bytes need a second block (56+1+8=65). The 1023, 1024 and 1025 rows
    // repeat the check at a multiple of 64.
    const Case cases[] = {
        // name              message                                  digest
        {"empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"a-z", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"8 x 1234567890",
         "1234567890123456789012345678901234567890"
         "1234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // Runs around the padding boundary (56 mod 64) and the block size.
        {"a x 55", std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {"a x 56", std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {"a x 63", std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {"a x 64", std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {"a x 65", std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {"a x 1023", std::string(1023, 'a'), "e3e210ff5dfc9da789cdbee262348db6"},
        {"a x 1024", std::string(1024, 'a'), "c9a34cfc85d982698c6ac89f76071abd"},
        {"a x 1025", std::string(1025, 'a'), "ae187e1febee2a150b64849c32d566ca"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Md5OfText(c.text), c.md5);
    }
}

// Pieces of 1, 7, 55, 64 and 1000 bytes test how partial blocks are carried from one Md5Update
// call to the next. 3000 is 46 blocks plus 56 bytes, so the final padding also needs an extra
// block. With a piece of 7 the last piece is only 4 bytes, which std::min caps.
TEST(Md5, SplitUpdatesGiveTheSameDigest) {
    const std::string text(3000, 'a');
    for (std::size_t piece : {1u, 7u, 55u, 64u, 1000u}) {
        SCOPED_TRACE(piece);
        Md5Context context;
        for (std::size_t at = 0; at < text.size(); at += piece) {
            const std::size_t n = std::min(piece, text.size() - at);
            Md5Update(context, reinterpret_cast<const unsigned char*>(text.data()) + at, n);
        }
        unsigned char digest[16];
        Md5Final(digest, context);
        EXPECT_EQ(Md5DigestToHex(digest), Md5OfText(text));
    }
}

// The whole struct is compared byte for byte with a zeroed context.
TEST(Md5, FinalClearsTheContext) {
    Md5Context context;
    Md5Update(context, reinterpret_cast<const unsigned char*>("abc"), 3);
    unsigned char digest[16];
    Md5Final(digest, context);
    const Md5Context zero{{0, 0, 0, 0}, {0, 0}, {}};
    EXPECT_EQ(0, std::memcmp(&context, &zero, sizeof context));

    // Md5Init on the wiped context must give the empty message's digest, so the context can be
    // reused.
    Md5Init(context);
    Md5Final(digest, context);
    EXPECT_EQ(Md5DigestToHex(digest), "d41d8cd98f00b204e9800998ecf8427e");
}

// The 64 bytes are read as 16 words, low byte first. Bytes 01 02 03 04 give 0x04030201, and 0xff
// followed by three zero bytes gives 0x000000ff.
TEST(Md5, DecodeIsLittleEndian) {
    unsigned char bytes[64] = {0x01, 0x02, 0x03, 0x04, 0xff};
    std::uint32_t words[16];
    Md5Decode(words, bytes);
    EXPECT_EQ(words[0], 0x04030201u);
    EXPECT_EQ(words[1], 0x000000ffu);
}

// Only a regular file gets a digest. A missing path, a symlink (even one to a regular file), a
// directory and a FIFO all give kUnreadableMd5. 200000 bytes span several reads.
TEST(Md5OfFile, HashesRegularFilesOnly) {
    testsupport::TempDir dir;
    const std::string big(200000, 'x');  // several read chunks
    dir.WriteFile("file.bin", big);
    dir.WriteFile("empty", "");
    std::filesystem::create_symlink(dir / "file.bin", dir / "link");
    std::filesystem::create_directory(dir / "sub");
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);

    EXPECT_EQ(Md5OfFile(dir / "file.bin"), Md5OfText(big));
    EXPECT_EQ(Md5OfFile(dir / "empty"), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(Md5OfFile(dir / "missing"), kUnreadableMd5);
    EXPECT_EQ(Md5OfFile(dir / "link"), kUnreadableMd5);
    EXPECT_EQ(Md5OfFile(dir / "sub"), kUnreadableMd5);
    // Opening a FIFO for reading with no writer waits, so a check that opened it first would hang
    // here.
    EXPECT_EQ(Md5OfFile(dir / "fifo"), kUnreadableMd5);  // and does not block
}
