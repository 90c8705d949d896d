// Helpers over the exchange library's data shared by the test programs of the library and
// the layers above it: lines read into a TJGdata, the commands it has queued, and records of
// any entity kind as text. Files and folders: TestFiles.h.
#pragma once

#include <ostream>
#include <string>
#include <type_traits>
#include <vector>

#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"

namespace testsupport {

// Reads `lines` into `jg` as OpenTempData reads a file holding them, each ended by CR LF
// (UTF-16, so any text without a line break arrives as it is; MojiCode becomes false). Like
// every read it adds to what `jg` holds: lines read in several calls are read as one file
// (ReadReport aside, which each read starts afresh).
void ReadLines(TJGdata& jg, const std::vector<std::u16string>& lines);

// The commands queued in `jg`, in order.
std::vector<std::u16string> Queued(const TJGdata& jg);

// Every field of a record, as text: records whose fields are alike give equal descriptions
// (at the precision of 17 digits DescribeEntities writes with, every double shows exactly),
// and a failing comparison shows the field that differs. The kind's name and operands
// come first, in command order, so the text reads like the line the host writes; then the
// fields the record keeps beside its operands and the attributes:
//   circle 1 2 3 att(ip0 lg1 ly2 col3 lt4 lw5 z0)
//   line 0 0 10 0 crv1 att(...)
//   text 0 5 1 1 0 [AB] cn3 cc1 size(2.5 3 0.5) font[<F>] att(...)
//   two-point solid 0 0 1 1 colour255 att(...)
//   dimension {line ...} {text ...} att(...)
// Texts are UTF-8 in brackets; numbers are written with the stream's precision.
template <class Kind>
void DescribeRecord(std::ostream& out, const typename Kind::Record& record);

// The entity order of `jg`, one entry a line: its position, its index in its kind's list
// and the record there ("#0 at 2: circle 1 2 3 att(...)"). A code no kind has, or an index
// outside its kind's list, is said so.
std::string DescribeEntities(const TJGdata& jg);

// ---- Implementation ----------------------------------------------------------------------

namespace detail {
void DescribeText(std::ostream& out, const std::u16string& text);  // UTF-8 in brackets
void DescribeAttributes(std::ostream& out, const TJwwEntAttr& att);
}  // namespace detail

template <class Kind>
void DescribeRecord(std::ostream& out, const typename Kind::Record& record) {
  out << Kind::kName;
  if constexpr (Kind::kCode == kJwwDim) {
    // Its operands are the two records of its line and its value.
    out << " {";
    DescribeRecord<jww::EntityKind<kJwwLine>>(out, record.lin);
    out << "} {";
    DescribeRecord<jww::EntityKind<kJwwText>>(out, record.txt);
    out << '}';
  }
  jww::ForEachOperand<Kind>(record, [&out](const auto& operand) {
    if constexpr (std::is_same_v<std::decay_t<decltype(operand)>, std::u16string>) {
      out << ' ';
      detail::DescribeText(out, operand);
    } else {
      out << ' ' << operand;
    }
  });
  if constexpr (requires { record.CrvNo; }) out << " crv" << record.CrvNo;
  if constexpr (requires { record.Color; }) out << " colour" << record.Color;
  if constexpr (requires { record.cn; }) {
    out << " cn" << record.cn << " cc" << record.cc << " size(" << record.mw << ' ' << record.mh
        << ' ' << record.md << ") font";
    detail::DescribeText(out, record.fo);
  }
  out << ' ';
  detail::DescribeAttributes(out, record.att);
}

}  // namespace testsupport
