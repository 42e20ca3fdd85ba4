#include "platform/text_encoding.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(TextEncoding, GbkRoundTrip) {
    // "浦发银行" in GBK, and a GBK-only character outside GB2312 (镕, 0xE946).
    const std::string gbk = "\xC6\xD6\xB7\xA2\xD2\xF8\xD0\xD0";
    EXPECT_EQ(GbkToUtf8(gbk), std::optional<std::string>("浦发银行"));
    EXPECT_EQ(Utf8ToGbk("浦发银行"), std::optional<std::string>(gbk));
    EXPECT_EQ(GbkToUtf8("\xE9\x46"), std::optional<std::string>("镕"));
    EXPECT_EQ(GbkToUtf8(""), std::optional<std::string>(""));
}

TEST(TextEncoding, InvalidInputGivesNothing) {
    EXPECT_FALSE(GbkToUtf8("\xC6").has_value());      // truncated double byte
    EXPECT_FALSE(Utf8ToGbk("\xE6\xB5").has_value());  // truncated UTF-8
    EXPECT_FALSE(Utf8ToGbk("😀").has_value());         // no GBK form
    // Tag characters, which iconv drops without an error: a loss is a failure.
    EXPECT_FALSE(Utf8ToGbk("\xF3\xA0\x80\x80").has_value());    // U+E0000
    EXPECT_FALSE(Utf8ToGbk("a\xF3\xA0\x81\xBFz").has_value());  // U+E007F
    EXPECT_EQ(Utf8ToGbk("\xF3\xA0\x82\x80"), std::nullopt);     // U+E0080, no GBK form either
}

// A broken byte costs one character, as the system's code page decodes,
// and never the text around it.
TEST(TextEncoding, LossyGbkKeepsTheRest) {
    struct Case {
        const char* name;
        std::string gbk;
        std::string utf8;
    };
    // clang-format off
    const Case cases[] = {
        // name               GBK bytes                UTF-8
        {"valid",             "\xC6\xD6\xB7\xA2",      "浦发"},
        {"lone 0xFF",         "\xC6\xD6\xFF\xB7\xA2",  "浦\uFFFD发"},
        {"bad trail byte",    "a\x81\x7Fz",            "a\uFFFD\x7Fz"},
        {"cut at the end",    "\xC6\xD6\xC6",          "浦\uFFFD"},
        {"only broken bytes", "\xFF\xFF",              "\uFFFD\uFFFD"},
        {"empty",             "",                      ""},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(GbkToUtf8Lossy(c.gbk), c.utf8);
    }
    EXPECT_FALSE(GbkToUtf8("\xC6\xD6\xFF").has_value());  // the strict form still refuses
}

TEST(TextEncoding, Utf8Validation) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    };
    const Case cases[] = {
        // name            text                 valid
        {"ascii", "abc", true},
        {"chinese", "买入", true},
        {"gbk bytes", "\xC2\xF2\xC8\xEB", false},
        {"overlong slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"cut sequence", "\xE4\xB9", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(IsValidUtf8(c.text), c.valid);
    }
}

TEST(TextEncoding, PrefixCountsCharacters) {
    EXPECT_EQ(Utf8Length("买入ab"), 4u);
    EXPECT_EQ(Utf8Prefix("买入ab", 1), "买");
    EXPECT_EQ(Utf8Prefix("ab", 10), "ab");
}

TEST(TextEncoding, DecodesOneCharacterAtATime) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<char32_t> want;
        std::size_t next;  // i afterwards
    };
    const Case cases[] = {
        // name              text                  code point        i
        {"ascii", "Az", U'A', 1},
        {"two bytes", "\xC3\xA9", U'\u00E9', 2},
        {"three bytes", "浦发", U'浦', 3},
        {"four bytes", "😀", U'\U0001F600', 4},
        {"overlong slash", "\xC0\xAF", std::nullopt, 0},
        {"surrogate", "\xED\xA0\x80", std::nullopt, 0},
        {"cut off", "\xE6\xB5", std::nullopt, 0},
        {"past U+10FFFF", "\xF4\x90\x80\x80", std::nullopt, 0},
        {"stray continuation", "\x80", std::nullopt, 0},
        {"empty", "", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::size_t i = 0;
        EXPECT_EQ(DecodeUtf8(c.text, i), c.want);
        EXPECT_EQ(i, c.next);
    }
}
