// libFuzzer target for the exchange-file reader: each input is read from memory as the
// contents of an exchange file, then a few writers and the echo of every entity run on what
// was read and the queued commands are encoded as the saved file would be, so the reader,
// the writers and the platform's decoders and encoders all see arbitrary bytes. Nothing
// touches the disk.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/TextFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TJGdata jg;
  jg.OpenTempData(std::string_view(reinterpret_cast<const char*>(data), size));

  // Write back what was read, with values taken from the input.
  jg.S_Init();
  jg.S_LGrp(jg.CurLGrp);
  jg.S_Lay(jg.CurLay);
  jg.S_Col(jg.CurCol, 1);
  jg.S_Ltp(jg.CurLtp, 1);
  jg.S_Wid(jg.CurWid);
  jg.S_Mjs(jg.CurMjs, jg.CurMjsW, jg.CurMjsH, jg.CurMjsD, jg.CurMjsC, 1);
  jg.S_Font(jg.CurFont);
  jg.S_Comment(jg.ZumenFile);
  jg.S_Area();
  if (jg.EntLineN > 0) {
    const TJwwEntLine& l = jg.EntLine[0];
    jg.S_Attr(l.att.Attr);
    jg.S_Line(l.x1, l.y1, l.x2, l.y2);
    jg.S_Dim(l.x1, l.y1, l.x2, l.y2, l.x1, l.y1, l.x2 - l.x1, l.y2 - l.y1, u"");
    jg.S_Solid4(l.x1, l.y1, l.x2, l.y2, l.x2, l.y1, l.x1, l.y2);
  }
  if (jg.EntTextN > 0) {
    const TJwwEntText& t = jg.EntText[0];
    jg.S_Text(t.no, t.x1, t.y1, t.x2, t.y2, t.st);
  }
  jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);

  const auto encoding = jg.MojiCode ? platform::TextEncoding::Utf8 : platform::TextEncoding::Ansi;
  platform::EncodeLines(
      static_cast<std::size_t>(jg.t_MemN),
      [&jg](std::size_t i) { return jg.t_Mem.HeldAt(static_cast<int32_t>(i)); }, encoding,
      [](std::string_view) { return true; });
  return 0;
}
