// Integer and argument rules shared by the command writers and the appenders
// (library-internal header): how out-of-range arguments are corrected and the text of a
// dimension without a given value. What each kind refuses is in its row in EntityKinds.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "common/MyFunc.h"
#include "jwwgaibu/EntityKinds.h"

namespace jww {

// 32-bit addition that wraps like the host's Integer arithmetic instead of overflowing.
inline int32_t WrapAdd(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

// ---- Argument rules shared by the writers and the appenders ------------------------------

// Line widths run from 0 to 30000; anything else is width 0.
inline int32_t WidthInRange(int32_t wid) { return wid < 0 || wid > 30000 ? 0 : wid; }

// Text settings run from 0 to 8; anything else is setting 0.
inline int32_t TextSettingInRange(int32_t mbs) { return mbs < 0 || mbs > 8 ? 0 : mbs; }

// A solid colour is a 24-bit value; anything outside 0 to 0xFFFFFF is black (0).
inline int32_t SolidColourInRange(int32_t col) { return col < 0 || col > 0xFFFFFF ? 0 : col; }

// The solid colour r + g * 256 + b * 65536, each component outside 0 to 255 taken as 0.
inline int32_t SolidColourFromRGB(int32_t r, int32_t g, int32_t b) {
  const auto component = [](int32_t c) { return c < 0 || c > 255 ? 0 : c; };
  return RGBValue(component(r), component(g), component(b));
}

// The entity flags kept from `att`: bits 1, 2, 4 and 16, and bit 8 only when bit 16 is clear
// (flag 5 takes the place of flag 4); other bits are dropped.
inline int32_t EntityFlagBits(int32_t att) {
  int32_t flags = att & (1 | 2 | 4 | 16);
  if ((att & 8) != 0 && (att & 16) == 0) flags |= 8;
  return flags;
}

// Marker codes run from -7 to 11; any other code is -3.
inline int32_t MarkerCode(int32_t cod) { return cod < -7 || cod > 11 ? -3 : cod; }

// A marker size that counts as zero is size 1.
inline double MarkerSize(double bai) { return CountsAsZero(bai) ? 1.0 : bai; }

// The length of the line from (x1, y1) to (x2, y2), rounded to a multiple of 1e-10 (half
// up, in extended precision) and written with FloatToLocaleText: the text of a dimension whose
// value was left empty.
std::u16string DimensionLengthText(double x1, double y1, double x2, double y2);

// The value text of a dimension on the line (x1, y1)-(x2, y2): `m` as given, or the line's
// length (DimensionLengthText) when nothing in `m` is visible.
std::u16string DimensionText(double x1, double y1, double x2, double y2, const std::u16string& m);

// A dimension's value is always a text of number 2, the "cs" text.
inline constexpr int32_t kDimensionTextNo = 2;

}  // namespace jww
