#include "tools/SvgDrawing.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/MyFunc.h"
#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"
#include "tools/DrawingExtent.h"
#include "tools/EntityWalk.h"
#include "tools/UnchangedEntities.h"
#include "tools/XmlOut.h"

namespace tools {
namespace {

// Screen sizes, in pixels of the picture: the picture is this wide (or high, if taller).
constexpr double kPictureSize = 1200;
// Markers (points, indicated points, block insertion points), strokes and labels keep their
// size in pixels whatever the drawing's size, so that they stay visible. Sizes are converted
// to drawing units rather than left to vector-effect, which simple renderers ignore.
constexpr double kMarkerPixels = 6;
constexpr double kStrokePixels = 1.2;
constexpr double kOutputStrokePixels = 2.4;
constexpr double kLabelPixels = 12;

// A tool's output drawn over its input is in this colour, which the host's palette lacks.
constexpr std::string_view kOutputColour = "#ff5a00";
constexpr std::string_view kIndicatedPointColour = "#e0007f";
constexpr std::string_view kBlockColour = "#808080";
// The legend's sample of an unchanged entity: the host's usual black.
constexpr std::string_view kLegendUnchangedColour = "#000000";

constexpr double kDegree = kPi / 180;

// "#rrggbb" of a colour the host packs as r + g * 256 + b * 65536.
std::string Rgb(int32_t rgb) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "#";
  for (const int shift : {0, 8, 16}) {
    const int32_t component = (rgb >> shift) & 0xFF;
    out += kHex[component >> 4];
    out += kHex[component & 0xF];
  }
  return out;
}

// The dash pattern of the host's line types 2 to 9, in pixels; 1 and the others are solid
// (no dashes).
std::span<const double> DashPixels(int32_t ltp) {
  static constexpr double k2[] = {8, 4}, k3[] = {16, 6}, k4[] = {2, 3}, k5[] = {12, 3, 2, 3},
                          k6[] = {20, 4, 3, 4}, k7[] = {12, 3, 2, 3, 2, 3},
                          k8[] = {20, 4, 3, 4, 3, 4}, k9[] = {3, 6};
  switch (ltp) {
    case 2: return k2;
    case 3: return k3;
    case 4: return k4;
    case 5: return k5;
    case 6: return k6;
    case 7: return k7;
    case 8: return k8;
    case 9: return k9;
    default: return {};
  }
}

// ---- Geometry ------------------------------------------------------------------------------

struct Point {
  double x, y;
};

// The points of an elliptical arc counter-clockwise from `start` over `sweep` degrees, into
// `points`: radius r, flatness he (minor radius r * he), tilt ka (degrees), centre (cx, cy).
// A sweep of 0 or a full turn and more is the whole ellipse. Each point turns the one before
// by the step angle, so an arc costs six sines and cosines (the system's own, the same bits on
// every platform, but slow) and otherwise plain arithmetic, which is the same on every
// platform too.
void ArcPoints(double cx, double cy, double r, double he, double ka, double start, double sweep,
               std::vector<Point>& points) {
  if (!(sweep > 0 && sweep < 360)) sweep = 360;
  const int steps = std::max(8, static_cast<int>(std::ceil(sweep / 3)));
  const double stepCos = CosRad(sweep / steps * kDegree), stepSin = SinRad(sweep / steps * kDegree);
  const double tiltCos = CosRad(ka * kDegree), tiltSin = SinRad(ka * kDegree);
  double c = CosRad(start * kDegree), s = SinRad(start * kDegree);
  points.clear();
  for (int k = 0; k <= steps; ++k) {
    const double px = r * c, py = r * he * s;
    points.push_back({cx + px * tiltCos - py * tiltSin, cy + px * tiltSin + py * tiltCos});
    const double turned = c * stepCos - s * stepSin;
    s = s * stepCos + c * stepSin;
    c = turned;
  }
}

double ArcSweep(double sa, double ea) {
  double sweep = std::fmod(ea - sa, 360.0);
  if (sweep < 0) sweep += 360;
  return sweep;
}

using jww::PlaceText;
using jww::TextPlacement;

// ---- The picture ---------------------------------------------------------------------------

class SvgWriter {
 public:
  explicit SvgWriter(std::ostream& out) : out_(out) {}

