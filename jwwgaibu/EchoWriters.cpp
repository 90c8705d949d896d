// Echo writers: write stored entities back into the command buffer, each preceded by the
// attribute commands it needs (queued only on change), with some attributes optionally
// replaced by the caller.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "common/MyFunc.h"
#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

// The override meaning "keep the stored value" for colours, line types, widths and text
// settings; layer groups and layers keep the stored value for anything outside 0-15.
constexpr int32_t kKeepStored = jww::kKeep;

// The walks poll the Escape key at every 100th index position.
constexpr int32_t kEscapePollInterval = 100;

// Whether position i of a kind's list holds a stored entity.
template <class List>
bool Stored(int32_t i, int32_t count, const List& list) {
  return i >= 0 && i < jww::ReadableCount(count, list);
}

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

// The attributes a caller may give in place of the stored ones, in the order the walks take
// them (a1 to a8); kKeepStored keeps the stored value.
struct Overrides {
  int32_t lgrp = kKeepStored, lay = kKeepStored;
  int32_t col = kKeepStored, ltp = kKeepStored, wid = kKeepStored;
  int32_t textCol = kKeepStored, textSetting = kKeepStored;
  int32_t solidCol = kKeepStored;
};

// The record `e` of kind Code with the attribute commands its kind carries, its flags, and
// then its entity command.
template <TJwwKind Code>
void EchoRecord(TJGdata& jg, const typename jww::EntityKind<Code>::Record& e, const Overrides& o) {
  using Kind = jww::EntityKind<Code>;
  constexpr uint32_t attributes = Kind::kAttributes;
  EchoLayer(jg, e.att, o.lgrp, o.lay);
  if constexpr (Code == kJwwDim) {
    EchoLineAttributes(jg, e.lin.att, o.col, o.ltp, o.wid);
    EchoTextAttributes(jg, e.txt, o.textCol, o.textSetting);
  } else if constexpr ((attributes & jww::kLineColour) != 0) {
    EchoLineAttributes(jg, e.att, o.col, o.ltp, o.wid);
  } else if constexpr ((attributes & jww::kPointColour) != 0) {
    EchoPointAttributes(jg, e.att, o.col, o.wid);
  } else if constexpr ((attributes & jww::kTextType) != 0) {
    EchoTextAttributes(jg, e, o.textCol, o.textSetting);
  } else if constexpr ((attributes & jww::kSolidColour) != 0) {
    EchoSolidColour(jg, e.att, e.Color, o.col, o.solidCol);
    if constexpr ((attributes & jww::kWidth) != 0) jg.S_Wid(ValueOr(o.wid, e.att.Wid));
  }
  jg.S_Attr(e.att.Attr);
  jww::WriteEntity<Kind>(jg, e);
}

// Every echo writer but the polyline-aware line one: the stored entity at position i of its
// kind's list (nothing when i is outside it).
template <TJwwKind Code>
void EchoStored(TJGdata& jg, int32_t i, const Overrides& o) {
  using Kind = jww::EntityKind<Code>;
  if (!Stored(i, jww::CountOf<Kind>(jg), jww::ListOf<Kind>(jg))) return;
  EchoRecord<Code>(jg, jww::ListOf<Kind>(jg)[i], o);
}

// Echoes every kind that a writer queues except lines (each walk treats those its own way):
// not blocks, which no writer queues. Unknown kind codes are skipped.
void EchoNonLineEntry(TJGdata& jg, const TJwwEntNo& entry, const Overrides& o) {
  jww::VisitKind(entry.yn, [&](auto kind) {
    using Kind = decltype(kind);
    if constexpr (Kind::kCode != kJwwLine && jww::Writable<Kind>) {
      EchoStored<Kind::kCode>(jg, entry.no, o);
    }
  });
}

}  // namespace

// ---- Single entities -------------------------------------------------------------------

void TJGdata::S_EntLine(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  EchoStored<kJwwLine>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .ltp = a4, .wid = a5});
}

