// The script API reference in markdown, written from the registration tables and the text kept in
// them (docs/api.md, by tools/api-reference), and the check that no entry lacks its text.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "script/lua_headers.h"
#include "script/script_api.h"

namespace brio {

// A section of the reference after the classes (the key names), in markdown below its heading.
struct ReferenceAppendix {
  const char* title;
  std::string markdown;
};

// One line for every function, method, class level, family and global of `api` whose reference
// text is missing or not one line ("function `timer_fps`: no reference text"); empty when every
// entry has its text. `L` holds the api's globals as scripts see them during a frame: every field
// of a global table there must be documented (the reference may list fields written only at times,
// such as those of a pinch).
std::vector<std::string> FindMissingReferenceEntries(const ScriptApi& api, lua_State* L);

// The reference: the function families in registration order, the globals, every class level from
// the root down (each level once, before the first class below it) and the appendices.
std::string WriteScriptReference(const ScriptApi& api, std::span<const ReferenceAppendix> appendices);

}  // namespace brio
