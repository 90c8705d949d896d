// q820.exe: shows the settings dialog and ends when it closes. The host only waits for the
// process to end, so the exit code is always 0.
#include <windows.h>

#include <commctrl.h>

#include "app/win32/DialogWindow.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
  INITCOMMONCONTROLSEX classes{sizeof classes, ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&classes);

  q820win::DialogWindow dialog(instance);
  if (!dialog.Created()) return 0;  // no window would ever end the message loop
  dialog.Show(showCommand);

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (dialog.HandleDialogKey(message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return 0;
}
