// Text <-> number conversion. Both directions are exact and independent of the C runtime:
// the same text comes out on Linux and Windows.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/ExactFloat.h"
#include "common/FloatToTextExact.h"
#include "common/NumberText.h"
#include "platform/Locale.h"

namespace {

using arith::Extended;

// ---- Text to number ----------------------------------------------------------------------

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

int DigitValue(char16_t c, int base) {
  int value = 16;
  if (c >= u'0' && c <= u'9')
    value = c - u'0';
  else if (c >= u'A' && c <= u'F')
    value = c - u'A' + 10;
  else if (c >= u'a' && c <= u'f')
    value = c - u'a' + 10;
  return value < base ? value : -1;
}

std::size_t SkipBlanks(std::u16string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == u' ') ++i;
  return i;
}

// The significant digits of a decimal number, read from the text without copying: the
// integer and fraction digit runs taken as one sequence with leading and trailing zeros
// removed. The number is that sequence, read as an integer, times 10^exponent.
struct DecimalDigits {
  std::u16string_view integerRun;
  std::u16string_view fractionRun;
  std::size_t first = 0;  // index of the first significant digit in the joined runs
  std::size_t count = 0;  // number of significant digits (0 for the value zero)
  std::int64_t exponent = 0;

  char16_t At(std::size_t index) const {
    return index < integerRun.size() ? integerRun[index] : fractionRun[index - integerRun.size()];
  }
  int Digit(std::size_t k) const { return At(first + k) - u'0'; }  // k-th significant digit
};

// Parses the whole text as blanks, sign, digits, optional point and digits, optional
// exponent. False when anything else is in the text or no digit is there.
bool ParseDecimal(std::u16string_view text, bool& negative, DecimalDigits& number) {
  std::size_t i = SkipBlanks(text);
  const std::size_t n = text.size();
  negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  const std::size_t integerStart = i;
  while (i < n && IsDigit(text[i])) ++i;
  number.integerRun = text.substr(integerStart, i - integerStart);
  if (i < n && text[i] == u'.') {
    const std::size_t fractionStart = ++i;
    while (i < n && IsDigit(text[i])) ++i;
    number.fractionRun = text.substr(fractionStart, i - fractionStart);
  }
  if (number.integerRun.empty() && number.fractionRun.empty()) return false;

  std::int64_t exponent = 0;
  if (i < n && (text[i] == u'E' || text[i] == u'e')) {
    ++i;
    bool negativeExponent = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) negativeExponent = text[i++] == u'-';
    if (i == n || !IsDigit(text[i])) return false;
    for (; i < n && IsDigit(text[i]); ++i) {
      // Saturates far beyond any finite double; a longer run changes nothing.
      if (exponent < 1000000000) exponent = exponent * 10 + (text[i] - u'0');
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (i != n) return false;

  const std::size_t total = number.integerRun.size() + number.fractionRun.size();
  std::size_t first = 0;
  while (first < total && number.At(first) == u'0') ++first;
  std::size_t last = total;
  while (last > first && number.At(last - 1) == u'0') --last;
  number.first = first;
  number.count = last - first;
  number.exponent = exponent - static_cast<std::int64_t>(number.fractionRun.size()) +
                    static_cast<std::int64_t>(total - last);
  return true;
}

// 10^0 … 10^last in type T, each exact when 5^last fits T's mantissa.
template <class T, int last>
constexpr std::array<T, last + 1> PowersOfTen() {
  std::array<T, last + 1> powers{};
  T p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 10;
  }
  return powers;
}

// Powers of ten that the extended format holds exactly (5^27 < 2^64).
constexpr int kExactPowers = 27;
constexpr auto kExactPowersOfTen = PowersOfTen<Extended, kExactPowers>();
Extended ExactPowerOfTen(int k) { return kExactPowersOfTen[static_cast<std::size_t>(k)]; }

// An unsigned integer of any size, for the exact comparisons of the slow conversion path.
class BigInt {
 public:
  explicit BigInt(std::uint64_t value = 0) {
    while (value) {
      words_.push_back(static_cast<std::uint32_t>(value));
      value >>= 32;
    }
  }

