#include "tools/SvgDrawing.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "common/MyFunc.h"
#include "jwwgaibu/JwwGaibu.h"

namespace tools {
namespace {

// Screen sizes, in pixels of the picture: the picture is this wide (or high, if taller).
constexpr double kPictureSize = 1200;
// Markers (points, indicated points, block insertion points), strokes and labels keep their
// size in pixels whatever the drawing's size, so that they stay visible. Sizes are converted
// to drawing units rather than left to vector-effect, which simple renderers ignore.
constexpr double kMarkerPixels = 6;
constexpr double kStrokePixels = 1.2;
constexpr double kLabelPixels = 12;

constexpr double kDegree = kPi / 180;

std::u16string Ascii(std::string_view s) {
  std::u16string text;
  text.reserve(s.size());
  for (const char c : s) text.push_back(static_cast<char16_t>(c));
  return text;
}

// Fixed notation with at most `decimals` decimals (trailing zeros dropped). "." whatever the
// locale: std::to_chars never looks at it. Rounding away the last digits also keeps the
// picture the same where the platforms' sine and cosine differ in the last bit.
std::u16string FixedText(double v, int decimals) {
  char buffer[400];  // room for the 309 digits of the largest double
  const auto result = std::isfinite(v) ? std::to_chars(buffer, buffer + sizeof buffer, v,
                                                       std::chars_format::fixed, decimals)
                                       : std::to_chars_result{buffer, std::errc::value_too_large};
  if (result.ec != std::errc()) return u"0";
  std::string_view text(buffer, static_cast<std::size_t>(result.ptr - buffer));
  if (text.find('.') != std::string_view::npos) {
    text = text.substr(0, text.find_last_not_of('0') + 1);
    if (text.back() == '.') text.remove_suffix(1);
  }
  return text == "-0" ? u"0" : Ascii(text);
}

// Angles in degrees, to a ten-thousandth.
std::u16string Degrees(double angle) { return FixedText(angle, 4); }

// Text content and attribute values with the five XML specials escaped; control characters,
// which XML 1.0 forbids, become blanks.
std::u16string Xml(std::u16string_view text) {
  std::u16string out;
  for (const char16_t c : text) {
    switch (c) {
      case u'&': out += u"&amp;"; break;
      case u'<': out += u"&lt;"; break;
      case u'>': out += u"&gt;"; break;
      case u'"': out += u"&quot;"; break;
      case u'\'': out += u"&apos;"; break;
      default: out += c < 0x20 ? u' ' : c; break;
    }
  }
  return out;
}

std::u16string Rgb(int32_t rgb) {
  static const char kHex[] = "0123456789abcdef";
  std::u16string out = u"#";
  // The host packs colours as r + g * 256 + b * 65536.
  for (const int shift : {0, 8, 16}) {
    const int32_t component = (rgb >> shift) & 0xFF;
    out += static_cast<char16_t>(kHex[component >> 4]);
    out += static_cast<char16_t>(kHex[component & 0xF]);
  }
  return out;
}

// The dash pattern of the host's line types 2 to 9, in pixels; 1 and the others are solid.
std::vector<double> DashPixels(int32_t ltp) {
  switch (ltp) {
    case 2: return {8, 4};
    case 3: return {16, 6};
    case 4: return {2, 3};
    case 5: return {12, 3, 2, 3};
    case 6: return {20, 4, 3, 4};
    case 7: return {12, 3, 2, 3, 2, 3};
    case 8: return {20, 4, 3, 4, 3, 4};
    case 9: return {3, 6};
    default: return {};
  }
}

struct Point {
  double x, y;
};

// A point of the ellipse with radius r, flatness he (minor radius r * he) and tilt ka
// (degrees), centred on (cx, cy), at the parameter angle t (degrees).
Point EllipsePoint(double cx, double cy, double r, double he, double ka, double t) {
  const double px = r * std::cos(t * kDegree);
  const double py = r * he * std::sin(t * kDegree);
  const double c = std::cos(ka * kDegree), s = std::sin(ka * kDegree);
  return {cx + px * c - py * s, cy + px * s + py * c};
}

// The points of an elliptical arc counter-clockwise from `start` over `sweep` degrees; a
// sweep of 0 or a full turn and more is the whole ellipse.
std::vector<Point> ArcPoints(double cx, double cy, double r, double he, double ka, double start,
                             double sweep) {
  if (!(sweep > 0 && sweep < 360)) sweep = 360;
  const int steps = std::max(8, static_cast<int>(std::ceil(sweep / 3)));
  std::vector<Point> points;
  for (int k = 0; k <= steps; ++k) {
    points.push_back(EllipsePoint(cx, cy, r, he, ka, start + sweep * k / steps));
  }
  return points;
}

double ArcSweep(double sa, double ea) {
  double sweep = std::fmod(ea - sa, 360.0);
  if (sweep < 0) sweep += 360;
  return sweep;
}

class SvgWriter {
 public:
  explicit SvgWriter(TJGdata& jg) : jg_(jg) {}

