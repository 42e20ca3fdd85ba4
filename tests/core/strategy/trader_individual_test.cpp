/*
 * Drives GEP::TraderIndividual by hand over short training cases to check its back test. It covers
 * when a position opens and closes, how charges shape the return, and how capital, win ratio and
 * fitness come out. The fixture's chromosome evaluates each case to that case's single input, so
 * the input list is the signal list. Trade sets the terminal values before each processCase.
 * TradeRateFitness is checked on its own against trade-count bounds.
 */
#include "core/strategy/trader_individual.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data/data_center.h"
#include "core/gep/chromosome.h"
#include "core/gep/function_set.h"
#include "tests/core/strategy/strategy_fixture.h"

namespace {

using GEP::TraderIndividual;

// One terminal, one gene whose root is that terminal: the rule's value on a
// case is exactly the case's single input.
class TraderTest : public strategytest::StrategyTest {
protected:
    void SetUp() override {
        StrategyTest::SetUp();
        GEP::setLinkingFunction("&");
        GEP::setOneArgFunctions("~");
        GEP::setTwoArgFunctions("& |");
        GEP::Chromosome::setTerminals({0.0});
        GEP::Chromosome::setHeadLength(1);
        GEP::Chromosome::setNumGenes(1);
        // With a head of 1 and two-argument functions the tail holds 2 symbols, so the gene has 3.
        // Symbol 1 is the only terminal.
        trader.chromosome() = GEP::Chromosome(std::vector<GEP::Symbol>{1, 1, 1});
    }

    static std::vector<TrainingCase> Cases(const std::vector<double>& values, const std::vector<float>& prices) {
        std::vector<TrainingCase> cases;
        for (std::size_t i = 0; i < values.size(); ++i) {
            // Case i is dated 20240101 + i. Only the final case is marked last, and any position
            // still open is closed there (see the case that stays on throughout).
            cases.push_back(TrainingCase{{values[i]}, 20240101 + static_cast<int>(i), prices[i], 0});
        }
        if (!cases.empty()) cases.back().last = 1;
        return cases;
    }

    void Trade(const std::vector<TrainingCase>& cases) {
        for (const auto& c : cases) {
            // The rule reads the terminal values, so they must be set before each case.
            GEP::Chromosome::setTerminalValues(c.inputs);
            trader.processCase(c, false);
        }
    }

