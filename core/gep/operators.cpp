/*
 * Implements the population's random variation: symbol and position draws, and the one- and
 * two-parent operators that rewrite chromosome symbols in place. Every random choice goes through
 * draw or unit, which read an attached OperatorDraws object when there is one and otherwise the
 * generators built in the constructor, so the order of draws inside each operator is part of its
 * behaviour. The helpers that do the rewriting clip every range to the head, the gene or the
 * vector size.
 */
#include <algorithm>
#include <iostream>

#include "core/gep/function_set.h"
#include "core/gep/population.h"

namespace GEP {
namespace {

// A range [0, n - 1]; an empty set still gets a valid range, whose draws
// make symbols that evaluation refuses as outside the sets.
boost::uniform_smallint<int> indexRange(std::size_t n) {
    return boost::uniform_smallint<int>(0, n > 0 ? int(n) - 1 : 0);
}

// Swaps a and b at each index in [from, to), with to cut to the shorter vector; from at or past to
// swaps nothing.
void swapSymbols(Chromosome& a, Chromosome& b, std::size_t from, std::size_t to) {
    auto& x = a.symbols();
    auto& y = b.symbols();
    to = std::min({to, x.size(), y.size()});
    for (std::size_t i = from; i < to; ++i) std::swap(x[i], y[i]);
}

}  // namespace

// Each generator's range is fixed here from the sets and shape current at construction, so
// function sets, terminals and shape must be set before an Operators is built; later changes do
// not reach these ranges.
Population::Operators::Operators()
    : oneArgIndex_(g_OperatorEngine, indexRange(oneArgFunctions().size())),
      twoArgIndex_(g_OperatorEngine, indexRange(twoArgFunctions().size())),
      terminalIndex_(g_OperatorEngine, indexRange(Chromosome::numTerminals())),
      headPosition_(g_OperatorEngine, indexRange(Chromosome::headLength())),
      genePosition_(g_OperatorEngine, indexRange(Chromosome::geneLength())),
      geneIndex_(g_OperatorEngine, indexRange(Chromosome::numGenes())),
      transposonLength_(g_OperatorEngine, boost::uniform_smallint<int>(1, 3)),
      numOneArg_(std::uint16_t(oneArgFunctions().size())) {
    const std::size_t a1 = oneArgFunctions().size();
    const std::size_t a2 = twoArgFunctions().size();
    // The one-argument share is A1 / (A1 + A2): three one-argument and six two-argument functions
    // give one third of function picks to one-argument symbols.
    if (a1 > 0 && a2 > 0) oneArgShare_ = double(a1) / double(a1 + a2);
    if (a1 == 0) {
        std::cout << "No one argument functions" << std::endl;
        oneArgShare_ = 0.0;
    }
    if (a2 == 0) {
        std::cout << "No two argument functions" << std::endl;
        // With no two-argument functions the share is 0.5, so half the function picks still call
        // twoArgSymbol and draw from the [0, 0] range.
        if (a1 > 0) oneArgShare_ = 0.5;
    }
    seed();
}

void Population::Operators::seed() { seedOperatorEngineFromClock(); }

void Population::Operators::setTransposonLength(std::uint16_t length) {
    TransposonLength = length;
    // A length of 0 still gives the range [1, 1], so a transposon is at least one symbol long.
    transposonLength_.distribution() = boost::uniform_smallint<int>(1, std::max<int>(1, length));
}

int Population::Operators::draw(OperatorDraws::Kind kind) {
    using Kind = OperatorDraws::Kind;
    if (draws_) return draws_->index(kind);
    switch (kind) {
        case Kind::OneArgIndex:
            return oneArgIndex_();
        case Kind::TwoArgIndex:
            return twoArgIndex_();
        case Kind::TerminalIndex:
            return terminalIndex_();
        case Kind::HeadPosition:
            return headPosition_();
        case Kind::GenePosition:
            return genePosition_();
        case Kind::GeneIndex:
            return geneIndex_();
        case Kind::TransposonLength:
            return transposonLength_();
    }
    return 0;
}

double Population::Operators::unit() { return draws_ ? draws_->unit() : g_UniformUnit(); }

Symbol Population::Operators::terminalSymbol() { return Symbol(1 + draw(OperatorDraws::Kind::TerminalIndex)); }
Symbol Population::Operators::oneArgSymbol() { return Symbol(-draw(OperatorDraws::Kind::OneArgIndex)); }
Symbol Population::Operators::twoArgSymbol() {
    // Two-argument index k becomes -(A1 + k), with A1 taken at construction: three one-argument
    // functions and k = 2 give -5.
    return Symbol(-(int(numOneArg_) + draw(OperatorDraws::Kind::TwoArgIndex)));
}

Symbol Population::Operators::headSymbol() {
    // Two separate unit draws: the first decides function or terminal against the function
    // probability, the second picks one or two arguments against the share, so a function pick
    // takes one more draw than a terminal pick.
    if (unit() <= functionProbability_) return unit() < oneArgShare_ ? oneArgSymbol() : twoArgSymbol();
    return terminalSymbol();
}

void Population::Operators::mutate(Chromosome& c) {
    const auto gene = std::uint16_t(draw(OperatorDraws::Kind::GeneIndex));
    const auto position = std::uint16_t(draw(OperatorDraws::Kind::GenePosition));
    // The position is drawn over the whole gene, and tail positions get only terminals, which
    // keeps functions out of the tails.
    c.setSymbol(gene, position, position < Chromosome::headLength() ? headSymbol() : terminalSymbol());
}

void Population::Operators::invert(Chromosome& c) {
    const auto gene = std::uint16_t(draw(OperatorDraws::Kind::GeneIndex));
    const auto start = std::uint16_t(draw(OperatorDraws::Kind::HeadPosition));
    invertSegment(c, gene, start, InversionLength);
}

void Population::Operators::invertSegment(Chromosome& c, std::uint16_t gene, std::uint16_t start,
                                          std::uint16_t maxLength) {
    const int head = Chromosome::headLength();
    // The segment is clipped at the head's end: head 10, start 7 and a maximum of 5 reverse
    // positions 7 to 9; fewer than two symbols leave the gene as it was.
    const int length = std::min(int(maxLength), head - int(start));
    if (length < 2) return;
    const std::size_t begin = std::size_t(gene) * Chromosome::geneLength() + start;
    auto& s = c.symbols();
    if (begin + std::size_t(length) > s.size()) return;
    std::reverse(s.begin() + std::ptrdiff_t(begin), s.begin() + std::ptrdiff_t(begin) + length);
}

void Population::Operators::transposeIS(Chromosome& c) {
    const auto n0 = std::uint16_t(draw(OperatorDraws::Kind::TransposonLength));
    auto t = std::uint16_t(draw(OperatorDraws::Kind::HeadPosition));
    const auto targetGene = std::uint16_t(draw(OperatorDraws::Kind::GeneIndex));
    const auto sourcePosition = std::uint16_t(draw(OperatorDraws::Kind::GenePosition));
    const auto sourceGene = std::uint16_t(draw(OperatorDraws::Kind::GeneIndex));
    // The root is never a target.
    if (t == 0) t = std::uint16_t(std::max(0, Chromosome::headLength() - 1 - draw(OperatorDraws::Kind::GeneIndex)));
    transpose(c, sourceGene, sourcePosition, targetGene, t, n0);
}

void Population::Operators::transposeRIS(Chromosome& c) {
    const auto n0 = std::uint16_t(draw(OperatorDraws::Kind::TransposonLength));
    auto start = std::uint16_t(draw(OperatorDraws::Kind::HeadPosition));
    const auto gene = std::uint16_t(draw(OperatorDraws::Kind::GeneIndex));
    if (start == 0) start = 1;
    const int found = firstHeadFunction(c, gene, start);
    // With no function in the rest of the head nothing changes and the target gene is not drawn,
    // so the draw sequence is one shorter.
    if (found < 0) return;
    const auto targetGene = std::uint16_t(draw(OperatorDraws::Kind::GeneIndex));
    transpose(c, gene, std::uint16_t(found), targetGene, 0, n0);
}

void Population::Operators::transposeGene(Chromosome& c) {
    const auto g1 = std::uint16_t(draw(OperatorDraws::Kind::GeneIndex));
    const auto g2 = std::uint16_t(draw(OperatorDraws::Kind::GeneIndex));
    swapGenes(c, g1, g2);
}

void Population::Operators::transpose(Chromosome& c, std::uint16_t sourceGene, std::uint16_t sourcePosition,
                                      std::uint16_t targetGene, std::uint16_t t, std::uint16_t n0) {
    const auto& s = c.symbols();
    const std::size_t source = std::size_t(sourceGene) * Chromosome::geneLength() + sourcePosition;
    const std::size_t end = std::min(s.size(), Chromosome::length());
    if (source >= end || t >= Chromosome::headLength()) return;
    // n is the smallest of the symbols left in the chromosome, the room from t to the head's end
    // and the drawn length: head 10, t 8 and n0 3 move two symbols.
    const std::size_t n = std::min({end - source, std::size_t(Chromosome::headLength() - t), std::size_t(n0)});
    // The transposon is copied out first because each insertion shifts the target gene's head,
    // which may hold the source.
    const std::vector<Symbol> moved(s.begin() + std::ptrdiff_t(source), s.begin() + std::ptrdiff_t(source + n));
    // Inserting at t, t + 1 and so on keeps the transposon's order; each insertion drops the last
    // head symbol, so the tail and the gene length stay as they were.
    for (std::size_t k = 0; k < n; ++k) c.insertInHead(targetGene, std::uint16_t(t + k), moved[k]);
}

// Returns the gene-relative position of the first function (a symbol of 0 or below) from head
// position start onward, or -1 when there is none or the vector ends first.
int Population::Operators::firstHeadFunction(const Chromosome& c, std::uint16_t gene, std::uint16_t start) {
    const auto& s = c.symbols();
    const std::size_t begin = std::size_t(gene) * Chromosome::geneLength();
    for (std::size_t p = start; p < Chromosome::headLength() && begin + p < s.size(); ++p)
        if (s[begin + p] <= 0) return int(p);
    return -1;
}

void Population::Operators::swapGenes(Chromosome& c, std::uint16_t g1, std::uint16_t g2) {
    if (g1 == g2) return;
    const std::size_t len = Chromosome::geneLength();
    auto& s = c.symbols();
    const std::size_t a = g1 * len, b = g2 * len;
    if (std::max(a, b) + len > s.size()) return;
    std::swap_ranges(s.begin() + std::ptrdiff_t(a), s.begin() + std::ptrdiff_t(a + len), s.begin() + std::ptrdiff_t(b));
}

void Population::Operators::recombineOnePoint(Chromosome& a, Chromosome& b) {
    const auto gene = std::uint16_t(draw(OperatorDraws::Kind::GeneIndex));
    const auto position = std::uint16_t(draw(OperatorDraws::Kind::GenePosition));
    exchangeOnePoint(a, b, gene, position);
}

void Population::Operators::recombineTwoPoint(Chromosome& a, Chromosome& b) {
    const auto g1 = std::uint16_t(draw(OperatorDraws::Kind::GeneIndex));
    const auto p1 = std::uint16_t(draw(OperatorDraws::Kind::GenePosition));
    const auto g2 = std::uint16_t(draw(OperatorDraws::Kind::GeneIndex));
    const auto p2 = std::uint16_t(draw(OperatorDraws::Kind::GenePosition));
    exchangeTwoPoint(a, b, g1, p1, g2, p2);
}

void Population::Operators::recombineGene(Chromosome& a, Chromosome& b) {
    exchangeGene(a, b, std::uint16_t(draw(OperatorDraws::Kind::GeneIndex)));
}

void Population::Operators::exchangeOnePoint(Chromosome& a, Chromosome& b, std::uint16_t gene, std::uint16_t position) {
    swapSymbols(a, b, std::size_t(gene) * Chromosome::geneLength() + position, Chromosome::length());
}

void Population::Operators::exchangeTwoPoint(Chromosome& a, Chromosome& b, std::uint16_t g1, std::uint16_t p1,
                                             std::uint16_t g2, std::uint16_t p2) {
    // The points are not ordered: each piece is a swap, so a position
    // exchanged twice returns to its parent.
    const std::size_t len = Chromosome::geneLength();
    // Example with gene length 10 and both points in gene 0, at 3 and 6: the first piece swaps 3
    // to 9 and the last 0 to 5, so 3 to 5 return and only 0 to 2 and 6 to 9 end up exchanged.
    swapSymbols(a, b, g1 * len + p1, (g1 + 1) * len);
    for (std::size_t g = std::size_t(g1) + 1; g < g2; ++g) swapSymbols(a, b, g * len, (g + 1) * len);
    swapSymbols(a, b, g2 * len, g2 * len + p2);
}

void Population::Operators::exchangeGene(Chromosome& a, Chromosome& b, std::uint16_t gene) {
    const std::size_t len = Chromosome::geneLength();
    swapSymbols(a, b, gene * len, (gene + 1) * len);
}

}  // namespace GEP
