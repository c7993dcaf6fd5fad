// A small Windows program for the Windows tests: waits for a window by class and title and acts on
// it as a user would (close it, press a key, minimise and restore it).
//   window_tool.exe close CLASS TITLE      posts the close message (the title-bar button)
//   window_tool.exe key CLASS TITLE VK     posts a key press and release of virtual key VK
//   window_tool.exe minimize CLASS TITLE   minimises the window, as clicking another program would
//   window_tool.exe restore CLASS TITLE    restores it and gives it the focus
//   window_tool.exe take-focus CLASS TITLE MS  shows a window of its own in front for MS
//                                          milliseconds (the other loses the focus), then gives
//                                          the focus back
// Each waits up to 30 s for the window; exit code 0 when it acted, 1 when no window came.
#include <stdlib.h>
#include <string.h>
#include <wchar.h>
#include <windows.h>

static HWND WaitForWindow(const wchar_t* window_class, const wchar_t* title) {
  for (int waited = 0; waited < 30000; waited += 50) {
    HWND window = FindWindowW(window_class, title);
    if (window) return window;
    Sleep(50);
  }
  return NULL;
}

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) return 2;
  HWND window = WaitForWindow(argv[2], argv[3]);
  if (!window) return 1;
  if (wcscmp(argv[1], L"close") == 0) {
    PostMessageW(window, WM_CLOSE, 0, 0);
  } else if (wcscmp(argv[1], L"key") == 0 && argc > 4) {
    WPARAM key = (WPARAM)wcstol(argv[4], NULL, 0);
    PostMessageW(window, WM_KEYDOWN, key, 1);
    Sleep(200);  // held for a few frames
    PostMessageW(window, WM_KEYUP, key, (LPARAM)(1u | 3u << 30));
  } else if (wcscmp(argv[1], L"minimize") == 0) {
    ShowWindow(window, SW_MINIMIZE);
  } else if (wcscmp(argv[1], L"restore") == 0) {
    ShowWindow(window, SW_RESTORE);
    SetForegroundWindow(window);
  } else if (wcscmp(argv[1], L"take-focus") == 0 && argc > 4) {
    HWND mine = CreateWindowExW(WS_EX_TOPMOST, L"STATIC", L"window_tool", WS_POPUP | WS_VISIBLE, 0, 0, 200, 200,
                                NULL, NULL, NULL, NULL);
    SetForegroundWindow(mine);
    DWORD until = GetTickCount() + (DWORD)wcstol(argv[4], NULL, 0);
    while (GetTickCount() < until) {
      MSG message;
      while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
      Sleep(10);
    }
    DestroyWindow(mine);
    SetForegroundWindow(window);
  } else {
    return 2;
  }
  return 0;
}
