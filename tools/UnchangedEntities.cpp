/*
 * Tells which output entities also occur in the input, regardless of order. UnchangedEntries files
 * the input's entries under EntityHash, then looks up each output entity's hash and lets
 * SameEntity decide among the candidates. The hash may cover less than SameEntity compares, but
 * never more, or equal entities would be missed.
 */
#include "tools/UnchangedEntities.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>
#include <unordered_map>

#include "jwwgaibu/EntityKinds.h"
#include "tools/EntityWalk.h"

namespace tools {
namespace {

bool SameLayerAndFlags(const TJwwEntAttr& a, const TJwwEntAttr& b) {
  return a.LGrp == b.LGrp && a.Lay == b.Lay && a.Attr == b.Attr;
}

template <class Kind>
bool SameEntity(const typename Kind::Record& a, const typename Kind::Record& b) {
  // A dimension has no operand list of its own here: its line and text parts are compared by the
  // other branch.
  if constexpr (Kind::kCode == kJwwDim) {
    return SameLayerAndFlags(a.att, b.att) && SameEntity<jww::EntityKind<kJwwLine>>(a.lin, b.lin) &&
           SameEntity<jww::EntityKind<kJwwText>>(a.txt, b.txt);
  } else {
    constexpr uint32_t carried = Kind::kAttributes;
    // Operands must match exactly, with no tolerance.
    bool same =
        SameLayerAndFlags(a.att, b.att) &&
        std::apply([&](auto... field) { return ((a.*field == b.*field) && ...); }, Kind::kOperands);
    // A kind that carries any attribute at all has its colour compared.
    if constexpr (carried != 0) same = same && a.att.Col == b.att.Col;
    if constexpr ((carried & jww::kLineType) != 0) same = same && a.att.Ltp == b.att.Ltp;
    if constexpr ((carried & jww::kWidth) != 0) same = same && a.att.Wid == b.att.Wid;
    if constexpr ((carried & jww::kSolidColour) != 0) same = same && a.Color == b.Color;
    if constexpr ((carried & jww::kTextType) != 0) {
      same = same && a.cc == b.cc && a.cn == b.cn && a.mw == b.mw && a.mh == b.mh && a.md == b.md &&
             a.fo == b.fo;
    }
    return same;
  }
}

// A hash of an entity's kind and position, equal for entities SameEntity finds the same.
uint64_t Mix(uint64_t hash, double v) {
  // The two zeros differ in their sign bit, so they would hash apart though == finds them equal.
  if (v == 0) v = 0;  // -0 equals 0
  uint64_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return (hash ^ bits) * 0x100000001b3ull;
}

template <class Kind>
uint64_t EntityHash(const typename Kind::Record& e) {
  uint64_t hash = 0xcbf29ce484222325ull ^ static_cast<uint64_t>(Kind::kCode);
  if constexpr (Kind::kCode == kJwwDim) {
    // Dimensions differing only in text share a hash; SameEntity separates them.
    for (const double v : {e.lin.x1, e.lin.y1, e.lin.x2, e.lin.y2}) hash = Mix(hash, v);
  } else {
    jww::ForEachOperand<Kind>(e, [&](const auto& field) {
      if constexpr (std::is_arithmetic_v<std::remove_cvref_t<decltype(field)>>) {
        hash = Mix(hash, static_cast<double>(field));
      }
    });
  }
  return hash;
}

}  // namespace

std::vector<bool> UnchangedEntries(const TJGdata& input, const TJGdata& output) {
  std::unordered_multimap<uint64_t, TJwwEntNo> inputEntities;
  ForEachEntityAt(input, [&](int32_t p, auto kind, const auto& e) {
    inputEntities.emplace(EntityHash<decltype(kind)>(e), input.EntNo[p]);
  });
  // Entries the walk below does not visit stay false.
  std::vector<bool> unchanged(
      static_cast<std::size_t>(jww::ReadableCount(output.EntN, output.EntNo)));
  ForEachEntityAt(output, [&](int32_t p, auto kind, const auto& e) {
    using Kind = decltype(kind);
    const auto [first, last] = inputEntities.equal_range(EntityHash<Kind>(e));
    // A match is not used up: one input line given back twice marks both copies unchanged.
    unchanged[static_cast<std::size_t>(p)] = std::any_of(first, last, [&](const auto& candidate) {
      const TJwwEntNo entry = candidate.second;
      // The kind is checked first because entry.no indexes the list of the entry's own kind, and
      // hashes of different kinds can collide.
      return entry.yn == Kind::kCode && SameEntity<Kind>(jww::ListOf<Kind>(input)[entry.no], e);
    });
  });
  return unchanged;
}

}  // namespace tools
