// The script API reference written from the registration tables, and the check for entries
// without their text.
#include "script/script_reference.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "script/lua_class.h"

namespace brio {
namespace {

// Turns the registration tables of a ScriptApi into a markdown document, and separately lists the
// entries whose text is missing or malformed. FindMissingReferenceEntries walks families, globals
// and class levels through the Check helpers, which append one line per problem to a shared
// vector; WriteScriptReference walks the same tables through the Write helpers, which append to
// one output string. Both take their class levels from ListedLevels, so the levels checked are the
// levels written. The writers turn missing text into nothing instead of failing, so the check has
// to run separately to reveal gaps. Only the check needs a Lua state, because it compares the
// documented fields with the live tables.
constexpr int kMaxClassLevels = 32;
// Measured in bytes, as string_view counts them, so a line with multi-byte UTF-8 characters breaks
// a little earlier than its visible width suggests.
constexpr size_t kLineWidth = 100;

// Null and the empty string both count as missing.
bool HasText(const char* text) { return text && *text; }

// The text must not be null, since a string_view cannot be built from a null pointer; CheckDoc
// therefore asks IsDocumented first.
bool IsOneLine(const char* text) { return std::string_view(text).find('\n') == std::string_view::npos; }

// A missing text is written as nothing (the check has refused it already).
std::string_view Text(const char* text) { return text ? text : ""; }

// A table cell: a pipe would end the cell early.
std::string Cell(std::string_view text) {
  // "a|b" becomes "a\|b". Line breaks pass through unchanged and would split the table row, which
  // is why CheckDoc insists on one-line texts.
  std::string cell;
  for (char c : text) {
    if (c == '|') cell += '\\';
    cell += c;
  }
  return cell;
}

// The words of a paragraph in lines of at most kLineWidth characters (a longer word has a line of
// its own).
std::string WrapParagraph(std::string_view paragraph) {
  std::string wrapped;
  size_t line_length = 0;
  while (!paragraph.empty()) {
    // Without a further space `end` is npos: substr then takes the whole rest as the last word,
    // and the next line empties `paragraph` to end the loop.
    size_t end = paragraph.find(' ');
    std::string_view word = paragraph.substr(0, end);
    paragraph = end == std::string_view::npos ? std::string_view() : paragraph.substr(end + 1);
    // Leading, trailing and doubled spaces yield empty words; skipping them collapses each run of
    // spaces into one separator.
    if (word.empty()) continue;
    // The 1 is the space before the word: after 95 bytes a 4-byte word still fits (95 + 1 + 4 =
    // 100), while a 5-byte word makes 101 and starts a new line. Testing line_length first keeps
    // an overlong word at the start from being preceded by an empty line.
    if (line_length > 0 && line_length + 1 + word.size() > kLineWidth) {
      wrapped += '\n';
      line_length = 0;
    } else if (line_length > 0) {
      wrapped += ' ';
      ++line_length;
    }
    wrapped += word;
    line_length += word.size();
  }
  return wrapped;
}

// Text kept as paragraphs separated by blank lines, each on one line in the tables, as markdown
// of short lines; a paragraph that has line breaks of its own (a list) is kept as it is.
std::string Paragraphs(std::string_view text) {
  std::string out;
  while (!text.empty()) {
    size_t end = text.find("\n\n");
    std::string_view paragraph = text.substr(0, end);
    // Skips both line breaks of the separator; a third one stays at the front of the next
    // paragraph, which then counts as having line breaks of its own and is not wrapped.
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 2);
    if (!out.empty()) out += "\n\n";
    out += paragraph.find('\n') == std::string_view::npos ? WrapParagraph(paragraph) : std::string(paragraph);
  }
  return out;
}

std::string Code(std::string_view name) { return "`" + std::string(name) + "`"; }

// The anchor a markdown renderer gives a heading: lower case, punctuation dropped, spaces as '-'.
std::string Anchor(std::string_view heading) {
  std::string anchor;
  // The unsigned type matters: std::isalnum and std::tolower are undefined for negative values,
  // which bytes of 0x80 and above would be where char is signed.
  for (unsigned char c : heading) {
    // Bytes from 0x80 up belong to multi-byte UTF-8 characters and are kept, so a non-English
    // title does not lose its letters. "Global tables and values" gives
    // "global-tables-and-values".
    if (std::isalnum(c) || c == '_' || c == '-' || c >= 0x80) {
      anchor += char(std::tolower(c));
    } else if (c == ' ') {
      anchor += '-';
    }
  }
  return anchor;
}

// The link works only if the section is later written under this same heading text, since the
// anchor is derived from it.
std::string Link(std::string_view heading) {
  return "[" + std::string(heading) + "](#" + Anchor(heading) + ")";
}

// "function `timer_fps`: no reference text" when the doc is missing, not when it is merely long.
void CheckDoc(const ScriptDoc& doc, const std::string& what, std::vector<std::string>* missing) {
  // The order of the tests gives at most one line per entry, and the line break test runs only on
  // text that IsDocumented has accepted.
  if (!IsDocumented(doc)) {
    missing->push_back(what + ": no reference text");
  } else if (!IsOneLine(doc.signature) || !IsOneLine(doc.behaviour)) {
    missing->push_back(what + ": its reference text is not one line");
  }
}

// Levels are compared by address, not by name, so the registration must point at the very same
// ScriptClassInfo object.
bool IsRegistered(const ScriptClassInfo* level, const ScriptApi& api) {
  return std::any_of(api.classes.begin(), api.classes.end(),
                     [level](const ScriptClassRegistration& entry) { return entry.info == level; });
}

// The class levels the reference lists: every level of every registered class that is registered
// itself or adds methods or layout keys, from the root down, each once, in the order first met.
std::vector<const ScriptClassInfo*> ListedLevels(const ScriptApi& api) {
  std::vector<const ScriptClassInfo*> listed;
  for (const ScriptClassRegistration& entry : api.classes) {
    // A fixed buffer for one class's chain; its capacity goes along with the call and has to stay
    // the same constant as the array size.
    const ScriptClassInfo* levels[kMaxClassLevels];
    int count = ScriptClassLevels(*entry.info, levels, kMaxClassLevels);
    for (int i = 0; i < count; ++i) {
      const ScriptClassInfo* level = levels[i];
      // A level that is not registered and adds neither methods nor a layout reader would give an
      // empty section, so it is left out.
      bool adds_something = !level->methods.empty() || level->read_layout || IsRegistered(level, api);
      // Classes with a common base meet that base again on each chain; the search keeps the first
      // occurrence, so the base stays ahead of the first class below it.
      if (adds_something && std::find(listed.begin(), listed.end(), level) == listed.end()) {
        listed.push_back(level);
      }
    }
  }
  return listed;
}

void CheckClassLevel(const ScriptClassInfo& level, std::vector<std::string>* missing) {
  std::string name = std::string("class ") + Code(level.name);
  if (!HasText(level.about)) missing->push_back(name + ": no `about` line");
  // Key text is demanded only where a layout reader exists; text without a reader is not reported.
  if (level.read_layout && !HasText(level.layout_keys)) {
    missing->push_back(name + ": its layout reader has no `layout_keys` text");
  }
  for (const ScriptMethod& method : level.methods) {
    CheckDoc(method.doc, "method " + Code(std::string(level.name) + ":" + method.name), missing);
  }
}

// An entry that names the field but has no behaviour text does not count as documentation.
bool IsDocumentedField(const ScriptGlobal& global, std::string_view field) {
  return std::any_of(global.fields.begin(), global.fields.end(), [field](const ScriptFieldDoc& doc) {
    return doc.name == field && HasText(doc.behaviour);
  });
}

// Every string key of the global's table in `L` must have its field entry.
void CheckGlobal(const ScriptGlobal& global, lua_State* L, std::vector<std::string>* missing) {
  std::string name = "global " + Code(global.name);
  if (!HasText(global.about)) missing->push_back(name + ": no `about` line");
  lua_getglobal(L, global.name);
  // A value that is neither nil nor a table passes with its `about` line alone, as it has no
  // fields to compare.
  if (lua_isnil(L, -1)) missing->push_back(name + ": not set by its registration");
  std::vector<std::string> fields;
  if (lua_istable(L, -1)) {
    lua_pushnil(L);
    while (lua_next(L, -2)) {
      // lua_next has pushed key and value; dropping the value leaves the key on top, both for the
      // type test below and as the starting point of the next lua_next call.
      lua_pop(L, 1);
      // The exact type is tested because lua_tostring would convert a number key in place and
      // confuse lua_next. Number keys are therefore skipped, and string keys are copied before the
      // stack moves on.
      if (lua_type(L, -1) == LUA_TSTRING) fields.emplace_back(lua_tostring(L, -1));
    }
  }
  // Removes the global itself, leaving the stack as it was on entry.
  lua_pop(L, 1);
  std::sort(fields.begin(), fields.end());  // the table's order is the interpreter's
  for (const std::string& field : fields) {
    if (!IsDocumentedField(global, field))
      missing->push_back(name + ": field " + Code(field) + " has no reference text");
  }
}

// The level above `level` that lists a method of that name, whose method this one replaces.
const ScriptClassInfo* ReplacedLevel(const ScriptClassInfo& level, std::string_view method) {
  // Starts at the base and climbs, so with several levels defining the method the nearest one is
  // named, which is the one actually replaced.
  for (const ScriptClassInfo* above = level.base; above; above = above->base) {
    for (const ScriptMethod& candidate : above->methods) {
      if (candidate.name == method) return above;
    }
  }
  return nullptr;
}

void WriteFamily(const ScriptFunctionFamily& family, std::string* out) {
  *out += "### " + std::string(Text(family.title)) + "\n\n";
  if (HasText(family.about)) *out += Paragraphs(family.about) + "\n\n";
  *out += "| function | arguments → result | what it does |\n|---|---|---|\n";
  for (const ScriptFunction& function : family.functions) {
    *out += "| " + Code(function.name) + " | " + Cell(Text(function.doc.signature)) + " | " +
            Cell(Text(function.doc.behaviour)) + " |\n";
  }
  *out += "\n";
}

void WriteGlobal(const ScriptGlobal& global, std::string* out) {
  *out += "### " + Code(global.name) + "\n\n" + Paragraphs(Text(global.about)) + "\n\n";
  // A plain value or a table without listed fields ends after its `about` text instead of showing
  // a table with no rows.
  if (global.fields.empty()) return;
  *out += "| field | what it holds |\n|---|---|\n";
  for (const ScriptFieldDoc& field : global.fields) {
    *out += "| " + Code(field.name) + " | " + Cell(Text(field.behaviour)) + " |\n";
  }
  *out += "\n";
}

std::string ClassNames(const std::vector<const ScriptClassInfo*>& classes) {
  std::string names;
  for (const ScriptClassInfo* info : classes) names += (names.empty() ? "" : ", ") + Code(info->name);
  return names;
}

void WriteMethods(const ScriptClassInfo& level, std::string* out) {
  *out += "| method | arguments → result | what it does |\n|---|---|---|\n";
  for (const ScriptMethod& method : level.methods) {
    // A copy of its own, because the note about a replaced method may be appended to it.
    std::string behaviour(Text(method.doc.behaviour));
    if (const ScriptClassInfo* above = ReplacedLevel(level, method.name)) {
      behaviour += std::string(" (in place of ") + above->name + "'s)";
    }
    *out += "| " + Code(method.name) + " | " + Cell(Text(method.doc.signature)) + " | " + Cell(behaviour) +
            " |\n";
  }
  *out += "\n";
}

void WriteClassLevel(const ScriptClassInfo& level, const ScriptApi& api, std::string* out) {
  bool registered = IsRegistered(&level, api);
  *out += "### " + (registered ? Code(level.name) : std::string(level.name));
  // The base is named only when it has a base itself. In a chain root, A, B the heading of A stays
  // bare, while that of B ends in "(A)"; being below the root says nothing special about a class.
  if (level.base && level.base->base) *out += std::string(" (") + level.base->name + ")";
  *out += "\n\n" + Paragraphs(Text(level.about)) + "\n\n";
  if (registered) {
    *out += Code(std::string("NewCpp") + level.name + "()") + " makes one.\n\n";
  } else {
    // An unregistered level cannot be constructed, so the section names the registered classes
    // through which scripts meet its methods and keys.
    std::vector<const ScriptClassInfo*> below;
    for (const ScriptClassRegistration& entry : api.classes) {
      if (IsScriptClassKindOf(*entry.info, level)) below.push_back(entry.info);
    }
    *out += Paragraphs("No constructor: its methods and layout keys come with " + ClassNames(below) + ".") +
            "\n\n";
  }
  // Only a registered level gets here with nothing of its own, since ListedLevels drops the
  // others; one sentence then stands for both the method and the layout part.
  if (level.methods.empty() && !level.read_layout) {
    *out += "No methods or layout keys of its own.\n\n";
    return;
  }
  if (level.methods.empty()) {
    *out += "No methods of its own.\n\n";
  } else {
    WriteMethods(level, out);
  }
  *out += level.read_layout ? Paragraphs("Layout keys: " + std::string(Text(level.layout_keys))) + "\n\n"
                            : "No layout keys of its own.\n\n";
}

// These titles serve both the contents links and the section headings; sharing the constants keeps
// the anchors matching when a title changes.
constexpr const char* kFunctionsTitle = "Global functions";
constexpr const char* kGlobalsTitle = "Global tables and values";
constexpr const char* kClassesTitle = "Classes";

void WriteContents(const ScriptApi& api, std::span<const ReferenceAppendix> appendices, std::string* out) {
  *out += std::string("- ") + Link(kFunctionsTitle) + "\n";
  // The two leading spaces nest the families below the functions entry; globals and classes get no
  // such sub-entries.
  for (const ScriptFunctionFamily& family : api.families) *out += "  - " + Link(Text(family.title)) + "\n";
  *out += std::string("- ") + Link(kGlobalsTitle) + "\n- " + Link(kClassesTitle) + "\n";
  for (const ReferenceAppendix& appendix : appendices) *out += "- " + Link(appendix.title) + "\n";
  *out += "\n";
}

constexpr const char* kIntroduction =
    "Everything the engine registers for scripts, in registration order. This file is written by "
    "`brio-api-reference` (tools/api-reference) from the engine's registration tables and the text kept "
    "beside "
    "each entry: change the text there and run the tool again. How arguments are read, which errors end the "
    "game and how objects are owned: the README's [Script reference](../README.md#script-reference).";

constexpr const char* kClassesIntroduction =
    "Each class level lists the methods and layout keys it adds; an object has those of every level from "
    "GameClass down to its class, and a lower level's method replaces one of the same name above it. "
    "Arguments are given after self: `entity:SetXY(x, y)`.";

}  // namespace

