// libFuzzer target for the settings file: each input is q731.dat beside a fixed exchange
// file holding one line and both indicated points, and the tool runs as q820-batch runs it,
// so whatever the settings reader accepts also drives the checks, the dimension run and the
// saving of both files.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/FuzzFolder.h"

namespace {

constexpr std::string_view kExchangeFile =
    "hs 100 100 50 1 1 1 1 1 1 1 1 1 1 1 1 1\r\n"
    "hcw 2 2.5 3 4 5 6 7 8 9 10\r\nhch 2 2.5 3 4 5 6 7 8 9 10\r\n"
    "hcd 0 0 0 0.5 0.5 0.5 1 1 1 1\r\nhcc 1 1 2 2 2 2 2 2 2 2\r\n"
    "lg1\r\nly2\r\nlc3\r\nlt1\r\ncn1\r\n"
    "hp1 0 0\r\nhp2 -800 600\r\nhp3 -1500 2500\r\n"
    "lg1\r\nly0\r\nlc2\r\nlt1\r\n 0 0 3000 4000\r\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view settings(reinterpret_cast<const char*>(data), size);
  fuzz::PutFile("JWC_TEMP.TXT", &kExchangeFile);
  fuzz::PutFile("q731.dat", &settings);
  fuzz::RunTool();
  return 0;
}
