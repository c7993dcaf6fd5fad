// TestPlatform: the deterministic platform of tests and headless runs: virtual clock, scripted events,
// scripted and recorded boxes and dialogs, no real window unless a hidden one with real GL is asked for.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace brio {

class SdlWindow;

struct TestPlatformOptions {
  // A hidden SDL window with a real OpenGL context (SDL_VIDEODRIVER=offscreen or a virtual X
  // display) of the recorded client size, made anew at that size with the next context after a
  // resize; otherwise the window is only a client size and there is no GL context.
  bool real_gl_window = false;
  ScreenRect screen{0, 0, 1920, 1080};
  ScreenRect work_area{0, 0, 1920, 1080};
  uint64_t start_ticks = 0;
  int64_t calendar_start = 1798243200;  // the calendar at tick 0: 2026-12-26 00:00 UTC
  bool fail_window_creation = false;    // CreateMainWindow answers false
  // Every box is also printed to standard error as it is shown, so that a run that ends in a
  // fatal error still tells why.
  bool print_message_boxes = false;
};

// When a scripted event may be taken. Events leave in the order they were queued: one that is not
// released yet holds back those queued after it.
struct EventGate {
  // Released after this many more polls that found nothing waiting. The main loop runs one frame
  // per such poll, so this is "so many frames later".
  int after_empty_polls = 0;
  std::optional<uint64_t> at_ticks;  // released once the virtual clock has reached this time
};

struct RecordedMessageBox {
  std::string title, text;
  MessageBoxIcon icon = MessageBoxIcon::kInformation;
  bool abort_retry_ignore = false;
};

struct RecordedInputText {
  std::string title, prompt, initial;
};

struct RecordedProgram {
  std::string program;
  std::vector<std::string> args;
};

struct PointerPosition {
  int x = 0, y = 0;
};

class TestPlatform final : public Platform {
 public:
  explicit TestPlatform(TestPlatformOptions options = {});
  ~TestPlatform() override;
  TestPlatform(const TestPlatform&) = delete;
  TestPlatform& operator=(const TestPlatform&) = delete;

  // Clock: only the test and Sleep move it.
  void AdvanceClock(uint64_t milliseconds);
  uint32_t total_slept() const { return total_slept_; }

  // Scripted input. The helpers queue the events a real window would send.
  void QueueEvent(const PlatformEvent& event, EventGate gate = {});
  void PressKey(int key, EventGate gate = {});   // key down, not a repeat
  void RepeatKey(int key, EventGate gate = {});  // key down with the auto-repeat flag
  void ReleaseKey(int key, EventGate gate = {});
  void Type(std::string_view text, EventGate gate = {});  // one character event per byte
  // UTF-8 text as the SDL platform delivers it: one 8-bit code per character that has one.
  void TypeUtf8(std::string_view text, EventGate gate = {});
  void MoveMouse(int x, int y, EventGate gate = {});  // also puts the pointer there
  void PressButton(int button, int x, int y, EventGate gate = {});
  void ReleaseButton(int button, int x, int y, EventGate gate = {});
  void Click(int button, int x, int y, EventGate gate = {});  // move, press, release
  void TurnWheel(int delta, EventGate gate = {});
  void ResizeWindow(int width, int height, EventGate gate = {});  // new client size and the event
  void Minimize(EventGate gate = {});
  void Restore(EventGate gate = {});
  void Activate(bool active, EventGate gate = {});
  void RequestClose(CloseCause cause, EventGate gate = {});
  size_t pending_event_count() const { return pending_.size(); }

  // The virtual window and pointer.
  void SetClientSize(int width, int height);
  void SetPointerPosition(int x, int y);  // where the system pointer is, in client coordinates
  const WindowSettings& window_settings() const { return settings_; }
  bool borderless() const { return borderless_; }
  bool hardware_cursor() const { return hardware_cursor_; }
  const std::vector<PointerPosition>& pointer_moves() const { return pointer_moves_; }
  int swap_count() const { return swap_count_; }
  void SetOtherInstanceRunning(bool running) { other_instance_running_ = running; }