  void MultiplyAdd(std::uint32_t factor, std::uint32_t addend) {
    std::uint64_t carry = addend;
    for (auto& word : words_) {
      const std::uint64_t product = std::uint64_t{word} * factor + carry;
      word = static_cast<std::uint32_t>(product);
      carry = product >> 32;
    }
    if (carry) words_.push_back(static_cast<std::uint32_t>(carry));
  }

  void MultiplyByPowerOfFive(std::int64_t exponent) {
    constexpr std::uint32_t kFive13 = 1220703125;  // the largest power of five in 32 bits
    for (; exponent >= 13; exponent -= 13) MultiplyAdd(kFive13, 0);
    std::uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 5;
    MultiplyAdd(rest, 0);
  }

  void ShiftLeft(std::int64_t bits) {
    if (words_.empty() || bits == 0) return;
    const auto wordShift = static_cast<std::size_t>(bits / 32);
    const int bitShift = static_cast<int>(bits % 32);
    if (bitShift) {
      std::uint32_t carry = 0;
      for (auto& word : words_) {
        const std::uint32_t next = word >> (32 - bitShift);
        word = word << bitShift | carry;
        carry = next;
      }
      if (carry) words_.push_back(carry);
    }
    if (wordShift) {
      std::vector<std::uint32_t> shifted(wordShift + words_.size(), 0);
      std::copy(words_.begin(), words_.end(),
                shifted.begin() + static_cast<std::ptrdiff_t>(wordShift));
      words_.swap(shifted);
    }
  }

  friend int Compare(const BigInt& a, const BigInt& b) {
    if (a.words_.size() != b.words_.size()) return a.words_.size() < b.words_.size() ? -1 : 1;
    for (std::size_t i = a.words_.size(); i-- > 0;) {
      if (a.words_[i] != b.words_[i]) return a.words_[i] < b.words_[i] ? -1 : 1;
    }
    return 0;
  }

 private:
  std::vector<std::uint32_t> words_;  // least significant first, no leading zero words
};

// Enough digits to tell any decimal number from every extended midpoint in the range of
// double (those midpoints have at most about 840 significant digits); the digits beyond only
// matter as "something nonzero follows", which one extra digit 1 keeps.
constexpr std::size_t kMaxExactDigits = 1000;

// Compares the decimal number digits × 10^exponent with mantissa × 2^binaryExponent, where
// mantissa is (high × 2^64 + low).
int CompareDecimalWithBinary(const BigInt& digits, std::int64_t exponent, std::uint64_t high,
                             std::uint64_t low, std::int64_t binaryExponent) {
  BigInt left = digits;
  BigInt right(high);
  right.ShiftLeft(32);
  right.MultiplyAdd(1, static_cast<std::uint32_t>(low >> 32));
  right.ShiftLeft(32);
  right.MultiplyAdd(1, static_cast<std::uint32_t>(low));
  // 10^e = 5^e × 2^e: the powers of five go to the side where they are positive.
  std::int64_t leftTwos = exponent;
  if (exponent >= 0)
    left.MultiplyByPowerOfFive(exponent);
  else
    right.MultiplyByPowerOfFive(-exponent);
  if (leftTwos > binaryExponent)
    left.ShiftLeft(leftTwos - binaryExponent);
  else
    right.ShiftLeft(binaryExponent - leftTwos);
  return Compare(left, right);
}

