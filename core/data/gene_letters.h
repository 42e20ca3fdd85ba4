// Gene letters: the one text form of a rule's symbols. A symbol s of 0 or
// less is 'A' - s (A "~", B "&", C "|"); 1 or more is 'a' + s - 1 (a to u,
// the 21 indicator states in generator order).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int kLowestGeneSymbol = -2;   // "|"
inline constexpr int kHighestGeneSymbol = 21;  // state u

bool IsValidGeneSymbol(int symbol);
// nullopt for a symbol outside -2..21.
std::optional<char> GeneSymbolToLetter(int symbol);
// nullopt for a character that is no gene letter.
std::optional<std::int16_t> GeneLetterToSymbol(char letter);
// The letters of every symbol; nullopt when one is out of range.
std::optional<std::string> GeneSymbolsToLetters(const std::vector<std::int16_t>& symbols);
