// A candidate trading rule: genes of 16-bit symbols in Karva notation, read
// and written through one process-wide shape and symbol set.
//
// Symbol code with T terminals, A1 one- and A2 two-argument functions:
//   1 .. T                  terminal s - 1
//   0 .. -(A1 - 1)          one-argument function -s
//   -A1 .. -(A1 + A2 - 1)   two-argument function -s - A1
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace GEP {

using Symbol = std::int16_t;

// Karva frame end reported for a gene whose frame runs past the gene.
constexpr unsigned kKarvaLengthError = 667;

// A gene that is not well formed for the current shape and sets (rules come
// from the database and from files). Evaluation treats it like a refused argument.
class MalformedGene : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where randomisation takes its symbols from (the population's operator block).
class SymbolSource {
public:
    virtual ~SymbolSource() = default;
    // A function with the function probability, else a terminal.
    virtual Symbol headSymbol() = 0;
    virtual Symbol terminalSymbol() = 0;
};

class Chromosome {
public:
    // Every head position 0 and every tail position 1, sized from the current shape.
    Chromosome();
    // A stored rule, taken unchanged; evaluation checks it against the shape.
    explicit Chromosome(std::vector<Symbol> symbols);
    Chromosome(const Chromosome&) = default;
    Chromosome& operator=(const Chromosome&) = default;

    // --- process-wide shape and terminal values ---
    // Derives tail and gene length from the function sets: set those first.
    static void setHeadLength(std::uint16_t head);
    static void setNumGenes(std::uint16_t genes);
    static void setTerminals(std::vector<double> values);
    // Overwrites the first values; a vector longer than the terminals is ignored.
    static void setTerminalValues(const std::vector<double>& values);
    static std::uint16_t headLength() { return s_headLength; }
    static std::uint16_t tailLength() { return s_tailLength; }
    static std::uint16_t geneLength() { return s_geneLength; }
    static std::uint16_t numGenes() { return s_numGenes; }
    static std::size_t length() { return std::size_t(s_geneLength) * s_numGenes; }
    static const std::vector<double>& terminalValues() { return s_terminalValues; }
    static std::size_t numTerminals() { return s_terminalValues.size(); }
    // 0 for a terminal, 1 or 2 for a function (by the current one-argument count).
    static int arity(Symbol s);
    // Back to the values of program start (head 10, 3 genes, no terminals).
    static void resetShape();

    // --- one chromosome ---
    Symbol getSymbol(std::uint16_t gene, std::uint16_t position) const;
    void setSymbol(std::uint16_t gene, std::uint16_t position, Symbol symbol);
    // Inserts at a head position (< head length) and drops the head's last symbol.
    void insertInHead(std::uint16_t gene, std::uint16_t position, Symbol symbol);
    const std::vector<Symbol>& symbols() const { return symbols_; }
    std::vector<Symbol>& symbols() { return symbols_; }

    // Position inside the gene of the last symbol of its open reading frame;
    // kKarvaLengthError when the frame would run past the gene.
    unsigned orfEnd(std::uint16_t gene) const;
    // Lets a refused argument (int) or MalformedGene pass.
    double evaluateGene(std::uint16_t gene) const;
    // Never throws: a failure gives 0.0 and marks the chromosome invalid.
    double evaluate();
    // Whether the symbols fit the current shape and sets: the right length,
    // symbols in range, terminals only in the tails.
    bool isWellFormed() const;

    bool isValid() const { return valid_; }
    void setValid(bool valid) { valid_ = valid; }

    void randomize(SymbolSource& source);
    std::string toString() const;
    static std::string symbolText(Symbol s);

private:
    bool isWellFormedGene(std::uint16_t gene) const;

    std::vector<Symbol> symbols_;
    bool valid_ = true;

    static std::uint16_t s_headLength;
    static std::uint16_t s_tailLength;
    static std::uint16_t s_geneLength;
    static std::uint16_t s_numGenes;
    static std::vector<double> s_terminalValues;
};

}  // namespace GEP
