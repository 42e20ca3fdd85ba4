/*
 * TextToInt and TextToDouble read a leading number as the C library does, giving 0 when there is
 * none and clamping an int that overflows. The ParseStrict forms take only a whole decimal text
 * and return an empty optional otherwise. CFormat formats in the printf manner, and none of these
 * follows LC_NUMERIC.
 */
#include "platform/c_numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <climits>
#include <cmath>

using namespace platform;

TEST(CNumbers, PrefixConversionsFollowTheCLibrary) {
    struct Case { const char* text; int i; double d; };
    // The int reading stops at '.' or 'e', so "0.25" gives 0 and "1e3" gives 1, while the double
    // reading takes 1000.
    const Case cases[] = {
        // text        int        double
        {"12abc",      12,        12.0},
        {"  -7",       -7,        -7.0},
        {"abc",        0,         0.0},
        {"",           0,         0.0},
        {"0.25",       0,         0.25},
        {"1e3",        1,         1000.0},
        {"99999999999", INT_MAX,  99999999999.0},
        {"-99999999999", INT_MIN, -99999999999.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextToInt(c.text), c.i);
        EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.d);
    }
}

TEST(CNumbers, StrictParsing) {
    // Spaces around the digits are allowed; trailing letters, an empty text, a bare sign or a
    // value beyond 64 bits are not.
    EXPECT_EQ(ParseStrictInt(" 20240102 "), std::optional<std::int64_t>(20240102));
    EXPECT_FALSE(ParseStrictInt("2024x").has_value());
    EXPECT_FALSE(ParseStrictInt("").has_value());
    EXPECT_FALSE(ParseStrictInt("-").has_value());
    EXPECT_FALSE(ParseStrictInt("99999999999999999999").has_value());
    EXPECT_EQ(ParseStrictDouble("10.5"), std::optional<double>(10.5));
    EXPECT_FALSE(ParseStrictDouble("nan").has_value());
    EXPECT_FALSE(ParseStrictDouble("inf").has_value());
    // A value too large for a double is refused rather than read as infinity.
    EXPECT_FALSE(ParseStrictDouble("1e999").has_value());
    EXPECT_FALSE(ParseStrictDouble(".").has_value());
    // Decimal only, as ParseStrictInt: strtod alone would read these.
    for (const char* hex : {"0x10", "0x1p3", "-0X1A", " +0x0 ", "0x.8"}) {
        SCOPED_TRACE(hex);
        EXPECT_FALSE(ParseStrictDouble(hex).has_value());
        EXPECT_FALSE(ParseStrictInt(hex).has_value());
    }
    EXPECT_EQ(ParseStrictDouble("0.5e1"), std::optional<double>(5.0));
    EXPECT_EQ(ParseStrictDouble("-0"), std::optional<double>(-0.0));
}

// scripts/install-deps generates de_DE.UTF-8, whose decimal point is a comma.
TEST(CNumbers, IndependentOfProcessLocale) {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // The name is copied because the pointer setlocale returns may be overwritten by its next
    // call.
    const std::string saved = previous ? previous : "C";
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "no de_DE.UTF-8 locale: run scripts/install-deps";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");
    EXPECT_DOUBLE_EQ(TextToDouble("1.5"), 1.5);
    // Whatever the locale says, "1.5" still reads as 1.5, and the comma ends the number at 1.
    EXPECT_DOUBLE_EQ(TextToDouble("1,5"), 1.0);
    EXPECT_EQ(ParseStrictDouble("10.25"), std::optional<double>(10.25));
    EXPECT_FALSE(ParseStrictDouble("10,25").has_value());
    EXPECT_EQ(CFormat("%.2f", 12.5), "12.50");
    EXPECT_EQ(CFormat("%4d-%02d", 2024, 3), "2024-03");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(CNumbers, TruncationIsDefined) {
    // Truncation is toward zero; NaN gives 0, and values past the int range clamp to INT_MAX or
    // INT_MIN.
    EXPECT_EQ(TruncateToInt(2.9), 2);
    EXPECT_EQ(TruncateToInt(-2.9), -2);
    EXPECT_EQ(TruncateToInt(std::nan("")), 0);
    EXPECT_EQ(TruncateToInt(1e300), INT_MAX);
    EXPECT_EQ(TruncateToInt(-1e300), INT_MIN);
}
