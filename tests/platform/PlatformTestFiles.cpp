// The symbolic links the platform layer's tests plant, and the children that save as an
// ordinary user (POSIX).
#include "PlatformTestFiles.h"

#ifdef _WIN32
#include <windows.h>

namespace platformtest {

namespace {

// True when the folder of `path` lists its name (a dangling link included).
bool Listed(const fs::path& path) {
  for (const auto& entry : fs::directory_iterator(path.parent_path()))
    if (entry.path().filename() == path.filename()) return true;
  return false;
}

// `path` as a Unix path, by Wine's own export; empty where there is no Wine.
std::string UnixPath(const fs::path& path) {
  using ToUnix = char*(CDECL*)(const wchar_t*);
  const auto toUnix = reinterpret_cast<ToUnix>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
  char* unix = toUnix == nullptr ? nullptr : toUnix(fs::absolute(path).wstring().c_str());
  if (unix == nullptr) return {};
  std::string result = unix;
  ::HeapFree(::GetProcessHeap(), 0, unix);
  return result;
}

// Runs `command` (a Unix program in Z:\bin and its arguments) under Wine and waits until
// `path` is listed or not, as `listed` says: a Unix process's handle does not tell when it
// ends. False when it could not be started or did not finish.
bool RunUnix(std::wstring command, const fs::path& path, bool listed) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  const std::wstring program = L"Z:\\bin\\" + command.substr(0, command.find(L' '));
  if (!::CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                        nullptr, &startup, &process))
    return false;
  ::CloseHandle(process.hThread);
  ::CloseHandle(process.hProcess);
  for (int waited = 0; waited < 5000; waited += 10) {
    if (Listed(path) == listed) return true;
    ::Sleep(10);
  }
  return false;
}

std::wstring Quoted(const std::string& text) { return L"\"" + fs::path(text).wstring() + L"\""; }

}  // namespace

PlantedLink::PlantedLink(const fs::path& target, const fs::path& link) : link_(link) {
  const std::string unixLink = UnixPath(link);
  made_ = !unixLink.empty() &&
          RunUnix(L"ln -s " + Quoted(target.string()) + L" " + Quoted(unixLink), link, true);
}

PlantedLink::~PlantedLink() {
  if (made_) RunUnix(L"rm -f " + Quoted(UnixPath(link_)), link_, false);
}

}  // namespace platformtest
#else
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platformtest {

PlantedLink::PlantedLink(const fs::path& target, const fs::path& link) : link_(link) {
  std::error_code error;
  fs::create_symlink(target, link, error);
  made_ = !error;
}

PlantedLink::~PlantedLink() {
  std::error_code error;
  if (made_) fs::remove(link_, error);
}

// Starts `save` in a child process that, like an ordinary user, is refused what its
// folder's permissions refuse (a test run as root drops to the unprivileged user "nobody",
// who then owns the folder's files). The child ignores SIGXFSZ, as the programs do.
pid_t StartAsOrdinaryUser(const fs::path& folder, const std::function<bool()>& save) {
  if (::geteuid() == 0) {
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_EQ(::chown(entry.path().c_str(), 65534, 65534), 0);
  }
  const pid_t child = ::fork();
  if (child == 0) {
    if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(2);
    ::signal(SIGXFSZ, SIG_IGN);
    ::_exit(save() ? 0 : 1);
  }
  return child;
}

// Waits for a child of StartAsOrdinaryUser; returns the save's result.
bool SavedInChild(pid_t child) {
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) != 2);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs `save` as an ordinary user (StartAsOrdinaryUser); returns the save's result.
bool SaveAsOrdinaryUser(const fs::path& folder, const std::function<bool()>& save) {
  return SavedInChild(StartAsOrdinaryUser(folder, save));
}

}  // namespace platformtest
#endif
