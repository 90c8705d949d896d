// q820-batch DIR: the dimension tool's whole run without a window, with DIR as the program
// folder. It shows the dialog (reading DIR/JWC_TEMP.TXT and DIR/q731.dat), presses OK and
// closes it, exactly as a user who accepts the saved settings would.
//
// How a run ends, with its exit code (which scripts rely on), its place in the usage text and
// the line it prints, is the table kEndings below; README copies the codes.
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"
#include "app/Unit1.h"
#include "common/NumberText.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "tools/ToolMain.h"

namespace {

enum class Ending {
  Drawn,               // JWC_TEMP.TXT rewritten, q731.dat saved; nothing printed
  Validation,          // the dialog would have stayed open; no file touched
  Refused,             // JWC_TEMP.TXT untouched, q731.dat saved
  NotSaved,            // a file could not be written: kept as it was, or removed (left for the
                       // next run to put right when it cannot be) when a write over it failed
                       // part-way and its old bytes could not be put back; wins over Refused,
                       // both lines printed
  OutOfMemory,         // abandoned; the memory goes to reading and building, before either
                       // file is written, so both are as they were
  FolderInUse,         // another run (q820-batch or q820.exe) is working in DIR, or jwtool is
                       // writing one of its files: nothing read or written
  ExchangeUnreadable,  // JWC_TEMP.TXT exists but cannot be read (tried for about a second; a
                       // FIFO or a device is never read): nothing written
  SettingsUnreadable,  // q731.dat exists but cannot be read (the same): nothing written, its
                       // settings are not taken as defaults
  FolderClosed,        // DIR cannot be entered: nothing read or written
  NoRunLock,           // the run lock cannot be taken (the user's own folder for locks cannot
                       // be used): nothing read or written, since another run could be working
  Usage,               // no DIR, or DIR is not a folder
};

struct EndingRow {
  Ending ending;
  int exitCode;
  const char16_t* meaning;  // in the usage text's list of exit codes
  // The line on stderr, after "q820-batch: "; "%" stands for the files or folder it names.
  // Null: the line is the dialog's own message (validation, refusal), or there is none.
  const char16_t* message;
};

// clang-format off
constexpr EndingRow kEndings[] = {
    {Ending::Drawn,              0,  u"作図した", nullptr},
    {Ending::Validation,         2,  u"入力を確かめるメッセージ（ダイアログと同じもの）", nullptr},
    {Ending::Refused,            3,  u"作図しなかった（設定は保存、ダイアログと同じメッセージ）", nullptr},
    {Ending::NotSaved,           4,  u"ファイルに書き込めなかった（3 より優先、両方のメッセージを表示）",
                                     u"%に書き込めませんでした"},
    {Ending::OutOfMemory,        5,  u"メモリ不足", u"メモリが足りませんので処理を中止しました"},
    {Ending::FolderInUse,        6,  u"そのフォルダで別の処理が実行中（または jwtool がその中のファイルを書いている）",
                                     u"%では別の処理が実行中ですので作図出来ません"},
    {Ending::ExchangeUnreadable, 7,  u"フォルダの JWC_TEMP.TXT を読み込めない",
                                     u"%を読み込めませんので作図出来ません"},
    {Ending::SettingsUnreadable, 8,  u"フォルダの q731.dat を読み込めない（何も書き込まない）",
                                     u"%を読み込めませんので作図出来ません"},
    {Ending::FolderClosed,       9,  u"フォルダに入れない", u"%に入れませんので作図出来ません"},
    {Ending::NoRunLock,          10, u"実行のロックを取れない（何も読み書きしない）",
                                     u"%で他の処理との重複を防ぐロックを取れませんので作図出来ません"},
    {Ending::Usage,              64, u"使い方の誤り", u"%はフォルダではありません"},
};
// clang-format on

const EndingRow& RowOf(Ending ending) {
  for (const EndingRow& row : kEndings)
    if (row.ending == ending) return row;
  return kEndings[0];
}

void PrintLine(const std::u16string& text) {
  platform::WriteStandardStream(platform::StandardStream::Error, text + u"\n");
}

// Each name in 「」, as the dialog's messages name files, separated by 、.
std::u16string Bracketed(const std::vector<std::u16string>& names) {
  std::u16string text;
  for (const std::u16string& name : names) text += (text.empty() ? u"「" : u"、「") + name + u"」";
  return text;
}

// Prints the ending's line, naming `names`, and gives its exit code.
int End(Ending ending, const std::vector<std::u16string>& names = {}) {
  const EndingRow& row = RowOf(ending);
  if (row.message != nullptr) {
    std::u16string line(row.message);
    const std::size_t mark = line.find(u'%');
    if (mark != std::u16string::npos) line.replace(mark, 1, Bracketed(names));
    PrintLine(u"q820-batch: " + line);
  }
  return row.exitCode;
}

std::u16string UsageText() {
  std::u16string text =
      u"使い方: q820-batch フォルダ\n"
      u"フォルダの JWC_TEMP.TXT と q731.dat で、ダイアログの OK を押したのと同じ処理をします。\n"
      u"終了コード:\n";
  for (const EndingRow& row : kEndings) {
    text += u"  " + IntToText(row.exitCode) + u"  " + row.meaning + u"\n";
  }
  return text;
}

// DIR with exactly one trailing separator, as the program folder always has.
std::u16string AsProgramFolder(std::u16string dir) {
  const bool endsWithSeparator =
      !dir.empty() &&
      (dir.back() == u'/' ||
       dir.back() == static_cast<char16_t>(std::filesystem::path::preferred_separator));
  if (!endsWithSeparator) dir += static_cast<char16_t>(std::filesystem::path::preferred_separator);
  return dir;
}

int Run(const std::vector<std::u16string>& arguments) {
  if (arguments.size() != 2 || arguments[1].empty()) {
    platform::WriteStandardStream(platform::StandardStream::Error, UsageText());
    return RowOf(Ending::Usage).exitCode;
  }
  if (platform::KindOfPath(arguments[1]) != platform::PathKind::Folder)
    return End(Ending::Usage, {arguments[1]});
  std::u16string folder = AsProgramFolder(arguments[1]);
  // A folder whose files cannot be reached would read as one without an exchange file.
  if (platform::KindOfPath(folder + TForm1::ExchangeFileName()) == platform::PathKind::Unknown)
    return End(Ending::FolderClosed, {arguments[1]});

  HeadlessRun run(folder);
  run.Run();
  // The dialog's own messages, as the user would have read them.
  for (const std::u16string& text : run.messages()) PrintLine(text);
  for (const HeadlessRun::Confirmation& refusal : run.confirmations()) PrintLine(refusal.text);

  const TForm1& form = run.form();
  switch (form.Problem) {
    case TForm1::StartProblem::FolderInUse: return End(Ending::FolderInUse, {form.Folder()});
    case TForm1::StartProblem::NoRunLock: return End(Ending::NoRunLock, {form.Folder()});
    case TForm1::StartProblem::ExchangeUnreadable:
      return End(Ending::ExchangeUnreadable, {form.ExchangeFile()});
    case TForm1::StartProblem::SettingsUnreadable:
      return End(Ending::SettingsUnreadable, {form.Folder() + TForm1::DatFileName()});
    case TForm1::StartProblem::None: break;
  }
  if (!run.messages().empty()) return End(Ending::Validation);
  // The warnings say in words what the exit code says; the tool prints its ending's line.
  if (!form.UnsavedFiles.empty()) return End(Ending::NotSaved, form.UnsavedFiles);
  if (!run.confirmations().empty()) return End(Ending::Refused);
  return End(Ending::Drawn);
}

}  // namespace

int main(int argc, char** argv) {
  return tools::ToolMain(argc, argv, Run, [] { return End(Ending::OutOfMemory); });
}
