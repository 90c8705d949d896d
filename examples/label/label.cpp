// label: an external tool for the host CAD program, built on the jwwgaibu exchange library.
//
// The user selects lines (and anything else); the tool writes each selected line's length
// at its midpoint, along the line and standing on it, in the line's own layer group and
// layer, in the host's current text type and font, and gives the whole selection back
// unchanged (polylines kept, in the host's order). A text that would read upside down is
// turned round. Lengths are written in whole drawing units.
//
// The host starts the tool without arguments, having written "JWC_TEMP.TXT" into the tool's
// folder, and reads the file back when the tool has ended; a file name given as the only
// argument is used instead (for tests and runs by hand). With no line selected, or when the
// user holds Escape, the file stays as the host wrote it. The exit code is 0, or 1 when the
// file could not be read or the answer could not be saved.
#include <string>

#include "common/MyFunc.h"
#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

// The direction of a line as an angle that reads left to right (or upwards): the line taken
// from its left (or lower) end, folded into (-180, 180].
double ReadableAngle(const TJwwEntLine& line) {
  double dx = line.x2 - line.x1, dy = line.y2 - line.y1;
  if (dx < 0 || (dx == 0 && dy < 0)) dx = -dx, dy = -dy;
  const double angle = VecAngleDeg(dx, dy);  // [0, 360)
  return angle > 180 ? angle - 360 : angle;
}

}  // namespace

int main(int argc, char** argv) {
  const std::u16string exchangeFile = jww::ExchangeFilePath(argc, argv);
  TJGdata jg;
  jg.OpenTempFile(exchangeFile);
  if (jg.ReadReport().result != jww::ReadResult::Read) return 1;
  if (jg.EntLineN == 0) return 0;  // nothing to label: nothing to do, the file stays as it is

  jg.S_Init();
  if (jg.S_EchoSelection() == jww::EchoResult::Cancelled) return 0;  // Escape: nothing saved
  for (const TJwwEntLine& line : jww::Entities<kJwwLine>(jg)) {
    const double length = Distance(line.x1, line.y1, line.x2, line.y2);
    jg.S_LGrp(line.att.LGrp);  // its scale sizes the text
    jg.S_Lay(line.att.Lay);
    jg.S_Mjs(jg.CurMjs);  // the host's current text type
    jg.S_Mbs(0);
    jg.S_Font(u"");  // the host's current font
    jg.S_TextAt((line.x1 + line.x2) / 2, (line.y1 + line.y2) / 2, ReadableAngle(line),
                jww::TextAlign::BottomCentre, jww::FormatFixedDot(0, length));
  }
  jg.S_LGrp(jg.CurLGrp);  // the host's current layer group and layer stay current
  jg.S_Lay(jg.CurLay);
  jg.SaveTempFile(exchangeFile);
  return jg.SaveFailed() ? 1 : 0;
}
