// Entity commands: one drawing entity turned into the command lines the host reads back.
// Degenerate entities are dropped; the attributes must have been queued before.
#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "common/ExactFloat.h"
#include "common/MyFunc.h"
#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/EntityRules.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

// A command of a word (when there is one) and its operands, each after one blank: numbers,
// and at most one integer code last, built as bytes on the stack: building allocates nothing.
class NumberCommand {
 public:
  template <class... Operands>
  NumberCommand(std::u16string_view word, Operands... operands) {
    static_assert(((std::is_same_v<Operands, double> ? 1 : 0) + ... + 0) <= kMostNumbers &&
                      ((std::is_same_v<Operands, int32_t> ? 1 : 0) + ... + 0) <= 1,
                  "the buffer holds the numbers and one code");
    assert(word.size() <= kLongestWord);
    end_ = std::transform(word.begin(), word.end(), bytes_,
                          [](char16_t c) { return static_cast<char>(c); });  // ASCII words
    (Append(operands), ...);
  }
  std::string_view View() const { return {bytes_, static_cast<std::size_t>(end_ - bytes_)}; }

 private:
  void Separate() {
    if (end_ != bytes_) *end_++ = ' ';
  }
  void Append(double v) {
    Separate();
    end_ = WriteFloatText(end_, v);
  }
  void Append(int32_t code) {
    Separate();
    end_ = std::to_chars(end_, std::end(bytes_), code).ptr;
  }

  static constexpr std::size_t kLongestWord = 3;
  static constexpr std::size_t kMostNumbers = 8;
  static constexpr std::size_t kLongestCode = 11;  // "-2147483648"
  char bytes_[kLongestWord + kMostNumbers * (1 + kFloatTextRoom) + 1 + kLongestCode];
  char* end_;
};

// A text command, in `line`: the word and the four numbers, then the text; the quote before
// it makes the reader keep blanks and quotes in it.
std::u16string_view TextCommand(std::u16string& line, std::u16string_view word, double x1,
                                double y1, double x2, double y2, std::u16string_view text) {
  const NumberCommand numbers(word, x1, y1, x2, y2);
  line.assign(numbers.View().begin(), numbers.View().end());
  line += u" \"";
  line += text;
  return line;
}

// The host's text commands by number; every number outside 1-9 is "ch".
std::u16string_view TextWord(int32_t no) {
  return no >= 1 && no <= 9 ? jww::kTextWords[no] : jww::kTextWords[0];
}

}  // namespace

namespace jww {

Solid4Shape ReduceSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                         double x4, double y4) {
  if (SamePoint(x2, y2, x1, y1)) return Solid4Shape::Corners134;
  if (SamePoint(x3, y3, x1, y1)) return Solid4Shape::Nothing;
  if (SamePoint(x4, y4, x1, y1)) return Solid4Shape::Corners123;
  if (SamePoint(x3, y3, x2, y2)) return Solid4Shape::Corners124;
  if (SamePoint(x4, y4, x2, y2)) return Solid4Shape::Nothing;
  if (SamePoint(x4, y4, x3, y3)) return Solid4Shape::Corners123;
  return Solid4Shape::Quadrilateral;
}

std::u16string DimensionLengthText(double x1, double y1, double x2, double y2) {
  using arith::Extended;
  constexpr Extended kStep = Extended::Exact(0xdbe6fecebdedd5bf, -97);  // 1e-10, extended
  const Extended length = Distance(x1, y1, x2, y2);
  const auto rounded = static_cast<double>(Trunc(length / kStep + 0.5) * kStep);
  return FloatToLocaleText(rounded);  // shown to a person, like any value text
}

std::u16string DimensionText(double x1, double y1, double x2, double y2, const std::u16string& m) {
  return StripBlanks(m).empty() ? DimensionLengthText(x1, y1, x2, y2) : m;
}

}  // namespace jww

template <TJwwKind Code, class... Operands>
void TJGdata::QueueEntity(Operands... operands) {
  using Kind = jww::EntityKind<Code>;
  static_assert(std::is_same_v<std::tuple<Operands...>, jww::OperandTypes<Kind>>,
                "the kind's operands, in command order");
  if (Kind::Refuses(operands...)) return;
  QueueAsciiCommand(NumberCommand(Kind::kWord, operands...).View());
}

// ---- Lines and polylines ---------------------------------------------------------------

void TJGdata::S_Line(double x1, double y1, double x2, double y2) {
  QueueEntity<kJwwLine>(x1, y1, x2, y2);
}

void TJGdata::S_PLineStart() { QueueCommand(u"pl"); }

void TJGdata::S_PLineEnd() { QueueCommand(u"#"); }

