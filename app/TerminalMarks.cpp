#include "app/TerminalMarks.h"

#include <cassert>
#include <cmath>

namespace {

double Radians(double degrees) { return degrees / 180 * kPi; }

// Extents of the point markers in paper mm at scale factor 1, by marker code: the pointed
// markers (triangles, the chevron) reach 7.5, the square and round ones 1.25, the wave and
// the slash reach the diagonal of a 1.25 square.
double MarkerExtent(int32_t code) {
  switch (code) {
    case 1:
    case 6:
    case 9:
    case 11: return 7.5;
    case 8:
    case 10: return std::sqrt(2.0) * 1.25;
    default: return 1.25;
  }
}

// Draws the mark at `at`, whose other end is `other`. `flip` is 0, or 180 when the marks
// stand outside.
void DrawOneEnd(DrawingSink& sink, TPointD at, TPointD other, int32_t kind, double flip,
                const TerminalMarkSettings& settings, double scale) {
  // Outward from the line without flipping, inward when flipped.
  double a = VecAngleDeg(at.x - other.x, at.y - other.y) + flip;
  if (a >= 360) a = a - 360;

  const double r = settings.reverseExtension * scale;
  if (flip != 0 && r > 1e-10) {
    const double back = Radians(a + 180);
    sink.Line(at, {at.x + r * CosRad(back), at.y + r * SinRad(back)});
  }

  if (kind == kLineArrow) {
    const double stroke = settings.arrowLength * scale;
    for (const double beta : {a + 180 + settings.arrowAngle, a + 180 - settings.arrowAngle}) {
      sink.Line(at, {at.x + stroke * CosRad(Radians(beta)), at.y + stroke * SinRad(Radians(beta))});
    }
  } else {
    // The host scales the marker itself: it gets the raw factor, not the drawing-unit size.
    sink.Marker(at, settings.markerScale, a, kind);
  }
}

}  // namespace

double MarkExtent(int32_t kind, const TerminalMarkSettings& settings) {
  assert(kind >= kLineArrow && kind <= kLastMarkKind);
  if (kind == kLineArrow) return CosRad(Radians(settings.arrowAngle)) * settings.arrowLength;
  return MarkerExtent(kind) * settings.markerScale;
}

bool MarksFlipped(TPointD d1, TPointD d2, const TerminalMarkSettings& settings, double scale) {
  const double start = MarkExtent(settings.startKind, settings) * scale;
  const double end = MarkExtent(settings.endKind, settings) * scale;
  return start + end > Distance(d1.x, d1.y, d2.x, d2.y);
}

void DrawTerminalMarks(DrawingSink& sink, TPointD d1, TPointD d2,
                       const TerminalMarkSettings& settings, double scale) {
  const double flip = MarksFlipped(d1, d2, settings, scale) ? 180 : 0;
  DrawOneEnd(sink, d1, d2, settings.startKind, flip, settings, scale);
  DrawOneEnd(sink, d2, d1, settings.endKind, flip, settings, scale);
}