  // `output` may be null: then only `drawing` is drawn.
  bool Write(const TJGdata& drawing, const TJGdata* output, std::u16string_view title) {
    Extent extent;
    extent.IncludeEntities(drawing);
    if (output != nullptr) extent.IncludeEntities(*output);
    extent.IncludeIndicatedPoints(drawing);
    extent.Settle();
    const double margin = 0.05 * std::max(extent.Width(), extent.Height());
    const double vx = extent.minX - margin, vy = -(extent.maxY + margin);
    const double vw = extent.Width() + 2 * margin, vh = extent.Height() + 2 * margin;
    unit_ = std::max(vw, vh) / kPictureSize;  // drawing units per pixel
    // Coordinates to a thousandth of a pixel (a drawing too vast for doubles keeps 3).
    if (std::isfinite(unit_) && unit_ > 0) {
      const double magnitude = std::clamp(std::floor(std::log10(unit_)), -12.0, 12.0);
      decimals_ = std::clamp(3 - static_cast<int>(magnitude), 0, 15);
    }
    const double scale = kPictureSize / std::max(vw, vh);

    out_ << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\"";
    out_ << " width=\"";
    out_.Fixed(std::round(vw * scale), 0);
    out_ << "\" height=\"";
    out_.Fixed(std::round(vh * scale), 0);
    out_ << "\" viewBox=\"";
    for (const double v : {vx, vy, vw}) {
      Num(v);
      out_ << ' ';
    }
    Num(vh);
    out_ << "\">\n<title>";
    out_.Text(title);
    out_ << "</title>\n<rect";
    Attrs({{"x", vx}, {"y", vy}, {"width", vw}, {"height", vh}});
    out_ << " fill=\"white\"/>\n";
    // The drawing's y axis points up: flip it once for everything; texts flip back.
    out_ << "<g transform=\"scale(1,-1)\" fill=\"none\"";
    Attr("stroke-width", kStrokePixels * unit_);
    out_ << " stroke-linecap=\"round\" stroke-linejoin=\"round\">\n";
    DrawEntities(drawing);
    std::size_t changedCount = 0, unchangedCount = 0;
    if (output != nullptr) {
      // What the tool gave back unchanged looks as it does in the input; only what it added
      // or changed stands out, on top.
      const std::vector<bool> unchanged = UnchangedEntries(drawing, *output);
      unchangedCount =
          static_cast<std::size_t>(std::count(unchanged.begin(), unchanged.end(), true));
      changedCount = unchanged.size() - unchangedCount;
      if (unchangedCount > 0) {
        out_ << "<g id=\"tool-output-unchanged\"><title>tool output as in the input</title>\n";
        DrawEntities(*output, &unchanged, true);
        out_ << "</g>\n";
      }
      out_ << "<g id=\"tool-output\"";
      Attr("stroke-width", kOutputStrokePixels * unit_);
      out_ << "><title>tool output, new or changed</title>\n";
      outputLayer_ = true;
      DrawEntities(*output, &unchanged, false);
      outputLayer_ = false;
      out_ << "</g>\n";
    }
    DrawIndicatedPoints(drawing);
    out_ << "</g>\n";
    if (output != nullptr) Legend(vx, vy, changedCount, unchangedCount);
    out_ << "</svg>\n";
    return out_.Finish();
  }

 private:
  // ---- Numbers and attributes --------------------------------------------------------

  // A coordinate or length in drawing units.
  void Num(double v) { out_.Fixed(v, decimals_); }

  // "x,y" in drawing units.
  void Pair(double x, double y) {
    Num(x);
    out_ << ',';
    Num(y);
  }

  // ` name="v"` with v in drawing units.
  void Attr(std::string_view name, double v) {
    out_ << ' ' << name << "=\"";
    Num(v);
    out_ << '"';
  }
  void Attrs(std::initializer_list<std::pair<std::string_view, double>> attributes) {
    for (const auto& [name, v] : attributes) Attr(name, v);
  }

