// jwtool: works on exchange files without the host program.
//
//   jwtool echo [--regroup] IN OUT   read IN, write every entity back into OUT
//   jwtool svg IN OUT.svg            draw IN as an SVG picture
//   jwtool svg --over INPUT RESULT OUT.svg
//                                    draw a tool's RESULT over the host's INPUT
//
// Errors give one line on stderr and exit code 1 (a file could not be read or written: OUT
// then holds its old bytes, or is missing), 2 (the command line is wrong) or 3 (out of
// memory: OUT not changed); no partial output file is left behind.
#include <cstdio>
#include <filesystem>
#include <fstream>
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
#include "platform/FileSystem.h"
#include "tools/CommandLine.h"
#include "tools/SvgDrawing.h"

namespace {

constexpr int kExitOk = 0;
constexpr int kExitFileError = 1;
constexpr int kExitUsageError = 2;
constexpr int kExitOutOfMemory = 3;

constexpr char kUsage[] =
    "usage: jwtool echo [--regroup] IN OUT\n"
    "       jwtool svg IN OUT.svg\n"
    "       jwtool svg --over INPUT RESULT OUT.svg\n"
    "       jwtool --help\n"
    "\n"
    "echo  reads the exchange file IN and writes every entity back into OUT as drawing\n"
    "      commands, in IN's encoding (UTF-8 with a byte-order mark, else the ANSI code page).\n"
    "      --regroup writes the lines of each polyline together, framed by pl and #, after\n"
    "      all other entities.\n"
    "svg   draws the exchange file IN (the host's input or a tool's output) as an SVG picture:\n"
    "      host colours on white, y up, indicated points marked and numbered.\n"
    "      With --over, draws RESULT, a tool's output, over the host's exchange file INPUT as\n"
    "      the drawing looks once the host has added it: INPUT's layer-group scales and text\n"
    "      types apply; what RESULT adds or changes stands out in orange, what it gives back\n"
    "      unchanged is drawn as in INPUT, and a legend counts both.\n";

int Fail(int code, std::u16string_view message) {
  WriteErrorUtf8(u"jwtool: " + std::u16string(message) + u"\n");
  return code;
}

int UsageError(std::u16string_view message) {
  return Fail(kExitUsageError, std::u16string(message) + u" (jwtool --help shows the usage)");
}

// The reader treats a missing or unreadable file as an empty exchange; the tool says so.
bool Readable(const std::u16string& path) {
  if (!FileExistsZ(path)) return false;
  std::ifstream probe(std::filesystem::path(path), std::ios::binary);
  return probe.is_open();
}

int Echo(const std::u16string& in, const std::u16string& out, bool regroup) {
  if (!Readable(in)) return Fail(kExitFileError, u"cannot read " + in);
  TJGdata jg;
  jg.OpenTempFile(in);
  jg.S_Init();
  if (regroup) {
    jg.S_EntAllp(-1, -1, -1, -1, -1, -1, -1, -1);
  } else {
    jg.S_EntAll(-1, -1, -1, -1, -1, -1, -1, -1);
  }
  jg.SaveTempFile(out);
  if (jg.SaveFailed()) return Fail(kExitFileError, u"cannot write " + out);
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
  for (const std::u16string* file : {over, &in}) {
    if (file != nullptr && !Readable(*file)) return Fail(kExitFileError, u"cannot read " + *file);
  }
  const std::u16string name = std::filesystem::path(in).filename().u16string();
  TJGdata drawing;
  bool written = false;
  if (over == nullptr) {
    drawing.OpenTempFile(in);
    written = WritePicture(
        out, [&](std::ostream& file) { return tools::WriteSvgDrawing(drawing, name, file); });
  } else {
    drawing.OpenTempFile(*over);
    TJGdata output;
    tools::ReadToolOutput(drawing, in, output);
    const std::u16string title =
        name + u" over " + std::filesystem::path(*over).filename().u16string();
    written = WritePicture(out, [&](std::ostream& file) {
      return tools::WriteSvgDrawingOver(drawing, output, title, file);
    });
  }
  if (!written) return Fail(kExitFileError, u"cannot write " + out);
  return kExitOk;
}

int Run(const std::vector<std::u16string>& args) {
  if (args.empty()) return UsageError(u"no command given");
  for (const std::u16string& arg : args) {
    if (arg == u"--help" || arg == u"-h") {
      std::fputs(kUsage, stdout);
      return kExitOk;
    }
  }
  const std::u16string& command = args[0];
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
  return command == u"echo" ? Echo(operands[0], operands[1], regroup)
                            : Svg(operands[0], operands[1], over ? &*over : nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<std::u16string> args = CommandLineArguments(argc, argv);
    if (!args.empty()) args.erase(args.begin());  // the program itself
    return Run(args);
  } catch (const std::bad_alloc&) {
    return Fail(kExitOutOfMemory, u"out of memory; OUT was not changed");
  }
}
