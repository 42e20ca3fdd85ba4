// The sample data server's code list as the quick search meets it: pinyin
// initials in lower case, as the server's answers write them, and each
// stock found by typing its initials.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "shell/popups/code_helper_model.h"
#include "tools/sample_server/sample_data.h"

namespace {

TEST(SampleCodes, PinyinIsLowerCaseAndFindsEachStock) {
    std::vector<StockCodeRecord> codes;
    for (const auto& c : sample::SampleFixture("127.0.0.1:1").codes)
        codes.push_back({c.market, c.code, c.abbr, c.pinyin, std::stoi(c.type)});
    ASSERT_FALSE(codes.empty());
    const auto entries = popups::CodeHelperEntries(codes);
    for (const StockCodeRecord& c : codes) {
        SCOPED_TRACE(c.market + c.code);
        EXPECT_TRUE(std::none_of(c.pinyin.begin(), c.pinyin.end(), [](char ch) { return ch >= 'A' && ch <= 'Z'; }))
            << c.pinyin;
        std::string typed = c.pinyin;
        std::transform(typed.begin(), typed.end(), typed.begin(),
                       [](char ch) { return ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch; });
        const std::vector<int> found = popups::FilterEntries(entries, typed);  // the edit shows capitals
        EXPECT_TRUE(std::any_of(found.begin(), found.end(),
                                [&](int i) { return entries[i].market == c.market && entries[i].code == c.code; }));
    }
}

}  // namespace
