// What each operating-system implementation (posix/, win32/) provides to the shared platform
// code. Private to platform/: nothing outside this folder includes it. Each section names the
// file that implements it, the same name in both folders.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
// The two public types the steps below take or give; their users include Console.h and
// Locale.h, so this private header names them only and adds no arrow up to those headers.
enum class StandardStream;
struct NumberSeparators;
}  // namespace platform

namespace platform::os {

// How a file operation ended. Busy is the only outcome that passes by itself (another
// program holds the file or its bytes, or a delete of it is pending) and so the only one
// worth retrying (Retry.h); Refused is a permanent refusal by the folder or the file
// (permissions, a read-only file, a name too long), Failed anything else.
enum class FileStatus { Done, Busy, Refused, Taken /* the name exists */, Failed };

// An open file: a descriptor on POSIX, a HANDLE on Windows.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// Readers share a file lock; a writer holds it alone.
enum class LockKind { Shared, Exclusive };

// ---- Reading and saving (Saving.cpp): the steps SaveFile (SaveFile.cpp) is made of ----

// A regular file opened for reading; closed by the destructor. Opening never waits (for a
// FIFO's writer, say): anything but a regular file is refused once open, by its handle.
class InputFile {
 public:
  explicit InputFile(const std::u16string& path);
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  bool IsOpen() const;
  FileHandle Handle() const { return handle_; }
  // Why the file could not be opened (Done when it is open).
  FileStatus Status() const { return status_; }
  // Fills `buffer` with up to `size` bytes; fewer only at the end of the file. Returns the
  // number of bytes read, or -1 when reading fails.
  std::int64_t ReadFull(char* buffer, std::size_t size);

 private:
  FileHandle handle_;
  FileStatus status_ = FileStatus::Done;
};

// True for the characters that separate folders in a path.
bool IsPathSeparator(char16_t c);

// The target's folder, opened once for every step of one save, so that a path that comes to
// name another folder meanwhile (a link put in the folder's place) cannot move a later step
// there. POSIX names the files relative to the folder's descriptor; Windows has no such calls
// for these steps and names them by their full paths (the folder holds nothing there).
class SaveFolder {
 public:
  SaveFolder() = default;
  ~SaveFolder();
  SaveFolder(const SaveFolder&) = delete;
  SaveFolder& operator=(const SaveFolder&) = delete;

  // Opens the folder of `target`: Refused or Failed when it cannot be opened.
  FileStatus Open(const std::u16string& target);
  FileHandle Handle() const { return handle_; }