  // ` transform="matrix(a,b,c,d,e,f)"`: (u, v) goes to (a u + c v + e, b u + d v + f). The
  // factors to a millionth, the offsets in drawing units. One matrix rather than a chain of
  // transforms, which some renderers apply in the wrong order.
  void Transform(double a, double b, double c, double d, double e, double f) {
    out_ << " transform=\"matrix(";
    for (const double factor : {a, b, c, d}) {
      out_.Fixed(factor, 6);
      out_ << ',';
    }
    Pair(e, f);
    out_ << ")\"";
  }

  void PointList(const std::vector<Point>& points) {
    out_ << " points=\"";
    for (std::size_t k = 0; k < points.size(); ++k) {
      if (k > 0) out_ << ' ';
      Pair(points[k].x, points[k].y);
    }
    out_ << '"';
  }

  // ---- Colours -----------------------------------------------------------------------

  // The screen colour of a host colour number; everything of a tool's output in its own.
  std::string Colour(int32_t col) {
    if (outputLayer_) return std::string(kOutputColour);
    return Rgb(jg_->GetColorDisp(col));
  }

  // Colour 10 means the solid's own 24-bit colour.
  std::string SolidColour(const TJwwEntAttr& att, int32_t color) {
    if (outputLayer_ || att.Col != 10) return Colour(att.Col);
    return Rgb(color);
  }

  // ---- Groups ------------------------------------------------------------------------

  // Lines, circles and arcs in a row with the same colour and line type share one group that
  // carries the stroke, which keeps large drawings small. The lines of one polyline share a
  // group of their own around such groups.
  void BeginStroke(const TJwwEntAttr& att) {
    const std::string colour = Colour(att.Col);
    const int32_t ltp = DashPixels(att.Ltp).empty() ? 1 : att.Ltp;
    if (strokeOpen_ && colour == strokeColour_ && ltp == strokeLtp_) return;
    EndStroke();
    out_ << "<g stroke=\"" << colour << '"';
    const std::span<const double> dashes = DashPixels(ltp);
    if (!dashes.empty()) {
      out_ << " stroke-dasharray=\"";
      for (std::size_t k = 0; k < dashes.size(); ++k) {
        if (k > 0) out_ << ' ';
        Num(dashes[k] * unit_);
      }
      out_ << '"';
    }
    out_ << ">\n";
    strokeOpen_ = true;
    strokeColour_ = colour;
    strokeLtp_ = ltp;
  }

  void EndStroke() {
    if (strokeOpen_) out_ << "</g>\n";
    strokeOpen_ = false;
  }

  // Enters the polyline `curve` (0: none), leaving the one open before.
  void EnterCurve(int32_t curve) {
    if (curve == openCurve_) return;
    EndStroke();
    if (openCurve_ > 0) out_ << "</g>\n";
    openCurve_ = curve;
    if (curve > 0) {
      out_ << "<g><title>polyline " << std::to_string(curve) << "</title>\n";
    }
  }

  // ---- Elements ----------------------------------------------------------------------

  void StrokedLine(const TJwwEntAttr& att, double x1, double y1, double x2, double y2) {
    BeginStroke(att);
    out_ << "<line";
    Attrs({{"x1", x1}, {"y1", y1}, {"x2", x2}, {"y2", y2}});
    out_ << "/>\n";
  }

  void Polygon(const std::vector<Point>& points, std::string_view fill) {
    EndStroke();
    out_ << "<polygon";
    PointList(points);
    out_ << " fill=\"" << fill << "\"/>\n";
  }

  void Text(const TJwwEntText& t) {
    EndStroke();
    if (StripBlanks(t.st).empty()) return;
    const TextPlacement p = PlaceText(*jg_, t);
    // Along the text's direction, upright against the flipped y axis.
    out_ << "<text";
    Transform(p.ux, p.uy, p.uy, -p.ux, p.x, p.y);
    Attr("font-size", p.height);
    out_ << " font-family=\"";
    FontFamily(t.fo);
    // Some renderers outline a text that inherits a stroke width unless told otherwise.
    out_ << "\" fill=\"" << Colour(t.att.Col) << "\" stroke=\"none\"";
    // The host spaces characters by their width; the width estimate stretches the text to it.
    if (p.length > 0) {
      Attr("textLength", p.length);
      out_ << " lengthAdjust=\"spacingAndGlyphs\"";
    }
    out_ << " xml:space=\"preserve\">";
    out_.Text(t.st);
    out_ << "</text>\n";
  }

