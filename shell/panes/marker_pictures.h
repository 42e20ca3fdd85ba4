// The four trade-marker pictures built into the program: 226 buy and 227
// sell at 3 x 5 pixels, 228 buy and 229 sell at 5 x 10.
#pragma once

#include <QImage>

inline constexpr int kSmallBuyMarker = 226;
inline constexpr int kSmallSellMarker = 227;
inline constexpr int kBuyMarker = 228;
inline constexpr int kSellMarker = 229;

// A null image when the program has no picture of that number.
QImage LoadMarkerPicture(int resourceId);
