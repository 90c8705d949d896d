// Appenders: set the current attributes and add entities to the in-memory store in the form
// the reader stores received ones, so the walks echo them like any other. Nothing is queued.
#include <cstdint>
#include <string>

#include "common/MyFunc.h"
#include "jwwgaibu/EntityRules.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

// The explicit-attribute overloads: when the plain appender stored a record (the count grew
// past `before`), its attributes become `at`.
template <class T>
void OverwriteNewAttr(const TJwwEntAttr& at, int32_t before, int32_t count,
                      jww::BlockList<T>& list) {
  if (count > before) list[count - 1].att = at;
}

// The refusal tests of the circular solids: no radius, or a flatness of zero; a ring also
// needs an inner radius above zero and below the outer one.
bool RefusesCircularSolid(double r, double h) {
  return r <= jww::kTolerance || jww::CountsAsZero(h);
}

bool RefusesRingSolid(double r, double h, double ri) {
  return RefusesCircularSolid(r, h) || ri <= jww::kTolerance || ri >= r - jww::kTolerance;
}

// Sets the fields the four circular solids share; the caller sets `fl` or `ri`.
template <class T>
void SetCircularSolid(T& e, int32_t color, double cx, double cy, double r, double h, double ka,
                      double sa, double da) {
  e.Color = color;
  e.cx = cx;
  e.cy = cy;
  e.cr = r;
  e.he = h;
  e.ka = ka;
  e.sa = sa;
  e.da = da;
}

}  // namespace

// ---- Attribute setters ------------------------------------------------------------------

void TJGdata::A_LGrp(int32_t lgrp) { w_LGrp = lgrp; }

void TJGdata::A_Lay(int32_t lay) { w_Lay = lay; }

void TJGdata::A_Col(int32_t col, int32_t mode) {
  if (mode == 1) col = GetColorItems(col);
  w_Col = col;
  aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
  if (mode == 1) ltp = GetLtypeItems(ltp);
  w_Ltp = ltp;
}

void TJGdata::A_Wid(int32_t wid) {
  if (wid == -1) wid = CurWid;
  if (wid < 0 || wid > 30000) wid = 0;
  w_Wid = wid;
}

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  if (mode == 1) col = GetColorItems(col);
  if (mjs < 0 || mjs > 10) {
    mjs = CurMjs;
    if (mjs == 0) {
      mw = CurMjsW;
      mh = CurMjsH;
      md = CurMjsD;
      col = CurMjsC;
    }
  }
  w_MjsW = mw;
  w_MjsH = mh;
  w_MjsD = md;
  w_MjsC = col;
  w_Mjs = mjs;
  aCol = GetColorDisp(col);
}

void TJGdata::A_Mbs(int32_t mbs) {
  if (mbs < 0 || mbs > 8) mbs = 0;
  w_Mbs = mbs;
}

void TJGdata::A_Font(const std::u16string& fnt) {
  w_Font = fnt.empty() || fnt == u"<>" ? CurFont : fnt;
}

void TJGdata::A_PCol(int32_t col, int32_t mode) {
  if (mode == 1) col = GetColorItems(col);
  w_PtCol = col;
  aCol = GetColorDisp(col);
}

void TJGdata::A_SCol(int32_t col) {
  if (col < 0 || col > 0xFFFFFF) col = 0;
  w_SlCol = col;
  aSCol = col;  // already a 24-bit display colour, as A_SColRGB stores it
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
  auto component = [](int32_t v) { return v < 0 || v > 255 ? 0 : v; };
  const int32_t v = RGBValue(component(r), component(g), component(b));
  w_SlCol = v;
  aSCol = v;
}

void TJGdata::A_Attr(int32_t att) {
  int32_t flags = 0;
  if (att & 1) flags += 1;
  if (att & 2) flags += 2;
  if (att & 4) flags += 4;
  if ((att & 8) && !(att & 16)) flags += 8;  // bit 16 takes the place of bit 8
  if (att & 16) flags += 16;
  w_Attr = flags;
}

// ---- Entity appenders -------------------------------------------------------------------

