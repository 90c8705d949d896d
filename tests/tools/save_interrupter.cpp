// Saves or reads one file through the library with a fault at a named step of saving: the
// process ends there as a kill would, or the step fails. For the tests of saves cut short.
//   save_interrupter save TARGET SOURCE [FAULT...]  makes SOURCE's bytes the contents of TARGET
//   save_interrupter read TARGET [FAULT...]         reads TARGET as the programs do
//   save_interrupter lock FOLDER                    takes FOLDER's run lock, as a run starts
//   save_interrupter steps                          prints the names of the steps, one a line
// FAULT is kill:STEP:N or fail:STEP:N, acting at the Nth time STEP is reached (N = 0: every
// time). Exit: 0 done, 1 the save or read failed, 2 usage, 137 ended at a step.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "platform/CommandLine.h"
#include "platform/FileSystem.h"
#include "platform/OsInterface.h"
#include "platform/TextFile.h"

namespace {

struct Fault {
  bool kill = false;
  std::string step;
  long at = 0;
  long reached = 0;
};
std::vector<Fault> faults;

bool Inject(std::string_view step) {
  bool fails = false;
  for (Fault& fault : faults) {
    if (fault.step != step || (++fault.reached != fault.at && fault.at != 0)) continue;
    if (fault.kill) std::_Exit(137);  // nothing flushed, nothing cleaned up: as a kill
    fails = true;
  }
  return fails;
}

bool ParseFault(const std::u16string& argument) {
  std::string text;
  for (const char16_t c : argument) text += static_cast<char>(c);
  const std::size_t first = text.find(':'), last = text.rfind(':');
  if (first == std::string::npos || first == last) return false;
  Fault fault;
  const std::string action = text.substr(0, first);
  fault.kill = action == "kill";
  fault.step = text.substr(first + 1, last - first - 1);
  fault.at = std::strtol(text.c_str() + last + 1, nullptr, 10);
  if (!fault.kill && action != "fail") return false;
  faults.push_back(fault);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::u16string> args = platform::CommandLineArguments(argc, argv);
  const bool save = args.size() >= 4 && args[1] == u"save";
  const bool read = args.size() >= 3 && args[1] == u"read";
  if (args.size() == 2 && args[1] == u"steps") {
    for (const std::string_view step : platform::os::kSaveStepNames)
      std::printf("%.*s\n", static_cast<int>(step.size()), step.data());
    return 0;
  }
  if (args.size() == 3 && args[1] == u"lock")
    return platform::RunLock(args[2]).state() == platform::RunLock::State::Held ? 0 : 1;
  if (!save && !read) return 2;
  for (std::size_t i = save ? 4 : 3; i < args.size(); ++i) {
    if (!ParseFault(args[i])) return 2;
  }
  platform::os::SetFaultHook(Inject);
  if (read) {
    std::vector<std::u16string> lines;
    platform::TextEncoding encoding{};
    return platform::LoadTextLines(args[2], lines, encoding) ? 0 : 1;
  }
  std::ifstream source(std::filesystem::path(args[3]), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(source)), {});
  if (!source) return 2;
  return platform::SaveFile(args[2],
                            [&](platform::FileWriter& out) {
                              // In pieces, as the programs write.
                              for (std::size_t at = 0; at < bytes.size(); at += 1 << 16)
                                if (!out.Write(std::string_view(bytes).substr(at, 1 << 16)))
                                  return false;
                              return true;
                            })
             ? 0
             : 1;
}
