// Message boxes, the text-entry dialog and the common file dialogs on Win32. The dialogs run the
// system's modal loop, in which the engine's window keeps queueing its events.
#include "platform/win32/win32_dialogs.h"

#include <commdlg.h>

#include "platform/win32/win32_resources.h"
#include "platform/win32/win32_text.h"
#include "platform/win32/win32_window.h"

namespace brio {
namespace {

// The size in pixels of the whole dialog window, frame included; PlaceInputDialog applies it over
// the size in the dialog resource.
constexpr int kInputDialogWidth = 370, kInputDialogHeight = 140;
// Counted in UTF-16 units without the terminating null. The edit control's limit holds back typing
// but not text set by the program, so the initial text is cut separately.
constexpr int kInitialTextLimit = 251, kResultTextLimit = 255;
// The dialog counts the terminating null in this limit, so the longest path it can return has 255
// units.
constexpr DWORD kFileDialogPathLimit = 256;

// Lives on the stack of ShowWin32InputText, and the dialog procedure works on it through a
// pointer. That holds because DialogBoxParamW returns only after the dialog has ended.
struct InputTextRequest {
  std::wstring title, prompt, initial;
  std::wstring result;
};

// Its top-right corner at the system pointer, on top of everything.
void PlaceInputDialog(HWND dialog) {
  POINT pointer{};
  GetCursorPos(&pointer);
  // The pointer marks the right edge: at x = 1000 the dialog spans 630 to 1000.
  SetWindowPos(dialog, HWND_TOPMOST, pointer.x - kInputDialogWidth, pointer.y, kInputDialogWidth,
               kInputDialogHeight, 0);
}

INT_PTR CALLBACK InputTextProcedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) {
  // Still null for messages that arrive before WM_INITDIALOG stores the pointer, so only the cases
  // below may use it.
  auto* request = reinterpret_cast<InputTextRequest*>(GetWindowLongPtrW(dialog, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      request = reinterpret_cast<InputTextRequest*>(lparam);
      SetWindowLongPtrW(dialog, DWLP_USER, lparam);
      // An empty title or prompt leaves the text of the dialog resource in place.
      if (!request->title.empty()) SetWindowTextW(dialog, request->title.c_str());
      if (!request->prompt.empty()) SetDlgItemTextW(dialog, BRIO_INPUT_TEXT_PROMPT, request->prompt.c_str());
      SendDlgItemMessageW(dialog, BRIO_INPUT_TEXT_EDIT, EM_LIMITTEXT, kResultTextLimit, 0);
      SetDlgItemTextW(dialog, BRIO_INPUT_TEXT_EDIT, request->initial.c_str());
      PlaceInputDialog(dialog);
      return TRUE;
    case WM_COMMAND:
      if (LOWORD(wparam) == IDOK) {
        // The count passed below includes the null, so a full 255 units fit.
        wchar_t text[kResultTextLimit + 1] = {};
        GetDlgItemTextW(dialog, BRIO_INPUT_TEXT_EDIT, text, kResultTextLimit + 1);
        request->result = text;
        EndDialog(dialog, IDOK);
        return TRUE;
      }
      // Escape and the close box arrive as IDCANCEL too; the result stays untouched.
      if (LOWORD(wparam) == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
        return TRUE;
      }
      break;
    default:
      break;
  }
  // FALSE hands the message to the system's default dialog handling.
  return FALSE;
}

// "Images (*.png)\0*.png\0": one entry per pattern; all files ("*.*") when there is none.
std::wstring FileFilter(const FileDialogRequest& request) {
  std::wstring filter;
  for (const std::string& pattern : request.patterns) {
    // The pattern serves as both the shown label and the filter.
    std::wstring wide = Utf8ToWide(pattern);
    filter += wide + L'\0' + wide + L'\0';
  }
  // The length is given because construction from a plain literal would stop at the first null:
  // two times three characters and a null make 8.
  if (filter.empty()) filter = std::wstring(L"*.*\0*.*\0", 8);
  return filter + L'\0';
}

}  // namespace

void ShowWin32MessageBox(HWND owner, std::string_view title, std::string_view text, MessageBoxIcon icon) {
  UINT style = MB_OK | (icon == MessageBoxIcon::kError ? MB_ICONERROR : MB_ICONINFORMATION);
  MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(title).c_str(), style);
}

AbortRetryIgnore ShowWin32AbortRetryIgnore(HWND owner, std::string_view title, std::string_view text) {
  int chosen = MessageBoxW(owner, Utf8ToWide(text).c_str(), Utf8ToWide(title).c_str(),
                           MB_ABORTRETRYIGNORE | MB_ICONERROR);
  if (chosen == IDABORT) return AbortRetryIgnore::kAbort;
  if (chosen == IDRETRY) return AbortRetryIgnore::kRetry;
  // Also the answer when the box could not be shown and the call returned 0.
  return AbortRetryIgnore::kIgnore;
}

std::optional<std::string> ShowWin32InputText(HWND owner, std::string_view title, std::string_view prompt,
                                              std::string_view initial) {
  InputTextRequest request{Utf8ToWide(title), Utf8ToWide(prompt), Utf8ToWide(initial), {}};
  if (request.initial.size() > kInitialTextLimit) request.initial.resize(kInitialTextLimit);
  // A dialog that cannot be created gives 0 or -1, which counts as cancelled below.
  INT_PTR answer = DialogBoxParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(BRIO_INPUT_TEXT_DIALOG), owner,
                                   InputTextProcedure, LPARAM(&request));
  SetCursor(ArrowPointer());
  if (answer != IDOK) return std::nullopt;
  // A confirmed empty text comes back as an empty string, distinct from the nullopt of a cancel.
  return WideToUtf8(request.result);
}

std::optional<std::string> ShowWin32FileDialog(HWND owner, const FileDialogRequest& request) {
  wchar_t path[kFileDialogPathLimit + 1] = {};
  std::wstring title = Utf8ToWide(request.title), filter = FileFilter(request);
  std::wstring initial = Utf8ToWide(request.initial_path);
  // The system dialog expects backslashes: "data/maps" becomes "data\maps".
  for (wchar_t& c : initial) {
    if (c == L'/') c = L'\\';
  }
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  // The structure only points at the local strings and the path buffer, so they must outlive the
  // call.
  dialog.lpstrFilter = filter.c_str();
  dialog.lpstrFile = path;
  dialog.nMaxFile = kFileDialogPathLimit;
  dialog.lpstrInitialDir = initial.empty() ? nullptr : initial.c_str();
  dialog.lpstrTitle = title.c_str();
  dialog.Flags =
      OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | (request.save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
  BOOL chosen = request.save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  // Cancelling and failing, for instance on a path too long for the buffer, look the same to the
  // caller.
  if (!chosen) return std::nullopt;
  return WideToUtf8(path);
}

}  // namespace brio
