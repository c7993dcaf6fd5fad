// The source tags that reports name ("WARNING AT <source> LINE <n>", "ERROR AT <source>, LINE
// <n>"), and the fixed lines a few reports carry in place of a line of our code.
#pragma once

namespace brio::report_source {

// These are user-visible texts, not file names: players send them in with their logs, and game
// authors and their tools search logs for them. Never change one, nor derive one from where the
// code happens to live.
inline constexpr const char* kMain = "brio_main";
inline constexpr const char* kWindow = "win32\\brio_main_win32";
inline constexpr const char* kStorage = "storage";
inline constexpr const char* kBStore = "bstore";
inline constexpr const char* kStringsLoader = "src\\stringsloader";
inline constexpr const char* kParcon = "parcon";
inline constexpr const char* kScriptBase = "lua_base";
inline constexpr const char* kClassBinding = "Luna";
inline constexpr const char* kBoundCall = "src\\lua_bound";
inline constexpr const char* kScriptApi = "lua_api";
inline constexpr const char* kRender = "render";
inline constexpr const char* kRenderGl = "render_gl";
inline constexpr const char* kRenderD3d = "render_d3d";
inline constexpr const char* kNet = "net";
inline constexpr const char* kTextureManager = "texture_manager";
inline constexpr const char* kImageLoader = "image_loader";
inline constexpr const char* kSound = "sound";
inline constexpr const char* kSoundOgg = "sound_ogg";
inline constexpr const char* kSoundWave = "sound_wave";
inline constexpr const char* kBitmapFont = "font_old";
inline constexpr const char* kFontDefinition = "font";
inline constexpr const char* kFreeTypeFont = "font_freetype";
inline constexpr const char* kGameClass = "src\\GameClass";
inline constexpr const char* kEntity = "src\\Entity";
inline constexpr const char* kBitmapComponent = "src\\BitmapComponent";
inline constexpr const char* kAnimatedBitmapComponent = "src\\AnimatedBitmapComponent";
inline constexpr const char* kMaskAreaComponent = "src\\MaskAreaComponent";
inline constexpr const char* kRectangleComponent = "src\\RectangleComponent";
inline constexpr const char* kTexturedQuadComponent = "src\\TexturedQuadComponent";
inline constexpr const char* kFluidBoxComponent = "src\\FluidBoxComponent";
inline constexpr const char* kParticleComponent = "src\\ParticleComponent";
inline constexpr const char* kParticles = "particles";
inline constexpr const char* kVideo = "video";

// The fixed lines, user-visible texts as well.
inline constexpr int kScheduledCallLine = 178;        // a scheduled call that fails (src\GameClass)
inline constexpr int kEntityCycleLine = 302;          // moving an entity under its own child
inline constexpr int kBitmapMissingTextureLine = 76;  // a bitmap's layout without "bitmap"
inline constexpr int kMaskMissingLine = 52;           // a mask area's mask that cannot be found
inline constexpr int kAnimationUnnamedLine = 71;      // the animation data file's reports ...
inline constexpr int kAnimationWithoutSetLine = 78;
inline constexpr int kAnimationWithoutFpsLine = 84;
inline constexpr int kAnimationWithoutPingLine = 89;
inline constexpr int kAnimationWithoutFramesLine = 95;

}  // namespace brio::report_source