void TJGdata::A_Line(double ax1, double ay1, double ax2, double ay2) {
  if (jww::SamePoint(ax1, ay1, ax2, ay2)) return;
  TJwwEntLine& e = StoreEntity(kJwwLine, EntLineN, EntLine);
  e.CrvNo = 0;  // an appended line belongs to no polyline group
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
}

void TJGdata::A_Ten(double ax, double ay) {
  TJwwEntPnt& e = StoreEntity(kJwwPoint, EntPntN, EntPnt);
  e.att.Col = w_PtCol;
  e.px = ax;
  e.py = ay;
}

void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
  if (acod < -7 || acod > 11) acod = -3;
  if (jww::CountsAsZero(abai)) abai = 1;
  TJwwEntMark& e = StoreEntity(kJwwMark, EntMarkN, EntMark);
  e.att.Col = w_PtCol;
  e.px = ax;
  e.py = ay;
  e.bai = abai;
  e.ang = aang;
  e.cod = acod;
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  if (ar <= jww::kTolerance) return;
  TJwwEntCircle& e = StoreEntity(kJwwCircle, EntCircN, EntCirc);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
}

// Unlike the arc writer, which drops an arc of flatness 0, the store keeps it as a circular
// arc (flatness 1).
void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
  if (ar <= jww::kTolerance) return;
  if (jww::CountsAsZero(ah)) ah = 1;
  TJwwEntArc& e = StoreEntity(kJwwArc, EntArcN, EntArc);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
  e.sa = asa;
  e.ea = aea;
  e.he = ah;
  e.ka = aka;
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
  if (jww::CountsAsZero(ax2) && jww::CountsAsZero(ay2)) return;
  if (StripBlanks(am).empty()) return;
  if (ano < 0 || ano > 9) ano = 0;
  TJwwEntText& e = StoreEntity(kJwwText, EntTextN, EntText);
  SetTextFields(e, ano, ax1, ay1, ax2, ay2, am);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
  if (jww::SamePoint(lx1, ly1, lx2, ly2)) return;
  if (jww::CountsAsZero(tx2) && jww::CountsAsZero(ty2)) return;
  const std::u16string text =
      StripBlanks(m).empty() ? jww::DimensionLengthText(lx1, ly1, lx2, ly2) : m;
  TJwwEntDim& e = StoreEntity(kJwwDim, EntDimN, EntDim);
  SetEntAttr(e.lin.att);
  e.lin.CrvNo = 0;
  e.lin.x1 = lx1;
  e.lin.y1 = ly1;
  e.lin.x2 = lx2;
  e.lin.y2 = ly2;
  SetEntAttr(e.txt.att);
  constexpr int32_t kDimensionTextNo = 2;  // "cs", the word of every dimension text
  SetTextFields(e.txt, kDimensionTextNo, tx1, ty1, tx2, ty2, text);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  if (jww::SamePoint(ax1, ay1, ax2, ay2)) return;
  TJwwEntSld2& e = StoreEntity(kJwwSolid2, EntSld2N, EntSld2);
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
  if (jww::SamePoint(ax1, ay1, ax2, ay2) || jww::SamePoint(ax1, ay1, ax3, ay3) ||
      jww::SamePoint(ax2, ay2, ax3, ay3)) {
    return;
  }
  TJwwEntSld3& e = StoreEntity(kJwwSolid3, EntSld3N, EntSld3);
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.x3 = ax3;
  e.y3 = ay3;
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
  switch (jww::ReduceSolid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4)) {
    case jww::Solid4Shape::Nothing: return;
    case jww::Solid4Shape::Corners134: A_Solid3(ax1, ay1, ax3, ay3, ax4, ay4); return;
    case jww::Solid4Shape::Corners123: A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); return;
    case jww::Solid4Shape::Corners124: A_Solid3(ax1, ay1, ax2, ay2, ax4, ay4); return;
    case jww::Solid4Shape::Quadrilateral: break;
  }
  TJwwEntSld4& e = StoreEntity(kJwwSolid4, EntSld4N, EntSld4);
  e.Color = w_SlCol;
  e.x1 = ax1;
  e.y1 = ay1;
  e.x2 = ax2;
  e.y2 = ay2;
  e.x3 = ax3;
  e.y3 = ay3;
  e.x4 = ax4;
  e.y4 = ay4;
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
  if (RefusesCircularSolid(ar, ah)) return;
  if (acod != 0 && acod != 5 && acod != 100 && acod != -1) return;
  TJwwEntSldC& e = StoreEntity(kJwwSolidC, EntSldCN, EntSldC);
  SetCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
  if (RefusesCircularSolid(ar, ah)) return;
  if (acod != 0 && acod != 100) return;
  TJwwEntSldC& e = StoreEntity(kJwwSolidE, EntSldEN, EntSldE);
  SetCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (RefusesRingSolid(ar, ah, ari)) return;
  TJwwEntSldD& e = StoreEntity(kJwwSolidO, EntSldON, EntSldO);
  SetCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (RefusesRingSolid(ar, ah, ari)) return;
  TJwwEntSldD& e = StoreEntity(kJwwSolidG, EntSldGN, EntSldG);
  SetCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.ri = ari;
}

