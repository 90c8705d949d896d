// Going through the entities of a drawing in the order the host draws them.
#pragma once

#include <cstdint>

#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"

namespace tools {

// Calls visit(position, kind, record) for every entity of `jg` in index order, the order in
// which the host draws them; `position` is the entry's position in EntNo, `kind` the kind's
// description (jww::EntityKind). An index entry that names no stored record is skipped.
template <class Visit>
void ForEachEntityAt(const TJGdata& jg, Visit&& visit) {
  const int32_t entries = jww::ReadableCount(jg.EntN, jg.EntNo);
  for (int32_t p = 0; p < entries; ++p) {
    const TJwwEntNo entry = jg.EntNo[p];
    jww::VisitKind(entry.yn, [&](auto kind) {
      using Kind = decltype(kind);
      const auto& list = jww::ListOf<Kind>(jg);
      if (entry.no >= 0 && entry.no < jww::ReadableCount(jww::CountOf<Kind>(jg), list)) {
        visit(p, kind, list[entry.no]);
      }
    });
  }
}

// The same without the position.
template <class Visit>
void ForEachEntity(const TJGdata& jg, Visit&& visit) {
  ForEachEntityAt(jg, [&](int32_t, auto kind, const auto& e) { visit(kind, e); });
}

}  // namespace tools
