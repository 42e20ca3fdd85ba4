// The five request texts, the encoding of their values, refused hosts and
// the client identifier.
#include "exchange/fetch/server_requests.h"

#include <gtest/gtest.h>

#include "platform/machine_id.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace fetch;

TEST(ServerRequests, TextsAreExactlyTheFiveFormats) {
    struct Case {
        const char* name;
        std::string url, want;
    };
    const Case cases[] = {
        // name     built url                                                  expected text
        {"login", LoginUrl("data.example:8080", 1106, 4000000000u),
         "http://data.example:8080/login.php?vrsn=1106&code=4000000000&from=1"},
        {"code", CodeUrl("h", 1106, 7, 0), "http://h/code.php?vrsn=1106&code=7&pdate=0"},
        {"code newest", CodeUrl("h", 1106, 7, 20100105), "http://h/code.php?vrsn=1106&code=7&pdate=20100105"},
        {"divid", DividUrl("h", 1106, 7, "SS", "600000", 0, 99999999),
         "http://h/divid.php?vrsn=1106&code=7&mrkt=SS&stck=600000&frst=0&last=99999999"},
        {"daily", DailyUrl("h", 1106, 7, "SZ", "000001", 20100101, 20100105),
         "http://h/daily.php?vrsn=1106&code=7&mrkt=SZ&stck=000001&frst=20100101&last=20100105"},
        {"pool", PoolUrl("h", 1106, 7, "gpick"), "http://h/pool.php?vrsn=1106&code=7&modl=gpick"},
        {"empty host", LoginUrl("", 1106, 7), "http:///login.php?vrsn=1106&code=7&from=1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.url, c.want);
    }
}

// Values go through PercentEncode, so "&" becomes %26, a space %20, "#" %23 and "=" %3D. A value
// therefore cannot add or split a query pair. UTF-8 text is encoded byte by byte. Letters, digits
// and "-", "_", ".", "~" are left as they are.
TEST(ServerRequests, ValuesCannotChangeTheQuery) {
    EXPECT_EQ(DailyUrl("h", 1, 2, "S&S", "60 0#0", 0, 1),
              "http://h/daily.php?vrsn=1&code=2&mrkt=S%26S&stck=60%200%230&frst=0&last=1");
    EXPECT_EQ(PoolUrl("h", 1, 2, "vpool&modl=x"), "http://h/pool.php?vrsn=1&code=2&modl=vpool%26modl%3Dx");
    EXPECT_EQ(PercentEncode("浦"), "%E6%B5%A6");
    EXPECT_EQ(PercentEncode("A-z_0.9~"), "A-z_0.9~");
}

// A refused host makes each of the five builders return an empty string rather than a URL. Blanks,
// control bytes including 0x7f, "/", "?", "#", "@" and "\" are refused. A host with a port, and
// also the empty host, are accepted.
TEST(ServerRequests, HostsWithBlanksControlsOrUrlPartsAreRefused) {
    for (const char* host : {"a b", "h\r\nX-Injected: 1", "h\t", "h\x7f", "\x01", "host/daily.php?x=", "h?a=1", "h#x",
                             "user:pw@host", "h\\x", "127.0.0.1:80/"}) {
        SCOPED_TRACE(host);
        EXPECT_FALSE(IsUsableHost(host));
        EXPECT_EQ(LoginUrl(host, 1106, 1), "");
        EXPECT_EQ(CodeUrl(host, 1106, 1, 0), "");
        EXPECT_EQ(DividUrl(host, 1106, 1, "SS", "1", 0, 1), "");
        EXPECT_EQ(DailyUrl(host, 1106, 1, "SS", "1", 0, 1), "");
        EXPECT_EQ(PoolUrl(host, 1106, 1, "vpool"), "");
    }
    EXPECT_TRUE(IsUsableHost("127.0.0.1:8080"));
    EXPECT_TRUE(IsUsableHost(""));
}

// ReadMachineId drops the trailing newline, and it returns "" for a blank or missing file.
// ClientIdentifierFrom maps "" to 0, and a change in one character gives a different number.
// ClientIdentifier returns the same value on repeated calls, and the override replaces that value
// until it is reset with nullopt.
TEST(ClientIdentifier, IsAStableNumberOfTheMachineId) {
    testsupport::TempDir dir;
    dir.WriteFile("machine-id", "0123456789abcdef0123456789abcdef\n");
    dir.WriteFile("blank", "  \n");
    EXPECT_EQ(platform::ReadMachineId(dir / "machine-id"), "0123456789abcdef0123456789abcdef");
    EXPECT_EQ(platform::ReadMachineId(dir / "blank"), "");
    EXPECT_EQ(platform::ReadMachineId(dir / "missing"), "");

    EXPECT_EQ(platform::ClientIdentifierFrom(""), 0u);
    EXPECT_EQ(platform::ClientIdentifierFrom("a"), 0xe40c292cu);  // FNV-1a test vector
    EXPECT_NE(platform::ClientIdentifierFrom("0123456789abcdef"), platform::ClientIdentifierFrom("0123456789abcdee"));

    std::uint32_t own = platform::ClientIdentifier();
    EXPECT_EQ(platform::ClientIdentifier(), own);
    platform::SetClientIdentifierOverride(42u);
    EXPECT_EQ(platform::ClientIdentifier(), 42u);
    platform::SetClientIdentifierOverride(std::nullopt);
    EXPECT_EQ(platform::ClientIdentifier(), own);
}

}  // namespace
