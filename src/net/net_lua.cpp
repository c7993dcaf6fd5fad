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
    {"net_open_web", Native<&NetOpenWeb>}, {"net_get", Native<&PushZero>},
    {"net_post_begin", Native<&PushZero>}, {"net_post_value", Native<&PushFalse>},
    {"net_post_end", Native<&PushFalse>},  {"net_status", Native<&NetStatus>},
    {"net_output", Native<&NetOutput>},    {"net_release", Native<&PushFalse>},
};

}  // namespace

ScriptFunctionFamily NetScriptFunctions() { return kNetFunctions; }

}  // namespace brio
