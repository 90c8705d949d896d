// q820.exe: shows the settings dialog and ends when it closes. The host only waits for the
// process to end, so the exit code is always 0.
#include <windows.h>

#include <commctrl.h>

#include <new>

#include "app/Unit1.h"
#include "app/win32/DialogWindow.h"

namespace {

HWND dialogWindow = nullptr;  // owns the message boxes shown from here

// Memory ran out: the user hears why, the host sees an ordinary end. Called by the
// allocation that failed, also inside a window procedure (where an exception must not pass
// through the system's frames). The files are written from memory already allocated, so a
// file is either saved or as it was.
[[noreturn]] void EndOutOfMemory() {
  q820win::ShowOwnedMessageBox(dialogWindow, L"メモリが不足したため、処理を中止しました。",
                               reinterpret_cast<const wchar_t*>(kAppTitle), MB_OK | MB_ICONERROR);
  ExitProcess(0);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  std::set_new_handler(EndOutOfMemory);
  try {
    INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&classes);

    q820win::DialogWindow dialog(instance);
    if (!dialog.Created()) return 0;  // no window would ever end the message loop
    dialogWindow = dialog.Window();
    dialog.Show(showCommand);

    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
      if (dialog.HandleDialogKey(message)) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
  } catch (const std::bad_alloc&) {  // thrown without the handler (an array size too large)
    EndOutOfMemory();
  }
  return 0;
}
