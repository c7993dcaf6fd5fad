// A script's call of an engine function put into words, for the errors and warnings that name the
// mistake: which engine function runs (a global, or Class:Method), where the script called it,
// what an argument is, and whether a call site has been warned about already.
#pragma once

#include <cstddef>

#include "script/lua_headers.h"

namespace brio {

// "an" or "a", as the noun needs ("an Entity", "a number").
const char* ArticleFor(const char* noun);

// Writes the running engine function's name as scripts write it ("gfx_render_box",
// "Entity:SetXY") and the position of the argument at stack `index` as the script counts it (the
// first after self is argument 1 of a method): "argument 2 of Entity:SetXY".
void DescribeArgumentPosition(lua_State* L, int index, char* out, size_t size);

// Writes what the value at `index` is, in words: "nothing" (no argument there), "nil", "the number
// 10", "the string \"abc\"", "a table", "an Entity", "a deleted Entity", "a function", ...
void DescribeScriptValue(lua_State* L, int index, char* out, size_t size);

// Writes where the script called the running engine function ("[string \"init.lua\"]:12"), or
// nothing when the caller is not a script line (a pcall, say).
void DescribeCallerPosition(lua_State* L, char* out, size_t size);

// True the first time the script line that called the running engine function asks about
// `topic`; the lines are kept in the script state, so each state warns afresh.
bool IsFirstAtCallSite(lua_State* L, const char* topic);

}  // namespace brio
