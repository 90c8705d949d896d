// One description of each entity kind: its kind code, its list and count in TJGdata, its
// command word, the attributes it carries, and its operands in command order. The reader,
// the appenders, the echo writers, the data model and the drawing tools all take these facts
// from here, so adding or changing a kind is one edit in this file.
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
//   kWriter      the primitive writer taking kOperands (absent for a dimension and a block,
//                which the walks never echo)
#pragma once

#include <cstdint>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "jwwgaibu/JwwGaibu.h"

namespace jww {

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
  static constexpr auto kWriter = &TJGdata::S_Arc;
};

template <>
struct EntityKind<kJwwText> {
  using Record = TJwwEntText;
  static constexpr TJwwKind kCode = kJwwText;
  static constexpr std::string_view kName = "text";
  static constexpr std::u16string_view kWord = kTextWords[0];  // by its number: kTextWords
  static constexpr auto kList = &TJGdata::EntText;
  static constexpr auto kCount = &TJGdata::EntTextN;
  static constexpr uint32_t kAttributes = kTextType;
  static constexpr auto kOperands = std::tuple{&Record::no, &Record::x1, &Record::y1,
                                               &Record::x2, &Record::y2, &Record::st};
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
  static constexpr auto kOperands = std::tuple{&Record::x1, &Record::y1, &Record::x2,
                                               &Record::y2, &Record::x3, &Record::y3};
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
  static constexpr auto kOperands =
      std::tuple{&Record::x1, &Record::y1, &Record::x2, &Record::y2,
                 &Record::x3, &Record::y3, &Record::x4, &Record::y4};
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
  static constexpr auto kOperands =
      std::tuple{&Record::cx, &Record::cy, &Record::cr, &Record::he,
                 &Record::ka, &Record::sa, &Record::da, &Record::fl};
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
  static constexpr auto kOperands =
      std::tuple{&Record::cx, &Record::cy, &Record::cr, &Record::he,
                 &Record::ka, &Record::sa, &Record::da, &Record::ri};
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

template <class Kind>
concept HasWriter = requires { Kind::kWriter; };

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

// Queues the kind's entity command for `record` with its primitive writer.
template <class Kind>
  requires HasWriter<Kind>
void WriteEntity(TJGdata& jg, const typename Kind::Record& record) {
  std::apply([&](auto... field) { (jg.*Kind::kWriter)(record.*field...); }, Kind::kOperands);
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
