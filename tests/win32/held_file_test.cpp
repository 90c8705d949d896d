// Saving and reading while another program holds the file, as virus scanners, indexers and
// sync clients do: the library's save and the tools that use it, with a holder process
// (file_holder.exe) in each sharing mode; an exchange file held without read sharing; four
// q820-batch runs on one folder at once; and saves killed part-way. The target ends holding
// either exactly the new bytes or, when the holder leaves no way to write it, exactly the old
// ones, with the failure reported; a completed save leaves no temporary file in the folder
// (one a kill leaves behind is removed by the next save).
#include <windows.h>

#include <gtest/gtest.h>
#include <sddl.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "platform/FileSystem.h"
#include "platform/TextFile.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ReadBytes;
using testsupport::TempFolder;

// A path this build knows as a Unix path ("/work/..."), as Wine shows it to Windows programs.
fs::path WindowsPath(std::string unixPath) {
  for (char& c : unixPath) c = c == '/' ? '\\' : c;
  return fs::path(unixPath.starts_with('\\') ? "Z:" + unixPath : unixPath);
}

const fs::path kHolder = WindowsPath(Q820_FILE_HOLDER);
const fs::path kBatch = WindowsPath(Q820_BATCH);
const fs::path kJwtool = WindowsPath(Q820_JWTOOL);
const fs::path kInput = WindowsPath(Q820_FIXTURES_DIR "/app/batch/worked_example/input");

