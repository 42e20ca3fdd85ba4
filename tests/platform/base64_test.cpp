/*
 * Base64Encode writes bytes in the standard alphabet with '=' padding to whole four-character
 * groups. Base64Decode reverses it and returns an empty optional for any text that is not exactly
 * one such encoding. The tests pin short vectors, round trips of every byte value and a set of
 * refused texts.
 */
#include "platform/base64.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Base64, EncodesAndDecodesTheRfcVectors) {
    struct Case {
        const char* plain;
        const char* coded;
    };
    const Case cases[] = {
        // plain     coded
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.plain);
        EXPECT_EQ(platform::Base64Encode(c.plain), c.coded);
        EXPECT_EQ(platform::Base64Decode(c.coded), std::string(c.plain));
    }
}

TEST(Base64, EveryByteValueSurvivesARoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
    // Cutting 0, 1 or 2 bytes leaves 256, 255 and 254 bytes, whose remainders by three are 1, 0
    // and 2, so every padding case is run.
    for (std::size_t cut = 0; cut < 3; ++cut) {
        std::string part = bytes.substr(cut);
        std::string coded = platform::Base64Encode(part);
        EXPECT_EQ(coded.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/="),
                  std::string::npos);
        EXPECT_EQ(platform::Base64Decode(coded), part);
    }
}

TEST(Base64, RefusesWhatIsNotOneWholeCorrectlyPaddedText) {
    const char* bad[] = {
        "Zm9",       // not whole groups
        "Zm9v\r\n",  // a line break
        "Zm=v",      // padding inside a group
        "Zg==Zm9v",  // padding before the end
        "Zh==",      // bits left in the padding
        "Zm9-",      // not the standard alphabet
        "Zm9_",     "====",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(platform::Base64Decode(text).has_value());
    }
}

}  // namespace
