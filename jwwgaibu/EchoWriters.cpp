// Echo writers: write stored entities back into the command buffer, each preceded by the
// attribute commands it needs (queued only on change), with some attributes optionally
// replaced by the caller.
#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/MyFunc.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

// The override meaning "keep the stored value" for colours, line types, widths and text
// settings; layer groups and layers keep the stored value for anything outside 0-15.
constexpr int32_t kKeepStored = -1;

// The walks poll the Escape key at every 100th index position.
constexpr int32_t kEscapePollInterval = 100;

bool InList(int32_t i, int32_t count) { return i >= 0 && i < count; }

int32_t LayerOr(int32_t override, int32_t stored) {
  return override >= 0 && override <= 15 ? override : stored;
}

int32_t ValueOr(int32_t override, int32_t stored) {
  return override != kKeepStored ? override : stored;
}

// ---- Attribute steps shared by the echo writers ----------------------------------------

void EchoLayer(TJGdata& jg, const TJwwEntAttr& att, int32_t a1, int32_t a2) {
  jg.S_LGrp(LayerOr(a1, att.LGrp));
  jg.S_Lay(LayerOr(a2, att.Lay));
}

void EchoLineAttributes(TJGdata& jg, const TJwwEntAttr& att, int32_t col, int32_t ltp,
                        int32_t wid) {
  jg.S_Col(ValueOr(col, att.Col), 0);
  jg.S_Ltp(ValueOr(ltp, att.Ltp), 0);
  // The stored width, not the host's current one that S_Wid substitutes for -1.
  jg.S_Wid(ValueOr(wid, att.Wid));
}

void EchoPointAttributes(TJGdata& jg, const TJwwEntAttr& att, int32_t col, int32_t wid) {
  jg.S_PCol(ValueOr(col, att.Col), 0);
  jg.S_Wid(ValueOr(wid, att.Wid));
}

// A given colour puts the text into the free text type with its stored sizes, because a
// numbered type carries its own colour.
void EchoTextAttributes(TJGdata& jg, const TJwwEntText& txt, int32_t col, int32_t mbs) {
  if (col == kKeepStored) {
    jg.S_Mjs(txt.cn, txt.mw, txt.mh, txt.md, txt.att.Col, 0);
  } else {
    jg.S_Mjs(0, txt.mw, txt.mh, txt.md, col, 0);
  }
  jg.S_Mbs(ValueOr(mbs, txt.cc));
  jg.S_Font(txt.fo);
}

// Colour 10 means "the 24-bit solid colour"; any other colour is a host colour number.
void EchoSolidColour(TJGdata& jg, const TJwwEntAttr& att, int32_t storedColor, int32_t col,
                     int32_t sCol) {
  if (col == kKeepStored) {
    if (att.Col == 10) {
      jg.S_SCol(storedColor);
    } else {
      jg.S_Col(att.Col, 0);
    }
  } else if (col == 10) {
    jg.S_SCol(sCol);
  } else {
    jg.S_Col(col, 0);
  }
}

// Every solid echo writer: the stored solid at position i of `list` (nothing when i is outside
// it) with its layer group and layer, its solid colour, its width where the kind has one (`wid`
// empty for the kinds without), its stored flags, and then `command` on the solid.
template <class T, class Command>
void EchoSolid(TJGdata& jg, const jww::BlockList<T>& list, int32_t count, int32_t i, int32_t a1,
               int32_t a2, int32_t a3, int32_t a4, std::optional<int32_t> wid, Command command) {
  if (!InList(i, count)) return;
  const T& e = list[i];
  EchoLayer(jg, e.att, a1, a2);
  EchoSolidColour(jg, e.att, e.Color, a3, a4);
  if (wid) jg.S_Wid(ValueOr(*wid, e.att.Wid));
  jg.S_Attr(e.att.Attr);
  command(e);
}

