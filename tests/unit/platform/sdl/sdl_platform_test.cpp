// Tests of the SDL platform and the test platform's hidden GL window on real SDL: windows and GL under
// the offscreen driver, SDL's queue, termination signals; on an X display, pointer and close button.
#include "platform/sdl/sdl_platform.h"

#include <GL/gl.h>
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/test/test_platform.h"
#include "private_x_server.h"
#include "scoped_env.h"
#include "test_support.h"
#include "x11_window_manager.h"

namespace brio {
namespace {

// Chooses SDL's video driver for one test; the driver is picked again each time SDL's video
// starts, which happens with the first platform or window of a test.
class VideoDriver {
 public:
  explicit VideoDriver(const char* driver) {
    const char* saved = std::getenv("SDL_VIDEODRIVER");
    if (saved) saved_ = saved;
    setenv("SDL_VIDEODRIVER", driver, 1);
  }
  ~VideoDriver() {
    if (saved_)
      setenv("SDL_VIDEODRIVER", saved_->c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
  }

 private:
  std::optional<std::string> saved_;
};

class OffscreenTest : public ::testing::Test {
 protected:
  VideoDriver driver_{"offscreen"};
};

WindowSettings SmallWindow() {
  WindowSettings settings;
  settings.title = "Brio test";
  settings.client_width = 320;
  settings.client_height = 200;
  settings.depth_bits = 16;
  return settings;
}

// Clears the current context's back buffer to red and reads one pixel back through functions
// found with the platform's GL lookup.
bool ClearsToRed(Platform& platform) {
  using ClearColor = void (*)(GLfloat, GLfloat, GLfloat, GLfloat);
  using Clear = void (*)(GLbitfield);
  using ReadPixels = void (*)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
  auto clear_color = reinterpret_cast<ClearColor>(platform.GetGLProcAddress("glClearColor"));
  auto clear = reinterpret_cast<Clear>(platform.GetGLProcAddress("glClear"));
  auto read_pixels = reinterpret_cast<ReadPixels>(platform.GetGLProcAddress("glReadPixels"));
  if (!clear_color || !clear || !read_pixels) return false;
  clear_color(1, 0, 0, 1);
  clear(GL_COLOR_BUFFER_BIT);
  unsigned char pixel[4] = {};
  read_pixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
  return pixel[0] == 255 && pixel[1] == 0 && pixel[2] == 0 && pixel[3] == 255;
}

std::vector<PlatformEvent> DrainEvents(Platform& platform) {
  std::vector<PlatformEvent> events;
  PlatformEvent event;
  while (platform.PollEvent(&event)) events.push_back(event);
  return events;
}

// The desktop's opener gets the address as its one argument, whatever characters it holds.
TEST(SdlPlatformDesktop, OpenUrlStartsTheDesktopsOpenerWithTheAddressAsItsOnlyArgument) {
  testing::TempDir bin;
  bin.WriteFile(
      "xdg-open",
      "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"$0.args.tmp\"\nmv \"$0.args.tmp\" \"$0.args\"\n");
  std::filesystem::permissions(bin / "xdg-open", std::filesystem::perms::owner_all);
  testing::ScopedEnv path("PATH", bin.path() + ":/usr/bin:/bin");
  SdlPlatform platform;
  const std::string url = "https://example.org/?a=1&b=$(touch x);c";
  EXPECT_TRUE(platform.OpenUrl(url));
  for (int i = 0; i < 200 && !std::filesystem::exists(bin / "xdg-open.args"); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  std::ifstream args(bin / "xdg-open.args");
  std::string count, first;
  std::getline(args, count);
  std::getline(args, first);
  EXPECT_EQ(count, "1");
  EXPECT_EQ(first, url);
}

TEST_F(OffscreenTest, WindowWithARealGLContext) {
  SdlPlatform platform;
  ASSERT_TRUE(platform.CreateMainWindow(SmallWindow()));
  EXPECT_TRUE(platform.HasMainWindow());
  EXPECT_FALSE(platform.CreateMainWindow(SmallWindow()));
  int width = 0, height = 0;
  platform.GetClientSize(&width, &height);
  EXPECT_EQ(width, 320);
  EXPECT_EQ(height, 200);

  std::vector<PlatformEvent> events = DrainEvents(platform);
  ASSERT_FALSE(events.empty());
  EXPECT_EQ(events[0].type, PlatformEventType::kResize);  // as Windows' size message on creation
  EXPECT_EQ(events[0].width, 320);

  EXPECT_EQ(platform.GetGLProcAddress("glClear"), nullptr);  // no context yet
  ASSERT_TRUE(platform.CreateGLContext());
  EXPECT_NE(platform.GetGLProcAddress("glClear"), nullptr);
  EXPECT_TRUE(ClearsToRed(platform));
  platform.SetSwapInterval(0);  // may be refused; not an error either way
  platform.SwapBuffers();
  platform.DestroyGLContext();
  EXPECT_TRUE(platform.DestroyMainWindow());
  EXPECT_FALSE(platform.HasMainWindow());
}

TEST_F(OffscreenTest, FullScreenWindowCoversTheScreen) {
  SdlPlatform platform;
  WindowSettings settings = SmallWindow();
  settings.full_screen = true;
  settings.bit16 = true;
  ASSERT_TRUE(platform.CreateMainWindow(settings));
  ScreenRect screen = platform.GetScreenRect();
  ASSERT_GT(screen.width, 0);
  int width = 0, height = 0;
  platform.GetClientSize(&width, &height);
  EXPECT_EQ(width, screen.width);
  EXPECT_EQ(height, screen.height);
  EXPECT_TRUE(platform.CreateGLContext());
}

TEST_F(OffscreenTest, BorderlessCoversTheWorkAreaAndComesBack) {
  SdlPlatform platform;
  ASSERT_TRUE(platform.CreateMainWindow(SmallWindow()));
  ScreenRect work_area = platform.GetWorkArea();
  ASSERT_GT(work_area.width, 0);
  platform.SetBorderless(true, 0, 0);
  int width = 0, height = 0;
  platform.GetClientSize(&width, &height);
  EXPECT_EQ(width, work_area.width);
  EXPECT_EQ(height, work_area.height);
  platform.SetBorderless(false, 400, 300);
  platform.GetClientSize(&width, &height);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 300);
}

// mouse_hardware_cursor(false) in boot, before the window exists, reaches the window made later.
TEST_F(OffscreenTest, WindowShowsThePointerChosenInItsSettings) {
  for (bool arrow : {false, true}) {
    SdlPlatform platform;
    WindowSettings settings = SmallWindow();
    settings.hardware_cursor = arrow;
    ASSERT_TRUE(platform.CreateMainWindow(settings));
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), arrow ? SDL_ENABLE : SDL_DISABLE) << arrow;
  }
}

TEST_F(OffscreenTest, IconFilesThatCannotBeReadLeaveTheWindowWithoutIcon) {
  testing::TempDir dir;
  dir.WriteFile("garbage.png", "not an image");
  std::string made = "/usr/bin/convert -size 32x32 xc:red " + (dir / "icon.png");
  ASSERT_EQ(std::system(made.c_str()), 0);
  for (std::string icon : {dir / "icon.png", dir / "garbage.png", dir / "missing.png"}) {
    SdlPlatform platform;
    WindowSettings settings = SmallWindow();
    settings.icon_file = icon;
    EXPECT_TRUE(platform.CreateMainWindow(settings)) << icon;
  }
}

TEST_F(OffscreenTest, EventsFromSdlsQueueAreTranslatedInOrder) {
  SdlPlatform platform;
  ASSERT_TRUE(platform.CreateMainWindow(SmallWindow()));
  DrainEvents(platform);
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_RETURN;
  SDL_PushEvent(&key);
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  SDL_strlcpy(text.text.text, "\xc3\xa9", sizeof text.text.text);
  SDL_PushEvent(&text);
  std::vector<PlatformEvent> events = DrainEvents(platform);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, PlatformEventType::kKeyDown);
  EXPECT_EQ(events[0].key, 13);
  EXPECT_EQ(events[1].character, 13);
  EXPECT_EQ(events[2].character, 0xE9);
}