void WriteBytes(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::set<std::wstring> Entries(const fs::path& folder) {
  std::set<std::wstring> names;
  for (const auto& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().wstring());
  return names;
}

// The file's identity: a file replaced by another has a new one, a file written over keeps it.
ULONGLONG FileId(const fs::path& path) {
  const HANDLE file =
      ::CreateFileW(path.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, 0, nullptr);
  BY_HANDLE_FILE_INFORMATION info{};
  ::GetFileInformationByHandle(file, &info);
  ::CloseHandle(file);
  return (ULONGLONG{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
}

// What a save reported: whether it succeeded, and what it printed on stderr.
struct Outcome {
  bool saved = false;
  std::string errors;
  DWORD code = 1;
};

// Runs `commandLine`, its stderr going to `errorsFile`.
Outcome RunProgram(std::wstring commandLine, const fs::path& errorsFile) {
  SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
  const HANDLE errors = ::CreateFileW(errorsFile.c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                                      &inheritable, CREATE_ALWAYS, 0, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdError = errors;
  PROCESS_INFORMATION process{};
  const bool started = ::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, 0,
                                        nullptr, nullptr, &startup, &process);
  ::CloseHandle(errors);
  EXPECT_TRUE(started) << "cannot start " << fs::path(commandLine).string();
  if (!started) return {};
  ::WaitForSingleObject(process.hProcess, INFINITE);
  DWORD code = 1;
  ::GetExitCodeProcess(process.hProcess, &code);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  Outcome outcome{code == 0, ReadBytes(errorsFile), code};
  fs::remove(errorsFile);
  return outcome;
}

std::wstring Quoted(const fs::path& path) { return L"\"" + path.wstring() + L"\""; }

// A program that saves one file in a folder prepared for it.
struct Saver {
  const char* name;
  bool program;           // a separate program, which reports a failure on stderr
  const wchar_t* target;  // the file saved, in the folder
  std::function<Outcome(const fs::path& folder, const fs::path& errors)> save;
};

// clang-format off
const Saver kSavers[] = {
    {"library save", false, L"out.txt",
     [](const fs::path& folder, const fs::path&) {
       const std::vector<std::u16string> lines{u"hq", u"ch 0 0 1 0 \"寸法"};
       return Outcome{platform::SaveTextLines((folder / L"out.txt").u16string(), lines,
                                              platform::TextEncoding::Utf8),
                      {}};
     }},
    {"q820-batch", true, L"JWC_TEMP.TXT",
     [](const fs::path& folder, const fs::path& errors) {
       return RunProgram(Quoted(kBatch) + L" " + Quoted(folder), errors);
     }},
    {"jwtool echo", true, L"out.txt",
     [](const fs::path& folder, const fs::path& errors) {
       return RunProgram(Quoted(kJwtool) + L" echo " + Quoted(folder / L"in.txt") + L" " +
                             Quoted(folder / L"out.txt"),
                         errors);
     }},
    {"jwtool svg", true, L"out.svg",
     [](const fs::path& folder, const fs::path& errors) {
       return RunProgram(Quoted(kJwtool) + L" svg " + Quoted(folder / L"in.txt") + L" " +
                             Quoted(folder / L"out.svg"),
                         errors);
     }},
};
// clang-format on

// How the holder holds the target, and whether the new bytes can then reach it.
struct Holding {
  const wchar_t* sharing;
  const wchar_t* letsGoAfterMs;  // null: only when the save is over
  bool written;
};

// clang-format off
const Holding kHoldings[] = {
    {L"r", nullptr, false},      // nobody may write it: the old bytes stay
    {L"rw", nullptr, true},      // not replaceable, but writable: written over in place
    {L"rwd", nullptr, true},     // replaceable, or written over in place
    {L"lock", nullptr, false},   // writable, but its bytes are locked: the old bytes stay
    {L"r", L"300", true},        // let go while the save retries: replaced in one step
};
// clang-format on

class HeldFile : public ::testing::Test {
 protected:
  // A folder with the host's files, the target holding old bytes unless it is one of them.
  fs::path Folder(const std::wstring& name, const Saver& saver) const {
    const fs::path folder = root_.Path(name);
    fs::create_directories(folder);
    fs::copy_file(kInput / L"JWC_TEMP.TXT", folder / L"JWC_TEMP.TXT");
    fs::copy_file(kInput / L"q731.dat", folder / L"q731.dat");
    fs::copy_file(kInput / L"JWC_TEMP.TXT", folder / L"in.txt");
    if (!fs::exists(folder / saver.target)) WriteBytes(folder / saver.target, "old bytes\r\n");
    return folder;
  }

  // Starts the holder on `target`; returns its process once it holds the file.
  HANDLE Hold(const fs::path& target, const Holding& holding) {
    const std::wstring tag =
        std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(++holds_);
    const std::wstring readyName = L"q820-holder-ready-" + tag;
    const std::wstring releaseName = L"q820-holder-release-" + tag;
    ready_ = ::CreateEventW(nullptr, TRUE, FALSE, readyName.c_str());
    release_ = ::CreateEventW(nullptr, TRUE, FALSE, releaseName.c_str());
    std::wstring commandLine = Quoted(kHolder) + L" " + Quoted(target) + L" " + holding.sharing +
                               L" " + readyName + L" " + releaseName;
    if (holding.letsGoAfterMs != nullptr) commandLine += std::wstring(L" ") + holding.letsGoAfterMs;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                          &startup, &process))
      return nullptr;
    ::CloseHandle(process.hThread);
    const HANDLE either[] = {ready_, process.hProcess};
    if (::WaitForMultipleObjects(2, either, FALSE, 60000) != WAIT_OBJECT_0) {
      ::TerminateProcess(process.hProcess, 3);
      ::CloseHandle(process.hProcess);
      return nullptr;
    }
    return process.hProcess;
  }

  // Tells the holder to let go and waits until it has.
  void LetGo(HANDLE holder) {
    ::SetEvent(release_);
    ::WaitForSingleObject(holder, INFINITE);
    ::CloseHandle(holder);
    ::CloseHandle(ready_);
    ::CloseHandle(release_);
  }

  TempFolder root_;
  int holds_ = 0;
  HANDLE ready_ = nullptr;
  HANDLE release_ = nullptr;
};

TEST_F(HeldFile, TargetHoldsTheNewBytesOrTheOldWithTheFailureReported) {
  int folders = 0;
  for (const Saver& saver : kSavers) {
    const fs::path free = Folder(L"free-" + std::to_wstring(++folders), saver);
    ASSERT_TRUE(saver.save(free, root_.Path(L"errors.txt")).saved) << saver.name;
    const std::string newBytes = ReadBytes(free / saver.target);
    for (const Holding& holding : kHoldings) {
      SCOPED_TRACE(std::string(saver.name) + " held with sharing " +
                   fs::path(holding.sharing).string() +
                   (holding.letsGoAfterMs != nullptr ? ", let go during the save" : ""));
      const fs::path folder = Folder(L"held-" + std::to_wstring(++folders), saver);
      const fs::path target = folder / saver.target;
      const std::string oldBytes = ReadBytes(target);
      const ULONGLONG oldId = FileId(target);
      const std::set<std::wstring> before = Entries(folder);
      const HANDLE holder = Hold(target, holding);
      ASSERT_NE(holder, nullptr) << "the holder could not hold the file";
      const Outcome outcome = saver.save(folder, root_.Path(L"errors.txt"));
      LetGo(holder);
      EXPECT_EQ(outcome.saved, holding.written);
      EXPECT_TRUE(ReadBytes(target) == (holding.written ? newBytes : oldBytes));
      if (!holding.written && saver.program) {
        // One line that names the file.
        EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1)
            << outcome.errors;
        EXPECT_NE(outcome.errors.find(fs::path(saver.target).string()), std::string::npos)
            << outcome.errors;
      }
      if (holding.letsGoAfterMs != nullptr) {
        EXPECT_NE(FileId(target), oldId);
      }
      EXPECT_EQ(Entries(folder), before);
    }
  }
}

