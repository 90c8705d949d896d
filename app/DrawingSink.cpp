/*
 * Turns each piece of a dimension into host commands on the drawing pass, and folds the numbers of
 * the preceding trial pass into one verdict.
 */
#include "app/DrawingSink.h"

#include <cmath>

#include "jwwgaibu/EntityRules.h"

namespace {

// The entity flags of every line, marker and text of the dimension: "z3" alone.
constexpr int32_t kDimensionPieceFlags = 4;

}  // namespace

void CommandSink::Line(TPointD from, TPointD to) {
  jg_.S_Attr(kDimensionPieceFlags);
  jg_.S_Line(from.x, from.y, to.x, to.y);
}

void CommandSink::Marker(TPointD at, double scale, double angle, int32_t code) {
  jg_.S_Attr(kDimensionPieceFlags);
  jg_.S_Mark(at.x, at.y, scale, angle, code);
}

void CommandSink::TextType(int32_t mjs, const TJwwMojisyu& type) {
  jg_.S_Mjs(mjs, type.W, type.H, type.D, type.C, 0);
}

void CommandSink::Text(TPointD at, TPointD direction, const std::u16string& text) {
  jg_.S_Mbs(0);
  jg_.S_Attr(kDimensionPieceFlags);
  jg_.S_Text(jww::kDimensionTextNo, at.x, at.y, direction.x, direction.y, text);
}

// Unlike the other pieces, this one is queued without a preceding S_Attr; the text type must
// already be set by TextType.
void CommandSink::DimensionEntity(TPointD d1, TPointD d2, TPointD at, TPointD direction,
                                  const std::u16string& text) {
  jg_.S_Dim(d1.x, d1.y, d2.x, d2.y, at.x, at.y, direction.x, direction.y, text);
}

void FiniteCheck::Check(std::initializer_list<double> numbers) {
  // One infinity or NaN settles the result for good: {1, inf, 2} gives true, false, false, and
  // later calls cannot turn it back.
  for (const double number : numbers) allFinite_ = allFinite_ && std::isfinite(number);
}
