// The spine: start-up in its binding order, the frame loop, focus changes, display rebuilds,
// closing and the shutdown order. Everything here runs on the main thread.
#include "app/engine.h"

#include <cstdlib>
#include <string>

#include "app/brio_table_lua.h"
#include "app/console.h"
#include "app/developer_overlays.h"
#include "app/hot_reload.h"
#include "app/input_lua.h"
#include "app/script_registration.h"
#include "app/startup_files.h"
#include "audio/sound_thread.h"
#include "base/engine_config.h"
#include "base/report.h"
#include "base/report_sources.h"
#include "input/input.h"
#include "input/key_codes.h"
#include "particles/particle_lua.h"
#include "render/render_lua.h"
#include "render/renderer.h"
#include "render/texture_manager.h"
#include "scene/collision_mask.h"
#include "scene/mask_area_component.h"
#include "scene/scene.h"
#include "script/script_api.h"
#include "script/script_call.h"
#include "script/script_callbacks.h"
#include "script/script_state.h"
#include "storage/file_system_container.h"
#include "storage/storage.h"
#include "text/bitmap_font_manager.h"
#include "text/debug_font.h"
#include "text/glyph_cache_benchmark.h"
#include "text/true_text.h"
#include "video/video_manager.h"
#include "video/video_player.h"

