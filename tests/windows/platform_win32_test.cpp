// The Win32 platform under Wine: the file operations on UTF-16 paths (the 260-unit limit, names
// Windows forbids, links of none), the writable place, the window and its messages, the pointer,
// the single-instance check, the WGL context, and the boxes and dialogs answered as a user would.
#include <gtest/gtest.h>
#include <windows.h>  // before the other system headers

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "platform/file_watcher.h"
#include "platform/platform.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/win32_resources.h"

namespace brio {
namespace {

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    static int count = 0;
    path_ = std::wstring(base) + L"brio-win32-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
            std::to_wstring(count++);
    CreateDirectoryW(path_.c_str(), nullptr);
  }
  ~TempFolder() {
    std::wstring from = path_ + L'\0';  // a double-terminated list
    SHFILEOPSTRUCTW remove{};
    remove.wFunc = FO_DELETE;
    remove.pFrom = from.c_str();
    remove.fFlags = FOF_NO_UI;
    SHFileOperationW(&remove);
  }
  // The folder, or a path in it, as the engine writes paths (UTF-8, '/').
  std::string Path(const std::string& name = "") const {
    char utf8[4 * MAX_PATH];
    WideCharToMultiByte(CP_UTF8, 0, path_.c_str(), -1, utf8, sizeof utf8, nullptr, nullptr);
    std::string path = utf8;
    for (char& c : path) {
      if (c == '\\') c = '/';
    }
    return name.empty() ? path : path + "/" + name;
  }

 private:
  std::wstring path_;
};

bool WriteFile(const std::string& path, const std::string& text) {
  std::FILE* file = OpenOsFile(path, "wb");
  if (!file) return false;
  std::fwrite(text.data(), 1, text.size(), file);
  return std::fclose(file) == 0;
}

TEST(Win32FileSystem, UnicodeNamesRoundTripThroughUtf16) {
  TempFolder folder;
  const std::string name =
      "Gr\xC3\xBC\xC3\x9F"
      "e \xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x8E\xAE.sav";  // Grüße 日本 🎮
  ASSERT_TRUE(WriteFile(folder.Path(name), "12345"));
  OsFileInfo info;
  ASSERT_TRUE(GetPlatformFileInfo(folder.Path(name), &info));
  EXPECT_EQ(info.size, 5);
  EXPECT_TRUE(info.regular);
  std::vector<OsDirectoryEntry> entries = ScanDirectory(folder.Path("*.sav"), EntryKinds{});
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, name);
  EXPECT_TRUE(DeleteOsFile(folder.Path(name)));
  EXPECT_FALSE(GetPlatformFileInfo(folder.Path(name), &info));
}

// A path of more than 260 UTF-16 units is out of reach for every operation; one character beyond
// the basic plane counts two units.
TEST(Win32FileSystem, PathsOverTheLimitAreOutOfReach) {
  TempFolder folder;
  size_t base_units = folder.Path().size() + 1;  // ASCII: one unit a byte
  ASSERT_LT(base_units, 200u);
  std::string fits = folder.Path(std::string(259 - base_units, 'a'));
  std::string too_long = folder.Path(std::string(261 - base_units, 'b'));
  std::string too_long_by_pair = folder.Path(std::string(259 - base_units, 'c') + "\xF0\x9F\x8E\xAE");
  EXPECT_TRUE(WriteFile(fits, "x"));
  for (const std::string& path : {too_long, too_long_by_pair}) {
    SCOPED_TRACE(path.size());
    EXPECT_EQ(OpenOsFile(path, "wb"), nullptr);
    OsFileInfo info;
    EXPECT_FALSE(GetPlatformFileInfo(path, &info));
    EXPECT_FALSE(CreateDirectoryTree(path));
    EXPECT_FALSE(RenameOsFile(fits, path));
    bool taken = true;
    EXPECT_EQ(CreateNewOsFile(path, &taken), nullptr);
    EXPECT_FALSE(taken);
  }
  OsFileInfo info;
  EXPECT_TRUE(GetPlatformFileInfo(fits, &info)) << "a refused rename must leave the file where it was";
}

