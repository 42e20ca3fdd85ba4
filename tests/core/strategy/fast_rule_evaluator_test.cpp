/*
 * Checks that FastRuleEvaluator, which turns a rule's symbol array into one signal bit per
 * training case, agrees with the generic chromosome evaluation and trading of TraderIndividual.
 * The fixture prepares the rule engine on the shared data-center context and widens the trade
 * bounds. Helpers build random binary cases, an evaluator from the current bit-rule shape, the
 * generic per-case signals and a plain vector view of SignalBits. The tests compare signals, trade
 * counts, capital, fitness and logged trades, run hand-built rules, confirm that unsupported
 * rules, inputs and shapes are refused, and probe SignalBits::find across word edges.
 */
#include "core/strategy/fast_rule_evaluator.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "core/data/data_center.h"
#include "core/gep/population.h"
#include "core/strategy/fast_generation_evaluator.h"
#include "core/strategy/strategy_evolution.h"
#include "core/strategy/trader_individual.h"
#include "platform/c_numbers.h"
#include "tests/core/strategy/strategy_fixture.h"

namespace {

using GEP::FastRuleEvaluator;
using GEP::SignalBits;
using GEP::TraderIndividual;
using strategytest::FromLetters;

class FastEvaluatorTest : public strategytest::StrategyTest {
protected:
    // The rule engine is set up on the context after the base SetUp; bounds of 0 and 1000 trades
    // keep the trade-count screen out of the way unless a test narrows them.
    void SetUp() override {
        StrategyTest::SetUp();
        SetUpRuleEngine(g_DataCenter.Context());
        StrategyContext& context = g_DataCenter.Context();
        context.minTrades = 0;
        context.maxTrades = 1000;
    }

    // n cases of random states and prices.
    static std::vector<TrainingCase> RandomCases(std::size_t n, unsigned seed) {
        // A fixed seed gives every run the same cases. Each input is exactly 0 or 1, the only
        // values the fast evaluator accepts (see the 0.5 check below); dates rise by one per case
        // and prices lie in [5, 15).
        std::mt19937 random(seed);
        std::bernoulli_distribution bit(0.5);
        std::uniform_real_distribution<float> price(5.0f, 15.0f);
        std::vector<TrainingCase> cases(n);
        for (std::size_t i = 0; i < n; ++i) {
            for (int t = 0; t < kRuleTerminals; ++t) cases[i].inputs.push_back(bit(random) ? 1.0 : 0.0);
            cases[i].date = 20200101 + static_cast<int>(i);
            cases[i].price = price(random);
        }
        // Only the final case is flagged last; the n > 0 guard keeps back() off an empty vector.
        if (n > 0) cases.back().last = 1;
        return cases;
    }

    // The shape is read from the engine's current settings, so a test that changes the linking
    // function must build its evaluator afterwards.
    static FastRuleEvaluator Evaluator(const std::vector<TrainingCase>& cases) {
        auto shape = GEP::CurrentBitRuleShape();
        EXPECT_TRUE(shape.has_value());
        return FastRuleEvaluator(cases, *shape);
    }

    // Reference signal: loads each case's inputs as terminal values, evaluates the chromosome and
    // maps any nonzero truncated result to 1.
    static std::vector<int> GenericSignals(GEP::Chromosome rule, const std::vector<TrainingCase>& cases) {
        std::vector<int> signals;
        for (const auto& c : cases) {
            GEP::Chromosome::setTerminalValues(c.inputs);
            signals.push_back(platform::TruncateToInt(rule.evaluate()) != 0);
        }
        return signals;
    }

