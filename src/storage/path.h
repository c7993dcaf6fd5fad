// Path helpers shared by the whole engine: engine paths are UTF-8 with '/' as separator.
#pragma once

#include <string>
#include <string_view>

namespace brio {

std::string GetDirectoryFromPath(std::string_view path);     // before the last '/' or '\'; "" when none
std::string GetFilenameFromPath(std::string_view path);      // after the last '/' or '\'; the path when none
std::string GetPathWithoutExtension(std::string_view path);  // before the last '.'; the path when none
std::string GetExtensionFromPath(std::string_view path);     // after the last '.'; "" when none
std::string NormalizePath(std::string_view path);
std::string NormalizePathLower(std::string_view path);
std::string MakeAbsolutePath(std::string_view path);  // resolved against the working directory
// True when `path`, appended to a container's root, names something under that root: it is not
// absolute ('/' or '\' first, or a drive letter's ':' second, leading blanks aside) and none of
// its components is "..". Scripts may write only such paths.
bool IsPathInsideContainer(std::string_view path);
// '*' stands for a run of characters not crossing '/', '?' for one character.
bool MatchWildcard(std::string_view pattern, std::string_view name);

}  // namespace brio
