// The quick search's logic without a window: its entries (the seven
// indicators, then the stock code list), the filter, the wrap-around
// selection and the upper-casing of typed letters.
#pragma once

#include <string_view>
#include <vector>

#include "core/data/data_center.h"

namespace popups {

// Market of the indicator entries.
inline constexpr char kIndicatorMarket[] = "ID";

// The seven indicator entries followed by a copy of the code list.
std::vector<StockCodeRecord> CodeHelperEntries(const std::vector<StockCodeRecord>& codes);

// Indexes of the entries the typed text finds, in entry order: an entry is
// listed once for a code that contains the lower-cased text and once more
// for pinyin initials that contain it, whatever their case. An empty text
// lists every entry.
std::vector<int> FilterEntries(const std::vector<StockCodeRecord>& entries, std::string_view typed);

// The row Down (or Up) selects after `selected` (-1: none) among `rows`,
// wrapping at both ends; Up with nothing selected selects nothing.
int StepSelection(int selected, int rows, bool down);

// The edit shows typed letters as capitals; everything else is kept.
char TypedCharacter(char c);

}  // namespace popups
