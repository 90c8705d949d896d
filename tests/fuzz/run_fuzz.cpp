// libFuzzer target for the tool's whole run on its folder's two files. An input is the
// exchange file, optionally followed by the marker line below and the settings file; without
// the marker there is no settings file. The tool then runs as q820-batch runs it.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tests/fuzz/FuzzFolder.h"

namespace {

constexpr std::string_view kSettingsMarker = "\n==q731.dat==\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t marker = input.find(kSettingsMarker);
  const std::string_view exchange = input.substr(0, marker);
  if (marker == std::string_view::npos) {
    fuzz::PutFile("q731.dat", nullptr);
  } else {
    const std::string_view settings = input.substr(marker + kSettingsMarker.size());
    fuzz::PutFile("q731.dat", &settings);
  }
  fuzz::PutFile("JWC_TEMP.TXT", &exchange);
  fuzz::RunTool();
  return 0;
}