    TraderIndividual trader;
};

// 480 cases, price 10, four positions of ten days each.
std::vector<double> FourTradesIn480() {
    // Four ten-day positions start at cases 10, 100, 200 and 300. At a flat price each closes with
    // a return of 0, which counts as a loss.
    std::vector<double> values(480, 0.0);
    for (int start : {10, 100, 200, 300}) {
        for (int i = start; i < start + 10; ++i) values[i] = 1.0;
    }
    return values;
}

TEST_F(TraderTest, BackTestExamples) {
    struct Case {
        const char* name;
        std::vector<double> values;
        std::vector<float> prices;
        float buy, sell;
        int minTrades, maxTrades;
        int wins, losses;
        double capital, fitness, winRatio;
    };
    // The charges go through double(float) so the expectation uses the same float values the cases
    // assign to the context.
    const double tenToEleven = 1 + (11.0 - 10 * (1 + double(0.001f))) / (10 * (1 + double(0.001f))) - double(0.002f);
    const std::vector<double> four = FourTradesIn480();
    const std::vector<float> flat480(480, 10.0f);
    // Worked examples: buying at 8 with no charge and selling at 10 with a 0.25 sell charge
    // returns (10 − 8) / 8 − 0.25 = 0, a loss. Values 1.0 and 2.5 open a position; 0.7, −0.9 and 0
    // do not. Bounds 8..20 reject four trades over 480 cases and give fitness 0, while bounds
    // 1..15 keep the capital.
    const Case cases[] = {
        // name                               values            prices            buy     sell   min max  W  L  capital
        // fitness      win ratio
        {"buy at 10, sell at 11", {1, 0}, {10, 11}, 0.001f, 0.002f, 0, 1000, 1, 0, tenToEleven, tenToEleven, 1.0},
        {"close at buy x (1 + sell) loses", {1, 0}, {8, 10}, 0.0f, 0.25f, 0, 1000, 0, 1, 1.0, 1.0, 0.0},
        {"0.7, -0.9 and 0 stay flat", {0.7, -0.9, 0, 0}, {10, 11, 12, 13}, 0.0f, 0.0f, 0, 1000, 0, 0, 1.0, 1.0, 0.0},
        {"1.0 opens", {1.0, 0}, {10, 12}, 0.0f, 0.0f, 0, 1000, 1, 0, 1.2, 1.2, 1.0},
        {"2.5 opens", {2.5, 0}, {10, 12}, 0.0f, 0.0f, 0, 1000, 1, 0, 1.2, 1.2, 1.0},
        {"on throughout: one trade", {1, 1, 1, 1}, {10, 11, 12, 13}, 0.0f, 0.0f, 0, 1000, 1, 0, 1.3, 1.3, 1.0},
        {"480 cases, 4 trades, bounds 1..15", four, flat480, 0.0f, 0.0f, 1, 15, 0, 4, 1.0, 1.0, 0.0},
        {"480 cases, 4 trades, bounds 8..20", four, flat480, 0.0f, 0.0f, 8, 20, 0, 4, 1.0, 0.0, 0.0},
        {"no trades", {0, 0, 0}, {10, 11, 12}, 0.001f, 0.002f, 1, 20, 0, 0, 1.0, 0.0, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StrategyContext& context = g_DataCenter.Context();
        context.buyCharge = c.buy;
        context.sellCharge = c.sell;
        context.minTrades = c.minTrades;
        context.maxTrades = c.maxTrades;
        const auto trainingCases = Cases(c.values, c.prices);
        context.trainingCaseCount = static_cast<int>(trainingCases.size());

        // Clears the trading state the previous case left behind.
        trader.resetTrading();
        Trade(trainingCases);
        // No position stays open after the last case.
        EXPECT_FALSE(trader.trading().holding);
        EXPECT_EQ(trader.trading().wins, c.wins);
        EXPECT_EQ(trader.trading().losses, c.losses);
        EXPECT_NEAR(trader.trading().capital, c.capital, 1e-12);
        EXPECT_DOUBLE_EQ(trader.winRatio(), c.winRatio);
        EXPECT_NEAR(trader.computeFitness(0, 0), c.fitness, 1e-12);
        EXPECT_NEAR(trader.fitness(), c.fitness, 1e-12);
        // The fitness ends the evaluation and starts the next one afresh.
        EXPECT_EQ(trader.trading().wins + trader.trading().losses, 0);
        EXPECT_EQ(trader.trading().capital, 1.0);
    }
}

TEST_F(TraderTest, TenToElevenIsAboutNinePointSixNinePercent) {
    const auto cases = Cases({1, 0}, {10, 11});
    Trade({cases[0]});
    // 10 with a 0.001 buy charge gives a buy price of 10.01.
    EXPECT_NEAR(trader.trading().buyPrice, 10.01, 1e-6);
    Trade({cases[1]});
    // 1 + (11 − 10.01) / 10.01 − 0.002 ≈ 1.096901.
    EXPECT_NEAR(trader.trading().capital, 1.096901, 1e-6);
}

TEST_F(TraderTest, LoggedReplayAddsReturns) {
    StrategyContext& context = g_DataCenter.Context();
    context.buyCharge = 0.0f;
    context.sellCharge = 0.0f;
    // returns 0.05 and -0.02
    const auto cases = Cases({1, 0, 1, 0}, {100, 105, 100, 98});
    for (const auto& c : cases) {
        GEP::Chromosome::setTerminalValues(c.inputs);
        // processCaseLogged appends each buy and sell to the context's trades.
        trader.processCaseLogged(c);
    }
    struct Want {
        int date;
        char kind;
        float price, profit, cumulative;
    };
    // Cumulative adds the returns: 1 + 0.05 − 0.02 = 1.03, not the compounded 1.029.
    const Want want[] = {
        // date     kind price  profit  cumulative
        {20240101, 'B', 100.0f, 0.0f, 1.0f},
        {20240102, 'S', 105.0f, 0.05f, 1.05f},
        {20240103, 'B', 100.0f, 0.0f, 1.05f},
        {20240104, 'S', 98.0f, -0.02f, 1.03f},
    };
    ASSERT_EQ(context.trades.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        SCOPED_TRACE(i);
        const TradeRecord& r = context.trades[i];
        EXPECT_EQ(r.date, want[i].date);
        EXPECT_EQ(r.kind, want[i].kind);
        EXPECT_EQ(r.price, want[i].price);
        EXPECT_NEAR(r.profit, want[i].profit, 1e-6);
        EXPECT_NEAR(r.cumulative, want[i].cumulative, 1e-6);
    }
    // One win out of two closed trades.
    EXPECT_DOUBLE_EQ(trader.winRatio(), 0.5);
}

TEST(TradeRateFitness, CountBoundaries) {
    struct Case {
        const char* name;
        int trades, cases, minTrades, maxTrades;
        double want;
    };
    // The trade count is placed in losses, and an accepted count gives the capital 1.5. Both
    // bounds are inclusive: 4 trades over 480 cases meet bounds 2..2, and 40 over 480 meet a
    // maximum of 20 while 41 miss it. With no case at all the result is 0 even with minimum 0.
    const Case cases[] = {
        // name                   trades cases  min max  fitness
        {"both bounds included", 4, 480, 2, 2, 1.5}, {"below the minimum", 4, 480, 3, 20, 0.0},
        {"at the maximum", 40, 480, 10, 20, 1.5},    {"above the maximum", 41, 480, 10, 20, 0.0},
        {"959 cases", 10, 959, 2, 3, 1.5},           {"no case at all", 0, 0, 0, 20, 0.0},
        {"no trade, minimum 0", 0, 959, 0, 20, 1.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GEP::TradingState state;
        state.losses = c.trades;
        state.capital = 1.5;
        EXPECT_EQ(GEP::TradeRateFitness(state, c.cases, c.minTrades, c.maxTrades), c.want);
    }
}

TEST_F(TraderTest, NoCasesGiveFitnessZero) {
    g_DataCenter.Context().trainingCaseCount = 0;
    g_DataCenter.Context().minTrades = 0;
    // No cases give 0, even though a minimum of 0 accepts any count.
    EXPECT_EQ(trader.computeFitness(0, 0), 0.0);
}

TEST_F(TraderTest, TextForm) {
    trader.setFitness(1.23456789);
    const std::string text = trader.toString();
    // rfind at position 0 checks the prefix; the fitness prints with six significant digits.
    EXPECT_EQ(text.rfind("Trader Individual: Fitness = 1.23457\n", 0), 0u) << text;
    EXPECT_NE(text.find(trader.chromosome().toString()), std::string::npos);
}

}  // namespace
