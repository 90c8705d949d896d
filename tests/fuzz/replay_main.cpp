// Runs a fuzz target's entry point once on each file given, or on each file of each folder
// given, without the fuzzer: the saved inputs replay in ordinary builds (GCC, and MinGW under
// Wine), where the libFuzzer runtime does not exist. Exits non-zero when an argument names
// nothing to read, so a moved corpus cannot pass silently.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void Replay(const std::filesystem::path& file) {
  const std::string bytes = testsupport::ReadBytes(file);
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  int replayed = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path argument = argv[i];
    std::vector<fs::path> files;
    if (fs::is_directory(argument)) {
      for (const auto& entry : fs::directory_iterator(argument)) {
        if (entry.is_regular_file()) files.push_back(entry.path());
      }
    } else if (fs::is_regular_file(argument)) {
      files.push_back(argument);
    }
    if (files.empty()) {
      std::fprintf(stderr, "replay: nothing to read in %s\n", argv[i]);
      return 1;
    }
    for (const fs::path& file : files) Replay(file);
    replayed += static_cast<int>(files.size());
  }
  std::printf("replayed %d inputs\n", replayed);
  return 0;
}
