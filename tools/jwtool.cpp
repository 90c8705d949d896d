// jwtool: works on exchange files without the host program.
//
//   jwtool echo [--regroup] IN OUT   read IN, write every entity back into OUT
//   jwtool svg IN OUT.svg            draw IN as an SVG picture
//   jwtool svg --over INPUT RESULT OUT.svg
//                                    draw a tool's RESULT over the host's INPUT
//   jwtool new NAME [FOLDER]         write a new tool's project
//
// Errors give one line on stderr and an exit code of their own (kExitCodes lists them); no
// partial output file is left behind.
#include <functional>
#include <new>
#include <optional>
#include <ostream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "common/MyFunc.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "tools/NewTool.h"
#include "tools/SvgDrawing.h"
#include "tools/ToolMain.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitNotWritten = 1;
constexpr int kExitUsageError = 2;
constexpr int kExitOutOfMemory = 3;
constexpr int kExitOutputInUse = 4;
constexpr int kExitInputMissing = 5;
constexpr int kExitInputUnreadable = 6;
constexpr int kExitOutputNotAFile = 7;
constexpr int kExitFolderNotEmpty = 8;
constexpr int kExitNoRunLock = 9;

constexpr char16_t kUsage[] =
    u"usage: jwtool echo [--regroup] IN OUT\n"
    u"       jwtool svg IN OUT.svg\n"
    u"       jwtool svg --over INPUT RESULT OUT.svg\n"
    u"       jwtool new NAME [FOLDER]\n"
    u"       jwtool --help\n"
    u"\n"
    u"echo  reads the exchange file IN and writes every entity back into OUT as drawing\n"
    u"      commands, in IN's encoding (UTF-8 with a byte-order mark, else the ANSI code page).\n"
    u"      --regroup writes the lines of each polyline together, framed by pl and #, after\n"
    u"      all other entities.\n"
    u"svg   draws the exchange file IN (the host's input or a tool's output) as an SVG picture:\n"
    u"      host colours on white, y up, indicated points marked and numbered.\n"
    u"      With --over, draws RESULT, a tool's output, over the host's exchange file INPUT as\n"
    u"      the drawing looks once the host has added it: INPUT's layer-group scales and text\n"
    u"      types apply; what RESULT adds or changes stands out in orange, what it gives back\n"
    u"      unchanged is drawn as in INPUT, and a legend counts both. An answer of the\n"
    u"      single line hq draws nothing in place of the selection: the legend counts 0 of\n"
    u"      each, and the picture shows INPUT alone.\n"
    u"new   writes the project of a new tool named NAME into FOLDER (./NAME when not given;\n"
    u"      made when missing, never written when not empty): CMakeLists.txt, NAME.cpp (read,\n"
    u"      nothing to do without a line, echo the selection, draw, save), the launcher\n"
    u"      NAME.bat.in, CMakePresets.json (native, mingw-x64, mingw-x86, long-double-64,\n"
    u"      aarch64; the packages in this jwtool's prefix and beside it), README.md and two\n"
    u"      test cases that pass at once. NAME: letters, digits and _, a letter first.\n"
    u"\n"
    u"Exit codes:\n";

// Every exit code with its meaning, as the usage text lists them; README copies the codes.
struct ExitCodeRow {
  int code;
  const char16_t* meaning;
};
// clang-format off
constexpr ExitCodeRow kExitCodes[] = {
    {kExitOk,              u"done"},
    {kExitNotWritten,      u"OUT could not be written: it keeps its old bytes, or is missing; only\n"
                           u"     when writing over it in place failed part-way and its old bytes\n"
                           u"     could not be put back is it removed (or left for the next run to\n"
                           u"     put right when it cannot be removed); new: a file could not be\n"
                           u"     written (then nothing of it is left)"},
    {kExitUsageError,      u"usage error (new: a NAME it refuses)"},
    {kExitOutOfMemory,     u"out of memory (OUT not changed)"},
    {kExitOutputInUse,     u"another run is writing OUT (jwtool, or q820-batch or q820.exe in its\n"
                           u"     folder; nothing done)"},
    {kExitInputMissing,    u"an input file is missing (OUT as it was)"},
    {kExitInputUnreadable, u"an input file exists but cannot be read: no rights, held by another\n"
                           u"     program, a FIFO or a device (OUT as it was)"},
    {kExitOutputNotAFile,  u"OUT is a folder, device, FIFO or socket (never written)"},
    {kExitFolderNotEmpty,  u"new: FOLDER is not empty (nothing written)"},
    {kExitNoRunLock,       u"the run lock cannot be taken: the user's own folder for it cannot\n"
                           u"     be used (nothing done, OUT as it was)"},
};
// clang-format on

