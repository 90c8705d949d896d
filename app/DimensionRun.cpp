#include "app/DimensionRun.h"

#include <cassert>
#include <cmath>

#include "app/DrawingSink.h"
#include "jwwgaibu/EntityKinds.h"

namespace {

double Radians(double degrees) { return degrees / 180 * kPi; }

// Turns `p` about `centre` by `angle` degrees, counter-clockwise.
TPointD Turn(TPointD p, TPointD centre, double angle) {
  return RotatePoint(p.x, p.y, centre.x, centre.y, angle);
}

// The extension lines, start side first, both on the side of the dimension line: each
// leaves the gap `e` after the measured end and reaches the overshoot `o` beyond the
// dimension line. None are drawn when the dimension line is not farther from the measured
// line than the gap.
void DrawExtensionLines(DrawingSink& sink, const DimensionGeometry& g, double e, double o) {
  if (!(std::fabs(g.qy - g.p1.y) - e > 1e-10)) return;
  const auto out = [&](double x, double y) { return Turn({x, y}, g.p1, g.lineAngle); };
  const double startSide = g.qy >= g.p1.y ? 1 : -1;
  sink.Line(out(g.p1.x, g.p1.y + startSide * e), out(g.p1.x, g.qy + startSide * o));
  const double endSide = g.qy >= g.y2w ? 1 : -1;
  sink.Line(out(g.x2w, g.y2w + endSide * e), out(g.x2w, g.qy + endSide * o));
}

}  // namespace

TextTypeChoice ChooseTextType(const TJGdata& jg, int32_t choice) {
  assert(choice >= 0 && choice <= 10);
  TextTypeChoice result;
  if (choice != 0) {
    result.mjs = choice;
  } else if (jg.CurMjs == 0) {
    result.mjs = 0;
    result.type = {jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC};
    return result;
  } else {
    result.mjs = (jg.CurMjs >= 1 && jg.CurMjs <= 10) ? jg.CurMjs : 1;
  }
  result.type = jg.Mojisyu[result.mjs];
  return result;
}

double TextAngle(double lineAngle) {
  double t = NormalizeDeg(lineAngle);
  if (t >= 180) t = t - 180;
  if (t > 90.0000000001) t = t + 180;
  return t;
}

std::u16string RefusalMessage(DimensionRefusal refusal) {
  switch (refusal) {
    case DimensionRefusal::None: return {};
    case DimensionRefusal::NoLine: return u"計測する線分がありませんので作図出来ません";
    case DimensionRefusal::ZeroGroupScale:
      return u"線分のレイヤグループの縮尺が「0」ですので作図出来ません";
    case DimensionRefusal::ZeroLength: return u"寸法が「0」になりますので作図出来ません";
    case DimensionRefusal::NotFinite:
      return u"寸法の長さまたは座標が扱える範囲を超えますので作図出来ません";
  }
  return {};
}

DimensionRefusal MeasureDimension(const TJGdata& jg, DimensionGeometry& g) {
  if (jg.EntLineN < 1) return DimensionRefusal::NoLine;
  const TJwwEntLine& line = jg.EntLine[0];
  const double lineGroupScale = jg.GroupScale(line.att.LGrp);
  // Without a scale there is no way to bring the line into the current layer group.
  if (lineGroupScale == 0) return DimensionRefusal::ZeroGroupScale;

  g.scale = jg.GroupScale(jg.CurLGrp);
  const double k = g.scale / lineGroupScale;
  g.p1 = {line.x1 * k, line.y1 * k};
  g.p2 = {line.x2 * k, line.y2 * k};
  const TPointD i2 = {jg.IPoints[2].x, jg.IPoints[2].y};

  // In the working frame the measured line runs along +x from p1; the dimension line is
  // the measured line moved sideways to indicated point 2's offset qy.
  g.lineAngle = VecAngleDeg(g.p2.x - g.p1.x, g.p2.y - g.p1.y);
  const TPointD p2w = Turn(g.p2, g.p1, -g.lineAngle);
  g.x2w = p2w.x;
  g.y2w = p2w.y;
  g.qy = Turn(i2, g.p1, -g.lineAngle).y;
  g.d1 = Turn({g.p1.x, g.qy}, g.p1, g.lineAngle);
  g.d2 = Turn({g.x2w, g.qy}, g.p1, g.lineAngle);
  g.length = Distance(g.d1.x, g.d1.y, g.d2.x, g.d2.y);
  if (!std::isfinite(g.length)) return DimensionRefusal::NotFinite;
  // A dimension line the line writer would drop as one point counts as zero length too:
  // otherwise everything but the dimension line would be drawn.
  if (std::fabs(g.length) < 1e-10 ||
      jww::EntityKind<kJwwLine>::Refuses(g.d1.x, g.d1.y, g.d2.x, g.d2.y))
    return DimensionRefusal::ZeroLength;
  return DimensionRefusal::None;
}