void TJGdata::S_EntLine(int32_t i, int32_t j, int32_t& cn, int32_t a1, int32_t a2, int32_t a3,
                        int32_t a4, int32_t a5) {
  if (!Stored(i, EntLineN, EntLine)) return;
  const TJwwEntLine& e = EntLine[i];
  EchoLayer(*this, e.att, a1, a2);
  EchoLineAttributes(*this, e.att, a3, a4, a5);
  if (e.CrvNo > 0 && e.CrvNo != cn) {
    S_PLineStart();
    cn = e.CrvNo;
  }
  S_Attr(e.att.Attr);
  S_Line(e.x1, e.y1, e.x2, e.y2);
  if (cn > 0 && j >= -1 && j < jww::ReadableCount(EntN, EntNo) - 1) {
    const TJwwEntNo& next = EntNo[j + 1];
    if (next.yn == kJwwLine && Stored(next.no, EntLineN, EntLine) && EntLine[next.no].CrvNo == cn) {
      return;  // the group goes on with the next index entry
    }
  }
  if (cn > 0) S_PLineEnd();
  cn = 0;
}

void TJGdata::S_EntCircle(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  EchoStored<kJwwCircle>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .ltp = a4, .wid = a5});
}

void TJGdata::S_EntArc(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  EchoStored<kJwwArc>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .ltp = a4, .wid = a5});
}

void TJGdata::S_EntTen(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
  EchoStored<kJwwPoint>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .wid = a5});
}

void TJGdata::S_EntMark(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a5) {
  EchoStored<kJwwMark>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .wid = a5});
}

void TJGdata::S_EntText(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  EchoStored<kJwwText>(*this, i, {.lgrp = a1, .lay = a2, .textCol = a3, .textSetting = a4});
}

void TJGdata::S_EntDim(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                       int32_t a6, int32_t a7) {
  EchoStored<kJwwDim>(
      *this, i,
      {.lgrp = a1, .lay = a2, .col = a3, .ltp = a4, .wid = a5, .textCol = a6, .textSetting = a7});
}

void TJGdata::S_EntSolid2(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  EchoStored<kJwwSolid2>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .wid = a5, .solidCol = a4});
}

void TJGdata::S_EntSolid3(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  EchoStored<kJwwSolid3>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .solidCol = a4});
}

void TJGdata::S_EntSolid4(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  EchoStored<kJwwSolid4>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .solidCol = a4});
}

void TJGdata::S_EntSolidC(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  EchoStored<kJwwSolidC>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .solidCol = a4});
}

void TJGdata::S_EntSolidD(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5) {
  EchoStored<kJwwSolidE>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .wid = a5, .solidCol = a4});
}

void TJGdata::S_EntSolidO(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  EchoStored<kJwwSolidO>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .solidCol = a4});
}

void TJGdata::S_EntSolidG(int32_t i, int32_t a1, int32_t a2, int32_t a3, int32_t a4) {
  EchoStored<kJwwSolidG>(*this, i, {.lgrp = a1, .lay = a2, .col = a3, .solidCol = a4});
}

// ---- Records ---------------------------------------------------------------------------

