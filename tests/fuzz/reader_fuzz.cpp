// libFuzzer target for the exchange-file reader: each input is written to a file and read
// with OpenTempFile, then a few writers and the echo of every entity run on what was read
// and the buffer is saved, so the reader, the writers and the platform's decoders and
// encoders all see arbitrary bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/CodePage.h"

namespace {

void RemoveWorkFolder();

// One folder per process, so parallel fuzzing jobs never share files; in memory when the
// system offers it, because saving syncs the file to disk and would dominate each run.
const std::string& WorkFolder() {
  static const std::string folder = [] {
    for (const char* base : {"/dev/shm", "/tmp"}) {
      std::string pattern = std::string(base) + "/q820_reader_fuzz_XXXXXX";
      if (::mkdtemp(pattern.data()) != nullptr) return pattern;
    }
    return std::string();
  }();
  // Registered after `folder` exists, so it runs before `folder` is destroyed.
  static const bool removedAtExit = !folder.empty() && std::atexit(RemoveWorkFolder) == 0;
  (void)removedAtExit;
  return folder;
}

void RemoveWorkFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(WorkFolder(), ignored);
}

std::u16string FilePath(const char* name) {
  const std::string& folder = WorkFolder();
  return platform::Utf8ToUtf16((folder.empty() ? std::string("/tmp") : folder) + "/" + name);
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

  jg.SaveTempFile(FilePath("JWC_TEMP.OUT"));
  return 0;
}
