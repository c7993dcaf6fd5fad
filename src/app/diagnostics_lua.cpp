// The diagnostics functions scripts call. None of them raises a script error: text that is
// neither a string nor a number is ignored.
#include "app/diagnostics_lua.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <set>
#include <string>
#include <string_view>

#include "app/console.h"
#include "app/engine.h"
#include "base/report.h"
#include "platform/platform.h"
#include "script/script_arguments.h"

namespace brio {
namespace {

// Message boxes take at most this many characters.
constexpr size_t kMessageCharacterLimit = 1023;

// Written literally: a '%' in the text is not a format.
int Log(lua_State* L) {
  if (const char* text = OptStringArgument(L, 1)) LogMessage("%s", text);
  return 0;
}

// Only the first argument is printed: on standard output, as a line, and into the console's lines;
// nothing is logged.
int Print(lua_State* L) {
  size_t length = 0;
  if (lua_isstring(L, 1)) {
    const char* text = lua_tolstring(L, 1, &length);
    std::fwrite(text, 1, length, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
    GetConsole().AddPrintLine(std::string_view(text, length));
  }
  return 0;
}

// The first `limit` UTF-8 characters, never cutting one in two.
std::string_view CutToCharacters(std::string_view text, size_t limit) {
  size_t characters = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    bool starts_character = (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80;
    if (starts_character && ++characters > limit) return text.substr(0, i);
  }
  return text;
}

// The id rounded to the nearest integer; 0 for anything that is not a number.
int MessageIdArgument(lua_State* L) {
  if (!lua_isnumber(L, 2)) return 0;
  lua_Number id = std::round(lua_tonumber(L, 2));
  if (std::isnan(id)) return 0;
  if (id <= INT_MIN) return INT_MIN;
  if (id >= INT_MAX) return INT_MAX;
  return static_cast<int>(id);
}

// Ids the user answered with Ignore or Abort: never shown again in this run.
std::set<int>& SilencedMessageIds() {
  static std::set<int> ids;
  return ids;
}

void ShowScriptMessage(std::string_view text, int id) {
  Platform& platform = GetPlatform();
  if (id < 1) {
    platform.ShowMessageBox("BRIO message", text, MessageBoxIcon::kInformation);
    return;
  }
  if (SilencedMessageIds().contains(id)) return;
  std::string title = "BRIO message [" + std::to_string(id) + "]";
  switch (platform.ShowAbortRetryIgnore(title, text)) {
    case AbortRetryIgnore::kIgnore:
      SilencedMessageIds().insert(id);
      break;
    case AbortRetryIgnore::kAbort:
      SilencedMessageIds().insert(id);
      GetEngine().PostCloseMessage();
      break;
    case AbortRetryIgnore::kRetry:  // shown again the next time
      break;
  }
}

int Msg(lua_State* L) {
  const char* text = OptStringArgument(L, 1);
  int id = MessageIdArgument(L);
  ShowScriptMessage(CutToCharacters(text ? text : "", kMessageCharacterLimit), id);
  return 0;
}

const ScriptFunction kDiagnosticsFunctions[] = {
    {"log", Native<&Log>, {"text", "a line in the log, written literally"}},
    {"print",
     Native<&Print>,
     {"text",
      "writes the text and a line feed to standard output, and keeps it for the developer console (only the "
      "first argument; nothing is logged)"}},
    {"msg",
     Native<&Msg>,
     {"text, [id]",
      "a message box (at most 1023 characters). With an id of 1 or more it offers Abort, Retry, Ignore: "
      "Ignore silences that id for the run, Abort also closes the game"}},
};

}  // namespace

ScriptFunctionFamily DiagnosticsScriptFunctions() {
  return {.title = "Diagnostics", .functions = kDiagnosticsFunctions};
}

}  // namespace brio
