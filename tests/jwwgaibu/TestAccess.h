// Test access to the private reading and writing state of TJGdata (the class names this
// struct as its friend). Each accessor returns a reference to the field of the same name, so
// a test can read it or set it up:  TJGdataTestAccess::w_Col(jg) = 5;
#pragma once

#include <string_view>

#include "jwwgaibu/JwwGaibu.h"

struct TJGdataTestAccess {
#define Q820_TEST_ACCESS(field) \
  static auto& field(TJGdata& jg) { return jg.field; }

  Q820_TEST_ACCESS(w_FlgLGrp)
  Q820_TEST_ACCESS(w_FlgLay)
  Q820_TEST_ACCESS(w_FlgCol)
  Q820_TEST_ACCESS(w_FlgLtp)
  Q820_TEST_ACCESS(w_FlgWid)
  Q820_TEST_ACCESS(w_FlgMjs)
  Q820_TEST_ACCESS(w_FlgMbs)
  Q820_TEST_ACCESS(w_FlgFont)
  Q820_TEST_ACCESS(w_FlgPCol)
  Q820_TEST_ACCESS(w_FlgSCol)
  Q820_TEST_ACCESS(w_IPNo)
  Q820_TEST_ACCESS(w_LGrp)
  Q820_TEST_ACCESS(w_Lay)
  Q820_TEST_ACCESS(w_Col)
  Q820_TEST_ACCESS(w_Ltp)
  Q820_TEST_ACCESS(w_Wid)
  Q820_TEST_ACCESS(w_Mjs)
  Q820_TEST_ACCESS(w_MjsW)
  Q820_TEST_ACCESS(w_MjsH)
  Q820_TEST_ACCESS(w_MjsD)
  Q820_TEST_ACCESS(w_MjsC)
  Q820_TEST_ACCESS(w_Mbs)
  Q820_TEST_ACCESS(w_Font)
  Q820_TEST_ACCESS(w_Attr)
  Q820_TEST_ACCESS(w_CrvNo)
  Q820_TEST_ACCESS(w_CrvFl)
  Q820_TEST_ACCESS(w_DimFl)
  Q820_TEST_ACCESS(w_PtCol)
  Q820_TEST_ACCESS(w_SlCol)
#undef Q820_TEST_ACCESS

  // Hands one line to the reader's private line parser, as OpenTempFile does for each line.
  static void ParseTempLine(TJGdata& jg, std::u16string_view line) { jg.ParseTempLine(line); }
};
