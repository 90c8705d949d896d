// TJGdata::StoreEntity, the one way the reader and the appenders store a new entity. Internal
// to the library: not installed.
#pragma once

#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"

// Stores a new entity of kind `Code` the way every received or appended entity is stored: an
// EntNo entry (kind, index), the count raised by one, the list grown by a block of 1000 when
// the count reaches 1 mod 1000, `att` filled from the attributes in force (SetEntAttr), and
// the kind's own colour from the state in force: the point colour for points and markers, the
// solid colour for solids (SetNewRecordAttributes, which the reader also gives the records it
// hands on without storing them). Returns the new record, owned by the list; the caller sets the
// operands.
template <TJwwKind Code>
typename jww::EntityKind<Code>::Record& TJGdata::StoreEntity() {
  using Kind = jww::EntityKind<Code>;
  int32_t& count = jww::CountOf<Kind>(*this);
  auto& list = jww::ListOf<Kind>(*this);
  const int32_t position = jww::AddToCount(list, count);
  SetEntNo(Code, position);
  auto& record = list[position];
  SetNewRecordAttributes<Code>(record);
  return record;
}

template <TJwwKind Code>
void TJGdata::SetNewRecordAttributes(typename jww::EntityKind<Code>::Record& record) {
  using Kind = jww::EntityKind<Code>;
  SetEntAttr(record.att);
  if constexpr ((Kind::kAttributes & jww::kPointColour) != 0) record.att.Col = w_PtCol;
  if constexpr ((Kind::kAttributes & jww::kSolidColour) != 0) record.Color = w_SlCol;
}
