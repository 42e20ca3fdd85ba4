/*
 * Checks ParseRequestBlock against a table of block texts, comparing each whole result with the
 * expected ParameterMap, so a key that is missing, extra or given the wrong value fails the case
 * it belongs to.
 */
#include "updater/request_parameters.h"

#include <gtest/gtest.h>

using namespace updater;

TEST(ParseRequestBlock, Lines) {
    struct Case {
        const char* name;
        std::string text;
        ParameterMap want;
    };
    // CR LF or a lone LF ends a line. A line without '=' is not dropped but runs into the next, so
    // "x\r\nb=2" gives the key "x\r\nb". Of two equal keys the first stays. A line whose value is
    // not whole GBK is left out while the other lines stay. Only the first '=' splits key from
    // value.
    const Case cases[] = {
        // name                   block text                          parameters
        {"main program's block",
         "md5list=https://u/2/md5list.txt\r\nfailure=https://u/setup2.rar\r\ncaption=C",
         {{"md5list", "https://u/2/md5list.txt"}, {"failure", "https://u/setup2.rar"}, {"caption", "C"}}},
        {"two lines", "a=1\r\nb=2", {{"a", "1"}, {"b", "2"}}},
        {"first key wins", "a=1\r\na=2", {{"a", "1"}}},
        {"line without '='", "x\r\nb=2", {{"x\r\nb", "2"}}},
        {"trailing CR LF", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"empty values", "a=\r\nb=", {{"a", ""}, {"b", ""}}},
        {"LF only keeps the end", "a=1\nb=2\n", {{"a", "1"}, {"b", "2"}}},
        {"empty value, LF only", "a=\nb=2", {{"a", ""}, {"b", "2"}}},
        {"'=' inside the value", "u=http://h/?x=1\r\n", {{"u", "http://h/?x=1"}}},
        {"no '=' at all", "nothing here", {}},
        {"empty", "", {}},
        {"GBK value", "caption=\xD4\xDA\xCF\xDF", {{"caption", "在线"}}},
        {"broken GBK left out", "a=\xD4\r\nb=2", {{"b", "2"}}},
    };
    // SCOPED_TRACE puts the case name in each failure message, so one bad row doesn't hide the
    // others.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseRequestBlock(c.text), c.want);
    }
}