 private:
  FileHandle handle_ = kNoFile;
};

// Creates the temporary file for `target` in the target's folder (`folder`), open for reading
// and writing and private before its first byte: with the target's permissions (owner-only
// when the target is new). Where the system allows, the file has no name yet (POSIX) or is
// deleted on close (Windows), so a killed process leaves nothing. `lasting` tells whether
// the file stays in the folder as `name` (a full path in the same folder) unless it is removed
// by that name: false for a file without a name (POSIX) or deleted on close (Windows). Taken
// when `name` exists already.
FileStatus CreateTemporary(const SaveFolder& folder, const std::u16string& target,
                           const std::u16string& name, FileHandle& file, bool& lasting);
// Creates an owner-only file that vanishes with its handle, for contents that cannot be
// staged beside their target: in this user's own folder (see OpenPrivateFile) on Linux, the
// user's temporary folder on Windows.
FileStatus CreateSpool(FileHandle& file);
bool WriteAll(FileHandle file, std::string_view bytes);
// Forces the written bytes to the disk.
bool Flush(FileHandle file);
// Puts the complete temporary file `file` (named `name`, in the target's folder `folder`)
// in place of `target` in one step, with the target's attributes, owner and security where
// the system allows; a new target gets the permissions any new file gets. Taken when an
// unnamed file cannot be given `name` because it exists. On failure the temporary file is as
// it was (removed with the process unless `lasting`).
FileStatus Replace(const SaveFolder& folder, FileHandle file, const std::u16string& name,
                   bool lasting, const std::u16string& target);
// Closes a temporary or spool file; `name`, when not empty, is removed too (from `folder`,
// where the temporary file was created).
void Discard(const SaveFolder& folder, FileHandle file, const std::u16string& name);

// Opens the existing regular file `target` for reading and writing over it, sharing it with
// every kind of holder, never through a link (Refused for a link, a device or anything but a
// regular file).
FileStatus OpenInPlace(const std::u16string& target, FileHandle& file);
// Locks all of `file` (open for writing for an exclusive lock) against the other holders of
// its lock, never waiting: Busy when one holds it in a way that excludes `kind`. Released by
// Unlock or on close; a lock of another handle of the same process counts as another's.
FileStatus LockWhole(FileHandle file, LockKind kind);
void Unlock(FileHandle file);
// Reserves the space for `size` bytes of `file` (already `current` bytes) without changing
// its contents; false when the disk cannot hold them.
bool Reserve(FileHandle file, std::int64_t current, std::int64_t size);
// The file's length, or -1.
std::int64_t Length(FileHandle file);
bool SetLength(FileHandle file, std::int64_t size);
bool Rewind(FileHandle file);
// Reads up to `size` bytes at the current position: the count, 0 at the end, -1 on error.
std::int64_t Read(FileHandle file, char* buffer, std::size_t size);
bool Close(FileHandle file);

// ---- Private files and identities (PrivateFiles.cpp): rollback copies, own leftovers ----

// A text (digits and '-') that names the regular file `file` itself, whatever path leads to
// it, for as long as it exists; where the system can tell, a file made later under a reused
// number gets another text (Linux: by its birth time; NTFS counts each number's reuse).
// False when it cannot be examined.
bool FileIdentity(FileHandle file, std::string& identity);
// The identity of what `path` itself names (a link is not followed); false unless that is a
// regular file.
bool PathIdentity(const std::u16string& path, std::string& identity);
// Opens the file `name` (letters, digits, '-' and '.') in this user's own folder, found
// without the environment (so the same for every run of the user) and that no other user can
// make, take or enter, for reading and writing: a new one, created exclusive and owner-only (Taken
// when the name exists), or the existing one, which must be a regular file of this user with no
// other name (Refused otherwise; Failed when there is none).
FileStatus OpenPrivateFile(const std::string& name, bool create, FileHandle& file);
void RemovePrivateFile(const std::string& name);
// The names of the files in this user's own folder (none when it has none yet).
std::vector<std::string> PrivateFileNames();
// True when `path` is, itself (not through a link), a regular file with no other name, owned
// by this process's user: one it may remove as its own leftover.
bool OwnLeftover(const std::u16string& path);

// ---- Fault injection (FaultHook.cpp) ----

// The named steps of saving (SaveFile.cpp, InPlace.cpp).
enum class SaveStep {
  Replace,          // the complete temporary file replaces the target
  RollbackCreate,   // the rollback copy of a file to be written over is made
  RollbackCopy,     // each piece of the old bytes goes into the copy
  RollbackSeal,     // the complete copy is marked as one to put back
  Overwrite,        // each piece of the new bytes goes over the file
  OverwriteLength,  // the file gets its new length
  OverwriteFlush,   // the new bytes are forced to the disk
  Restore,          // each piece of the old bytes goes back over the file
  RollbackDiscard,  // the copy is marked spent before it is removed
};
// The steps' names, in the order above (RollbackDiscard last): what the hook is given, and
// what the tests name the steps by.
inline constexpr auto kSaveStepNames = std::to_array<std::string_view>(
    {"replace", "rollback-create", "rollback-copy", "rollback-seal", "overwrite",
     "overwrite-length", "overwrite-flush", "restore", "rollback-discard"});
static_assert(kSaveStepNames.size() == static_cast<std::size_t>(SaveStep::RollbackDiscard) + 1,
              "one name for each step");

// Saving passes each of its named steps through this hook just before taking it. A test
// program sets it to end the process there, as a kill would, or to make the step fail (by
// returning true); the programs leave it unset, and every step goes ahead.
using FaultHook = bool (*)(std::string_view step);
void SetFaultHook(FaultHook hook);
// True when the hook makes `step` fail.
bool StepFails(SaveStep step);

// ---- Run locks (RunLock.cpp), for RunLock in FileSystem.h ----

// A text that names the folder itself, whatever path leads to it; false when the folder
// cannot be examined.
bool FolderIdentity(const std::u16string& folder, std::string& identity);
// `name` as the file system compares names (case folded where it ignores case).
std::u16string ComparableName(std::u16string_view name);
// Takes the lock called `key` (letters, digits and '-') of this user: no other user can take
// it first; the system releases it when the process ends. Busy when another process holds it,
// Failed when it cannot be taken.
FileStatus AcquireNamedLock(const std::string& key, FileHandle& lock);
void ReleaseNamedLock(FileHandle lock);

// ---- Processes, time and paths (System.cpp, with ProgramFolder, FileExists, KindOfPath,
// IsReadOnlyFile and RemoveFile of FileSystem.h) ----

// `path` from the root of its drive, the working folder put before a relative one.
std::u16string AbsolutePath(const std::u16string& path);
// The names in `folder` (ending in a separator, or empty for the working folder).
std::vector<std::u16string> FolderNames(const std::u16string& folder);
std::uint64_t CurrentProcessId();
// False only when no process `id` exists.
bool ProcessExists(std::uint64_t id);
void Pause(unsigned milliseconds);
// A steady count of milliseconds (from an arbitrary start), for measuring waits.
std::uint64_t Milliseconds();

// ---- Code page (CodePage.cpp) ----

// Decodes the start of `run`, a piece of ANSI text that begins with a byte >= 0x80 and ends
// at the end of the data or before a byte below 0x40 (never a trail byte, so always a
// character boundary). Writes at most one code unit per byte to `dst` and adds the count to
// `written`. Returns the bytes consumed: all of `run`, except that when `mayContinue` is true
// (more data follows the run) an incomplete last character is left for the next call.
// Converts as the code page does with Windows' default flags.
std::size_t DecodeAnsiRun(std::string_view run, bool mayContinue, char16_t* dst,
                          std::size_t& written);

// Appends one character (one code unit, or a surrogate pair) encoded in the ANSI code page
// to `out`, with Windows' best fit and default character; false, appending nothing, only
// when the conversion itself is unavailable.
bool EncodeAnsiCharacter(std::u16string_view character, std::string& out);

// ---- Locale, keyboard and console (System.cpp) ----

// The user's number separators when no override is set.
NumberSeparators UserLocaleSeparators();

// The Escape key as the operating system reports it.
bool OsEscapeKeyDown();

// Writes `text` to the stream when it is a console that takes characters rather than bytes
// (Windows); false, writing nothing, for a pipe or a file.
bool WriteToConsole(StandardStream stream, std::u16string_view text);

// Bytes written to `file` from now on reach it unchanged (Windows' text mode would turn LF
// into CR LF).
void WriteBytesUnchanged(std::FILE* file);

}  // namespace platform::os
