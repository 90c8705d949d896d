// Where a text lies, and the writer that places a text by an angle and an alignment.
#include <cmath>
#include <string>

#include "common/MyFunc.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

// Text sizes are paper millimetres; the drawing's coordinates are paper millimetres times the
// scale of the entity's layer group.
double PaperScale(const TJGdata& jg, const TJwwEntAttr& att) {
  const double scale = jg.GroupScale(att.LGrp);
  return std::isfinite(scale) && scale > 0 ? scale : 1;
}

}  // namespace

jww::TextPlacement jww::PlaceText(const TJGdata& jg, const TJwwEntText& t) {
  constexpr double kDefaultHeight = 2.5;  // for a text type without a height
  const double scale = PaperScale(jg, t.att);
  const double direction = Distance(0, 0, t.x2, t.y2);
  return {t.x1,
          t.y1,
          direction > 0 ? t.x2 / direction : 1,
          direction > 0 ? t.y2 / direction : 0,
          (t.mh > 0 ? t.mh : kDefaultHeight) * scale,
          TextWidthUnits(t.st, t.mw, t.md) * scale};
}

void TJGdata::S_TextAt(double x, double y, double angle, jww::TextAlign align,
                       const std::u16string& m, int32_t no) {
  const double radians = angle / 180 * kPi;
  const double ux = CosRad(radians), uy = SinRad(radians);
  // The text as the host will hold it: the sizes of the type in force, in the group in force.
  TJwwEntText text;
  text.att.LGrp = w_LGrp;
  SetTextFields(text, no, x, y, ux, uy, m);
  const jww::TextPlacement size = jww::PlaceText(*this, text);
  const int column = static_cast<int>(align) % 3;  // left, centre, right
  const int row = static_cast<int>(align) / 3;     // bottom, middle, top
  const double along = size.length * column / 2;
  const double across = size.height * row / 2;
  // Back along the direction, and down across it (the text's up is the left normal (-uy, ux)).
  S_Text(no, x - ux * along + uy * across, y - uy * along - ux * across, ux, uy, m);
}