namespace brio {
namespace {

MountSettings MountSettingsFrom(const EngineConfig& config, const StartupFacts& facts) {
  MountSettings settings;
  settings.portable = config.portable;
  settings.portable_directory = config.portable_directory;
  settings.writable_directory = config.writable_directory;
  settings.language_directory = config.language_directory;
  settings.language = facts.language;
  settings.custom_data_sources = config.custom_data_sources;
  return settings;
}

WindowSettings WindowSettingsFrom(const EngineConfig& config) {
  WindowSettings settings;
  settings.title = config.product_name;
  settings.full_screen = config.full_screen;
  bool window_size_given = config.window_width > 0 && config.window_height > 0;
  settings.client_width = window_size_given ? config.window_width : config.width;
  settings.client_height = window_size_given ? config.window_height : config.height;
  settings.icon_file = config.icon_file;
  settings.hardware_cursor = IsHardwareCursor();
  // Without zbuffer the depth test is never switched on, so a depth buffer could not change a
  // pixel; leaving it out lets software rasterisers draw upright sprites as plain rectangles.
  settings.depth_bits = config.zbuffer ? 16 : 0;
  settings.bit16 = config.bit16;
  settings.opengl = config.opengl;
  settings.icon_id = config.icon_id;
  return settings;
}

}  // namespace

Engine& GetEngine() {
  static Engine engine;
  return engine;
}

double Engine::SecondsSinceStart() const { return timer_.Elapsed(GetPlatform().GetTicks()); }

void Engine::CatchUpTimer() { timer_.CatchUp(GetPlatform().GetTicks()); }

bool Engine::BrioInit() {
  EngineConfig& config = GetEngineConfig();
  StartupFacts& facts = GetStartupFacts();

  IgnoreFileSizeLimitSignal();
  InitStorage();
  ReadStartupFiles(&facts, &config);
  SetReportFlags(config.create_log, config.dev_mode);

  if (!GetPlatform().AcquireSingleInstance(config.product_name)) {
    already_running_ = true;
    return false;
  }

  Storage& storage = GetStorage();
  MountSettings mounts = MountSettingsFrom(config, facts);
  storage.MountWritable(mounts);
  if (config.create_log) {
    if (FileSystemContainer* writable = storage.GetWritableContainer()) writable->RemoveFile("log.txt");
  }
  LogMessage("Brio engine version: %s (%s, %s)", kBuildVersion, kBuildDate, kRevisionId);
  LogMessage("Platform: %s", GetPlatformName());
  LogMessage("OpenGL: %s", config.opengl ? "true" : "false");
  storage.LogWritableContainer();
  storage.MountData(mounts);

  timer_.Start(GetPlatform().GetTicks());
  std::srand(static_cast<unsigned>(GetPlatform().GetCalendarSeconds()));

  // gfx_full_screen's way to the window shell: only an existing window can be toggled.
  SetFullScreenToggleRequest([this] {
    if (!GetPlatform().HasMainWindow()) return false;
    RequestFullScreenToggle();
    return true;
  });
  // Loading a mask area's mask or opening a video is not frame time.
  SetMaskLoadedHook([this] { CatchUpTimer(); });
  SetVideoLoadedHook([this] { CatchUpTimer(); });
  // The renderer and the texture manager exist before any script runs, so that boot can set the
  // resolution or load bitmaps; the device itself is made with the window.
  if (!HasRenderer()) {
    if (!backend_factory_) ReportError(report_source::kMain, __LINE__, "No renderer back end was chosen");
    CreateRenderer(backend_factory_());
    CreateTextureManager();
  }
  if (!HasScriptState()) {
    CreateScriptState();
    RegisterScriptApi(GetScriptState(), GetEngineScriptApi());
  }
  if (config.dev_mode) GetHotReload().Start();
  RunInitScript();
  CallScriptBoot();

  CreateMainWindow();
  GetTextureManager().LoadImageDatabase();
  TrueTextInit();
  ResetInput();
  StartSoundThread();
  CreateVideoManager();
  if (config.dev_mode) GetConsole().Start();

  CallScriptInit();
  if (GetRenderer().LayerCount() == 0) GetRenderer().CreateBatchBuffers();
  GetTextureManager().GarbageCollect();

  CatchUpTimer();
  LogMessage("BrioInit done");
  return true;
}

void Engine::CreateMainWindow() {
  LogMessage("CreateMainWindow begin");
  CreateWindowOrFail();
  InitRendererForWindow();
  Renderer& renderer = GetRenderer();
  renderer.Flush(renderer.LayerCount() - 1);
  renderer.SetCullMode(1);
  LogMessage("CreateMainWindow done");
}

void Engine::InitRendererForWindow() {
  Renderer& renderer = GetRenderer();
  renderer.SetBackBufferSize(back_width_, back_height_);
  renderer.InitRenderer();
}

void Engine::CreateWindowOrFail() {
  Platform& platform = GetPlatform();
  creation_size_event_due_ = true;
  if (!platform.CreateMainWindow(WindowSettingsFrom(GetEngineConfig()))) {
    ReportError(report_source::kWindow, __LINE__, "Cannot create application's window");
  }
  platform.GetClientSize(&back_width_, &back_height_);
}

void Engine::RunMainLoop() {
  while (TakeWaitingEvents()) RunFrame();
}

bool Engine::TakeWaitingEvents() {
  Platform& platform = GetPlatform();
  PlatformEvent event;
  while (!quit_requested_ && !quit_posted_ && platform.PollEvent(&event)) HandleWindowEvent(event);
  if (close_message_posted_ && !quit_requested_ && !quit_posted_) {
    close_message_posted_ = false;
    HandleCloseRequest();
  }
  return !quit_requested_ && !quit_posted_;
}

void Engine::RunFrame() {
  Platform& platform = GetPlatform();
  const EngineConfig& config = GetEngineConfig();

  bool focused = app_active_ && !minimized_;
  if (focused != focused_) {
    focused_ = focused;
    HandleFocusChange(focused);
  }
  if (!focused_ && rendered_once_ && !config.update_when_not_focused) {
    // An unfocused window is redrawn about 20 times a second with its last state.
    platform.Sleep(50);
    if (!device_lost_) {
      RenderFrame();
      Present();
    }
    return;
  }
  RecreateDisplay();
  UpdateScreenGeometry();
  if (device_lost_) {
    platform.Sleep(200);
    return;
  }

  timer_.BeginFrame(platform.GetTicks());
  double dt = limiter_.Step(timer_.delta(), config.fps_limit);
  if (dt <= 0) {
    WaitForNextUpdate();
    return;
  }
  timer_.CountUpdate(dt);

  screenshot_requested_ = false;
  UpdateFrame(dt);
  if (quit_requested_) return;
  if (!device_lost_) {
    RenderFrame();
    if (screenshot_requested_) GetRenderer().TakeScreenshot();
    if (!frame_screenshot_.empty()) {
      GetRenderer().SaveFrameAsPNG(frame_screenshot_);
      frame_screenshot_.clear();
    }
    Present();
  }
  // The frame is drawn, read and shown in the window it was drawn for; the drawable of a restyled
  // window no longer holds it.
  if (borderless_toggle_due_) {
    borderless_toggle_due_ = false;
    ToggleBorderless();
  }
  GetTextureManager().GarbageCollect();
  rendered_once_ = true;
}

void Engine::HandleFocusChange(bool focused) {
  if (focused) {
    PauseAllSounds(false);
    ResetInput();
    CallScriptOnRegainedFocus();
    CatchUpTimer();
  } else {
    CallScriptOnLostFocus();
    PauseAllSounds(true);
    ResetInput();
  }
}

void Engine::RecreateDisplay() {
  if (!full_screen_toggle_requested_ && !device_lost_ && !window_resized_) return;
  if (full_screen_toggle_requested_) LogMessage("Toggling full screen");
  if (device_lost_) LogMessage("Recreating on activation");
  if (window_resized_) LogMessage("Window resized");

  Platform& platform = GetPlatform();
  EngineConfig& config = GetEngineConfig();
  TextureManager& textures = GetTextureManager();
  // Bitmap fonts keep their page images, which the reload below brings back; the glyph cache's
  // contents live only in its texture, so it starts again empty.
  textures.ReleaseAllHardware();
  TrueTextDestroy();
  ReleaseDebugFontTexture();
  GetRenderer().ShutdownRenderer();
  textures.GarbageCollect();
  if (full_screen_toggle_requested_ && !platform.DestroyMainWindow()) {
    platform.ShowMessageBox("SHUTDOWN ERROR", "Could not destroy window.", MessageBoxIcon::kInformation);
  }
  if (window_resized_) platform.GetClientSize(&back_width_, &back_height_);
  if (full_screen_toggle_requested_) {
    full_screen_toggle_requested_ = false;
    config.full_screen = !config.full_screen;
    borderless_ = false;
    CreateMainWindow();
  } else {
    InitRendererForWindow();
  }
  device_lost_ = false;
  window_resized_ = false;
  if (!textures.ReloadAll()) ReportError(report_source::kMain, __LINE__, "Texture Reload failed!");
  TrueTextInit();
  CallScriptRecreate();
  CatchUpTimer();
}

void Engine::UpdateFrame(double dt) {
  const EngineConfig& config = GetEngineConfig();
  GetHotReload().ReloadChangedFiles();  // developer mode only: nothing is watched otherwise
  UpdateInput();

  if (config.dev_mode && IsKeyDown(kKeyF10)) dt /= 10;  // slow motion
  if (IsKeyDown(kKeyAlt) && IsKeyStruck(kKeyEnter)) full_screen_toggle_requested_ = true;
  if (IsKeyStruck(kKeyF12)) {
    screenshot_requested_ = true;
    window_resized_ = true;
    if (config.full_screen) return;
    borderless_toggle_due_ = true;
  }

  if (GetConsole().Update(static_cast<float>(dt))) return;  // the open console takes the frame
  WriteInputTables(GetScriptState());
  CallScriptUpdate(static_cast<float>(dt));
  std::string stopped_music;
  if (TakeMusicStopped(&stopped_music)) CallScriptMusicStopped(stopped_music);

  if (config.dev_mode && IsKeyStruck(kKeyF2)) frame_rate_overlay_shown_ = !frame_rate_overlay_shown_;
  if (config.dev_mode && IsKeyDown(kKeyShift) && IsKeyStruck(kKeyF6) && IsTrueTextActive()) {
    RunGlyphCacheBenchmark(uint32_t(GetPlatform().GetTicks()));
    CatchUpTimer();
  }
  if (config.dev_mode && IsKeyDown(kKeyShift) && IsKeyStruck(kKeyF8)) {
    font_debug_mode_ = (font_debug_mode_ + 1) % 3;
    SetTrueTextDebugBackgrounds(font_debug_mode_ == 2);
  }
}

void Engine::UpdateScreenGeometry() {
  Renderer& renderer = GetRenderer();
  renderer.SetBackBufferSize(back_width_, back_height_);
  renderer.UpdateScreenGeometry();
  const ScreenGeometry& screen = renderer.Geometry();
  SetInputScreenGeometry(PointerGeometry{screen.offset_x, screen.offset_y, screen.scale_x, screen.scale_y,
                                         screen.screen_width, screen.screen_height});
}

void Engine::RenderFrame() {
  RunScenePreRenderPass();
  Renderer& renderer = GetRenderer();
  renderer.Clear();
  if (!renderer.BeginFrame()) return;
  renderer.StartFrameDrawing();
  CallScriptRender();
  const RenderStatistics& drawn = renderer.Statistics();
  WriteFrameStatistics(GetScriptState(), {drawn.allocated_textures, drawn.allocated_texture_bytes,
                                          drawn.drawn_triangles, drawn.drawn_pixel_area, drawn.draw_calls});
  if (frame_rate_overlay_shown_)
    DrawFrameRateOverlay({timer_.shown_frame_rate(), GetEngineConfig().dev_mode});
  renderer.Flush(renderer.LayerCount() - 1);
  if (font_debug_mode_ != 0) {
    font_test_view_.Draw(font_debug_mode_);
    renderer.Flush(renderer.LayerCount() - 1);
  }
  GetConsole().Draw();
  renderer.Flush(renderer.LayerCount() - 1);
  renderer.EndFrame();
}

// A Direct3D device lost meanwhile (another program took the full screen, the display changed)
// is rebuilt at the start of the next frame.
void Engine::Present() {
  Renderer& renderer = GetRenderer();
  if (!renderer.Present() && renderer.Backend().IsDeviceLost()) device_lost_ = true;
}

// Under a frame-rate cap the loop sleeps until the next update is due instead of spinning; the
// last millisecond is left to the passes themselves, as the clock counts whole milliseconds.
void Engine::WaitForNextUpdate() {
  double wait = limiter_.TimeToNextUpdate(GetEngineConfig().fps_limit);
  auto milliseconds = static_cast<uint32_t>((wait - 0.001) * 1000);
  if (wait > 0.001 && milliseconds > 0) GetPlatform().Sleep(milliseconds);
}

void Engine::ToggleBorderless() {
  const EngineConfig& config = GetEngineConfig();
  borderless_ = !borderless_;
  GetPlatform().SetBorderless(borderless_, config.width, config.height);
}

void Engine::HandleWindowEvent(const PlatformEvent& event) {
  switch (event.type) {
    case PlatformEventType::kResize:
      LogMessage("%8d :: WM_SIZE L = %x || W = %x (min %x res %x)", size_event_count_,
                 (event.height << 16) | (event.width & 0xFFFF), event.minimized ? 1 : 0, 1, 0);
      minimized_ = event.minimized;
      // A new window's own size event: the first of the run, or one made by a full-screen toggle
      // whose rebuild has already taken the new window's size.
      if (size_event_count_ != 0 && !creation_size_event_due_) window_resized_ = true;
      creation_size_event_due_ = false;
      ++size_event_count_;
      break;
    case PlatformEventType::kActivate:
      app_active_ = event.active;
      break;
    case PlatformEventType::kCloseRequest:
      close_reason_ =
          event.close_cause == CloseCause::kLogOff ? CloseReason::kLogOff : CloseReason::kSystemClose;
      HandleCloseRequest();
      break;
    default:
      QueueWindowInputEvent(event);
      break;
  }
}

void Engine::HandleCloseRequest() {
  // With confirm_exit the script's exit may intercept a system close; it confirms later with
  // sys_exit. Otherwise this is the quit message: the loop ends before the next event.
  if (GetEngineConfig().confirm_exit && close_reason_ == CloseReason::kSystemClose && CallScriptExit()) {
    return;
  }
  quit_posted_ = true;
}

void Engine::ShutdownEngine() {
  CallScriptDestroy();
  if (GetEngineConfig().dev_mode) GetConsole().Stop();
  GetHotReload().Stop();
  CloseScriptState();
  TrueTextDestroy();
  StopSoundThread();
  ReleaseAllCollisionMasks();  // after the scene graph: what is left was never released
  ReleaseAllScriptParticleEffects();
  DestroyVideoManager();
  GetBitmapFontManager().ReleaseAll();
  ReleaseDebugFontTexture();
  if (HasRenderer()) {
    DestroyTextureManager();
    GetRenderer().ShutdownRenderer();
    GetRenderer().FreeBatchBuffers();
    DestroyRenderer();
  }
  SetFullScreenToggleRequest(nullptr);
  SetMaskLoadedHook(nullptr);
  SetVideoLoadedHook(nullptr);
  ShutdownStorage();
}

}  // namespace brio
