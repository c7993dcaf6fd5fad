// A stand-in for the crash reporter in the Windows tests: writes the command line it was started
// with (after the program name) to crashrep.txt in the working directory, in UTF-8.
#include <stdio.h>
#include <windows.h>

int wmain(void) {
  const wchar_t* line = GetCommandLineW();
  // Past the program name, quoted or not.
  if (*line == L'"') {
    for (++line; *line && *line != L'"'; ++line) {
    }
    if (*line) ++line;
  } else {
    while (*line && *line != L' ') ++line;
  }
  while (*line == L' ') ++line;
  char utf8[4096];
  int length = WideCharToMultiByte(CP_UTF8, 0, line, -1, utf8, sizeof utf8, NULL, NULL);
  FILE* out = _wfopen(L"crashrep.txt", L"wb");
  if (!out) return 1;
  if (length > 1) fwrite(utf8, 1, (size_t)(length - 1), out);
  fclose(out);
  return 0;
}