TEST_F(OffscreenTest, TerminationSignalBecomesALogOffCloseRequest) {
  SdlPlatform platform;
  struct sigaction current {};
  sigaction(SIGTERM, nullptr, &current);
  if (current.sa_handler == SIG_DFL) GTEST_SKIP() << "SDL's signal handlers are not installed";
  DrainEvents(platform);
  raise(SIGTERM);
  std::vector<PlatformEvent> events = DrainEvents(platform);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, PlatformEventType::kCloseRequest);
  EXPECT_EQ(events[0].close_cause, CloseCause::kLogOff);
}

TEST_F(OffscreenTest, DialogsGiveNoResultWithoutDialogPrograms) {
  const char* path = std::getenv("PATH");
  std::string saved = path ? path : "";
  setenv("PATH", "/nonexistent", 1);
  SdlPlatform platform;
  EXPECT_EQ(platform.InputText("T", "P", ""), std::nullopt);
  EXPECT_EQ(platform.ChooseFile(FileDialogRequest{}), std::nullopt);
  EXPECT_FALSE(platform.OpenUrl("https://example.org"));
  setenv("PATH", saved.c_str(), 1);
}

TEST_F(OffscreenTest, TestPlatformHiddenWindowDrawsWithRealGL) {
  TestPlatform platform({.real_gl_window = true});
  ASSERT_TRUE(platform.CreateMainWindow(SmallWindow()));
  ASSERT_TRUE(platform.CreateGLContext());
  EXPECT_TRUE(ClearsToRed(platform));
  platform.SwapBuffers();
  EXPECT_EQ(platform.swap_count(), 1);
  // The test platform's script is all there is: nothing from SDL's own queue comes through.
  std::vector<PlatformEvent> events = DrainEvents(platform);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, PlatformEventType::kResize);
  EXPECT_TRUE(platform.DestroyMainWindow());
}

