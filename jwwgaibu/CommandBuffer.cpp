// The output side of the exchange: the command buffer, the attribute commands with their
// change-only rule, the header echo commands, and writing the buffer over the exchange file.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "common/MyFunc.h"
#include "jwwgaibu/EntityRules.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"

namespace {

// Layer groups and layers are written in upper-case hexadecimal without leading zeros; a
// negative value as its 32-bit two's complement (eight digits).
std::u16string HexText(int32_t v) {
  static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  auto u = static_cast<uint32_t>(v);
  std::u16string text;
  do {
    text.insert(text.begin(), kDigits[u % 16]);
    u /= 16;
  } while (u != 0);
  return text;
}

// The change-only rule of every attribute command: the line is queued when the first-use flag
// is set or the value differs from the last one written; the value is then recorded and the
// flag cleared. `makeLine` is called only when the line is queued. Returns whether it was.
template <class V, class MakeLine>
bool QueueOnChange(TJGdata& jg, bool& firstUse, V& lastWritten, const V& value, MakeLine makeLine) {
  if (!firstUse && value == lastWritten) return false;
  jg.SendMem(makeLine());
  lastWritten = value;
  firstUse = false;
  return true;
}

}  // namespace

// ---- The buffer ------------------------------------------------------------------------

void TJGdata::SendMem(const std::u16string& s) { QueueCommand(s); }

void TJGdata::QueueCommand(std::u16string_view s) {
  // Without CR and LF: each command is one line of the file.
  t_Mem.Set(jww::AddToCount(t_Mem, t_MemN), s);
}

void TJGdata::QueueAsciiCommand(std::string_view s) {
  t_Mem.SetAscii(jww::AddToCount(t_Mem, t_MemN), s);
}

void TJGdata::StopJwwGaibu() {
  t_MemN = 0;
  t_Mem.Clear();
}

namespace {

// The bytes of the exchange file that the queue makes (each line followed by CR LF, in UTF-8
// with its mark when MojiCode, else the ANSI code page), handed to `sink` piece by piece.
bool EncodeQueue(const TJGdata& jg, const platform::EncodedPieceSink& sink) {
  const platform::TextEncoding encoding =
      jg.MojiCode ? platform::TextEncoding::Utf8 : platform::TextEncoding::Ansi;
  if (jg.t_MemN <= 0) {
    // An empty run still answers the host: "hq" alone tells it there is nothing to draw.
    return platform::EncodeLines(
        1,
        [](std::size_t) {
          return platform::SavedLine{true, "hq", {}};
        },
        encoding, sink);
  }
  const int32_t count = jww::ReadableCount(jg.t_MemN, jg.t_Mem);
  return platform::EncodeLines(
      static_cast<std::size_t>(count),
      [&jg](std::size_t i) { return jg.t_Mem.HeldAt(static_cast<int32_t>(i)); }, encoding, sink);
}

}  // namespace

bool TJGdata::SaveTempFile(const std::u16string& fn) {
  saveFailed_ = !platform::SaveFile(fn, [this](platform::FileWriter& out) {
    return EncodeQueue(*this, [&out](std::string_view piece) { return out.Write(piece); });
  });
  return false;
}

std::string TJGdata::SaveTempData() const {
  std::string bytes;
  EncodeQueue(*this, [&bytes](std::string_view piece) {
    bytes.append(piece);
    return true;
  });
  return bytes;
}

// ---- Header echo commands --------------------------------------------------------------

void TJGdata::S_Comment(const std::u16string& s) { SendMem(u"h#" + s); }

void TJGdata::S_Area() {
  SendMem(u"hn " + FloatToText(AreaX1) + u' ' + FloatToText(AreaY1) + u' ' + FloatToText(AreaX2) +
          u' ' + FloatToText(AreaY2));
}

// ---- Attribute commands ----------------------------------------------------------------

void TJGdata::S_LGrp(int32_t lgrp) {
  // After a group command the next layer command is written whatever its value, so every
  // group command is followed by the layer it means.
  if (QueueOnChange(*this, w_FlgLGrp, w_LGrp, lgrp, [&] { return u"lg" + HexText(lgrp); })) {
    w_FlgLay = true;
  }
}

void TJGdata::S_Lay(int32_t lay) {
  QueueOnChange(*this, w_FlgLay, w_Lay, lay, [&] { return u"ly" + HexText(lay); });
}

void TJGdata::S_Col(int32_t col, int32_t mode) {
  if (mode == 1) col = GetColorItems(col);
  if (QueueOnChange(*this, w_FlgCol, w_Col, col, [&] { return u"lc" + IntToText(col); })) {
    w_FlgSCol = false;
  }
}