std::u16string UsageText() {
  std::u16string text = kUsage;
  for (const ExitCodeRow& row : kExitCodes)
    text += u"  " + IntToText(row.code) + u"  " + row.meaning + u"\n";
  return text;
}

int Fail(int code, std::u16string_view message) {
  platform::WriteStandardStream(platform::StandardStream::Error,
                                u"jwtool: " + std::u16string(message) + u"\n");
  return code;
}

int UsageError(std::u16string_view message) {
  return Fail(kExitUsageError, std::u16string(message) + u" (jwtool --help shows the usage)");
}

// The reader treats a missing or unreadable file as an empty exchange; the tool says so:
// the exit code for what reading `path` into `drawing` found, 0 when it was read.
int ReadProblem(const TJGdata& drawing, const std::u16string& path) {
  switch (drawing.ReadReport().result) {
    case jww::ReadResult::Missing: return Fail(kExitInputMissing, u"no such file " + path);
    case jww::ReadResult::Unreadable: return Fail(kExitInputUnreadable, u"cannot read " + path);
    default: return kExitOk;
  }
}

int Echo(const std::u16string& in, const std::u16string& out, bool regroup) {
  TJGdata jg;
  jg.OpenTempFile(in);
  if (const int problem = ReadProblem(jg, in)) return problem;
  jg.S_Init();
  if (regroup) {
    jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  } else {
    jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  }
  jg.SaveTempFile(out);
  if (jg.SaveFailed()) return Fail(kExitNotWritten, u"cannot write " + out);
  return kExitOk;
}

// A stream buffer that hands what is drawn to the file being saved, a megabyte at a time,
// so the picture is never held whole.
class SavedFileBuffer final : public std::streambuf {
 public:
  explicit SavedFileBuffer(platform::FileWriter& out) : out_(out), buffer_(1u << 20) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
  }

 protected:
  int_type overflow(int_type c) override {
    if (sync() != 0) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
  }
  int sync() override {
    const std::string_view pending(pbase(), static_cast<std::size_t>(pptr() - pbase()));
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return pending.empty() || out_.Write(pending) ? 0 : -1;
  }

 private:
  platform::FileWriter& out_;
  std::vector<char> buffer_;
};

// Saves the picture that `draw` produces over `out` as it is drawn (platform::SaveFile:
// never half-written, no temporary file left behind).
bool WritePicture(const std::u16string& out, const std::function<bool(std::ostream&)>& draw) {
  return platform::SaveFile(out, [&draw](platform::FileWriter& file) {
    SavedFileBuffer buffer(file);
    std::ostream picture(&buffer);
    return draw(picture) && picture.flush().good();
  });
}

// Draws `in`; with `over` given, `in` is a tool's output, drawn over that host file.
int Svg(const std::u16string& in, const std::u16string& out, const std::u16string* over) {
  const std::u16string name = platform::SplitPath(in).second;
  TJGdata drawing;
  bool written = false;
  if (over == nullptr) {
    drawing.OpenTempFile(in);
    if (const int problem = ReadProblem(drawing, in)) return problem;
    written = WritePicture(
        out, [&](std::ostream& file) { return tools::WriteSvgDrawing(drawing, name, file); });
  } else {
    drawing.OpenTempFile(*over);
    if (const int problem = ReadProblem(drawing, *over)) return problem;
    TJGdata output;
    tools::ReadToolOutput(drawing, in, output);
    if (const int problem = ReadProblem(output, in)) return problem;
    const std::u16string title = name + u" over " + platform::SplitPath(*over).second;
    written = WritePicture(out, [&](std::ostream& file) {
      return tools::WriteSvgDrawingOver(drawing, output, title, file);
    });
  }
  if (!written) return Fail(kExitNotWritten, u"cannot write " + out);
  return kExitOk;
}

