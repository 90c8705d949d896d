// batch_runs FOLDER: in every folder inside FOLDER (by name), the dimension tool's whole run
// as q820-batch makes it (HeadlessRun), one process for all of them, so that a build under an
// emulator runs thousands of cases in seconds. What the run said goes into run.txt beside the
// files it wrote, for comparison with another build's.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"
#include "platform/CodePage.h"
#include "platform/Console.h"
#include "tools/ToolMain.h"

namespace {

std::string Utf8(const std::u16string& text) { return platform::Utf16ToUtf8(text); }

// One run in `folder`; returns false when run.txt cannot be written.
bool RunCase(const std::filesystem::path& folder) {
  HeadlessRun run((folder / "").u16string());
  run.Run();
  const TForm1& form = run.form();

  std::ofstream out(folder / "run.txt", std::ios::binary);
  out << "problem " << static_cast<int>(form.Problem) << "\n";
  for (const std::u16string& text : run.messages()) out << "message " << Utf8(text) << "\n";
  for (const auto& c : run.confirmations())
    out << "confirmation " << Utf8(c.caption) << " " << Utf8(c.text) << "\n";
  for (const std::u16string& text : run.warnings()) out << "warning " << Utf8(text) << "\n";
  for (const std::u16string& file : form.UnsavedFiles) out << "unsaved " << Utf8(file) << "\n";
  return static_cast<bool>(out.flush());
}

int Run(const std::vector<std::u16string>& arguments) {
  if (arguments.size() != 2) {
    platform::WriteStandardStream(platform::StandardStream::Error, u"usage: batch_runs FOLDER\n");
    return 64;
  }
  std::vector<std::filesystem::path> cases;
  for (const auto& entry : std::filesystem::directory_iterator(arguments[1]))
    if (entry.is_directory()) cases.push_back(entry.path());
  std::sort(cases.begin(), cases.end());
  for (const std::filesystem::path& folder : cases)
    if (!RunCase(folder)) {
      platform::WriteStandardStream(platform::StandardStream::Error,
                                    u"batch_runs: cannot write run.txt in " + folder.u16string());
      return 1;
    }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::ToolMain(argc, argv, Run, [] {
    platform::WriteStandardStream(platform::StandardStream::Error, u"batch_runs: out of memory\n");
    return 5;
  });
}
