// The script methods of AnimatedBitmapComponent and its layout key.
#include "scene/animated_bitmap_component.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

// Gives scripts and layouts their access to the animated bitmap component. Each script function
// reads its arguments from index 2 on and passes them to the component, and the method table binds
// it to its script name. Playing acts at once, while queueing only stores a request that the
// component's Update starts later. The layout key loads a file, sizes the component and starts
// "idle"; SetDataFile only loads.
void ReadAnimatedBitmapLayout(AnimatedBitmapComponent& self, lua_State* L) {
  if (const char* name = GetStringField(L, "dataFile")) self.StartFromDataFile(name);
}

// data_file holds the name loaded last: a second load appends its animations but replaces the
// name, so one name is written.
void WriteAnimatedBitmapLayout(AnimatedBitmapComponent& self, lua_State* L) {
  WriteLayoutString(L, "dataFile", self.data_file.c_str());
}

// The optional flags count only as booleans: loop is true only for true, keepLastFrame false
// only for false.
int AnimatedBitmapPlayAnimation(AnimatedBitmapComponent& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  // Otherwise animations queued earlier would follow the new one. The queue is emptied even if the
  // name turns out to be unknown, and the current animation then plays on.
  self.queue.clear();
  self.Play(name, OptFlagArgument(L, 3, false), OptFlagArgument(L, 4, true));
  return 0;
}

int AnimatedBitmapQueueAnimation(AnimatedBitmapComponent& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  // The entry has no keep-last-frame flag; it inherits the one in force when it starts. A looping
  // animation never ends by itself, so the queue waits until its loop flag is turned off.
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

// False while a kept last frame is still on show, and for an animation queued while idle until the
// next Update.
int AnimatedBitmapIsAnimating(AnimatedBitmapComponent& self, lua_State* L) {
  return PushBool(L, self.IsAnimating());
}

// The playing animation isn't counted, because its entry leaves the queue before it starts.
int AnimatedBitmapQueueSize(AnimatedBitmapComponent& self, lua_State* L) {
  return PushNumber(L, float(self.queue.size()));
}

int AnimatedBitmapSetDataFile(AnimatedBitmapComponent& self, lua_State* L) {
  // Play takes the first match in the list, so an added animation whose name is already there
  // isn't reached.
  self.LoadDataFile(CheckStringArgument(L, 2));
  return 0;
}

// The idle animation is the one named "idle" in the data file: scripts cannot name another.
int AnimatedBitmapSetIdleAnimation(AnimatedBitmapComponent&, lua_State*) { return 0; }
int AnimatedBitmapIdleAnimation(AnimatedBitmapComponent&, lua_State* L) { return PushString(L, ""); }

// The loop and ping setters write the fields directly and count from the next Update; Play sets
// both again, loop from its argument and ping from the data file.
constexpr auto kAnimatedBitmapComponentMethods = std::to_array<ScriptMethod>({
    {"play_animation",
     Method<&AnimatedBitmapPlayAnimation>,
     {"name, [loop], [keepLastFrame]",
      "clears the queue and plays the animation of that name (an unknown name changes nothing); loops only "
      "for `true`, the last frame stays shown at the end unless `false`"}},
    {"queue_animation",
     Method<&AnimatedBitmapQueueAnimation>,
     {"name, [loop]", "plays it when the one before ends (loops only for `true`)"}},
    {"clear_queue", Method<&AnimatedBitmapClearQueue>, {"—", "empties the queue"}},
    {"stop_animation",
     Method<&AnimatedBitmapStopAnimation>,
     {"—", "empties the queue and stops; the frame stays shown only with keepLastFrame"}},
    {"is_animating", Method<&AnimatedBitmapIsAnimating>, {"→ boolean", "an animation is playing"}},
    {"queue_size", Method<&AnimatedBitmapQueueSize>, {"→ number", "the animations queued"}},
    {"SetDataFile",
     Method<&AnimatedBitmapSetDataFile>,
     {"path", "adds the animations of a data file (see the layout key `dataFile`) without playing one"}},
    {"DataFile", FieldGetter<&AnimatedBitmapComponent::data_file>, {"→ text", "the data file's path"}},
    {"SetIdleAnimation",
     Method<&AnimatedBitmapSetIdleAnimation>,
     {"—", "does nothing: the idle animation is the one named `\"idle\"`"}},
    {"IdleAnimation", Method<&AnimatedBitmapIdleAnimation>, {"→ text", "always empty"}},
    {"SetLoop", FieldSetter<&AnimatedBitmapComponent::loop>, {"boolean", "the playing animation loops"}},
    {"Loop", FieldGetter<&AnimatedBitmapComponent::loop>, {"→ boolean", "looping"}},
    {"SetPing",
     FieldSetter<&AnimatedBitmapComponent::ping>,
     {"boolean", "the playing animation goes back and forth (once back and ends, without loop)"}},
    {"Ping", FieldGetter<&AnimatedBitmapComponent::ping>, {"→ boolean", "ping-pong"}},
});

}  // namespace

// The defaults quoted in the text, 15 fps and no ping, are those ReadAnimation applies, so the two
// must change together.
const ScriptClassInfo AnimatedBitmapComponent::kScriptClass{
    .name = "AnimatedBitmapComponent",
    .base = &RenderableComponent::kScriptClass,
    .about =
        "Frame animations from a data file: a key-value file whose `_animations` entry holds one entry per "
        "animation with `name`, `set` (the image prefix), `fps` (15), `ping` (false) and `frames`, image "
        "names separated by commas (each image is `set/frame`). It is drawn with its own opacity times its "
        "parent's, without the hover highlight.",
    .methods = kAnimatedBitmapComponentMethods,
    .read_layout = LayoutHook<&ReadAnimatedBitmapLayout>,
    .write_layout = LayoutHook<&WriteAnimatedBitmapLayout>,
    .layout_keys =
        "`dataFile` (loads the animations, takes the size of the first frame and plays `\"idle\"` looping, "
        "if there is one)."};

}  // namespace brio
