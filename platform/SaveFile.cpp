// Saving a file so that it is never torn, never left half-written and never written through
// a link or into a device: the whole sequence, the same on every system, above the small
// steps each system provides (OsInterface.h).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/OsInterface.h"
#include "platform/Retry.h"

namespace platform {
namespace {

using os::FileHandle;
using os::FileStatus;

// Temporary files are called "~q" + the process id in base 36, then "." + a number in base
// 36 when the first name is taken: a run can tell its own leftovers from everything else.
constexpr std::u16string_view kTemporaryMark = u"~q";
constexpr int kNamesPerProcess = 36;

std::u16string Base36(std::uint64_t value) {
  std::u16string digits;
  do {
    const auto digit = static_cast<char16_t>(value % 36);
    digits.insert(digits.begin(), digit < 10 ? u'0' + digit : u'a' + digit - 10);
    value /= 36;
  } while (value != 0);
  return digits;
}

std::u16string TemporaryName(std::uint64_t process, int number) {
  std::u16string name = std::u16string(kTemporaryMark) + Base36(process);
  if (number > 0) name += u'.' + Base36(static_cast<std::uint64_t>(number));
  return name;
}

// The value of `digits` as Base36 writes them; nothing when there are none, any other
// character, or more than the 12 digits a 64-bit value surely holds.
std::optional<std::uint64_t> FromBase36(std::u16string_view digits) {
  if (digits.empty() || digits.size() > 12) return std::nullopt;
  std::uint64_t value = 0;
  for (const char16_t c : digits) {
    if (c >= u'0' && c <= u'9') value = value * 36 + (c - u'0');
    else if (c >= u'a' && c <= u'z') value = value * 36 + (c - u'a' + 10);
    else return std::nullopt;
  }
  return value;
}

// The process whose temporary file `name` is, or 0 when it is no such name.
std::uint64_t TemporaryOwner(std::u16string_view name) {
  if (!name.starts_with(kTemporaryMark)) return 0;
  name.remove_prefix(kTemporaryMark.size());
  const std::size_t dot = name.find(u'.');
  const std::optional<std::uint64_t> process = FromBase36(name.substr(0, dot));
  if (!process || (dot != std::u16string_view::npos && !FromBase36(name.substr(dot + 1)))) return 0;
  return *process;
}

// Splits `path` into its folder (with the trailing separator, empty for a bare name) and
// its name.
std::pair<std::u16string, std::u16string> SplitPath(const std::u16string& path) {
  std::size_t start = path.size();
  while (start > 0 && !os::IsPathSeparator(path[start - 1])) --start;
  return {path.substr(0, start), path.substr(start)};
}

// Removes the temporary files that runs which no longer exist left in `folder` (only where
// the system could not keep them nameless, or a run was killed in the moment between
// naming one and putting it in place).
void RemoveStaleTemporaries(const std::u16string& folder) {
  const std::uint64_t self = os::CurrentProcessId();
  for (const std::u16string& name : os::FolderNames(folder)) {
    const std::uint64_t owner = TemporaryOwner(name);
    if (owner == 0 || owner == self || os::ProcessExists(owner)) continue;
    if (os::OwnRegularFile(folder + name)) RemoveFile(folder + name);
  }
}

// The file that receives the contents: a temporary file beside the target, or a spool file
// elsewhere. Closed, and removed unless it was put in place, when it goes.
class StagingFile final : public FileWriter {
 public:
  StagingFile() = default;
  ~StagingFile() {
    if (file_ != os::kNoFile) os::Discard(file_, named_ ? name_ : std::u16string());
  }
  StagingFile(const StagingFile&) = delete;
  StagingFile& operator=(const StagingFile&) = delete;

  bool Write(std::string_view bytes) override {
    if (!os::WriteAll(file_, bytes)) return false;
    size_ += static_cast<std::int64_t>(bytes.size());
    return true;
  }

  // Creates the temporary file beside `target`, called `folder` + a name no longer than the
  // target's own, so that whatever path length the target fits in, it fits too.
  FileStatus CreateBeside(const std::u16string& target, const std::u16string& folder,
                          std::size_t nameLength) {
    folder_ = folder;
    nameLength_ = nameLength;
    FileStatus status = FileStatus::Taken;
    for (number_ = -1; status == FileStatus::Taken && NextName();)
      status = os::CreateTemporary(target, name_, file_, named_);
    beside_ = status == FileStatus::Done;
    return status == FileStatus::Taken ? FileStatus::Refused : status;
  }
  FileStatus CreateSpool() { return os::CreateSpool(file_); }

  bool beside() const { return beside_; }
  FileHandle file() const { return file_; }
  std::int64_t size() const { return size_; }

