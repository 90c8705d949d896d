// Helpers shared by the test programs of every layer: a temporary folder and the commands a
// TJGdata has queued.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "jwwgaibu/JwwGaibu.h"

namespace testsupport {

// A fresh, empty folder of its own (unique in the process and across processes running at the
// same time) that is removed with everything in it when the object goes.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder with its trailing separator, as the program folder is given.
  std::u16string ProgramFolder() const;
  std::filesystem::path Path(const std::string& name) const { return path_ / name; }
  // Writes `bytes` as the file `name` and returns its path.
  std::u16string Write(const std::string& name, const std::string& bytes) const;
  std::string Read(const std::string& name) const;  // empty when missing
  bool Exists(const std::string& name) const;

 private:
  std::filesystem::path path_;
};

// The commands queued in `jg`, in order.
std::vector<std::u16string> Queued(const TJGdata& jg);

}  // namespace testsupport
