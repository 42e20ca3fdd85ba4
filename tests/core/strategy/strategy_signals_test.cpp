/*
 * Checks how a stored rule is replayed into one signal per day, first on hand-made indicator
 * states, then on a loaded stock through ComputeStrategySignals. Rules are written as letters and
 * turned into symbols by FromLetters. Each gene is a frame padded with a to 23 symbols, 11 in the
 * head and 12 in the tail. An invalid rule must leave the previous signals as they were and no
 * one-argument functions registered.
 */
#include "core/strategy/strategy_signals.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/data_center.h"
#include "core/gep/function_set.h"
#include "core/strategy/strategy_evolution.h"
#include "tests/core/strategy/strategy_fixture.h"

namespace {

using strategytest::FromLetters;

const std::string kHeadPad = "aaaaaaaaaaa";  // 11
const std::string kTail = "aaaaaaaaaaaa";    // 12

// A gene from the letters of its frame, padded with a to 23 symbols.
std::string Gene(const std::string& frame) { return frame + kHeadPad.substr(frame.size()) + kTail; }

const std::string kABNotC = Gene("a") + Gene("b") + Gene("Ac");  // a & b & ~c
const std::string kAlwaysOn = Gene("CaAa") + Gene("CaAa") + Gene("CaAa");

class ReplayTest : public strategytest::StrategyTest {};

TEST_F(ReplayTest, SignalPerDayOverPlainStates) {
    SetUpRuleEngine(g_DataCenter.Context());
    // a, b, c over five days; the other states stay 0.
    std::vector<std::vector<float>> states(21, std::vector<float>(5, 0.0f));
    states[0] = {1, 1, 0, 1, 1};
    states[1] = {1, 1, 1, 0, 1};
    states[2] = {0, 1, 0, 0, 0};
    const auto genes = FromLetters(kABNotC);
    // Day by day, (a, b, c) = (1,1,0) gives 1, (1,1,1) gives 0, (0,1,0) gives 0, (1,0,0) gives 0
    // and (1,1,0) gives 1.
    EXPECT_EQ(ReplaySignals(genes, states, 5), (std::vector<int>{1, 0, 0, 0, 1}));
    // The shorter of the day count and the state series.
    EXPECT_EQ(ReplaySignals(genes, states, 3), (std::vector<int>{1, 0, 0}));
    // Asking for 9 days over 5-day states still gives only 5 signals.
    EXPECT_EQ(ReplaySignals(genes, states, 9).size(), 5u);
    GEP::clearFunctions();
}

class LoadedReplayTest : public strategytest::LoadedStockTest {};

TEST_F(LoadedReplayTest, ReplaysTheStoredRuleOverEveryLoadedDay) {
    LoadBars(300);
    StrategyContext& context = g_DataCenter.Context();
    context.genes = FromLetters(kABNotC);
    // Sets up the engine from the context and returns 0. The linking function stays set
    // afterwards, but no one-argument functions remain registered.
    EXPECT_EQ(ComputeStrategySignals(0), 0);
    EXPECT_EQ(context.linkingFunction, "&");
    EXPECT_TRUE(GEP::oneArgFunctions().empty());

    const auto states = g_DataCenter.GetAllIndicatorStates();
    const auto& signals = g_DataCenter.Signals();
    ASSERT_EQ(signals.size(), g_DataCenter.Dates().size());
    int on = 0;
    for (std::size_t i = 0; i < signals.size(); ++i) {
        // The expected signal comes straight from states 0, 1 and 2, which the letters a, b and c
        // read.
        const int want = states[0][i] != 0 && states[1][i] != 0 && states[2][i] == 0;
        ASSERT_EQ(signals[i], want) << "day " << i;
        on += want;
    }
    // The fixture bars give both signal values, so the comparison above isn't trivially met.
    EXPECT_GT(on, 0);
    EXPECT_LT(on, 300);

    const int previous = signals[signals.size() - 2], last = signals.back();
    // The text depends only on the last two signals: one word each for on to off, on to on, off to
    // on and off to off.
    const char* word = previous != 0 ? (last != previous ? "卖出" : "持有") : (last != previous ? "买入" : "观望");
    EXPECT_EQ(g_DataCenter.GetSignalText(), word);
}

TEST_F(LoadedReplayTest, RuleAlwaysOnHolds) {
    LoadBars(50);
    g_DataCenter.Context().genes = FromLetters(kAlwaysOn);
    ComputeStrategySignals(0);
    EXPECT_EQ(g_DataCenter.Signals(), std::vector<int>(50, 1));
    EXPECT_EQ(g_DataCenter.GetSignalText(), "持有");
}

TEST_F(LoadedReplayTest, NoRuleLeavesTheSignalsAlone) {
    LoadBars(20);
    struct Case {
        const char* name;
        std::vector<std::int16_t> genes;
    };
    auto longer = FromLetters(kABNotC);
    longer.push_back(1);
    auto shorter = FromLetters(kABNotC);
    shorter.pop_back();
    auto unknownTerminal = FromLetters(kABNotC);
    // 22 lies past the 21 indicator states.
    unknownTerminal[5] = 22;
    auto unknownFunction = FromLetters(kABNotC);
    // A negative symbol for which no function is registered.
    unknownFunction[0] = -3;
    auto functionInTail = FromLetters(kABNotC);
    // Index 15 lies in the first gene's tail (symbols 11 to 22), where only terminals may stand.
    functionInTail[15] = -1;
    const Case cases[] = {
        {"no genes", {}},
        {"70 symbols", longer},
        {"68 symbols", shorter},
        {"terminal 22", unknownTerminal},
        {"function -3", unknownFunction},
        {"function in a tail", functionInTail},
    };
    // 7 is never a replayed signal, so any write would show.
    const std::vector<int> before(20, 7);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        g_DataCenter.SetSignals(before);
        g_DataCenter.Context().genes = c.genes;
        EXPECT_EQ(ComputeStrategySignals(0), 0);
        EXPECT_EQ(g_DataCenter.Signals(), before);
        EXPECT_TRUE(GEP::oneArgFunctions().empty());
    }
}

}  // namespace
