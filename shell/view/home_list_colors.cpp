/*
 * Picks a home-list cell's text colour from other cells of the same line: prices against the
 * previous close, the signal column by its text, the rest grey.
 */
#include "shell/view/home_list_colors.h"

#include "platform/c_numbers.h"
#include "shell/view/home_list_rows.h"

namespace {

constexpr ColorRef kUp = Rgb(255, 0, 0);
constexpr ColorRef kDown = Rgb(0, 255, 0);
constexpr ColorRef kGrey = Rgb(192, 192, 192);

float NumberIn(const CellText& cell, int column) { return static_cast<float>(platform::TextToDouble(cell(column))); }

// Equal values give nullopt, so an unchanged price keeps the list's or the selection's colour.
std::optional<ColorRef> AgainstPreviousClose(float value, float previousClose) {
    if (value > previousClose) return kUp;
    if (value < previousClose) return kDown;
    return std::nullopt;
}

}  // namespace

std::optional<ColorRef> HomeListCellColor(int column, const CellText& cell) {
    switch (column) {
        // The change column takes the close's colour rather than its own sign: close 10.5 against
        // previous close 10.0 gives kUp.
        case kColumnChange:
        case kColumnClose:
            return AgainstPreviousClose(NumberIn(cell, kColumnClose), NumberIn(cell, kColumnPreviousClose));
        case kColumnSignal: {
            const std::string signal = cell(kColumnSignal);
            if (signal == "买入") return kUp;
            if (signal == "卖出") return kDown;
            if (signal == "持有") return Rgb(96, 0, 0);
            // Any other signal text, empty included, falls to this dark green.
            return Rgb(0, 96, 0);
        }
        case kColumnOpen:
        case kColumnHigh:
        case kColumnLow:
            return AgainstPreviousClose(NumberIn(cell, column), NumberIn(cell, kColumnPreviousClose));
        default:
            return kGrey;
    }
}