// The extended number nearest to the number (ties to even), found from an estimate by exact
// comparison with the midpoints to its neighbours.
Extended ExactToExtended(const DecimalDigits& number) {
  BigInt digits;
  const std::size_t used = std::min(number.count, kMaxExactDigits);
  for (std::size_t k = 0; k < used; ++k)
    digits.MultiplyAdd(10, static_cast<std::uint32_t>(number.Digit(k)));
  std::int64_t exponent = number.exponent + static_cast<std::int64_t>(number.count - used);
  if (used < number.count) {  // the dropped digits are not all zero: trailing zeros were removed
    digits.MultiplyAdd(10, 1);
    --exponent;
  }

  // Estimate from the first 19 digits, within a few units in the last place: one rounding
  // per factor of the power of ten, and no C library function whose accuracy differs
  // between platforms.
  std::uint64_t leading = 0;
  const std::size_t estimateDigits = std::min<std::size_t>(number.count, 19);
  for (std::size_t k = 0; k < estimateDigits; ++k) leading = leading * 10 + number.Digit(k);
  const std::int64_t estimateExponent =
      number.exponent + static_cast<std::int64_t>(number.count - estimateDigits);
  Extended power = 1;
  std::int64_t remaining = estimateExponent < 0 ? -estimateExponent : estimateExponent;
  for (; remaining > kExactPowers; remaining -= kExactPowers)
    power *= ExactPowerOfTen(kExactPowers);
  power *= ExactPowerOfTen(static_cast<int>(remaining));
  const Extended leadingValue = leading;
  const Extended estimate = estimateExponent < 0 ? leadingValue / power : leadingValue * power;
  int binary = 0;
  const Extended fraction = Frexp(estimate, &binary);
  std::uint64_t mantissa = static_cast<std::uint64_t>(Ldexp(fraction, 64));
  std::int64_t mantissaExponent = binary - 64;
  constexpr std::uint64_t kTopBit = std::uint64_t{1} << 63;

  while (true) {
    // Upper midpoint: (2m + 1) × 2^(e - 1).
    const int upper = CompareDecimalWithBinary(digits, exponent, mantissa >> 63, mantissa << 1 | 1,
                                               mantissaExponent - 1);
    if (upper > 0 || (upper == 0 && (mantissa & 1))) {
      if (++mantissa == 0) {
        mantissa = kTopBit;
        ++mantissaExponent;
      }
      continue;
    }
    // Lower midpoint: (2m - 1) × 2^(e - 1), or (4m - 1) × 2^(e - 2) below a power of two,
    // where the spacing halves.
    const int lower = mantissa == kTopBit
                          ? CompareDecimalWithBinary(digits, exponent, 1, (mantissa << 2) - 1,
                                                     mantissaExponent - 2)
                          : CompareDecimalWithBinary(digits, exponent, mantissa >> 63,
                                                     (mantissa << 1) - 1, mantissaExponent - 1);
    if (lower < 0 || (lower == 0 && (mantissa & 1))) {
      if (mantissa == kTopBit) {
        mantissa = ~std::uint64_t{0};
        --mantissaExponent;
      } else {
        --mantissa;
      }
      continue;
    }
    return Ldexp(Extended(mantissa), static_cast<int>(mantissaExponent));
  }
}

// The usual text in one pass: blanks, sign, digits with an optional point and digits, no
// exponent, at most 19 digits in all. They then fit the 64-bit mantissa and the power of ten
// is exact, so one division gives the correctly rounded extended number, the same value the
// general path finds. False for every other text, which the general path reads (or rejects).
bool ReadPlainDecimal(std::u16string_view text, double& result) {
  const char16_t* p = text.data();
  const char16_t* const end = p + text.size();
  while (p != end && *p == u' ') ++p;
  bool negative = false;
  if (p != end && (*p == u'+' || *p == u'-')) negative = *p++ == u'-';
  // Digits beyond the 19th wrap around here, but such a text is left to the general path.
  std::uint64_t digits = 0;
  const char16_t* const integerStart = p;
  unsigned digit;
  while (p != end && (digit = static_cast<unsigned>(*p) - u'0') < 10) {
    digits = digits * 10 + digit;
    ++p;
  }
  std::ptrdiff_t count = p - integerStart;
  std::ptrdiff_t decimals = 0;
  if (p != end && *p == u'.') {
    const char16_t* const fractionStart = ++p;
    while (p != end && (digit = static_cast<unsigned>(*p) - u'0') < 10) {
      digits = digits * 10 + digit;
      ++p;
    }
    decimals = p - fractionStart;
    count += decimals;
  }
  if (p != end || count == 0 || count > 19) return false;
  const Extended value = Extended(digits) / ExactPowerOfTen(static_cast<int>(decimals));
  const auto magnitude = static_cast<double>(value);
  result = negative ? -magnitude : magnitude;
  return true;
}

