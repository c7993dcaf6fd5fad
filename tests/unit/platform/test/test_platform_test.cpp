// Tests of the deterministic test platform: virtual clock, gated scripted events, the virtual
// window, and boxes, dialogs and programs answered from a script and recorded.
#include "platform/test/test_platform.h"

#include <gtest/gtest.h>

#include <vector>

namespace brio {
namespace {

// Polls until PollEvent returns false, so the result holds only the events that are free to go
// now. A gated event stops the loop and stays queued with those behind it, so an empty result does
// not prove an empty queue; pending_event_count() tells the two apart.
std::vector<PlatformEvent> DrainEvents(TestPlatform& platform) {
  std::vector<PlatformEvent> events;
  PlatformEvent event;
  while (platform.PollEvent(&event)) events.push_back(event);
  return events;
}

// Both ways of moving time add to the same clock, 100 + 16 + 10 + 5 = 131, while total_slept()
// takes in the sleeps alone, 10 + 5 = 15.
TEST(TestPlatformClock, MovesOnlyWhenAdvancedOrSlept) {
  TestPlatform platform({.start_ticks = 100});
  EXPECT_EQ(platform.GetTicks(), 100u);
  platform.AdvanceClock(16);
  platform.Sleep(10);
  platform.Sleep(5);
  EXPECT_EQ(platform.GetTicks(), 131u);
  EXPECT_EQ(platform.total_slept(), 15u);
}

TEST(TestPlatformClock, TheCalendarMovesWithTheVirtualClock) {
  TestPlatform platform({.start_ticks = 500, .calendar_start = 1000});
  EXPECT_EQ(platform.GetCalendarSeconds(), 1000);
  platform.AdvanceClock(2600);
  // The 2600 ticks alone hold two whole seconds and would give 1002 if the rest were dropped.
  // Counted with the 500 starting ticks they make 3100, three whole seconds past 1000.
  EXPECT_EQ(platform.GetCalendarSeconds(), 1003);
}

// The start lies 16 ticks below the 32-bit limit, so adding 0x20 crosses it. A 32-bit counter
// would wrap round to 0x10 here.
TEST(TestPlatformClock, CountsOnPastThirtyTwoBits) {
  TestPlatform platform({.start_ticks = 0xFFFFFFF0u});
  platform.AdvanceClock(0x20);
  EXPECT_EQ(platform.GetTicks(), 0x100000010u);
}

// The nine events are three for the key, one for each of the two typed characters, three for the
// click (move, down, up) and one for the wheel. The indexes below depend on that order, so a
// helper that queues one event more or less shifts every check after it.
TEST(TestPlatformEvents, HelpersQueueWhatAWindowSends) {
  TestPlatform platform;
  platform.PressKey(65);
  platform.RepeatKey(65);
  platform.ReleaseKey(65);
  platform.Type("h\xe9");
  platform.Click(2, 30, 40);
  platform.TurnWheel(-120);
  std::vector<PlatformEvent> events = DrainEvents(platform);
  ASSERT_EQ(events.size(), 9u);
  EXPECT_EQ(events[0].type, PlatformEventType::kKeyDown);
  EXPECT_FALSE(events[0].repeat);
  EXPECT_TRUE(events[1].repeat);
  EXPECT_EQ(events[2].type, PlatformEventType::kKeyUp);
  EXPECT_EQ(events[2].key, 65);
  EXPECT_EQ(events[3].character, 'h');
  // The byte is above 0x7F. Where char is signed, widening it without going through an unsigned
  // type would give a negative number and not 0xE9.
  EXPECT_EQ(events[4].character, 0xE9);
  EXPECT_EQ(events[5].type, PlatformEventType::kMouseMove);
  EXPECT_EQ(events[6].type, PlatformEventType::kButtonDown);
  EXPECT_EQ(events[6].button, 2);
  EXPECT_EQ(events[7].type, PlatformEventType::kButtonUp);
  EXPECT_EQ(events[7].x, 30);
  EXPECT_EQ(events[7].y, 40);
  EXPECT_EQ(events[8].wheel_delta, -120);
  EXPECT_EQ(events[8].x, 30);  // wheel events happen where the pointer is
}

// Each poll that returns false counts towards the gate, so two empty polls pass and the third
// delivers the key. A loop that drains the queue once per frame makes one empty poll per frame,
// which is how the count becomes a number of frames.
TEST(TestPlatformEvents, GateOnEmptyPollsReleasesSoManyFramesLater) {
  TestPlatform platform;
  platform.PressKey(1, {.after_empty_polls = 2, .at_ticks = {}});
  PlatformEvent event;
  EXPECT_FALSE(platform.PollEvent(&event));
  EXPECT_FALSE(platform.PollEvent(&event));
  EXPECT_TRUE(platform.PollEvent(&event));
  EXPECT_EQ(event.key, 1);
  EXPECT_FALSE(platform.PollEvent(&event));
}

// The queue is strictly first in, first out: key 2 has no gate of its own, yet it waits behind key
// 1. The gate includes its own tick, closed at 99 and open at 100, and then both keys come out in
// one drain.
TEST(TestPlatformEvents, GatedEventHoldsBackTheEventsQueuedAfterIt) {
  TestPlatform platform;
  platform.PressKey(1, {.at_ticks = 100});
  platform.PressKey(2);
  EXPECT_TRUE(DrainEvents(platform).empty());
  platform.AdvanceClock(99);
  EXPECT_TRUE(DrainEvents(platform).empty());
  platform.AdvanceClock(1);
  std::vector<PlatformEvent> events = DrainEvents(platform);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key, 1);
  EXPECT_EQ(events[1].key, 2);
  EXPECT_EQ(platform.pending_event_count(), 0u);
}

TEST(TestPlatformEvents, WindowEventsCarryTheirFields) {
  TestPlatform platform;
  platform.Activate(false);
  platform.RequestClose(CloseCause::kLogOff);
  platform.Minimize();
  platform.ResizeWindow(640, 480);
  platform.Restore();
  std::vector<PlatformEvent> events = DrainEvents(platform);
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].type, PlatformEventType::kActivate);
  EXPECT_FALSE(events[0].active);
  EXPECT_EQ(events[1].close_cause, CloseCause::kLogOff);
  EXPECT_TRUE(events[2].minimized);
  EXPECT_EQ(events[3].width, 640);
  EXPECT_FALSE(events[4].minimized);
  // Restore() is given no size, so its event must carry the 640 × 480 set by the resize that came
  // while the window was minimized.
  EXPECT_EQ(events[4].height, 480);
}