void TJGdata::S_PLineReset() {
  t_PLineN = 0;
  std::vector<TJwwPLine>().swap(t_PLine);
}

void TJGdata::S_PLineSet(double px1, double py1, double px2, double py2) {
  t_PLine.push_back(TJwwPLine{px1, py1, px2, py2});
  t_PLineN = static_cast<int32_t>(t_PLine.size());
}

// One segment is a plain line; two or more are framed as one polyline, refused segments
// left out of the frame.
void TJGdata::S_PLine() {
  if (t_PLineN <= 0) return;
  const auto count = std::min(static_cast<std::size_t>(t_PLineN), t_PLine.size());
  if (count == 1) return S_Line(t_PLine[0].x1, t_PLine[0].y1, t_PLine[0].x2, t_PLine[0].y2);
  S_PLineStart();
  for (std::size_t i = 0; i < count; ++i) {
    const TJwwPLine& s = t_PLine[i];
    S_Line(s.x1, s.y1, s.x2, s.y2);
  }
  S_PLineEnd();
}

// ---- Points and markers ----------------------------------------------------------------

void TJGdata::S_Ten(double x, double y) { QueueEntity<kJwwPoint>(x, y); }

// The host tells a marker from a point by its field count (six against three).
void TJGdata::S_Mark(double x, double y, double bai, double ang, int32_t cod) {
  QueueEntity<kJwwMark>(x, y, jww::MarkerSize(bai), ang, jww::MarkerCode(cod));
}

// ---- Circles and arcs ------------------------------------------------------------------

void TJGdata::S_Circle(double x, double y, double r) { QueueEntity<kJwwCircle>(x, y, r); }

void TJGdata::S_Arc(double x, double y, double r, double sa, double ea, double h, double ka) {
  QueueEntity<kJwwArc>(x, y, r, sa, ea, h, ka);
}

// ---- Texts and dimensions --------------------------------------------------------------

void TJGdata::S_Text(int32_t no, double x1, double y1, double x2, double y2,
                     const std::u16string& m) {
  if (jww::EntityKind<kJwwText>::Refuses(no, x1, y1, x2, y2, m)) return;
  QueueCommand(TextCommand(line_, TextWord(no), x1, y1, x2, y2, m));
}

// "msg" announces the dimension, the next line is its line, the "cs" text its value.
void TJGdata::S_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
  if (jww::EntityKind<kJwwDim>::Refuses(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2)) return;
  const std::u16string text = jww::DimensionText(lx1, ly1, lx2, ly2, m);
  QueueCommand(jww::EntityKind<kJwwDim>::kWord);
  QueueEntity<kJwwLine>(lx1, ly1, lx2, ly2);
  QueueCommand(TextCommand(line_, TextWord(jww::kDimensionTextNo), tx1, ty1, tx2, ty2, text));
}

// ---- Solids ----------------------------------------------------------------------------

void TJGdata::S_Solid2(double x1, double y1, double x2, double y2) {
  QueueEntity<kJwwSolid2>(x1, y1, x2, y2);
}

void TJGdata::S_Solid3(double x1, double y1, double x2, double y2, double x3, double y3) {
  QueueEntity<kJwwSolid3>(x1, y1, x2, y2, x3, y3);
}

void TJGdata::S_Solid4(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                       double y4) {
  switch (jww::ReduceSolid4(x1, y1, x2, y2, x3, y3, x4, y4)) {
    case jww::Solid4Shape::Nothing: return;
    case jww::Solid4Shape::Corners134: return S_Solid3(x1, y1, x3, y3, x4, y4);
    case jww::Solid4Shape::Corners123: return S_Solid3(x1, y1, x2, y2, x3, y3);
    case jww::Solid4Shape::Corners124: return S_Solid3(x1, y1, x2, y2, x4, y4);
    case jww::Solid4Shape::Quadrilateral:
      return QueueEntity<kJwwSolid4>(x1, y1, x2, y2, x3, y3, x4, y4);
  }
}

// The circular solids list r, h, ka, sa, da (the arc lists r, sa, ea, h, ka).
void TJGdata::S_SolidC(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  QueueEntity<kJwwSolidC>(x, y, r, h, ka, sa, da, cod);
}

void TJGdata::S_SolidD(double x, double y, double r, double h, double ka, double sa, double da,
                       int32_t cod) {
  QueueEntity<kJwwSolidE>(x, y, r, h, ka, sa, da, cod);
}

void TJGdata::S_SolidO(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  QueueEntity<kJwwSolidO>(x, y, r, h, ka, sa, da, ri);
}

void TJGdata::S_SolidG(double x, double y, double r, double h, double ka, double sa, double da,
                       double ri) {
  QueueEntity<kJwwSolidG>(x, y, r, h, ka, sa, da, ri);
}
