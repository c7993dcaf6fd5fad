// The script methods of GameClass, inherited by every scene class, and its layout keys.
#include <cmath>

#include "base/report.h"
#include "base/report_sources.h"
#include "scene/game_class.h"
#include "scene/layout_fields.h"
#include "scene/scene_input.h"
#include "scene/scene_lua_helpers.h"
#include "script/call_description.h"

namespace brio {
namespace {

// Halves go up on both sides of zero: 2.5 becomes 3 and -2.5 becomes -2, where std::round would
// give -3.
float RoundHalfUp(float value) { return std::floor(value + 0.5f); }

// Reads the keys in a fixed order in which a later key overrides an earlier one, so moving a line
// changes what a layout means. With scaleX = 2 and scale = 3 in one table, scale_x ends up as 3.
void ReadGameClassLayout(GameClass& self, lua_State* L) {
  if (const char* text = GetStringField(L, "id")) self.id = text;
  // The flag goes through a local copy so that StoreEnabled can compare old and new and move the
  // tree state version on. Reading straight into the field would leave cached branch answers
  // stale.
  bool enabled = self.enabled;
  ReadLayoutBool(L, "enabled", &enabled);
  self.StoreEnabled(enabled);
  ReadLayoutNumber(L, "z", &self.z_index);
  ReadLayoutNumber(L, "zIndex", &self.z_index);
  ReadLayoutAnimatable(L, "x", &self.x);
  ReadLayoutAnimatable(L, "y", &self.y);
  ReadLayoutAnimatable(L, "angle", &self.angle);
  ReadLayoutAnimatable(L, "scaleX", &self.scale_x);
  ReadLayoutAnimatable(L, "scaleY", &self.scale_y);
  ReadLayoutAnimatable(L, "scale", &self.scale_x);
  ReadLayoutAnimatable(L, "scale", &self.scale_y);
  ReadLayoutAnimatable(L, "alpha", &self.alpha);
  // This fills the handler from the layout's data; whether the object's own table also has an
  // on_kill method is found out separately, by FindGameClassCallbacks.
  ReadLayoutHandler(L, "on_kill", &self.on_kill);
}

// Writes the value each animatable property has at this moment, so one that is following an
// interpolation is stored as a plain number and its keyframes are not kept. The aliases `z` and
// `scale` are not written, as `zIndex`, `scaleX` and `scaleY` already carry their values.
void WriteGameClassLayout(GameClass& self, lua_State* L) {
  WriteLayoutString(L, "id", self.id.c_str());
  WriteLayoutBool(L, "enabled", self.enabled);
  WriteLayoutNumber(L, "zIndex", self.z_index);
  WriteLayoutNumber(L, "x", self.x.value());
  WriteLayoutNumber(L, "y", self.y.value());
  WriteLayoutNumber(L, "angle", self.angle.value());
  WriteLayoutNumber(L, "scaleX", self.scale_x.value());
  WriteLayoutNumber(L, "scaleY", self.scale_y.value());
  WriteLayoutNumber(L, "alpha", self.alpha.value());
}

// Keeps the result of the table lookup in flags, so that later events need not search the table.
// DestroyObject goes by the on_destroy flag alone: a method added to the table after this has run
// is not called until the lookup is repeated.
void FindGameClassCallbacks(GameClass& self, lua_State*) {
  self.on_kill.has_method = HasLuaFunction(&self, "on_kill");
  self.on_destroy.has_method = HasLuaFunction(&self, "on_destroy");
}

// Both work on the table argument pushed on top, level by level from GameClass down to the
// class the object was made as.
int GameClassCppSerialize(GameClass& self, lua_State* L) {
  // Index 1 is the object and index 2 the script's table; the copy on top is what the layout
  // functions work on, and the pop below takes it off again.
  lua_pushvalue(L, 2);
  WriteLayout(self, *LiveObjectClassAt(L, 1), L);
  lua_pop(L, 1);
  return 0;
}

int GameClassCppDeserialize(GameClass& self, lua_State* L) {
  // Same stack arrangement as in GameClassCppSerialize. Values go in without the enabled
  // callbacks, because the GameClass level uses StoreEnabled.
  lua_pushvalue(L, 2);
  ReadLayout(self, *LiveObjectClassAt(L, 1), L);
  lua_pop(L, 1);
  return 0;
}

int GameClassCppDeserializeEnd(GameClass& self, lua_State* L) {
  // The lookup starts from the class the object was made as, not from GameClass, so callbacks
  // belonging to derived classes are found as well.
  FindScriptCallbacks(self, *LiveObjectClassAt(L, 1), L);
  return 0;
}

int GameClassSetEnabled(GameClass& self, lua_State* L) {
  self.SetEnabled(CheckBoolArgument(L));
  return 0;
}

int GameClassKill(GameClass& self, lua_State*) {
  // Kill is virtual, so a derived class's own version runs here; the base version only sets `dead`
  // and frees nothing.
  self.Kill();
  return 0;
}

int GameClassScheduleCall(GameClass& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  float interval = CheckNumberArgument(L, 3);
  // The loop flag is optional and defaults to false, which makes a one-shot call. The name is
  // stored as text and looked up when the call fires, so the method may be defined or replaced in
  // the meantime.
  self.ScheduleCall(name, interval, OptFlagArgument(L, 4, false));
  return 0;
}

// Changes the interval of all entries with that name and leaves their elapsed time alone. A call 3
// seconds into an interval of 5 that is rescheduled to 2 is already overdue, so it fires at the
// next update of the calls instead of waiting 2 seconds more.
int GameClassRescheduleCall(GameClass& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  float interval = CheckNumberArgument(L, 3);
  // An interval of 0 or less is ignored here, although ScheduleCall accepts one.
  if (interval <= 0) return 0;
  for (ScheduledCall& call : self.scheduled_calls) {
    if (call.function_name == name) call.interval = interval;
  }
  return 0;
}

int GameClassScheduledCallTime(GameClass& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  for (const ScheduledCall& call : self.scheduled_calls) {
    // This is the full interval of the first match, not the time left; the time left is in the
    // `time_left` field of ListScheduledCalls.
    if (call.function_name == name) return PushNumber(L, call.interval);
  }
  return PushNumber(L, 0);
}

int GameClassCancelScheduledCall(GameClass& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  // May run from inside a scheduled call, even for the entry being called. UpdateScheduledCalls
  // allows for it by searching for the entry's serial after each call rather than trusting its
  // index.
  std::erase_if(self.scheduled_calls,
                [name](const ScheduledCall& call) { return call.function_name == name; });
  return 0;
}

int GameClassCancelAllScheduledCalls(GameClass& self, lua_State*) {
  // Clearing from inside a scheduled call is allowed for too: the update then finds no entry with
  // its serial and its loop ends.
  self.scheduled_calls.clear();
  return 0;
}

// Builds a new array of fresh tables, so a script can change what it gets without touching the
// real entries.
int GameClassListScheduledCalls(GameClass& self, lua_State* L) {
  lua_createtable(L, int(self.scheduled_calls.size()), 0);
  // Lua arrays start at 1.
  int index = 1;
  for (const ScheduledCall& call : self.scheduled_calls) {
    lua_createtable(L, 0, 4);
    WriteLayoutString(L, "function_name", call.function_name.c_str());
    // This can be negative for an overdue call, for instance -1 after an interval of 5 was changed
    // to 2 with 3 seconds elapsed.
    WriteLayoutNumber(L, "time_left", call.interval - call.elapsed);
    WriteLayoutBool(L, "loop", call.loop);
    WriteLayoutNumber(L, "total_time", call.interval);
    // The entry's table is on top and the array just below it, hence -2; lua_rawseti pops the
    // entry, so the stack is level again for the next round.
    lua_rawseti(L, -2, index++);
  }
  return 1;
}

int GameClassMouseXY(GameClass& self, lua_State* L) {
  SceneMouse mouse = CurrentMouse();
  float lx, ly;
  // With a transform parent the conversion uses the absolute placement of the last transform pass,
  // so a move made since then does not show yet; without a parent it uses the current local
  // values.
  self.ToLocalSpace(mouse.x, mouse.y, &lx, &ly);
  return PushNumber(L, RoundHalfUp(lx)) + PushNumber(L, RoundHalfUp(ly));
}

// Expresses another object's placement relative to this one. With this object at (100, 50), scale
// 2 and angle 0, and the other at (130, 50), scale 1 and angle 45, the offset of 30 becomes x =
// 15, y = 0, both scales are 0.5 and the angle is 45.
int GameClassChangeCoordinateSpaceOf(GameClass& self, lua_State* L) {
  const ScriptClassInfo* made_as = nullptr;
  // The deleted case is settled before the argument is turned into an object pointer. The script
  // then gets a neutral placement: no offset, unit scales and no turn.
  if (ObjectStateAt(L, 2, &made_as) == ObjectState::kDeleted) {
    for (float value : {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}) PushNumber(L, value);
    return 5;
  }
  auto* other = ObjectFromArgument<GameClass>(L);
  // Each placement is absolute if its object has a transform parent and local if not.
  Placement mine = self.GetPlacement();
  Placement theirs = other->GetPlacement();
  float lx, ly;
  self.ToLocalSpace(theirs.x, theirs.y, &lx, &ly);
  // Only the position is rounded; scales and angle keep their fractions, as rounding would turn a
  // scale of 0.4 into 0.
  for (float value : {RoundHalfUp(lx), RoundHalfUp(ly), theirs.scale_x / mine.scale_x,
                      theirs.scale_y / mine.scale_y, theirs.angle - mine.angle}) {
    PushNumber(L, value);
  }
  return 5;
}

// The three countdown timers.
template <CountdownTimer GameClass::*Timer>
int StartTimer(GameClass& self, lua_State* L) {
  // One function is made per timer from the member pointer. Starting a timer that already runs
  // replaces its remaining time, and a time of 0 or less runs out the next time UpdateTimers
  // counts that timer down. The disable timer counts only while the object is enabled, the enable
  // timer only while it is disabled.
  float time = CheckNumberArgument(L, 2);
  (self.*Timer).active = true;
  (self.*Timer).remaining = time;
  return 0;
}

template <CountdownTimer GameClass::*Timer>
int IsTimerActive(GameClass& self, lua_State* L) {
  // The flag is cleared when the timer fires or is cancelled, so it reads false even if
  // `remaining` still holds a number.
  return PushBool(L, (self.*Timer).active);
}

template <CountdownTimer GameClass::*Timer>
int TimerRemaining(GameClass& self, lua_State* L) {
  // The number is returned as it stands. A timer that fired keeps the small overshoot: 0.02 left
  // and a dt of 0.05 leave -0.03 until the timer is started again.
  return PushNumber(L, (self.*Timer).remaining);
}

int GameClassCancelAllTimers(GameClass& self, lua_State*) {
  // Only the flags are cleared. The remaining times stay readable, but a cancelled timer does not
  // resume from them, since starting one sets a new time.
  self.kill_timer.active = self.disable_timer.active = self.enable_timer.active = false;
  return 0;
}

// The animatable properties: set as SetAnimatableArgument says, read as their current value.
template <InterpolatedFloat GameClass::*Property>
int SetAnimatable(GameClass& self, lua_State* L) {
  // Goes through SetAnimatableArgument rather than setting the value directly, so that a script
  // can pass either a number or an interpolation text.
  SetAnimatableArgument(L, 2, &(self.*Property));
  return 0;
}

template <InterpolatedFloat GameClass::*Property>
int IsInterpolating(GameClass& self, lua_State* L) {
  return PushBool(L, (self.*Property).interpolating());
}

int GameClassSetScale(GameClass& self, lua_State* L) {
  // The same argument is applied twice because the two scales are separate properties, each with
  // its own interpolation. Either one can be set on its own afterwards without disturbing the
  // other.
  SetAnimatableArgument(L, 2, &self.scale_x);
  SetAnimatableArgument(L, 2, &self.scale_y);
  return 0;
}

int GameClassSetXY(GameClass& self, lua_State* L) {
  // The two arguments are handled independently: with nil for x and 5 for y, x keeps its value and
  // any interpolation it follows, and only y changes.
  SetAnimatableArgument(L, 2, &self.x);
  SetAnimatableArgument(L, 3, &self.y);
  return 0;
}

int GameClassSetXYZ(GameClass& self, lua_State* L) {
  // The z-index is checked before x and y are set, so if that check raises a Lua error, the object
  // has not been moved halfway.
  float z = CheckNumberArgument(L, 4);
  SetAnimatableArgument(L, 2, &self.x);
  SetAnimatableArgument(L, 3, &self.y);
  self.z_index = z;
  return 0;
}

int GameClassXY(GameClass& self, lua_State* L) {
  // These are the local values at this moment; for a property that is interpolating, that is the
  // point reached at its last advance.
  return PushNumber(L, self.x.value()) + PushNumber(L, self.y.value());
}
// The results are counts of pushed values, so adding one to GameClassXY's count gives the three
// that Lua is told to take.
int GameClassXYZ(GameClass& self, lua_State* L) { return GameClassXY(self, L) + PushNumber(L, self.z_index); }
// The absolute fields change only when the transforms are computed. A script that sets x and reads
// this at once still gets the earlier position.
int GameClassXYAbs(GameClass& self, lua_State* L) {
  return PushNumber(L, self.abs_x) + PushNumber(L, self.abs_y);
}
// The local zIndex, not the absolute one, as games expect.
int GameClassXYZAbs(GameClass& self, lua_State* L) {
  return GameClassXYAbs(self, L) + PushNumber(L, self.z_index);
}

// Each entry joins a script name, its binding and the text that documents it. Plain fields use
// FieldGetter and FieldSetter; anything with a side effect needs a function. `enabled` therefore
// has a getter only: a plain setter would skip both the callbacks and the tree state version. The
// length is deduced, so an entry can be added without changing a count.
constexpr auto kGameClassMethods = std::to_array<ScriptMethod>({
    {"CppSerialize",
     Method<&GameClassCppSerialize>,
     {"table", "writes the layout keys of every level of the object into the table"}},
    {"CppDeserialize",
     Method<&GameClassCppDeserialize>,
     {"table",
      "reads the layout keys of every level from the table; missing keys and keys of another type are "
      "skipped"}},
    {"CppDeserializeEnd",
     Method<&GameClassCppDeserializeEnd>,
     {"—",
      "looks up the optional callbacks the object's table defines (`on_kill`, `on_destroy` and those of its "
      "class); call it once they are defined"}},
    {"SetId",
     FieldSetter<&GameClass::id>,
     {"text", "the id that paths and lookups use (a number is taken as its text)"}},
    {"Id", FieldGetter<&GameClass::id>, {"→ text", "the id"}},
    {"SetEnabled",
     Method<&GameClassSetEnabled>,
     {"boolean",
      "enables or disables the object (disabled objects are neither updated nor drawn); a change calls its "
      "`CppOnEnabled(self)` or `CppOnDisabled(self)`, if defined"}},
    {"IsEnabled", FieldGetter<&GameClass::enabled>, {"→ boolean", "enabled"}},
    {"IsDead", FieldGetter<&GameClass::dead>, {"→ boolean", "killed and waiting to be deleted"}},
    {"Kill",
     Method<&GameClassKill>,
     {"—",
      "marks the object dead (entities, layers and components call their `on_kill` handlers first); its "
      "owner deletes it at its next prune"}},
    {"ScheduleCall",
     Method<&GameClassScheduleCall>,
     {"name, time, [loop = false]",
      "calls the object's method `name(self)` after `time` seconds; with loop every `time` seconds until it "
      "returns true. Only entities and layers fire their calls"}},
    {"RescheduleCall",
     Method<&GameClassRescheduleCall>,
     {"name, time",
      "every scheduled call of that name gets the new interval (the time elapsed stays); a time of 0 or less "
      "does nothing"}},
    {"ScheduledCallTime",
     Method<&GameClassScheduledCallTime>,
     {"name → seconds", "the interval of the first call of that name; 0 when there is none"}},
    {"CancelScheduledCall",
     Method<&GameClassCancelScheduledCall>,
     {"name", "removes every call of that name"}},
    {"CancelAllScheduledCalls",
     Method<&GameClassCancelAllScheduledCalls>,
     {"—", "removes every scheduled call"}},
    {"ListScheduledCalls",
     Method<&GameClassListScheduledCalls>,
     {"→ table",
      "an array of the calls in scheduling order, each `{function_name, time_left, loop, total_time}`"}},
    {"MouseXY",
     Method<&GameClassMouseXY>,
     {"→ x, y", "the mouse position in the object's own space, rounded"}},
    {"ChangeCoordinateSpaceOf",
     Method<&GameClassChangeCoordinateSpaceOf>,
     {"object → x, y, scaleX, scaleY, angle",
      "the other object's position (rounded), scales and angle in this object's space; 0, 0, 1, 1, 0 when it "
      "was deleted"}},
    {"SetKillTimer",
     Method<&StartTimer<&GameClass::kill_timer>>,
     {"seconds", "kills the object when the time has run out (entities and components count down)"}},
    {"SetDisableTimer",
     Method<&StartTimer<&GameClass::disable_timer>>,
     {"seconds", "disables it when the time has run out while it is enabled"}},
    {"SetEnableTimer",
     Method<&StartTimer<&GameClass::enable_timer>>,
     {"seconds", "enables it when the time has run out while it is disabled"}},
    {"AutoKill", Method<&IsTimerActive<&GameClass::kill_timer>>, {"→ boolean", "the kill timer is running"}},
    {"AutoDisable",
     Method<&IsTimerActive<&GameClass::disable_timer>>,
     {"→ boolean", "the disable timer is running"}},
    {"AutoEnable",
     Method<&IsTimerActive<&GameClass::enable_timer>>,
     {"→ boolean", "the enable timer is running"}},
    {"GetKillTimer",
     Method<&TimerRemaining<&GameClass::kill_timer>>,
     {"→ seconds", "the kill timer's time left (also when it is not running)"}},
    {"GetDisableTimer",
     Method<&TimerRemaining<&GameClass::disable_timer>>,
     {"→ seconds", "the disable timer's time left"}},
    {"GetEnableTimer",
     Method<&TimerRemaining<&GameClass::enable_timer>>,
     {"→ seconds", "the enable timer's time left"}},
    {"CancelAllTimers", Method<&GameClassCancelAllTimers>, {"—", "stops the three timers"}},
    {"SetX",
     Method<&SetAnimatable<&GameClass::x>>,
     {"value",
      "the x position: a number, or an interpolation text; anything else is ignored (in developer mode with "
      "a warning, once for each script line)"}},
    {"SetY", Method<&SetAnimatable<&GameClass::y>>, {"value", "the y position, the same way"}},
    {"SetAngle",
     Method<&SetAnimatable<&GameClass::angle>>,
     {"value", "the angle in degrees (clockwise), the same way"}},
    {"SetScaleX",
     Method<&SetAnimatable<&GameClass::scale_x>>,
     {"value", "the horizontal scale, the same way"}},
    {"SetScaleY", Method<&SetAnimatable<&GameClass::scale_y>>, {"value", "the vertical scale, the same way"}},
    {"SetAlpha",
     Method<&SetAnimatable<&GameClass::alpha>>,
     {"value", "the opacity from 0 to 1, the same way"}},
    {"SetScale", Method<&GameClassSetScale>, {"value", "both scales, the same way"}},
    {"SetXY", Method<&GameClassSetXY>, {"x, y", "x and y, each the same way"}},
    {"SetXYZ", Method<&GameClassSetXYZ>, {"x, y, z", "x, y and the z-index (a number, required)"}},
    {"SetZIndex",
     FieldSetter<&GameClass::z_index>,
     {"number", "the drawing order key: smaller is drawn first"}},
    {"X", FieldGetter<&GameClass::x>, {"→ number", "the current x"}},
    {"Y", FieldGetter<&GameClass::y>, {"→ number", "the current y"}},
    {"Angle", FieldGetter<&GameClass::angle>, {"→ number", "the current angle"}},
    {"ScaleX", FieldGetter<&GameClass::scale_x>, {"→ number", "the current horizontal scale"}},
    {"ScaleY", FieldGetter<&GameClass::scale_y>, {"→ number", "the current vertical scale"}},
    {"Alpha", FieldGetter<&GameClass::alpha>, {"→ number", "the current opacity"}},
    {"ZIndex", FieldGetter<&GameClass::z_index>, {"→ number", "the z-index"}},
    {"XY", Method<&GameClassXY>, {"→ x, y", "the current position"}},
    {"XYZ", Method<&GameClassXYZ>, {"→ x, y, z", "the current position and the z-index"}},
    {"XAbs",
     FieldGetter<&GameClass::abs_x>,
     {"→ number", "the absolute x (in the layer's space, as of the last update)"}},
    {"YAbs", FieldGetter<&GameClass::abs_y>, {"→ number", "the absolute y"}},
    {"AngleAbs", FieldGetter<&GameClass::abs_angle>, {"→ number", "the absolute angle"}},
    {"ScaleXAbs", FieldGetter<&GameClass::abs_scale_x>, {"→ number", "the absolute horizontal scale"}},
    {"ScaleYAbs", FieldGetter<&GameClass::abs_scale_y>, {"→ number", "the absolute vertical scale"}},
    {"ZIndexAbs",
     FieldGetter<&GameClass::abs_z_index>,
     {"→ number", "the absolute z-index (the parents' added)"}},
    {"XYAbs", Method<&GameClassXYAbs>, {"→ x, y", "the absolute position"}},
    {"XYZAbs", Method<&GameClassXYZAbs>, {"→ x, y, z", "the absolute position and the local z-index"}},
    {"IsXInterpolating",
     Method<&IsInterpolating<&GameClass::x>>,
     {"→ boolean", "x is following an interpolation"}},
    {"IsYInterpolating",
     Method<&IsInterpolating<&GameClass::y>>,
     {"→ boolean", "y is following an interpolation"}},
    {"IsAngleInterpolating",
     Method<&IsInterpolating<&GameClass::angle>>,
     {"→ boolean", "the angle is following an interpolation"}},
    {"IsScaleXInterpolating",
     Method<&IsInterpolating<&GameClass::scale_x>>,
     {"→ boolean", "the horizontal scale is following an interpolation"}},
    {"IsScaleYInterpolating",
     Method<&IsInterpolating<&GameClass::scale_y>>,
     {"→ boolean", "the vertical scale is following an interpolation"}},
    {"IsAlphaInterpolating",
     Method<&IsInterpolating<&GameClass::alpha>>,
     {"→ boolean", "the opacity is following an interpolation"}},
});

}  // namespace

// Ties the method table and the layout hooks to the class. Derived classes name this object as
// their `.base`, directly or through another class, which is how they come by these methods and
// keys; a key added to the read or write function should be added to `layout_keys` as well.
const ScriptClassInfo GameClass::kScriptClass{
    .name = "GameClass",
    .base = &LuaClass::kScriptClass,
    .about =
        "The root of every scene object (`Scene`, `Layer`, `Entity` and the components): its id, enabled "
        "state, transform, timers and scheduled calls. An animatable property (x, y, angle, the scales, "
        "alpha) is set from a number, or from an interpolation text of words separated by single spaces: "
        "options first (`loop`, `ping`, `cosine`, `accelerate`, `decelerate`), then keys `time=value` (a "
        "time starting with `+` counts from the key before), each optionally followed by its own curve word. "
        "`\"loop cosine 0=0 1=100 +0.5=50\"` goes from 0 to 100 in one second and to 50 in the next half, "
        "and starts again.",
    .methods = kGameClassMethods,
    .read_layout = LayoutHook<&ReadGameClassLayout>,
    .write_layout = LayoutHook<&WriteGameClassLayout>,
    .find_callbacks = LayoutHook<&FindGameClassCallbacks>,
    .layout_keys =
        "`id`, `enabled`, `x`, `y`, `z` or `zIndex` (`zIndex` wins), `angle`, `scaleX`, `scaleY`, `scale` "
        "(both scales, after them), `alpha` (numbers, or interpolation texts for the animatable ones), "
        "`on_kill` (the name of a function of the layer's table, called with the layer and the object when "
        "it is killed)."};

// Wraps SetAnimatableFromScript with a warning for script authors. The warning changes nothing
// about the outcome: the value is passed on either way, and one of the wrong type is ignored
// there.
void SetAnimatableArgument(lua_State* L, int index, InterpolatedFloat* property) {
  // lua_isstring is true for numbers as well, so both accepted kinds pass without a warning. The
  // call site test comes last because it is the one that remembers: asked earlier, it could use up
  // a line's single warning on a valid value.
  if (IsDevMode() && !lua_isstring(L, index) && IsFirstAtCallSite(L, "animatable value")) {
    char position[160], given[96], where[256];
    DescribeArgumentPosition(L, index, position, sizeof position);
    DescribeScriptValue(L, index, given, sizeof given);
    DescribeCallerPosition(L, where, sizeof where);
    ReportWarning(report_source::kGameClass, __LINE__,
                  "%s at %s is %s, so the property keeps its value: an animatable property takes a number, "
                  "or an interpolation text such as \"0=0 1=100\", and ignores anything else (warned once "
                  "for each line, in developer mode)",
                  position, where[0] ? where : "?", given);
  }
  SetAnimatableFromScript(L, index, property);
}

// Sets the property from a number or a text and leaves it untouched for nil, booleans, tables and
// anything else. It gives no warning itself.
void SetAnimatableFromScript(lua_State* L, int index, InterpolatedFloat* property) {
  // A text that Lua can read as a number counts as one, so "12.5" sets 12.5, while "0=0 1=100"
  // falls through to the keyframes. The number test must come first, or numeric texts would be
  // taken for interpolations.
  if (lua_type(L, index) == LUA_TNUMBER || (lua_isstring(L, index) && lua_isnumber(L, index))) {
    property->Set(float(lua_tonumber(L, index)));
  } else if (lua_type(L, index) == LUA_TSTRING) {
    // Only real strings get here, so lua_tostring does not convert the stack value in place, as it
    // would a number.
    property->SetKeyframes(lua_tostring(L, index));
  }
}

}  // namespace brio