  std::vector<std::u16string> Draw(std::u16string_view title) {
    MeasureDrawing();
    const double margin = 0.05 * std::max(width(), height());
    const double vx = minX_ - margin, vy = -(maxY_ + margin);
    const double vw = width() + 2 * margin, vh = height() + 2 * margin;
    unit_ = std::max(vw, vh) / kPictureSize;  // drawing units per pixel
    // Coordinates to a thousandth of a pixel (a drawing too vast for doubles keeps 3).
    if (std::isfinite(unit_) && unit_ > 0) {
      const double magnitude = std::clamp(std::floor(std::log10(unit_)), -12.0, 12.0);
      decimals_ = std::clamp(3 - static_cast<int>(magnitude), 0, 15);
    }
    const double scale = kPictureSize / std::max(vw, vh);

    lines_.push_back(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    lines_.push_back(u"<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                     FixedText(std::round(vw * scale), 0) + u"\" height=\"" +
                     FixedText(std::round(vh * scale), 0) + u"\" viewBox=\"" + Num(vx) + u" " +
                     Num(vy) + u" " + Num(vw) + u" " + Num(vh) + u"\">");
    lines_.push_back(u"<title>" + Xml(title) + u"</title>");
    lines_.push_back(u"<rect x=\"" + Num(vx) + u"\" y=\"" + Num(vy) + u"\" width=\"" + Num(vw) +
                     u"\" height=\"" + Num(vh) + u"\" fill=\"white\"/>");
    // The drawing's y axis points up: flip it once for everything; texts flip back.
    lines_.push_back(u"<g transform=\"scale(1,-1)\" fill=\"none\" stroke-width=\"" +
                     Px(kStrokePixels) + u"\" stroke-linecap=\"round\" stroke-linejoin=\"round\">");
    DrawEntities();
    DrawIndicatedPoints();
    lines_.push_back(u"</g>");
    lines_.push_back(u"</svg>");
    return std::move(lines_);
  }

 private:
  // A coordinate or length in drawing units.
  std::u16string Num(double v) const { return FixedText(v, decimals_); }

  // A size given in pixels of the picture, in drawing units.
  std::u16string Px(double pixels) const { return Num(pixels * unit_); }

  double width() const { return std::max(maxX_ - minX_, 1e-9); }
  double height() const { return std::max(maxY_ - minY_, 1e-9); }

  // ---- Extent --------------------------------------------------------------------------

  void Include(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) return;
    minX_ = std::min(minX_, x);
    maxX_ = std::max(maxX_, x);
    minY_ = std::min(minY_, y);
    maxY_ = std::max(maxY_, y);
  }

  void IncludeCircle(double cx, double cy, double r) {
    Include(cx - r, cy - r);
    Include(cx + r, cy + r);
  }

  // The corners of every line or straight-edged solid in `list`: (x1, y1) and (x2, y2), and
  // (x3, y3) and (x4, y4) where the record has them.
  template <class T>
  void IncludeCorners(const jww::BlockList<T>& list, int32_t count) {
    for (int32_t k = 0; k < count; ++k) {
      const T& e = list[k];
      Include(e.x1, e.y1);
      Include(e.x2, e.y2);
      if constexpr (requires { e.x3; }) Include(e.x3, e.y3);
      if constexpr (requires { e.x4; }) Include(e.x4, e.y4);
    }
  }

