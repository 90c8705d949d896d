// One description of each entity kind: its kind code, its list and count in TJGdata, its
// command word, the attributes it carries, its operands in command order, how many tokens its
// line has, what the writers refuse and how a picture outlines it. The reader, the writers,
// the appenders, the echo writers, the data model and the drawing tools all take these facts
// from here. Adding a kind is its record type, kind code, list and count in TJGdata, one row
// below, and one line each for its public functions (writer, appender, echo writers) and its
// reader rule, all through the generic helpers that read the row; a picture draws a new
// record type with a Draw of its own.
//
//   jww::ForEachKind([&](auto kind) {            // kind is an EntityKind<code>{}
//     using Kind = decltype(kind);
//     for (int32_t i = 0; i < jww::CountOf<Kind>(jg); ++i) Draw(jww::ListOf<Kind>(jg)[i]);
//   });
//   jww::VisitKind(entry.yn, [&](auto kind) { ... });   // an EntNo entry's kind
//
// Members of EntityKind<code>:
//   Record       the record type stored in the list
//   kCode        the kind code (TJwwEntNo::yn)
//   kName        a plain English name, for messages and drawings
//   kWord        the command word the host and the writers use ("ci", "sl", ...); a line has
//                none (four numbers), a text's word depends on its number (kTextWords)
//   kList        the list in TJGdata (a member pointer; ListOf gives the list itself)
//   kCount       its count (a member pointer; CountOf gives the count itself)
//   kAttributes  the attribute fields the kind carries (EntityAttributes bits)
//   kOperands    the record fields in the order of the command's operands, which is the order
//                the reader takes them from tokens 1, 2, ... and the primitive writer takes
//                them as arguments (a text's number is its word, so its tokens start with
//                the position; a dimension's operands are two records, so it lists none)
//   kTokenRule   whether a line of the kind has exactly kTokenCount tokens or at least that
//                many (the reader ignores further ones)
//   kOutline     how a picture outlines it, and so how far it reaches (Outline)
//   Refuses      the writers' refusal: given the writer's arguments, whether it writes
//                nothing (an appender refuses the same, after its own corrections: an
//                appended arc of flatness 0 is kept as flatness 1)
//   kWriter      the primitive writer taking kOperands; a dimension, whose operands are two
//                records, has Write(jg, record) instead, and a block has neither: no writer
//                queues a block, so no echo writer or walk gives one back
//   kOperandsInWord  (text only) how many operands the command word itself carries: a text's
//                number picks its word
#pragma once

#include <cmath>
#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "common/MyFunc.h"
#include "jwwgaibu/JwwGaibu.h"