  // Answers, taken in order; once they run out: Ignore, and no result for the dialogs.
  void QueueAbortRetryIgnoreAnswer(AbortRetryIgnore answer);
  void QueueInputTextAnswer(std::optional<std::string> answer);
  void QueueFileAnswer(std::optional<std::string> answer);
  const std::vector<RecordedMessageBox>& message_boxes() const { return message_boxes_; }
  const std::vector<RecordedInputText>& input_text_requests() const { return input_requests_; }
  const std::vector<FileDialogRequest>& file_requests() const { return file_requests_; }
  const std::vector<std::string>& opened_urls() const { return opened_urls_; }
  const std::vector<RecordedProgram>& started_programs() const { return started_programs_; }
  int minimize_count() const { return minimize_count_; }

  uint64_t GetTicks() override;
  void Sleep(uint32_t milliseconds) override;
  int64_t GetCalendarSeconds() override;  // calendar_start, moved on by the virtual clock
  // Also queues one resize event, as the real window layer does.
  bool CreateMainWindow(const WindowSettings& settings) override;
  bool DestroyMainWindow() override;
  bool HasMainWindow() const override;
  void GetClientSize(int* width, int* height) override;
  ScreenRect GetScreenRect() override;
  ScreenRect GetWorkArea() override;
  // Also queues the resize event of the new size, as a restyled real window sends one.
  void SetBorderless(bool borderless, int client_width, int client_height) override;
  void MinimizeMainWindow() override;
  void SetHardwareCursor(bool arrow) override;
  void MovePointer(int x, int y) override;
  bool IsPointerInClientArea() override;
  bool PollEvent(PlatformEvent* event) override;
  bool CreateGLContext() override;
  void DestroyGLContext() override;
  void* GetGLProcAddress(const char* name) override;
  bool SetSwapInterval(int interval) override;
  void SwapBuffers() override;
  void ShowMessageBox(std::string_view title, std::string_view text, MessageBoxIcon icon) override;
  AbortRetryIgnore ShowAbortRetryIgnore(std::string_view title, std::string_view text) override;
  std::optional<std::string> InputText(std::string_view title, std::string_view prompt,
                                       std::string_view initial) override;
  std::optional<std::string> ChooseFile(const FileDialogRequest& request) override;
  // True unless the test has said another instance runs (SetOtherInstanceRunning).
  bool AcquireSingleInstance(std::string_view product_name) override;
  bool OpenUrl(std::string_view url) override;
  bool StartProgram(const std::string& program, const std::vector<std::string>& args) override;

 private:
  struct GatedEvent {
    PlatformEvent event;
    int64_t release_after_empty_polls;  // the empty-poll count it waits for
    std::optional<uint64_t> at_ticks;
  };
  bool IsReleased(const GatedEvent& gated) const;
  bool MakeHiddenWindow();
  void RecordMessageBox(RecordedMessageBox box);

  TestPlatformOptions options_;
  uint64_t ticks_;
  uint32_t total_slept_ = 0;
  std::deque<GatedEvent> pending_;
  int64_t empty_polls_ = 0;

  bool has_window_ = false;
  std::unique_ptr<SdlWindow> real_window_;
  WindowSettings settings_;
  int client_width_ = 0, client_height_ = 0;
  bool borderless_ = false;
  bool hardware_cursor_ = true;
  PointerPosition pointer_;
  std::vector<PointerPosition> pointer_moves_;
  int swap_count_ = 0;
  bool other_instance_running_ = false;
  int minimize_count_ = 0;

  std::deque<AbortRetryIgnore> abort_retry_ignore_answers_;
  std::deque<std::optional<std::string>> input_text_answers_;
  std::deque<std::optional<std::string>> file_answers_;
  std::vector<RecordedMessageBox> message_boxes_;
  std::vector<RecordedInputText> input_requests_;
  std::vector<FileDialogRequest> file_requests_;
  std::vector<std::string> opened_urls_;
  std::vector<RecordedProgram> started_programs_;
};

}  // namespace brio
