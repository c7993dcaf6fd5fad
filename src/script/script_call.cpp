// CallScript with its traceback handler and error reports, and the running of script files and
// command strings.
#include "script/script_call.h"

#include <cstring>
#include <memory>

#include "base/report.h"
#include "base/report_sources.h"
#include "script/native_entry.h"
#include "script/script_file_loader.h"
#include "script/script_state.h"

namespace brio {
namespace {

// Returns debug.traceback(error, 2) when the global debug offers it, else the error itself.
int TracebackHandler(lua_State* L) {
  lua_getglobal(L, "debug");
  if (lua_istable(L, -1)) {
    lua_getfield(L, -1, "traceback");
    if (lua_isfunction(L, -1)) {
      lua_pushvalue(L, 1);
      // Level 1 would be this handler itself, so level 2 starts the trace at the function that
      // raised the error.
      lua_pushinteger(L, 2);
      lua_call(L, 2, 1);
      lua_remove(L, -2);
      return 1;
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
  lua_pushvalue(L, 1);
  return 1;
}

void PushTracebackHandler(lua_State* L) { lua_pushcfunction(L, &NativeEntry<&TracebackHandler>); }

// The failed call's error value as report text, then popped.
std::string TakeErrorText(lua_State* L) {
  // Tests the exact type because lua_tostring gives null for a nil, table or boolean error, and a
  // std::string cannot be built from null. The text is copied before the pop, after which the
  // collector may free Lua's own string.
  int type = lua_type(L, -1);
  std::string text =
      (type == LUA_TSTRING || type == LUA_TNUMBER) ? lua_tostring(L, -1) : "(error with no message)";
  lua_pop(L, 1);
  return text;
}

void ReportCallFailure(int status, const std::string& text, const char* origin, const char* source, int line,
                       const char* note) {
  const char* name = ScriptStatusName(status);
  bool dev_mode = IsDevMode();
  note = note ? note : "";
  // The short form needs both to be missing; with just one missing, the long form prints "?" in
  // its place.
  if (!origin && !source) {
    const char* format = "LUA ERROR [%d] = %s\n%s\n%s";
    if (dev_mode)
      ReportWarning(report_source::kScriptBase, __LINE__, format, status, name, text.c_str(), note);
    else
      ReportError(report_source::kScriptBase, __LINE__, format, status, name, text.c_str(), note);
    return;
  }
  const char* format = "LUA ERROR [%d - %s],  [C source]: %s <%s:%d>\n%s\n%s";
  origin = origin ? origin : "?";
  source = source ? source : "?";
  if (dev_mode) {
    ReportWarning(report_source::kScriptBase, __LINE__, format, status, name, origin, source, line,
                  text.c_str(), note);
  } else {
    ReportError(report_source::kScriptBase, __LINE__, format, status, name, origin, source, line,
                text.c_str(), note);
  }
}

// Runs as a C function with the table at 1 and the key at 2. lua_gettable may run an __index
// metamethod that raises, so PushFieldProtected enters this only through CallScript.
int GetFieldUnprotected(lua_State* L) {
  lua_pushvalue(L, 2);
  lua_gettable(L, 1);
  return 1;
}

// Loads a script file's bytes as one chunk named `name`. LuaJIT's bytecode is its own: a chunk
// that Lua 5.1's luac compiled is refused there with a message that says what to do instead of
// the interpreter's "cannot load incompatible bytecode".
int LoadScriptChunk(lua_State* L, const char* bytes, int size, const char* name) {
#ifdef LUA_JITLIBNAME
  constexpr char kLua51Signature[] = "\x1bLua\x51";
  // The array has a sixth byte, the literal's terminator, so only five are compared; the size test
  // keeps memcmp inside a shorter file.
  if (size >= 5 && std::memcmp(bytes, kLua51Signature, 5) == 0) {
    // Leaves one message on the stack and a nonzero status, just as luaL_loadbuffer does on
    // failure, so the caller handles both alike.
    lua_pushfstring(L,
                    "%s was compiled by Lua 5.1's luac, whose bytecode the LuaJIT runtime of this build "
                    "cannot load: ship the script's source instead, or build the engine with the "
                    "PUC-Rio Lua 5.1 runtime (cmake -DBRIO_LUA=puc)",
                    name);
    return LUA_ERRSYNTAX;
  }
#endif
  return luaL_loadbuffer(L, bytes, size, name);
}

}  // namespace

const char* ScriptStatusName(int status) {
  switch (status) {
    case LUA_YIELD:
      return "LUA_YIELD error";
    case LUA_ERRRUN:
      return "Runtime error";
    case LUA_ERRSYNTAX:
      return "Syntax error during pre-compilation";
    case LUA_ERRMEM:
      return "Memory allocation error";
    case LUA_ERRERR:
      return "Error while running the error handler function";
    // Status 0 lands here too, so ask for a name only after a failure.
    default:
      return "Unknown error";
  }
}

int CallScript(int nargs, int nresults, const char* origin, const char* source, int line, const char* note) {
  lua_State* L = GetScriptState();
  // The function's own index: with 5 values on the stack and 2 arguments, 5 - 2 = 3. Inserting the
  // handler there moves the function to 4, and the absolute index still finds the handler after
  // the call.
  int handler = lua_gettop(L) - nargs;
  PushTracebackHandler(L);
  lua_insert(L, handler);
  int status = lua_pcall(L, nargs, nresults, handler);
  if (status == 0) {
    lua_remove(L, handler);
    return 0;
  }
  // A failed lua_pcall has replaced the function and its arguments with one error value. Once that
  // and the handler are gone no results remain, whatever `nresults` was, so callers must not pop
  // any.
  std::string text = TakeErrorText(L);
  lua_remove(L, handler);
  ReportCallFailure(status, text, origin, source, line, note);
  return status;
}

bool RunScriptFile(const std::string& path, std::string* failure) {
  int size = 0;
  std::unique_ptr<char[]> bytes(LoadScriptFile(path, &size));
  NotifyScriptFileRun(path);
  lua_State* L = GetScriptState();
  PushTracebackHandler(L);
  int handler = lua_gettop(L);
  int status = LoadScriptChunk(L, bytes.get(), size, path.c_str());
  // The handler covers only the run, so a syntax error carries no traceback.
  if (status == 0) status = lua_pcall(L, 0, LUA_MULTRET, handler);
  bytes.reset();
  if (status != 0) {
    std::string text = TakeErrorText(L);
    ReportWarning(report_source::kScriptBase, __LINE__,
                  "LUA ERROR [%d - %s] during loading file: \"%s\"\n%s\n", status, ScriptStatusName(status),
                  path.c_str(), text.c_str());
    // Without a traceback, find returns npos and the whole text is kept. On success `failure` is
    // left untouched, so the caller clears it beforehand.
    if (failure) *failure = text.substr(0, text.find("\nstack traceback:"));
  }
  // Drops the handler and whatever the chunk returned, on success and failure alike.
  lua_settop(L, handler - 1);
  return status == 0;
}

std::string RunScriptString(const std::string& text) {
  lua_State* L = GetScriptState();
  // The command doubles as the chunk name, so the interpreter's messages quote it.
  int status = luaL_loadbuffer(L, text.data(), text.size(), text.c_str());
  if (status == 0) status = lua_pcall(L, 0, 0, 0);
  if (status == 0) return "";
  // Null when the script raised something other than a string or number; the status name then
  // stands in.
  const char* message = lua_tostring(L, -1);
  std::string error = message ? message : ScriptStatusName(status);
  lua_pop(L, 1);
  ReportWarning(report_source::kScriptBase, __LINE__, "LUA ERROR in dostring: \"%s\"", text.c_str());
  return error;
}

bool PushFieldProtected(int table_index, const char* name, const char* origin, const char* source, int line) {
  lua_State* L = GetScriptState();
  bool relative = table_index < 0 && table_index > LUA_REGISTRYINDEX;  // not a pseudo-index
  // The pushes below would shift a relative index, so it is made absolute: with the top at 7, -2
  // becomes 6.
  int table = relative ? lua_gettop(L) + table_index + 1 : table_index;
  lua_pushstring(L, name);
  lua_rawget(L, table);
  // A nil in a table without a metatable is the final answer: it stays pushed and the result is
  // true, so callers test for nil themselves.
  if (!lua_isnil(L, -1) || !lua_getmetatable(L, table)) return true;
  // Only an absent key of a table with a metatable can run script code.
  lua_pop(L, 2);
  lua_pushcfunction(L, &NativeEntry<&GetFieldUnprotected>);
  lua_pushvalue(L, table);
  lua_pushstring(L, name);
  return CallScript(2, 1, origin, source, line) == 0;
}

}  // namespace brio
