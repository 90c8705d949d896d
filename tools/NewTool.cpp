// jwtool new: the files of a new tool, its two cases and its expected answers.
#include "tools/NewTool.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "jwwgaibu/EntityKinds.h"
#include "jwwgaibu/JwwGaibu.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "tools/NewToolFiles.h"

namespace tools {

namespace {

// The answer of the tool jwtool new writes, compiled here as well: the case's expected file
// is that answer to the sample, so the new tool passes its test at once.
namespace skeleton {
#include "tools/new/Answer.inc"
}  // namespace skeleton

namespace fs = std::filesystem;
namespace files = new_tool_files;

constexpr std::size_t kLongestName = 64;

bool IsAsciiLetter(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }
bool IsAsciiDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

std::u16string Lowered(const std::u16string& name) {
  std::u16string lowered = name;
  for (char16_t& c : lowered) {
    if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
  }
  return lowered;
}

// Names that would stand for something else: C++'s keywords and alternative tokens, "main",
// Windows' device names (a file "con.exe" cannot be made) and CMake's own targets.
bool IsTakenName(const std::u16string& name) {
  // clang-format off
  static constexpr std::u16string_view kTaken[] = {
      u"alignas", u"alignof", u"and", u"and_eq", u"asm", u"auto", u"bitand", u"bitor", u"bool",
      u"break", u"case", u"catch", u"char", u"char8_t", u"char16_t", u"char32_t", u"class",
      u"compl", u"concept", u"const", u"consteval", u"constexpr", u"constinit", u"const_cast",
      u"continue", u"co_await", u"co_return", u"co_yield", u"decltype", u"default", u"delete",
      u"do", u"double", u"dynamic_cast", u"else", u"enum", u"explicit", u"export", u"extern",
      u"false", u"float", u"for", u"friend", u"goto", u"if", u"inline", u"int", u"long",
      u"mutable", u"namespace", u"new", u"noexcept", u"not", u"not_eq", u"nullptr", u"operator",
      u"or", u"or_eq", u"private", u"protected", u"public", u"register", u"reinterpret_cast",
      u"requires", u"return", u"short", u"signed", u"sizeof", u"static", u"static_assert",
      u"static_cast", u"struct", u"switch", u"template", u"this", u"thread_local", u"throw",
      u"true", u"try", u"typedef", u"typeid", u"typename", u"union", u"unsigned", u"using",
      u"virtual", u"void", u"volatile", u"wchar_t", u"while", u"xor", u"xor_eq", u"main",
      u"con", u"prn", u"aux", u"nul", u"conin$", u"conout$", u"all", u"clean", u"help",
      u"install", u"test", u"package", u"package_source", u"edit_cache", u"rebuild_cache",
      u"jwwgaibu"};
  // clang-format on
  const std::u16string lowered = Lowered(name);
  // Windows reserves the names case-insensitively, CMake's targets are case-sensitive on
  // some generators only: both are refused in any case.
  if (std::find(std::begin(kTaken), std::end(kTaken), lowered) != std::end(kTaken)) return true;
  const bool portName = lowered.size() == 4 && IsAsciiDigit(lowered[3]) && lowered[3] != u'0' &&
                        (lowered.starts_with(u"com") || lowered.starts_with(u"lpt"));
  return portName;
}

std::string Replaced(std::string_view text,
                     const std::vector<std::pair<std::string, std::string>>& fields) {
  std::string out(text);
  for (const auto& [field, value] : fields) {
    for (std::size_t at = out.find(field); at != std::string::npos;
         at = out.find(field, at + value.size())) {
      out.replace(at, field.size(), value);
    }
  }
  return out;
}

// A path as CMake's files want it: forward slashes on every system.
std::string CMakePath(const std::u16string& path) {
  std::string bytes = platform::Utf16ToUtf8(path);
  std::replace(bytes.begin(), bytes.end(), '\\', '/');
  while (bytes.size() > 1 && bytes.back() == '/') bytes.pop_back();
  return bytes;
}

bool Save(const fs::path& path, std::string_view bytes) {
  return platform::SaveFile(path.u16string(),
                            [bytes](platform::FileWriter& out) { return out.Write(bytes); });
}

// The folder is new or empty: true when it now exists and is empty; `made` tells whether it
// was made here.
bool EmptyFolder(const fs::path& folder, bool& made, NewToolResult& refusal) {
  std::error_code error;
  made = false;
  if (fs::exists(fs::symlink_status(folder, error))) {
    if (!fs::is_directory(folder, error) || !fs::is_empty(folder, error) || error) {
      refusal = NewToolResult::FolderNotEmpty;
      return false;
    }
    return true;
  }
  made = fs::create_directories(folder, error);
  refusal = NewToolResult::NotWritten;
  return made && !error;
}

}  // namespace

std::optional<std::u16string> ToolNameProblem(const std::u16string& name) {
  if (name.empty()) return u"the tool's name is empty";
  if (name.size() > kLongestName) return u"the tool's name is longer than 64 characters";
  if (!IsAsciiLetter(name[0])) return u"the tool's name must begin with a letter (a-z, A-Z)";
  const bool plain = std::all_of(name.begin(), name.end(), [](char16_t c) {
    return IsAsciiLetter(c) || IsAsciiDigit(c) || c == u'_';
  });
  if (!plain) return u"the tool's name may hold letters a-z and A-Z, digits and '_' only";
  if (name.find(u"__") != std::u16string::npos) {
    return u"the tool's name may not hold '__' (C++ keeps such names)";
  }
  if (IsTakenName(name)) {
    return u"the tool's name stands for something else (a C++ keyword, a Windows device or a "
           u"CMake target)";
  }
  return std::nullopt;
}

NewToolResult WriteNewTool(const std::u16string& name, const std::u16string& folder,
                           const std::u16string& packagePrefix) {
  if (ToolNameProblem(name)) return NewToolResult::BadName;
  const fs::path root(folder);
  bool made = false;
  NewToolResult refusal = NewToolResult::NotWritten;
  if (!EmptyFolder(root, made, refusal)) return refusal;

  const std::string prefix = CMakePath(packagePrefix);
  const std::vector<std::pair<std::string, std::string>> fields = {
      {"@ANSWER@", std::string(files::kAnswer)},
      {"@NAME@", platform::Utf16ToUtf8(name)},
      {"@NATIVE@", prefix},
      {"@MINGW_X64@", prefix + "-mingw-x64"},
      {"@MINGW_X86@", prefix + "-mingw-x86"},
      {"@LONG_DOUBLE_64@", prefix + "-long-double-64"},
      {"@AARCH64@", prefix + "-aarch64"},
      {"@CMAKEDIR@", JWWGAIBU_PACKAGE_CMAKE_DIR},
  };
  const fs::path lines = root / "test" / "lines_get_midpoints";
  const fs::path noLine = root / "test" / "nothing_to_do";
  const std::array<std::pair<fs::path, std::string_view>, 6> templates = {{
      {root / "CMakeLists.txt", files::kCMakeLists},
      {root / (name + u".cpp"), files::kToolSource},
      {root / (name + u".bat.in"), files::kLauncher},
      {root / "CMakePresets.json", files::kPresets},
      {root / "README.md", files::kReadme},
      {root / ".gitignore", files::kGitignore},
  }};

  std::error_code error;
  bool written = fs::create_directories(lines, error) && fs::create_directories(noLine, error);
  for (const auto& [path, text] : templates) {
    written = written && Save(path, Replaced(text, fields));
  }
  // The cases: the answer to a sample with lines is the tool's own, made by the same code; a
  // sample without lines is left as it is.
  const fs::path expected = lines / "expected.txt";
  written = written && Save(lines / "input.txt", files::kLinesSample) &&
            Save(expected, files::kLinesSample) && skeleton::Answer(expected.u16string()) == 0 &&
            Save(noLine / "input.txt", files::kNoLineSample) &&
            Save(noLine / "expected.txt", files::kNoLineSample);
  if (written) return NewToolResult::Written;

  // Nothing half-made stays: the folder was empty or new, so all it holds is what was written.
  if (made) {
    fs::remove_all(root, error);
  } else {
    for (const fs::directory_entry& entry : fs::directory_iterator(root, error)) {
      fs::remove_all(entry.path(), error);
    }
  }
  return NewToolResult::NotWritten;
}

}  // namespace tools
