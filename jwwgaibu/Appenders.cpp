// Appenders: set the current attributes and add entities to the in-memory store in the form
// the reader stores received ones, so the walks echo them like any other. Nothing is queued.
#include <cstdint>
#include <string>

#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/StoreEntity.h"
#include "jwwgaibu/EntityRules.h"
#include "jwwgaibu/JwwGaibu.h"

namespace {

using jww::SetOperands;
// Shorthand for the per-kind description that supplies the refusal test, the operand order and the
// count and list used below. A method and its explicit-attribute overload have to name the same
// code, or the overload watches a count that its append never moves.
template <TJwwKind Code>
using Kind = jww::EntityKind<Code>;

// The explicit-attribute overloads: runs `append`, and when it stored a record of kind `Code`
// (the count grew), that record's attributes become `at`.
template <TJwwKind Code, class Append>
void AppendWithAttr(TJGdata& jg, const TJwwEntAttr& at, Append append) {
  // The count is the only signal used here, because the appenders return nothing when they refuse
  // their operands.
  const int32_t before = jww::CountOf<Kind<Code>>(jg);
  append();
  const int32_t count = jww::CountOf<Kind<Code>>(jg);
  // The new record is taken as the last one, at count - 1. After a refusal the counts are equal
  // and the write is skipped; without that test the previous record would get the attributes, or
  // index -1 would be used on an empty list.
  if (count > before) jww::ListOf<Kind<Code>>(jg)[count - 1].att = at;
}

}  // namespace

// ---- Attribute setters ------------------------------------------------------------------

void TJGdata::A_LGrp(int32_t lgrp) { w_LGrp = lgrp; }

// Writes the same w_Lay that S_Lay compares its argument with, but queues no command and leaves
// the first-use flag alone. The other A_ setters share their w_ fields with the S_ commands in the
// same way.
void TJGdata::A_Lay(int32_t lay) { w_Lay = lay; }

void TJGdata::A_Col(int32_t col, int32_t mode) {
  // The mapping comes first, so that both the stored number and the display colour below derive
  // from the mapped colour.
  if (mode == 1) col = GetColorItems(col);
  w_Col = col;
  aCol = GetColorDisp(col);
}

void TJGdata::A_Ltp(int32_t ltp, int32_t mode) {
  if (mode == 1) ltp = GetLtypeItems(ltp);
  w_Ltp = ltp;
}

// Stored whether or not the host's file carried widths; the WidF test belongs to S_Wid alone.
void TJGdata::A_Wid(int32_t wid) { w_Wid = WidthOrCurrent(wid); }

// Records sizes and colour for every text type, where S_Mjs records them only for type 0.
void TJGdata::A_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  const TextTypeArgs t = TextTypeOrCurrent(mjs, mw, mh, md, col, mode);
  w_MjsW = t.mw;
  w_MjsH = t.mh;
  w_MjsD = t.md;
  w_MjsC = t.col;
  w_Mjs = t.mjs;
  // The display colour is shared with A_Col and A_PCol, so it follows whichever of the three ran
  // last.
  aCol = GetColorDisp(t.col);
}

void TJGdata::A_Mbs(int32_t mbs) { w_Mbs = jww::TextSettingInRange(mbs); }

void TJGdata::A_Font(const std::u16string& fnt) { w_Font = FontOrCurrent(fnt); }

void TJGdata::A_PCol(int32_t col, int32_t mode) {
  if (mode == 1) col = GetColorItems(col);
  w_PtCol = col;
  aCol = GetColorDisp(col);
}

// Leaves the line colour w_Col as it is, unlike S_SCol, which also sets it to 10.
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
  // Refusal is tested before StoreEntity, since that call already adds the record: a refused line
  // must leave the count unchanged, which the explicit-attribute overload relies on.
  if (Kind<kJwwLine>::Refuses(ax1, ay1, ax2, ay2)) return;
  TJwwEntLine& e = StoreEntity<kJwwLine>();
  e.CrvNo = 0;  // an appended line belongs to no polyline group
  SetOperands<Kind<kJwwLine>>(e, ax1, ay1, ax2, ay2);
}

// Has no refusal test, so a point is stored even where another one already lies.
void TJGdata::A_Ten(double ax, double ay) {
  SetOperands<Kind<kJwwPoint>>(StoreEntity<kJwwPoint>(), ax, ay);
}

// Only the size and the code are normalised on the way in; position and angle are stored as given.
void TJGdata::A_Mark(double ax, double ay, double abai, double aang, int32_t acod) {
  SetOperands<Kind<kJwwMark>>(StoreEntity<kJwwMark>(), ax, ay, jww::MarkerSize(abai), aang,
                              jww::MarkerCode(acod));
}

void TJGdata::A_Circle(double ax, double ay, double ar) {
  if (Kind<kJwwCircle>::Refuses(ax, ay, ar)) return;
  SetOperands<Kind<kJwwCircle>>(StoreEntity<kJwwCircle>(), ax, ay, ar);
}