  // The host writes font names in angle brackets ("<name>"); the picture falls back on a
  // Japanese Gothic or any sans-serif face. Quotes would end the name's own quoting.
  void FontFamily(std::u16string_view fo) {
    if (fo.size() >= 2 && fo.front() == u'<' && fo.back() == u'>') fo = fo.substr(1, fo.size() - 2);
    std::u16string name;
    for (const char16_t c : fo) {
      if (c != u'\'' && c != u'"' && c != u'\\') name += c;
    }
    if (!StripBlanks(name).empty()) {
      out_ << '\'';
      out_.Text(name);
      out_ << "', ";
    }
    out_ << "'IPAGothic', 'MS Gothic', sans-serif";
  }

  void Marker(double x, double y, std::string_view colour) {
    EndStroke();
    out_ << "<circle";
    Attrs({{"cx", x}, {"cy", y}, {"r", kMarkerPixels / 2 * unit_}});
    out_ << " fill=\"" << colour << "\"/>\n";
  }

  // A label of fixed screen size, upright.
  void Label(double x, double y, std::u16string_view text, std::string_view colour) {
    out_ << "<text";
    Transform(1, 0, 0, -1, x, y);
    Attr("font-size", kLabelPixels * unit_);
    out_ << " font-family=\"sans-serif\" fill=\"" << colour << "\" stroke=\"none\">";
    out_.Text(text);
    out_ << "</text>\n";
  }

  // ---- Entities ----------------------------------------------------------------------

  // In index order, so that later entities lie on top as the host draws them; with `pick`,
  // only the entries whose value in it is `picked`.
  void DrawEntities(const TJGdata& jg, const std::vector<bool>* pick = nullptr,
                    bool picked = true) {
    jg_ = &jg;
    ForEachEntityAt(jg, [&](int32_t p, auto kind, const auto& e) {
      if (pick != nullptr && (*pick)[static_cast<std::size_t>(p)] != picked) return;
      if constexpr (decltype(kind)::kCode == kJwwLine) {
        EnterCurve(e.CrvNo);  // only lines belong to polyline groups
      } else {
        EnterCurve(0);
      }
      Draw(decltype(kind)::kCode, e);
    });
    EnterCurve(0);
    EndStroke();
  }

  void Draw(int32_t, const TJwwEntLine& e) { StrokedLine(e.att, e.x1, e.y1, e.x2, e.y2); }

  void Draw(int32_t, const TJwwEntCircle& e) {
    BeginStroke(e.att);
    out_ << "<circle";
    Attrs({{"cx", e.cx}, {"cy", e.cy}, {"r", std::fabs(e.cr)}});
    out_ << "/>\n";
  }

  void Draw(int32_t, const TJwwEntArc& e) {
    ArcPoints(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, ArcSweep(e.sa, e.ea), points_);
    BeginStroke(e.att);
    out_ << "<polyline";
    PointList(points_);
    out_ << "/>\n";
  }

  void Draw(int32_t, const TJwwEntText& e) { Text(e); }

  void Draw(int32_t, const TJwwEntPnt& e) { Marker(e.px, e.py, Colour(e.att.Col)); }

  // A point marker: a ring with a cross, turned by its angle and sized by its factor.
  void Draw(int32_t, const TJwwEntMark& m) {
    EndStroke();
    const double r = kMarkerPixels * unit_ * std::clamp(std::fabs(m.bai), 0.25, 4.0);
    const double c = CosRad(m.ang * kDegree), s = SinRad(m.ang * kDegree);
    out_ << "<g";
    Transform(c, s, -s, c, m.px, m.py);
    out_ << " stroke=\"" << Colour(m.att.Col) << "\"><title>" << jww::EntityKind<kJwwMark>::kName
         << ' ' << std::to_string(m.cod) << "</title>\n<circle";
    Attr("r", r);
    out_ << "/>\n<path d=\"M";
    Pair(-r, 0);
    out_ << 'H';
    Num(r);
    out_ << 'M';
    Pair(0, -r);
    out_ << 'V';
    Num(r);
    out_ << "\"/>\n</g>\n";
  }