// ---- Explicit-attribute overloads -------------------------------------------------------

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  const int32_t before = EntLineN;
  A_Line(ax1, ay1, ax2, ay2);
  OverwriteNewAttr(at, before, EntLineN, EntLine);
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
  const int32_t before = EntPntN;
  A_Ten(ax, ay);
  OverwriteNewAttr(at, before, EntPntN, EntPnt);
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int32_t acod) {
  const int32_t before = EntMarkN;
  A_Mark(ax, ay, abai, aang, acod);
  OverwriteNewAttr(at, before, EntMarkN, EntMark);
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
  const int32_t before = EntCircN;
  A_Circle(ax, ay, ar);
  OverwriteNewAttr(at, before, EntCircN, EntCirc);
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  const int32_t before = EntArcN;
  A_Arc(ax, ay, ar, asa, aea, ah, aka);
  OverwriteNewAttr(at, before, EntArcN, EntArc);
}

void TJGdata::A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2,
                     double ay2, const std::u16string& am) {
  const int32_t before = EntTextN;
  A_Text(ano, ax1, ay1, ax2, ay2, am);
  OverwriteNewAttr(at, before, EntTextN, EntText);
}

// A dimension text of a numbered text type keeps that type's colour.
void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const std::u16string& m) {
  const int32_t before = EntDimN;
  A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
  if (EntDimN == before) return;
  TJwwEntDim& e = EntDim[EntDimN - 1];
  e.att = at;
  e.lin.att = at;
  e.txt.att = at;
  if (e.txt.cn >= 1 && e.txt.cn <= 10) e.txt.att.Col = Mojisyu[e.txt.cn].C;
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  const int32_t before = EntSld2N;
  A_Solid2(ax1, ay1, ax2, ay2);
  OverwriteNewAttr(at, before, EntSld2N, EntSld2);
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
  const int32_t before = EntSld3N;
  A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3);
  OverwriteNewAttr(at, before, EntSld3N, EntSld3);
}

// A quadrilateral with coinciding corners is stored as a three-point solid; it gets `at`
// too, since the caller's attributes belong to whatever the quadrilateral became.
void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
  const int32_t before3 = EntSld3N;
  const int32_t before4 = EntSld4N;
  A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4);
  OverwriteNewAttr(at, before3, EntSld3N, EntSld3);
  OverwriteNewAttr(at, before4, EntSld4N, EntSld4);
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
  const int32_t before = EntSldCN;
  A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod);
  OverwriteNewAttr(at, before, EntSldCN, EntSldC);
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
  const int32_t before = EntSldEN;
  A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod);
  OverwriteNewAttr(at, before, EntSldEN, EntSldE);
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  const int32_t before = EntSldON;
  A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari);
  OverwriteNewAttr(at, before, EntSldON, EntSldO);
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  const int32_t before = EntSldGN;
  A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari);
  OverwriteNewAttr(at, before, EntSldGN, EntSldG);
}
