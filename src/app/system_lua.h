// The script side of the application shell: app_active and the sys_ functions (quit, the
// text-entry dialog and the file dialogs).
#pragma once

#include "script/script_api.h"

namespace brio {

// app_active, sys_exit, sys_input_text, sys_open_file_dialog, sys_save_file_dialog, in their
// registration order.
ScriptFunctionFamily SystemScriptFunctions();

}  // namespace brio
