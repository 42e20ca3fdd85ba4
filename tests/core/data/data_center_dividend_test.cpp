/*
 * Checks how loading a stock applies its dividend rows to the adjusted copy of its bars. Each case
 * runs on the same flat bars, and the raw and shown copies keep the stored prices throughout.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/core/data/data_center_fixture.h"

using testsupport::AddDailyBars;
using testsupport::AddDividends;

namespace {

// Four bars at a flat 10.00 with volume 1000, so each adjusted value shows
// which events reached it.
constexpr char kFlatBars[] = R"(
20240102 10.00 10.00 10.00 10.00 1000
20240103 10.00 10.00 10.00 10.00 1000
20240104 10.00 10.00 10.00 10.00 1000
20240105 10.00 10.00 10.00 10.00 1000
)";

// Expected adjusted price: x cash per 10 shares comes off, r rights at price pp per 10 are paid
// in, and the result is spread over 1 + (s + z + r) / 10 shares. For example, Adjust(10, 0, 0, 2,
// 3, 5) is 11.3 / 1.3, about 8.69.
float Adjust(double p, double s, double z, double x, double r, double pp) {
    return static_cast<float>((p - x / 10 + pp * r / 10) / (1 + s / 10 + z / 10 + r / 10));
}

}  // namespace

TEST_F(DataCenterTest, DividendsAdjustTheBarsBeforeEachExDate) {
    struct Case {
        const char* name;
        const char* events;
        std::vector<float> close, volume;
    };
    const float cashRights = Adjust(10, 0, 0, 2, 3, 5);  // (10 - 0.2 + 1.5) / 1.3
    // Only bars dated before an ex-date change, and their volume grows by the same share factor,
    // so 1300 is 1000 times 1.3. An ex-date past the newest bar changes every bar except the
    // newest, the same result an ex-date on that bar would give.
    const Case cases[] = {
        // name, events (date S Z X R P), adjusted close, adjusted volume
        {"cash 1 per 10 on the third bar", "20240104 0 0 1 0 0", {9.9f, 9.9f, 10, 10}, {1000, 1000, 1000, 1000}},
        {"cash and rights", "20240103 0 0 2 3 5", {cashRights, 10, 10, 10}, {1300, 1000, 1000, 1000}},
        {"two events, older first",
         "20240103 0 0 1 0 0\n20240105 10 0 0 0 0",
         {4.95f, 5, 5, 10},  // (10 - 0.1) / 2, not 10 / 2 - 0.1
         {2000, 2000, 2000, 1000}},
        {"ex-date on the first bar", "20240102 10 0 0 0 0", {10, 10, 10, 10}, {1000, 1000, 1000, 1000}},
        {"ex-date after the newest bar", "20240201 5 5 0 0 0", {5, 5, 5, 10}, {2000, 2000, 2000, 1000}},
        {"ex-date before every bar", "20231201 10 0 0 0 0", {10, 10, 10, 10}, {1000, 1000, 1000, 1000}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new code per case (600000, 600001, ...) keeps the rows of earlier cases, which are
        // still in the database, out of this load.
        const std::string code = "60000" + std::to_string(n++);
        AddDailyBars("SS", code, kFlatBars);
        AddDividends("SS", code, c.events);
        ASSERT_TRUE(hub.LoadStock(code, "SS"));
        EXPECT_EQ(hub.Adjusted().close, c.close);
        EXPECT_EQ(hub.Adjusted().open, c.close);
        EXPECT_EQ(hub.Adjusted().high, c.close);
        EXPECT_EQ(hub.Adjusted().low, c.close);
        EXPECT_EQ(hub.Adjusted().volume, c.volume);
        EXPECT_EQ(hub.Raw().close, (std::vector<float>(4, 10.0f)));
        EXPECT_EQ(hub.Shown().close, hub.Raw().close);
    }
}

TEST_F(DataCenterTest, DividendsOfAnotherStockAreIgnored) {
    AddDailyBars("SS", "600000", kFlatBars);
    // The dividend row differs only in market, so both market and code must match before a
    // dividend applies.
    AddDividends("SZ", "600000", "20240105 10 0 0 0 0");
    ASSERT_TRUE(hub.LoadStock("600000", "SS"));
    EXPECT_EQ(hub.Adjusted().close, hub.Raw().close);
}

TEST_F(DataCenterTest, DividendsWithoutBarsLoadEmpty) {
    AddDividends("SS", "600000", "20240105 10 0 1 0 0");
    ASSERT_TRUE(hub.LoadStock("600000", "SS"));
    EXPECT_TRUE(hub.Adjusted().close.empty());
}

TEST_F(DataCenterTest, SingleBarIsNeverAdjusted) {
    AddDailyBars("SS", "600000", "20240102 10.00 10.00 10.00 10.00 1000");
    AddDividends("SS", "600000", "20240105 10 0 1 0 0");
    ASSERT_TRUE(hub.LoadStock("600000", "SS"));
    EXPECT_EQ(hub.Adjusted().close, (std::vector<float>{10.0f}));
}