class X11Test : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "needs an X display";
  }
  VideoDriver driver_{"x11"};
};

// The one SDL window of the test.
SDL_Window* MainSdlWindow() {
  SDL_Window* window = nullptr;
  for (Uint32 id = 1; id < 64 && !window; ++id) window = SDL_GetWindowFromID(id);
  return window;
}

TEST_F(X11Test, PointerInClientAreaIncludesTheEdges) {
  SdlPlatform platform;
  ASSERT_TRUE(platform.CreateMainWindow(SmallWindow()));
  DrainEvents(platform);
  platform.MovePointer(10, 10);
  EXPECT_TRUE(platform.IsPointerInClientArea());

  SDL_Window* window = MainSdlWindow();
  ASSERT_NE(window, nullptr);
  int x = 0, y = 0;
  SDL_GetWindowPosition(window, &x, &y);
  struct Case {
    int dx, dy;
    bool inside;
  };
  for (Case c : {Case{320, 200, true}, Case{321, 100, false}, Case{100, 201, false}, Case{0, 0, true},
                 Case{-1, 0, false}}) {
    SDL_WarpMouseGlobal(x + c.dx, y + c.dy);
    DrainEvents(platform);
    EXPECT_EQ(platform.IsPointerInClientArea(), c.inside) << c.dx << "," << c.dy;
  }
}

TEST_F(X11Test, ClosingTheWindowIsASystemCloseRequestOnly) {
  SdlPlatform platform;
  ASSERT_TRUE(platform.CreateMainWindow(SmallWindow()));
  DrainEvents(platform);
  ASSERT_TRUE(testing::SendWindowManagerClose(MainSdlWindow()));
  std::vector<PlatformEvent> closes;
  for (int attempt = 0; attempt < 500 && closes.empty(); ++attempt) {
    for (const PlatformEvent& event : DrainEvents(platform)) {
      if (event.type == PlatformEventType::kCloseRequest) closes.push_back(event);
    }
    if (closes.empty()) SDL_Delay(10);
  }
  for (const PlatformEvent& event : DrainEvents(platform)) {
    if (event.type == PlatformEventType::kCloseRequest) closes.push_back(event);
  }
  ASSERT_EQ(closes.size(), 1u);  // not followed by the quit of a last window closed
  EXPECT_EQ(closes[0].close_cause, CloseCause::kSystemClose);
  EXPECT_TRUE(platform.HasMainWindow());
}

// Keys typed on an X server of the test's own through XTEST (xdotool), as a keyboard types them:
// the server's auto-repeat and NumLock state are real, and nothing else can take the focus.
class XtestKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!x_server_.started()) GTEST_SKIP() << "Xvfb cannot start";
    if (!testing::RunXdotool("version")) GTEST_SKIP() << "xdotool is not installed";
  }
  // Makes the main window with its GL context, as the engine does (it is with a context that SDL
  // is seen to forget the held keys when the window goes), and gives it the focus as a window
  // manager would.
  void OpenWindow(bool full_screen) {
    WindowSettings settings = SmallWindow();
    settings.full_screen = full_screen;
    ASSERT_TRUE(platform_->CreateMainWindow(settings));
    ASSERT_TRUE(platform_->CreateGLContext());
    ASSERT_TRUE(testing::FocusWindow(MainSdlWindow()));
    Collect(100);
  }
  // The events of `milliseconds` of polling.
  std::vector<PlatformEvent> Collect(int milliseconds) {
    std::vector<PlatformEvent> events;
    for (int waited = 0; waited < milliseconds; waited += 5) {
      for (const PlatformEvent& event : DrainEvents(*platform_)) events.push_back(event);
      SDL_Delay(5);
    }
    return events;
  }

  testing::PrivateXServer x_server_;
  VideoDriver driver_{"x11"};
  std::unique_ptr<SdlPlatform> platform_ = std::make_unique<SdlPlatform>();
};

struct KeyCount {
  int presses = 0, repeats = 0, releases = 0;
};