  // Every circle, arc or circular solid in `list`, as its whole circle.
  template <class T>
  void IncludeCircles(const jww::BlockList<T>& list, int32_t count) {
    for (int32_t k = 0; k < count; ++k) IncludeCircle(list[k].cx, list[k].cy, list[k].cr);
  }

  void IncludeText(const TJwwEntText& t) {
    for (const Point& p : TextBox(t)) Include(p.x, p.y);
  }

  // Text sizes are paper millimetres; the drawing's coordinates are paper millimetres times
  // the scale of the entity's layer group.
  double PaperScale(const TJwwEntAttr& att) const {
    if (att.LGrp < 0 || att.LGrp > 15) return 1;
    const double scale = jg_.LGrpScale[att.LGrp];
    return std::isfinite(scale) && scale > 0 ? scale : 1;
  }

  // The drawn height of a text's characters and the estimated length of the text.
  double TextHeight(const TJwwEntText& t) const {
    constexpr double kDefaultHeight = 2.5;  // for a text type without a height
    return (t.mh > 0 ? t.mh : kDefaultHeight) * PaperScale(t.att);
  }
  double TextLength(const TJwwEntText& t) const {
    return TextWidthUnits(t.st, t.mw, t.md) * PaperScale(t.att);
  }

  // The corners of the box a text covers: along its direction as long as the text, across
  // it as high as its characters.
  std::vector<Point> TextBox(const TJwwEntText& t) const {
    const double length = std::hypot(t.x2, t.y2);
    const double ux = length > 0 ? t.x2 / length : 1, uy = length > 0 ? t.y2 / length : 0;
    const double w = TextLength(t), h = TextHeight(t);
    return {{t.x1, t.y1},
            {t.x1 + ux * w, t.y1 + uy * w},
            {t.x1 - uy * h, t.y1 + ux * h},
            {t.x1 + ux * w - uy * h, t.y1 + uy * w + ux * h}};
  }

  void MeasureDrawing() {
    minX_ = minY_ = std::numeric_limits<double>::infinity();
    maxX_ = maxY_ = -std::numeric_limits<double>::infinity();
    IncludeCorners(jg_.EntLine, jg_.EntLineN);
    IncludeCircles(jg_.EntCirc, jg_.EntCircN);
    IncludeCircles(jg_.EntArc, jg_.EntArcN);
    for (int32_t k = 0; k < jg_.EntTextN; ++k) IncludeText(jg_.EntText[k]);
    for (int32_t k = 0; k < jg_.EntPntN; ++k) Include(jg_.EntPnt[k].px, jg_.EntPnt[k].py);
    for (int32_t k = 0; k < jg_.EntMarkN; ++k) Include(jg_.EntMark[k].px, jg_.EntMark[k].py);
    for (int32_t k = 0; k < jg_.EntDimN; ++k) {
      const TJwwEntDim& e = jg_.EntDim[k];
      Include(e.lin.x1, e.lin.y1);
      Include(e.lin.x2, e.lin.y2);
      IncludeText(e.txt);
    }
    for (int32_t k = 0; k < jg_.EntBlkN; ++k) Include(jg_.EntBlk[k].px, jg_.EntBlk[k].py);
    IncludeCorners(jg_.EntSld2, jg_.EntSld2N);
    IncludeCorners(jg_.EntSld3, jg_.EntSld3N);
    IncludeCorners(jg_.EntSld4, jg_.EntSld4N);
    IncludeCircles(jg_.EntSldC, jg_.EntSldCN);
    IncludeCircles(jg_.EntSldE, jg_.EntSldEN);
    IncludeCircles(jg_.EntSldO, jg_.EntSldON);
    IncludeCircles(jg_.EntSldG, jg_.EntSldGN);
    for (int32_t k = 1; k < static_cast<int32_t>(jg_.IPoints.size()); ++k) {
      if (jg_.IPoints[k].flg) Include(jg_.IPoints[k].x, jg_.IPoints[k].y);
    }
    if (!(minX_ <= maxX_)) {  // nothing to draw: a small empty sheet
      minX_ = minY_ = 0;
      maxX_ = maxY_ = 100;
    }
    // A drawing that is a single point or a straight line still gets an area.
    const double least = std::max({width(), height(), 1.0}) * 0.05;
    if (maxX_ - minX_ < least) minX_ -= least, maxX_ += least;
    if (maxY_ - minY_ < least) minY_ -= least, maxY_ += least;
  }