  void Draw(int32_t, const TJwwEntDim& e) {
    StrokedLine(e.lin.att, e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2);
    Text(e.txt);
  }

  void Draw(int32_t, const TJwwEntBlk& b) {
    EndStroke();
    const double r = kMarkerPixels * unit_;
    const std::string colour =
        outputLayer_ ? std::string(kOutputColour) : std::string(kBlockColour);
    out_ << "<path d=\"M";
    Pair(b.px - r, b.py - r);
    out_ << 'L';
    Pair(b.px + r, b.py + r);
    out_ << 'M';
    Pair(b.px - r, b.py + r);
    out_ << 'L';
    Pair(b.px + r, b.py - r);
    out_ << "\" stroke=\"" << colour << "\"/>\n";
    Label(b.px + r, b.py + r, b.nam, colour);
  }

  // A solid of two points is a thick line.
  void Draw(int32_t, const TJwwEntSld2& e) {
    EndStroke();
    out_ << "<line";
    Attrs({{"x1", e.x1}, {"y1", e.y1}, {"x2", e.x2}, {"y2", e.y2}});
    out_ << " stroke=\"" << SolidColour(e.att, e.Color) << '"';
    Attr("stroke-width", 4 * unit_);
    out_ << "/>\n";
  }

  void Draw(int32_t, const TJwwEntSld3& e) {
    Polygon({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}}, SolidColour(e.att, e.Color));
  }

  void Draw(int32_t, const TJwwEntSld4& e) {
    Polygon({{e.x1, e.y1}, {e.x2, e.y2}, {e.x3, e.y3}, {e.x4, e.y4}}, SolidColour(e.att, e.Color));
  }

  // sc and se: a filled sector and a filled segment (arc closed by its chord).
  void Draw(int32_t kind, const TJwwEntSldC& s) {
    ArcPoints(s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da, points_);
    if (kind == kJwwSolidC && s.da > 0 && s.da < 360) points_.push_back({s.cx, s.cy});
    Polygon(points_, SolidColour(s.att, s.Color));
  }

  // so and sg: the part of a ring between the inner and the outer radius.
  void Draw(int32_t, const TJwwEntSldD& s) {
    ArcPoints(s.cx, s.cy, s.cr, s.he, s.ka, s.sa, s.da, points_);
    std::vector<Point> inner;
    ArcPoints(s.cx, s.cy, s.ri, s.he, s.ka, s.sa, s.da, inner);
    // Out along the outer arc, back along the inner one: a ring sector, or with a full turn
    // a whole ring (the two radial edges coincide).
    points_.insert(points_.end(), inner.rbegin(), inner.rend());
    Polygon(points_, SolidColour(s.att, s.Color));
  }

  // The key to a tool's output drawn over its input, in the top left corner, upright and of
  // fixed screen size: a sample stroke and the number of entities of each look, and a word
  // on an answer without entities ("hq"), which draws nothing in place of the selection.
  void Legend(double vx, double vy, std::size_t changed, std::size_t unchanged) {
    const double x = vx + 10 * unit_, rowHeight = 20 * unit_;
    const bool emptyAnswer = changed == 0 && unchanged == 0;
    out_ << "<g id=\"legend\"><title>legend</title>\n<rect";
    Attrs({{"x", x - 6 * unit_},
           {"y", vy + 6 * unit_},
           {"width", 330 * unit_},
           {"height", (emptyAnswer ? 3 : 2) * rowHeight + 8 * unit_},
           {"stroke-width", unit_}});
    out_ << " fill=\"white\" fill-opacity=\"0.85\" stroke=\"" << kBlockColour << "\"/>\n";
    const struct {
      std::string_view colour;
      double strokePixels;
      std::string text;
    } rows[] = {
        {kOutputColour, kOutputStrokePixels,
         "new or changed by the tool: " + std::to_string(changed)},
        {kLegendUnchangedColour, kStrokePixels,
         "given back unchanged, drawn as in the input: " + std::to_string(unchanged)},
    };
    double y = vy + 6 * unit_ + rowHeight;
    for (const auto& row : rows) {
      out_ << "<line";
      Attrs({{"x1", x},
             {"y1", y - 4 * unit_},
             {"x2", x + 30 * unit_},
             {"y2", y - 4 * unit_},
             {"stroke-width", row.strokePixels * unit_}});
      out_ << " stroke=\"" << row.colour << "\"/>\n<text";
      Attrs({{"x", x + 38 * unit_}, {"y", y}, {"font-size", kLabelPixels * unit_}});
      out_ << " font-family=\"sans-serif\" fill=\"black\">" << row.text << "</text>\n";
      y += rowHeight;
    }
    if (emptyAnswer) {
      out_ << "<text";
      Attrs({{"x", x}, {"y", y}, {"font-size", kLabelPixels * unit_}});
      out_ << " font-family=\"sans-serif\" fill=\"black\">an answer with no entities (hq): "
              "nothing in place of the selection</text>\n";
    }
    out_ << "</g>\n";
  }