namespace jww {

// ---- The geometry the refusals share ---------------------------------------------------

inline constexpr double kTolerance = 1e-10;

// Both coordinate differences strictly below the tolerance.
inline bool SamePoint(double x1, double y1, double x2, double y2) {
  return std::fabs(x1 - x2) < kTolerance && std::fabs(y1 - y2) < kTolerance;
}

// A length, radius or vector component at most the tolerance away from zero.
inline bool CountsAsZero(double v) { return std::fabs(v) <= kTolerance; }

// A circular entity needs a radius above the tolerance (negative radii too are refused) and,
// when it has one, a flatness other than zero.
inline bool NoRadius(double r) { return r <= kTolerance; }
inline bool NoRadiusOrFlatness(double r, double h) { return NoRadius(r) || CountsAsZero(h); }

// What a four-point solid P1..P4 becomes when corners coincide: nothing, a three-point solid
// of the corners named, or the quadrilateral itself. The first case that holds decides:
// P2 = P1 gives P1 P3 P4; P3 = P1 nothing; P4 = P1 gives P1 P2 P3; P3 = P2 gives P1 P2 P4;
// P4 = P2 nothing; P4 = P3 gives P1 P2 P3. The three-point solid applies its own refusal.
enum class Solid4Shape { Nothing, Corners134, Corners123, Corners124, Quadrilateral };
Solid4Shape ReduceSolid4(double x1, double y1, double x2, double y2, double x3, double y3,
                         double x4, double y4);

// ---- The facts every row gives ---------------------------------------------------------

enum class TokenRule { Exactly, AtLeast };

// How a picture outlines an entity, and so how far it reaches.
enum class Outline {
  Corners,    // straight edges: its operands are the corners' x and y in turn
  Round,      // about the centre cx cy, within the radius cr
  Spot,       // one spot at px py
  Text,       // a text placed from x1 y1 along x2 y2
  Dimension,  // a line (lin) and its value text (txt)
};

// The attribute fields of a kind beyond the layer group, layer and entity flags every kind
// carries. The reader and the appenders fill them from the attributes in force, the echo
// writers write the attribute commands they name before the entity.
enum EntityAttributes : uint32_t {
  kLineColour = 1u << 0,   // att.Col is a line colour ("lc")
  kLineType = 1u << 1,     // att.Ltp ("lt")
  kWidth = 1u << 2,        // att.Wid ("lw")
  kPointColour = 1u << 3,  // att.Col is the point colour in force ("pn")
  kSolidColour = 1u << 4,  // Color is the 24-bit solid colour in force ("lc10 ...")
  kTextType = 1u << 5,     // text type, sizes, setting and font ("cn", "cc", "cn$")
};
inline constexpr uint32_t kLineAttributes = kLineColour | kLineType | kWidth;

template <TJwwKind Code>
struct EntityKind;

// A text's command word, by its number 0-9 (TJwwEntText::no).
inline constexpr std::u16string_view kTextWords[] = {u"ch", u"cv", u"cs", u"cr", u"co",
                                                     u"cp", u"ct", u"ck", u"cz", u"c2"};

template <>
struct EntityKind<kJwwLine> {
  using Record = TJwwEntLine;
  static constexpr TJwwKind kCode = kJwwLine;
  static constexpr std::string_view kName = "line";
  static constexpr std::u16string_view kWord = u"";
  static constexpr auto kList = &TJGdata::EntLine;
  static constexpr auto kCount = &TJGdata::EntLineN;
  static constexpr uint32_t kAttributes = kLineAttributes;
  static constexpr auto kOperands = std::tuple{&Record::x1, &Record::y1, &Record::x2, &Record::y2};
  static constexpr TokenRule kTokenRule = TokenRule::Exactly;
  static constexpr Outline kOutline = Outline::Corners;
  // A line needs two distinct ends.
  static bool Refuses(double x1, double y1, double x2, double y2) {
    return SamePoint(x1, y1, x2, y2);
  }
  static constexpr auto kWriter = &TJGdata::S_Line;
};

template <>
struct EntityKind<kJwwCircle> {
  using Record = TJwwEntCircle;
  static constexpr TJwwKind kCode = kJwwCircle;
  static constexpr std::string_view kName = "circle";
  static constexpr std::u16string_view kWord = u"ci";
  static constexpr auto kList = &TJGdata::EntCirc;
  static constexpr auto kCount = &TJGdata::EntCircN;
  static constexpr uint32_t kAttributes = kLineAttributes;
  static constexpr auto kOperands = std::tuple{&Record::cx, &Record::cy, &Record::cr};
  static constexpr TokenRule kTokenRule = TokenRule::Exactly;
  static constexpr Outline kOutline = Outline::Round;
  static bool Refuses(double, double, double r) { return NoRadius(r); }
  static constexpr auto kWriter = &TJGdata::S_Circle;
};

template <>
struct EntityKind<kJwwArc> {
  using Record = TJwwEntArc;
  static constexpr TJwwKind kCode = kJwwArc;
  static constexpr std::string_view kName = "arc";
  static constexpr std::u16string_view kWord = u"ci";
  static constexpr auto kList = &TJGdata::EntArc;
  static constexpr auto kCount = &TJGdata::EntArcN;
  static constexpr uint32_t kAttributes = kLineAttributes;
  static constexpr auto kOperands = std::tuple{&Record::cx, &Record::cy, &Record::cr, &Record::sa,
                                               &Record::ea, &Record::he, &Record::ka};
  static constexpr TokenRule kTokenRule = TokenRule::AtLeast;
  static constexpr Outline kOutline = Outline::Round;
  static bool Refuses(double, double, double r, double, double, double h, double) {
    return NoRadiusOrFlatness(r, h);
  }
  static constexpr auto kWriter = &TJGdata::S_Arc;
};

template <>
struct EntityKind<kJwwText> {
  using Record = TJwwEntText;
  static constexpr TJwwKind kCode = kJwwText;
  static constexpr std::string_view kName = "text";
  static constexpr std::u16string_view kWord = kTextWords[0];  // by its number: kTextWords
  static constexpr int32_t kOperandsInWord = 1;
  static constexpr auto kList = &TJGdata::EntText;
  static constexpr auto kCount = &TJGdata::EntTextN;
  static constexpr uint32_t kAttributes = kTextType;
  static constexpr auto kOperands =
      std::tuple{&Record::no, &Record::x1, &Record::y1, &Record::x2, &Record::y2, &Record::st};
  static constexpr TokenRule kTokenRule = TokenRule::AtLeast;
  static constexpr Outline kOutline = Outline::Text;
  // A text needs a direction vector and something visible (StripBlanks leaves something).
  static bool Refuses(int32_t, double, double, double x2, double y2, std::u16string_view text) {
    return (CountsAsZero(x2) && CountsAsZero(y2)) || StripBlanks(text).empty();
  }
  static constexpr auto kWriter = &TJGdata::S_Text;
};

template <>
struct EntityKind<kJwwPoint> {
  using Record = TJwwEntPnt;
  static constexpr TJwwKind kCode = kJwwPoint;
  static constexpr std::string_view kName = "point";
  static constexpr std::u16string_view kWord = u"pt";
  static constexpr auto kList = &TJGdata::EntPnt;
  static constexpr auto kCount = &TJGdata::EntPntN;
  static constexpr uint32_t kAttributes = kPointColour | kWidth;
  static constexpr auto kOperands = std::tuple{&Record::px, &Record::py};
  static constexpr TokenRule kTokenRule = TokenRule::Exactly;
  static constexpr Outline kOutline = Outline::Spot;
  static bool Refuses(double, double) { return false; }
  static constexpr auto kWriter = &TJGdata::S_Ten;
};

template <>
struct EntityKind<kJwwMark> {
  using Record = TJwwEntMark;
  static constexpr TJwwKind kCode = kJwwMark;
  static constexpr std::string_view kName = "marker";
  static constexpr std::u16string_view kWord = u"pt";
  static constexpr auto kList = &TJGdata::EntMark;
  static constexpr auto kCount = &TJGdata::EntMarkN;
  static constexpr uint32_t kAttributes = kPointColour | kWidth;
  static constexpr auto kOperands =
      std::tuple{&Record::px, &Record::py, &Record::bai, &Record::ang, &Record::cod};
  static constexpr TokenRule kTokenRule = TokenRule::AtLeast;
  static constexpr Outline kOutline = Outline::Spot;
  // Every marker is written; its size and code are corrected (MarkerSize, MarkerCode).
  static bool Refuses(double, double, double, double, int32_t) { return false; }
  static constexpr auto kWriter = &TJGdata::S_Mark;
};

// A dimension is written as "msg", its line, and its value as a "cs" text.
template <>
struct EntityKind<kJwwDim> {
  using Record = TJwwEntDim;
  static constexpr TJwwKind kCode = kJwwDim;
  static constexpr std::string_view kName = "dimension";
  static constexpr std::u16string_view kWord = u"msg";
  static constexpr auto kList = &TJGdata::EntDim;
  static constexpr auto kCount = &TJGdata::EntDimN;
  static constexpr uint32_t kAttributes = kLineAttributes | kTextType;
  static constexpr auto kOperands = std::tuple{};
  static constexpr TokenRule kTokenRule = TokenRule::AtLeast;
  static constexpr Outline kOutline = Outline::Dimension;
  // A dimension needs a line of some length and a text direction vector; its writer's
  // arguments are the line's ends, then the text's start and direction.
  static bool Refuses(double lx1, double ly1, double lx2, double ly2, double, double, double tx2,
                      double ty2) {
    return SamePoint(lx1, ly1, lx2, ly2) || (CountsAsZero(tx2) && CountsAsZero(ty2));
  }
  static void Write(TJGdata& jg, const Record& e) {
    jg.S_Dim(e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2, e.txt.x1, e.txt.y1, e.txt.x2, e.txt.y2,
             e.txt.st);
  }
};

template <>
struct EntityKind<kJwwBlock> {
  using Record = TJwwEntBlk;
  static constexpr TJwwKind kCode = kJwwBlock;
  static constexpr std::string_view kName = "block";
  static constexpr std::u16string_view kWord = u"BL";
  static constexpr auto kList = &TJGdata::EntBlk;
  static constexpr auto kCount = &TJGdata::EntBlkN;
  static constexpr uint32_t kAttributes = 0;
  static constexpr auto kOperands = std::tuple{&Record::px, &Record::py, &Record::nam};
  static constexpr TokenRule kTokenRule = TokenRule::AtLeast;
  static constexpr Outline kOutline = Outline::Spot;
  static bool Refuses(double, double, std::u16string_view) { return false; }
};

template <>
struct EntityKind<kJwwSolid2> {
  using Record = TJwwEntSld2;
  static constexpr TJwwKind kCode = kJwwSolid2;
  static constexpr std::string_view kName = "two-point solid";
  static constexpr std::u16string_view kWord = u"sl";
  static constexpr auto kList = &TJGdata::EntSld2;
  static constexpr auto kCount = &TJGdata::EntSld2N;
  static constexpr uint32_t kAttributes = kSolidColour | kWidth;
  static constexpr auto kOperands = std::tuple{&Record::x1, &Record::y1, &Record::x2, &Record::y2};
  static constexpr TokenRule kTokenRule = TokenRule::Exactly;
  static constexpr Outline kOutline = Outline::Corners;
  static bool Refuses(double x1, double y1, double x2, double y2) {
    return SamePoint(x1, y1, x2, y2);
  }
  static constexpr auto kWriter = &TJGdata::S_Solid2;
};

template <>
struct EntityKind<kJwwSolid3> {
  using Record = TJwwEntSld3;
  static constexpr TJwwKind kCode = kJwwSolid3;
  static constexpr std::string_view kName = "three-point solid";
  static constexpr std::u16string_view kWord = u"sl";
  static constexpr auto kList = &TJGdata::EntSld3;
  static constexpr auto kCount = &TJGdata::EntSld3N;
  static constexpr uint32_t kAttributes = kSolidColour;
  static constexpr auto kOperands =
      std::tuple{&Record::x1, &Record::y1, &Record::x2, &Record::y2, &Record::x3, &Record::y3};
  static constexpr TokenRule kTokenRule = TokenRule::Exactly;
  static constexpr Outline kOutline = Outline::Corners;
  // Three distinct corners.
  static bool Refuses(double x1, double y1, double x2, double y2, double x3, double y3) {
    return SamePoint(x1, y1, x2, y2) || SamePoint(x2, y2, x3, y3) || SamePoint(x3, y3, x1, y1);
  }
  static constexpr auto kWriter = &TJGdata::S_Solid3;
};

template <>
struct EntityKind<kJwwSolid4> {
  using Record = TJwwEntSld4;
  static constexpr TJwwKind kCode = kJwwSolid4;
  static constexpr std::string_view kName = "four-point solid";
  static constexpr std::u16string_view kWord = u"sl";
  static constexpr auto kList = &TJGdata::EntSld4;
  static constexpr auto kCount = &TJGdata::EntSld4N;
  static constexpr uint32_t kAttributes = kSolidColour;
  static constexpr auto kOperands = std::tuple{&Record::x1, &Record::y1, &Record::x2, &Record::y2,
                                               &Record::x3, &Record::y3, &Record::x4, &Record::y4};
  static constexpr TokenRule kTokenRule = TokenRule::AtLeast;
  static constexpr Outline kOutline = Outline::Corners;
  // Coinciding corners make it a three-point solid, which may be refused, or nothing
  // (ReduceSolid4).
  static bool Refuses(double x1, double y1, double x2, double y2, double x3, double y3, double x4,
                      double y4) {
    using Solid3 = EntityKind<kJwwSolid3>;
    switch (ReduceSolid4(x1, y1, x2, y2, x3, y3, x4, y4)) {
      case Solid4Shape::Nothing: return true;
      case Solid4Shape::Corners134: return Solid3::Refuses(x1, y1, x3, y3, x4, y4);
      case Solid4Shape::Corners123: return Solid3::Refuses(x1, y1, x2, y2, x3, y3);
      case Solid4Shape::Corners124: return Solid3::Refuses(x1, y1, x2, y2, x4, y4);
      case Solid4Shape::Quadrilateral: return false;
    }
    return false;
  }
  static constexpr auto kWriter = &TJGdata::S_Solid4;
};

// The four circular solids: centre, radius, flatness, tilt, start and swept angle, then a
// flag ("sc", "se") or an inner radius ("so", "sg").
template <>
struct EntityKind<kJwwSolidC> {
  using Record = TJwwEntSldC;
  static constexpr TJwwKind kCode = kJwwSolidC;
  static constexpr std::string_view kName = "circular solid";
  static constexpr std::u16string_view kWord = u"sc";
  static constexpr auto kList = &TJGdata::EntSldC;
  static constexpr auto kCount = &TJGdata::EntSldCN;
  static constexpr uint32_t kAttributes = kSolidColour;
  static constexpr auto kOperands = std::tuple{&Record::cx, &Record::cy, &Record::cr, &Record::he,
                                               &Record::ka, &Record::sa, &Record::da, &Record::fl};
  static constexpr TokenRule kTokenRule = TokenRule::AtLeast;
  static constexpr Outline kOutline = Outline::Round;
  // Codes 0, 5, 100 and -1.
  static bool Refuses(double, double, double r, double h, double, double, double, int32_t cod) {
    return NoRadiusOrFlatness(r, h) || (cod != 0 && cod != 5 && cod != 100 && cod != -1);
  }
  static constexpr auto kWriter = &TJGdata::S_SolidC;
};

template <>
struct EntityKind<kJwwSolidE> {
  using Record = TJwwEntSldC;
  static constexpr TJwwKind kCode = kJwwSolidE;
  static constexpr std::string_view kName = "circular band solid";
  static constexpr std::u16string_view kWord = u"se";
  static constexpr auto kList = &TJGdata::EntSldE;
  static constexpr auto kCount = &TJGdata::EntSldEN;
  static constexpr uint32_t kAttributes = kSolidColour | kWidth;
  static constexpr auto kOperands = EntityKind<kJwwSolidC>::kOperands;
  static constexpr TokenRule kTokenRule = TokenRule::AtLeast;
  static constexpr Outline kOutline = Outline::Round;
  // Codes 0 and 100.
  static bool Refuses(double, double, double r, double h, double, double, double, int32_t cod) {
    return NoRadiusOrFlatness(r, h) || (cod != 0 && cod != 100);
  }
  static constexpr auto kWriter = &TJGdata::S_SolidD;
};

template <>
struct EntityKind<kJwwSolidO> {
  using Record = TJwwEntSldD;
  static constexpr TJwwKind kCode = kJwwSolidO;
  static constexpr std::string_view kName = "ring solid";
  static constexpr std::u16string_view kWord = u"so";
  static constexpr auto kList = &TJGdata::EntSldO;
  static constexpr auto kCount = &TJGdata::EntSldON;
  static constexpr uint32_t kAttributes = kSolidColour;
  static constexpr auto kOperands = std::tuple{&Record::cx, &Record::cy, &Record::cr, &Record::he,
                                               &Record::ka, &Record::sa, &Record::da, &Record::ri};
  static constexpr TokenRule kTokenRule = TokenRule::AtLeast;
  static constexpr Outline kOutline = Outline::Round;
  // An inner radius strictly between zero and the outer one.
  static bool Refuses(double, double, double r, double h, double, double, double, double ri) {
    return NoRadiusOrFlatness(r, h) || ri <= kTolerance || ri >= r - kTolerance;
  }
  static constexpr auto kWriter = &TJGdata::S_SolidO;
};

template <>
struct EntityKind<kJwwSolidG> {
  using Record = TJwwEntSldD;
  static constexpr TJwwKind kCode = kJwwSolidG;
  static constexpr std::string_view kName = "gradient ring solid";
  static constexpr std::u16string_view kWord = u"sg";
  static constexpr auto kList = &TJGdata::EntSldG;
  static constexpr auto kCount = &TJGdata::EntSldGN;
  static constexpr uint32_t kAttributes = kSolidColour;
  static constexpr auto kOperands = EntityKind<kJwwSolidO>::kOperands;
  static constexpr TokenRule kTokenRule = TokenRule::AtLeast;
  static constexpr Outline kOutline = Outline::Round;
  static bool Refuses(double x, double y, double r, double h, double ka, double sa, double da,
                      double ri) {
    return EntityKind<kJwwSolidO>::Refuses(x, y, r, h, ka, sa, da, ri);
  }
  static constexpr auto kWriter = &TJGdata::S_SolidG;
};

// ---- Using the table ---------------------------------------------------------------------

inline constexpr TJwwKind kFirstKind = kJwwLine;
inline constexpr TJwwKind kLastKind = kJwwSolidG;

// The list and the count of a kind in `jg`.
template <class Kind>
auto& ListOf(TJGdata& jg) {
  return jg.*Kind::kList;
}
template <class Kind>
const auto& ListOf(const TJGdata& jg) {
  return jg.*Kind::kList;
}
template <class Kind>
int32_t& CountOf(TJGdata& jg) {
  return jg.*Kind::kCount;
}
template <class Kind>
int32_t CountOf(const TJGdata& jg) {
  return jg.*Kind::kCount;
}

// The entities of a kind that `jg` holds, EntLine[0 .. EntLineN - 1] and so on, for range-for:
//   for (const TJwwEntCircle& circle : jww::Entities<kJwwCircle>(jg)) ...
// The entry order of the whole selection is EntityOrder(jg), EntNo[0 .. EntN - 1].
template <TJwwKind Code>
auto Entities(TJGdata& jg) {
  using Kind = EntityKind<Code>;
  return CountedView(ListOf<Kind>(jg), CountOf<Kind>(jg));
}
template <TJwwKind Code>
auto Entities(const TJGdata& jg) {
  using Kind = EntityKind<Code>;
  return CountedView(ListOf<Kind>(jg), CountOf<Kind>(jg));
}
inline auto EntityOrder(TJGdata& jg) { return CountedView(jg.EntNo, jg.EntN); }
inline auto EntityOrder(const TJGdata& jg) { return CountedView(jg.EntNo, jg.EntN); }

// The number of operands after the command word.
template <class Kind>
inline constexpr int32_t kOperandCount =
    static_cast<int32_t>(std::tuple_size_v<std::remove_const_t<decltype(Kind::kOperands)>>);

// The operands a kind's command word carries (kOperandsInWord, 0 where the row gives none).
template <class Kind>
constexpr int32_t OperandsInWord() {
  if constexpr (requires { Kind::kOperandsInWord; }) {
    return Kind::kOperandsInWord;
  } else {
    return 0;
  }
}

// The tokens of a kind's line: the command word, if the kind has one, and one per operand not
// carried by the word.
template <class Kind>
inline constexpr int32_t kTokenCount =
    (Kind::kWord.empty() ? 0 : 1) + kOperandCount<Kind> - OperandsInWord<Kind>();

// The types of a kind's operands, in command order: what its primitive writer takes.
template <class Kind>
using OperandTypes = decltype(std::apply(
    [](auto... field) {
      return std::tuple<
          std::remove_cvref_t<decltype(std::declval<typename Kind::Record&>().*field)>...>{};
    },
    Kind::kOperands));

// A primitive writer that takes the kind's operands.
template <class Kind>
concept HasWriter = requires {
  Kind::kWriter;
};

// Some writer queues the kind: its operand writer, or the row's own Write.
template <class Kind>
concept Writable = HasWriter<Kind> || requires(TJGdata& jg, const typename Kind::Record& record) {
  Kind::Write(jg, record);
};

// Calls `f(record.*field)` for each operand of `record`, in command order.
template <class Kind, class Record, class F>
void ForEachOperand(Record& record, F&& f) {
  std::apply([&](auto... field) { (f(record.*field), ...); }, Kind::kOperands);
}

// Sets the operands of `record` to `values`, given in command order.
template <class Kind, class... Values>
void SetOperands(typename Kind::Record& record, const Values&... values) {
  static_assert(sizeof...(Values) == kOperandCount<Kind>, "one value per operand");
  std::apply([&](auto... field) { ((record.*field = values), ...); }, Kind::kOperands);
}

// Queues the kind's entity command for `record` with its writer.
template <class Kind>
requires Writable<Kind>
void WriteEntity(TJGdata& jg, const typename Kind::Record& record) {
  if constexpr (HasWriter<Kind>) {
    std::apply([&](auto... field) { (jg.*Kind::kWriter)(record.*field...); }, Kind::kOperands);
  } else {
    Kind::Write(jg, record);
  }
}

namespace detail {
template <class F, std::size_t... I>
void ForEachKindIn(F& f, std::index_sequence<I...>) {
  (f(EntityKind<static_cast<TJwwKind>(kFirstKind + I)>{}), ...);
}
template <class F, std::size_t... I>
bool VisitKindIn(int32_t code, F& f, std::index_sequence<I...>) {
  return ((code == kFirstKind + static_cast<int32_t>(I)
               ? (f(EntityKind<static_cast<TJwwKind>(kFirstKind + I)>{}), true)
               : false) ||
          ...);
}
using AllKinds = std::make_index_sequence<kLastKind - kFirstKind + 1>;
}  // namespace detail

// Calls `f(EntityKind<code>{})` for every kind, in kind-code order.
template <class F>
void ForEachKind(F&& f) {
  detail::ForEachKindIn(f, detail::AllKinds{});
}

// Calls `f(EntityKind<code>{})` for the kind `code`; returns false (and calls nothing) for a
// code that names no kind.
template <class F>
bool VisitKind(int32_t code, F&& f) {
  return detail::VisitKindIn(code, f, detail::AllKinds{});
}

}  // namespace jww