// Unlike the arc writer, which drops an arc of flatness 0, the store keeps it as a circular
// arc (flatness 1).
void TJGdata::A_Arc(double ax, double ay, double ar, double asa, double aea, double ah,
                    double aka) {
  // Done before the refusal test, so that the test judges the flatness that will be stored.
  if (jww::CountsAsZero(ah)) ah = 1;
  if (Kind<kJwwArc>::Refuses(ax, ay, ar, asa, aea, ah, aka)) return;
  SetOperands<Kind<kJwwArc>>(StoreEntity<kJwwArc>(), ax, ay, ar, asa, aea, ah, aka);
}

void TJGdata::A_Text(int32_t ano, double ax1, double ay1, double ax2, double ay2,
                     const std::u16string& am) {
  if (Kind<kJwwText>::Refuses(ano, ax1, ay1, ax2, ay2, am)) return;
  // Numbers outside 0 to 9 fall back to 0, so 10 and -1 both store 0. The refusal test above still
  // sees the caller's number.
  if (ano < 0 || ano > 9) ano = 0;
  TJwwEntText& e = StoreEntity<kJwwText>();
  SetTextFields(e, ano, ax1, ay1, ax2, ay2, am);
}

void TJGdata::A_Dim(double lx1, double ly1, double lx2, double ly2, double tx1, double ty1,
                    double tx2, double ty2, const std::u16string& m) {
  if (Kind<kJwwDim>::Refuses(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2)) return;
  // The text is worked out from the measured line's end points and the caller's string, before the
  // record is added.
  const std::u16string text = jww::DimensionText(lx1, ly1, lx2, ly2, m);
  TJwwEntDim& e = StoreEntity<kJwwDim>();
  // A dimension holds a line and a text, each with attributes of its own, so both are filled here
  // rather than through SetOperands.
  SetEntAttr(e.lin.att);
  e.lin.CrvNo = 0;
  e.lin.x1 = lx1;
  e.lin.y1 = ly1;
  e.lin.x2 = lx2;
  e.lin.y2 = ly2;
  SetEntAttr(e.txt.att);
  // Uses the dimension's own text number directly, so the 0 to 9 limit of A_Text does not apply.
  SetTextFields(e.txt, jww::kDimensionTextNo, tx1, ty1, tx2, ty2, text);
}

void TJGdata::A_Solid2(double ax1, double ay1, double ax2, double ay2) {
  if (Kind<kJwwSolid2>::Refuses(ax1, ay1, ax2, ay2)) return;
  SetOperands<Kind<kJwwSolid2>>(StoreEntity<kJwwSolid2>(), ax1, ay1, ax2, ay2);
}

void TJGdata::A_Solid3(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3) {
  if (Kind<kJwwSolid3>::Refuses(ax1, ay1, ax2, ay2, ax3, ay3)) return;
  SetOperands<Kind<kJwwSolid3>>(StoreEntity<kJwwSolid3>(), ax1, ay1, ax2, ay2, ax3, ay3);
}

void TJGdata::A_Solid4(double ax1, double ay1, double ax2, double ay2, double ax3, double ay3,
                       double ax4, double ay4) {
  // Coinciding corners turn the shape into a triangle or nothing. With Corners134, for instance,
  // corner 2 is dropped and corners 1, 3 and 4 go to A_Solid3 in that order, where its own refusal
  // test still applies.
  switch (jww::ReduceSolid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4)) {
    case jww::Solid4Shape::Nothing: return;
    case jww::Solid4Shape::Corners134: A_Solid3(ax1, ay1, ax3, ay3, ax4, ay4); return;
    case jww::Solid4Shape::Corners123: A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); return;
    case jww::Solid4Shape::Corners124: A_Solid3(ax1, ay1, ax2, ay2, ax4, ay4); return;
    case jww::Solid4Shape::Quadrilateral: break;
  }
  SetOperands<Kind<kJwwSolid4>>(StoreEntity<kJwwSolid4>(), ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4);
}

void TJGdata::A_SolidC(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
  if (Kind<kJwwSolidC>::Refuses(ax, ay, ar, ah, aka, asa, ada, acod)) return;
  SetOperands<Kind<kJwwSolidC>>(StoreEntity<kJwwSolidC>(), ax, ay, ar, ah, aka, asa, ada, acod);
}

void TJGdata::A_SolidD(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, int32_t acod) {
  // This method stores kind kJwwSolidE despite the D in its name; its overload names the same
  // kind.
  if (Kind<kJwwSolidE>::Refuses(ax, ay, ar, ah, aka, asa, ada, acod)) return;
  SetOperands<Kind<kJwwSolidE>>(StoreEntity<kJwwSolidE>(), ax, ay, ar, ah, aka, asa, ada, acod);
}

// The last operand is a double here, where A_SolidC and A_SolidD take an integer code.
void TJGdata::A_SolidO(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (Kind<kJwwSolidO>::Refuses(ax, ay, ar, ah, aka, asa, ada, ari)) return;
  SetOperands<Kind<kJwwSolidO>>(StoreEntity<kJwwSolidO>(), ax, ay, ar, ah, aka, asa, ada, ari);
}