// ---- Number to text ----------------------------------------------------------------------

// Whether the digits after the kept ones make the kept ones round up, half away from zero.
// `tail` is either the exact rest of the expansion or the rest correctly rounded to its own
// length; in the second case a tail of exactly 5 followed by zeros may hide a value just
// below the half, so the exact expansion must decide.
enum class Rounding { Down, Up, Undecided };

Rounding RoundingOf(std::string_view tail, bool exact) {
  if (tail.empty()) return Rounding::Down;
  if (exact || tail[0] != '5') return tail[0] >= '5' ? Rounding::Up : Rounding::Down;
  if (tail.find_first_not_of('0', 1) != std::string_view::npos) return Rounding::Up;
  return Rounding::Undecided;
}

// Adds one unit in the last place; true when a new leading digit 1 was needed.
bool Increment(std::string& digits) {
  for (std::size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return false;
    }
    digits[i] = '0';
  }
  digits.insert(digits.begin(), '1');
  return true;
}

// Precisions of std::to_chars: the exact expansion of any double has at most 767
// significant digits and 1074 decimals.
constexpr int kGuardDigits = 10;
constexpr int kExactSignificant = 780;
constexpr int kExactDecimals = 1100;
constexpr std::size_t kCharsBuffer = 1500;

// |x| rounded half away from zero to `count` significant digits: digits d1 d2 … and the
// exponent e of d1.d2… × 10^e. x is finite and nonzero.
std::string RoundSignificant(double ax, int count, int& exponent) {
  char buffer[kCharsBuffer];
  for (const int precision : {count - 1 + kGuardDigits, kExactSignificant}) {
    const auto result =
        std::to_chars(buffer, buffer + kCharsBuffer, ax, std::chars_format::scientific, precision);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t e = text.find('e');
    std::string all(text.substr(0, e));
    all.erase(1, 1);  // the point after the first digit
    std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                    exponent);
    const Rounding rounding =
        RoundingOf(std::string_view(all).substr(count), precision == kExactSignificant);
    if (rounding == Rounding::Undecided) continue;
    all.resize(count);
    if (rounding == Rounding::Up && Increment(all)) {
      all.pop_back();
      ++exponent;
    }
    return all;
  }
  return {};  // not reached: the exact expansion always decides
}

// |x| rounded half away from zero to `decimals` decimals: the digits of the integer part
// (at least one) followed by the decimals; `integerDigits` tells where the point goes.
std::string RoundFixed(double ax, int decimals, std::size_t& integerDigits) {
  char buffer[kCharsBuffer];
  for (const int precision : {decimals + kGuardDigits, kExactDecimals}) {
    const auto result =
        std::to_chars(buffer, buffer + kCharsBuffer, ax, std::chars_format::fixed, precision);
    const std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
    const std::size_t point = text.find('.');
    std::string kept(text.substr(0, point));
    const std::string_view fraction = text.substr(point + 1);
    kept.append(fraction.substr(0, static_cast<std::size_t>(decimals)));
    const Rounding rounding = RoundingOf(fraction.substr(static_cast<std::size_t>(decimals)),
                                         precision == kExactDecimals);
    if (rounding == Rounding::Undecided) continue;
    integerDigits = point;
    if (rounding == Rounding::Up && Increment(kept)) ++integerDigits;
    return kept;
  }
  return {};  // not reached
}

std::u16string Widen(std::string_view ascii) { return std::u16string(ascii.begin(), ascii.end()); }

// Fixed notation with the locale's separators; grouping only when `grouped`.
std::u16string FormatDecimals(int32_t digits, double value, bool grouped) {
  if (std::isnan(value)) return u"NAN";
  if (std::isinf(value)) return value > 0 ? u"INF" : u"-INF";
  // The toolkit's fixed format shows at most 18 decimals.
  const int decimals = std::clamp(digits, 0, 18);
  std::size_t integerDigits = 0;
  const std::string kept = RoundFixed(std::fabs(value), decimals, integerDigits);
  const platform::NumberSeparators separators = platform::LocaleSeparators();
  std::u16string text;
  // A value that rounds to zero is written without a sign: "-0.00" is no number anyone wants.
  if (std::signbit(value) && kept.find_first_not_of('0') != std::string::npos) text += u'-';
  for (std::size_t i = 0; i < integerDigits; ++i) {
    if (grouped && i > 0 && (integerDigits - i) % 3 == 0) text += separators.thousands;
    text += static_cast<char16_t>(kept[i]);
  }
  if (decimals > 0) {
    text += separators.decimal;
    text += Widen(std::string_view(kept).substr(integerDigits));
  }
  return text;
}

