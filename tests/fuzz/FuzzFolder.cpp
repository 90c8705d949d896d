/*
 * Gives the process one working folder, whose files are replaced between runs of the tool. Writing
 * a file and running the tool both go through ProgramFolder, so whichever comes first creates the
 * folder and registers its removal at exit.
 */
#include "tests/fuzz/FuzzFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "app/HeadlessRun.h"

namespace fuzz {
namespace {

namespace fs = std::filesystem;

fs::path& FolderPath() {
  static fs::path folder;
  return folder;
}

void RemoveFolder() {
  std::error_code ignored;
  fs::remove_all(FolderPath(), ignored);
}

fs::path CreateFolder() {
  std::error_code error;
  fs::path base = "/dev/shm";  // a RAM disk: saving flushes files, which costs nothing there
  if (!fs::is_directory(base, error)) base = fs::temp_directory_path();
  std::random_device random;
  for (;;) {
    fs::path candidate = base / ("q820_fuzz_" + std::to_string(random()));
    // False without an error means the name already exists, so the loop draws another number.
    if (fs::create_directory(candidate, error)) return candidate;
    if (error) std::abort();  // no folder to work in: nothing can be tested
  }
}

}  // namespace

const std::u16string& ProgramFolder() {
  static const std::u16string folder = [] {
    FolderPath() = CreateFolder();
    // Registered after FolderPath's static is constructed, so the handler runs before that path is
    // destroyed.
    std::atexit(RemoveFolder);
    return (FolderPath() / "").u16string();
  }();
  return folder;
}

void PutFile(const char* name, const std::string_view* bytes) {
  const fs::path path = fs::path(ProgramFolder()) / name;
  if (bytes == nullptr) {
    std::error_code ignored;
    fs::remove(path, ignored);
    return;
  }
  // The stream closes on return, so the bytes are written out before RunTool starts.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes->data(), static_cast<std::streamsize>(bytes->size()));
}

void RunTool() { HeadlessRun(ProgramFolder()).Run(); }

}  // namespace fuzz
