// Test access to the private reading and writing state of TJGdata. Each accessor returns a
// reference to the field of the same name, so a test can read it or set it up:
// TJGdataTestAccess::w_Col(jg) = 5;
//
// The class names no test helper (its header is installed for tool authors): the member
// pointers are named in explicit template instantiations, where the language checks no
// access, and each instantiation defines a friend function that hands its pointer out.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "jwwgaibu/JwwGaibu.h"

namespace q820_test_access {

// Ties one tag type to one member pointer. The pointer is a template argument, not a run-time
// value, so the explicit instantiation is the one place that has to name the private member. The
// second parameter takes its type from the tag, so the compiler rejects a member whose type
// differs from the one the tag declares.
template <class Tag, typename Tag::Pointer member>
struct Expose {
  // Being defined inside the class, this gives the namespace a new ordinary overload with each
  // instantiation. The tag object carries no data: its type alone picks the overload, and the
  // result is the constant given as the template argument.
  friend typename Tag::Pointer Get(Tag) { return member; }
};

// The tag has to declare the friend as well: lookup by argument searches the tag's own friends,
// and Expose is not among its associated classes, so the definition alone would not be found. Both
// stand in the same namespace and therefore name one function. The instantiation comes last
// because it needs the finished tag.
#define Q820_TEST_ACCESS(name, type) \
  struct name##_tag {                \
    using Pointer = type;            \
    friend Pointer Get(name##_tag);  \
  };                                 \
  template struct Expose<name##_tag, &TJGdata::name>;

// The second argument has to be the member's exact type, so a field that changes from bool to
// int32_t stops the build here. A new field needs a line in this list and an accessor in
// TJGdataTestAccess.
Q820_TEST_ACCESS(w_FlgLGrp, bool TJGdata::*)
Q820_TEST_ACCESS(w_FlgLay, bool TJGdata::*)
Q820_TEST_ACCESS(w_FlgCol, bool TJGdata::*)
Q820_TEST_ACCESS(w_FlgLtp, bool TJGdata::*)
Q820_TEST_ACCESS(w_FlgWid, bool TJGdata::*)
Q820_TEST_ACCESS(w_FlgMjs, bool TJGdata::*)
Q820_TEST_ACCESS(w_FlgMbs, bool TJGdata::*)
Q820_TEST_ACCESS(w_FlgFont, bool TJGdata::*)
Q820_TEST_ACCESS(w_FlgPCol, bool TJGdata::*)
Q820_TEST_ACCESS(w_FlgSCol, bool TJGdata::*)
Q820_TEST_ACCESS(w_IPNo, int32_t TJGdata::*)
Q820_TEST_ACCESS(w_LGrp, int32_t TJGdata::*)
Q820_TEST_ACCESS(w_Lay, int32_t TJGdata::*)
Q820_TEST_ACCESS(w_Col, int32_t TJGdata::*)
Q820_TEST_ACCESS(w_Ltp, int32_t TJGdata::*)
Q820_TEST_ACCESS(w_Wid, int32_t TJGdata::*)
Q820_TEST_ACCESS(w_Mjs, int32_t TJGdata::*)
Q820_TEST_ACCESS(w_MjsW, double TJGdata::*)
Q820_TEST_ACCESS(w_MjsH, double TJGdata::*)
Q820_TEST_ACCESS(w_MjsD, double TJGdata::*)
Q820_TEST_ACCESS(w_MjsC, int32_t TJGdata::*)
Q820_TEST_ACCESS(w_Mbs, int32_t TJGdata::*)
Q820_TEST_ACCESS(w_Font, std::u16string TJGdata::*)
Q820_TEST_ACCESS(w_Attr, int32_t TJGdata::*)
Q820_TEST_ACCESS(w_CrvNo, int32_t TJGdata::*)
Q820_TEST_ACCESS(w_CrvFl, bool TJGdata::*)
Q820_TEST_ACCESS(w_DimFl, bool TJGdata::*)
Q820_TEST_ACCESS(w_PtCol, int32_t TJGdata::*)
Q820_TEST_ACCESS(w_SlCol, int32_t TJGdata::*)
Q820_TEST_ACCESS(ParseTempLine, void (TJGdata::*)(std::u16string_view))
#undef Q820_TEST_ACCESS

}  // namespace q820_test_access