// ---- The general format of FloatToText ----------------------------------------------------

constexpr int kGeneralSignificant = 15;

// |x| rounded to 15 significant digits, trailing zeros dropped: d1 d2 … dcount, and the
// exponent of d1 in d1.d2… × 10^exponent.
struct SignificantDigits {
  // Room past the 15 digits, so that the writing copies any run of them in one fixed-size
  // copy (what lies beyond `count` is copied along and then written over or left behind).
  char digits[2 * 16];
  int count = 0;
  int exponent = 0;
};

// The rounding through the exact decimal expansion: right for every finite nonzero |x|.
SignificantDigits ExactDigits(double ax) {
  SignificantDigits result;
  std::string digits = RoundSignificant(ax, kGeneralSignificant, result.exponent);
  digits.erase(digits.find_last_not_of('0') + 1);
  result.count = static_cast<int>(digits.size());
  std::copy(digits.begin(), digits.end(), result.digits);
  return result;
}

// Powers of ten that double holds exactly (5^22 < 2^53).
constexpr int kExactDoublePowers = 22;
constexpr auto kDoublePowersOfTen = PowersOfTen<double, kExactDoublePowers>();

// The decimal digits of n < 10^k, k of them with leading zeros, two at a time from the end.
template <int k>
void WriteDigits(std::uint32_t n, char* out) {
  static constexpr auto kPairs = [] {
    std::array<char, 200> pairs{};
    for (int i = 0; i < 100; ++i) {
      pairs[2 * i] = static_cast<char>('0' + i / 10);
      pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
  }();
  int i = k;
  for (; i >= 2; i -= 2, n /= 100) {
    std::copy_n(&kPairs[2 * (n % 100)], 2, out + i - 2);
  }
  if (i == 1) out[0] = static_cast<char>('0' + n);
}

// The 15 digits of n < 10^15: the upper seven and lower eight as two independent 32-bit
// conversions, which the processor overlaps.
void WriteFifteenDigits(std::uint64_t n, char* out) {
  constexpr std::uint64_t kLowerDigits = 100'000'000;
  WriteDigits<7>(static_cast<std::uint32_t>(n / kLowerDigits), out);
  WriteDigits<8>(static_cast<std::uint32_t>(n % kLowerDigits), out + 7);
}

// The shortcut, for the numbers a drawing holds: false when it does not apply. Scaled
// by 10^k so that the 15th significant digit becomes the units, |x| rounds to an integer m
// of at most 15 digits (exact in a double, as 10^k is); m / 10^k, one correctly rounded
// division, equals |x| exactly when the decimal m × 10^-k lies within half a binary unit of
// |x|, at most |x| × 2^-53. Every other value with 15 significant digits lies at least half
// a unit of the 15th digit away, at least |x| × 5e-16, so m × 10^-k is then the 15-digit
// rounding and no tie arises. A wrong m (the scaling rounds too) can never pass the check.
bool ScaledDigits(double ax, SignificantDigits& result) {
  if (ax < std::numeric_limits<double>::min() || ax >= 1e15) return false;
  // The binary exponent times 1233 / 4096, just below log10(2), is the decimal exponent of
  // |x| or one below it; in that case the scaled value reaches 10^15 and the scale is lowered.
  const int binaryExponent = static_cast<int>(std::bit_cast<std::uint64_t>(ax) >> 52) - 1023;
  int k = 14 - (binaryExponent * 1233 >> 12);
  if (k > kExactDoublePowers) return false;
  double scaled = ax * kDoublePowersOfTen[static_cast<std::size_t>(k)];
  if (scaled >= 1e15) scaled = ax * kDoublePowersOfTen[static_cast<std::size_t>(--k)];
  // scaled lies in [10^14, 10^15), where adding 0.5 is exact: m is the nearest integer (a tie
  // fails the check below whichever way it goes), 10^15 when scaled rounds up to it.
  auto m = static_cast<std::uint64_t>(scaled + 0.5);  // NOLINT(bugprone-incorrect-roundings)
  if (static_cast<double>(m) / kDoublePowersOfTen[static_cast<std::size_t>(k)] != ax) return false;
  int exponent = 14 - k;  // of the first of m's 15 digits
  if (m == 1'000'000'000'000'000) {
    m /= 10;
    ++exponent;
  }
  WriteFifteenDigits(m, result.digits);
  int count = kGeneralSignificant;
  while (count > 1 && result.digits[count - 1] == '0') --count;
  result.count = count;
  result.exponent = exponent;
  return true;
}

// The digits of |x| rounded to 15 significant digits, by the quickest way that applies.
// Filled in place: a copy of digits just written byte by byte stalls the processor.
void GeneralDigits(double ax, SignificantDigits& digits) {
  if (!ScaledDigits(ax, digits)) digits = ExactDigits(ax);
}

// Copies the `n` (at most 16) digits from `from` to `p` as sixteen bytes, which compiles to
// one move instead of a call; returns the end of the n digits.
char* CopyDigits(char* p, const char* from, int n) {
  std::memcpy(p, from, 16);
  return p + n;
}

// Writes the digits in plain notation from 0.0001 up to below 10^15, else as d.ddd "E"
// exponent, with "." as the decimal point, at `text` (kFloatTextRoom bytes: the longest text
// is 24, and a copy of digits may reach 16 bytes past the point it starts); returns the end
// of the text.
char* WriteGeneral(char* text, bool negative, const SignificantDigits& d) {
  char* p = text;
  if (negative) *p++ = '-';
  const int exponent = d.exponent;
  if (exponent >= -4 && exponent < 15) {
    if (exponent < 0) {
      *p++ = '0';
      *p++ = '.';
      for (int k = -1; k > exponent; --k) *p++ = '0';
      p = CopyDigits(p, d.digits, d.count);
    } else {
      const int integerDigits = exponent + 1;
      p = CopyDigits(p, d.digits, std::min(d.count, integerDigits));
      for (int k = d.count; k < integerDigits; ++k) *p++ = '0';
      if (d.count > integerDigits) {
        *p++ = '.';
        p = CopyDigits(p, d.digits + integerDigits, d.count - integerDigits);
      }
    }
    return p;
  }
  *p++ = d.digits[0];
  if (d.count > 1) {
    *p++ = '.';
    p = CopyDigits(p, d.digits + 1, d.count - 1);
  }
  *p++ = 'E';
  if (exponent < 0) *p++ = '-';
  return std::to_chars(p, text + kFloatTextRoom, std::abs(exponent)).ptr;
}

// The general text of x at `text` (kFloatTextRoom bytes); returns its end.
char* WriteGeneralText(char* text, double x) {
  constexpr std::string_view kNan = "NAN", kInfinity = "INF", kNegativeInfinity = "-INF";
  const auto write = [text](std::string_view s) { return std::copy(s.begin(), s.end(), text); };
  if (std::isnan(x)) return write(kNan);
  if (std::isinf(x)) return write(x > 0 ? kInfinity : kNegativeInfinity);
  if (x == 0) return write("0");
  SignificantDigits digits;
  GeneralDigits(std::fabs(x), digits);
  return WriteGeneral(text, x < 0, digits);
}

// Appends the bytes from `text` to `end` as UTF-16 with `decimal` for the point.
void AppendWidened(std::u16string& out, const char* text, const char* end, char16_t decimal) {
  for (const char* p = text; p != end; ++p) out.push_back(*p == '.' ? decimal : char16_t(*p));
}

void AppendGeneralText(std::u16string& out, double x, char16_t decimal) {
  char text[kFloatTextRoom];
  AppendWidened(out, text, WriteGeneralText(text, x), decimal);
}

}  // namespace

