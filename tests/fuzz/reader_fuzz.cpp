// libFuzzer target for the exchange-file reader: each input is written to a file and read
// with OpenTempFile, then a few writers run and the buffer is saved and read back, so the
// reader, the writers and the platform's decoders and encoders all see arbitrary bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/CodePage.h"

namespace {

// One folder per process, so parallel fuzzing jobs never share files.
const std::string& WorkFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/q820_reader_fuzz_XXXXXX";
    const char* made = ::mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  return folder;
}

std::u16string FilePath(const char* name) {
  return platform::Utf8ToUtf16(WorkFolder() + "/" + name);
}

bool WriteFile(const std::u16string& path, const uint8_t* data, size_t size) {
  FILE* f = std::fopen(platform::Utf16ToUtf8(path).c_str(), "wb");
  if (!f) return false;
  const bool ok = std::fwrite(data, 1, size, f) == size;
  return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::u16string input = FilePath("JWC_TEMP.TXT");
  if (!WriteFile(input, data, size)) return 0;

  TJGdata jg;
  jg.OpenTempFile(input);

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

  const std::u16string output = FilePath("JWC_TEMP.OUT");
  jg.SaveTempFile(output);
  TJGdata again;
  again.OpenTempFile(output);
  return 0;
}
