// Files and folders for the test programs of every layer: a temporary folder and a whole
// file's bytes. Needs nothing but the standard library, so the tests of the lowest layers
// use it as well.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace testsupport {

// A fresh, empty folder of its own (unique in the process and across processes running at the
// same time) that is removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& Root() const { return path_; }
  // The folder with its trailing separator, as the program folder is given.
  std::u16string ProgramFolder() const;
  std::filesystem::path Path(const std::filesystem::path& name) const { return path_ / name; }
  // Writes `bytes` as the file `name` and returns its path.
  std::u16string Write(const std::filesystem::path& name, const std::string& bytes) const;
  std::string Read(const std::filesystem::path& name) const;  // empty when missing
  bool Exists(const std::filesystem::path& name) const;

 private:
  std::filesystem::path path_;
};

// The bytes of the file `path`; empty when it is missing or unreadable.
std::string ReadBytes(const std::filesystem::path& path);

// `text` as the bytes of a UTF-16 little-endian file, byte-order mark first: every code unit,
// a lone surrogate or a control character too, reaches a reader unchanged.
std::string Utf16LE(std::u16string_view text);

}  // namespace testsupport