  // ---- Styles --------------------------------------------------------------------------

  std::u16string ColourOf(int32_t col) { return Rgb(jg_.GetColorDisp(col)); }

  std::u16string Stroke(const TJwwEntAttr& att) {
    std::u16string style = u" fill=\"none\" stroke=\"" + ColourOf(att.Col) + u"\"";
    const std::vector<double> dashes = DashPixels(att.Ltp);
    if (!dashes.empty()) {
      std::u16string list;
      for (const double d : dashes) {
        if (!list.empty()) list += u' ';
        list += Px(d);
      }
      style += u" stroke-dasharray=\"" + list + u"\"";
    }
    return style;
  }

  // Colour 10 means the solid's own 24-bit colour.
  std::u16string SolidFill(const TJwwEntAttr& att, int32_t color) {
    const std::u16string rgb = att.Col == 10 ? Rgb(color) : ColourOf(att.Col);
    return u" fill=\"" + rgb + u"\" stroke=\"none\"";
  }

  // ---- Elements ------------------------------------------------------------------------

  std::u16string PointList(const std::vector<Point>& points) {
    std::u16string list;
    for (const Point& p : points) {
      if (!list.empty()) list += u' ';
      list += Num(p.x) + u"," + Num(p.y);
    }
    return list;
  }

  void Line(const TJwwEntAttr& att, double x1, double y1, double x2, double y2) {
    lines_.push_back(u"<line x1=\"" + Num(x1) + u"\" y1=\"" + Num(y1) + u"\" x2=\"" + Num(x2) +
                     u"\" y2=\"" + Num(y2) + u"\"" + Stroke(att) + u"/>");
  }

  void Polyline(const std::vector<Point>& points, const std::u16string& style) {
    lines_.push_back(u"<polyline points=\"" + PointList(points) + u"\"" + style + u"/>");
  }

  void Polygon(const std::vector<Point>& points, const std::u16string& style) {
    lines_.push_back(u"<polygon points=\"" + PointList(points) + u"\"" + style + u"/>");
  }

  void Text(const TJwwEntText& t) {
    if (StripBlanks(t.st).empty()) return;
    const double angle = std::atan2(t.y2, t.x2) / kDegree;
    std::u16string element = u"<text transform=\"translate(" + Num(t.x1) + u"," + Num(t.y1) +
                             u") scale(1,-1) rotate(" + Degrees(-angle) + u")\" font-size=\"" +
                             Num(TextHeight(t)) + u"\" font-family=\"" + Xml(FontFamily(t.fo)) +
                             u"\" fill=\"" + ColourOf(t.att.Col) + u"\"";
    // The host spaces characters by their width; the width estimate stretches the text to it.
    const double length = TextLength(t);
    if (length > 0)
      element += u" textLength=\"" + Num(length) + u"\" lengthAdjust=\"spacingAndGlyphs\"";
    lines_.push_back(element + u" xml:space=\"preserve\">" + Xml(t.st) + u"</text>");
  }

  // The host writes font names in angle brackets ("<name>"); the picture falls back on a
  // Japanese Gothic or any sans-serif face.
  static std::u16string FontFamily(std::u16string_view fo) {
    std::u16string name(fo);
    if (name.size() >= 2 && name.front() == u'<' && name.back() == u'>')
      name = name.substr(1, name.size() - 2);
    std::u16string family;
    if (!StripBlanks(name).empty()) family = u"'" + name + u"', ";
    return family + u"'IPAGothic', 'MS Gothic', sans-serif";
  }

  void Marker(double x, double y, const std::u16string& colour) {
    lines_.push_back(u"<circle cx=\"" + Num(x) + u"\" cy=\"" + Num(y) + u"\" r=\"" +
                     Px(kMarkerPixels / 2) + u"\" fill=\"" + colour + u"\"/>");
  }

