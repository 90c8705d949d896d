// Saving a file so that it is never torn, never left half-written and never written through
// a link or into a device: the whole sequence, the same on every system, above the small
// steps each system provides (OsInterface.h).
#include <algorithm>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <utility>

#include "platform/FileSystem.h"
#include "platform/InPlace.h"
#include "platform/OsInterface.h"
#include "platform/OwnNames.h"
#include "platform/Retry.h"

namespace platform {
namespace {

using os::FileHandle;
using os::FileStatus;

// Temporary files are called "~q820-" + the process id in base 36 + "-" + 20 random digits
// in base 32 + ".tmp" and are created exclusive: a name no user picks by accident, that says
// which process made it, and whose length does not depend on the target's.
constexpr auto kTemporaryPrefixText = WithStem(u"~", u"-");
constexpr std::u16string_view kTemporaryPrefix = kTemporaryPrefixText.view();
constexpr std::u16string_view kTemporarySuffix = u".tmp";
constexpr std::size_t kRandomDigits = 20;
// Names tried when one is taken (by a name of a run with the same process id, say).
constexpr int kNamesTried = 8;

constexpr std::u16string_view kDigits = u"0123456789abcdefghijklmnopqrstuvwxyz";

std::u16string Base36(std::uint64_t value) {
  std::u16string digits;
  do {
    digits.insert(digits.begin(), kDigits[value % 36]);
    value /= 36;
  } while (value != 0);
  return digits;
}

std::u16string TemporaryName() {
  static std::random_device source;
  std::u16string name = std::u16string(kTemporaryPrefix) + Base36(os::CurrentProcessId()) + u'-';
  for (std::size_t i = 0; i < kRandomDigits; ++i) name += kDigits[source() % 32];
  return name + std::u16string(kTemporarySuffix);
}

// The value of `digits` as Base36 writes them; nothing when there are none, any other
// character, or more than the 12 digits a 64-bit value surely holds.
std::optional<std::uint64_t> FromBase36(std::u16string_view digits) {
  if (digits.empty() || digits.size() > 12) return std::nullopt;
  std::uint64_t value = 0;
  for (const char16_t c : digits) {
    const std::size_t digit = kDigits.find(c);
    if (digit == std::u16string_view::npos) return std::nullopt;
    value = value * 36 + digit;
  }
  return value;
}

// The process whose temporary file `name` is, or 0 when it is no such name.
std::uint64_t TemporaryOwner(std::u16string_view name) {
  if (!name.starts_with(kTemporaryPrefix) || !name.ends_with(kTemporarySuffix)) return 0;
  name.remove_prefix(kTemporaryPrefix.size());
  name.remove_suffix(kTemporarySuffix.size());
  if (name.size() < kRandomDigits + 2 || name[name.size() - kRandomDigits - 1] != u'-') return 0;
  const std::u16string_view random = name.substr(name.size() - kRandomDigits);
  const std::optional<std::uint64_t> process =
      FromBase36(name.substr(0, name.size() - kRandomDigits - 1));
  const bool randomDigits = std::all_of(random.begin(), random.end(), [](char16_t c) {
    return kDigits.substr(0, 32).find(c) != std::u16string_view::npos;
  });
  return process && randomDigits ? *process : 0;
}

// Removes the temporary files that runs which no longer exist left in `folder` (only where
// the system could not keep them nameless, or a run was killed in the moment between
// naming one and putting it in place): a name of that form, whose process is gone, that is
// a regular file of this user with no other name.
void RemoveStaleTemporaries(const std::u16string& folder) {
  const std::uint64_t self = os::CurrentProcessId();
  for (const std::u16string& name : os::FolderNames(folder)) {
    const std::uint64_t owner = TemporaryOwner(name);
    if (owner == 0 || owner == self || os::ProcessExists(owner)) continue;
    if (os::OwnLeftover(folder + name)) RemoveFile(folder + name);
  }
}

// The file that receives the contents: a temporary file beside the target, or a spool file
// elsewhere. Closed, and removed unless it was put in place, when it goes.
class StagingFile final : public FileWriter {
 public:
  StagingFile() = default;
  ~StagingFile() {
    if (file_ != os::kNoFile) os::Discard(folder_, file_, lasting_ ? name_ : std::u16string());
  }
  StagingFile(const StagingFile&) = delete;
  StagingFile& operator=(const StagingFile&) = delete;

