// brio-api-reference: prints the script API reference from the engine's registration tables and
// the key names; `--check FILE` fails when FILE is not what it would print.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/brio_table_lua.h"
#include "app/input_lua.h"
#include "app/script_registration.h"
#include "input/input.h"
#include "script/script_reference.h"
#include "script/script_state.h"

namespace brio {
namespace {

constexpr const char* kUsage =
    "usage: brio-api-reference              print the reference (docs/api.md)\n"
    "       brio-api-reference --check FILE fail when FILE is stale\n";

// The key names, by key code.
ReferenceAppendix KeyNamesAppendix() {
  // A copy is sorted, so the order GetKeyNames gives stays as it is.
  std::vector<KeyName> keys(GetKeyNames().begin(), GetKeyNames().end());
  // A stable sort keeps names that share a code in their table order, so the text comes out the
  // same on each run, which `--check` relies on.
  std::stable_sort(keys.begin(), keys.end(),
                   [](const KeyName& a, const KeyName& b) { return a.code < b.code; });
  std::string text =
      "The key functions (`kbd_struck`, `kbd_repeat`, `kbd_down`) name a key by a capital letter `A` ... "
      "`Z`\n"
      "or a digit `0` ... `9` (a small letter reads as its capital), or by one of the names below, in\n"
      "exactly this case. An unknown name is never pressed. The code is the engine's key code (the Windows\n"
      "virtual-key number). Which key each name is, and which names no key sends here: the README's\n"
      "[Key names](../README.md#key-names).\n"
      "\n"
      "| name | code |\n|---|---|\n";
  for (const KeyName& key : keys)
    text += "| `" + std::string(key.name) + "` | " + std::to_string(key.code) + " |\n";
  return {"Key names", text};
}

// The globals as scripts see them in a frame: registered, then filled as before an update and
// after a render.
void FillGlobals(lua_State* L, const ScriptApi& api) {
  RegisterScriptApi(L, api);
  WriteInputTables(L);
  WriteFrameStatistics(L, FrameStatistics{});
}

// `found` tells a file that cannot be opened from an empty one, since both give an empty string.
// Binary mode returns the bytes as stored, so the comparison in Check is exact.
std::string ReadWholeFile(const char* path, bool* found) {
  std::ifstream file(path, std::ios::binary);
  *found = bool(file);
  std::ostringstream content;
  content << file.rdbuf();
  return content.str();
}

int LineOfFirstDifference(const std::string& a, const std::string& b) {
  auto [end_a, end_b] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  return 1 + int(std::count(a.begin(), end_a, '\n'));
}

int Check(const std::string& reference, const char* path, const char* program) {
  bool found = false;
  std::string stored = ReadWholeFile(path, &found);
  if (!found) {
    std::fprintf(stderr, "brio-api-reference: cannot read %s\n", path);
    return 1;
  }
  if (stored == reference) return 0;
  std::fprintf(stderr,
               "brio-api-reference: %s is stale (first difference at line %d); write it again with\n"
               "  %s > %s\n",
               path, LineOfFirstDifference(stored, reference), program, path);
  return 1;
}

// The command line is judged before any script state exists. Both modes then build the same
// string, so what `--check` compares is what the plain call prints.
int Run(int argc, char** argv) {
  bool check = argc == 3 && std::strcmp(argv[1], "--check") == 0;
  if (argc != 1 && !check) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const ScriptApi& api = GetEngineScriptApi();
  CreateScriptState();
  FillGlobals(GetScriptState(), api);
  // This looks at the filled globals, so it has to run before the state is closed. The result
  // holds its own strings and outlives it.
  std::vector<std::string> missing = FindMissingReferenceEntries(api, GetScriptState());
  CloseScriptState();
  // Every missing entry is reported, not just the first, and the tool then stops before writing
  // anything to standard output or comparing the file.
  for (const std::string& line : missing) std::fprintf(stderr, "brio-api-reference: %s\n", line.c_str());
  if (!missing.empty()) return 1;
  const ReferenceAppendix appendices[] = {KeyNamesAppendix()};
  std::string reference = WriteScriptReference(api, appendices);
  if (check) return Check(reference, argv[2], argv[0]);
  std::fwrite(reference.data(), 1, reference.size(), stdout);
  return 0;
}

}  // namespace
}  // namespace brio

int main(int argc, char** argv) { return brio::Run(argc, argv); }
