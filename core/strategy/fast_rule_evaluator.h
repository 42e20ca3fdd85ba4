// Evaluates a Karva-coded rule over all training days at once. Every terminal
// is 0 or 1 and the functions are ~, & and |, so a rule's value on each day is
// one bit: each terminal becomes a bitset over the days and each node of an
// expression tree one word-wise NOT, AND or OR. Gives the same signals as the
// case-by-case evaluation, which stays the reference and the fallback for any
// other function set or input.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/strategy/signal_bits.h"
#include "core/strategy/trading_state.h"
#include "core/strategy/training_cases.h"

namespace GEP {

enum class BitOp : std::uint8_t { Not, And, Or };

// The engine's shape and function sets as the fast evaluator needs them.
struct BitRuleShape {
    std::size_t headLength = 0;
    std::size_t geneLength = 0;
    std::size_t geneCount = 0;
    std::size_t terminalCount = 0;
    std::vector<BitOp> oneArg;  // by one-argument function number
    std::vector<BitOp> twoArg;  // by two-argument function number
    BitOp linking = BitOp::And;
};

// Maps function names to bit operations; nullopt when any name is not one of
// "~" (one argument), "&" and "|" (two arguments and the linking function).
std::optional<BitRuleShape> MakeBitRuleShape(std::size_t headLength, std::size_t geneLength, std::size_t geneCount,
                                             std::size_t terminalCount, const std::vector<std::string>& oneArgNames,
                                             const std::vector<std::string>& twoArgNames,
                                             const std::string& linkingName);

class FastRuleEvaluator {
public:
    // Usable only when every case has exactly terminalCount inputs, each 0.0
    // or 1.0.
    FastRuleEvaluator(const std::vector<TrainingCase>& cases, BitRuleShape shape);

    bool usable() const { return usable_; }
    std::size_t caseCount() const { return prices_.size(); }

    // The rule's signal on every case. False, leaving out unspecified, for a
    // symbol vector that does not fit the shape, a symbol outside the sets or
    // a gene whose reading frame overruns it: evaluate those case by case.
    bool evaluate(const std::int16_t* symbols, std::size_t count, SignalBits& out);

    // Calls open(i) and close(i) at the cases where processing the cases one by
    // one would open or close a position (an on signal opens when flat, an off
    // signal or the last case closes), starting flat or holding.
    template <typename Open, typename Close>
    void forEachTrade(const SignalBits& signals, bool holding, Open open, Close close);

    // The trades that forEachTrade would close, counted word by word.
    int closedTrades(const SignalBits& signals, bool holding);

    // The compounding back-test over the cases for given signals.
    void walk(const SignalBits& signals, TradingState& state, const TradeCharges& charges);

    const std::vector<float>& prices() const { return prices_; }
    const std::vector<int>& dates() const { return dates_; }

private:
    int arity(std::int16_t symbol) const;
    bool wellFormed(std::int16_t symbol) const;
    // Position of the last symbol of the gene's reading frame; nullopt when
    // the frame needs more symbols than the gene holds.
    std::optional<std::size_t> frameEnd(const std::int16_t* gene) const;
    // Pointer to the words of the gene's value; nullptr when the gene cannot
    // be evaluated here.
    const std::uint64_t* evaluateGene(const std::int16_t* gene, std::uint64_t* scratch);

    BitRuleShape shape_;
    bool usable_ = false;
    std::size_t words_ = 0;
    std::vector<std::uint64_t> terminals_;  // terminalCount x words_
    SignalBits lastCases_;
    std::vector<float> prices_;
    std::vector<int> dates_;
    std::vector<std::uint64_t> scratch_;  // geneLength x words_, one value per frame position
};

template <typename Open, typename Close>
void FastRuleEvaluator::forEachTrade(const SignalBits& signals, bool holding, Open open, Close close) {
    if (signals.size() != caseCount() || words_ == 0) return;
    // The trading decision per case is the signal with the last case off; a
    // position opens or closes wherever the decision changes, so the changes
    // are taken a word at a time.
    std::uint64_t before = holding ? 1 : 0;  // the decision before case 0
    for (std::size_t w = 0; w < words_; ++w) {
        const std::uint64_t t = signals.words()[w] & ~lastCases_.words()[w];
        std::uint64_t changes = t ^ ((t << 1) | before);
        before = t >> 63;
        if (w + 1 == words_) changes &= signals.lastWordMask();
        for (; changes != 0; changes &= changes - 1) {
            const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(changes));
            if (holding) {
                close(i);
            } else {
                open(i);
            }
            holding = !holding;
        }
    }
}

}  // namespace GEP