// Echoes every kind except lines (each walk treats those its own way) and blocks, which are
// never echoed; unknown kind codes are skipped.
void EchoNonLineEntry(TJGdata& jg, const TJwwEntNo& entry, int32_t a1, int32_t a2, int32_t a3,
                      int32_t a4, int32_t a5, int32_t a6, int32_t a7, int32_t a8) {
  const int32_t i = entry.no;
  switch (entry.yn) {
    case kJwwCircle: jg.S_EntCircle(i, a1, a2, a3, a4, a5); break;
    case kJwwArc: jg.S_EntArc(i, a1, a2, a3, a4, a5); break;
    case kJwwText: jg.S_EntText(i, a1, a2, a6, a7); break;
    case kJwwPoint: jg.S_EntTen(i, a1, a2, a3, a5); break;
    case kJwwMark: jg.S_EntMark(i, a1, a2, a3, a5); break;
    case kJwwDim: jg.S_EntDim(i, a1, a2, a3, a4, a5, a6, a7); break;
    case kJwwSolid2: jg.S_EntSolid2(i, a1, a2, a3, a8, a5); break;
    case kJwwSolid3: jg.S_EntSolid3(i, a1, a2, a3, a8); break;
    case kJwwSolid4: jg.S_EntSolid4(i, a1, a2, a3, a8); break;
    case kJwwSolidC: jg.S_EntSolidC(i, a1, a2, a3, a8); break;
    case kJwwSolidE: jg.S_EntSolidD(i, a1, a2, a3, a8, a5); break;
    case kJwwSolidO: jg.S_EntSolidO(i, a1, a2, a3, a8); break;
    case kJwwSolidG: jg.S_EntSolidG(i, a1, a2, a3, a8); break;
    default: break;
  }
}

}  // namespace

// ---- Single entities -------------------------------------------------------------------

void TJGdata::S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  if (!InList(i, EntLineN)) return;
  const TJwwEntLine& e = EntLine[i];
  EchoLayer(*this, e.att, a1, a2);
  EchoLineAttributes(*this, e.att, a3, a4, a5);
  S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);
}

void TJGdata::S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4, int32_t a5) {
  if (!InList(i, EntLineN)) return;
  const TJwwEntLine& e = EntLine[i];
  EchoLayer(*this, e.att, a1, a2);
  EchoLineAttributes(*this, e.att, a3, a4, a5);
  if (e.CrvNo > 0 && e.CrvNo != cn) {
    S_PLineStart();
    cn = e.CrvNo;
  }
  S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);
  if (cn > 0 && j >= -1 && j < EntN - 1) {
    const TJwwEntNo& next = EntNo[j + 1];
    if (next.yn == kJwwLine && InList(next.no, EntLineN) && EntLine[next.no].CrvNo == cn) {
      return;  // the group goes on with the next index entry
    }
  }
  if (cn > 0) S_PLineEnd();
  cn = 0;
}

void TJGdata::S_EntCircle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  if (!InList(i, EntCircN)) return;
  const TJwwEntCircle& e = EntCirc[i];
  EchoLayer(*this, e.att, a1, a2);
  EchoLineAttributes(*this, e.att, a3, a4, a5);
  S_Attr(e.att.Attr);
  S_Circle(e.cx, e.cy, e.cr);
}

void TJGdata::S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  if (!InList(i, EntArcN)) return;
  const TJwwEntArc& e = EntArc[i];
  EchoLayer(*this, e.att, a1, a2);
  EchoLineAttributes(*this, e.att, a3, a4, a5);
  S_Attr(e.att.Attr);
  S_Arc(e.cx, e.cy, e.cr, e.sa, e.ea, e.he, e.ka);
}

void TJGdata::S_EntTen(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
  if (!InList(i, EntPntN)) return;
  const TJwwEntPnt& e = EntPnt[i];
  EchoLayer(*this, e.att, a1, a2);
  EchoPointAttributes(*this, e.att, a3, a5);
  S_Attr(e.att.Attr);
  S_Ten(e.px, e.py);
}

void TJGdata::S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
  if (!InList(i, EntMarkN)) return;
  const TJwwEntMark& e = EntMark[i];
  EchoLayer(*this, e.att, a1, a2);
  EchoPointAttributes(*this, e.att, a3, a5);
  S_Attr(e.att.Attr);
  S_Mark(e.px, e.py, e.bai, e.ang, e.cod);
}

void TJGdata::S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  if (!InList(i, EntTextN)) return;
  const TJwwEntText& e = EntText[i];
  EchoLayer(*this, e.att, a1, a2);
  EchoTextAttributes(*this, e, a3, a4);
  S_Attr(e.att.Attr);
  S_Text(e.no, e.x1, e.y1, e.x2, e.y2, e.st);
}

void TJGdata::S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                       int32_t a6, int32_t a7) {
  if (!InList(i, EntDimN)) return;
  const TJwwEntDim& e = EntDim[i];
  EchoLayer(*this, e.att, a1, a2);
  EchoLineAttributes(*this, e.lin.att, a3, a4, a5);
  EchoTextAttributes(*this, e.txt, a6, a7);
  S_Attr(e.att.Attr);
  S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2, e.txt.st);
}

void TJGdata::S_EntSolid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  EchoSolid(*this, EntSld2, EntSld2N, i, a1, a2, a3, a4, a5,
            [this](const TJwwEntSld2& e) { S_Solid2(e.x1, e.y1, e.x2, e.y2); });
}

