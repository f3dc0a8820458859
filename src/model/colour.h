#pragma once

#include <cstdint>

// A fill or outline colour: blue * 65536 + green * 256 + red (0x00BBGGRR).
using TColour = std::uint32_t;

// The colour with the given red, green and blue bytes (each 0..255).
constexpr TColour RGB(int red, int green, int blue) {
  return static_cast<TColour>(red & 0xFF) | (static_cast<TColour>(green & 0xFF) << 8) |
         (static_cast<TColour>(blue & 0xFF) << 16);
}

constexpr int RedOf(TColour colour) {
  return static_cast<int>(colour & 0xFF);
}
constexpr int GreenOf(TColour colour) {
  return static_cast<int>((colour >> 8) & 0xFF);
}
constexpr int BlueOf(TColour colour) {
  return static_cast<int>((colour >> 16) & 0xFF);
}

// Truncates x toward zero and keeps the low 8 bits of the integer (two's complement), giving
// 0..255. Defined for every finite x, however large; NaN gives 0.
int ColourByte(long double x);
