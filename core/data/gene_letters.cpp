/*
 * Converts rule symbols to and from their one-letter text form and checks their range; the two
 * single conversions invert each other over -2..21, and the vector form gives nullopt at the first
 * bad symbol.
 */
#include "core/data/gene_letters.h"

bool IsValidGeneSymbol(int symbol) { return symbol >= kLowestGeneSymbol && symbol <= kHighestGeneSymbol; }

std::optional<char> GeneSymbolToLetter(int symbol) {
    if (!IsValidGeneSymbol(symbol)) return std::nullopt;
    // Example: -2 gives 'C', 0 gives 'A', 1 gives 'a' and 21 gives 'u'.
    return symbol <= 0 ? static_cast<char>('A' - symbol) : static_cast<char>('a' + symbol - 1);
}

std::optional<std::int16_t> GeneLetterToSymbol(char letter) {
    // Example: 'C' gives -2 and 'A' gives 0.
    if (letter >= 'A' && letter <= 'A' - kLowestGeneSymbol) return static_cast<std::int16_t>('A' - letter);
    if (letter >= 'a' && letter < 'a' + kHighestGeneSymbol) return static_cast<std::int16_t>(letter - 'a' + 1);
    return std::nullopt;
}

std::optional<std::string> GeneSymbolsToLetters(const std::vector<std::int16_t>& symbols) {
    std::string letters;
    letters.reserve(symbols.size());
    for (std::int16_t s : symbols) {
        auto letter = GeneSymbolToLetter(s);
        if (!letter) return std::nullopt;
        letters.push_back(*letter);
    }
    return letters;
}