void TJGdata::A_SolidG(double ax, double ay, double ar, double ah, double aka, double asa,
                       double ada, double ari) {
  if (Kind<kJwwSolidG>::Refuses(ax, ay, ar, ah, aka, asa, ada, ari)) return;
  SetOperands<Kind<kJwwSolidG>>(StoreEntity<kJwwSolidG>(), ax, ay, ar, ah, aka, asa, ada, ari);
}

// ---- Explicit-attribute overloads -------------------------------------------------------

void TJGdata::A_Line(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  // The inner call has a double as first argument, so it picks the plain overload and does not
  // recurse. The current attributes are not set to `at`; only the stored record gets it.
  AppendWithAttr<kJwwLine>(*this, at, [&] { A_Line(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Ten(const TJwwEntAttr& at, double ax, double ay) {
  AppendWithAttr<kJwwPoint>(*this, at, [&] { A_Ten(ax, ay); });
}

void TJGdata::A_Mark(const TJwwEntAttr& at, double ax, double ay, double abai, double aang,
                     int32_t acod) {
  AppendWithAttr<kJwwMark>(*this, at, [&] { A_Mark(ax, ay, abai, aang, acod); });
}

void TJGdata::A_Circle(const TJwwEntAttr& at, double ax, double ay, double ar) {
  AppendWithAttr<kJwwCircle>(*this, at, [&] { A_Circle(ax, ay, ar); });
}

void TJGdata::A_Arc(const TJwwEntAttr& at, double ax, double ay, double ar, double asa, double aea,
                    double ah, double aka) {
  AppendWithAttr<kJwwArc>(*this, at, [&] { A_Arc(ax, ay, ar, asa, aea, ah, aka); });
}

void TJGdata::A_Text(const TJwwEntAttr& at, int32_t ano, double ax1, double ay1, double ax2,
                     double ay2, const std::u16string& am) {
  AppendWithAttr<kJwwText>(*this, at, [&] { A_Text(ano, ax1, ay1, ax2, ay2, am); });
}

// A dimension text of a numbered text type keeps that type's colour.
void TJGdata::A_Dim(const TJwwEntAttr& at, double lx1, double ly1, double lx2, double ly2,
                    double tx1, double ty1, double tx2, double ty2, const std::u16string& m) {
  // AppendWithAttr would set only the record's own attributes, so the count check is repeated here
  // and all three sets are written.
  const int32_t before = EntDimN;
  A_Dim(lx1, ly1, lx2, ly2, tx1, ty1, tx2, ty2, m);
  if (EntDimN == before) return;
  TJwwEntDim& e = EntDim[EntDimN - 1];
  e.att = at;
  e.lin.att = at;
  e.txt.att = at;
  // Must follow the assignments above, which would overwrite it. Only the colour is replaced: with
  // at.Col 3 and text type 2, the line keeps 3 and the text takes Mojisyu[2].C, while its layer
  // and other attributes still come from `at`. A type outside 1 to 10 keeps at.Col.
  if (e.txt.cn >= 1 && e.txt.cn <= 10) e.txt.att.Col = Mojisyu[e.txt.cn].C;
}

void TJGdata::A_Solid2(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2) {
  AppendWithAttr<kJwwSolid2>(*this, at, [&] { A_Solid2(ax1, ay1, ax2, ay2); });
}

void TJGdata::A_Solid3(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3) {
  AppendWithAttr<kJwwSolid3>(*this, at, [&] { A_Solid3(ax1, ay1, ax2, ay2, ax3, ay3); });
}

// A quadrilateral with coinciding corners is stored as a three-point solid; it gets `at`
// too, since the caller's attributes belong to whatever the quadrilateral became.
void TJGdata::A_Solid4(const TJwwEntAttr& at, double ax1, double ay1, double ax2, double ay2,
                       double ax3, double ay3, double ax4, double ay4) {
  // One call stores at most one record, so the inner wrapper acts when a four-point solid was
  // added, the outer one when a three-point solid was, and neither when nothing was.
  AppendWithAttr<kJwwSolid3>(*this, at, [&] {
    AppendWithAttr<kJwwSolid4>(*this, at,
                               [&] { A_Solid4(ax1, ay1, ax2, ay2, ax3, ay3, ax4, ay4); });
  });
}

void TJGdata::A_SolidC(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
  AppendWithAttr<kJwwSolidC>(*this, at, [&] { A_SolidC(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidD(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, int32_t acod) {
  // Watches the kJwwSolidE count, the one that A_SolidD raises.
  AppendWithAttr<kJwwSolidE>(*this, at, [&] { A_SolidD(ax, ay, ar, ah, aka, asa, ada, acod); });
}

void TJGdata::A_SolidO(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  AppendWithAttr<kJwwSolidO>(*this, at, [&] { A_SolidO(ax, ay, ar, ah, aka, asa, ada, ari); });
}

void TJGdata::A_SolidG(const TJwwEntAttr& at, double ax, double ay, double ar, double ah,
                       double aka, double asa, double ada, double ari) {
  AppendWithAttr<kJwwSolidG>(*this, at, [&] { A_SolidG(ax, ay, ar, ah, aka, asa, ada, ari); });
}
