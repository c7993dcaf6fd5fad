// The reference text kept beside every script function and method in its registration table:
// its arguments and results, and one line of what it does (docs/api.md is generated from them).
#pragma once

namespace brio {

// `signature`: the arguments in order, then "→" and the results: "x, y, [angle = 0] → boolean"
// (optional arguments in brackets, defaults after "="); "—" when there are neither.
// `behaviour`: one line of what the call does, in the reference's words.
struct ScriptDoc {
  const char* signature = nullptr;
  const char* behaviour = nullptr;
};

// Both texts are there and not empty.
constexpr bool IsDocumented(const ScriptDoc& doc) {
  return doc.signature && *doc.signature && doc.behaviour && *doc.behaviour;
}

}  // namespace brio