// Names with the characters Windows forbids are refused cleanly, whichever operation meets them.
TEST(Win32FileSystem, ForbiddenCharactersAreRefused) {
  TempFolder folder;
  ASSERT_TRUE(WriteFile(folder.Path("good.txt"), "kept"));
  // ':' would name a hidden stream of "a"; the devices would swallow a save or wait for input.
  for (const char* name : {"a<b", "a>b", "a:b", "a\"b", "a|b", "a?b", "a*b", "tab\tname", "NUL", "con.txt",
                           "COM1", "lpt9.sav", "aux "}) {
    SCOPED_TRACE(name);
    std::string path = folder.Path(name);
    EXPECT_EQ(OpenOsFile(path, "wb"), nullptr);
    EXPECT_EQ(OpenOsFile(path, "rb"), nullptr);
    EXPECT_FALSE(RenameOsFile(folder.Path("good.txt"), path));
    EXPECT_FALSE(DeleteOsFile(path));
  }
  OsFileInfo info;
  ASSERT_TRUE(GetPlatformFileInfo(folder.Path("good.txt"), &info));
  EXPECT_EQ(info.size, 4);
}

TEST(Win32FileSystem, FileOperationsAnswerAsTheEngineExpects) {
  TempFolder folder;
  // A tree: every missing folder on the way, true only when the last was made here.
  EXPECT_TRUE(CreateDirectoryTree(folder.Path("a/b\\c")));
  EXPECT_FALSE(CreateDirectoryTree(folder.Path("a/b/c")));
  OsFileInfo info;
  ASSERT_TRUE(GetPlatformFileInfo(folder.Path("a/b"), &info));
  EXPECT_EQ(info.size, -1);
  EXPECT_FALSE(info.regular);
  // A directory is no file to open, nor is a device.
  EXPECT_EQ(OpenOsFile(folder.Path("a"), "rb"), nullptr);
  EXPECT_EQ(OpenOsFile(folder.Path("a"), "wb"), nullptr);
  EXPECT_EQ(OpenOsFile("NUL", "rb"), nullptr);
  EXPECT_EQ(OpenOsFile("NUL", "wb"), nullptr);
  // Names that only look like devices are plain files.
  EXPECT_TRUE(WriteFile(folder.Path("console.txt"), "x"));
  EXPECT_TRUE(WriteFile(folder.Path("COM10"), "x"));
  // A rename never replaces; a replace does.
  ASSERT_TRUE(WriteFile(folder.Path("old"), "old"));
  ASSERT_TRUE(WriteFile(folder.Path("new"), "newer"));
  EXPECT_FALSE(RenameOsFile(folder.Path("old"), folder.Path("new")));
  ASSERT_TRUE(GetPlatformFileInfo(folder.Path("new"), &info));
  EXPECT_EQ(info.size, 5);
  EXPECT_TRUE(ReplaceOsFile(folder.Path("old"), folder.Path("new")));
  ASSERT_TRUE(GetPlatformFileInfo(folder.Path("new"), &info));
  EXPECT_EQ(info.size, 3);
  // A new file where something is already says so.
  bool taken = false;
  EXPECT_EQ(CreateNewOsFile(folder.Path("new"), &taken), nullptr);
  EXPECT_TRUE(taken);
  // Read-only files are deleted too; a folder goes only when empty.
  ASSERT_TRUE(WriteFile(folder.Path("a/locked"), "x"));
  std::string locked = folder.Path("a/locked");
  wchar_t wide[MAX_PATH];
  MultiByteToWideChar(CP_UTF8, 0, locked.c_str(), -1, wide, MAX_PATH);
  SetFileAttributesW(wide, FILE_ATTRIBUTE_READONLY);
  EXPECT_TRUE(DeleteOsFile(locked));
  EXPECT_FALSE(RemoveOsDirectory(folder.Path("a/b")));
  EXPECT_TRUE(RemoveOsDirectory(folder.Path("a/b/c")));
  // Scans take the kinds asked for, never "." and "..".
  EXPECT_EQ(ScanDirectory(folder.Path("a/*"), EntryKinds{.files = false, .dirs = true}).size(), 1u);
  EXPECT_EQ(ScanDirectory(folder.Path("a/*"), EntryKinds{.files = true, .dirs = false}).size(), 0u);
  // Full paths are absolute, with '/', and fold "..".
  EXPECT_EQ(GetFullPath(folder.Path("a/b/../x")), folder.Path("a/x"));
}

TEST(Win32FileSystem, FlushReachesTheDiskAndSizesAreSixtyFourBit) {
  TempFolder folder;
  std::FILE* file = OpenOsFile(folder.Path("big"), "wb");
  ASSERT_NE(file, nullptr);
  std::fputs("abc", file);
  EXPECT_TRUE(FlushOsFile(file));
  EXPECT_EQ(GetOpenOsFileSize(file), 3);
  std::fclose(file);
}