int32_t StrToIntZ(std::u16string_view text) {
  std::size_t i = SkipBlanks(text);
  const std::size_t n = text.size();
  bool negative = false;
  if (i < n && (text[i] == u'+' || text[i] == u'-')) negative = text[i++] == u'-';
  int base = 10;
  if (i < n && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
    base = 16;
    ++i;
  } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
    base = 16;
    i += 2;
  }
  if (i == n) return 0;
  constexpr std::int64_t kLimit = std::int64_t{1} << 31;  // magnitude of INT32_MIN
  std::int64_t value = 0;
  for (; i < n; ++i) {
    const int digit = DigitValue(text[i], base);
    if (digit < 0) return 0;
    value = value * base + digit;
    if (value > kLimit) return 0;
  }
  if (negative) return static_cast<int32_t>(-value);
  return value < kLimit ? static_cast<int32_t>(value) : 0;
}

double StrToFloatZ(std::u16string_view text) {
  double quick = 0;
  if (ReadPlainDecimal(text, quick)) return quick;
  bool negative = false;
  DecimalDigits number;
  if (!ParseDecimal(text, negative, number)) return 0;
  const double zero = negative ? -0.0 : 0.0;
  if (number.count == 0) return zero;

  // The number lies in [10^(magnitude - 1), 10^magnitude).
  const std::int64_t magnitude = static_cast<std::int64_t>(number.count) + number.exponent;
  if (magnitude > 310) return 0;      // beyond double: malformed, as an overflow would be
  if (magnitude < -330) return zero;  // far below half the smallest double

  Extended value;
  if (number.count <= 19 && number.exponent >= -kExactPowers && number.exponent <= kExactPowers) {
    // The digits fit the 64-bit mantissa exactly and the power of ten is exact, so one
    // multiplication or division gives the correctly rounded extended number.
    std::uint64_t digits = 0;
    for (std::size_t k = 0; k < number.count; ++k) digits = digits * 10 + number.Digit(k);
    const Extended mantissa = digits;
    value = number.exponent >= 0 ? mantissa * ExactPowerOfTen(static_cast<int>(number.exponent))
                                 : mantissa / ExactPowerOfTen(static_cast<int>(-number.exponent));
  } else {
    value = ExactToExtended(number);
  }
  const auto result = static_cast<double>(value);
  if (std::isinf(result)) return 0;
  return negative ? -result : result;
}

