/*
 * Holds a multigene chromosome as one flat vector of symbols, gene after gene, while the shape
 * (genes, head, tail, gene length) and the terminal values live in static members shared by every
 * chromosome. Symbols of 1 or more are terminals indexing the terminal values from 1; 0 and below
 * are functions, first the one-argument set, then the two-argument set. Evaluating a gene checks
 * its shape and symbols, finds the end of its open reading frame, evaluates that frame right to
 * left, and the gene values are then linked left to right by the linking function; any failure
 * marks the chromosome invalid and yields 0.
 */
#include "core/gep/chromosome.h"

#include <algorithm>
#include <iostream>

#include "core/gep/function_set.h"

namespace GEP {

std::uint16_t Chromosome::s_headLength = 10;
std::uint16_t Chromosome::s_tailLength = 11;
std::uint16_t Chromosome::s_geneLength = 21;
std::uint16_t Chromosome::s_numGenes = 3;
std::vector<double> Chromosome::s_terminalValues;

namespace {

int oneArgCount() { return int(oneArgFunctions().size()); }
int twoArgCount() { return int(twoArgFunctions().size()); }

}  // namespace

// Reads the function sets, so they must be fixed first. Example: head 10 with two-argument
// functions gives tail 11 and gene length 21, the static defaults; with only one-argument
// functions the tail is 1.
void Chromosome::setHeadLength(std::uint16_t head) {
    const unsigned maxArity = !twoArgFunctions().empty() ? 2 : !oneArgFunctions().empty() ? 1 : 0;
    s_headLength = head;
    // tail = h (n - 1) + 1; without any function (n = 0) that would wrap, and a
    // frame of terminals only needs a single tail symbol.
    s_tailLength = maxArity == 0 ? 1 : std::uint16_t(head * (maxArity - 1) + 1);
    s_geneLength = std::uint16_t(s_headLength + s_tailLength);
}

void Chromosome::setNumGenes(std::uint16_t genes) { s_numGenes = genes; }

void Chromosome::setTerminals(std::vector<double> values) { s_terminalValues = std::move(values); }

void Chromosome::setTerminalValues(const std::vector<double>& values) {
    // Copies into the front of the array and keeps its size: a longer vector than setTerminals
    // allocated is ignored whole, and a shorter one leaves the remaining values as they were.
    if (values.size() > s_terminalValues.size()) return;
    std::copy(values.begin(), values.end(), s_terminalValues.begin());
}

int Chromosome::arity(Symbol s) {
    if (s >= 1) return 0;
    // Example with three one-argument functions: 0, -1 and -2 have arity 1, and -3 and below have
    // arity 2.
    return -int(s) < oneArgCount() ? 1 : 2;
}

void Chromosome::resetShape() {
    s_numGenes = 3;
    s_headLength = 10;
    s_tailLength = 11;
    s_geneLength = 21;
    s_terminalValues.clear();
}

// Every gene starts with a head of function 0 and a tail of terminal 1.
Chromosome::Chromosome() : symbols_(length(), Symbol(1)) {
    for (std::uint16_t g = 0; g < s_numGenes; ++g)
        for (std::uint16_t p = 0; p < s_headLength; ++p) setSymbol(g, p, 0);
}

Chromosome::Chromosome(std::vector<Symbol> symbols) : symbols_(std::move(symbols)) {}

Symbol Chromosome::getSymbol(std::uint16_t gene, std::uint16_t position) const {
    // at() throws std::out_of_range when gene and position fall outside the vector.
    return symbols_.at(std::size_t(gene) * s_geneLength + position);
}

void Chromosome::setSymbol(std::uint16_t gene, std::uint16_t position, Symbol symbol) {
    symbols_.at(std::size_t(gene) * s_geneLength + position) = symbol;
}

void Chromosome::insertInHead(std::uint16_t gene, std::uint16_t position, Symbol symbol) {
    const std::size_t start = std::size_t(gene) * s_geneLength;
    // A position outside the head, or a gene past the end of the vector, leaves the chromosome
    // unchanged.
    if (position >= s_headLength || start + s_headLength > symbols_.size()) return;
    auto headBegin = symbols_.begin() + std::ptrdiff_t(start);
    auto at = headBegin + position;
    // The head's last symbol drops off, so tail and gene length stay fixed. Example: head abcd
    // with x inserted at 1 becomes axbc.
    std::move_backward(at, headBegin + s_headLength - 1, headBegin + s_headLength);
    *at = symbol;
}

unsigned Chromosome::orfEnd(std::uint16_t gene) const {
    const std::size_t begin = std::size_t(gene) * s_geneLength;
    // A stored rule may be shorter than the shape: never read past either end.
    const std::size_t end = std::min(begin + s_geneLength, symbols_.size());
    if (begin >= end) {
        std::cout << "Karva incompatible! Length Error 2! " << std::endl;
        return kKarvaLengthError;
    }
    std::size_t pos = begin;
    std::size_t next = pos + 1;
    // need counts argument slots still open; each function met at pos fills its slots from next
    // onwards. Example: a two-argument function then terminals a, b takes need from 2 to 0, next
    // to 3, and the frame ends at offset 2; a gene opening with a terminal ends at 0.
    int need = arity(symbols_[pos]);
    while (need > 0) {
        const int a = arity(symbols_[pos]);
        if (a != 0 && next + std::size_t(a) > end) {
            std::cout << "Karva incompatible! Length Error 2! " << std::endl;
            return kKarvaLengthError;
        }
        if (a == 1) {
            need = need - 1 + arity(symbols_[next]);
            next += 1;
        } else if (a == 2) {
            need = need - 2 + arity(symbols_[next]) + arity(symbols_[next + 1]);
            next += 2;
        }
        // Arguments still owed once next reaches the end mean the frame does not close inside the
        // gene.
        if (next >= end && need != 0) {
            std::cout << "Karva incompatible! Length Error 2! " << std::endl;
            return kKarvaLengthError;
        }
        ++pos;
    }
    return unsigned(next - 1 - begin);
}

bool Chromosome::isWellFormedGene(std::uint16_t gene) const {
    const std::size_t begin = std::size_t(gene) * s_geneLength;
    // A gene passes when it lies inside the vector, each symbol is between the lowest function and
    // the terminal count, and its tail holds only terminals.
    if (gene >= s_numGenes || begin + s_geneLength > symbols_.size()) return false;
    // Example: 3 one-argument and 2 two-argument functions give -4 as the lowest symbol.
    const int lowest = -(oneArgCount() + twoArgCount() - 1);
    const int terminals = int(s_terminalValues.size());
    for (std::size_t p = 0; p < s_geneLength; ++p) {
        const int s = symbols_[begin + p];
        if (s > terminals || s < lowest) return false;
        if (p >= s_headLength && s < 1) return false;
    }
    return true;
}

bool Chromosome::isWellFormed() const {
    if (symbols_.size() != length()) return false;
    for (std::uint16_t g = 0; g < s_numGenes; ++g)
        if (!isWellFormedGene(g)) return false;
    return true;
}

double Chromosome::evaluateGene(std::uint16_t gene) const {
    // Both checks come first, so the frame, terminal and function indexes used below stay inside
    // the gene, the terminal values and the function tables.
    if (!isWellFormedGene(gene)) throw MalformedGene("gene does not fit the engine's shape and symbol sets");
    const unsigned e = orfEnd(gene);
    if (e == kKarvaLengthError) throw MalformedGene("gene frame runs past the gene");
    const std::size_t start = std::size_t(gene) * s_geneLength;
    const Symbol* frame = symbols_.data() + start;
    // An end of 0 means the gene opens with a terminal, so its value is that terminal's.
    if (e == 0) return s_terminalValues[std::size_t(frame[0] - 1)];

    const int a1 = oneArgCount();
    const auto& oneArg = oneArgFunctions();
    const auto& twoArg = twoArgFunctions();
    std::vector<double> scratch(e + 1, 0.0);
    auto valueAt = [&](unsigned p) { return frame[p] >= 1 ? s_terminalValues[std::size_t(frame[p] - 1)] : scratch[p]; };
    int last = int(e);
    // last points at the rightmost value not yet taken; each function, met from the right, takes
    // the last one or two, the two in left-to-right order. Example: a two-argument function F with
    // terminals a, b (end 2) skips positions 2 and 1, then position 0 stores F(a, b) and last
    // drops to 0.
    for (int p = int(e); p >= 0; --p) {
        const Symbol s = frame[p];
        if (s >= 1) continue;
        // Karva order puts every argument to the right of its function.
        if (-int(s) < a1) {
            if (last <= p) throw MalformedGene("gene frame out of order");
            scratch[p] = (*oneArg[std::size_t(-s)])(valueAt(unsigned(last)));
            last -= 1;
        } else {
            if (last - 1 <= p) throw MalformedGene("gene frame out of order");
            const double x = valueAt(unsigned(last - 1));
            const double y = valueAt(unsigned(last));
            scratch[p] = (*twoArg[std::size_t(-s - a1)])(x, y);
            last -= 2;
        }
    }
    return scratch[0];
}

double Chromosome::evaluate() {
    try {
        // A vector that does not fit the current shape, or a shape of zero genes, is rejected
        // before any gene is read.
        if (symbols_.size() != length() || s_numGenes == 0)
            throw MalformedGene("rule length does not fit the engine's shape");
        double acc = evaluateGene(0);
        // Genes fold left to right: three genes give link(link(g0, g1), g2).
        if (s_numGenes > 1 && linkingFunction() == nullptr) throw MalformedGene("no linking function");
        for (std::uint16_t g = 1; g < s_numGenes; ++g) {
            const double v = evaluateGene(g);
            acc = (*linkingFunction())(acc, v);
        }
        return acc;
    } catch (...) {
        valid_ = false;
        return 0.0;
    }
}

void Chromosome::randomize(SymbolSource& source) {
    // Without terminals it only prints a warning and still fills the symbols.
    if (s_terminalValues.empty()) std::cout << "No terminals allocated! Use 'Chromosome::setTerminals()'" << std::endl;
    // Resizing first brings a vector of another length, such as a stored rule, to the current
    // shape.
    symbols_.resize(length());
    for (std::uint16_t g = 0; g < s_numGenes; ++g)
        for (std::uint16_t p = 0; p < s_geneLength; ++p)
            setSymbol(g, p, p < s_headLength ? source.headSymbol() : source.terminalSymbol());
    // Clears any invalid mark left by a failed evaluation.
    valid_ = true;
}

std::string Chromosome::symbolText(Symbol s) {
    if (s >= 1) {
        const int i = s - 1;
        // Terminals past the 25th print as a letter and a number. Example: symbol 26 gives "b0"
        // and symbol 52 gives "c1".
        if (i < 25) return std::string(1, char('a' + i));
        return std::string(1, char('a' + i / 25)) + std::to_string(i % 25);
    }
    const int a1 = oneArgCount();
    if (-int(s) < a1) return oneArgFunctions()[std::size_t(-s)]->name();
    const int k = -int(s) - a1;
    if (k < twoArgCount()) return twoArgFunctions()[std::size_t(k)]->name();
    return "?";  // outside the current sets (a malformed stored rule)
}

std::string Chromosome::toString() const {
    if (symbols_.empty()) return " Chromosome Empty! ";
    const TwoArgFunction* link = linkingFunction();
    // The linking function's name is shown even for one gene, and is left blank when there is
    // none.
    std::string text = "> " + std::to_string(s_numGenes) + " Genes linked by: " + (link ? link->name() : "") + "\n";
    for (std::uint16_t g = 0; g < s_numGenes; ++g) {
        if (g > 0) text += "\n";
        text += std::to_string(g) + ")  H: ";
        for (std::uint16_t p = 0; p < s_geneLength; ++p) {
            if (p == s_headLength) text += " T: ";
            const std::size_t i = std::size_t(g) * s_geneLength + p;
            // Positions past the end of a short vector print as "?", so the listing keeps the full
            // shape.
            text += "." + (i < symbols_.size() ? symbolText(symbols_[i]) : std::string("?"));
        }
        text += ".";
    }
    return text;
}

}  // namespace GEP
