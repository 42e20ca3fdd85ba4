// The two text helpers of every chart drawing.
#pragma once

#include <string>

// At most this many UTF-16 units of a text reach a drawing call.
inline constexpr std::size_t kMaxWideTextUnits = 63;

// A UTF-8 text as UTF-16 for drawing, cut after 63 UTF-16 units (never in
// the middle of a character). Invalid UTF-8 gives the empty text.
std::u16string ToWideText(const std::string& text);

// The value in fixed-point notation with exactly that many decimals, as the
// C library writes it in the "C" locale: 12.5 with 2 gives 12.50, 2010 with 0
// gives 2010.
std::string FloatToText(float value, int decimals);
