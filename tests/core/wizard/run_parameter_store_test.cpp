/*
 * Checks the run parameters. It covers which search depths are accepted and how the three entered
 * values fill the strategy context. It also checks that StoreRunParameters writes the seven APPSET
 * rows together, so a failure leaves all earlier values in place.
 */
#include "core/wizard/run_parameter_store.h"

#include <gtest/gtest.h>

#include "tests/core/data/app_test_fixture.h"

namespace {

using namespace wizard;

class RunParameterStoreTest : public AppDataTest {
protected:
    void SetUp() override {
        AppDataTest::SetUp();
        ASSERT_TRUE(testsupport::OpenFixtureDatabase());
    }
    // Reads the seven stored items sorted by name, each as "ITEM|SETS".
    static std::vector<std::string> StoredRows() {
        return Rows(
            "SELECT ITEM, SETS FROM APPSET WHERE ITEM IN ('MIN_TRADE_NUMS', 'MAX_TRADE_NUMS', "
            "'EVOLUTE_STEPS', 'EVOLUTE_DAYS', 'MAX_TRADE_LOST', 'BUY_CHARGE', 'SELL_CHARGE') ORDER BY ITEM");
    }
};

TEST_F(RunParameterStoreTest, DepthTenIsTheLeastAccepted) {
    EXPECT_FALSE(IsSearchDepthAccepted(9));
    EXPECT_TRUE(IsSearchDepthAccepted(10));
}

TEST_F(RunParameterStoreTest, SevenRowsWithFixedValuesAndSixDecimals) {
    StrategyContext context;
    // The entered values are steps and the buy and sell charges in percent, so 0.10 becomes 0.001.
    // In this case min and max trades, days and max loss get 1, 250, 480 and 1.0.
    ApplyRunParameters(context, {30, 0.10, 0.20});
    EXPECT_EQ(context.minTrades, 1);
    EXPECT_EQ(context.maxTrades, 250);
    EXPECT_EQ(context.evolutionSteps, 30);
    EXPECT_EQ(context.evolutionDays, 480);
    EXPECT_EQ(context.maxTradeLoss, 1.0f);
    EXPECT_EQ(context.buyCharge, 0.001f);
    EXPECT_EQ(context.sellCharge, 0.002f);
    ASSERT_TRUE(StoreRunParameters(g_Database, context));
    // Float settings are stored with six decimals and integer settings as plain numbers.
    EXPECT_EQ(StoredRows(), (std::vector<std::string>{"BUY_CHARGE|0.001000", "EVOLUTE_DAYS|480", "EVOLUTE_STEPS|30",
                                                      "MAX_TRADE_LOST|1.000000", "MAX_TRADE_NUMS|250",
                                                      "MIN_TRADE_NUMS|1", "SELL_CHARGE|0.002000"}));
    // Negative charges are stored as entered.
    ApplyRunParameters(context, {10, -0.5, 0});
    ASSERT_TRUE(StoreRunParameters(g_Database, context));
    EXPECT_EQ(Rows("SELECT SETS FROM APPSET WHERE ITEM = 'BUY_CHARGE'"), std::vector<std::string>{"-0.005000"});
}

TEST_F(RunParameterStoreTest, AFailedRowLeavesTheTableAsItWas) {
    StrategyContext context;
    ApplyRunParameters(context, {30, 0.10, 0.20});
    ASSERT_TRUE(StoreRunParameters(g_Database, context));
    const auto before = StoredRows();
    // The trigger aborts only the SELL_CHARGE insert. Since the table equals its earlier state
    // afterwards, the rows written before it in the same store were undone too.
    ASSERT_TRUE(
        g_Database.Exec("CREATE TRIGGER t BEFORE INSERT ON APPSET WHEN NEW.ITEM = 'SELL_CHARGE' "
                        "BEGIN SELECT RAISE(ABORT, 'no'); END"));
    ApplyRunParameters(context, {99, 0.5, 0.5});
    EXPECT_FALSE(StoreRunParameters(g_Database, context));
    EXPECT_EQ(StoredRows(), before);
}

}  // namespace
