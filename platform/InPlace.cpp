// Writing over a file in place with its old bytes kept aside until the new ones are complete,
// and putting them back after a run that ended part-way (SQLite's hot journal is the model).
#include "platform/InPlace.h"

#include <algorithm>
#include <charconv>
#include <random>
#include <string_view>
#include <vector>

#include "platform/FileSystem.h"
#include "platform/OwnNames.h"
#include "platform/Retry.h"

namespace platform {
namespace {

using os::FileHandle;
using os::FileStatus;
using os::LockKind;
using os::SaveStep;

// Reads up to `size` bytes at the position of `file` into `buffer`; fewer only at the end.
// The count, or -1 when reading fails.
std::int64_t ReadUpTo(FileHandle file, char* buffer, std::size_t size) {
  std::size_t total = 0;
  while (total < size) {
    const std::int64_t n = os::Read(file, buffer + total, size - total);
    if (n < 0) return -1;
    if (n == 0) break;
    total += static_cast<std::size_t>(n);
  }
  return static_cast<std::int64_t>(total);
}

// Copies `length` bytes from the position of `from` to the position of `to`, passing the
// saving step `step` before each piece; false when `from` holds fewer or a write fails.
bool CopyBytes(FileHandle from, FileHandle to, std::int64_t length, SaveStep step) {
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

// The new bytes are recorded by the digests of their blocks of this size: the system writes a
// file page by page, so a save cut short leaves each block of it whole, old or new.
constexpr std::int64_t kBlock = 4096;

// FNV-1a of `bytes`, started from a value mixed with `key`. The key is random for each copy
// and kept in it, where only its user can read it: others cannot choose bytes that pass for
// the new ones.
std::uint64_t Digest(std::uint64_t key, std::string_view bytes) {
  std::uint64_t hash = 14695981039346656037ull ^ key;
  for (const char c : bytes) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
  return hash;
}

// A rollback copy starts with this header: the mark, how far the copy came, the length of the
// file it holds, the length of the new contents, the digests' key and the length of the
// file's path in UTF-16 code units, each in 20 decimal digits; the path (two bytes a unit,
// the least significant first), the digests of the new contents' blocks (8 bytes each, the
// least significant first) and the old bytes follow.
constexpr auto kMarkText = WithStem("", " rollback 3\n");
constexpr std::string_view kMark = kMarkText.view();
constexpr std::size_t kDigits = 20;
constexpr std::size_t kFields = 4;
constexpr std::size_t kHeaderSize = kMark.size() + 2 + kFields * (kDigits + 1);
constexpr std::size_t kDigestSize = 8;

constexpr std::string_view kCopyPrefix = kRollbackCopyPrefix.view();
constexpr std::string_view kCopySuffix = ".tmp";

enum class CopyState : char {
  Taking = 'T',  // the old bytes are being copied: the file itself is untouched
  Sealed = 'S',  // complete and flushed: the file may be written over
  Spent = 'D',   // the file is complete again, with the new bytes or the old: never put back
};

// What a file holds compared with the save a rollback copy was taken for.
enum class Holds {
  SavesBytes,  // nothing but the old bytes and that save's new ones, each at its place
  OtherBytes,  // anything else: another program or user wrote it, or it is another file
  Unreadable,
};

// The old bytes of one file, in "q820-rollback-<the file's identity>.tmp" in this user's
// private folder, with what the save that took it was writing. It is made, read and removed
// only by a run that holds the file's exclusive lock, so a copy that is there when a run
// takes the lock was left by a run that is gone.
class RollbackCopy {
 public:
  RollbackCopy() = default;
  ~RollbackCopy() {
    if (file_ != os::kNoFile) os::Close(file_);
  }
  RollbackCopy(const RollbackCopy&) = delete;
  RollbackCopy& operator=(const RollbackCopy&) = delete;

  // True when the file `identity` has a copy.
  static bool Exists(const std::string& identity) {
    FileHandle file = os::kNoFile;
    if (os::OpenPrivateFile(NameFor(identity), false, file) != FileStatus::Done) return false;
    os::Close(file);
    return true;
  }

  // Copies all of `target` (the file `path`, open in place and locked) aside with the digests
  // of the `size` new bytes in `staged` (from its start), and flushes the copy; false,
  // leaving no copy, when that cannot be done.
  bool Take(const std::u16string& path, FileHandle target, FileHandle staged, std::int64_t size) {
    std::string identity;
    if (os::StepFails(SaveStep::RollbackCreate) || !os::FileIdentity(target, identity) ||
        os::OpenPrivateFile(NameFor(identity), true, file_) != FileStatus::Done)
      return false;
    name_ = NameFor(identity);
    path_ = os::AbsolutePath(path);  // as any run finds it, whatever its working folder
    oldLength_ = os::Length(target);
    newLength_ = size;
    std::random_device source;
    key_ = (std::uint64_t{source()} << 32) ^ source();
    const bool taken = oldLength_ >= 0 && DigestNewBytes(staged) &&
                       WriteHeader(CopyState::Taking) && WritePathAndDigests() &&
                       os::Rewind(target) &&
                       CopyBytes(target, file_, oldLength_, SaveStep::RollbackCopy) &&
                       os::Flush(file_) && !os::StepFails(SaveStep::RollbackSeal) &&
                       WriteHeader(CopyState::Sealed) && os::Flush(file_);
    if (!taken) Discard();
    return taken;
  }

  // Opens the copy `name`, of this user, and reads its header; false when it is none.
  bool Open(const std::string& name) {
    CopyState state{};
    if (os::OpenPrivateFile(name, false, file_) != FileStatus::Done) return false;
    name_ = name;
    return ReadHeader(state);
  }

  const std::u16string& path() const { return path_; }

  // Opens the sealed copy of the file `identity`; false when there is none. A copy that was
  // never sealed, or was spent, is removed on the way: the file needs nothing from it.
  bool Find(const std::string& identity) {
    if (os::OpenPrivateFile(NameFor(identity), false, file_) != FileStatus::Done) return false;
    name_ = NameFor(identity);
    CopyState state{};
    if (ReadHeader(state) && state == CopyState::Sealed) return true;
    Discard();
    return false;
  }

  std::int64_t oldLength() const { return oldLength_; }

  // Compares `target` with the save this copy was taken for: a save or a restore cut short
  // leaves a length between the old and the new and each block old or new.
  Holds Compare(FileHandle target) {
    const std::int64_t length = os::Length(target);
    if (length < 0) return Holds::Unreadable;
    if (length < std::min(oldLength_, newLength_) || length > std::max(oldLength_, newLength_))
      return Holds::OtherBytes;
    CopyState state{};
    if (!ReadHeader(state) || !ReadDigests() || !os::Rewind(target)) return Holds::Unreadable;
    std::string now(kBlock, '\0'), old(kBlock, '\0');
    for (std::int64_t start = 0; start < length; start += kBlock) {
      const std::int64_t end = std::min(start + kBlock, length);
      const auto size = static_cast<std::size_t>(end - start);
      const auto oldSize = static_cast<std::size_t>(
          std::clamp<std::int64_t>(std::min(end, oldLength_) - start, 0, kBlock));
      if (ReadUpTo(target, now.data(), size) != static_cast<std::int64_t>(size) ||
          ReadUpTo(file_, old.data(), oldSize) != static_cast<std::int64_t>(oldSize))
        return Holds::Unreadable;
      const std::string_view nowBytes(now.data(), size);
      const std::string_view oldBytes(old.data(), oldSize);
      // From `from` on, the old bytes, and past the old length the zeros with which a system
      // that cannot reserve space grows the file.
      const auto oldOrReserved = [&](std::size_t from) {
        const std::size_t split = std::max(from, oldSize);
        return nowBytes.substr(from, split - from) == oldBytes.substr(std::min(from, oldSize)) &&
               nowBytes.find_first_not_of('\0', split) == std::string_view::npos;
      };
      // Wholly old, or the new block followed (before the file is cut to its new length) by
      // old bytes.
      const bool isOld = oldOrReserved(0);
      const auto newSize = static_cast<std::size_t>(std::min(start + kBlock, newLength_) - start);
      const bool isNew = start < newLength_ && newSize <= size &&
                         Digest(key_, nowBytes.substr(0, newSize)) ==
                             digests_[static_cast<std::size_t>(start / kBlock)] &&
                         oldOrReserved(newSize);
      if (!isOld && !isNew) return Holds::OtherBytes;
    }
    return Holds::SavesBytes;
  }

  // Puts the old bytes back into `target` and flushes them; the copy stays until Discard.
  bool Restore(FileHandle target) {
    CopyState state{};
    return ReadHeader(state) && state == CopyState::Sealed && ReadDigests() && os::Rewind(target) &&
           CopyBytes(file_, target, oldLength_, SaveStep::Restore) &&
           os::SetLength(target, oldLength_) && os::Flush(target) &&
           os::Length(target) == oldLength_;
  }

  // Removes the copy: the file is complete again, or needs nothing from it.
  void Discard() {
    // Marked spent before it goes, should the removal not happen.
    if (!os::StepFails(SaveStep::RollbackDiscard)) WriteHeader(CopyState::Spent);
    os::RemovePrivateFile(name_);
    os::Close(file_);
    file_ = os::kNoFile;
  }

 private:
  static std::string NameFor(const std::string& identity) {
    return std::string(kCopyPrefix) + identity + std::string(kCopySuffix);
  }

  std::size_t DigestCount() const {
    return static_cast<std::size_t>((newLength_ + kBlock - 1) / kBlock);
  }

  bool DigestNewBytes(FileHandle staged) {
    digests_.clear();
    std::string block(kBlock, '\0');
    if (!os::Rewind(staged)) return false;
    for (std::int64_t left = newLength_; left > 0; left -= kBlock) {
      const auto size = static_cast<std::size_t>(std::min(left, kBlock));
      if (ReadUpTo(staged, block.data(), size) != static_cast<std::int64_t>(size)) return false;
      digests_.push_back(Digest(key_, std::string_view(block.data(), size)));
    }
    return true;
  }

  bool WritePathAndDigests() {
    std::string bytes;
    bytes.reserve(2 * path_.size() + digests_.size() * kDigestSize);
    for (const char16_t unit : path_) {
      bytes += static_cast<char>(unit & 0xFF);
      bytes += static_cast<char>(unit >> 8);
    }
    for (const std::uint64_t digest : digests_) {
      for (std::size_t i = 0; i < kDigestSize; ++i)
        bytes += static_cast<char>((digest >> (8 * i)) & 0xFF);
    }
    return os::WriteAll(file_, bytes);
  }

  // Reads the digests, which follow the header, leaving the position at the first old byte.
  bool ReadDigests() {
    std::string bytes(DigestCount() * kDigestSize, '\0');
    if (ReadUpTo(file_, bytes.data(), bytes.size()) != static_cast<std::int64_t>(bytes.size()))
      return false;
    digests_.assign(DigestCount(), 0);
    for (std::size_t i = 0; i < bytes.size(); ++i)
      digests_[i / kDigestSize] |= std::uint64_t{static_cast<unsigned char>(bytes[i])}
                                   << (8 * (i % kDigestSize));
    return true;
  }

  bool WriteHeader(CopyState state) {
    std::string header(kMark);
    header += static_cast<char>(state);
    header += '\n';
    for (const std::uint64_t value :
         {static_cast<std::uint64_t>(oldLength_), static_cast<std::uint64_t>(newLength_), key_,
          static_cast<std::uint64_t>(path_.size())}) {
      const std::string digits = std::to_string(value);
      header.append(kDigits - digits.size(), '0');
      header += digits + '\n';
    }
    return os::Rewind(file_) && os::WriteAll(file_, header);
  }

  // Reads the header and the path, leaving the position at the digests; false when the copy
  // is not one, or its length does not match a sealed copy's.
  bool ReadHeader(CopyState& state) {
    char header[kHeaderSize];
    if (!os::Rewind(file_) ||
        ReadUpTo(file_, header, kHeaderSize) != static_cast<std::int64_t>(kHeaderSize) ||
        std::string_view(header, kMark.size()) != kMark)
      return false;
    state = static_cast<CopyState>(header[kMark.size()]);
    std::uint64_t values[kFields] = {};
    const char* digits = header + kMark.size() + 2;
    for (std::uint64_t& value : values) {
      const auto [end, error] = std::from_chars(digits, digits + kDigits, value);
      if (error != std::errc() || end != digits + kDigits || *end != '\n') return false;
      digits = end + 1;
    }
    constexpr std::uint64_t kLargest = std::uint64_t{1} << 62;
    constexpr std::uint64_t kLongestPath = 1 << 16;
    if (values[0] > kLargest || values[1] > kLargest || values[3] > kLongestPath) return false;
    oldLength_ = static_cast<std::int64_t>(values[0]);
    newLength_ = static_cast<std::int64_t>(values[1]);
    key_ = values[2];
    std::string path(2 * values[3], '\0');
    if (ReadUpTo(file_, path.data(), path.size()) != static_cast<std::int64_t>(path.size()))
      return false;
    path_.assign(values[3], u'\0');
    for (std::size_t i = 0; i < path_.size(); ++i)
      path_[i] = static_cast<char16_t>(static_cast<unsigned char>(path[2 * i]) |
                                       (static_cast<unsigned char>(path[2 * i + 1]) << 8));
    return state != CopyState::Sealed ||
           os::Length(file_) ==
               static_cast<std::int64_t>(kHeaderSize + path.size() + DigestCount() * kDigestSize) +
                   oldLength_;
  }

  FileHandle file_ = os::kNoFile;
  std::string name_;
  std::u16string path_;  // the file's, as the save that took the copy named it
  std::int64_t oldLength_ = 0;
  std::int64_t newLength_ = 0;
  std::uint64_t key_ = 0;
  std::vector<std::uint64_t> digests_;
};

// Puts back the old bytes of a save of `target` (open in place, locked exclusive) that ended
// part-way, when the file holds nothing but that save's bytes. The copy of a file that holds
// anything else (written since by another program or user, or a later file under a reused
// number) is dropped and the file kept. False only when old bytes that belong back could not
// be put back: the copy then stays.
bool RestoreAbandoned(FileHandle target) {
  std::string identity;
  RollbackCopy rollback;
  if (!os::FileIdentity(target, identity) || !rollback.Find(identity)) return true;
  const Holds holds = rollback.Compare(target);
  if (holds == Holds::Unreadable) return false;
  if (holds == Holds::SavesBytes && !rollback.Restore(target)) return false;
  rollback.Discard();
  return true;
}

}  // namespace

bool OverwriteInPlace(const std::u16string& target, FileHandle staged, std::int64_t size) {
  FileHandle file = os::kNoFile;
  if (RetryWhileBusy([&] { return os::OpenInPlace(target, file); }) != FileStatus::Done)
    return false;
  RollbackCopy rollback;
  // Another writer of the file is waited for, and a save of it cut short put right first.
  bool ok =
      WaitWhileBusy([&] { return os::LockWhole(file, LockKind::Exclusive); }) == FileStatus::Done &&
      RestoreAbandoned(file) && rollback.Take(target, file, staged, size);
  if (ok) {
    // Reserving may move the file position (where the system reserves by growing the file).
    ok = os::Reserve(file, rollback.oldLength(), size) && os::Rewind(staged) && os::Rewind(file) &&
         CopyBytes(staged, file, size, SaveStep::Overwrite) &&
         !os::StepFails(SaveStep::OverwriteLength) && os::SetLength(file, size) &&
         !os::StepFails(SaveStep::OverwriteFlush) && os::Flush(file) && os::Length(file) == size;
    // When even the old bytes cannot be put back, the copy stays for the next run.
    if (ok || rollback.Restore(file) || RemoveFile(target)) rollback.Discard();
  }
  os::Unlock(file);
  return os::Close(file) && ok;
}

bool RestoreInterruptedOverwrite(const std::u16string& path) {
  std::string identity;
  if (!os::PathIdentity(path, identity) || !RollbackCopy::Exists(identity)) return true;
  FileHandle file = os::kNoFile;
  if (RetryWhileBusy([&] { return os::OpenInPlace(path, file); }) != FileStatus::Done) return false;
  const bool restored =
      WaitWhileBusy([&] { return os::LockWhole(file, LockKind::Exclusive); }) == FileStatus::Done &&
      RestoreAbandoned(file);
  os::Unlock(file);
  os::Close(file);
  return restored;
}

void RemoveCopiesOfMissingFiles() {
  for (const std::string& name : os::PrivateFileNames()) {
    if (!name.starts_with(kCopyPrefix) || !name.ends_with(kCopySuffix)) continue;
    const std::string identity =
        name.substr(kCopyPrefix.size(), name.size() - kCopyPrefix.size() - kCopySuffix.size());
    RollbackCopy copy;
    std::string now;
    // A copy whose header cannot be read yet may be being made: it is left to its file.
    if (copy.Open(name) && !(os::PathIdentity(copy.path(), now) && now == identity))
      os::RemovePrivateFile(name);
  }
}

std::unique_ptr<os::InputFile> OpenToRead(const std::u16string& path) {
  // A save cut short between the restore and the lock is put right on the next round.
  constexpr int kRounds = 3;
  for (int round = 0; round < kRounds; ++round) {
    if (!RestoreInterruptedOverwrite(path)) return nullptr;
    // A file another program holds without sharing it for reading is tried again for a while.
    std::unique_ptr<os::InputFile> file;
    RetryWhileBusy([&] {
      file = std::make_unique<os::InputFile>(path);
      return file->Status();
    });
    if (!file->IsOpen() || WaitWhileBusy([&] {
                             return os::LockWhole(file->Handle(), LockKind::Shared);
                           }) != FileStatus::Done)
      return nullptr;
    std::string identity;
    if (!os::FileIdentity(file->Handle(), identity) || !RollbackCopy::Exists(identity)) return file;
  }
  return nullptr;
}

}  // namespace platform
