/*
 * Tests the text conversions the panes draw with. ToWideText turns UTF-8 into UTF-16 and keeps at
 * most 63 code units. Any invalid byte, even past the cut, gives an empty result. FloatToText
 * prints fixed-point text with a given number of decimals.
 */
#include "shell/panes/text_helpers.h"

#include <gtest/gtest.h>

namespace {

// Builds long inputs such as 100 ASCII letters or 64 three-byte Chinese characters.
std::string Repeat(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

// In the pair-at-the-edge case, 62 letters plus a two-unit character would make 64 units. The
// whole character is dropped, leaving 62.
TEST(ToWideText, CountsCharactersAndCutsAt63) {
    struct Case {
        const char* name;
        std::string in;
        std::u16string want;
    };
    const Case cases[] = {
        // name                  input                               expected
        {"empty", "", u""},
        {"two Chinese", "宋体", u"宋体"},
        {"mixed", "MA5: 买入", u"MA5: 买入"},
        {"100 ASCII cut", Repeat("a", 100), std::u16string(63, u'a')},
        {"63 Chinese fit", Repeat("宋", 63), std::u16string(63, u'宋')},
        {"64 Chinese cut", Repeat("宋", 64), std::u16string(63, u'宋')},
        {"invalid byte", "ab\xff", u""},
        {"truncated sequence", "ab\xe5\xae", u""},
        {"overlong slash", "\xc0\xaf", u""},
        {"invalid after the cut", Repeat("a", 70) + "\xff", u""},
        // A character outside the BMP takes two units and is never split.
        {"pair at the edge", Repeat("a", 62) + "\xf0\x9f\x98\x80", std::u16string(62, u'a')},
        {"pair inside", "\xf0\x9f\x98\x80", u"\U0001F600"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToWideText(c.in), c.want);
    }
}

// -0.004 rounded to 2 decimals keeps its sign, giving "-0.00", as printf does.
TEST(FloatToText, FixedPointLikeTheCLibrary) {
    struct Case {
        float value;
        int decimals;
        const char* want;
    };
    const Case cases[] = {
        // value    decimals  expected
        {2010, 0, "2010"},    {12.5f, 2, "12.50"},   {-0.004f, 2, "-0.00"}, {3.14159f, 3, "3.142"},
        {9.8375f, 2, "9.84"}, {-12.5f, 2, "-12.50"}, {7, 0, "7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        EXPECT_EQ(FloatToText(c.value, c.decimals), c.want);
    }
}

}  // namespace