std::u16string IntToText(int32_t n) { return Widen(std::to_string(n)); }

std::u16string FloatToText(double x) {
  std::u16string text;
  AppendFloatText(text, x);
  return text;
}

void AppendFloatText(std::u16string& out, double x) { AppendGeneralText(out, x, u'.'); }

char* WriteFloatText(char* out, double x) { return WriteGeneralText(out, x); }

std::u16string FloatToLocaleText(double x) {
  std::u16string text;
  AppendGeneralText(text, x, platform::LocaleSeparators().decimal);
  return text;
}

namespace detail {
std::u16string FloatToTextExact(double x) {
  if (std::isnan(x) || std::isinf(x) || x == 0) return FloatToText(x);
  char text[kFloatTextRoom];
  std::u16string result;
  AppendWidened(result, text, WriteGeneral(text, x < 0, ExactDigits(std::fabs(x))), u'.');
  return result;
}
}  // namespace detail

std::u16string BoolToStr01(bool b) { return b ? u"1" : u"0"; }

std::u16string FormatFixed(int32_t digits, double value) {
  return FormatDecimals(digits, value, false);
}

std::u16string FormatNumber(int32_t digits, double value) {
  return FormatDecimals(digits, value, true);
}

int32_t RGBValue(int32_t r, int32_t g, int32_t b) {
  // 32-bit arithmetic that wraps like the original integer type, without undefined overflow.
  const auto packed = static_cast<std::uint32_t>(r) + static_cast<std::uint32_t>(g) * 256u +
                      static_cast<std::uint32_t>(b) * 65536u;
  return static_cast<int32_t>(packed);
}
