#include "app/win32/DialogWindow.h"

#include <commctrl.h>
#include <imm.h>
#include <uxtheme.h>

#include <algorithm>
#include <type_traits>

#include "app/win32/Resources.h"
#include "app/win32/WindowPlacement.h"
#include "platform/FileSystem.h"

namespace q820win {
namespace {

// MinGW's wchar_t is UTF-16 like char16_t, so texts cross the Win32 edge unchanged.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

constexpr wchar_t kWindowClass[] = L"q820SettingsDialog";
constexpr int kDropDownListHeight = 200;  // the open list of a drop-down, below its field
// Every row starts its own group, so the arrow keys move only among a radio group's
// choices: a label or the memo that followed a control without starting a group would join
// that control's group, and Down or Right would move the focus onto it.
constexpr DWORD kInput = WS_TABSTOP | WS_GROUP;
// Fixed border, system menu and minimize button only. No WS_CLIPCHILDREN: a group box paints
// only its frame, so the window's own background must show through inside it.
constexpr DWORD kWindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD kWindowExStyle = WS_EX_APPWINDOW;  // its own taskbar button

std::wstring ToWide(const std::u16string& text) { return {text.begin(), text.end()}; }

const wchar_t* WidePointer(const char16_t* text) { return reinterpret_cast<const wchar_t*>(text); }

void SetText(HWND hwnd, const std::u16string& text) { SetWindowTextW(hwnd, ToWide(text).c_str()); }

std::u16string TextOf(HWND hwnd) {
  std::wstring buffer(GetWindowTextLengthW(hwnd) + 1, L'\0');
  const int length = GetWindowTextW(hwnd, buffer.data(), static_cast<int>(buffer.size()));
  return {buffer.begin(), buffer.begin() + length};
}

// Functions newer than Windows Vista are looked up when the program runs, so that it starts
// on every system from Vista on and uses them where they exist.
template <class Function>
Function User32Function(const char* name) {
  return reinterpret_cast<Function>(
      reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// GetDpiForMonitor (Windows 8.1), from shcore.dll, which older systems do not have.
using GetDpiForMonitorFunction = HRESULT(WINAPI*)(HMONITOR, int, UINT*, UINT*);
GetDpiForMonitorFunction LoadGetDpiForMonitor() {
  // Only from the system folder: a shcore.dll beside the program must never be loaded.
  HMODULE shcore = LoadLibraryExW(L"shcore.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!shcore) return nullptr;
  return reinterpret_cast<GetDpiForMonitorFunction>(
      reinterpret_cast<void*>(GetProcAddress(shcore, "GetDpiForMonitor")));
}

// The dpi of the monitor the window is on: GetDpiForWindow from Windows 10 version 1607 on,
// the monitor's own dpi on Windows 8.1 and later, else the system dpi that the screen's device
// context gives (every window has it before Windows 8.1).
int WindowDpi(HWND hwnd) {
  static const auto getDpiForWindow = User32Function<UINT(WINAPI*)(HWND)>("GetDpiForWindow");
  if (getDpiForWindow)
    if (const UINT dpi = getDpiForWindow(hwnd)) return static_cast<int>(dpi);
  static const GetDpiForMonitorFunction getDpiForMonitor = LoadGetDpiForMonitor();
  constexpr int kEffectiveDpi = 0;  // MDT_EFFECTIVE_DPI: the dpi the user's scale gives
  UINT dpiX = 0, dpiY = 0;
  if (getDpiForMonitor &&
      SUCCEEDED(getDpiForMonitor(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), kEffectiveDpi,
                                 &dpiX, &dpiY)) &&
      dpiY > 0)
    return static_cast<int>(dpiY);
  HDC dc = GetDC(nullptr);
  const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
  ReleaseDC(nullptr, dc);
  return dpi > 0 ? dpi : kLayoutDpi;
}

// The window size whose client area is `client` at `dpi`, frame and title bar included.
SIZE WindowSizeFor(Rect client, int dpi) {
  static const auto adjustForDpi =
      User32Function<BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT)>("AdjustWindowRectExForDpi");
  RECT frame{0, 0, client.width, client.height};
  if (!adjustForDpi ||
      !adjustForDpi(&frame, kWindowStyle, FALSE, kWindowExStyle, static_cast<UINT>(dpi)))
    AdjustWindowRectEx(&frame, kWindowStyle, FALSE, kWindowExStyle);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

HFONT CreatePixelFont(int height, const wchar_t* face) {
  // A negative height asks for the character height without the internal leading.
  return CreateFontW(-height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     DEFAULT_PITCH | FF_DONTCARE, face);
}

int CaptionHeight(HWND hwnd, HFONT font) {
  HDC dc = GetDC(hwnd);
  HGDIOBJ previous = SelectObject(dc, font);
  SIZE size{};
  GetTextExtentPoint32W(dc, L"0", 1, &size);
  SelectObject(dc, previous);
  ReleaseDC(hwnd, dc);
  return size.cy;
}

// Places a radio group's choices the way the form designer shows them: columns of equal
// width, 8 layout pixels in from the group's left edge, rows sharing the height below the
// caption. `group` and `captionHeight` are at `dpi` already.
Rect ChoicePlace(Rect group, int index, int count, int columns, int captionHeight, int dpi) {
  const int perColumn = (count + columns - 1) / columns;
  const int width = (group.width - ScaleToDpi(10, dpi)) / columns;
  const int freeHeight = group.height - captionHeight - ScaleToDpi(5, dpi);
  const int height = freeHeight / perColumn;
  const int top = captionHeight + ScaleToDpi(1, dpi) + (freeHeight % perColumn) / 2;
  return {group.left + ScaleToDpi(8, dpi) + (index / perColumn) * width,
          group.top + top + (index % perColumn) * height, width, height};
}

// A child window's font and its place in the client area.
void PlaceChild(HWND hwnd, Rect place, HFONT font) {
  SendMessageW(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  SetWindowPos(hwnd, nullptr, place.left, place.top, place.width, place.height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

int WindowHeight(HWND hwnd) {
  RECT rect{};
  GetWindowRect(hwnd, &rect);
  return rect.bottom - rect.top;
}

// A drop-down list's field takes its height from the item height, but not one for one on
// every system (Wine keeps the field 2 pixels taller than the height it is given and reads
// back the taller one): change the requested height by what the measured field is off, until
// the closed control is exactly `height` tall.
void FitClosedHeight(HWND combo, int height) {
  LRESULT request = SendMessageW(combo, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  for (int attempt = 0; attempt < 4 && request != CB_ERR; ++attempt) {
    const int closed = WindowHeight(combo);
    if (closed == height || request + height - closed < 1) return;
    request += height - closed;
    SendMessageW(combo, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), request);
  }
}

// A label is as wide as its text, as the form's labels size themselves: the layout's widths
// fit the design fonts, and a wider substitute font must not cut the text off.
void FitLabelWidth(HWND label, int layoutWidth) {
  const std::wstring text = ToWide(TextOf(label));
  HDC dc = GetDC(label);
  HGDIOBJ previous =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(label, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(dc, previous);
  ReleaseDC(label, dc);
  RECT rect;
  GetClientRect(label, &rect);
  const int width = std::max<int>(layoutWidth, size.cx);
  if (width != rect.right)
    SetWindowPos(label, nullptr, 0, 0, width, rect.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void SwitchImeOff(HWND hwnd) { ImmAssociateContextEx(hwnd, nullptr, 0); }

// The checked choice (or the first) is the group's one tab stop, so Tab enters a radio group
// at its selection and leaves it with the next Tab.
void UpdateChoiceTabStops(const std::vector<HWND>& choices) {
  HWND stop = choices.front();
  for (HWND choice : choices)
    if (SendMessageW(choice, BM_GETCHECK, 0, 0) == BST_CHECKED) stop = choice;
  for (HWND choice : choices) {
    const LONG_PTR style = GetWindowLongPtrW(choice, GWL_STYLE);
    SetWindowLongPtrW(choice, GWL_STYLE,
                      choice == stop ? style | WS_TABSTOP : style & ~LONG_PTR{WS_TABSTOP});
  }
}

// After a change at the edit's limit: the control cut by UTF-16 units, so a surrogate pair
// that did not fit whole may have left its first half; that half goes, the caret stays.
void KeepWholeCharacters(HWND edit) {
  const std::u16string text = TextOf(edit);
  const auto limit = static_cast<int32_t>(SendMessageW(edit, EM_GETLIMITTEXT, 0, 0));
  DWORD start = 0, end = 0;
  SendMessageW(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  std::size_t caret = end;
  const std::u16string kept = TextCutAtLimit(text, limit, &caret);
  if (kept.size() == text.size()) return;
  SetText(edit, kept);
  SendMessageW(edit, EM_SETSEL, caret, caret);
}

Rect ToRect(const RECT& rect) {
  return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

// The work area (the screen without the task bar and docked tool bars) of the monitor nearest
// to `window`.
Rect NearestWorkArea(Rect window) {
  const RECT rect{window.left, window.top, window.left + window.width, window.top + window.height};
  MONITORINFO info{};
  info.cbSize = sizeof info;
  GetMonitorInfoW(MonitorFromRect(&rect, MONITOR_DEFAULTTONEAREST), &info);
  return ToRect(info.rcWork);
}

}  // namespace

int ShowOwnedMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  if (owner && !IsWindow(owner)) owner = nullptr;
  return MessageBoxW(owner, text, caption, type | (owner ? 0 : MB_TASKMODAL));
}

bool SystemHighContrastOn() {
  HIGHCONTRASTW highContrast{};
  highContrast.cbSize = sizeof highContrast;
  return SystemParametersInfoW(SPI_GETHIGHCONTRAST, sizeof highContrast, &highContrast, 0) &&
         (highContrast.dwFlags & HCF_HIGHCONTRASTON);
}

DialogWindow::DialogWindow(HINSTANCE instance, HighContrastQuery highContrastOn)
    : form_(*this, platform::ProgramFolder), instance_(instance), highContrastOn_(highContrastOn) {
  ChooseColours();

  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = WindowProc;
  // The dialog manager's own data lives in the window's extra bytes: DefDlgProcW then keeps
  // the default button and restores the focus on activation, as in a dialog box.
  windowClass.cbWndExtra = DLGWINDOWEXTRA;
  windowClass.hInstance = instance;
  windowClass.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_Q820));
  windowClass.hIconSm = static_cast<HICON>(
      LoadImageW(instance, MAKEINTRESOURCEW(IDI_Q820), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = nullptr;  // WM_ERASEBKGND paints with the colours in force
  windowClass.lpszClassName = kWindowClass;
  RegisterClassExW(&windowClass);

  // Created at the 96-dpi size, then sized for the dpi of the monitor it landed on.
  const SIZE size = WindowSizeFor({0, 0, kClientWidth, kClientHeight}, kLayoutDpi);
  CreateWindowExW(kWindowExStyle, kWindowClass, WidePointer(kAppTitle), kWindowStyle, CW_USEDEFAULT,
                  CW_USEDEFAULT, size.cx, size.cy, nullptr, nullptr, instance, this);
  if (!window_) return;
  monitorDpi_ = dpi_ = WindowDpi(window_);
  CreateFonts();
  RECT rect{};
  GetWindowRect(window_, &rect);
  FitWindowSize(rect.left, rect.top);
  CreateControls();
  StyleGroupBoxes();
}

DialogWindow::~DialogWindow() {
  if (window_) DestroyWindow(window_);
  DeleteObject(formFont_);
  DeleteObject(smallMonoFont_);
  DeleteObject(formBrush_);
  DeleteObject(memoBrush_);
}

void DialogWindow::Show(int showCommand) {
  if (!window_) return;
  form_.FormShow();  // moves the window to the saved position while it is still hidden
  // A run that ended at the start has shown its warning and asked to close: the dialog
  // never appears.
  if (closeAsked_) return;
  ShowFormValues();
  LayOutControls();  // the labels fit their captions now
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
  FocusControl(&TForm1::ComboBox1);
}

bool DialogWindow::HandleDialogKey(MSG& message) {
  if (!window_) return false;
  // Alt+F4 closes the window wherever the focus is; Wine's drop-down list keeps every
  // Alt key combination to itself when it has the focus.
  if (message.message == WM_SYSKEYDOWN && message.wParam == VK_F4 &&
      (message.hwnd == window_ || IsChild(window_, message.hwnd))) {
    SendMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
  }
  return IsDialogMessageW(window_, &message);
}

void DialogWindow::ShowMessage(const std::u16string& text) {
  ShowOwnedMessageBox(window_, ToWide(text).c_str(), WidePointer(kAppTitle), MB_OK);
}

void DialogWindow::ShowConfirmation(const std::u16string& caption, const std::u16string& text) {
  ShowOwnedMessageBox(window_, ToWide(text).c_str(), ToWide(caption).c_str(),
                      MB_OK | MB_ICONQUESTION);
}

void DialogWindow::ShowWarning(const std::u16string& text) {
  ShowOwnedMessageBox(window_, ToWide(text).c_str(), WidePointer(kAppTitle),
                      MB_OK | MB_ICONWARNING);
}

void DialogWindow::FocusControl(ControlId id) {
  const ControlWindow* control = FindControl(id);
  if (!control || !window_) return;
  HWND target = control->hwnd;
  if (!control->choices.empty()) {
    target = control->choices.front();
    for (HWND choice : control->choices)
      if (SendMessageW(choice, BM_GETCHECK, 0, 0) == BST_CHECKED) target = choice;
  }
  // Through the dialog manager, so that the default button follows the focus.
  SendMessageW(window_, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(target), TRUE);
}

void DialogWindow::RepaintStatus() {
  if (!statusLabel_) return;
  SetText(statusLabel_, form_.LabelM.Caption);
  UpdateWindow(statusLabel_);  // the run keeps the message loop waiting: paint now
}

void DialogWindow::MoveWindow(WindowPosition position) {
  if (!window_) return;
  // A position saved with a monitor that is gone, on a larger screen or partly off the
  // screen, or a screen too small for the dialog at its scale, would leave the dialog, or
  // its buttons, out of reach: it is made small enough and brought onto the nearest
  // monitor's work area.
  SetWindowPos(window_, nullptr, position.left, position.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  FitScaleToWorkArea();
  RECT frame{};
  GetWindowRect(window_, &frame);
  const Rect window = MovedInside(ToRect(frame), NearestWorkArea(ToRect(frame)));
  SetWindowPos(window_, nullptr, window.left, window.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

WindowPosition DialogWindow::CurrentWindowPosition() {
  RECT rect{};
  if (window_) GetWindowRect(window_, &rect);
  return {rect.left, rect.top};
}

void DialogWindow::CloseWindow() {
  // Posted: the handler that asks to close (OK, Cancel) returns first, and FormClose, the file
  // writes and DestroyWindow run from the message loop, not inside WM_COMMAND.
  closeAsked_ = true;
  if (window_) PostMessageW(window_, WM_CLOSE, 0, 0);
}

LRESULT CALLBACK DialogWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* self = reinterpret_cast<DialogWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (message == WM_NCCREATE) {
    self = static_cast<DialogWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->window_ = hwnd;
  }
  if (!self) return DefDlgProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->window_ = nullptr;
    self->statusLabel_ = nullptr;
    self->memo_ = nullptr;
    self->controls_.clear();
    return DefDlgProcW(hwnd, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT DialogWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) {  // Button1, Enter, Alt+Y
        TakeFormValues();
        form_.Button1Click();
        return 0;
      }
      if (LOWORD(wParam) == IDCANCEL) {  // Button2, Escape, Alt+N
        TakeFormValues();
        form_.Button2Click();
        return 0;
      }
      if (HIWORD(wParam) == EN_CHANGE) {
        KeepWholeCharacters(reinterpret_cast<HWND>(lParam));
        return 0;
      }
      if (HIWORD(wParam) == BN_CLICKED) {
        const HWND sender = reinterpret_cast<HWND>(lParam);
        for (const ControlWindow& control : controls_)
          if (std::find(control.choices.begin(), control.choices.end(), sender) !=
              control.choices.end())
            UpdateChoiceTabStops(control.choices);
      }
      return 0;
    case WM_CLOSE:  // the close button and Alt+F4 end the run like Cancel
      FinishForm();
      DestroyWindow(window_);
      return 0;
    case WM_DESTROY:
      FinishForm();
      PostQuitMessage(0);
      return 0;
    case WM_PAINT: PaintPanels(); return 0;
    case WM_DPICHANGED: {  // moved to a monitor of another scale, or the scale changed
      monitorDpi_ = dpi_ = HIWORD(wParam);
      CreateFonts();
      const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
      FitWindowSize(suggested->left, suggested->top);
      FitScaleToWorkArea();
      LayOutControls();
      InvalidateRect(window_, nullptr, TRUE);
      return 0;
    }
    case WM_SYSCOLORCHANGE:
      ChooseColours();
      // Common controls learn of the change only from their top-level window.
      for (HWND child = GetWindow(window_, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        SendMessageW(child, WM_SYSCOLORCHANGE, 0, 0);
      RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      return 0;
    case WM_SETTINGCHANGE:  // high contrast switched on or off, among others
      if (ChooseColours())
        RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
      return DefDlgProcW(window_, message, wParam, lParam);
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window_, &client);
      FillRect(reinterpret_cast<HDC>(wParam), &client, formBrush_);
      return 1;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORBTN: return reinterpret_cast<LRESULT>(formBrush_);
    case WM_CTLCOLORSTATIC: {  // labels, check boxes, radio buttons, the read-only memo
      HDC dc = reinterpret_cast<HDC>(wParam);
      if (reinterpret_cast<HWND>(lParam) == memo_) {
        SetTextColor(dc, colours_.memoText);
        SetBkColor(dc, colours_.memo);
        return reinterpret_cast<LRESULT>(memoBrush_);
      }
      SetTextColor(dc, colours_.formText);
      SetBkColor(dc, colours_.form);
      SetBkMode(dc, TRANSPARENT);
      return reinterpret_cast<LRESULT>(formBrush_);
    }
    default: return DefDlgProcW(window_, message, wParam, lParam);
  }
}

bool DialogWindow::ChooseColours() {
  // Text and background always come from the same source. Under high contrast the user's
  // scheme decides every colour: the panels take the button face, the memo the window
  // colour, each with its own text colour. Otherwise the form's own pale colours with its own
  // dark text: the system's text colour of a dark scheme would be light on them.
  highContrast_ = highContrastOn_();
  const ColourScheme colours =
      highContrast_ ? ColourScheme{GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNTEXT),
                                   GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_WINDOWTEXT)}
                    : ColourScheme{kFormColour, kFormTextColour, kMemoColour, kFormTextColour};
  if (formBrush_ && colours == colours_) return false;
  colours_ = colours;
  for (HBRUSH brush : {formBrush_, memoBrush_})
    if (brush) DeleteObject(brush);
  formBrush_ = CreateSolidBrush(colours_.form);
  memoBrush_ = CreateSolidBrush(colours_.memo);
  StyleGroupBoxes();  // none yet when the window is being made: CreateControls' caller does it
  return true;
}

// A group box drawn with visual styles paints its caption in the theme's text colour, not the
// one WM_CTLCOLORSTATIC gives, and the theme knows nothing of the user's high-contrast scheme:
// on the scheme's black the caption is black too. Without visual styles the caption takes
// the scheme's colours like every other label.
void DialogWindow::StyleGroupBoxes() const {
  // A name no theme has turns visual styles off (Wine refuses an empty one); none gives the
  // theme back.
  const wchar_t* theme = highContrast_ ? L" " : nullptr;
  for (const ControlWindow& control : controls_)
    if (!control.choices.empty()) SetWindowTheme(control.hwnd, theme, theme);  // a radio group
}

void DialogWindow::CreateFonts() {
  for (HFONT font : {formFont_, smallMonoFont_})
    if (font) DeleteObject(font);
  formFont_ = CreatePixelFont(ScaleToDpi(13, dpi_), L"Tahoma");
  smallMonoFont_ = CreatePixelFont(ScaleToDpi(11, dpi_), L"ＭＳ ゴシック");
}

void DialogWindow::FitWindowSize(int left, int top) {
  const Rect client = ScaleToDpi(Rect{0, 0, kClientWidth, kClientHeight}, dpi_);
  SIZE size = WindowSizeFor(client, monitorDpi_);
  SetWindowPos(window_, nullptr, left, top, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
  // The frame the system draws need not be the one computed for the dpi (Wine keeps its
  // 96-dpi frame): measure the client area and correct by what it is off.
  RECT actual{};
  GetClientRect(window_, &actual);
  if (actual.right == client.width && actual.bottom == client.height) return;
  size.cx += client.width - actual.right;
  size.cy += client.height - actual.bottom;
  SetWindowPos(window_, nullptr, 0, 0, size.cx, size.cy,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void DialogWindow::FitScaleToWorkArea() {
  RECT frame{}, client{};
  GetWindowRect(window_, &frame);
  GetClientRect(window_, &client);
  const Rect window = ToRect(frame);
  const int dpi = FittingDpi(monitorDpi_, window.width - client.right,
                             window.height - client.bottom, NearestWorkArea(window));
  if (dpi == dpi_) return;
  dpi_ = dpi;
  CreateFonts();
  FitWindowSize(window.left, window.top);
  LayOutControls();
}

// What most control types share: the window placed where the row says.
struct DialogWindow::CommonTraits {
  static void LayOut(const DialogWindow&, const ControlWindow& control, const auto&, Rect place,
                     HFONT font) {
    PlaceChild(control.hwnd, place, font);
  }
};

template <>
struct DialogWindow::ControlTraits<TLabel> : CommonTraits {
  static void Create(DialogWindow& dialog, ControlWindow& control, const TLabel&, int id) {
    const bool status = control.row->label == LabelKind::Status;
    control.hwnd = dialog.CreateChild(
        0, WC_STATICW, WS_GROUP | SS_NOPREFIX | (status ? SS_CENTER : SS_LEFTNOWORDWRAP), id);
    if (status) dialog.statusLabel_ = control.hwnd;
  }
  static void LayOut(const DialogWindow&, const ControlWindow& control, const TLabel&, Rect place,
                     HFONT font) {
    PlaceChild(control.hwnd, place, font);
    if (control.row->label == LabelKind::Caption) FitLabelWidth(control.hwnd, place.width);
  }
  static void Show(const ControlWindow& control, const TLabel& label) {
    SetText(control.hwnd, label.Caption);
  }
  static void Take(const ControlWindow&, TLabel&) {}
};

template <>
struct DialogWindow::ControlTraits<TComboBox> : CommonTraits {
  static void Create(DialogWindow& dialog, ControlWindow& control, const TComboBox&, int id) {
    control.hwnd = dialog.CreateChild(0, WC_COMBOBOXW, kInput | WS_VSCROLL | CBS_DROPDOWNLIST, id);
    SwitchImeOff(control.hwnd);
  }
  static void LayOut(const DialogWindow& dialog, const ControlWindow& control, const TComboBox&,
                     Rect place, HFONT font) {
    // The window includes the open list below the field.
    PlaceChild(control.hwnd,
               {place.left, place.top, place.width,
                place.height + ScaleToDpi(kDropDownListHeight, dialog.dpi_)},
               font);
    FitClosedHeight(control.hwnd, place.height);
  }
  static void Show(const ControlWindow& control, const TComboBox& combo) {
    SendMessageW(control.hwnd, CB_RESETCONTENT, 0, 0);
    for (const std::u16string& item : combo.Items)
      SendMessageW(control.hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToWide(item).c_str()));
    SendMessageW(control.hwnd, CB_SETCURSEL, combo.ItemIndex, 0);
  }
  static void Take(const ControlWindow& control, TComboBox& combo) {
    const LRESULT selection = SendMessageW(control.hwnd, CB_GETCURSEL, 0, 0);
    combo.ItemIndex = selection == CB_ERR ? -1 : static_cast<int32_t>(selection);
  }
};

template <>
struct DialogWindow::ControlTraits<TEdit> : CommonTraits {
  static void Create(DialogWindow& dialog, ControlWindow& control, const TEdit& edit, int id) {
    control.hwnd = dialog.CreateChild(WS_EX_CLIENTEDGE, WC_EDITW, kInput | ES_AUTOHSCROLL, id);
    if (edit.ImeOff) SwitchImeOff(control.hwnd);
  }
  static void Show(const ControlWindow& control, const TEdit& edit) {
    SendMessageW(control.hwnd, EM_LIMITTEXT, edit.MaxLength, 0);
    SetText(control.hwnd, edit.Text);
  }
  static void Take(const ControlWindow& control, TEdit& edit) { edit.Text = TextOf(control.hwnd); }
};

template <>
struct DialogWindow::ControlTraits<TCheckBox> : CommonTraits {
  static void Create(DialogWindow& dialog, ControlWindow& control, const TCheckBox&, int id) {
    control.hwnd = dialog.CreateChild(0, WC_BUTTONW, kInput | BS_AUTOCHECKBOX, id);
  }
  static void Show(const ControlWindow& control, const TCheckBox& box) {
    SetText(control.hwnd, box.Caption);
    SendMessageW(control.hwnd, BM_SETCHECK, box.Checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  static void Take(const ControlWindow& control, TCheckBox& box) {
    box.Checked = SendMessageW(control.hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
};

// A group box with one radio button per choice; only the first choice starts a group.
template <>
struct DialogWindow::ControlTraits<TRadioGroup> : CommonTraits {
  static void Create(DialogWindow& dialog, ControlWindow& control, const TRadioGroup& group,
                     int id) {
    control.hwnd = dialog.CreateChild(0, WC_BUTTONW, BS_GROUPBOX | WS_GROUP, id);
    for (std::size_t i = 0; i < group.Items.size(); ++i)
      control.choices.push_back(dialog.CreateChild(
          0, WC_BUTTONW, BS_AUTORADIOBUTTON | (i == 0 ? kInput : 0), id + 1 + static_cast<int>(i)));
  }
  static void LayOut(const DialogWindow& dialog, const ControlWindow& control,
                     const TRadioGroup& group, Rect place, HFONT font) {
    PlaceChild(control.hwnd, place, font);
    const int count = static_cast<int>(control.choices.size());
    const int captionHeight = CaptionHeight(dialog.window_, font);
    for (int i = 0; i < count; ++i)
      PlaceChild(control.choices[i],
                 ChoicePlace(place, i, count, group.Columns, captionHeight, dialog.dpi_), font);
  }
  static void Show(const ControlWindow& control, const TRadioGroup& group) {
    SetText(control.hwnd, group.Caption);
    for (size_t i = 0; i < control.choices.size(); ++i) {
      SetText(control.choices[i], group.Items[i]);
      SendMessageW(control.choices[i], BM_SETCHECK,
                   static_cast<int>(i) == group.ItemIndex ? BST_CHECKED : BST_UNCHECKED, 0);
    }
    UpdateChoiceTabStops(control.choices);
  }
  static void Take(const ControlWindow& control, TRadioGroup& group) {
    group.ItemIndex = -1;
    for (size_t i = 0; i < control.choices.size(); ++i)
      if (SendMessageW(control.choices[i], BM_GETCHECK, 0, 0) == BST_CHECKED)
        group.ItemIndex = static_cast<int32_t>(i);
  }
};

// Button1 is OK, the default button, and Button2 Cancel: the dialog manager's IDOK and
// IDCANCEL, so that Enter and Escape press them.
template <>
struct DialogWindow::ControlTraits<TButton> : CommonTraits {
  static void Create(DialogWindow& dialog, ControlWindow& control, const TButton&, int) {
    const bool ok = control.row->field == ControlId{&TForm1::Button1};
    control.hwnd = dialog.CreateChild(
        0, WC_BUTTONW, kInput | (ok ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON), ok ? IDOK : IDCANCEL);
  }
  static void Show(const ControlWindow& control, const TButton& button) {
    SetText(control.hwnd, button.Caption);
  }
  static void Take(const ControlWindow&, TButton&) {}
};

template <>
struct DialogWindow::ControlTraits<TMemo> : CommonTraits {
  // Read-only, Enter goes to the default button, and not a tab stop; drawn in the memo's own
  // colours. A line wider than the memo wraps at its edge (no horizontal scrolling): the
  // notes are laid out for a font that not every system has, and with the fonts it does have
  // a line would otherwise lose its last characters behind the edge.
  static void Create(DialogWindow& dialog, ControlWindow& control, const TMemo&, int id) {
    control.hwnd = dialog.CreateChild(WS_EX_CLIENTEDGE, WC_EDITW,
                                      WS_GROUP | ES_MULTILINE | ES_READONLY | WS_VSCROLL, id);
    dialog.memo_ = control.hwnd;
  }
  static void Show(const ControlWindow& control, const TMemo& memo) {
    std::u16string text;
    for (const std::u16string& line : memo.Lines) {
      if (!text.empty()) text += u"\r\n";
      text += line;
    }
    SetText(control.hwnd, text);
  }
  static void Take(const ControlWindow&, TMemo&) {}
};

template <class Form, class Action>
decltype(auto) DialogWindow::WithTraits(Form& form, const ControlId& field, Action&& action) {
  return std::visit(
      [&](auto member) -> decltype(auto) {
        auto& object = form.*member;
        return action(ControlTraits<std::remove_cvref_t<decltype(object)>>{}, object);
      },
      field);
}

void DialogWindow::CreateControls() {
  controls_.reserve(kLayout.size());
  for (std::size_t row = 0; row < kLayout.size(); ++row)
    controls_.push_back(CreateControl(kLayout[row], ChildId(row)));
  LayOutControls();
  SendMessageW(window_, DM_SETDEFID, IDOK, 0);
}

DialogWindow::ControlWindow DialogWindow::CreateControl(const LayoutRow& row, int id) {
  ControlWindow control{&row, nullptr, {}};
  WithTraits(form_, row.field,
             [&](auto traits, const auto& object) { traits.Create(*this, control, object, id); });
  return control;
}

HWND DialogWindow::CreateChild(DWORD exStyle, const wchar_t* windowClass, DWORD style, int id) {
  return CreateWindowExW(exStyle, windowClass, L"", WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                         window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_,
                         nullptr);
}

void DialogWindow::LayOutControls() {
  for (const ControlWindow& control : controls_) {
    const LayoutRow& row = *control.row;
    const Rect place = ScaleToDpi(ClientPlace(row), dpi_);
    const HFONT font = row.font == FontKind::SmallMono ? smallMonoFont_ : formFont_;
    WithTraits(form_, row.field, [&](auto traits, const auto& object) {
      traits.LayOut(*this, control, object, place, font);
    });
  }
}

void DialogWindow::ShowFormValues() {
  for (const ControlWindow& control : controls_)
    WithTraits(form_, control.row->field,
               [&](auto traits, const auto& object) { traits.Show(control, object); });
}

void DialogWindow::TakeFormValues() {
  for (const ControlWindow& control : controls_)
    WithTraits(form_, control.row->field,
               [&](auto traits, auto& object) { traits.Take(control, object); });
}

void DialogWindow::FinishForm() {
  if (formClosed_) return;
  formClosed_ = true;
  TakeFormValues();
  form_.FormClose();
}

void DialogWindow::PaintPanels() {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window_, &paint);
  for (const Rect& layout : {kPanel1, kPanel2}) {
    const Rect panel = ScaleToDpi(layout, dpi_);
    RECT edge{panel.left, panel.top, panel.left + panel.width, panel.top + panel.height};
    DrawEdge(dc, &edge, BDR_RAISEDINNER, BF_RECT);
  }
  EndPaint(window_, &paint);
}

const DialogWindow::ControlWindow* DialogWindow::FindControl(ControlId id) const {
  for (const ControlWindow& control : controls_)
    if (control.row->field == id) return &control;
  return nullptr;
}

}  // namespace q820win
