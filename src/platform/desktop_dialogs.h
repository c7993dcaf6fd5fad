// The text-entry and file dialogs of the desktop: zenity, or kdialog where zenity is missing, run
// as programs without a shell. No result when neither is installed or the user cancels.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace brio {

std::optional<std::string> ShowDesktopInputText(std::string_view title, std::string_view prompt,
                                                std::string_view initial);
std::optional<std::string> ShowDesktopFileDialog(const FileDialogRequest& request);

}  // namespace brio