struct TJGdataTestAccess {
  // The unqualified call to Get is found through the tag's namespace, although this struct stands
  // outside it. The return type auto& keeps the field itself; plain auto would give a copy, and a
  // test could no longer set the field up.
  static auto& w_FlgLGrp(TJGdata& jg) { return jg.*Get(q820_test_access::w_FlgLGrp_tag{}); }
  static auto& w_FlgLay(TJGdata& jg) { return jg.*Get(q820_test_access::w_FlgLay_tag{}); }
  static auto& w_FlgCol(TJGdata& jg) { return jg.*Get(q820_test_access::w_FlgCol_tag{}); }
  static auto& w_FlgLtp(TJGdata& jg) { return jg.*Get(q820_test_access::w_FlgLtp_tag{}); }
  static auto& w_FlgWid(TJGdata& jg) { return jg.*Get(q820_test_access::w_FlgWid_tag{}); }
  static auto& w_FlgMjs(TJGdata& jg) { return jg.*Get(q820_test_access::w_FlgMjs_tag{}); }
  static auto& w_FlgMbs(TJGdata& jg) { return jg.*Get(q820_test_access::w_FlgMbs_tag{}); }
  static auto& w_FlgFont(TJGdata& jg) { return jg.*Get(q820_test_access::w_FlgFont_tag{}); }
  static auto& w_FlgPCol(TJGdata& jg) { return jg.*Get(q820_test_access::w_FlgPCol_tag{}); }
  static auto& w_FlgSCol(TJGdata& jg) { return jg.*Get(q820_test_access::w_FlgSCol_tag{}); }
  // Each accessor reaches a single field: assigning through w_Col leaves w_FlgCol as it was, so a
  // test that needs both in a given state sets both.
  static auto& w_IPNo(TJGdata& jg) { return jg.*Get(q820_test_access::w_IPNo_tag{}); }
  static auto& w_LGrp(TJGdata& jg) { return jg.*Get(q820_test_access::w_LGrp_tag{}); }
  static auto& w_Lay(TJGdata& jg) { return jg.*Get(q820_test_access::w_Lay_tag{}); }
  static auto& w_Col(TJGdata& jg) { return jg.*Get(q820_test_access::w_Col_tag{}); }
  static auto& w_Ltp(TJGdata& jg) { return jg.*Get(q820_test_access::w_Ltp_tag{}); }
  static auto& w_Wid(TJGdata& jg) { return jg.*Get(q820_test_access::w_Wid_tag{}); }
  static auto& w_Mjs(TJGdata& jg) { return jg.*Get(q820_test_access::w_Mjs_tag{}); }
  static auto& w_MjsW(TJGdata& jg) { return jg.*Get(q820_test_access::w_MjsW_tag{}); }
  static auto& w_MjsH(TJGdata& jg) { return jg.*Get(q820_test_access::w_MjsH_tag{}); }
  static auto& w_MjsD(TJGdata& jg) { return jg.*Get(q820_test_access::w_MjsD_tag{}); }
  static auto& w_MjsC(TJGdata& jg) { return jg.*Get(q820_test_access::w_MjsC_tag{}); }
  static auto& w_Mbs(TJGdata& jg) { return jg.*Get(q820_test_access::w_Mbs_tag{}); }
  static auto& w_Font(TJGdata& jg) { return jg.*Get(q820_test_access::w_Font_tag{}); }
  static auto& w_Attr(TJGdata& jg) { return jg.*Get(q820_test_access::w_Attr_tag{}); }
  static auto& w_CrvNo(TJGdata& jg) { return jg.*Get(q820_test_access::w_CrvNo_tag{}); }
  static auto& w_CrvFl(TJGdata& jg) { return jg.*Get(q820_test_access::w_CrvFl_tag{}); }
  static auto& w_DimFl(TJGdata& jg) { return jg.*Get(q820_test_access::w_DimFl_tag{}); }
  static auto& w_PtCol(TJGdata& jg) { return jg.*Get(q820_test_access::w_PtCol_tag{}); }
  static auto& w_SlCol(TJGdata& jg) { return jg.*Get(q820_test_access::w_SlCol_tag{}); }

  // Hands one line to the reader's private line parser, as OpenTempFile does for each line.
  static void ParseTempLine(TJGdata& jg, std::u16string_view line) {
    (jg.*Get(q820_test_access::ParseTempLine_tag{}))(line);
  }
};
