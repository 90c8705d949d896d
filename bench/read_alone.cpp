// The reader alone on one file, for bench/read_table.sh to time and measure:
//   read_alone stream FILE   the streaming reader, storing nothing: every entity passes by
//   read_alone open FILE     OpenTempFile, storing every entity
// Prints the entities read and the lines, so that the work cannot be left out.
#include <cstdio>
#include <string>
#include <string_view>

#include "jwwgaibu/JwwGaibu.h"
#include "platform/CodePage.h"

int main(int argc, char** argv) {
  const std::string_view mode = argc == 3 ? argv[1] : "";
  if (mode != "stream" && mode != "open") {
    std::fprintf(stderr, "usage: read_alone stream|open FILE\n");
    return 64;
  }
  const std::u16string path = platform::Utf8ToUtf16(argv[2]);
  TJGdata jg;
  int64_t entities = 0;
  if (mode == "stream") {
    jg.StreamTempFile(path, [&entities](const jww::ReadEntity&) { ++entities; });
  } else {
    jg.OpenTempFile(path);
    entities = jg.EntN;
  }
  if (jg.ReadReport().result != jww::ReadResult::Read) return 1;
  std::printf("%lld entities, %d lines\n", static_cast<long long>(entities), jg.ReadReport().lines);
  return 0;
}
