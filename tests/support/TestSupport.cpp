#include "TestSupport.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

namespace testsupport {

TempFolder::TempFolder() {
  static std::atomic<unsigned> counter{0};
  std::random_device random;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (;;) {
    path_ = std::filesystem::temp_directory_path() /
            ("q820-test-" + std::to_string(random()) + "-" + std::to_string(stamp) + "-" +
             std::to_string(counter++));
    if (std::filesystem::create_directory(path_)) break;
  }
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::u16string TempFolder::ProgramFolder() const {
  return path_.u16string() + static_cast<char16_t>(std::filesystem::path::preferred_separator);
}

std::u16string TempFolder::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream(Path(name), std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return Path(name).u16string();
}

std::string TempFolder::Read(const std::string& name) const {
  std::ifstream in(Path(name), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool TempFolder::Exists(const std::string& name) const {
  return std::filesystem::exists(Path(name));
}

std::vector<std::u16string> Queued(const TJGdata& jg) {
  std::vector<std::u16string> lines;
  for (int32_t k = 0; k < jg.t_MemN; ++k) lines.emplace_back(jg.t_Mem[k]);
  return lines;
}

}  // namespace testsupport
