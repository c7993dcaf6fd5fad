// The network script functions. No request is ever made: the engine offers the request interface
// so that games written against it run, and every id they pass is unknown.
#include "net/net_lua.h"

#include <cstdlib>

#include "base/report.h"
#include "base/report_sources.h"
#include "net/web_address.h"
#include "platform/platform.h"
#include "script/script_arguments.h"

namespace brio {
namespace {

// Opens the address in the desktop's browser (minimising the game's window first), but only a
// web or mail address: anything else is logged and left alone.
int NetOpenWeb(lua_State* L) {
  const char* url = OptStringArgument(L, 1);
  LogMessage("net_open_web: %s", url ? url : "(null)");
  if (!url) return 0;
  if (!IsOpenableWebAddress(url)) {
    LogMessage("net_open_web: only http, https and mailto addresses are opened");
    return 0;
  }
  GetPlatform().MinimizeMainWindow();
  GetPlatform().OpenUrl(url);
  return 0;
}

// The first request of a run starts the system's socket library (Winsock on Windows), which is
// stopped again when the process ends; a failure is only a warning.
void StartSocketsOnce() {
  static bool started = false;
  if (started) return;
  started = true;
  if (int error = StartSocketLibrary()) {
    ReportWarning(report_source::kNet, __LINE__, "Net: WSAStartup ERROR (%d)", error);
    return;
  }
  std::atexit(StopSocketLibrary);
}

int PushZero(lua_State* L) {
  StartSocketsOnce();
  lua_pushnumber(L, 0);
  return 1;
}

int PushFalse(lua_State* L) {
  StartSocketsOnce();
  lua_pushboolean(L, false);
  return 1;
}

// Every id is unknown, and an unknown id is in the state "error".
int NetStatus(lua_State* L) {
  StartSocketsOnce();
  lua_pushstring(L, "error");
  return 1;
}

int NetOutput(lua_State* L) {
  StartSocketsOnce();
  lua_pushnil(L);
  return 1;
}

const ScriptFunction kNetFunctions[] = {
    {"net_open_web",
     Native<&NetOpenWeb>,
     {"url",
      "logs \"net_open_web: url\"; an address starting with `http://`, `https://` or `mailto:` is opened by "
      "the desktop (`xdg-open`, the address as its one argument) after the game's window is minimised; "
      "anything else is only logged"}},
    {"net_get", Native<&PushZero>, {"three strings → 0", "no request is made"}},
    {"net_post_begin", Native<&PushZero>, {"three strings → 0", "no request is made"}},
    {"net_post_value", Native<&PushFalse>, {"id, key, value → false", "the id is unknown"}},
    {"net_post_end", Native<&PushFalse>, {"id, [flag] → false", "the id is unknown"}},
    {"net_status", Native<&NetStatus>, {"id → `\"error\"`", "every id is unknown"}},
    {"net_output", Native<&NetOutput>, {"id, [as text = true] → nil", "the id is unknown"}},
    {"net_release", Native<&PushFalse>, {"id → false", "the id is unknown"}},
};

}  // namespace

ScriptFunctionFamily NetScriptFunctions() {
  return {.title = "Network (`net_`)",
          .about =
              "Only `net_open_web` acts; the request functions never make a request, so every id is unknown.",
          .functions = kNetFunctions};
}

}  // namespace brio
