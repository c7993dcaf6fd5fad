// The deterministic test platform: everything the engine asks of the operating system answered
// from the test's script and recorded; the hidden GL window, when asked for, is an SdlWindow.
#include "platform/test/test_platform.h"

#include <SDL.h>

#include <cstdio>

#include "platform/character_codes.h"
#include "platform/sdl/sdl_window.h"

namespace brio {
namespace {

// Answers the platform calls from memory, so that a test scripts what the engine sees. Input
// helpers build events and append them with a gate to one queue; PollEvent hands out the front one
// once its gate is open and otherwise counts an empty poll, which in turn opens later gates. Time
// moves only through AdvanceClock and Sleep. Dialogs record the request, then take the next queued
// answer or a default. GL calls go to the hidden window if there is one; the client size kept here
// is the reference that window is remade to match.
PlatformEvent MakeEvent(PlatformEventType type) {
  PlatformEvent event;
  event.type = type;
  return event;
}

PlatformEvent MakeKey(PlatformEventType type, int key, bool repeat) {
  PlatformEvent event = MakeEvent(type);
  event.key = key;
  event.repeat = repeat;
  return event;
}

PlatformEvent MakePointerEvent(PlatformEventType type, int button, int x, int y) {
  PlatformEvent event = MakeEvent(type);
  event.button = button;
  event.x = x;
  event.y = y;
  return event;
}

// The answer is moved out before pop_front destroys its slot. A queued nullopt is an answer like
// any other and uses up its turn.
template <typename T>
T TakeAnswer(std::deque<T>& answers, T when_none) {
  if (answers.empty()) return when_none;
  T answer = std::move(answers.front());
  answers.pop_front();
  return answer;
}

}  // namespace

TestPlatform::TestPlatform(TestPlatformOptions options) : options_(options), ticks_(options.start_ticks) {}

// Defined here, where SdlWindow is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
TestPlatform::~TestPlatform() = default;

void TestPlatform::AdvanceClock(uint64_t milliseconds) { ticks_ += milliseconds; }

void TestPlatform::QueueEvent(const PlatformEvent& event, EventGate gate) {
  // The relative gate becomes an absolute count. With 5 empty polls so far and a gate of 2 the
  // event waits for 7: two more polls come back empty and the third takes it, if nothing is queued
  // ahead.
  pending_.push_back({event, empty_polls_ + gate.after_empty_polls, gate.at_ticks});
}

void TestPlatform::PressKey(int key, EventGate gate) {
  QueueEvent(MakeKey(PlatformEventType::kKeyDown, key, false), gate);
}

void TestPlatform::RepeatKey(int key, EventGate gate) {
  QueueEvent(MakeKey(PlatformEventType::kKeyDown, key, true), gate);
}

void TestPlatform::ReleaseKey(int key, EventGate gate) {
  QueueEvent(MakeKey(PlatformEventType::kKeyUp, key, false), gate);
}

void TestPlatform::Type(std::string_view text, EventGate gate) {
  for (char c : text) {
    PlatformEvent event = MakeEvent(PlatformEventType::kCharacter);
    // Through unsigned char, so that byte 0xE9 becomes 233 and not a negative code where char is
    // signed.
    event.character = static_cast<unsigned char>(c);
    QueueEvent(event, gate);
  }
}

void TestPlatform::TypeUtf8(std::string_view text, EventGate gate) {
  for (int character : EightBitCharactersOfUtf8(text)) {
    PlatformEvent event = MakeEvent(PlatformEventType::kCharacter);
    event.character = character;
    QueueEvent(event, gate);
  }
}

void TestPlatform::MoveMouse(int x, int y, EventGate gate) {
  // The pointer moves at once, while the event waits for its gate: IsPointerInClientArea can see
  // the new place before the engine has polled the move.
  SetPointerPosition(x, y);
  QueueEvent(MakePointerEvent(PlatformEventType::kMouseMove, 0, x, y), gate);
}

void TestPlatform::PressButton(int button, int x, int y, EventGate gate) {
  QueueEvent(MakePointerEvent(PlatformEventType::kButtonDown, button, x, y), gate);
}

void TestPlatform::ReleaseButton(int button, int x, int y, EventGate gate) {
  QueueEvent(MakePointerEvent(PlatformEventType::kButtonUp, button, x, y), gate);
}

void TestPlatform::Click(int button, int x, int y, EventGate gate) {
  MoveMouse(x, y, gate);
  // Press and release need no gate of their own: they are queued behind the move, which holds them
  // back until its gate opens.
  PressButton(button, x, y);
  ReleaseButton(button, x, y);
}

void TestPlatform::TurnWheel(int delta, EventGate gate) {
  // The event carries the pointer position at the time of queueing, not at delivery.
  PlatformEvent event = MakePointerEvent(PlatformEventType::kWheel, 0, pointer_.x, pointer_.y);
  event.wheel_delta = delta;
  QueueEvent(event, gate);
}

void TestPlatform::ResizeWindow(int width, int height, EventGate gate) {
  // The size changes immediately, even when the event is gated to a later frame, so GetClientSize
  // may run ahead of the resize event.
  SetClientSize(width, height);
  PlatformEvent event = MakeEvent(PlatformEventType::kResize);
  event.width = width;
  event.height = height;
  QueueEvent(event, gate);
}

void TestPlatform::Minimize(EventGate gate) {
  PlatformEvent event = MakeEvent(PlatformEventType::kResize);
  // The stored client size is left alone, so that Restore can report it again.
  event.minimized = true;
  QueueEvent(event, gate);
}

void TestPlatform::Restore(EventGate gate) {
  PlatformEvent event = MakeEvent(PlatformEventType::kResize);
  event.width = client_width_;
  event.height = client_height_;
  QueueEvent(event, gate);
}

void TestPlatform::Activate(bool active, EventGate gate) {
  PlatformEvent event = MakeEvent(PlatformEventType::kActivate);
  event.active = active;
  QueueEvent(event, gate);
}

void TestPlatform::RequestClose(CloseCause cause, EventGate gate) {
  PlatformEvent event = MakeEvent(PlatformEventType::kCloseRequest);
  event.close_cause = cause;
  QueueEvent(event, gate);
}

void TestPlatform::SetClientSize(int width, int height) {
  client_width_ = width;
  client_height_ = height;
}

void TestPlatform::SetPointerPosition(int x, int y) { pointer_ = {x, y}; }

void TestPlatform::QueueAbortRetryIgnoreAnswer(AbortRetryIgnore answer) {
  abort_retry_ignore_answers_.push_back(answer);
}

void TestPlatform::QueueInputTextAnswer(std::optional<std::string> answer) {
  input_text_answers_.push_back(std::move(answer));
}

void TestPlatform::QueueFileAnswer(std::optional<std::string> answer) {
  file_answers_.push_back(std::move(answer));
}

uint64_t TestPlatform::GetTicks() { return ticks_; }

int64_t TestPlatform::GetCalendarSeconds() {
  // Whole seconds, rounded down: 1999 ticks add 1. Ticks given as start_ticks count too, since
  // calendar_start belongs to tick 0 and not to the start of the run.
  return options_.calendar_start + static_cast<int64_t>(ticks_ / 1000);
}

void TestPlatform::Sleep(uint32_t milliseconds) {
  // No real waiting: the clock jumps, which may open the time gate of a pending event.
  ticks_ += milliseconds;
  total_slept_ += milliseconds;
}

bool TestPlatform::CreateMainWindow(const WindowSettings& settings) {
  // A second window is refused until DestroyMainWindow has been called.
  if (has_window_ || options_.fail_window_creation) return false;
  settings_ = settings;
  if (settings.full_screen) {
    SetClientSize(options_.screen.width, options_.screen.height);
  } else {
    SetClientSize(settings.client_width, settings.client_height);
  }
  // Comes after SetClientSize, because MakeHiddenWindow takes its size from the stored client
  // size, and before has_window_ is set, so a failure leaves HasMainWindow false.
  if (options_.real_gl_window && !MakeHiddenWindow()) return false;
  has_window_ = true;
  hardware_cursor_ = settings.hardware_cursor;
  borderless_ = false;
  PlatformEvent created = MakeEvent(PlatformEventType::kResize);
  created.width = client_width_;
  created.height = client_height_;
  QueueEvent(created);
  return true;
}

bool TestPlatform::DestroyMainWindow() {
  if (!has_window_) return false;
  // Takes the GL context's window away with it. Events still pending stay queued and can be polled
  // afterwards.
  real_window_.reset();
  has_window_ = false;
  return true;
}

bool TestPlatform::HasMainWindow() const { return has_window_; }

void TestPlatform::GetClientSize(int* width, int* height) {
  *width = has_window_ ? client_width_ : 0;
  *height = has_window_ ? client_height_ : 0;
}

ScreenRect TestPlatform::GetScreenRect() { return options_.screen; }

ScreenRect TestPlatform::GetWorkArea() { return options_.work_area; }

void TestPlatform::SetBorderless(bool borderless, int client_width, int client_height) {
  if (!has_window_) return;
  borderless_ = borderless;
  if (borderless) {
    // Borderless fills the work area and ignores the size passed in; that size is used only when
    // the border comes back.
    ResizeWindow(options_.work_area.width, options_.work_area.height);
  } else {
    ResizeWindow(client_width, client_height);
  }
}

void TestPlatform::MinimizeMainWindow() {
  if (has_window_) ++minimize_count_;
}

void TestPlatform::SetHardwareCursor(bool arrow) { hardware_cursor_ = arrow; }

void TestPlatform::MovePointer(int x, int y) {
  // Only moves asked for through this call are recorded, not the test's own SetPointerPosition or
  // MoveMouse. No mouse-move event is queued.
  pointer_moves_.push_back({x, y});
  SetPointerPosition(x, y);
}

bool TestPlatform::IsPointerInClientArea() {
  return has_window_ && pointer_.x >= 0 && pointer_.x <= client_width_ && pointer_.y >= 0 &&
         pointer_.y <= client_height_;
}

bool TestPlatform::IsReleased(const GatedEvent& gated) const {
  // Both conditions must hold when both are given; a gate without at_ticks depends on the poll
  // count alone.
  return empty_polls_ >= gated.release_after_empty_polls && (!gated.at_ticks || ticks_ >= *gated.at_ticks);
}

bool TestPlatform::PollEvent(PlatformEvent* event) {
  if (real_window_) {
    // The hidden window's own events mean nothing to a test; keep SDL's queue from filling up.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // Only the front event is looked at, which keeps the queue in order. An event still held back
  // counts as an empty poll just like an empty queue; otherwise a gate of several polls could
  // never open. *event is left untouched then.
  if (pending_.empty() || !IsReleased(pending_.front())) {
    ++empty_polls_;
    return false;
  }
  *event = pending_.front().event;
  pending_.pop_front();
  return true;
}

// The hidden window is the size of the recorded window: a plain window of the client size, even
// for a full-screen one (whose size is the test's screen, not the display's).
bool TestPlatform::MakeHiddenWindow() {
  WindowSettings hidden = settings_;
  hidden.full_screen = false;
  hidden.client_width = client_width_;
  hidden.client_height = client_height_;
  // Tests stop on Ctrl+C: SDL's signal handlers would turn it into an event nobody reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // The new window is made while the old one still holds SDL's video: shutting the video down and
  // starting it again between them now and then leaves the new window without a GL context on X.
  std::unique_ptr<SdlWindow> replacement = SdlWindow::Create(hidden, /*hidden=*/true);
  // The hint is needed only while Create runs, so it does not outlast the window's making.
  SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
  // The old window is destroyed here, after the new one exists. If Create failed this leaves
  // real_window_ null, and the GL calls then answer false or nullptr.
  real_window_ = std::move(replacement);
  return real_window_ != nullptr;
}

bool TestPlatform::CreateGLContext() {
  if (!real_window_) return false;
  // After a resize or a borderless toggle the engine draws with a new context: the window is made
  // anew at the new size first, since not every SDL driver can resize a GL drawable (the
  // offscreen one cannot).
  int width = 0, height = 0;
  real_window_->GetClientSize(&width, &height);
  // A window that still has its context is not remade, whatever its size. After ResizeWindow from
  // 800x600 to 1024x768, the remake therefore waits until DestroyGLContext has been called and a
  // new context is asked for.
  if (!real_window_->HasGLContext() && (width != client_width_ || height != client_height_) &&
      !MakeHiddenWindow())
    return false;
  return real_window_->CreateGLContext();
}

void TestPlatform::DestroyGLContext() {
  if (real_window_) real_window_->DestroyGLContext();
}

void* TestPlatform::GetGLProcAddress(const char* name) {
  return real_window_ ? real_window_->GetGLProcAddress(name) : nullptr;
}

bool TestPlatform::SetSwapInterval(int interval) {
  return real_window_ && real_window_->SetSwapInterval(interval);
}

void TestPlatform::SwapBuffers() {
  // Counted even without a real window, so tests can count frames drawn without GL.
  ++swap_count_;
  if (real_window_) real_window_->SwapBuffers();
}

void TestPlatform::RecordMessageBox(RecordedMessageBox box) {
  if (options_.print_message_boxes) {
    // Printed before the move below, which may empty the box's strings.
    std::fprintf(stderr, "[message box] %s: %s\n", box.title.c_str(), box.text.c_str());
  }
  message_boxes_.push_back(std::move(box));
}

void TestPlatform::ShowMessageBox(std::string_view title, std::string_view text, MessageBoxIcon icon) {
  RecordMessageBox({std::string(title), std::string(text), icon, false});
}

AbortRetryIgnore TestPlatform::ShowAbortRetryIgnore(std::string_view title, std::string_view text) {
  RecordMessageBox({std::string(title), std::string(text), MessageBoxIcon::kError, true});
  // The box is recorded first, so it shows up in message_boxes() even when no answer was queued
  // and Ignore is returned.
  return TakeAnswer(abort_retry_ignore_answers_, AbortRetryIgnore::kIgnore);
}

std::optional<std::string> TestPlatform::InputText(std::string_view title, std::string_view prompt,
                                                   std::string_view initial) {
  input_requests_.push_back({std::string(title), std::string(prompt), std::string(initial)});
  return TakeAnswer(input_text_answers_, std::optional<std::string>());
}

std::optional<std::string> TestPlatform::ChooseFile(const FileDialogRequest& request) {
  file_requests_.push_back(request);
  return TakeAnswer(file_answers_, std::optional<std::string>());
}

bool TestPlatform::AcquireSingleInstance(std::string_view) { return !other_instance_running_; }

bool TestPlatform::OpenUrl(std::string_view url) {
  // The URL is only recorded and success reported; no browser is opened.
  opened_urls_.emplace_back(url);
  return true;
}

bool TestPlatform::StartProgram(const std::string& program, const std::vector<std::string>& args) {
  // Nothing is launched: the test reads the program and its arguments from started_programs().
  started_programs_.push_back({program, args});
  return true;
}

}  // namespace brio