  bool Write(std::string_view bytes) override {
    if (!os::WriteAll(file_, bytes)) return false;
    size_ += static_cast<std::int64_t>(bytes.size());
    return true;
  }

  // Creates the temporary file beside `target`, in `folder` (the target's folder's path).
  FileStatus CreateBeside(const std::u16string& target, const std::u16string& folder) {
    folderPath_ = folder;
    FileStatus status = folder_.Open(target);
    if (status != FileStatus::Done) return status;
    status = FileStatus::Taken;
    for (tried_ = 0; status == FileStatus::Taken && NextName();)
      status = os::CreateTemporary(folder_, target, name_, file_, lasting_);
    beside_ = status == FileStatus::Done;
    return status == FileStatus::Taken ? FileStatus::Refused : status;
  }
  FileStatus CreateSpool() { return os::CreateSpool(file_); }

  bool beside() const { return beside_; }
  FileHandle file() const { return file_; }
  std::int64_t size() const { return size_; }

  FileStatus PutInPlace(const std::u16string& target) {
    FileStatus status = os::Replace(folder_, file_, name_, lasting_, target);
    // An unnamed file is named only now: a name taken since is passed over.
    while (status == FileStatus::Taken && !lasting_ && NextName())
      status = os::Replace(folder_, file_, name_, lasting_, target);
    if (status == FileStatus::Done) {
      os::Close(file_);
      file_ = os::kNoFile;
    }
    return status == FileStatus::Taken ? FileStatus::Refused : status;
  }

 private:
  // Moves to a fresh temporary name; false when enough names were tried.
  bool NextName() {
    if (tried_++ == kNamesTried) return false;
    name_ = folderPath_ + TemporaryName();
    return true;
  }

  std::u16string folderPath_;
  os::SaveFolder folder_;  // every step of the save acts in this one folder
  FileHandle file_ = os::kNoFile;
  int tried_ = 0;
  std::u16string name_;
  bool lasting_ = false;  // the temporary file stays unless removed by name
  bool beside_ = false;
  std::int64_t size_ = 0;
};

}  // namespace

bool SaveFile(const std::u16string& path, const FileContents& contents) {
  // Only regular files are written: a device, FIFO, socket or folder (or a link to one) is
  // never replaced by a file nor written into.
  const PathKind kind = KindOfPath(path);
  if (kind == PathKind::Folder || kind == PathKind::Other) return false;
  const auto [folder, name] = SplitPath(path);
  if (name.empty()) return false;
  RemoveStaleTemporaries(folder);
  RestoreInterruptedOverwrite(path);

  StagingFile staging;
  FileStatus created = staging.CreateBeside(path, folder);
  if (created == FileStatus::Refused) created = staging.CreateSpool();
  if (created != FileStatus::Done) return false;
  // Contents that did not fit in the staging file (a full disk, a file-size limit) would not
  // fit over the target either: it stays as it was.
  if (!contents(staging) || !os::Flush(staging.file())) return false;
  if (staging.beside()) {
    const FileStatus replaced = os::StepFails(os::SaveStep::Replace)
                                    ? FileStatus::Refused
                                    : RetryWhileBusy([&] { return staging.PutInPlace(path); });
    if (replaced == FileStatus::Done) return true;
    // Still held, or the folder refuses the replace while the file may stay writable.
    if (replaced != FileStatus::Busy && replaced != FileStatus::Refused) return false;
  }
  return OverwriteInPlace(path, staging.file(), staging.size());
}

}  // namespace platform