// The installation prefix this jwtool runs from: the folder above its own (bin/).
std::u16string PackagePrefix() {
  const auto withoutSeparator = [](std::u16string folder) {
    while (folder.size() > 1 && (folder.back() == u'/' || folder.back() == u'\\'))
      folder.pop_back();
    return folder;
  };
  return withoutSeparator(platform::SplitPath(withoutSeparator(platform::ProgramFolder())).first);
}

int NewTool(const std::vector<std::u16string>& operands) {
  if (operands.empty() || operands.size() > 2) {
    return UsageError(u"new takes a NAME and at most a FOLDER");
  }
  const std::u16string& name = operands[0];
  if (const auto problem = tools::ToolNameProblem(name)) return UsageError(*problem);
  const std::u16string folder = operands.size() == 2 ? operands[1] : name;
  const std::u16string prefix = PackagePrefix();
  switch (tools::WriteNewTool(name, folder, prefix)) {
    case tools::NewToolResult::Written: break;
    case tools::NewToolResult::FolderNotEmpty:
      return Fail(kExitFolderNotEmpty, u"not an empty folder: " + folder + u" (nothing written)");
    case tools::NewToolResult::BadName:  // ToolNameProblem has said why
    case tools::NewToolResult::NotWritten:
      return Fail(kExitNotWritten, u"cannot write the project into " + folder);
  }
  const std::u16string config = prefix + u"/" JWWGAIBU_PACKAGE_CMAKE_DIR u"/jwwgaibuConfig.cmake";
  if (!platform::FileExists(config)) {
    platform::WriteStandardStream(platform::StandardStream::Error,
                                  u"jwtool: note: no jwwgaibu package beside this jwtool (" +
                                      config + u"): name your package folders in " + folder +
                                      u"/CMakePresets.json\n");
  }
  return kExitOk;
}

// `arguments` as the command line gives them, the program first.
int Run(const std::vector<std::u16string>& arguments) {
  const std::vector<std::u16string> args(arguments.begin() + (arguments.empty() ? 0 : 1),
                                         arguments.end());
  if (args.empty()) return UsageError(u"no command given");
  for (const std::u16string& arg : args) {
    if (arg == u"--help" || arg == u"-h") {
      platform::WriteStandardStream(platform::StandardStream::Output, UsageText());
      return kExitOk;
    }
  }
  const std::u16string& command = args[0];
  if (command == u"new") {
    const std::vector<std::u16string> operands(args.begin() + 1, args.end());
    return NewTool(operands);
  }
  if (command != u"echo" && command != u"svg") return UsageError(u"unknown command " + command);
  std::vector<std::u16string> operands;
  bool regroup = false;
  std::optional<std::u16string> over;
  for (std::size_t k = 1; k < args.size(); ++k) {
    if (command == u"echo" && args[k] == u"--regroup") {
      regroup = true;
    } else if (command == u"svg" && args[k] == u"--over") {
      if (++k == args.size()) return UsageError(u"--over needs the input file");
      over = args[k];
    } else if (args[k].size() > 1 && args[k][0] == u'-') {
      return UsageError(u"unknown option " + args[k]);
    } else {
      operands.push_back(args[k]);
    }
  }
  if (operands.size() != 2) {
    return UsageError(command + u" takes two file names, " +
                      IntToText(static_cast<int32_t>(operands.size())) + u" given");
  }
  for (const std::u16string& operand : operands)
    if (operand.empty()) return UsageError(u"an empty file name");
  // One run at a time writes a given OUT: a second would race the first's save.
  const auto [folder, name] = platform::SplitPath(operands[1]);
  const platform::RunLock lock(folder, name);
  if (lock.state() == platform::RunLock::State::Busy)
    return Fail(kExitOutputInUse, u"another run is writing " + operands[1]);
  if (lock.state() == platform::RunLock::State::Failed)
    return Fail(kExitNoRunLock, u"cannot take the run lock for " + operands[1]);
  const platform::PathKind kind = platform::KindOfPath(operands[1]);
  if (kind == platform::PathKind::Folder || kind == platform::PathKind::Other)
    return Fail(kExitOutputNotAFile, u"not a regular file: " + operands[1]);
  return command == u"echo" ? Echo(operands[0], operands[1], regroup)
                            : Svg(operands[0], operands[1], over ? &*over : nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  return tools::ToolMain(argc, argv, Run, [] {
    return Fail(kExitOutOfMemory, u"out of memory; OUT was not changed");
  });
}
