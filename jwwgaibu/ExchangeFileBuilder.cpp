// An exchange file as the host writes it, built from typed records through the library's own
// writers: the same command syntax, numbers and encoding as every answer a tool gives.
#include "jwwgaibu/ExchangeFileBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/MyFunc.h"
#include "jwwgaibu/EntityKinds.h"
#include "platform/FileSystem.h"

namespace jww {

namespace {

// `word` is taken by value and grown in place, one blank before each value. `count` must not
// exceed the length of `values`.
std::u16string Numbers(std::u16string word, const double* values, int count) {
  for (int k = 0; k < count; ++k) word += u' ' + FloatToText(values[k]);
  return word;
}

template <class Field>
std::u16string TextTypeLine(const char16_t* word, const TJwwMojisyu (&types)[11], Field field) {
  std::u16string line = word;
  // Text types are numbered from 1, so element 0 of the eleven is never written.
  for (int k = 1; k <= 10; ++k) line += u' ' + FloatToText(types[k].*field);
  return line;
}

// The "hhp" line that gives the next entity the indicated point it was announced for.
void Announce(TJGdata& out, const TJwwEntAttr& att) {
  // A point number outside 1 to 99 means no indicated point, and no line is sent.
  if (att.IPNo >= 1 && att.IPNo <= 99) out.SendMem(u"hhp" + IntToText(att.IPNo));
}

}  // namespace

// The text types come from a default-constructed TJGdata, so a builder that never sees AddAll
// still writes a complete table.
ExchangeFileBuilder::ExchangeFileBuilder() {
  std::fill(std::begin(scales), std::end(scales), 1.0);
  TJGdata fresh;
  std::copy(std::begin(fresh.Mojisyu), std::end(fresh.Mojisyu), std::begin(textTypes));
}

void ExchangeFileBuilder::Point(int32_t n, double x, double y, int32_t sta) {
  points_.push_back({n, sta, x, y});
}

// Header values are overwritten but points and entities are appended, so after two calls the
// second drawing's settings apply to the entities of both.
void ExchangeFileBuilder::AddAll(const TJGdata& jg) {
  drawingFile = jg.ZumenFile;
  axisAngle = jg.Jikukaku;
  std::copy(std::begin(jg.LGrpScale), std::end(jg.LGrpScale), std::begin(scales));
  paperWidth = jg.ZumenXsize;
  paperHeight = jg.ZumenYsize;
  std::copy(std::begin(jg.Mojisyu), std::end(jg.Mojisyu), std::begin(textTypes));
  current = {0, jg.CurLGrp, jg.CurLay, jg.CurCol, jg.CurLtp, jg.CurWid, 0};
  currentTextType = jg.CurMjs;
  freeWidth = jg.CurMjsW, freeHeight = jg.CurMjsH, freeSpacing = jg.CurMjsD;
  freeColour = jg.CurMjsC;
  currentFont = jg.CurFont;
  lineWidths = jg.WidF;
  // The index is the point's number. Element 0 is skipped, as are points whose `flg` is not set.
  for (int32_t n = 1; n < static_cast<int32_t>(jg.IPoints.size()); ++n) {
    const TJwwIndPoint& p = jg.IPoints[n];
    if (p.flg) Point(n, p.x, p.y, p.sta);
  }
  // Collects consecutive lines sharing one CrvNo above 0 until something ends the run.
  std::vector<TJwwEntLine> polyline;
  const auto endPolyline = [&] {
    if (!polyline.empty()) AddPolyline(polyline);
    polyline.clear();
  };
  for (const TJwwEntNo& entry : EntityOrder(jg)) {
    // Done before the kind and index are checked, so even an entry that is then skipped splits a
    // curve into two polylines.
    if (entry.yn != kJwwLine) endPolyline();
    VisitKind(entry.yn, [&](auto kind) {
      using Kind = decltype(kind);
      const auto entities = Entities<Kind::kCode>(jg);
      // Skips an entry pointing outside its list; the return leaves only the lambda, and the loop
      // goes on.
      if (entry.no < 0 || entry.no >= static_cast<int32_t>(entities.size())) return;
      const auto& e = entities[entry.no];
      if constexpr (Kind::kCode == kJwwLine) {
        // The buffer holds only numbers above 0, so a plain line also flushes it and entry order
        // is kept. CrvNo 3, 3, 4, 0 gives a polyline of two, a polyline of one, then a single
        // line.
        if (!polyline.empty() && polyline.front().CrvNo != e.CrvNo) endPolyline();
        if (e.CrvNo > 0) {
          polyline.push_back(e);
        } else {
          Add(e);
        }
      } else if constexpr (Kind::kCode == kJwwSolidC) {
        AddSolidC(e);
      } else if constexpr (Kind::kCode == kJwwSolidE) {
        AddSolidE(e);
      } else if constexpr (Kind::kCode == kJwwSolidO) {
        AddSolidO(e);
      } else if constexpr (Kind::kCode == kJwwSolidG) {
        AddSolidG(e);
      } else {
        entries_.emplace_back(e);  // as read: Add's checks are for records made in code
      }
    });
  }
  // A polyline that ends the selection has no later entry to flush it.
  endPolyline();
}

// Sends the header, the current attributes, the indicated points and then the entities in the
// order added. The builder is not changed, so it can be queued again.
void ExchangeFileBuilder::Queue(TJGdata& out) const {
  out.CurFont = currentFont;
  out.WidF = lineWidths;
  out.S_Init();
  if (!drawingFile.empty()) out.SendMem(u"file=" + drawingFile);
  out.SendMem(u"hk " + FloatToText(axisAngle));
  out.SendMem(Numbers(u"hs", scales, 16));
  const double paper[] = {paperWidth, paperHeight};
  out.SendMem(Numbers(u"hzs", paper, 2));
  out.SendMem(TextTypeLine(u"hcw", textTypes, &TJwwMojisyu::W));
  out.SendMem(TextTypeLine(u"hch", textTypes, &TJwwMojisyu::H));
  out.SendMem(TextTypeLine(u"hcd", textTypes, &TJwwMojisyu::D));
  std::u16string colours = u"hcc";
  // Colours are integers, so they need IntToText and cannot go through TextTypeLine.
  for (int k = 1; k <= 10; ++k) colours += u' ' + IntToText(textTypes[k].C);
  out.SendMem(colours);

  out.S_LGrp(current.LGrp);
  out.S_Lay(current.Lay);
  out.S_Col(current.Col, 0);
  out.S_Ltp(current.Ltp, 0);
  out.S_Wid(current.Wid);
  out.S_Mjs(currentTextType, freeWidth, freeHeight, freeSpacing, freeColour, 0);
  out.S_Font(currentFont);

  static constexpr const char16_t* kMarks[] = {u"", u"-", u"ln", u"ci", u"ch"};
  for (const IndicatedPoint& p : points_) {
    // The mark follows the number without a blank: point 3 with `sta` 2 starts "hp3ln". A status
    // outside 0 to 4 is written like 0, with no mark.
    const char16_t* mark = p.sta >= 0 && p.sta <= 4 ? kMarks[p.sta] : u"";
    out.SendMem(u"hp" + IntToText(p.n) + mark + u' ' + FloatToText(p.x) + u' ' + FloatToText(p.y));
  }

  for (const Entry& entry : entries_) {
    std::visit(
        [&](const auto& e) {
          using T = std::decay_t<decltype(e)>;
          if constexpr (std::is_same_v<T, std::vector<TJwwEntLine>>) {
            if (e.empty()) return;
            // The group's attribute lines before "pl": one inside would end the polyline.
            const TJwwEntAttr& first = e.front().att;
            out.S_LGrp(first.LGrp);
            out.S_Lay(first.Lay);
            out.S_Col(first.Col, 0);
            out.S_Ltp(first.Ltp, 0);
            out.S_Wid(first.Wid);
            out.S_PLineStart();
            // Each line is a copy, because its attributes are replaced by the first line's and
            // only its own flags are kept. Announce has to come before that replacement, which
            // also overwrites the line's point number.
            for (TJwwEntLine line : e) {
              Announce(out, line.att);
              const int32_t flags = line.att.Attr;
              line.att = first;
              line.att.Attr = flags;
              out.S_EntLine(line);
            }
            out.S_PLineEnd();
          } else if constexpr (std::is_same_v<T, CircularSolid>) {
            Announce(out, e.e.att);
            // Both kinds share one record type, so the stored kind picks the writer.
            e.kind == kJwwSolidC ? out.S_EntSolidC(e.e) : out.S_EntSolidD(e.e);
          } else if constexpr (std::is_same_v<T, RingSolid>) {
            Announce(out, e.e.att);
            e.kind == kJwwSolidO ? out.S_EntSolidO(e.e) : out.S_EntSolidG(e.e);
          } else if constexpr (std::is_same_v<T, TJwwEntBlk>) {
            // Blocks have no writer, so the group, layer and flags are set here and the command is
            // put together by hand.
            out.S_LGrp(e.att.LGrp);
            out.S_Lay(e.att.Lay);
            Announce(out, e.att);
            out.S_Attr(e.att.Attr);
            out.SendMem(u"BL " + FloatToText(e.px) + u' ' + FloatToText(e.py) + u' ' + e.nam);
          } else {
            // These tests are independent, so a record type added to the variant without a line
            // here still compiles, but only its announcement is written.
            Announce(out, e.att);
            if constexpr (std::is_same_v<T, TJwwEntLine>) out.S_EntLine(e);
            if constexpr (std::is_same_v<T, TJwwEntCircle>) out.S_EntCircle(e);
            if constexpr (std::is_same_v<T, TJwwEntArc>) out.S_EntArc(e);
            if constexpr (std::is_same_v<T, TJwwEntText>) out.S_EntText(e);
            if constexpr (std::is_same_v<T, TJwwEntPnt>) out.S_EntTen(e);
            if constexpr (std::is_same_v<T, TJwwEntMark>) out.S_EntMark(e);
            if constexpr (std::is_same_v<T, TJwwEntDim>) out.S_EntDim(e);
            if constexpr (std::is_same_v<T, TJwwEntSld2>) out.S_EntSolid2(e);
            if constexpr (std::is_same_v<T, TJwwEntSld3>) out.S_EntSolid3(e);
            if constexpr (std::is_same_v<T, TJwwEntSld4>) out.S_EntSolid4(e);
          }
        },
        entry);
  }
}

void ExchangeFileBuilder::Add(const TJwwEntText& e) {
  const bool freeType = e.cn < 1 || e.cn > 10;
  // Written as a negation so that a NaN size is refused too. With `cn` 0, `mw` 3 and `mh` 0 it
  // throws before anything is stored; with `cn` 4 the sizes are not checked.
  if (freeType && !(e.mw > 0 && e.mh > 0)) {
    throw std::invalid_argument(
        "ExchangeFileBuilder::Add: a text of the free type (cn outside 1-10) needs a width mw "
        "and a height mh above 0; set cn to a text type 1-10 or give the sizes");
  }
  entries_.emplace_back(e);
}

// Each call queues into a new TJGdata, so repeated calls do not accumulate commands.
std::string ExchangeFileBuilder::Bytes(bool utf8) const {
  TJGdata out;
  out.MojiCode = utf8;
  Queue(out);
  return out.SaveTempData();
}

bool ExchangeFileBuilder::Save(const std::u16string& path, bool utf8) const {
  TJGdata out;
  out.MojiCode = utf8;
  Queue(out);
  out.SaveTempFile(path);
  // The outcome is read from the object after SaveTempFile; true means the save did not fail.
  return !out.SaveFailed();
}

}  // namespace jww
