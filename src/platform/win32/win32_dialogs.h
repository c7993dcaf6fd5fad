// The modal boxes and dialogs of the Win32 platform: message boxes, the text-entry dialog (the
// executable's dialog resource) and the common open and save dialogs.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace brio {

void ShowWin32MessageBox(HWND owner, std::string_view title, std::string_view text, MessageBoxIcon icon);
AbortRetryIgnore ShowWin32AbortRetryIgnore(HWND owner, std::string_view title, std::string_view text);
std::optional<std::string> ShowWin32InputText(HWND owner, std::string_view title, std::string_view prompt,
                                              std::string_view initial);
std::optional<std::string> ShowWin32FileDialog(HWND owner, const FileDialogRequest& request);

}  // namespace brio
