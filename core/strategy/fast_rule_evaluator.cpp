/*
 * Turns each terminal into a bitset over the training cases once. It then evaluates a rule one
 * gene at a time, using word-wise NOT, AND and OR into a per-position scratch area, and links the
 * genes into one output signal. Symbols of 1 and above are terminals, numbered from 1. Symbols of
 * 0 and below are functions: -symbol indexes the one-argument functions first and then the
 * two-argument ones. The trade helpers read the signal with the bits of cases flagged last
 * cleared.
 */
#include "core/strategy/fast_rule_evaluator.h"

#include <algorithm>
#include <bit>

namespace GEP {

namespace {

std::optional<BitOp> OneArgOp(const std::string& name) {
    if (name == "~") return BitOp::Not;
    return std::nullopt;
}

std::optional<BitOp> TwoArgOp(const std::string& name) {
    if (name == "&") return BitOp::And;
    if (name == "|") return BitOp::Or;
    return std::nullopt;
}

// Callers may pass out equal to a, since each word is read before it is written.
void ApplyNot(const std::uint64_t* a, std::uint64_t* out, std::size_t words) {
    for (std::size_t w = 0; w < words; ++w) out[w] = ~a[w];
}

// Every op that is not And is taken as Or. TwoArgOp yields only And or Or, so every shape entry is
// one of the two.
void ApplyTwo(BitOp op, const std::uint64_t* a, const std::uint64_t* b, std::uint64_t* out, std::size_t words) {
    if (op == BitOp::And) {
        for (std::size_t w = 0; w < words; ++w) out[w] = a[w] & b[w];
    } else {
        for (std::size_t w = 0; w < words; ++w) out[w] = a[w] | b[w];
    }
}

}  // namespace

std::optional<BitRuleShape> MakeBitRuleShape(std::size_t headLength, std::size_t geneLength, std::size_t geneCount,
                                             std::size_t terminalCount, const std::vector<std::string>& oneArgNames,
                                             const std::vector<std::string>& twoArgNames,
                                             const std::string& linkingName) {
    BitRuleShape shape;
    shape.headLength = headLength;
    shape.geneLength = geneLength;
    shape.geneCount = geneCount;
    shape.terminalCount = terminalCount;
    for (const auto& name : oneArgNames) {
        const auto op = OneArgOp(name);
        if (!op) return std::nullopt;
        shape.oneArg.push_back(*op);
    }
    for (const auto& name : twoArgNames) {
        const auto op = TwoArgOp(name);
        if (!op) return std::nullopt;
        shape.twoArg.push_back(*op);
    }
    // With one gene a missing or unknown linking name defaults to And, which is never applied,
    // since evaluate links only from the second gene on.
    const auto link = TwoArgOp(linkingName);
    if (!link && geneCount > 1) return std::nullopt;
    shape.linking = link.value_or(BitOp::And);
    // An empty gene or a head longer than the gene cannot be read as a frame.
    if (geneLength == 0 || headLength > geneLength) return std::nullopt;
    return shape;
}

FastRuleEvaluator::FastRuleEvaluator(const std::vector<TrainingCase>& cases, BitRuleShape shape)
    : shape_(std::move(shape)), lastCases_(cases.size()) {
    const std::size_t n = cases.size();
    // One bit per case, rounded up to whole words: for example, 130 cases give 3 words.
    words_ = (n + 63) / 64;
    // Terminal t's bitset occupies words t*words_ to t*words_+words_-1.
    terminals_.assign(shape_.terminalCount * words_, 0);
    scratch_.assign(shape_.geneLength * words_, 0);
    prices_.reserve(n);
    dates_.reserve(n);
    usable_ = true;
    for (std::size_t i = 0; i < n; ++i) {
        const TrainingCase& c = cases[i];
        prices_.push_back(c.price);
        dates_.push_back(c.date);
        lastCases_.set(i, c.last != 0);
        // Prices and dates are still pushed for a rejected case, so caseCount() stays equal to the
        // number of cases.
        if (c.inputs.size() != shape_.terminalCount) {
            usable_ = false;
            continue;
        }
        for (std::size_t t = 0; t < shape_.terminalCount; ++t) {
            const double v = c.inputs[t];
            if (v == 1.0) {
                // Case i is bit i%64 of word i/64: case 70 is bit 6 of word 1.
                terminals_[t * words_ + i / 64] |= std::uint64_t{1} << (i % 64);
            } else if (v != 0.0) {
                usable_ = false;
            }
        }
    }
}

// With shape_.oneArg holding only "~", symbol 0 is ~ (arity 1), and -1 and -2 are & and | (arity
// 2).
int FastRuleEvaluator::arity(std::int16_t symbol) const {
    if (symbol >= 1) return 0;
    return static_cast<std::size_t>(-symbol) < shape_.oneArg.size() ? 1 : 2;
}

bool FastRuleEvaluator::wellFormed(std::int16_t symbol) const {
    // Valid terminals are 1 to terminalCount. Valid functions are 0 down to
    // -(oneArg.size()+twoArg.size()-1).
    if (symbol >= 1) return static_cast<std::size_t>(symbol) <= shape_.terminalCount;
    return static_cast<std::size_t>(-symbol) < shape_.oneArg.size() + shape_.twoArg.size();
}

std::optional<std::size_t> FastRuleEvaluator::frameEnd(const std::int16_t* gene) const {
    // Karva decoding: each function's arguments follow the symbols already
    // claimed, level by level.
    std::size_t pos = 0;
    std::size_t next = 1;
    // need counts the arguments still owed to functions already reached. next is the first
    // position not yet claimed as an argument. A terminal root owes nothing, so the frame ends at
    // 0.
    int need = arity(gene[0]);
    while (need > 0) {
        const int a = arity(gene[pos]);
        if (a == 1) {
            if (next >= shape_.geneLength) return std::nullopt;
            // For "& ~ a b": at pos 0, & claims positions 1 and 2 and need becomes 2-2+1+0 = 1. At
            // pos 1, ~ claims position 3 and need becomes 0, so the frame ends at 3.
            need = need - 1 + arity(gene[next]);
            next += 1;
        } else if (a == 2) {
            if (next + 1 >= shape_.geneLength) return std::nullopt;
            need = need - 2 + arity(gene[next]) + arity(gene[next + 1]);
            next += 2;
        }
        // The frame has used up the gene while arguments are still owed.
        if (next == shape_.geneLength && need != 0) return std::nullopt;
        ++pos;
    }
    return next - 1;
}

const std::uint64_t* FastRuleEvaluator::evaluateGene(const std::int16_t* gene, std::uint64_t* scratch) {
    // Tails hold terminals only; the generic evaluation refuses anything else.
    for (std::size_t p = 0; p < shape_.geneLength; ++p) {
        if (!wellFormed(gene[p]) || (p >= shape_.headLength && gene[p] < 1)) return nullptr;
    }
    const auto end = frameEnd(gene);
    if (!end) return nullptr;
    auto value = [&](std::size_t p) -> const std::uint64_t* {
        // A terminal reads its shared bitset, and a function reads its scratch row. The same
        // scratch is reused for the next gene, so the returned pointer is valid only until then.
        return gene[p] >= 1 ? &terminals_[(gene[p] - 1) * words_] : &scratch[p * words_];
    };
    if (*end == 0) return value(0);

    // Right to left, the rightmost unclaimed symbols are the arguments of the
    // rightmost function: the breadth-first order of the Karva tree.
    std::size_t last = *end;
    // last is the rightmost unclaimed position. For "& ~ a b" (end 3): ~ at 1 takes NOT of
    // position 3, and last becomes 2. Then & at 0 takes the AND of positions 1 and 2. These are
    // exactly Karva's assignments.
    for (std::size_t i = *end + 1; i-- > 0;) {
        const std::int16_t s = gene[i];
        if (s >= 1) continue;
        std::uint64_t* out = &scratch[i * words_];
        if (arity(s) == 1) {
            // An argument must lie right of its function. If it does not, the gene is refused.
            if (last <= i) return nullptr;
            const BitOp op = shape_.oneArg[static_cast<std::size_t>(-s)];
            if (op == BitOp::Not) ApplyNot(value(last), out, words_);
            last -= 1;
        } else {
            if (last <= i + 1) return nullptr;
            const BitOp op = shape_.twoArg[static_cast<std::size_t>(-s) - shape_.oneArg.size()];
            ApplyTwo(op, value(last - 1), value(last), out, words_);
            last -= 2;
        }
    }
    return value(0);
}

bool FastRuleEvaluator::evaluate(const std::int16_t* symbols, std::size_t count, SignalBits& out) {
    // An unusable evaluator refuses every rule. The symbol count must be exactly geneCount whole
    // genes.
    if (!usable_ || count != shape_.geneLength * shape_.geneCount || shape_.geneCount == 0) return false;
    // out is reallocated only when its size differs, so a reused buffer keeps its storage.
    if (out.size() != caseCount()) out = SignalBits(caseCount());
    // Without cases nothing is evaluated, as case by case.
    if (caseCount() == 0) return true;
    // Genes are accumulated straight into out. A refusal midway therefore leaves out partly
    // written.
    std::uint64_t* acc = out.words();
    for (std::size_t g = 0; g < shape_.geneCount; ++g) {
        const std::uint64_t* v = evaluateGene(symbols + g * shape_.geneLength, scratch_.data());
        if (v == nullptr) return false;
        if (g == 0) {
            std::copy(v, v + words_, acc);
        } else {
            // Genes are linked left to right: (g0 op g1) op g2.
            ApplyTwo(shape_.linking, acc, v, acc, words_);
        }
    }
    // NOT sets the padding bits past the last case. Masking restores the zero padding that
    // SignalBits keeps: 130 cases give a last-word mask of 0b11.
    acc[words_ - 1] &= out.lastWordMask();
    return true;
}

int FastRuleEvaluator::closedTrades(const SignalBits& signals, bool holding) {
    if (signals.size() != caseCount() || words_ == 0) return 0;
    // A position opens where the trading decision rises from off to on and
    // is closed unless the decision is still on at the last case.
    int opens = 0;
    // before carries the previous word's top decision bit into bit 0 of the next word's shifted
    // copy.
    std::uint64_t before = holding ? 1 : 0;  // the decision before case 0
    std::uint64_t t = 0;
    for (std::size_t w = 0; w < words_; ++w) {
        t = signals.words()[w] & ~lastCases_.words()[w];
        // Rising edges are bits on in t whose predecessor decision was off.
        opens += std::popcount(t & ~((t << 1) | before));
        before = t >> 63;
    }
    // t still holds the last word. Its bit for the final case says whether a position stays open
    // at the end.
    const bool openAtEnd = (t >> ((caseCount() - 1) % 64)) & 1u;
    // Each open is closed unless still open at the end, and a position held on entry adds one
    // close. Holding with every signal on and no last flags gives 0+1-1 = 0.
    return opens + (holding ? 1 : 0) - (openAtEnd ? 1 : 0);
}

void FastRuleEvaluator::walk(const SignalBits& signals, TradingState& state, const TradeCharges& charges) {
    // Each open and close uses that case's price and compounds into state.
    forEachTrade(
        signals, state.holding, [&](std::size_t i) { OpenPosition(state, prices_[i], charges); },
        [&](std::size_t i) { CloseCompounding(state, prices_[i], charges); });
}

}  // namespace GEP
