// q820-batch DIR: the dimension tool's whole run without a window, with DIR as the program
// folder. It shows the dialog (reading DIR/JWC_TEMP.TXT and DIR/q731.dat), presses OK and
// closes it, exactly as a user who accepts the saved settings would.
//
// Its exit codes, which scripts rely on, are the kExit constants below; the usage text and
// README list them.
#include <filesystem>
#include <functional>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/Unit1.h"
#include "platform/Console.h"
#include "platform/FileSystem.h"
#include "tools/ToolMain.h"

namespace {

// 0: the dimension was written: JWC_TEMP.TXT rewritten, q731.dat saved; nothing printed.
// A validation message (on stderr): the dialog would have stayed open; no file touched.
constexpr int kExitValidation = 2;
// The run refused to draw (message on stderr): JWC_TEMP.TXT untouched, q731.dat saved.
constexpr int kExitRefused = 3;
// A file could not be written (message on stderr): each named file is kept as it was, or
// removed (left for the next run to put right when it cannot be) when a write over it failed
// part-way and its old bytes could not be put back; this wins over kExitRefused, whose message is
// printed as well.
constexpr int kExitNotSaved = 4;
// Out of memory (message on stderr): the run was abandoned; a file not yet saved is as it
// was (the memory goes to reading and building, before either file is written).
constexpr int kExitOutOfMemory = 5;
// Another run (q820-batch or q820.exe) is working in DIR, or jwtool is writing
// DIR/JWC_TEMP.TXT or DIR/q731.dat: nothing read or written.
constexpr int kExitFolderInUse = 6;
// DIR/JWC_TEMP.TXT exists but cannot be read (tried for about a second; a FIFO or a device
// is never read): nothing written.
constexpr int kExitUnreadable = 7;
// DIR/q731.dat exists but cannot be read (tried for about a second; a FIFO, device or folder
// is never read): nothing written, the settings are not taken as defaults.
constexpr int kExitSettingsUnreadable = 8;
// DIR cannot be entered (no right to reach its files): nothing read or written.
constexpr int kExitFolderClosed = 9;
// The run lock cannot be taken (the user's own folder for locks cannot be used): nothing
// read or written, since another run could be working in DIR.
constexpr int kExitNoRunLock = 10;
// No DIR, or DIR is not a folder.
constexpr int kExitUsage = 64;

// A screen without a screen: messages go to stderr, the window position is only kept, and
// closing the window runs the form's close handler at once, as the toolkit does.
class BatchScreen final : public FormScreen {
 public:
  void OnClose(std::function<void()> handler) { onClose_ = std::move(handler); }

  void ShowMessage(const std::u16string& text) override {
    validationFailed_ = true;
    platform::WriteStandardStream(platform::StandardStream::Error, text + u"\n");
  }
  void ShowConfirmation(const std::u16string& /*caption*/, const std::u16string& text) override {
    refused_ = true;
    platform::WriteStandardStream(platform::StandardStream::Error, text + u"\n");
  }
  // The warnings say in words what the exit code says; the tool prints its own line.
  void ShowWarning(const std::u16string& /*text*/) override {}
  void FocusControl(ControlId /*id*/) override {}
  void RepaintStatus() override {}
  void MoveWindow(WindowPosition position) override { position_ = position; }
  WindowPosition CurrentWindowPosition() override { return position_; }
  void CloseWindow() override {
    closed_ = true;
    if (onClose_) onClose_();
  }

  bool validationFailed() const { return validationFailed_; }
  bool refused() const { return refused_; }
  bool closed() const { return closed_; }

 private:
  std::function<void()> onClose_;
  WindowPosition position_;
  bool validationFailed_ = false;
  bool refused_ = false;
  bool closed_ = false;
};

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
    platform::WriteStandardStream(
        platform::StandardStream::Error,
        u"使い方: q820-batch フォルダ\n"
        u"フォルダの JWC_TEMP.TXT と q731.dat で、ダイアログの OK を押したのと同じ処理をします。\n"
        u"終了コード: 0 作図した; 2 入力を確かめるメッセージ; 3 作図しなかった（設定は保存）;\n"
        u"4 ファイルに書き込めなかった（3 より優先）; 5 メモリ不足; 6 そのフォルダで別の処理が\n"
        u"実行中（または jwtool がその中のファイルを書いている）; 7 フォルダの JWC_TEMP.TXT を\n"
        u"読み込めない; 8 フォルダの q731.dat を読み込めない; 9 フォルダに入れない; 10 "
        u"実行のロックを取れない; 64 使い方の誤り\n");
    return kExitUsage;
  }
  if (platform::KindOfPath(arguments[1]) != platform::PathKind::Folder) {
    platform::WriteStandardStream(platform::StandardStream::Error,
                                  u"q820-batch: フォルダではありません: " + arguments[1] + u"\n");
    return kExitUsage;
  }
  std::u16string folder = AsProgramFolder(arguments[1]);
  // A folder whose files cannot be reached would read as one without an exchange file.
  if (platform::KindOfPath(folder + TForm1::ExchangeFileName()) == platform::PathKind::Unknown) {
    platform::WriteStandardStream(platform::StandardStream::Error,
                                  u"q820-batch: cannot enter " + arguments[1] + u"\n");
    return kExitFolderClosed;
  }

  BatchScreen screen;
  TForm1 form(screen, [&folder] { return folder; });
  screen.OnClose([&form] { form.FormClose(); });

  form.FormShow();
  // Showing closes the dialog at once when another run has the folder or one of its files
  // cannot be read.
  if (!screen.closed()) form.Button1Click();
  // A failed check leaves the dialog open; the user would then leave it without OK.
  if (!screen.closed()) form.Button2Click();

  switch (form.Problem) {
    case TForm1::StartProblem::FolderInUse:
      platform::WriteStandardStream(
          platform::StandardStream::Error,
          u"q820-batch: another run is working in " + form.Folder() + u"\n");
      return kExitFolderInUse;
    case TForm1::StartProblem::NoRunLock:
      platform::WriteStandardStream(
          platform::StandardStream::Error,
          u"q820-batch: cannot take the run lock for " + form.Folder() + u"\n");
      return kExitNoRunLock;
    case TForm1::StartProblem::ExchangeUnreadable:
      platform::WriteStandardStream(platform::StandardStream::Error,
                                    u"q820-batch: cannot read " + form.ExchangeFile() + u"\n");
      return kExitUnreadable;
    case TForm1::StartProblem::SettingsUnreadable:
      platform::WriteStandardStream(
          platform::StandardStream::Error,
          u"q820-batch: cannot read " + form.Folder() + TForm1::DatFileName() + u"\n");
      return kExitSettingsUnreadable;
    case TForm1::StartProblem::None: break;
  }
  if (screen.validationFailed()) return kExitValidation;
  if (!form.UnsavedFiles.empty()) {
    std::u16string names;
    for (const std::u16string& file : form.UnsavedFiles)
      names += (names.empty() ? u"" : u", ") + file;
    platform::WriteStandardStream(platform::StandardStream::Error,
                                  u"q820-batch: cannot write " + names + u"\n");
    return kExitNotSaved;
  }
  if (screen.refused()) return kExitRefused;
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tools::ToolMain(argc, argv, Run, [] {
    platform::WriteStandardStream(platform::StandardStream::Error,
                                  u"q820-batch: out of memory; the run was abandoned\n");
    return kExitOutOfMemory;
  });
}