TEST(TestPlatformWindow, CreationQueuesTheFirstSizeEvent) {
  struct Case {
    bool full_screen;
    int width, height;
  };
  // The same 800 × 600 is asked for in both cases. In full screen the request gives way to the
  // screen's 1280 × 1024. A new platform for each case keeps windows and events from carrying
  // over.
  for (Case c : {Case{false, 800, 600}, Case{true, 1280, 1024}}) {
    TestPlatform platform({.screen = {0, 0, 1280, 1024}});
    EXPECT_FALSE(platform.HasMainWindow());
    WindowSettings settings;
    settings.client_width = 800;
    settings.client_height = 600;
    settings.full_screen = c.full_screen;
    ASSERT_TRUE(platform.CreateMainWindow(settings));
    EXPECT_FALSE(platform.CreateMainWindow(settings));  // there is one main window
    int width = 0, height = 0;
    platform.GetClientSize(&width, &height);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
    std::vector<PlatformEvent> events = DrainEvents(platform);
    // One event also shows that the refused second creation queued nothing.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, PlatformEventType::kResize);
    EXPECT_EQ(events[0].width, c.width);
    EXPECT_TRUE(platform.DestroyMainWindow());
    EXPECT_FALSE(platform.HasMainWindow());
    EXPECT_FALSE(platform.DestroyMainWindow());
  }
}

TEST(TestPlatformWindow, CreationCanBeMadeToFail) {
  TestPlatform platform({.fail_window_creation = true});
  EXPECT_FALSE(platform.CreateMainWindow(WindowSettings{}));
  EXPECT_FALSE(platform.HasMainWindow());
}

TEST(TestPlatformWindow, BorderlessCoversTheWorkAreaAndComesBack) {
  TestPlatform platform({.work_area = {0, 30, 1920, 1050}});
  ASSERT_TRUE(platform.CreateMainWindow(WindowSettings{}));
  // The two zeros have no effect: on the way in, the size comes from the work area. On the way
  // back, the same two arguments are the client size to return to.
  platform.SetBorderless(true, 0, 0);
  int width = 0, height = 0;
  platform.GetClientSize(&width, &height);
  EXPECT_TRUE(platform.borderless());
  EXPECT_EQ(width, 1920);
  EXPECT_EQ(height, 1050);
  platform.SetBorderless(false, 640, 360);
  platform.GetClientSize(&width, &height);
  EXPECT_FALSE(platform.borderless());
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 360);
  // Each restyle reports the new size, as a real window does, after the creation's own event.
  PlatformEvent event;
  std::vector<int> reported_widths;
  while (platform.PollEvent(&event)) {
    if (event.type == PlatformEventType::kResize) reported_widths.push_back(event.width);
  }
  // The leading 1024 is the width that default WindowSettings give, so changing that default
  // changes this list too.
  EXPECT_EQ(reported_widths, (std::vector<int>{1024, 1920, 640}));
}

