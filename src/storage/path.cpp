// The path helpers of the engine: splitting, normalising and absolutising '/'-separated UTF-8
// paths, and the single-pass wildcard matcher shared by the pack and zip containers.
#include "storage/path.h"

#include "platform/file_system.h"

namespace brio {
namespace {

size_t FindLastSeparator(std::string_view path) { return path.find_last_of("/\\"); }

bool IsBlank(char c) { return c == ' ' || c == '\n' || c == '\t'; }

std::string_view TrimBlanks(std::string_view text) {
  size_t begin = 0, end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

}  // namespace

std::string GetDirectoryFromPath(std::string_view path) {
  size_t separator = FindLastSeparator(path);
  if (separator == std::string_view::npos) return {};
  return std::string(path.substr(0, separator));
}

std::string GetFilenameFromPath(std::string_view path) {
  size_t separator = FindLastSeparator(path);
  if (separator == std::string_view::npos) return std::string(path);
  return std::string(path.substr(separator + 1));
}

// The extension helpers look at the last '.' of the whole path, directory part included.
std::string GetPathWithoutExtension(std::string_view path) {
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return std::string(path);
  return std::string(path.substr(0, dot));
}

std::string GetExtensionFromPath(std::string_view path) {
  size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return {};
  return std::string(path.substr(dot + 1));
}

std::string NormalizePath(std::string_view path) {
  std::string result(path);
  for (char& c : result) {
    if (c == '\\') c = '/';
  }
  size_t begin = 0;
  while (begin < result.size() && IsBlank(result[begin])) ++begin;
  size_t end = result.size();
  while (end > begin && (IsBlank(result[end - 1]) || result[end - 1] == '/')) --end;
  return result.substr(begin, end - begin);
}

std::string NormalizePathLower(std::string_view path) {
  std::string result = NormalizePath(path);
  for (char& c : result) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return result;
}

std::string MakeAbsolutePath(std::string_view path) { return NormalizePath(GetFullPath(std::string(path))); }

// Blanks around a component are ignored, since NormalizePath may trim them off the whole path
// before it reaches the system.
bool IsPathInsideContainer(std::string_view path) {
  std::string_view rest = TrimBlanks(path);
  if (!rest.empty() && (rest[0] == '/' || rest[0] == '\\')) return false;
  if (rest.size() > 1 && rest[1] == ':') return false;
  for (size_t start = 0;;) {
    size_t end = rest.find_first_of("/\\", start);
    if (TrimBlanks(rest.substr(start, end - start)) == "..") return false;
    if (end == std::string_view::npos) return true;
    start = end + 1;
  }
}

namespace {

// The star's run may end the name with one '/' (a directory entry such as "abc/").
bool StarRunCoversRest(std::string_view rest) {
  size_t slash = rest.find('/');
  return slash == std::string_view::npos || slash == rest.size() - 1;
}

bool AllEqual(std::string_view rest, char c) { return rest.find_first_not_of(c) == std::string_view::npos; }

bool OnlyStars(std::string_view rest) { return AllEqual(rest, '*'); }

enum class Mark { kNone, kStar, kQuestion };

}  // namespace

// One forward pass without backtracking: after a star, the name is consumed up to the first
// byte equal to the pattern byte that follows the run, so "a*c" does not match "abcc".
bool MatchWildcard(std::string_view pattern, std::string_view name) {
  size_t p = 0;
  bool has_pending = false;
  Mark mark = Mark::kNone;
  for (size_t n = 0; n < name.size(); ++n) {
    char c = name[n];
    if (p < pattern.size() && pattern[p] == '*') {
      mark = Mark::kStar;
      while (p < pattern.size() && pattern[p] == '*') ++p;
      if (p == pattern.size()) return StarRunCoversRest(name.substr(n));
      has_pending = true;
    }
    if (has_pending) {
      if (c == pattern[p] || pattern[p] == '?') {
        ++p;
        has_pending = false;
      }
      if (c == '/') return n == name.size() - 1;
      continue;
    }
    if (p >= pattern.size()) return false;
    if (pattern[p] == '?') {
      mark = Mark::kQuestion;
    } else if (pattern[p] != c) {
      return false;
    }
    if (p == pattern.size() - 1 && mark == Mark::kStar) return AllEqual(name.substr(n), pattern[p]);
    ++p;
  }
  return OnlyStars(pattern.substr(p));
}

}  // namespace brio