std::vector<std::string> FindMissingReferenceEntries(const ScriptApi& api, lua_State* L) {
  std::vector<std::string> missing;
  for (const ScriptFunctionFamily& family : api.families) {
    if (!HasText(family.title)) {
      // Without a title the family is identified by its first function, or by "(empty)" when it
      // has none, so that the reader can still find it in the tables.
      std::string first = family.functions.empty() ? "(empty)" : family.functions.front().name;
      missing.push_back("the family of " + Code(first) + ": no title");
    }
    for (const ScriptFunction& function : family.functions) {
      CheckDoc(function.doc, "function " + Code(function.name), &missing);
    }
  }
  // The globals must already be set in `L`; one that is absent is reported as not set by its
  // registration.
  for (const ScriptGlobal& global : api.globals) CheckGlobal(global, L, &missing);
  for (const ScriptClassInfo* level : ListedLevels(api)) CheckClassLevel(*level, &missing);
  return missing;
}

std::string WriteScriptReference(const ScriptApi& api, std::span<const ReferenceAppendix> appendices) {
  std::string out = "# Script API reference\n\n" + Paragraphs(kIntroduction) + "\n\n";
  WriteContents(api, appendices, &out);
  out += std::string("## ") + kFunctionsTitle + "\n\n";
  for (const ScriptFunctionFamily& family : api.families) WriteFamily(family, &out);
  out += std::string("## ") + kGlobalsTitle + "\n\n";
  for (const ScriptGlobal& global : api.globals) WriteGlobal(global, &out);
  out += std::string("## ") + kClassesTitle + "\n\n" + Paragraphs(kClassesIntroduction) + "\n\n";
  // Built as one long line so that Paragraphs can wrap it; it names each registered class, also
  // those whose own section comes much later.
  std::string constructors = "Constructors, in registration order: ";
  for (size_t i = 0; i < api.classes.size(); ++i) {
    constructors += (i ? ", " : "") + Code(std::string("NewCpp") + api.classes[i].info->name);
  }
  out += Paragraphs(constructors + ".") + "\n\n";
  // Passing `api` along lets each section tell a constructible class from a level that only
  // contributes to others.
  for (const ScriptClassInfo* level : ListedLevels(api)) WriteClassLevel(*level, api, &out);
  for (const ReferenceAppendix& appendix : appendices) {
    // The appendix body is taken over unwrapped, so its tables and line breaks stay as its
    // producer wrote them.
    out += std::string("## ") + appendix.title + "\n\n" + appendix.markdown;
  }
  while (out.ends_with("\n\n")) out.pop_back();  // the file ends with one line break
  return out;
}

}  // namespace brio