  // Indicated points on top of everything: a ring and the point's number.
  void DrawIndicatedPoints(const TJGdata& jg) {
    const double r = kMarkerPixels * unit_;
    for (std::size_t k = 1; k < jg.IPoints.size(); ++k) {
      const TJwwIndPoint& p = jg.IPoints[k];
      if (!p.flg) continue;
      out_ << "<circle";
      Attrs({{"cx", p.x}, {"cy", p.y}, {"r", r}});
      out_ << " stroke=\"" << kIndicatedPointColour << '"';
      Attr("stroke-width", 2 * unit_);
      out_ << "/>\n";
      const std::string number = std::to_string(k);
      Label(p.x + r, p.y + r, std::u16string(number.begin(), number.end()), kIndicatedPointColour);
    }
  }

  XmlOut out_;
  const TJGdata* jg_ = nullptr;  // the drawing being drawn
  bool outputLayer_ = false;     // drawing a tool's output over its input
  double unit_ = 1;
  int decimals_ = 3;
  bool strokeOpen_ = false;
  std::string strokeColour_;
  int32_t strokeLtp_ = 0;
  int32_t openCurve_ = 0;
  std::vector<Point> points_;  // reused for every arc and circular solid
};

}  // namespace

void ReadToolOutput(const TJGdata& input, const std::u16string& path, TJGdata& output) {
  std::copy(std::begin(input.LGrpScale), std::end(input.LGrpScale), std::begin(output.LGrpScale));
  std::copy(std::begin(input.Mojisyu), std::end(input.Mojisyu), std::begin(output.Mojisyu));
  // The current attributes are also what the setters below fall back on.
  output.CurLGrp = input.CurLGrp;
  output.CurLay = input.CurLay;
  output.CurCol = input.CurCol;
  output.CurLtp = input.CurLtp;
  output.CurWid = input.CurWid;
  output.CurMjs = input.CurMjs;
  output.CurMjsW = input.CurMjsW;
  output.CurMjsH = input.CurMjsH;
  output.CurMjsD = input.CurMjsD;
  output.CurMjsC = input.CurMjsC;
  output.CurFont = input.CurFont;
  output.A_LGrp(input.CurLGrp);
  output.A_Lay(input.CurLay);
  output.A_Col(input.CurCol, 0);
  output.A_Ltp(input.CurLtp, 0);
  output.A_Wid(input.CurWid);
  output.A_Mjs(input.CurMjs, input.CurMjsW, input.CurMjsH, input.CurMjsD, input.CurMjsC, 0);
  output.A_Font(input.CurFont);
  output.OpenTempFile(path);
}

bool WriteSvgDrawing(const TJGdata& drawing, std::u16string_view title, std::ostream& out) {
  return SvgWriter(out).Write(drawing, nullptr, title);
}

bool WriteSvgDrawingOver(const TJGdata& input, const TJGdata& output, std::u16string_view title,
                         std::ostream& out) {
  return SvgWriter(out).Write(input, &output, title);
}

}  // namespace tools