void TJGdata::S_EntSolid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  EchoSolid(*this, EntSld3, EntSld3N, i, a1, a2, a3, a4, std::nullopt,
            [this](const TJwwEntSld3& e) { S_Solid3(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3); });
}

void TJGdata::S_EntSolid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  EchoSolid(
      *this, EntSld4, EntSld4N, i, a1, a2, a3, a4, std::nullopt,
      [this](const TJwwEntSld4& e) { S_Solid4(e.x1, e.y1, e.x2, e.y2, e.x3, e.y3, e.x4, e.y4); });
}

void TJGdata::S_EntSolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  EchoSolid(
      *this, EntSldC, EntSldCN, i, a1, a2, a3, a4, std::nullopt,
      [this](const TJwwEntSldC& e) { S_SolidC(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl); });
}

void TJGdata::S_EntSolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  EchoSolid(*this, EntSldE, EntSldEN, i, a1, a2, a3, a4, a5, [this](const TJwwEntSldC& e) {
    S_SolidD(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.fl);
  });
}

void TJGdata::S_EntSolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  EchoSolid(
      *this, EntSldO, EntSldON, i, a1, a2, a3, a4, std::nullopt,
      [this](const TJwwEntSldD& e) { S_SolidO(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

void TJGdata::S_EntSolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  EchoSolid(
      *this, EntSldG, EntSldGN, i, a1, a2, a3, a4, std::nullopt,
      [this](const TJwwEntSldD& e) { S_SolidG(e.cx, e.cy, e.cr, e.he, e.ka, e.sa, e.da, e.ri); });
}

// ---- Whole drawing ---------------------------------------------------------------------

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8) {
  if (Zusun) SendMem(u"bz");
  for (int32_t p = 0; p < EntN; ++p) {
    if (p % kEscapePollInterval == 0 && EscPressed()) {
      StopJwwGaibu();
      break;
    }
    const TJwwEntNo entry = EntNo[p];
    if (entry.yn == kJwwLine) {
      S_EntLine(entry.no, a1, a2, a3, a4, a5);
    } else {
      EchoNonLineEntry(*this, entry, a1, a2, a3, a4, a5, a6, a7, a8);
    }
  }
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

// The lines of each curve number are written together, in curve-number order after every
// other entity. Rather than walking the whole index once per curve number, the first pass
// collects the index positions of the curve lines and a stable sort groups them by curve
// number while keeping index order within a group; the queued commands are the same.
void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                        int32_t a7, int32_t a8) {
  if (Zusun) SendMem(u"bz");
  int32_t cn = 0;
  int32_t n = 0;  // the largest curve number met
  bool aborted = false;

  struct CurveLine {
    int32_t crvNo;
    int32_t position;  // in EntNo
  };
  std::vector<CurveLine> curveLines;

  for (int32_t p = 0; p < EntN; ++p) {
    if (p % kEscapePollInterval == 0 && EscPressed()) {
      aborted = true;
      break;
    }
    const TJwwEntNo entry = EntNo[p];
    if (entry.yn != kJwwLine) {
      EchoNonLineEntry(*this, entry, a1, a2, a3, a4, a5, a6, a7, a8);
    } else if (!InList(entry.no, EntLineN)) {
      continue;  // names no stored line: nothing to echo
    } else if (const int32_t crvNo = EntLine[entry.no].CrvNo; crvNo > 0) {
      curveLines.push_back({crvNo, p});
      n = std::max(n, crvNo);
    } else {
      S_EntLine(entry.no, p, cn, a1, a2, a3, a4, a5);
    }
  }

  if (!aborted && n > 0) {
    std::stable_sort(curveLines.begin(), curveLines.end(),
                     [](const CurveLine& l, const CurveLine& r) { return l.crvNo < r.crvNo; });
    std::size_t k = 0;
    // Every curve number from 1 to n gets its Escape poll, also one without lines; int64_t
    // because n may be the largest int32_t.
    for (int64_t c = 1; c <= n; ++c) {
      if (EscPressed()) {
        aborted = true;
        break;
      }
      cn = 0;
      for (; k < curveLines.size() && curveLines[k].crvNo == c; ++k) {
        const bool last = k + 1 == curveLines.size() || curveLines[k + 1].crvNo != c;
        // j + 1 names the group's next line, so the overload keeps the group open; after the
        // last line j + 1 lies past the index and the group is closed.
        const int32_t j = last ? EntN + 1 : curveLines[k + 1].position - 1;
        S_EntLine(EntNo[curveLines[k].position].no, j, cn, a1, a2, a3, a4, a5);
      }
    }
  }

  if (aborted) StopJwwGaibu();
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}