TEST(TestPlatformWindow, PointerInClientAreaIncludesTheEdges) {
  TestPlatform platform;
  WindowSettings settings;
  settings.client_width = 100;
  settings.client_height = 50;
  EXPECT_FALSE(platform.IsPointerInClientArea());  // no window
  ASSERT_TRUE(platform.CreateMainWindow(settings));
  struct Case {
    int x, y;
    bool inside;
  };
  // With a 100 × 50 client area, x = 100 and y = 50 still count as inside, one pixel more than a
  // half-open range would allow; 101 and -1 are the first values outside.
  for (Case c : {Case{0, 0, true}, Case{100, 50, true}, Case{101, 50, false}, Case{50, -1, false}}) {
    platform.SetPointerPosition(c.x, c.y);
    EXPECT_EQ(platform.IsPointerInClientArea(), c.inside) << c.x << "," << c.y;
  }
  platform.MovePointer(200, 10);
  EXPECT_FALSE(platform.IsPointerInClientArea());
  // The four SetPointerPosition() calls above leave no record. Only MovePointer(), which also
  // moves the pointer, is listed.
  ASSERT_EQ(platform.pointer_moves().size(), 1u);
  EXPECT_EQ(platform.pointer_moves()[0].x, 200);
}

TEST(TestPlatformWindow, NoGLContextWithoutARealWindow) {
  TestPlatform platform;
  ASSERT_TRUE(platform.CreateMainWindow(WindowSettings{}));
  EXPECT_FALSE(platform.CreateGLContext());
  EXPECT_EQ(platform.GetGLProcAddress("glClear"), nullptr);
  EXPECT_FALSE(platform.SetSwapInterval(1));
  // Swaps are counted even with no context, so a test can count presented frames without drawing.
  platform.SwapBuffers();
  EXPECT_EQ(platform.swap_count(), 1);
}

TEST(TestPlatformBoxes, MessageBoxesAreRecordedAndAnsweredFromTheScript) {
  TestPlatform platform;
  platform.QueueAbortRetryIgnoreAnswer(AbortRetryIgnore::kAbort);
  platform.QueueAbortRetryIgnoreAnswer(AbortRetryIgnore::kRetry);
  platform.ShowMessageBox("Title", "Text", MessageBoxIcon::kInformation);
  EXPECT_EQ(platform.ShowAbortRetryIgnore("A", "1"), AbortRetryIgnore::kAbort);
  EXPECT_EQ(platform.ShowAbortRetryIgnore("A", "2"), AbortRetryIgnore::kRetry);
  // The two queued answers are used up in order, and with the script empty the answer falls back
  // to kIgnore.
  EXPECT_EQ(platform.ShowAbortRetryIgnore("A", "3"), AbortRetryIgnore::kIgnore);
  // Plain boxes and questions share one list in the order shown, one plus three;
  // abort_retry_ignore tells them apart.
  ASSERT_EQ(platform.message_boxes().size(), 4u);
  EXPECT_EQ(platform.message_boxes()[0].title, "Title");
  EXPECT_EQ(platform.message_boxes()[0].text, "Text");
  EXPECT_FALSE(platform.message_boxes()[0].abort_retry_ignore);
  EXPECT_TRUE(platform.message_boxes()[3].abort_retry_ignore);
  EXPECT_EQ(platform.message_boxes()[3].text, "3");
}

TEST(TestPlatformBoxes, DialogsAreRecordedAndAnsweredFromTheScript) {
  TestPlatform platform;
  platform.QueueInputTextAnswer("Alice");
  platform.QueueInputTextAnswer(std::nullopt);
  platform.QueueFileAnswer("/tmp/save.sav");
  EXPECT_EQ(platform.InputText("Name", "Your name", "Bob"), "Alice");
  EXPECT_EQ(platform.InputText("Name", "Again", ""), std::nullopt);
  // The second nullopt was queued, this one comes from an empty script, and the caller sees no
  // difference. The file answer still waiting is not used here, because each kind of dialog has
  // its own queue.
  EXPECT_EQ(platform.InputText("Name", "Once more", ""), std::nullopt);
  FileDialogRequest request;
  request.title = "Save";
  request.save = true;
  EXPECT_EQ(platform.ChooseFile(request), "/tmp/save.sav");
  EXPECT_EQ(platform.ChooseFile(request), std::nullopt);
  ASSERT_EQ(platform.input_text_requests().size(), 3u);
  EXPECT_EQ(platform.input_text_requests()[0].initial, "Bob");
  EXPECT_EQ(platform.input_text_requests()[1].prompt, "Again");
  ASSERT_EQ(platform.file_requests().size(), 2u);
  EXPECT_TRUE(platform.file_requests()[0].save);
}

TEST(TestPlatformBoxes, UrlsAndProgramsAreRecordedNotStarted) {
  TestPlatform platform;
  EXPECT_TRUE(platform.OpenUrl("https://example.org/?a=1&b=2"));
  EXPECT_TRUE(platform.StartProgram("crashrep", {"--dump", "x y"}));
  ASSERT_EQ(platform.opened_urls().size(), 1u);
  EXPECT_EQ(platform.opened_urls()[0], "https://example.org/?a=1&b=2");
  ASSERT_EQ(platform.started_programs().size(), 1u);
  // Arguments are kept as separate strings, so "x y" stays one argument and is not split at the
  // space.
  EXPECT_EQ(platform.started_programs()[0].args[1], "x y");
}

}  // namespace
}  // namespace brio