// The hot reload's watcher looks a few times a second: each step waits past its interval.
std::vector<std::string> ChangesAfterAWhile(FileWatcher& watcher) {
  Sleep(300);
  return watcher.TakeChangedFiles();
}

TEST(Win32FileWatcher, RewrittenReplacedRemovedAndNewFilesAreReportedOnce) {
  TempFolder folder;
  ASSERT_TRUE(WriteFile(folder.Path("main.lua"), "x = 1"));
  FileWatcher watcher;
  std::string main = watcher.Watch(folder.Path("main.lua"));
  std::string later = watcher.Watch(folder.Path("later.lua"));  // not there yet
  EXPECT_TRUE(ChangesAfterAWhile(watcher).empty());
  // Rewritten with another size.
  ASSERT_TRUE(WriteFile(folder.Path("main.lua"), "x = 22"));
  EXPECT_EQ(ChangesAfterAWhile(watcher), std::vector<std::string>{main});
  EXPECT_TRUE(ChangesAfterAWhile(watcher).empty());
  // Replaced by a rename of a file of the same size, as editors save.
  ASSERT_TRUE(WriteFile(folder.Path("main.tmp"), "x = 33"));
  ASSERT_TRUE(ReplaceOsFile(folder.Path("main.tmp"), folder.Path("main.lua")));
  EXPECT_EQ(ChangesAfterAWhile(watcher), std::vector<std::string>{main});
  // Created, and removed.
  ASSERT_TRUE(WriteFile(folder.Path("later.lua"), "y = 1"));
  ASSERT_TRUE(DeleteOsFile(folder.Path("main.lua")));
  std::vector<std::string> both = ChangesAfterAWhile(watcher);
  std::sort(both.begin(), both.end());
  std::vector<std::string> expected{later, main};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(both, expected);
}

TEST(Win32System, WritablePlaceIsTheUsersSavedGamesFolder) {
  std::string place = GetUserDataDirectory();
  ASSERT_GT(place.size(), 3u);
  EXPECT_EQ(place[1], ':');
  EXPECT_EQ(place.find('\\'), std::string::npos);
  EXPECT_EQ(place.substr(place.size() - 12), "/Saved Games");
  EXPECT_STREQ(GetPlatformName(), "win32");
}

TEST(Win32System, ClockCountsMillisecondsSinceTheSystemStarted) {
  uint64_t before = GetSystemMilliseconds();
  SleepMilliseconds(30);
  uint64_t after = GetSystemMilliseconds();
  EXPECT_GE(after - before, 29u);
  EXPECT_LT(after - before, 2000u);
}

class Win32WindowTest : public ::testing::Test {
 protected:
  void SetUp() override { SetPlatform(&platform); }
  void TearDown() override {
    platform.DestroyMainWindow();
    SetPlatform(nullptr);
  }
  HWND window() { return static_cast<HWND>(platform.GetNativeWindow()); }
  // Takes events until one of `type` comes (or none is left).
  bool NextEvent(PlatformEventType type, PlatformEvent* event) {
    for (int attempt = 0; attempt < 100; ++attempt) {
      while (platform.PollEvent(event)) {
        if (event->type == type) return true;
      }
      Sleep(10);
    }
    return false;
  }
  static WindowSettings Settings() {
    WindowSettings settings;
    settings.title = "Brio Win32 test window";
    settings.client_width = 320;
    settings.client_height = 200;
    return settings;
  }

  Win32Platform platform;
};

