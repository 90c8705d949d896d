#include "app/ValueText.h"

#include "common/MyFunc.h"

std::u16string AffixAfterBlankRule(std::u16string_view typed) {
  if (StripBlanks(typed).empty()) return {};
  return std::u16string(typed);
}

ValueText MakeValueText(const ValueTextSettings& settings, double length, double charWidth,
                        double spacing) {
  if (settings.metres) length = length / 1000;
  const double value = RoundDigits(settings.decimals, settings.roundingMode, length);
  std::u16string number = settings.thousandsSeparators ? FormatNumber(settings.decimals, value)
                                                       : FormatFixed(settings.decimals, value);
  // Separators go in before the zeros are trimmed, so "1,234.500" becomes "1,234.5".
  if (!settings.keepTrailingZeros) number = TrimZeros(number);
  if (settings.fullWidth) number = ToZenkaku(number);

  ValueText result;
  result.text = settings.prefix + number;
  // The millimetre unit stays half-width; the metre unit is the full-width "ｍ".
  if (settings.appendUnit) result.text += settings.metres ? u"ｍ" : u"mm";
  result.text += settings.suffix;
  result.width = TextWidthUnits(result.text, charWidth, spacing);
  return result;
}