void TJGdata::S_Ltp(int32_t ltp, int32_t mode) {
  if (mode == 1) ltp = GetLtypeItems(ltp);
  QueueOnChange(*this, w_FlgLtp, w_Ltp, ltp, [&] { return u"lt" + IntToText(ltp); });
}

void TJGdata::S_Wid(int32_t wid) {
  if (!WidF) return;  // the host's file carried no width, so it expects none back
  wid = WidthOrCurrent(wid);
  QueueOnChange(*this, w_FlgWid, w_Wid, wid, [&] { return u"lw" + IntToText(wid); });
}

void TJGdata::S_Mjs(int32_t mjs, double mw, double mh, double md, int32_t col, int32_t mode) {
  const TextTypeArgs t = TextTypeOrCurrent(mjs, mw, mh, md, col, mode);
  const bool freeTypeChanged =
      t.mjs == 0 && (t.mw != w_MjsW || t.mh != w_MjsH || t.md != w_MjsD || t.col != w_MjsC);
  if (!w_FlgMjs && t.mjs == w_Mjs && !freeTypeChanged) return;
  if (t.mjs == 0) {
    SendMem(u"cn0 " + FloatToText(t.mw) + u' ' + FloatToText(t.mh) + u' ' + FloatToText(t.md) +
            u' ' + IntToText(t.col));
    w_MjsW = t.mw;
    w_MjsH = t.mh;
    w_MjsD = t.md;
    w_MjsC = t.col;
  } else {
    SendMem(u"cn" + IntToText(t.mjs));  // a numbered type carries its own sizes and colour
  }
  w_Mjs = t.mjs;
  w_FlgMjs = false;
}

void TJGdata::S_Mjs(int32_t mjs) {
  // The free type takes the host's current free-type sizes and colour: a type 0 with no sizes
  // would write characters of size 0.
  S_Mjs(mjs, CurMjsW, CurMjsH, CurMjsD, CurMjsC, 0);
}

void TJGdata::S_Mbs(int32_t mbs) {
  mbs = jww::TextSettingInRange(mbs);
  QueueOnChange(*this, w_FlgMbs, w_Mbs, mbs, [&] { return u"cc" + IntToText(mbs); });
}

void TJGdata::S_Font(const std::u16string& fnt) {
  const std::u16string font = FontOrCurrent(fnt);
  // The quote keeps a font name with blanks in one token when the host reads it back.
  QueueOnChange(*this, w_FlgFont, w_Font, font, [&] { return u"cn\"$" + font; });
}

void TJGdata::S_PCol(int32_t col, int32_t mode) {
  if (mode == 1) col = GetColorItems(col);
  QueueOnChange(*this, w_FlgPCol, w_PtCol, col, [&] { return u"pn" + IntToText(col); });
}

// The solid colour is line colour 10 with the 24-bit colour value as its operand, so it is
// also written when the line colour in force is not 10.
void TJGdata::S_SCol(int32_t col) {
  col = jww::SolidColourInRange(col);
  if (!w_FlgCol && w_Col == 10 && !w_FlgSCol && col == w_SlCol) return;
  SendMem(u"lc10 " + IntToText(col));
  w_SlCol = col;
  w_FlgSCol = false;
  w_Col = 10;
  w_FlgCol = false;
}

// Unlike S_SCol, this neither tests nor sets the line-colour state.
void TJGdata::S_SColRGB(int32_t r, int32_t g, int32_t b) {
  const int32_t v = jww::SolidColourFromRGB(r, g, b);
  QueueOnChange(*this, w_FlgSCol, w_SlCol, v, [&] { return u"lc10 " + IntToText(v); });
}

// ---- Entity flags ----------------------------------------------------------------------

// The flags apply to the one entity that follows, so they are queued before every entity
// that carries them and never suppressed. Bits 1, 2, 4, 8 and 16 stand for flags z1 to z5.
void TJGdata::S_Attr(int32_t att) {
  const int32_t flags = jww::EntityFlagBits(att);
  if (flags & 1) SendMem(u"z1");
  if (flags & 2) SendMem(u"z2");
  if (flags & 4) SendMem(u"z3");
  if (flags & 8) SendMem(u"z4");
  if (flags & 16) SendMem(u"z5");
}

void TJGdata::S_Attr(bool at1, bool at2, bool at3, bool at4, bool at5) {
  S_Attr((at1 ? 1 : 0) | (at2 ? 2 : 0) | (at3 ? 4 : 0) | (at4 ? 8 : 0) | (at5 ? 16 : 0));
}

void TJGdata::S_Attr(int32_t at1, int32_t at2, int32_t at3, int32_t at4, int32_t at5) {
  S_Attr(at1 != 0, at2 != 0, at3 != 0, at4 != 0, at5 != 0);
}