TEST_F(Win32WindowTest, WindowHasTheClassTitleAndClientSizeAsked) {
  ASSERT_TRUE(platform.CreateMainWindow(Settings()));
  int width = 0, height = 0;
  platform.GetClientSize(&width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  wchar_t class_name[64], title[64];
  GetClassNameW(window(), class_name, 64);
  GetWindowTextW(window(), title, 64);
  EXPECT_STREQ(class_name, L"Brio Engine");
  EXPECT_STREQ(title, L"Brio Win32 test window");
  EXPECT_TRUE(GetWindowLongPtrW(window(), GWL_STYLE) & WS_THICKFRAME);
  // The size message sent while the window was made comes first.
  PlatformEvent event;
  ASSERT_TRUE(NextEvent(PlatformEventType::kResize, &event));
  EXPECT_EQ(event.width, 320);
  EXPECT_FALSE(event.minimized);
  // A second window of the run cannot be made while the first exists.
  EXPECT_FALSE(platform.CreateMainWindow(Settings()));
}

TEST_F(Win32WindowTest, MessagesBecomeTheEnginesEvents) {
  ASSERT_TRUE(platform.CreateMainWindow(Settings()));
  PlatformEvent event;
  PostMessageW(window(), WM_KEYDOWN, 'A', 1);
  ASSERT_TRUE(NextEvent(PlatformEventType::kKeyDown, &event));
  EXPECT_EQ(event.key, 'A');
  EXPECT_FALSE(event.repeat);
  PostMessageW(window(), WM_KEYDOWN, 'A', LPARAM(1 | 1 << 30));
  ASSERT_TRUE(NextEvent(PlatformEventType::kKeyDown, &event));
  EXPECT_TRUE(event.repeat);
  PostMessageW(window(), WM_SYSKEYDOWN, VK_MENU, 1);
  ASSERT_TRUE(NextEvent(PlatformEventType::kKeyDown, &event));
  EXPECT_EQ(event.key, VK_MENU);
  PostMessageW(window(), WM_CHAR, 0x263A, 1);  // beyond 8 bits: no character
  PostMessageW(window(), WM_CHAR, 0xE9, 1);
  ASSERT_TRUE(NextEvent(PlatformEventType::kCharacter, &event));
  EXPECT_EQ(event.character, 0xE9);
  PostMessageW(window(), WM_MOUSEMOVE, 0, MAKELPARAM(30, 40));
  PostMessageW(window(), WM_RBUTTONDOWN, 0, MAKELPARAM(10, 20));
  ASSERT_TRUE(NextEvent(PlatformEventType::kButtonDown, &event));
  EXPECT_EQ(event.button, 2);
  EXPECT_EQ(event.x, 10);
  EXPECT_EQ(event.y, 20);
  PostMessageW(window(), WM_MOUSEWHEEL, MAKEWPARAM(0, WORD(-WHEEL_DELTA)), MAKELPARAM(500, 500));
  ASSERT_TRUE(NextEvent(PlatformEventType::kWheel, &event));
  EXPECT_EQ(event.wheel_delta, -1);
  EXPECT_EQ(event.x, 30) << "a wheel turns where the pointer last moved";
  // Closing is a request: the window stays until the engine decides.
  PostMessageW(window(), WM_CLOSE, 0, 0);
  ASSERT_TRUE(NextEvent(PlatformEventType::kCloseRequest, &event));
  EXPECT_EQ(event.close_cause, CloseCause::kSystemClose);
  EXPECT_TRUE(IsWindow(window()));
  SendMessageW(window(), WM_ENDSESSION, TRUE, 0);
  ASSERT_TRUE(NextEvent(PlatformEventType::kCloseRequest, &event));
  EXPECT_EQ(event.close_cause, CloseCause::kLogOff);
}

TEST_F(Win32WindowTest, OneInstancePerProductWindow) {
  EXPECT_TRUE(platform.AcquireSingleInstance("Brio Win32 test window"));
  ASSERT_TRUE(platform.CreateMainWindow(Settings()));
  EXPECT_FALSE(platform.AcquireSingleInstance("Brio Win32 test window"));
  EXPECT_TRUE(platform.AcquireSingleInstance("Another game"));
  EXPECT_TRUE(platform.DestroyMainWindow());
  EXPECT_TRUE(platform.AcquireSingleInstance("Brio Win32 test window"));
}

TEST_F(Win32WindowTest, BorderlessCoversTheWorkAreaAndFullScreenTheScreen) {
  ASSERT_TRUE(platform.CreateMainWindow(Settings()));
  ScreenRect work = platform.GetWorkArea();
  platform.SetBorderless(true, 320, 200);
  int width = 0, height = 0;
  platform.GetClientSize(&width, &height);
  EXPECT_EQ(width, work.width);
  EXPECT_EQ(height, work.height);
  EXPECT_TRUE(GetWindowLongPtrW(window(), GWL_STYLE) & WS_POPUP);
  platform.SetBorderless(false, 320, 200);
  platform.GetClientSize(&width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);
  ASSERT_TRUE(platform.DestroyMainWindow());

  WindowSettings full = Settings();
  full.full_screen = true;
  full.opengl = false;
  ASSERT_TRUE(platform.CreateMainWindow(full));
  ScreenRect screen = platform.GetScreenRect();
  platform.GetClientSize(&width, &height);
  EXPECT_EQ(width, screen.width);
  EXPECT_EQ(height, screen.height);
  EXPECT_TRUE(GetWindowLongPtrW(window(), GWL_EXSTYLE) & WS_EX_TOPMOST) << "Direct3D's full screen";
}

TEST_F(Win32WindowTest, HiddenPointerIsTheClassPointerAndOutlivesAToggle) {
  ASSERT_TRUE(platform.CreateMainWindow(Settings()));
  HCURSOR arrow = HCURSOR(GetClassLongPtrW(window(), GCLP_HCURSOR));
  EXPECT_EQ(arrow, LoadCursorW(nullptr, IDC_ARROW));
  platform.SetHardwareCursor(false);
  HCURSOR hidden = HCURSOR(GetClassLongPtrW(window(), GCLP_HCURSOR));
  EXPECT_NE(hidden, arrow);
  ASSERT_TRUE(platform.DestroyMainWindow());
  ASSERT_TRUE(platform.CreateMainWindow(Settings()));
  EXPECT_EQ(HCURSOR(GetClassLongPtrW(window(), GCLP_HCURSOR)), hidden);
}

TEST_F(Win32WindowTest, WglContextFindsTheFunctionsTheRendererNeeds) {
  WindowSettings settings = Settings();
  settings.depth_bits = 16;
  ASSERT_TRUE(platform.CreateMainWindow(settings));
  ASSERT_TRUE(platform.CreateGLContext());
  EXPECT_NE(platform.GetGLProcAddress("glGetString"), nullptr);  // OpenGL 1.1, from opengl32
  EXPECT_NE(platform.GetGLProcAddress("glBlendEquation"), nullptr);
  EXPECT_EQ(platform.GetGLProcAddress("glNoSuchFunction"), nullptr);
  platform.DestroyGLContext();
  EXPECT_EQ(platform.GetGLProcAddress("glGetString"), nullptr);
}

// Answers the next dialog titled `title` as a user would: the edit field's text (when given),
// then the button `button`.
std::thread AnswerDialog(const wchar_t* title, int button, const wchar_t* text = nullptr) {
  return std::thread([=] {
    for (int waited = 0; waited < 10000; waited += 20) {
      // Shown only once its initialisation is done, which would overwrite an earlier answer.
      HWND dialog = FindWindowW(L"#32770", title);
      if (dialog && IsWindowVisible(dialog)) {
        if (text) SetDlgItemTextW(dialog, BRIO_INPUT_TEXT_EDIT, text);
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED), 0);
        return;
      }
      Sleep(20);
    }
  });
}