void TJGdata::S_EntLine(const TJwwEntLine& e) { EchoRecord<kJwwLine>(*this, e, {}); }
void TJGdata::S_EntCircle(const TJwwEntCircle& e) { EchoRecord<kJwwCircle>(*this, e, {}); }
void TJGdata::S_EntArc(const TJwwEntArc& e) { EchoRecord<kJwwArc>(*this, e, {}); }
void TJGdata::S_EntTen(const TJwwEntPnt& e) { EchoRecord<kJwwPoint>(*this, e, {}); }
void TJGdata::S_EntMark(const TJwwEntMark& e) { EchoRecord<kJwwMark>(*this, e, {}); }
void TJGdata::S_EntText(const TJwwEntText& e) { EchoRecord<kJwwText>(*this, e, {}); }
void TJGdata::S_EntDim(const TJwwEntDim& e) { EchoRecord<kJwwDim>(*this, e, {}); }
void TJGdata::S_EntSolid2(const TJwwEntSld2& e) { EchoRecord<kJwwSolid2>(*this, e, {}); }
void TJGdata::S_EntSolid3(const TJwwEntSld3& e) { EchoRecord<kJwwSolid3>(*this, e, {}); }
void TJGdata::S_EntSolid4(const TJwwEntSld4& e) { EchoRecord<kJwwSolid4>(*this, e, {}); }
void TJGdata::S_EntSolidC(const TJwwEntSldC& e) { EchoRecord<kJwwSolidC>(*this, e, {}); }
void TJGdata::S_EntSolidD(const TJwwEntSldC& e) { EchoRecord<kJwwSolidE>(*this, e, {}); }
void TJGdata::S_EntSolidO(const TJwwEntSldD& e) { EchoRecord<kJwwSolidO>(*this, e, {}); }
void TJGdata::S_EntSolidG(const TJwwEntSldD& e) { EchoRecord<kJwwSolidG>(*this, e, {}); }

// ---- Whole drawing ---------------------------------------------------------------------

void TJGdata::S_EntAll(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                       int32_t a7, int32_t a8) {
  const Overrides walk{a1, a2, a3, a4, a5, a6, a7, a8};
  if (Zusun) SendMem(u"bz");
  const int32_t entries = jww::ReadableCount(EntN, EntNo);
  for (int32_t p = 0; p < entries; ++p) {
    if (p % kEscapePollInterval == 0 && EscPressed()) {
      StopJwwGaibu();
      break;
    }
    const TJwwEntNo entry = EntNo[p];
    if (entry.yn == kJwwLine) {
      S_EntLine(entry.no, a1, a2, a3, a4, a5);
    } else {
      EchoNonLineEntry(*this, entry, walk);
    }
  }
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
}

// Lines go through the polyline-aware overload at their own index position, so that a
// polyline's lines, which stand next to each other in the index, are framed where they stand.
jww::EchoResult TJGdata::S_EchoSelection() {
  constexpr int32_t keep = jww::kKeep;
  const Overrides keepAll;
  if (Zusun) SendMem(u"bz");
  int32_t cn = 0;
  const int32_t entries = jww::ReadableCount(EntN, EntNo);
  for (int32_t p = 0; p < entries; ++p) {
    if (p % kEscapePollInterval == 0 && EscPressed()) {
      StopJwwGaibu();
      return jww::EchoResult::Cancelled;
    }
    const TJwwEntNo entry = EntNo[p];
    if (entry.yn == kJwwLine) {
      S_EntLine(entry.no, p, cn, keep, keep, keep, keep, keep);
    } else {
      EchoNonLineEntry(*this, entry, keepAll);
    }
  }
  S_LGrp(CurLGrp);
  S_Lay(CurLay);
  return jww::EchoResult::Echoed;
}

// The lines of each curve number are written together, in curve-number order after every
// other entity. Rather than walking the whole index once per curve number, the first pass
// collects the index positions of the curve lines and a stable sort groups them by curve
// number while keeping index order within a group; the queued commands are the same.
void TJGdata::S_EntAllp(int32_t a1, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6,
                        int32_t a7, int32_t a8) {
  const Overrides walk{a1, a2, a3, a4, a5, a6, a7, a8};
  if (Zusun) SendMem(u"bz");
  int32_t cn = 0;
  int32_t n = 0;  // the largest curve number met
  bool aborted = false;

  struct CurveLine {
    int32_t crvNo;
    int32_t position;  // in EntNo
  };
  std::vector<CurveLine> curveLines;

  const int32_t entries = jww::ReadableCount(EntN, EntNo);
  for (int32_t p = 0; p < entries; ++p) {
    if (p % kEscapePollInterval == 0 && EscPressed()) {
      aborted = true;
      break;
    }
    const TJwwEntNo entry = EntNo[p];
    if (entry.yn != kJwwLine) {
      EchoNonLineEntry(*this, entry, walk);
    } else if (!Stored(entry.no, EntLineN, EntLine)) {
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
