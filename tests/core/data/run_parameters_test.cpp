/*
 * Checks how ApplyRunParameters reads seven settings items into a StrategyContext. Each text is
 * read with a C-style numeric conversion, and a fixed fallback replaces any value that is missing,
 * unreadable or not above zero.
 */
#include "core/data/run_parameters.h"

#include <gtest/gtest.h>

namespace {

const char* const kItems[] = {"MIN_TRADE_NUMS", "MAX_TRADE_NUMS", "EVOLUTE_STEPS", "EVOLUTE_DAYS",
                              "MAX_TRADE_LOST", "BUY_CHARGE",     "SELL_CHARGE"};

// Every item set to the same text (nullptr leaves all of them missing).
void Apply(const char* value, StrategyContext& context) {
    SettingsMap settings;
    SettingsMap::Items items;
    if (value != nullptr) {
        for (const char* item : kItems) items[item] = value;
    }
    settings.Replace(items);
    // Every field starts at -7, so a value left untouched would show as -7 rather than as a
    // default.
    context.minTrades = context.maxTrades = context.evolutionSteps = context.evolutionDays = -7;
    context.maxTradeLoss = context.buyCharge = context.sellCharge = -7;
    ApplyRunParameters(context, settings);
}

}  // namespace

TEST(RunParametersTest, FallbacksForMissingAndNonPositiveValues) {
    // Missing, empty, zero, negative and non-numeric texts all fall back, and maxTradeLoss falls
    // back to 0.1, not to the context's own 0.15.
    for (const char* value : {static_cast<const char*>(nullptr), "", "0", "-5", "abc", "0.0", "-0.5"}) {
        SCOPED_TRACE(value ? value : "missing");
        StrategyContext c;
        Apply(value, c);
        EXPECT_EQ(c.minTrades, 10);
        EXPECT_EQ(c.maxTrades, 20);
        EXPECT_EQ(c.evolutionSteps, 50);
        EXPECT_EQ(c.evolutionDays, 960);
        EXPECT_EQ(c.maxTradeLoss, 0.1f);
        EXPECT_EQ(c.buyCharge, 0.001f);
        EXPECT_EQ(c.sellCharge, 0.002f);
    }
}

TEST(RunParametersTest, FloatsAreRoundedBeforeTheTest) {
    StrategyContext c;
    Apply("1e-50", c);  // positive as a double, 0 as a float
    EXPECT_EQ(c.maxTradeLoss, 0.1f);
    EXPECT_EQ(c.buyCharge, 0.001f);
    EXPECT_EQ(c.sellCharge, 0.002f);
    EXPECT_EQ(c.minTrades, 1);  // "1e-50" reads as the integer 1
}

TEST(RunParametersTest, ValuesAreReadWithCConversions) {
    StrategyContext c;
    // Only the leading number counts, so "12abc" gives 12 for the integers and 12.0 for the
    // floats.
    Apply("12abc", c);
    EXPECT_EQ(c.minTrades, 12);
    EXPECT_EQ(c.evolutionDays, 12);
    EXPECT_EQ(c.maxTradeLoss, 12.0f);

    SettingsMap settings;
    // A leading space is skipped, "480.9" truncates to 480 as an integer, and "3e-3" is read
    // together with its exponent.
    settings.Replace({{"MIN_TRADE_NUMS", "1"},
                      {"MAX_TRADE_NUMS", "250"},
                      {"EVOLUTE_STEPS", " 60"},
                      {"EVOLUTE_DAYS", "480.9"},
                      {"MAX_TRADE_LOST", "1.0"},
                      {"BUY_CHARGE", "0.002"},
                      {"SELL_CHARGE", "3e-3"}});
    StrategyContext d;
    ApplyRunParameters(d, settings);
    EXPECT_EQ(d.minTrades, 1);
    EXPECT_EQ(d.maxTrades, 250);
    EXPECT_EQ(d.evolutionSteps, 60);
    EXPECT_EQ(d.evolutionDays, 480);
    EXPECT_EQ(d.maxTradeLoss, 1.0f);
    EXPECT_EQ(d.buyCharge, 0.002f);
    EXPECT_EQ(d.sellCharge, 0.003f);
}