  // A point marker: a ring with a cross, turned by its angle and sized by its factor.
  void PointMarker(const TJwwEntMark& m) {
    const double r = kMarkerPixels * unit_ * std::clamp(std::fabs(m.bai), 0.25, 4.0);
    const std::u16string colour = ColourOf(m.att.Col);
    const std::u16string style = u" fill=\"none\" stroke=\"" + colour + u"\"";
    lines_.push_back(u"<g transform=\"translate(" + Num(m.px) + u"," + Num(m.py) + u") rotate(" +
                     Degrees(m.ang) + u")\"><title>marker " + Ascii(std::to_string(m.cod)) +
                     u"</title>");
    lines_.push_back(u"<circle r=\"" + Num(r) + u"\"" + style + u"/>");
    lines_.push_back(u"<path d=\"M" + Num(-r) + u",0H" + Num(r) + u"M0," + Num(-r) + u"V" + Num(r) +
                     u"\"" + style + u"/>");
    lines_.push_back(u"</g>");
  }

  void Block(const TJwwEntBlk& b) {
    const double r = kMarkerPixels * unit_;
    lines_.push_back(u"<path d=\"M" + Num(b.px - r) + u"," + Num(b.py - r) + u"L" + Num(b.px + r) +
                     u"," + Num(b.py + r) + u"M" + Num(b.px - r) + u"," + Num(b.py + r) + u"L" +
                     Num(b.px + r) + u"," + Num(b.py - r) + u"\" stroke=\"#808080\"/>");
    Label(b.px + r, b.py + r, b.nam, u"#808080");
  }

  // A label of fixed screen size, upright.
  void Label(double x, double y, std::u16string_view text, const std::u16string& colour) {
    lines_.push_back(u"<text transform=\"translate(" + Num(x) + u"," + Num(y) +
                     u") scale(1,-1)\" font-size=\"" + Px(kLabelPixels) +
                     u"\" font-family=\"sans-serif\" fill=\"" + colour + u"\">" + Xml(text) +
                     u"</text>");
  }

  // sc and se: a filled sector and a filled segment (arc closed by its chord).
  void CircularSolid(const TJwwEntSldC& s, bool sector) {
    std::vector<Point> points = ArcPoints(s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da);
    if (sector && s.da > 0 && s.da < 360) points.push_back({s.cx, s.cy});
    Polygon(points, SolidFill(s.att, s.Color));
  }

  // so and sg: the part of a ring between the inner and the outer radius.
  void RingSolid(const TJwwEntSldD& s) {
    std::vector<Point> outer = ArcPoints(s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da);
    std::vector<Point> inner = ArcPoints(s.cx, s.cy, s.ri, s.he, s.ka, s.sa, s.da);
    // Out along the outer arc, back along the inner one: a ring sector, or with a full turn
    // a whole ring (the two radial edges coincide).
    std::reverse(inner.begin(), inner.end());
    outer.insert(outer.end(), inner.begin(), inner.end());
    Polygon(outer, SolidFill(s.att, s.Color));
  }

  // In index order, so that later entities lie on top as the host draws them. The lines of
  // one polyline group share an SVG group.
  void DrawEntities() {
    int32_t openCurve = 0;
    auto closeCurve = [&] {
      if (openCurve > 0) lines_.push_back(u"</g>");
      openCurve = 0;
    };
    for (int32_t p = 0; p < jg_.EntN; ++p) {
      const TJwwEntNo entry = jg_.EntNo[p];
      const int32_t i = entry.no;
      if (entry.yn == kJwwLine && i >= 0 && i < jg_.EntLineN) {
        const TJwwEntLine& e = jg_.EntLine[i];
        if (e.CrvNo != openCurve) {
          closeCurve();
          if (e.CrvNo > 0) {
            lines_.push_back(u"<g><title>polyline " + Ascii(std::to_string(e.CrvNo)) + u"</title>");
            openCurve = e.CrvNo;
          }
        }
        Line(e.att, e.x1, e.y1, e.x2, e.y2);
        continue;
      }
      closeCurve();
      DrawEntity(entry.yn, i);
    }
    closeCurve();
  }

