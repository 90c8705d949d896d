// RunLock: one run at a time on a folder or a file, keyed by the folder's own identity and
// the file's name as the file system compares names, held through the system's named lock.
#include <cstdint>
#include <string>

#include "platform/FileSystem.h"
#include "platform/InPlace.h"
#include "platform/OsInterface.h"
#include "platform/OwnNames.h"

namespace platform {

RunLock::RunLock(const std::u16string& folder, const std::u16string& name) {
  RemoveCopiesOfMissingFiles();  // each run clears what ended runs left for good
  std::string identity;
  if (!os::FolderIdentity(folder, identity)) return;  // nothing to lock: the work will fail
  // FNV-1a of the name as the file system compares names.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char16_t c : os::ComparableName(name)) {
    hash = (hash ^ static_cast<std::uint64_t>(c)) * 1099511628211ull;
  }
  std::string key = kRunLockPrefix.c_str() + identity;
  if (!name.empty()) {
    key += '-';
    key += std::to_string(hash);
  }
  const os::FileStatus status = os::AcquireNamedLock(key, lock_);
  state_ = State::Failed;
  if (status == os::FileStatus::Done) state_ = State::Held;
  if (status == os::FileStatus::Busy) state_ = State::Busy;
}

RunLock::~RunLock() {
  if (lock_ != os::kNoFile) os::ReleaseNamedLock(lock_);
}

}  // namespace platform
