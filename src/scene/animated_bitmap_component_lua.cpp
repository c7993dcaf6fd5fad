// The script methods of AnimatedBitmapComponent.
#include "scene/animated_bitmap_component.h"
#include "scene/scene_lua_helpers.h"

namespace brio {
namespace {

const ScriptMethod<AnimatedBitmapComponent> kAnimatedBitmapComponentMethods[] = {
    {"play_animation", &AnimatedBitmapComponent::Luaplay_animation},
    {"queue_animation", &AnimatedBitmapComponent::Luaqueue_animation},
    {"clear_queue", &AnimatedBitmapComponent::Luaclear_queue},
    {"stop_animation", &AnimatedBitmapComponent::Luastop_animation},
    {"is_animating", &AnimatedBitmapComponent::Luais_animating},
    {"queue_size", &AnimatedBitmapComponent::Luaqueue_size},
    {"SetDataFile", &AnimatedBitmapComponent::LuaSetDataFile},
    {"DataFile", &AnimatedBitmapComponent::LuaDataFile},
    {"SetIdleAnimation", &AnimatedBitmapComponent::LuaSetIdleAnimation},
    {"IdleAnimation", &AnimatedBitmapComponent::LuaIdleAnimation},
    {"SetLoop", &AnimatedBitmapComponent::LuaSetLoop},
    {"Loop", &AnimatedBitmapComponent::LuaLoop},
    {"SetPing", &AnimatedBitmapComponent::LuaSetPing},
    {"Ping", &AnimatedBitmapComponent::LuaPing},
};

// Optional flags: only the boolean true is true, or only the boolean false is false.
bool IsTrue(lua_State* L, int index) { return lua_isboolean(L, index) && lua_toboolean(L, index); }
bool IsFalse(lua_State* L, int index) { return lua_isboolean(L, index) && !lua_toboolean(L, index); }

}  // namespace

const std::span<const ScriptMethod<AnimatedBitmapComponent>> AnimatedBitmapComponent::kScriptMethods =
    kAnimatedBitmapComponentMethods;

int AnimatedBitmapComponent::Luaplay_animation(lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  queue.clear();
  Play(name, IsTrue(L, 3), !IsFalse(L, 4));
  return 0;
}

int AnimatedBitmapComponent::Luaqueue_animation(lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  queue.push_back({name, IsTrue(L, 3)});
  return 0;
}

int AnimatedBitmapComponent::Luaclear_queue(lua_State* L) {
  queue.clear();
  return 0;
}

int AnimatedBitmapComponent::Luastop_animation(lua_State* L) {
  Stop();
  return 0;
}

int AnimatedBitmapComponent::Luais_animating(lua_State* L) { return PushBool(L, IsAnimating()); }
int AnimatedBitmapComponent::Luaqueue_size(lua_State* L) { return PushNumber(L, float(queue.size())); }

int AnimatedBitmapComponent::LuaSetDataFile(lua_State* L) {
  LoadDataFile(CheckStringArgument(L, 2));
  return 0;
}

int AnimatedBitmapComponent::LuaDataFile(lua_State* L) {
  lua_pushstring(L, data_file.c_str());
  return 1;
}

int AnimatedBitmapComponent::LuaSetIdleAnimation(lua_State* L) { return 0; }

int AnimatedBitmapComponent::LuaIdleAnimation(lua_State* L) {
  lua_pushstring(L, "");
  return 1;
}

int AnimatedBitmapComponent::LuaSetLoop(lua_State* L) {
  loop = CheckBoolArgument(L);
  return 0;
}

int AnimatedBitmapComponent::LuaLoop(lua_State* L) { return PushBool(L, loop); }

int AnimatedBitmapComponent::LuaSetPing(lua_State* L) {
  ping = CheckBoolArgument(L);
  return 0;
}

int AnimatedBitmapComponent::LuaPing(lua_State* L) { return PushBool(L, ping); }

}  // namespace brio
