// The dimension value: the measured length turned into the text that stands at indicated
// point 3, with an estimate of how wide that text is drawn (the underline is sized to it).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// How the value is written; the defaults are those of a fresh dialog.
struct ValueTextSettings {
  std::u16string prefix;           // already passed through AffixAfterBlankRule
  std::u16string suffix;           // the same
  int32_t decimals = 3;            // precision: number of decimals, 0 to 8
  int32_t roundingMode = 2;        // 0 truncate, 1 add 0.9 of the last unit, 2 half away from 0
  bool keepTrailingZeros = false;  // off: trailing zeros of the decimals are dropped
  bool metres = false;             // the value is shown in metres instead of millimetres
  bool thousandsSeparators = false;
  bool appendUnit = false;
  bool fullWidth = false;  // the number itself (not the affixes or unit) made full-width
};

struct ValueText {
  std::u16string text;
  double width = 0;  // estimated drawn width, in the unit of the character width given
};

// The prefix or suffix as typed, or the empty text when it holds nothing visible (only
// blanks, ideographic spaces and control characters). Visible text keeps its blanks.
std::u16string AffixAfterBlankRule(std::u16string_view typed);

// The value text for a dimension line of `length` (drawing units, millimetres at full size)
// and its width estimate for characters `charWidth` wide followed by `spacing` (paper mm).
// When metres are chosen, the length is converted to metres before it is rounded, so the
// precision applies to the unit shown.
ValueText MakeValueText(const ValueTextSettings& settings, double length, double charWidth,
                        double spacing);
