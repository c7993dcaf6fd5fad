// Engine: the spine of a run. The start-up order (BrioInit), the frame loop (RunFrame with its
// focus handling, rebuilds, clock, limiter, update and render), closing, and the shutdown order.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/developer_overlays.h"
#include "app/frame_timer.h"
#include "platform/platform.h"

namespace brio {

enum class CloseReason { kNone, kLogOff, kSystemClose };

class RenderBackend;
// Makes the renderer's back end when the first window is created. The process entries choose it
// (OpenGL for brio; the recording back end for brio-headless without --gl and for tests).
using RenderBackendFactory = std::function<std::unique_ptr<RenderBackend>()>;

class Engine {
 public:
  // The start-up sequence; false means the frame loop is not entered.
  bool BrioInit();
  // Takes waiting window events and runs frames until quit is requested or the quit event came.
  void RunMainLoop();
  // Hands every waiting window event to HandleWindowEvent; false once the loop is to end.
  bool TakeWaitingEvents();
  // One pass of the loop when no window event is waiting.
  void RunFrame();
  void ShutdownEngine();
  void SetRenderBackendFactory(RenderBackendFactory factory) { backend_factory_ = std::move(factory); }

  // The window procedure: what one platform event does to the engine's state.
  void HandleWindowEvent(const PlatformEvent& event);

  // Requests from scripts and subsystems, served at their points of the loop.
  // Ends the loop after the current frame; the process then ends with `exit_code`.
  void RequestQuit(int exit_code = 0) {
    quit_requested_ = true;
    exit_code_ = exit_code;
  }
  // The next frame that is drawn is also written as a PNG at `path` (relative to the writable
  // directory), without touching the window.
  void RequestFrameScreenshot(std::string path) { frame_screenshot_ = std::move(path); }
  void RequestFullScreenToggle() { full_screen_toggle_requested_ = true; }
  void ReportDeviceLost() { device_lost_ = true; }
  // The window's close message as a script's msg box posts it on Abort: served after the events
  // already waiting, under the closing rules; the close reason stays as it is.
  void PostCloseMessage() { close_message_posted_ = true; }
  void CatchUpTimer();

  bool quit_requested() const { return quit_requested_; }
  int exit_code() const { return exit_code_; }
  bool app_active() const { return app_active_; }
  bool focused() const { return focused_; }
  CloseReason close_reason() const { return close_reason_; }
  const FrameTimer& timer() const { return timer_; }
  double SecondsSinceStart() const;
  int back_width() const { return back_width_; }
  int back_height() const { return back_height_; }
  bool borderless() const { return borderless_; }
  bool frame_rate_overlay_shown() const { return frame_rate_overlay_shown_; }
  bool rendered_once() const { return rendered_once_; }
  // Start-up stopped because another instance of the game runs.
  bool already_running() const { return already_running_; }

 private:
  void CreateMainWindow();
  void CreateWindowOrFail();
  void InitRendererForWindow();
  void HandleFocusChange(bool focused);
  void RecreateDisplay();
  void UpdateScreenGeometry();
  void UpdateFrame(double dt);
  void RenderFrame();
  void Present();
  void WaitForNextUpdate();
  void ToggleBorderless();
  void HandleCloseRequest();

  // Run-time state of the spine.
  bool app_active_ = true;
  bool minimized_ = false;
  bool focused_ = false;
  bool rendered_once_ = false;
  bool already_running_ = false;
  bool quit_requested_ = false;
  int exit_code_ = 0;
  std::string frame_screenshot_;
  bool quit_posted_ = false;
  bool close_message_posted_ = false;
  bool full_screen_toggle_requested_ = false;
  bool device_lost_ = false;
  bool window_resized_ = false;
  bool borderless_ = false;
  CloseReason close_reason_ = CloseReason::kNone;
  int back_width_ = 0;
  int back_height_ = 0;
  int size_event_count_ = 0;              // every size event of the run
  bool creation_size_event_due_ = false;  // the size event of a window just made is not a resize
  bool frame_rate_overlay_shown_ = false;
  int font_debug_mode_ = 0;
  FontTestView font_test_view_;
  bool screenshot_requested_ = false;   // F12 in this frame
  bool borderless_toggle_due_ = false;  // F12 in a window: restyled once the frame is shown
  RenderBackendFactory backend_factory_;
  FrameTimer timer_;
  FrameLimiter limiter_;
};

// The one engine of the process.
Engine& GetEngine();

}  // namespace brio