  void DrawEntity(int32_t kind, int32_t i) {
    auto valid = [i](int32_t count) { return i >= 0 && i < count; };
    switch (kind) {
      case kJwwCircle:
        if (valid(jg_.EntCircN)) {
          const TJwwEntCircle& e = jg_.EntCirc[i];
          lines_.push_back(u"<circle cx=\"" + Num(e.cx) + u"\" cy=\"" + Num(e.cy) + u"\" r=\"" +
                           Num(std::fabs(e.cr)) + u"\"" + Stroke(e.att) + u"/>");
        }
        break;
      case kJwwArc:
        if (valid(jg_.EntArcN)) {
          const TJwwEntArc& e = jg_.EntArc[i];
          Polyline(ArcPoints(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, ArcSweep(e.sa, e.ea)),
                   Stroke(e.att));
        }
        break;
      case kJwwText:
        if (valid(jg_.EntTextN)) Text(jg_.EntText[i]);
        break;
      case kJwwPoint:
        if (valid(jg_.EntPntN))
          Marker(jg_.EntPnt[i].px, jg_.EntPnt[i].py, ColourOf(jg_.EntPnt[i].att.Col));
        break;
      case kJwwMark:
        if (valid(jg_.EntMarkN)) PointMarker(jg_.EntMark[i]);
        break;
      case kJwwDim:
        if (valid(jg_.EntDimN)) {
          const TJwwEntDim& e = jg_.EntDim[i];
          Line(e.lin.att, e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2);
          Text(e.txt);
        }
        break;
      case kJwwBlock:
        if (valid(jg_.EntBlkN)) Block(jg_.EntBlk[i]);
        break;
      case kJwwSolid2:
        if (valid(jg_.EntSld2N)) {  // a solid of two points is a thick line
          const TJwwEntSld2& e = jg_.EntSld2[i];
          const std::u16string rgb = e.att.Col == 10 ? Rgb(e.Color) : ColourOf(e.att.Col);
          Polyline({{e.x1, e.y1}, {e.x2, e.y2}},
                   u" fill=\"none\" stroke=\"" + rgb + u"\" stroke-width=\"" + Px(4) + u"\"");
        }
        break;
      case kJwwSolid3:
        if (valid(jg_.EntSld3N)) {
          const TJwwEntSld3& e = jg_.EntSld3[i];
          Polygon({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}}, SolidFill(e.att, e.Color));
        }
        break;
      case kJwwSolid4:
        if (valid(jg_.EntSld4N)) {
          const TJwwEntSld4& e = jg_.EntSld4[i];
          Polygon({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}},
                  SolidFill(e.att, e.Color));
        }
        break;
      case kJwwSolidC:
        if (valid(jg_.EntSldCN)) CircularSolid(jg_.EntSldC[i], true);
        break;
      case kJwwSolidE:
        if (valid(jg_.EntSldEN)) CircularSolid(jg_.EntSldE[i], false);
        break;
      case kJwwSolidO:
        if (valid(jg_.EntSldON)) RingSolid(jg_.EntSldO[i]);
        break;
      case kJwwSolidG:
        if (valid(jg_.EntSldGN)) RingSolid(jg_.EntSldG[i]);
        break;
      default: break;
    }
  }

  // Indicated points on top of everything: a ring and the point's number.
  void DrawIndicatedPoints() {
    const std::u16string colour = u"#e0007f";
    const double r = kMarkerPixels * unit_;
    for (int32_t k = 1; k < static_cast<int32_t>(jg_.IPoints.size()); ++k) {
      const TJwwIndPoint& p = jg_.IPoints[k];
      if (!p.flg) continue;
      lines_.push_back(u"<circle cx=\"" + Num(p.x) + u"\" cy=\"" + Num(p.y) + u"\" r=\"" + Num(r) +
                       u"\" fill=\"none\" stroke=\"" + colour + u"\" stroke-width=\"" + Px(2) +
                       u"\"/>");
      Label(p.x + r, p.y + r, Ascii(std::to_string(k)), colour);
    }
  }

  TJGdata& jg_;
  std::vector<std::u16string> lines_;
  double minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
  double unit_ = 1;
  int decimals_ = 3;
};

}  // namespace

std::vector<std::u16string> SvgDrawing(TJGdata& jg, std::u16string_view title) {
  return SvgWriter(jg).Draw(title);
}

}  // namespace tools
