/*
 * Checks SaveStrategy on a stock prepared by WizardDataTest. It writes the context's trades to
 * TRADELOG and the genes with the joined report text to SECRET, marks the context saved and
 * rebuilds the signals. When any step fails, both tables stay as they were, kSaveFailedText is
 * shown and nothing is marked saved. Each test calls LoadStockWithRule first, which puts four
 * trades (two closed pairs) and three 23-letter genes into g_DataCenter's context. It then changes
 * the context or the database before saving again.
 */
#include "core/wizard/strategy_save.h"

#include <gtest/gtest.h>

#include "core/data/program_data.h"
#include "tests/core/wizard/wizard_data_fixture.h"

namespace {

using testsupport::QueryLines;
using wizardtest::WizardDataTest;

class StrategySaveTest : public WizardDataTest {
protected:
    static std::vector<std::string> Rows(const std::string& sql) { return QueryLines(g_Database, sql); }
    // The version as text, which the SECRET row's VRSN must equal.
    static std::string Version() { return std::to_string(data::GetVersionNumber()); }
};

TEST_F(StrategySaveTest, WritesTradeLogSecretAndGenesThenReplays) {
    LoadStockWithRule();
    const StrategyContext& c = g_DataCenter.Context();
    // The signals are cleared first, so the later size check proves the save rebuilt one signal
    // per loaded date.
    g_DataCenter.ClearSignals();
    ASSERT_TRUE(wizard::SaveStrategy("REPORT", "STRATEGY"));

    const auto& dates = g_DataCenter.Dates();
    const std::string v = Version();
    // BS is 0 for 'B' and 1 for 'S'. Prices are rounded to two decimals for this stock type
    // (10.1234 gives 10.12). PROFIT is the profit times 100 (0.0437 gives 4.37), and buys store
    // 0.0.
    EXPECT_EQ(
        Rows("SELECT DDATE, BS, PRICE, PROFIT FROM TRADELOG ORDER BY DDATE"),
        (std::vector<std::string>{
            std::to_string(c.trades[0].date) + "|0|10.12|0.0", std::to_string(c.trades[1].date) + "|1|10.57|4.37",
            std::to_string(c.trades[2].date) + "|0|10.2|0.0", std::to_string(c.trades[3].date) + "|1|10.0|-2.17"}));
    // CRPT is the report, three CRLFs and the strategy text. GENE's length of 138 equals 2 × 3 ×
    // 23. UDAY and DEND are the last loaded date, and DBGN is the date 40 from the end, matching
    // the 40 training days.
    EXPECT_EQ(Rows("SELECT MARKET, CODE, VRSN, NUMS, LENG, length(GENE), CRPT, UDAY, DBGN, DEND FROM SECRET"),
              (std::vector<std::string>{"SZ|000001|" + v + "|3|23|138|REPORT\r\n\r\n\r\nSTRATEGY|" +
                                        std::to_string(dates.back()) + "|" + std::to_string(dates[dates.size() - 40]) +
                                        "|" + std::to_string(dates.back())}));
    EXPECT_EQ(c.saved, 1);
    EXPECT_EQ(c.savedInWizard, 1);
    EXPECT_EQ(c.storedReport, "REPORT\r\n\r\n\r\nSTRATEGY");
    EXPECT_EQ(g_DataCenter.Signals().size(), dates.size());
    EXPECT_TRUE(messages.Shown().empty());
}

// The second save has one trade fewer and leaves three TRADELOG rows, so the stock's earlier
// trades are replaced rather than added to. SECRET keeps its single row with the new text.
TEST_F(StrategySaveTest, SavingTwiceUpdatesTheSameRows) {
    LoadStockWithRule();
    ASSERT_TRUE(wizard::SaveStrategy("FIRST", "S"));
    g_DataCenter.Context().trades.pop_back();
    ASSERT_TRUE(wizard::SaveStrategy("SECOND", "S"));
    EXPECT_EQ(Rows("SELECT COUNT(*) FROM TRADELOG"), std::vector<std::string>{"3"});
    EXPECT_EQ(Rows("SELECT CRPT, length(GENE) FROM SECRET"), std::vector<std::string>{"SECOND\r\n\r\n\r\nS|138"});
}

TEST_F(StrategySaveTest, ThreeDecimalPricesForFundTypes) {
    // The code list is reloaded so the data center sees type 12 before the stock loads.
    testsupport::AddStockCodes("SZ 000001 基金 JJ 12\n");
    g_DataCenter.LoadCodeList();
    LoadStockWithRule();
    ASSERT_EQ(g_DataCenter.Type(), 12);
    ASSERT_TRUE(wizard::SaveStrategy("R", "S"));
    // Type 12 rounds to three decimals: 10.1234 gives 10.123 and 10.5678 gives 10.568.
    EXPECT_EQ(Rows("SELECT PRICE FROM TRADELOG ORDER BY DDATE LIMIT 2"),
              (std::vector<std::string>{"10.123", "10.568"}));
}

// Every step is checked: a failing or a do-nothing statement leaves the
// database as it was, shows the message, and marks nothing saved.
TEST_F(StrategySaveTest, AnyFailedStepRollsEverythingBack) {
    struct Case {
        const char* name;
        bool withoutSecretRow;  // the insert runs, not the update
        const char* trigger;
    };
    // RAISE(ABORT) makes a statement fail. RAISE(IGNORE) lets it succeed while changing no row,
    // which the save must also treat as a failure.
    const Case cases[] = {
        {"trade log insert fails", false,
         "CREATE TRIGGER t BEFORE INSERT ON TRADELOG WHEN NEW.BS = 1 BEGIN SELECT RAISE(ABORT, 'no'); END"},
        {"secret insert and update fail", true,
         "CREATE TRIGGER t BEFORE INSERT ON SECRET BEGIN SELECT RAISE(ABORT, 'no'); END"},
        {"secret update changes no row", false,
         "CREATE TRIGGER t BEFORE UPDATE OF CRPT ON SECRET BEGIN SELECT RAISE(IGNORE); END"},
        {"gene update fails", false,
         "CREATE TRIGGER t BEFORE UPDATE OF GENE ON SECRET BEGIN SELECT RAISE(ABORT, 'no'); END"},
        {"gene update changes no row", true,
         "CREATE TRIGGER t BEFORE UPDATE OF GENE ON SECRET BEGIN SELECT RAISE(IGNORE); END"},
    };
    LoadStockWithRule();
    const std::vector<TradeRecord> trades = g_DataCenter.Context().trades;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StrategyContext& context = g_DataCenter.Context();
        // An earlier save of the stock, whose rows must survive a failed one.
        context.trades = trades;
        // A good save made first, so there are rows for the failed save to leave untouched.
        ASSERT_TRUE(wizard::SaveStrategy("OLD", "S"));
        if (c.withoutSecretRow) {
            // Without a SECRET row the save takes its insert path instead of the update.
            ASSERT_TRUE(g_Database.Exec("DELETE FROM SECRET"));
        }
        const auto tradeLog = Rows("SELECT * FROM TRADELOG ORDER BY DDATE");
        const auto secret = Rows("SELECT * FROM SECRET");
        // Dropping a trade makes the new save differ from the stored one, and resetting the
        // counters shows whether a failed save sets them.
        context.trades.pop_back();
        context.saved = context.savedInWizard = 0;
        messages.Clear();

        ASSERT_TRUE(g_Database.Exec(c.trigger));
        EXPECT_FALSE(wizard::SaveStrategy("NEW", "S"));
        // The trigger is dropped before the next case, since every case creates one named t.
        ASSERT_TRUE(g_Database.Exec("DROP TRIGGER t"));
        EXPECT_EQ(messages.ShownTexts(), std::vector<std::string>{wizard::kSaveFailedText});
        EXPECT_EQ(context.saved, 0);
        EXPECT_EQ(context.savedInWizard, 0);
        EXPECT_EQ(Rows("SELECT * FROM TRADELOG ORDER BY DDATE"), tradeLog);
        EXPECT_EQ(Rows("SELECT * FROM SECRET"), secret);
    }
}

}  // namespace
