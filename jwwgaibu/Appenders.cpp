// Appenders: set the current attributes and add entities to the in-memory store in the form
// the reader stores received ones, so the walks echo them like any other. Nothing is queued.
#include <cstdint>
#include <string>

#include "jwwgaibu/EntityRules.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

// The explicit-attribute overloads: runs `append`, and when it stored a record in `list` (the
// count grew), that record's attributes become `at`.
template <class T, class Append>
void AppendWithAttr(const TJwwEntAttr& at, const int32_t& count, jww::BlockList<T>& list,
                    Append append) {
  const int32_t before = count;
  append();
  if (count > before) list[count - 1].att = at;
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

void TJGdata::A_Wid(int32_t wid) { w_Wid = WidthOrCurrent(wid); }

void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  const TextTypeArgs t = TextTypeOrCurrent(mjs, mw, mh, md, col, mode);
  w_MjsW = t.mw;
  w_MjsH = t.mh;
  w_MjsD = t.md;
  w_MjsC = t.col;
  w_Mjs = t.mjs;
  aCol = GetColorDisp(t.col);
}

void TJGdata::A_Mbs(int32_t mbs) { w_Mbs = jww::TextSettingInRange(mbs); }

void TJGdata::A_Font(const std::u16string& fnt) { w_Font = FontOrCurrent(fnt); }

void TJGdata::A_PCol(int32_t col, int32_t mode) {
  if (mode == 1) col = GetColorItems(col);
  w_PtCol = col;
  aCol = GetColorDisp(col);
}

void TJGdata::A_SCol(int32_t col) {
  col = jww::SolidColourInRange(col);
  w_SlCol = col;
  aSCol = col;  // already a 24-bit display colour, as A_SColRGB stores it
}

void TJGdata::A_SColRGB(int32_t r, int32_t g, int32_t b) {
  const int32_t v = jww::SolidColourFromRGB(r, g, b);
  w_SlCol = v;
  aSCol = v;
}

void TJGdata::A_Attr(int32_t att) { w_Attr = jww::EntityFlagBits(att); }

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
  TJwwEntMark& e = StoreEntity(kJwwMark, EntMarkN, EntMark);
  e.att.Col = w_PtCol;
  e.px = ax;
  e.py = ay;
  e.bai = jww::MarkerSize(abai);
  e.ang = aang;
  e.cod = jww::MarkerCode(acod);
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  if (jww::RefusesRadius(ar)) return;
  TJwwEntCircle& e = StoreEntity(kJwwCircle, EntCircN, EntCirc);
  e.cx = ax;
  e.cy = ay;
  e.cr = ar;
}

// Unlike the arc writer, which drops an arc of flatness 0, the store keeps it as a circular
// arc (flatness 1).
void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
  if (jww::RefusesRadius(ar)) return;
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
  if (jww::RefusesText(ax2, ay2, am)) return;
  if (ano < 0 || ano > 9) ano = 0;
  TJwwEntText& e = StoreEntity(kJwwText, EntTextN, EntText);
  SetTextFields(e, ano, ax1, ay1, ax2, ay2, am);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
  if (jww::RefusesDimension(lx1, ly1, lx2, ly2, tx2, ty2)) return;
  const std::u16string text = jww::DimensionText(lx1, ly1, lx2, ly2, m);
  TJwwEntDim& e = StoreEntity(kJwwDim, EntDimN, EntDim);
  SetEntAttr(e.lin.att);
  e.lin.CrvNo = 0;
  e.lin.x1 = lx1;
  e.lin.y1 = ly1;
  e.lin.x2 = lx2;
  e.lin.y2 = ly2;
  SetEntAttr(e.txt.att);
  SetTextFields(e.txt, jww::kDimensionTextNo, tx1, ty1, tx2, ty2, text);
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
  if (jww::RefusesSolid3(ax1, ay1, ax2, ay2, ax3, ay3)) return;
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
  if (jww::RefusesSolidC(ar, ah, acod)) return;
  TJwwEntSldC& e = StoreEntity(kJwwSolidC, EntSldCN, EntSldC);
  SetCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.fl = acod;
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
  if (jww::RefusesSolidD(ar, ah, acod)) return;
  TJwwEntSldC& e = StoreEntity(kJwwSolidE, EntSldEN, EntSldE);
  SetCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.fl = acod;
}

void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (jww::RefusesRingSolid(ar, ah, ari)) return;
  TJwwEntSldD& e = StoreEntity(kJwwSolidO, EntSldON, EntSldO);
  SetCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.ri = ari;
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (jww::RefusesRingSolid(ar, ah, ari)) return;
  TJwwEntSldD& e = StoreEntity(kJwwSolidG, EntSldGN, EntSldG);
  SetCircularSolid(e, w_SlCol, ax, ay, ar, ah, aka, asa, ada);
  e.ri = ari;
}

// ---- Explicit-attribute overloads -------------------------------------------------------

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  AppendWithAttr(at, EntLineN, EntLine, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
  AppendWithAttr(at, EntPntN, EntPnt, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int32_t acod) {
  AppendWithAttr(at, EntMarkN, EntMark, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
  AppendWithAttr(at, EntCircN, EntCirc, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  AppendWithAttr(at, EntArcN, EntArc, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2,
                     double ay2, const std::u16string& am) {
  AppendWithAttr(at, EntTextN, EntText, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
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
  AppendWithAttr(at, EntSld2N, EntSld2, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
  AppendWithAttr(at, EntSld3N, EntSld3, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

// A quadrilateral with coinciding corners is stored as a three-point solid; it gets `at`
// too, since the caller's attributes belong to whatever the quadrilateral became.
void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
  AppendWithAttr(at, EntSld3N, EntSld3, [&] {
    AppendWithAttr(at, EntSld4N, EntSld4,
                   [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
  });
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
  AppendWithAttr(at, EntSldCN, EntSldC, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
  AppendWithAttr(at, EntSldEN, EntSldE, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  AppendWithAttr(at, EntSldON, EntSldO, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  AppendWithAttr(at, EntSldGN, EntSldG, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}