// An exchange file held without read sharing is tried again for about a second: a holder
// that lets go in that time does no harm; one that keeps it gives q820-batch's own exit code
// and one line naming the file, and nothing is written.
TEST_F(HeldFile, ExchangeFileHeldWithoutReadSharing) {
  const Saver& batch = kSavers[1];
  const fs::path free = Folder(L"unheld", batch);
  ASSERT_TRUE(batch.save(free, root_.Path(L"errors.txt")).saved);
  const struct {
    const wchar_t* letsGoAfterMs;
    DWORD exitCode;
  } cases[] = {{L"300", 0}, {nullptr, 7}};
  int folders = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letsGoAfterMs != nullptr ? "let go during the retries" : "kept");
    const fs::path folder = Folder(L"unreadable-" + std::to_wstring(++folders), batch);
    const std::string exchange = ReadBytes(folder / L"JWC_TEMP.TXT");
    const std::string settings = ReadBytes(folder / L"q731.dat");
    const HANDLE holder = Hold(folder / L"JWC_TEMP.TXT", {L"none", c.letsGoAfterMs, false});
    ASSERT_NE(holder, nullptr) << "the holder could not hold the file";
    const Outcome outcome =
        RunProgram(Quoted(kBatch) + L" " + Quoted(folder), root_.Path(L"errors.txt"));
    LetGo(holder);
    EXPECT_EQ(outcome.code, c.exitCode) << outcome.errors;
    if (c.exitCode == 0) {
      EXPECT_TRUE(ReadBytes(folder / L"JWC_TEMP.TXT") == ReadBytes(free / L"JWC_TEMP.TXT"));
    } else {
      EXPECT_EQ(std::count(outcome.errors.begin(), outcome.errors.end(), '\n'), 1)
          << outcome.errors;
      // UTF-8 bytes, as the program writes to a file.
      EXPECT_NE(outcome.errors.find("JWC_TEMP.TXT」を読み込めません"), std::string::npos)
          << outcome.errors;
      EXPECT_TRUE(ReadBytes(folder / L"JWC_TEMP.TXT") == exchange);
      EXPECT_TRUE(ReadBytes(folder / L"q731.dat") == settings);
    }
  }
}

// Four q820-batch runs started together on one folder: one draws the host's input, the
// others stop at once with their own exit code; never a second success that drew the first
// run's output.
TEST_F(HeldFile, FourBatchRunsOnOneFolder) {
  const Saver& batch = kSavers[1];
  std::string input = ReadBytes(kInput / L"JWC_TEMP.TXT");
  for (int i = 0; i < 300000; ++i) input += std::to_string(i) + " 1 2 3\r\n";
  const fs::path solo = Folder(L"solo", batch);
  WriteBytes(solo / L"JWC_TEMP.TXT", input);
  ASSERT_TRUE(batch.save(solo, root_.Path(L"errors.txt")).saved);
  const fs::path folder = Folder(L"four", batch);
  WriteBytes(folder / L"JWC_TEMP.TXT", input);
  // Held unreadable for a moment: the run that reads first is still reading when the last
  // one starts, however slowly processes start.
  const HANDLE holder = Hold(folder / L"JWC_TEMP.TXT", {L"none", L"800", false});
  ASSERT_NE(holder, nullptr) << "the holder could not hold the file";
  std::vector<HANDLE> runs;
  for (int run = 0; run < 4; ++run) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring commandLine = Quoted(kBatch) + L" " + Quoted(folder);
    ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                 nullptr, &startup, &process));
    ::CloseHandle(process.hThread);
    runs.push_back(process.hProcess);
  }
  int successes = 0;
  for (const HANDLE run : runs) {
    ::WaitForSingleObject(run, INFINITE);
    DWORD code = 1;
    ::GetExitCodeProcess(run, &code);
    ::CloseHandle(run);
    EXPECT_TRUE(code == 0 || code == 6) << code;
    successes += code == 0;
  }
  LetGo(holder);
  EXPECT_EQ(successes, 1);
  EXPECT_TRUE(ReadBytes(folder / L"JWC_TEMP.TXT") == ReadBytes(solo / L"JWC_TEMP.TXT"));
  EXPECT_TRUE(ReadBytes(folder / L"q731.dat") == ReadBytes(solo / L"q731.dat"));
}

