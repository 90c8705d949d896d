#include "TestFiles.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <random>

namespace testsupport {

// The name mixes a random number, the clock and a count in the process; creating the folder
// is what makes it ours: a name another process took first fails and the next is tried.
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

std::u16string TempFolder::Write(const std::filesystem::path& name,
                                 const std::string& bytes) const {
  std::ofstream(Path(name), std::ios::binary | std::ios::trunc)
      .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return Path(name).u16string();
}

std::string TempFolder::Read(const std::filesystem::path& name) const {
  return ReadBytes(Path(name));
}

bool TempFolder::Exists(const std::filesystem::path& name) const {
  return std::filesystem::exists(Path(name));
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string Utf16LE(std::u16string_view text) {
  std::string bytes = "\xFF\xFE";
  for (char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

}  // namespace testsupport