KeyCount CountKey(const std::vector<PlatformEvent>& events, int key) {
  KeyCount count;
  for (const PlatformEvent& event : events) {
    if (event.key != key) continue;
    if (event.type == PlatformEventType::kKeyDown) ++(event.repeat ? count.repeats : count.presses);
    if (event.type == PlatformEventType::kKeyUp) ++count.releases;
  }
  return count;
}

// A held key is one press until it is released, also through a full-screen toggle's rebuild of
// the window: SDL forgets its key state with the old window, the platform does not.
TEST_F(XtestKeysTest, AHeldKeyStaysOnePressThroughAWindowRebuild) {
  OpenWindow(false);
  ASSERT_TRUE(testing::RunXdotool("keydown Return"));
  KeyCount held = CountKey(Collect(1200), 13);
  EXPECT_EQ(held.presses, 1);
  EXPECT_GT(held.repeats, 0);  // the server's auto-repeat
  EXPECT_EQ(held.releases, 0);

  ASSERT_TRUE(platform_->DestroyMainWindow());
  OpenWindow(true);
  KeyCount through = CountKey(Collect(1200), 13);
  EXPECT_EQ(through.presses, 0);
  EXPECT_GT(through.repeats, 0);
  EXPECT_EQ(through.releases, 0);

  ASSERT_TRUE(testing::RunXdotool("keyup Return"));
  std::vector<PlatformEvent> events = Collect(300);
  KeyCount released = CountKey(events, 13);
  EXPECT_EQ(released.releases, 1);
  EXPECT_EQ(released.presses, 0);  // a repeat sent just before the release may still come first
  auto last_key = std::find_if(events.rbegin(), events.rend(), [](const PlatformEvent& event) {
    return event.key == 13 && event.type != PlatformEventType::kCharacter;
  });
  ASSERT_NE(last_key, events.rend());
  EXPECT_EQ(last_key->type, PlatformEventType::kKeyUp);
  ASSERT_TRUE(testing::RunXdotool("key Return"));
  KeyCount pressed_again = CountKey(Collect(300), 13);
  EXPECT_EQ(pressed_again.presses, 1);
  EXPECT_EQ(pressed_again.releases, 1);
}

// A key let go while no window was there to hear it is released soon after the new window comes,
// instead of staying held for ever.
TEST_F(XtestKeysTest, AKeyLetGoDuringTheRebuildIsReleasedAfterwards) {
  OpenWindow(false);
  ASSERT_TRUE(testing::RunXdotool("keydown A"));
  EXPECT_EQ(CountKey(Collect(200), 'A').presses, 1);
  ASSERT_TRUE(platform_->DestroyMainWindow());
  ASSERT_TRUE(testing::RunXdotool("keyup A"));
  OpenWindow(true);
  KeyCount after = CountKey(Collect(2500), 'A');
  EXPECT_EQ(after.presses + after.repeats, 0);
  EXPECT_EQ(after.releases, 1);
}

// The keypad with NumLock off gives the navigation keys, as Windows does (the centre key is 12);
// with NumLock on, its digits and decimal key, which also type their characters.
TEST_F(XtestKeysTest, KeypadGivesNavigationKeysWithNumLockOffAndDigitsWithItOn) {
  OpenWindow(false);
  auto key_downs = [](const std::vector<PlatformEvent>& events, std::vector<int>* characters) {
    std::vector<int> keys;
    for (const PlatformEvent& event : events) {
      if (event.type == PlatformEventType::kKeyDown && event.key != 144) keys.push_back(event.key);
      if (event.type == PlatformEventType::kCharacter) characters->push_back(event.character);
    }
    return keys;
  };
  const char* keypad =
      "key KP_Up KP_Down KP_Left KP_Right KP_Insert KP_Delete KP_Home KP_End KP_Prior KP_Next KP_Begin";
  ASSERT_TRUE(testing::RunXdotool(keypad));
  std::vector<int> typed;
  std::vector<PlatformEvent> events = Collect(300);
  EXPECT_EQ(key_downs(events, &typed), (std::vector<int>{38, 40, 37, 39, 45, 46, 36, 35, 33, 34, 12}));
  EXPECT_TRUE(typed.empty());
  EXPECT_EQ(CountKey(events, 38).releases, 1);  // released as what it was pressed as

  ASSERT_TRUE(testing::RunXdotool("key Num_Lock"));
  ASSERT_TRUE(testing::RunXdotool("key KP_Up KP_Delete KP_Begin"));
  events = Collect(300);
  EXPECT_EQ(key_downs(events, &typed), (std::vector<int>{104, 110, 101}));
  EXPECT_EQ(typed, (std::vector<int>{'8', '.', '5'}));
}

}  // namespace
}  // namespace brio