// Starts `commandLine` and ends it as a kill would after `afterMs` (or when it ends by itself
// before), returning once it is gone.
void RunKilled(std::wstring commandLine, unsigned afterMs) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, &process));
  ::WaitForSingleObject(process.hProcess, afterMs);
  ::TerminateProcess(process.hProcess, 9);
  ::WaitForSingleObject(process.hProcess, INFINITE);
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
}

// jwtool ended at random moments while it saves: the target holds the old bytes or the new,
// whole. A kill in the instant between clearing the temporary file's delete-on-close mark and
// the replace can leave that file behind; the next save removes it, so after one save that
// completes the folder holds exactly what it held before.
TEST_F(HeldFile, KilledSavesLeaveNoTornFileAndNoLeftover) {
  std::string input = ReadBytes(kInput / L"JWC_TEMP.TXT");
  for (int i = 0; i < 300000; ++i) input += std::to_string(i) + " 1 2 3\r\n";
  const fs::path folder = root_.Path(L"killed");
  fs::create_directories(folder);
  WriteBytes(folder / L"in.txt", input);
  const std::wstring echo = Quoted(kJwtool) + L" echo " + Quoted(folder / L"in.txt") + L" ";
  ASSERT_TRUE(RunProgram(echo + Quoted(folder / L"new.txt"), root_.Path(L"errors.txt")).saved);
  const std::string newBytes = ReadBytes(folder / L"new.txt");
  const std::string oldBytes = "old bytes\r\n";
  WriteBytes(folder / L"out.txt", oldBytes);
  const std::set<std::wstring> entries = Entries(folder);
  std::minstd_rand random(20);
  int torn = 0;
  for (int run = 0; run < 20; ++run) {
    RunKilled(echo + Quoted(folder / L"out.txt"), random() % 1500);
    const std::string now = ReadBytes(folder / L"out.txt");
    torn += now != oldBytes && now != newBytes;
  }
  EXPECT_EQ(torn, 0);
  ASSERT_TRUE(RunProgram(echo + Quoted(folder / L"out.txt"), root_.Path(L"errors.txt")).saved);
  EXPECT_EQ(ReadBytes(folder / L"out.txt"), newBytes);
  EXPECT_EQ(Entries(folder), entries);
}