namespace {

// Everything of the dimension after the current attributes: the extension lines, the
// dimension line and value (or one dimension entity), the leader, the underline, the
// terminal marks, and finally the drawing's current text type again.
void DrawDimension(DrawingSink& sink, const TJGdata& jg, const DimensionSettings& settings,
                   const DimensionGeometry& g) {
  const double s = g.scale;
  const double underline = settings.underlineDistance * s;   // g
  const double gap = settings.extensionGap * s;              // e
  const double overshoot = settings.extensionOvershoot * s;  // o

  DrawExtensionLines(sink, g, gap, overshoot);

  const TextTypeChoice textType = ChooseTextType(jg, settings.textTypeChoice);
  const ValueText value = MakeValueText(settings.value, g.length, textType.type.W, textType.type.D);
  const double t = TextAngle(g.lineAngle);
  const TPointD u = {CosRad(Radians(t)), SinRad(Radians(t))};
  const TPointD i3 = {jg.IPoints[3].x, jg.IPoints[3].y};
  // The host takes the text direction as a vector of length 10.
  const TPointD direction = {10 * u.x, 10 * u.y};

  if (settings.dimensionEntity) {
    sink.TextType(textType.mjs, textType.type);
    sink.DimensionEntity(g.d1, g.d2, i3, direction, value.text);
  } else {
    sink.Line(g.d1, g.d2);
    sink.TextType(textType.mjs, textType.type);
    sink.Text(i3, direction, value.text);
  }

  // The underline starts `underline` back along the text and below its baseline, and runs
  // the value's width plus that margin at both ends.
  const TPointD offset = RotatePoint(-underline, -underline, 0, 0, t);
  const TPointD start = {i3.x + offset.x, i3.y + offset.y};
  const double underlineLength = value.width * s + 2 * underline;
  const TPointD end = {start.x + underlineLength * u.x, start.y + underlineLength * u.y};

  // The leader meets the underline at its start when the underline ends ahead of the
  // dimension line's middle along the text, else at its end.
  const TPointD middle = {(g.d1.x + g.d2.x) / 2, (g.d1.y + g.d2.y) / 2};
  const bool endAhead = Turn(end, middle, -t).x > middle.x;
  sink.Line(middle, endAhead ? start : end);
  sink.Line(start, end);

  DrawTerminalMarks(sink, g.d1, g.d2, settings.marks, s);

  sink.TextType(jg.CurMjs, {jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC});
}

}  // namespace

bool DimensionIsFinite(const TJGdata& jg, const DimensionSettings& settings,
                       const DimensionGeometry& g) {
  FiniteCheck check;
  DrawDimension(check, jg, settings, g);
  return check.AllFinite();
}

DimensionRefusal QueueDimension(TJGdata& jg, const DimensionSettings& settings,
                                const DimensionGeometry& g) {
  // Huge coordinates, scales or distances can overflow on the way; the host must never get
  // such a number (it would draw garbage or nothing of the dimension).
  if (!DimensionIsFinite(jg, settings, g)) return DimensionRefusal::NotFinite;

  jg.S_LGrp(jg.CurLGrp);
  jg.S_Lay(jg.CurLay);
  jg.S_Col(jg.CurCol, 0);
  jg.S_PCol(jg.CurCol, 0);
  jg.S_Ltp(jg.CurLtp, 0);
  jg.S_Wid(jg.CurWid);
  jg.S_Font(jg.CurFont);
  CommandSink commands(jg);
  DrawDimension(commands, jg, settings, g);
  return DimensionRefusal::None;
}
