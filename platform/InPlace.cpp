// Writing over a file in place with its old bytes kept aside until the new ones are complete,
// and putting them back after a run that ended part-way (SQLite's hot journal is the model).
#include "platform/InPlace.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "platform/FileSystem.h"
#include "platform/Retry.h"

namespace platform {
namespace {

using os::FileHandle;
using os::FileStatus;

// Copies `length` bytes from the position of `from` to the position of `to`, passing the
// fault step `step` before each piece; false when `from` holds fewer or a write fails.
bool CopyBytes(FileHandle from, FileHandle to, std::int64_t length, std::string_view step) {
  std::string piece(std::size_t{1} << 20, '\0');
  for (std::int64_t left = length; left > 0;) {
    const std::int64_t n = os::Read(
        from, piece.data(), static_cast<std::size_t>(std::min<std::int64_t>(left, piece.size())));
    if (n <= 0 || os::StepFails(step) ||
        !os::WriteAll(to, std::string_view(piece.data(), static_cast<std::size_t>(n))))
      return false;
    left -= n;
  }
  return true;
}

// A rollback copy starts with this header: the mark, how far the copy came, and the length
// of the file it holds, in 20 decimal digits; the old bytes follow.
constexpr std::string_view kMark = "q820 rollback\n";
constexpr std::size_t kLengthDigits = 20;
constexpr std::size_t kHeaderSize = kMark.size() + 2 + kLengthDigits + 1;

enum class CopyState : char {
  Taking = 'T',  // the old bytes are being copied: the file itself is untouched
  Sealed = 'S',  // complete and flushed: the file may be written over
  Spent = 'D',   // the file is complete again, with the new bytes or the old: never put back
};

// The old bytes of one file, in "q820-rollback-<the file's identity>.tmp" in this user's
// private temporary folder. Its writer keeps it locked as long as it runs: a lock that is
// free tells the others the writer is gone.
class RollbackCopy {
 public:
  RollbackCopy() = default;
  ~RollbackCopy() {
    if (file_ != os::kNoFile) os::Close(file_);
  }
  RollbackCopy(const RollbackCopy&) = delete;
  RollbackCopy& operator=(const RollbackCopy&) = delete;

  // Copies all of `target` (open in place and locked) aside and flushes the copy; false,
  // leaving no copy, when that cannot be done.
  bool Take(FileHandle target) {
    std::string identity;
    if (os::StepFails("rollback-create") || !os::FileIdentity(target, identity) ||
        os::OpenPrivateFile(NameFor(identity), true, file_) != FileStatus::Done)
      return false;
    name_ = NameFor(identity);
    length_ = os::Length(target);
    const bool taken = os::LockWhole(file_) == FileStatus::Done && length_ >= 0 &&
                       WriteHeader(CopyState::Taking) && os::Rewind(target) &&
                       CopyBytes(target, file_, length_, "rollback-copy") && os::Flush(file_) &&
                       !os::StepFails("rollback-seal") && WriteHeader(CopyState::Sealed) &&
                       os::Flush(file_);
    if (!taken) Discard();
    return taken;
  }

  // Opens the sealed copy of the file `identity` that a run which is gone left behind; false
  // when there is none, or its writer still runs. A copy that was never sealed, or was
  // spent, is removed on the way: the file needs nothing from it.
  bool FindAbandoned(const std::string& identity) {
    if (os::OpenPrivateFile(NameFor(identity), false, file_) != FileStatus::Done) return false;
    name_ = NameFor(identity);
    CopyState state{};
    if (os::LockWhole(file_) != FileStatus::Done) return false;
    if (ReadHeader(state) && state == CopyState::Sealed) return true;
    Discard();
    return false;
  }

  std::int64_t length() const { return length_; }

  // Puts the old bytes back into `target` and flushes them; the copy stays until Discard.
  bool Restore(FileHandle target) {
    CopyState state{};
    return ReadHeader(state) && state == CopyState::Sealed && os::Rewind(target) &&
           CopyBytes(file_, target, length_, "restore") && os::SetLength(target, length_) &&
           os::Flush(target) && os::Length(target) == length_;
  }

  // Removes the copy: the file is complete again.
  void Discard() {
    // Marked spent before it goes, for a run that opened it in the meantime.
    if (!os::StepFails("rollback-discard")) WriteHeader(CopyState::Spent);
    os::RemovePrivateFile(name_);
    os::Close(file_);
    file_ = os::kNoFile;
  }

 private:
  static std::string NameFor(const std::string& identity) {
    return "q820-rollback-" + identity + ".tmp";
  }

  bool WriteHeader(CopyState state) {
    const std::string length = std::to_string(length_);
    std::string header(kMark);
    header += static_cast<char>(state);
    header += '\n';
    header.append(kLengthDigits - length.size(), '0');
    header += length + '\n';
    return os::Rewind(file_) && os::WriteAll(file_, header);
  }

  // Reads the header, leaving the position at the first old byte; false when the copy is
  // not one, or its length does not match a sealed copy's.
  bool ReadHeader(CopyState& state) {
    char header[kHeaderSize];
    if (!os::Rewind(file_) ||
        os::Read(file_, header, kHeaderSize) != static_cast<std::int64_t>(kHeaderSize) ||
        std::string_view(header, kMark.size()) != kMark)
      return false;
    state = static_cast<CopyState>(header[kMark.size()]);
    const char* digits = header + kMark.size() + 2;
    const auto [end, error] = std::from_chars(digits, digits + kLengthDigits, length_);
    return error == std::errc() && end == digits + kLengthDigits &&
           (state != CopyState::Sealed ||
            os::Length(file_) == static_cast<std::int64_t>(kHeaderSize) + length_);
  }

  FileHandle file_ = os::kNoFile;
  std::string name_;
  std::int64_t length_ = 0;
};

}  // namespace

bool OverwriteInPlace(const std::u16string& target, FileHandle staged, std::int64_t size) {
  FileHandle file = os::kNoFile;
  if (!os::Rewind(staged) ||
      RetryWhileBusy([&] { return os::OpenInPlace(target, file); }) != FileStatus::Done)
    return false;
  RollbackCopy rollback;
  bool ok = RetryWhileBusy([&] { return os::LockWhole(file); }) == FileStatus::Done &&
            rollback.Take(file);
  if (ok) {
    // Reserving may move the file position (where the system reserves by growing the file).
    ok = os::Reserve(file, rollback.length(), size) && os::Rewind(file) &&
         CopyBytes(staged, file, size, "overwrite") && !os::StepFails("overwrite-length") &&
         os::SetLength(file, size) && !os::StepFails("overwrite-flush") && os::Flush(file) &&
         os::Length(file) == size;
    if (ok || rollback.Restore(file) || RemoveFile(target))
      rollback.Discard();
    else
      os::SetLength(file, 0);  // the copy stays, for the next run to put the old bytes back
  }
  os::Unlock(file);
  return os::Close(file) && ok;
}

void RestoreInterruptedOverwrite(const std::u16string& path) {
  std::string identity;
  RollbackCopy rollback;
  if (!os::PathIdentity(path, identity) || !rollback.FindAbandoned(identity)) return;
  FileHandle file = os::kNoFile;
  if (RetryWhileBusy([&] { return os::OpenInPlace(path, file); }) != FileStatus::Done) return;
  // Still the file the copy was taken of, not one put in its place since.
  std::string now;
  if (RetryWhileBusy([&] { return os::LockWhole(file); }) == FileStatus::Done &&
      os::FileIdentity(file, now) && now == identity && rollback.Restore(file))
    rollback.Discard();
  os::Unlock(file);
  os::Close(file);
}

}  // namespace platform
