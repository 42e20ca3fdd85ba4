/*
 * Checks two parts of the updater's file list. ParseMd5List turns the list's text into a map from
 * a lower-case MD5 to a relative path written with forward slashes. BaseUrlOf cuts a URL just
 * after its last slash. Each table row compares the whole map, so a line that is rejected simply
 * leaves no entry.
 */
#include "updater/file_list.h"

#include <gtest/gtest.h>

using namespace updater;

namespace {

const std::string kMd5A = "0123456789abcdef0123456789abcdef";
const std::string kMd5B = "fedcba9876543210fedcba9876543210";

}  // namespace

TEST(ParseMd5List, Lines) {
    struct Case {
        const char* name;
        std::string text;
        Md5Map want;
    };
    // As the rows show, a last line without a line feed is dropped, a repeated MD5 keeps its first
    // path, and blank or nameless lines are skipped. A non-hex digest rejects the line, as does
    // any path that climbs with "..", is absolute, carries a drive prefix, holds a control
    // character or has an empty component. GBK names come back as UTF-8, and a 0x5C trail byte is
    // not taken for a separator.
    const Case cases[] = {
        // name                    list text                                       remote files
        {"two lines",
         kMd5A + " tarnwick\r\n" + kMd5B + " lib/libquessa.so\r\n",
         {{kMd5A, "tarnwick"}, {kMd5B, "lib/libquessa.so"}}},
        {"upper case, backslash", "0123456789ABCDEF0123456789ABCDEF res\\img\\a.png\r\n", {{kMd5A, "res/img/a.png"}}},
        {"LF only keeps last char", kMd5A + " ab\n", {{kMd5A, "ab"}}},
        {"last line without LF", kMd5A + " a\r\n" + kMd5B + " b", {{kMd5A, "a"}}},
        {"duplicate MD5", kMd5A + " first\r\n" + kMd5A + " second\r\n", {{kMd5A, "first"}}},
        {"short lines", "\r\n" + kMd5A + " \r\n" + kMd5B + " x\r\n", {{kMd5B, "x"}}},
        {"not hexadecimal", "0123456789abcdef0123456789abcdeg x\r\n", {}},
        {"GBK name", kMd5A + " \xCB\xB5\xC3\xF7.txt\r\n", {{kMd5A, "说明.txt"}}},
        {"GBK with 0x5C trail", kMd5A + " \x95\x5C.txt\r\n", {{kMd5A, "昞.txt"}}},
        {"traversal", kMd5A + " ../evil\r\n" + kMd5B + " a/../../b\r\n", {}},
        {"absolute", kMd5A + " /etc/passwd\r\n" + kMd5B + " \\\\srv\\x\r\n", {}},
        {"drive prefix", kMd5A + " C:\\x.dll\r\n" + kMd5B + " c:x\r\n", {}},
        {"control character", kMd5A + " a\tb\r\n" + kMd5B + " a\rb\r\n", {}},
        {"empty components", kMd5A + " a//b\r\n" + kMd5B + " dir/\r\n", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseMd5List(c.text), c.want);
    }
}

// Everything up to and including the last '/' is kept, and "" comes back when there is no slash.
TEST(BaseUrlOf, KeepsTheLastSlash) {
    EXPECT_EQ(BaseUrlOf("https://u/2/md5list.txt"), "https://u/2/");
    EXPECT_EQ(BaseUrlOf("https://u/"), "https://u/");
    EXPECT_EQ(BaseUrlOf("nothing"), "");
}