// jwtool ended at random moments while it writes over a file another program holds open for
// reading and writing (so that it cannot be replaced): a kill can leave the file torn on
// disk, but the next program to read it first puts the old bytes back from the rollback copy
// in the user's temporary folder, and no copy stays behind.
TEST_F(HeldFile, KilledInPlaceSavesAreUndoneBeforeTheNextRead) {
  const fs::path folder = root_.Path(L"killed-in-place");
  fs::create_directories(folder);
  std::string bytes[2];
  const std::wstring echo = Quoted(kJwtool) + L" echo ";
  for (int k = 0; k < 2; ++k) {  // two inputs, and their echoes
    std::string input = ReadBytes(kInput / L"JWC_TEMP.TXT");
    for (int i = 0; i < 300000; ++i) input += std::to_string(i + k) + " 1 2 3\r\n";
    const fs::path in = folder / (L"in" + std::to_wstring(k) + L".txt");
    WriteBytes(in, input);
    ASSERT_TRUE(RunProgram(echo + Quoted(in) + L" " + Quoted(folder / L"echo.txt"),
                           root_.Path(L"errors.txt"))
                    .saved);
    bytes[k] = ReadBytes(folder / L"echo.txt");
  }
  const fs::path out = folder / L"out.txt";
  WriteBytes(out, bytes[0]);
  const HANDLE holder = Hold(out, {L"rw", nullptr, true});
  ASSERT_NE(holder, nullptr);
  // The kills fall in the second half of the time one whole run takes here, where it saves.
  const ULONGLONG start = ::GetTickCount64();
  ASSERT_TRUE(
      RunProgram(echo + Quoted(folder / L"in1.txt") + L" " + Quoted(out), root_.Path(L"errors.txt"))
          .saved);
  const auto runMs = static_cast<unsigned>(::GetTickCount64() - start) + 1;
  const auto whole = [&](const std::string& now) { return now == bytes[0] || now == bytes[1]; };
  std::minstd_rand random(21);
  int tornOnDisk = 0, tornRead = 0;
  for (int run = 0; run < 20; ++run) {
    RunKilled(
        echo + Quoted(folder / (L"in" + std::to_wstring(run % 2) + L".txt")) + L" " + Quoted(out),
        runMs / 2 + random() % (runMs / 2 + 1));
    tornOnDisk += !whole(ReadBytes(out));
    RunProgram(echo + Quoted(out) + L" " + Quoted(folder / L"read-back.txt"),
               root_.Path(L"errors.txt"));
    tornRead += !whole(ReadBytes(out));
  }
  LetGo(holder);
  std::cout << "in-place runs killed after " << runMs / 2 << " to " << runMs << " ms: 20 runs, "
            << tornOnDisk << " left the file torn on disk, " << tornRead
            << " torn once read again\n";
  EXPECT_EQ(tornRead, 0);
  int copies = 0;
  for (const auto& entry : fs::directory_iterator(fs::temp_directory_path()))
    copies += entry.path().filename().wstring().starts_with(L"q820-rollback-");
  EXPECT_EQ(copies, 0);
}

// The security descriptor in SDDL form: owner, group and access list.
std::wstring Security(const fs::path& path) {
  DWORD size = 0;
  const SECURITY_INFORMATION parts =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  ::GetFileSecurityW(path.c_str(), parts, nullptr, 0, &size);
  std::string buffer(size, '\0');
  if (size == 0 || !::GetFileSecurityW(path.c_str(), parts, buffer.data(), size, &size))
    return L"(unreadable)";
  LPWSTR text = nullptr;
  ::ConvertSecurityDescriptorToStringSecurityDescriptorW(buffer.data(), SDDL_REVISION_1, parts,
                                                         &text, nullptr);
  std::wstring result = text != nullptr ? text : L"(unconvertible)";
  ::LocalFree(text);
  return result;
}

// The replacing file keeps the old one's access list, owner and group (here: the owner
// alone may use the file, where a new file in the folder would also be readable by everyone)
// and its attributes. Wine keeps access lists as far as Unix permissions express them.
TEST_F(HeldFile, ReplacedFileKeepsSecurityAndAttributes) {
  WriteBytes(root_.Path(L"fresh.txt"), "");
  const std::wstring fresh = Security(root_.Path(L"fresh.txt"));
  const std::size_t ownerStart = fresh.find(L"O:") + 2;
  const std::wstring owner = fresh.substr(ownerStart, fresh.find(L"G:") - ownerStart);
  const fs::path target = root_.Path(L"q731.dat");
  WriteBytes(target, "old\r\n");
  PSECURITY_DESCRIPTOR ownerOnly = nullptr;
  ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(
      (L"D:P(A;;FA;;;SY)(A;;FA;;;" + owner + L")").c_str(), SDDL_REVISION_1, &ownerOnly, nullptr));
  ASSERT_TRUE(::SetFileSecurityW(target.c_str(), DACL_SECURITY_INFORMATION, ownerOnly));
  ::LocalFree(ownerOnly);
  constexpr DWORD kKept = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
  ASSERT_TRUE(::SetFileAttributesW(target.c_str(), kKept));
  const std::wstring before = Security(target);
  ASSERT_NE(before, fresh);
  const ULONGLONG oldId = FileId(target);
  ASSERT_TRUE(platform::SaveTextLines(target.u16string(), std::vector<std::u16string>{u"1"},
                                      platform::TextEncoding::Utf8));
  EXPECT_NE(FileId(target), oldId);  // replaced, not written over
  EXPECT_TRUE(Security(target) == before)
      << fs::path(Security(target)).string() << " instead of " << fs::path(before).string();
  EXPECT_EQ(::GetFileAttributesW(target.c_str()) & kKept, kKept);
  EXPECT_EQ(ReadBytes(target),
            "\xEF\xBB\xBF"
            "1\r\n");
}

}  // namespace
