// offset: an external tool for the host CAD program, built on the jwwgaibu exchange library.
//
// The user selects lines (and anything else) and indicates one point; the tool adds to each
// selected line a parallel copy 10 mm aside on the paper, on the side of the line where the
// point lies: a wall's second face, a kerb beside a road edge. Each copy keeps its line's
// attributes (layer group, layer, colour, line type, width, flags), and its distance in
// drawing units follows the scale of the line's own layer group, so 10 mm on paper is 1 m in
// a 1:100 group and 0.5 m in a 1:50 one. A line through the point gets no copy: no side.
// Everything selected is written back as it was, the copies after it.
//
// The host starts the tool without arguments, having written "JWC_TEMP.TXT" into the tool's
// folder, and reads the file back when the tool has ended; a file name given as the only
// argument is used instead (for tests and runs by hand). Without an indicated point or without
// a selected line the file stays as the host wrote it, which the host takes as "nothing to
// do". The exit code is 0,
// or 1 when the answer could not be saved (the host then reads its own file back).
#include <cmath>
#include <cstdint>
#include <string>

#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

constexpr double kDistanceOnPaperMm = 10;

struct Point {
  double x, y;
};

// The copy of `line` moved `distance` drawing units to the side of `side`; false when the
// line has no length or runs through `side`.
bool ParallelCopy(const TJwwEntLine& line, Point side, double distance, TJwwEntLine& copy) {
  const double dx = line.x2 - line.x1, dy = line.y2 - line.y1;
  const double length = std::hypot(dx, dy);
  const double cross = dx * (side.y - line.y1) - dy * (side.x - line.x1);  // > 0: on the left
  if (!(length > 0) || cross == 0) return false;
  const double towards = cross > 0 ? distance : -distance;
  const double nx = -dy / length * towards, ny = dx / length * towards;  // the left normal
  copy = line;  // attributes, flags and all
  copy.x1 += nx, copy.y1 += ny, copy.x2 += nx, copy.y2 += ny;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::u16string exchangeFile = jww::ExchangeFilePath(argc, argv);
  TJGdata jg;
  jg.OpenTempFile(exchangeFile);
  // No side given or no line to copy: nothing to do, the file stays as the host wrote it.
  if (!jg.IPoints[1].flg || jg.EntLineN == 0) return 0;
  const Point side{jg.IPoints[1].x, jg.IPoints[1].y};

  jg.S_Init();
  // The selection as it was, polylines kept together; the host replaces it with what it reads.
  jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  for (const TJwwEntLine& line : jww::Entities<kJwwLine>(jg)) {
    // Paper millimetres to drawing units in the line's own layer group.
    const double distance = kDistanceOnPaperMm * jg.GroupScale(line.att.LGrp);
    TJwwEntLine copy;
    if (ParallelCopy(line, side, distance, copy)) jg.S_EntLine(copy);
  }
  jg.S_LGrp(jg.CurLGrp);  // the host's current layer group and layer stay current
  jg.S_Lay(jg.CurLay);
  jg.SaveTempFile(exchangeFile);
  return jg.SaveFailed() ? 1 : 0;
}