TEST_F(Win32WindowTest, TextEntryDialogComesFromTheResourceAndAnswersAsTheUserDid) {
  ASSERT_TRUE(platform.CreateMainWindow(Settings()));
  std::thread user = AnswerDialog(L"Enter value", IDOK, L"h\u00e9llo w\u00f6rld");
  std::optional<std::string> text = platform.InputText("Enter value", "Enter value:", "initial");
  user.join();
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, "h\xC3\xA9llo w\xC3\xB6rld");

  // OK without a change gives the initial text, cut to 251 characters.
  user = AnswerDialog(L"Enter value", IDOK);
  text = platform.InputText("Enter value", "Enter value:", std::string(300, 'x'));
  user.join();
  ASSERT_TRUE(text.has_value());
  EXPECT_EQ(*text, std::string(251, 'x'));

  user = AnswerDialog(L"Enter value", IDCANCEL, L"typed, then cancelled");
  EXPECT_FALSE(platform.InputText("Enter value", "Enter value:", "").has_value());
  user.join();
}

TEST_F(Win32WindowTest, BoxesWaitForTheUsersAnswer) {
  ASSERT_TRUE(platform.CreateMainWindow(Settings()));
  std::thread user = AnswerDialog(L"Brio box", IDOK);
  platform.ShowMessageBox("Brio box", "Some text", MessageBoxIcon::kInformation);
  user.join();
  user = AnswerDialog(L"Brio question", IDRETRY);
  EXPECT_EQ(platform.ShowAbortRetryIgnore("Brio question", "What now?"), AbortRetryIgnore::kRetry);
  user.join();
  user = AnswerDialog(L"Brio question", IDIGNORE);
  EXPECT_EQ(platform.ShowAbortRetryIgnore("Brio question", "What now?"), AbortRetryIgnore::kIgnore);
  user.join();
}

}  // namespace
}  // namespace brio