  FileStatus PutInPlace(const std::u16string& target) {
    FileStatus status = os::Replace(file_, name_, named_, target);
    // An unnamed file is named only now: a name taken since (a leftover of an earlier
    // process with this id) is passed over.
    while (status == FileStatus::Taken && !named_ && NextName())
      status = os::Replace(file_, name_, named_, target);
    if (status == FileStatus::Done) {
      os::Close(file_);
      file_ = os::kNoFile;
    }
    return status == FileStatus::Taken ? FileStatus::Refused : status;
  }

 private:
  // Moves to the next temporary name of this process; false when it would not fit.
  bool NextName() {
    if (++number_ >= kNamesPerProcess) return false;
    const std::u16string name = TemporaryName(os::CurrentProcessId(), number_);
    if (name.size() > nameLength_) return false;
    name_ = folder_ + name;
    return true;
  }

  FileHandle file_ = os::kNoFile;
  std::u16string folder_;
  std::size_t nameLength_ = 0;
  int number_ = -1;
  std::u16string name_;
  bool named_ = false;
  bool beside_ = false;
  std::int64_t size_ = 0;
};

// Copies the complete staged contents over the existing regular file `target` itself (the
// same file, so a holder keeps its handle), never through a link. The whole file is locked
// for the copy, and the new size is reserved before the first old byte is touched: a full
// disk fails with the old file intact. The copy is checked by its length. When copying
// fails part-way the file is removed, or left empty when that is refused too: it then holds
// neither the old bytes nor the new.
bool OverwriteInPlace(const std::u16string& target, const StagingFile& staging) {
  if (!os::Rewind(staging.file())) return false;
  FileHandle file = os::kNoFile;
  if (RetryWhileBusy([&] { return os::OpenInPlace(target, file); }) != FileStatus::Done)
    return false;
  if (RetryWhileBusy([&] { return os::LockWhole(file); }) != FileStatus::Done) {
    os::Close(file);
    return false;
  }
  const std::int64_t oldSize = os::Length(file);
  // Reserving may move the file position (where the system reserves by growing the file).
  if (oldSize < 0 || !os::Reserve(file, oldSize, staging.size()) || !os::Rewind(file)) {
    os::Unlock(file);
    os::Close(file);
    return false;  // nothing written: the file is as it was
  }
  std::string piece(std::size_t{1} << 20, '\0');
  std::int64_t copied = 0;
  bool ok = true;
  while (ok) {
    const std::int64_t n = os::Read(staging.file(), piece.data(), piece.size());
    if (n <= 0) {
      ok = n == 0;
      break;
    }
    ok = os::WriteAll(file, std::string_view(piece.data(), static_cast<std::size_t>(n)));
    copied += n;
  }
  ok = ok && copied == staging.size() && os::SetLength(file, copied) && os::Flush(file) &&
       os::Length(file) == copied;
  if (!ok && !RemoveFile(target)) os::SetLength(file, 0);
  os::Unlock(file);
  ok = os::Close(file) && ok;
  return ok;
}

}  // namespace

bool SaveFile(const std::u16string& path, const FileContents& contents) {
  // Only regular files are written: a device, FIFO, socket or folder (or a link to one) is
  // never replaced by a file nor written into.
  if (os::KindOf(path) == os::FileKind::NotRegular) return false;
  const auto [folder, name] = SplitPath(path);
  if (name.empty()) return false;
  RemoveStaleTemporaries(folder);

  StagingFile staging;
  FileStatus created = staging.CreateBeside(path, folder, name.size());
  if (created == FileStatus::Refused) created = staging.CreateSpool();
  if (created != FileStatus::Done) return false;
  // Contents that did not fit in the staging file (a full disk, a file-size limit) would not
  // fit over the target either: it stays as it was.
  if (!contents(staging) || !os::Flush(staging.file())) return false;
  if (staging.beside()) {
    const FileStatus replaced = RetryWhileBusy([&] { return staging.PutInPlace(path); });
    if (replaced == FileStatus::Done) return true;
    // Still held, or the folder refuses the replace while the file may stay writable.
    if (replaced != FileStatus::Busy && replaced != FileStatus::Refused) return false;
  }
  return OverwriteInPlace(path, staging);
}

RunLock::RunLock(const std::u16string& folder, const std::u16string& name) {
  std::string identity;
  if (!os::FolderIdentity(folder, identity)) return;  // nothing to lock: the work will fail
  // FNV-1a of the name as the file system compares names.
  std::uint64_t hash = 14695981039346656037ull;
  for (const char16_t c : os::ComparableName(name)) {
    hash = (hash ^ static_cast<std::uint64_t>(c)) * 1099511628211ull;
  }
  std::string key = "q820-run-" + identity;
  if (!name.empty()) {
    key += '-';
    key += std::to_string(hash);
  }
  state_ = os::AcquireNamedLock(key, lock_) == FileStatus::Busy ? State::Busy : State::Held;
  if (lock_ == os::kNoFile && state_ == State::Held) state_ = State::Unavailable;
}

RunLock::~RunLock() {
  if (lock_ != os::kNoFile) os::ReleaseNamedLock(lock_);
}

}  // namespace platform
