// Exchange files built from typed records, as the host writes them: for tool authors' tests and
// the project's own fixtures. The reverse of the reader: reading the bytes back gives the same
// settings, current attributes, indicated points and records, in the same order.
//
//   jww::ExchangeFileBuilder file;
//   file.scales[0] = 100;
//   file.Point(1, 500, 500);
//   TJwwEntLine line;  line.att.Col = 2;  line.x2 = 1000;
//   file.Add(line);
//   const std::string bytes = file.Bytes();   // code page 932 (the ANSI one), CR LF
#pragma once

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"

namespace jww {

class ExchangeFileBuilder {
 public:
  ExchangeFileBuilder();

  // Settings, written first: "file=" (when not empty), "hk", "hs", "hzs", "hcw", "hch", "hcd",
  // "hcc" (text types 1-10; index 0 is unused).
  std::u16string drawingFile;
  double axisAngle = 0;
  double scales[16];  // all 1
  double paperWidth = 420, paperHeight = 297;
  TJwwMojisyu textTypes[11];  // as a new TJGdata has them: 3 x 3 mm, spacing 0, colour 2
  // The attributes in force, written next (the reader's Cur fields): layer group, layer,
  // colour, line type and width from `current` (its IPNo and Attr are not used), the text
  // type (0: the free type with the sizes and colour below) and the font.
  TJwwEntAttr current{0, 0, 0, 1, 1, 0, 0};
  int32_t currentTextType = 1;
  double freeWidth = 2, freeHeight = 2, freeSpacing = 0;
  int32_t freeColour = 1;
  std::u16string currentFont = u"ＭＳ ゴシック";
  // False: no "lw" line at all (the reader's WidF stays false, writers write no widths).
  bool lineWidths = true;

  // Indicated point n (1-99) with its mark `sta` (0 none, 1 "-", 2 "ln", 3 "ci", 4 "ch"),
  // written after the attributes in force, in the order given.
  void Point(int32_t n, double x, double y, int32_t sta = 0);

  // The entities, in order, each after the attribute lines that change for it, its "hhp" line
  // when att.IPNo is 1-99 and its flags ("z1" to "z5" from att.Attr). A line's CrvNo is not
  // read: polylines are added with AddPolyline. A text of type 1-10 takes its sizes and
  // colour from that text type when read, as the host's do; a point's or marker's colour is
  // its point colour. An attribute a kind does not carry (a text's line type, a block's
  // colour) reads back as the one in force, as in the host's files.
  void Add(const TJwwEntLine& e) { entries_.emplace_back(e); }
  void Add(const TJwwEntCircle& e) { entries_.emplace_back(e); }
  void Add(const TJwwEntArc& e) { entries_.emplace_back(e); }
  // A text of the free type (cn outside 1-10) must have a width and a height: a text record
  // made in code has cn 0 and sizes 0 unless they are set, which the host would draw as
  // nothing. Such a text throws std::invalid_argument.
  void Add(const TJwwEntText& e);
  void Add(const TJwwEntPnt& e) { entries_.emplace_back(e); }
  void Add(const TJwwEntMark& e) { entries_.emplace_back(e); }
  void Add(const TJwwEntDim& e) { entries_.emplace_back(e); }
  void Add(const TJwwEntBlk& e) { entries_.emplace_back(e); }
  void Add(const TJwwEntSld2& e) { entries_.emplace_back(e); }
  void Add(const TJwwEntSld3& e) { entries_.emplace_back(e); }
  void Add(const TJwwEntSld4& e) { entries_.emplace_back(e); }
  void AddSolidC(const TJwwEntSldC& e) { entries_.emplace_back(CircularSolid{kJwwSolidC, e}); }
  void AddSolidE(const TJwwEntSldC& e) { entries_.emplace_back(CircularSolid{kJwwSolidE, e}); }
  void AddSolidO(const TJwwEntSldD& e) { entries_.emplace_back(RingSolid{kJwwSolidO, e}); }
  void AddSolidG(const TJwwEntSldD& e) { entries_.emplace_back(RingSolid{kJwwSolidG, e}); }
  // One polyline ("pl", the lines, "#"), in the layer group, layer, colour, line type and width
  // of its first line (an attribute line inside would end it); each line keeps its flags.
  void AddPolyline(const std::vector<TJwwEntLine>& lines) { entries_.emplace_back(lines); }

  // Everything `jg` holds that the builder writes: its settings, the attributes in force when
  // it was read (Cur fields), its indicated points and every entity in EntNo order, the lines
  // of each polyline group together. Layer names and statuses, "hn", "hrgb" and "bz" are not
  // carried.
  void AddAll(const TJGdata& jg);

  // The file's bytes: each line followed by CR LF, in the ANSI code page (code page 932 on
  // Linux) without a byte-order mark, as the host writes it, or in UTF-8 with the mark.
  std::string Bytes(bool utf8 = false) const;
  // Bytes() written to `path` as SaveTempFile writes; false when it could not be saved.
  bool Save(const std::u16string& path, bool utf8 = false) const;

 private:
  struct IndicatedPoint {
    int32_t n, sta;
    double x, y;
  };
  struct CircularSolid {
    TJwwKind kind;
    TJwwEntSldC e;
  };
  struct RingSolid {
    TJwwKind kind;
    TJwwEntSldD e;
  };
  using Entry = std::variant<TJwwEntLine, TJwwEntCircle, TJwwEntArc, TJwwEntText, TJwwEntPnt,
                             TJwwEntMark, TJwwEntDim, TJwwEntBlk, TJwwEntSld2, TJwwEntSld3,
                             TJwwEntSld4, CircularSolid, RingSolid, std::vector<TJwwEntLine>>;

  // Queues the whole file in `out`, a fresh writer.
  void Queue(TJGdata& out) const;

  std::vector<IndicatedPoint> points_;
  std::vector<Entry> entries_;
};

}  // namespace jww
