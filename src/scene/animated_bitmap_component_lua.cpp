// The script methods of AnimatedBitmapComponent and its layout key.
#include "scene/animated_bitmap_component.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

void ReadAnimatedBitmapLayout(AnimatedBitmapComponent& self, lua_State* L) {
  if (const char* name = GetStringField(L, "dataFile")) self.StartFromDataFile(name);
}

void WriteAnimatedBitmapLayout(AnimatedBitmapComponent& self, lua_State* L) {
  WriteLayoutString(L, "dataFile", self.data_file.c_str());
}

// The optional flags count only as booleans: loop is true only for true, keepLastFrame false
// only for false.
int AnimatedBitmapPlayAnimation(AnimatedBitmapComponent& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  self.queue.clear();
  self.Play(name, OptFlagArgument(L, 3, false), OptFlagArgument(L, 4, true));
  return 0;
}

int AnimatedBitmapQueueAnimation(AnimatedBitmapComponent& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  self.queue.push_back({name, OptFlagArgument(L, 3, false)});
  return 0;
}

int AnimatedBitmapClearQueue(AnimatedBitmapComponent& self, lua_State*) {
  self.queue.clear();
  return 0;
}

int AnimatedBitmapStopAnimation(AnimatedBitmapComponent& self, lua_State*) {
  self.Stop();
  return 0;
}

int AnimatedBitmapIsAnimating(AnimatedBitmapComponent& self, lua_State* L) {
  return PushBool(L, self.IsAnimating());
}

int AnimatedBitmapQueueSize(AnimatedBitmapComponent& self, lua_State* L) {
  return PushNumber(L, float(self.queue.size()));
}

int AnimatedBitmapSetDataFile(AnimatedBitmapComponent& self, lua_State* L) {
  self.LoadDataFile(CheckStringArgument(L, 2));
  return 0;
}

// The idle animation is the one named "idle" in the data file: scripts cannot name another.
int AnimatedBitmapSetIdleAnimation(AnimatedBitmapComponent&, lua_State*) { return 0; }
int AnimatedBitmapIdleAnimation(AnimatedBitmapComponent&, lua_State* L) { return PushString(L, ""); }

constexpr auto kAnimatedBitmapComponentMethods = std::to_array<ScriptMethod>({
    {"play_animation", Method<&AnimatedBitmapPlayAnimation>},
    {"queue_animation", Method<&AnimatedBitmapQueueAnimation>},
    {"clear_queue", Method<&AnimatedBitmapClearQueue>},
    {"stop_animation", Method<&AnimatedBitmapStopAnimation>},
    {"is_animating", Method<&AnimatedBitmapIsAnimating>},
    {"queue_size", Method<&AnimatedBitmapQueueSize>},
    {"SetDataFile", Method<&AnimatedBitmapSetDataFile>},
    {"DataFile", FieldGetter<&AnimatedBitmapComponent::data_file>},
    {"SetIdleAnimation", Method<&AnimatedBitmapSetIdleAnimation>},
    {"IdleAnimation", Method<&AnimatedBitmapIdleAnimation>},
    {"SetLoop", FieldSetter<&AnimatedBitmapComponent::loop>},
    {"Loop", FieldGetter<&AnimatedBitmapComponent::loop>},
    {"SetPing", FieldSetter<&AnimatedBitmapComponent::ping>},
    {"Ping", FieldGetter<&AnimatedBitmapComponent::ping>},
});

}  // namespace

const ScriptClassInfo AnimatedBitmapComponent::kScriptClass{
    .name = "AnimatedBitmapComponent",
    .base = &RenderableComponent::kScriptClass,
    .methods = kAnimatedBitmapComponentMethods,
    .read_layout = LayoutHook<&ReadAnimatedBitmapLayout>,
    .write_layout = LayoutHook<&WriteAnimatedBitmapLayout>};

}  // namespace brio
