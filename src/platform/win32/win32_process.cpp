// Starting other programs on Windows with CreateProcessW: each argument is quoted by the rules the
// C runtime's command-line parser undoes, so it reaches the program as given and no shell parses it.
#include <windows.h>

#include "platform/process.h"
#include "platform/win32/win32_text.h"

namespace brio {

// Appends `argument` quoted for CommandLineToArgvW: backslashes are doubled only before a quote.
void AppendQuotedArgument(const std::wstring& argument, std::wstring* command_line) {
  if (!command_line->empty()) command_line->push_back(L' ');
  command_line->push_back(L'"');
  size_t backslashes = 0;
  for (wchar_t c : argument) {
    if (c == L'\\') {
      ++backslashes;
      continue;
    }
    command_line->append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
    backslashes = 0;
    command_line->push_back(c);
  }
  command_line->append(backslashes * 2, L'\\');
  command_line->push_back(L'"');
}

bool StartDetachedProgram(const std::string& program, const std::vector<std::string>& args) {
  std::wstring command_line;
  AppendQuotedArgument(Utf8ToWide(program), &command_line);
  for (const std::string& arg : args) AppendQuotedArgument(Utf8ToWide(arg), &command_line);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // The program is searched for by the system (the executable's folder, the working folder, PATH).
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, FALSE, DETACHED_PROCESS, nullptr,
                      nullptr, &startup, &process)) {
    return false;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return true;
}

}  // namespace brio
