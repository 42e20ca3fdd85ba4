// The home list's colour rules. Colours are COLORREF values as the list
// keeps them: 0x00BBGGRR, red in the low byte.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

using ColorRef = std::uint32_t;

constexpr ColorRef Rgb(int r, int g, int b) {
    return static_cast<ColorRef>(r & 0xFF) | static_cast<ColorRef>(g & 0xFF) << 8 |
           static_cast<ColorRef>(b & 0xFF) << 16;
}
constexpr int RedOf(ColorRef c) { return c & 0xFF; }
constexpr int GreenOf(ColorRef c) { return c >> 8 & 0xFF; }
constexpr int BlueOf(ColorRef c) { return c >> 16 & 0xFF; }

inline constexpr ColorRef kHomeListBackground = Rgb(0, 0, 0);
inline constexpr ColorRef kHomeListText = 0xE4E4F0;  // red 240, green 228, blue 228
inline constexpr ColorRef kSelectionText = Rgb(192, 192, 192);
inline constexpr ColorRef kSelectionBackground = Rgb(64, 64, 64);
inline constexpr ColorRef kHeaderText = Rgb(215, 215, 215);

// The text of a cell of the same line by logical column.
using CellText = std::function<std::string(int column)>;

// The text colour of one cell; nullopt keeps the list's (or the
// selection's) text colour.
std::optional<ColorRef> HomeListCellColor(int column, const CellText& cell);
