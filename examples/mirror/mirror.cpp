// mirror: an external tool for the host CAD program, built on the jwwgaibu exchange library.
//
// The user selects lines, circles and points and indicates two points; the tool replaces the
// selection with its mirror image about the axis through the two points (a symmetric half of
// a floor plan, a flipped detail). Other kinds of entity are left out of the result.
//
// The host starts it without arguments, having written "JWC_TEMP.TXT" into the tool's
// folder, and reads the file back when the tool has ended; a file name given as the only
// argument is used instead (for tests and runs by hand). Without two distinct indicated
// points, or without a line, circle or point to mirror, the tool leaves the file as the host
// wrote it, which the host takes as "nothing to do"; the exit code is always 0.
#include <cmath>
#include <string>

#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

struct Point {
  double x, y;
};

// The reflection about the line through `origin` in the direction (dx, dy). Written with the
// unnormalised direction, so that an axis at 0, 45 or 90 degrees reflects round coordinates
// to round coordinates, without a square root's rounding noise.
class Mirror {
 public:
  Mirror() = default;  // the x axis
  // The axis through two indicated points; false when they coincide.
  static bool Through(Point a, Point b, Mirror& mirror) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (!(std::hypot(dx, dy) > 1e-10)) return false;
    mirror = Mirror(a, dx, dy);
    return true;
  }

  void Reflect(double& x, double& y) const {
    const double rx = x - origin_.x, ry = y - origin_.y;
    x = origin_.x + (cos2_ * rx + sin2_ * ry) / length2_;
    y = origin_.y + (sin2_ * rx - cos2_ * ry) / length2_;
  }

 private:
  Mirror(Point origin, double dx, double dy)
      : origin_(origin),
        cos2_(dx * dx - dy * dy),
        sin2_(2 * dx * dy),
        length2_(dx * dx + dy * dy) {}

  Point origin_{0, 0};
  double cos2_ = 1, sin2_ = 0, length2_ = 1;  // twice the axis angle, scaled by the squared length
};

// Reflects the stored lines, circles and points in place and queues them in the order the
// host gave them, each with its own attributes (layer, colour, line type, flags).
void WriteMirrored(TJGdata& jg, const Mirror& mirror) {
  for (const TJwwEntNo& entry : jww::EntityOrder(jg)) {
    switch (entry.yn) {
      case kJwwLine: {
        TJwwEntLine& line = jg.EntLine[entry.no];
        mirror.Reflect(line.x1, line.y1);
        mirror.Reflect(line.x2, line.y2);
        jg.S_EntLine(entry.no, -1, -1, -1, -1, -1);  // -1: keep the stored attribute
        break;
      }
      case kJwwCircle: {
        TJwwEntCircle& circle = jg.EntCirc[entry.no];
        mirror.Reflect(circle.cx, circle.cy);
        jg.S_EntCircle(entry.no, -1, -1, -1, -1, -1);
        break;
      }
      case kJwwPoint: {
        TJwwEntPnt& point = jg.EntPnt[entry.no];
        mirror.Reflect(point.px, point.py);
        jg.S_EntTen(entry.no, -1, -1, -1, -1);
        break;
      }
      default: break;  // arcs, texts, solids, blocks...: not handled by this tool
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::u16string exchangeFile = jww::ExchangeFilePath(argc, argv);
  TJGdata jg;
  jg.OpenTempFile(exchangeFile);  // a missing file reads as an empty exchange
  const TJwwIndPoint& first = jg.IPoints[1];
  const TJwwIndPoint& second = jg.IPoints[2];
  Mirror mirror;
  if (!first.flg || !second.flg ||
      !Mirror::Through({first.x, first.y}, {second.x, second.y}, mirror))
    return 0;  // no axis: nothing to do, the file stays as the host wrote it
  if (jg.EntLineN + jg.EntCircN + jg.EntPntN == 0) return 0;  // nothing to mirror: nothing to do
  jg.S_Init();
  WriteMirrored(jg, mirror);
  jg.SaveTempFile(exchangeFile);  // in the input's encoding; on failure the host's file is kept
  return 0;
}