    static std::vector<int> Bits(const SignalBits& bits) {
        std::vector<int> out;
        for (std::size_t i = 0; i < bits.size(); ++i) out.push_back(bits.test(i));
        return out;
    }
};

// Random rules over random days: the same signal on every day, the same
// trades, the same fitness to the last bit, and the same logged replay.
TEST_F(FastEvaluatorTest, MatchesTheGenericEvaluation) {
    // Case counts 63, 64 and 65 sit around 64, where SignalBits starts a new word (see
    // FindAcrossWords); trainingCaseCount follows n so the context agrees with the case list.
    for (std::size_t n : {1u, 2u, 63u, 64u, 65u, 300u, 959u}) {
        for (unsigned seed : {1u, 7u, 42u}) {
            SCOPED_TRACE(testing::Message() << n << " cases, seed " << seed);
            const auto cases = RandomCases(n, seed);
            g_DataCenter.Context().trainingCaseCount = static_cast<int>(n);
            FastRuleEvaluator fast = Evaluator(cases);
            ASSERT_TRUE(fast.usable());
            // The seed source returns the case seed, so the randomized chromosomes repeat for each
            // seed.
            GEP::setSeedSource([seed] { return seed; });
            GEP::Population::Operators operators;
            for (int k = 0; k < 60; ++k) {
                TraderIndividual generic;
                operators.randomize(generic.chromosome());
                // quick is copied before generic trades, so both start from the same chromosome
                // and an untraded state.
                TraderIndividual quick(generic);

                SignalBits bits;
                const auto& symbols = quick.chromosome().symbols();
                // The symbols of a randomized chromosome must be accepted, and their bits must
                // match the generic signal day by day.
                ASSERT_TRUE(fast.evaluate(symbols.data(), symbols.size(), bits));
                ASSERT_EQ(Bits(bits), GenericSignals(generic.chromosome(), cases));

                for (const auto& c : cases) {
                    GEP::Chromosome::setTerminalValues(c.inputs);
                    generic.processCase(c, false);
                }
                // screened stays untraded, so each fitnessFromSignals call below starts from a
                // fresh copy rather than from quick's finished trading.
                const TraderIndividual screened(quick);
                quick.tradeSignals(fast, bits);
                EXPECT_EQ(quick.trading().wins, generic.trading().wins);
                EXPECT_EQ(quick.trading().losses, generic.trading().losses);
                EXPECT_EQ(quick.trading().capital, generic.trading().capital);
                // closedTrades with false counts the trades closed starting flat, which must equal
                // the generic wins plus losses.
                EXPECT_EQ(fast.closedTrades(bits, false), generic.trading().wins + generic.trading().losses);
                // A second walk starts from a held position; its own wins and losses must match
                // closedTrades with true.
                GEP::TradingState fromHolding{true, 1.0, 1.0};
                fast.walk(bits, fromHolding, GEP::TradeCharges{});
                EXPECT_EQ(fast.closedTrades(bits, true), fromHolding.wins + fromHolding.losses) << "starting held";
                // Rules outside the trade bounds are screened out before the walk.
                auto& context = g_DataCenter.Context();
                // Narrow bounds such as 10..20 and 1..2 let TradeRateFitness screen some rules;
                // the fast path must give the same value from the bits alone, compared exactly.
                for (const auto& [low, high] : {std::pair{0, 1000}, std::pair{10, 20}, std::pair{1, 2}}) {
                    context.minTrades = low;
                    context.maxTrades = high;
                    EXPECT_EQ(TraderIndividual(screened).fitnessFromSignals(fast, bits),
                              GEP::TradeRateFitness(generic.trading(), static_cast<int>(n), low, high))
                        << "bounds " << low << ".." << high;
                }
                // Restores the fixture's bounds before the computeFitness comparison.
                context.minTrades = 0;
                context.maxTrades = 1000;
                EXPECT_EQ(quick.computeFitness(n, 0), generic.computeFitness(n, 0));

                // Both individuals have already traded once, so this logged run is a second pass
                // on each; every record must match field by field, profit and cumulative included.
                std::vector<TradeRecord> genericLog, quickLog;
                for (const auto& c : cases) {
                    GEP::Chromosome::setTerminalValues(c.inputs);
                    generic.processCaseLogged(c, genericLog);
                }
                quick.tradeSignalsLogged(fast, bits, quickLog);
                ASSERT_EQ(quickLog.size(), genericLog.size());
                for (std::size_t i = 0; i < quickLog.size(); ++i) {
                    EXPECT_EQ(quickLog[i].date, genericLog[i].date);
                    EXPECT_EQ(quickLog[i].kind, genericLog[i].kind);
                    EXPECT_EQ(quickLog[i].price, genericLog[i].price);
                    EXPECT_EQ(quickLog[i].profit, genericLog[i].profit);
                    EXPECT_EQ(quickLog[i].cumulative, genericLog[i].cumulative);
                }
                EXPECT_EQ(quick.winRatio(), generic.winRatio());
            }
        }
    }
}

TEST_F(FastEvaluatorTest, HandWrittenRules) {
    // Days 0..3 hold the states a, b, c as 110, 111, 010, 100.
    std::vector<TrainingCase> cases(4);
    // Only terminals a, b and c vary; every other input is 0.
    const int abc[4][3] = {{1, 1, 0}, {1, 1, 1}, {0, 1, 0}, {1, 0, 0}};
    for (int i = 0; i < 4; ++i) {
        cases[i].inputs.assign(kRuleTerminals, 0.0);
        for (int t = 0; t < 3; ++t) cases[i].inputs[t] = abc[i][t];
    }
    struct Case {
        const char* name;
        const char* linking;
        std::string genes;  // three genes of 23 letters
        std::vector<int> want;
    };
    // Each gene is 23 symbols, 11 head letters padded with 'a' plus a 12-letter tail, so three
    // genes give 69. Genes read in level order: in 'CBbac' C is the root over B and b, and B is
    // over a and c, which the rule name gives as C = | and B = &; 'AA' then 'a' gives ~~a.
    const std::string pad11 = "aaaaaaaaaaa", tail = "aaaaaaaaaaaa";
    const Case rules[] = {
        // name                 linking  genes                                          signal per day
        {"a & b & ~c",
         "&",
         "a" + pad11.substr(1) + tail + "b" + pad11.substr(1) + tail + "Ac" + pad11.substr(2) + tail,
         {1, 0, 0, 0}},
        {"a | b | ~c",
         "|",
         "a" + pad11.substr(1) + tail + "b" + pad11.substr(1) + tail + "Ac" + pad11.substr(2) + tail,
         {1, 1, 1, 1}},
        {"((a & c) | b) & ~~a & b",
         "&",
         "CBbac" + pad11.substr(5) + tail + "AA" + pad11.substr(2) + tail + "b" + pad11.substr(1) + tail,
         {1, 1, 0, 0}},
    };
    for (const auto& r : rules) {
        SCOPED_TRACE(r.name);
        // setLinkingFunction changes the global engine, so the evaluator is rebuilt after it for
        // each rule.
        GEP::setLinkingFunction(r.linking);
        FastRuleEvaluator evaluator = Evaluator(cases);
        const auto symbols = FromLetters(r.genes);
        ASSERT_EQ(symbols.size(), 69u);
        SignalBits bits;
        ASSERT_TRUE(evaluator.evaluate(symbols.data(), symbols.size(), bits));
        EXPECT_EQ(Bits(bits), r.want);
        EXPECT_EQ(GenericSignals(GEP::Chromosome(symbols), cases), r.want);
    }
}

TEST_F(FastEvaluatorTest, LeavesOtherRulesAndInputsToTheGenericEvaluation) {
    auto cases = RandomCases(10, 3);
    FastRuleEvaluator fast = Evaluator(cases);
    SignalBits bits;
    // 69 symbols of 1 form a valid full rule, the baseline that each variant below changes in one
    // place.
    std::vector<std::int16_t> good(69, 1);
    ASSERT_TRUE(fast.evaluate(good.data(), good.size(), bits));

    auto shortRule = good;
    shortRule.pop_back();
    EXPECT_FALSE(fast.evaluate(shortRule.data(), shortRule.size(), bits));
    auto unknownTerminal = good;
    // 22 is refused as a terminal, and -3 below as a function.
    unknownTerminal[0] = 22;
    EXPECT_FALSE(fast.evaluate(unknownTerminal.data(), unknownTerminal.size(), bits));
    auto unknownFunction = good;
    unknownFunction[0] = -3;
    EXPECT_FALSE(fast.evaluate(unknownFunction.data(), unknownFunction.size(), bits));
    auto functionInTail = good;
    functionInTail[20] = -1;  // outside the frame, but the generic evaluation refuses it
    EXPECT_FALSE(fast.evaluate(functionInTail.data(), functionInTail.size(), bits));

    // A non-binary input, or an input row shorter than the others, makes the whole evaluator
    // unusable.
    cases[4].inputs[2] = 0.5;
    EXPECT_FALSE(Evaluator(cases).usable());
    cases[4].inputs.pop_back();
    EXPECT_FALSE(Evaluator(cases).usable());

    // Shapes are refused when a binary function is '+', the unary one is 'sqrt', or the linking is
    // '*'.
    EXPECT_FALSE(GEP::MakeBitRuleShape(11, 23, 3, 21, {"~"}, {"&", "+"}, "&").has_value());
    EXPECT_FALSE(GEP::MakeBitRuleShape(11, 23, 3, 21, {"sqrt"}, {"&"}, "&").has_value());
    EXPECT_FALSE(GEP::MakeBitRuleShape(11, 23, 3, 21, {"~"}, {"&", "|"}, "*").has_value());
}

TEST(SignalBits, FindAcrossWords) {
    // 130 bits span three words; set bits 3, 64, 65 and 129 put hits on both sides of the first
    // word edge and at the last bit. find returns the first index at or after from that holds
    // value, or the size 130 when none does.
    SignalBits bits(130);
    for (std::size_t i : {3u, 64u, 65u, 129u}) bits.set(i);
    struct Case {
        std::size_t from;
        bool value;
        std::size_t want;
    };
    const Case cases[] = {
        // from value want
        {0, true, 3},  {4, true, 64},   {66, true, 129},   {130, true, 130},
        {0, false, 0}, {64, false, 66}, {129, false, 130}, {3, false, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " " << c.value);
        EXPECT_EQ(bits.find(c.from, c.value), c.want);
    }
    // With every bit of one word set, a search for a clear bit runs off the end and yields the
    // size, 64.
    SignalBits full(64);
    for (std::size_t i = 0; i < 64; ++i) full.set(i);
    EXPECT_EQ(full.find(0, false), 64u);
}

}  // namespace
