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

float RoundHalfUp(float value) { return std::floor(value + 0.5f); }

void ReadGameClassLayout(GameClass& self, lua_State* L) {
  if (const char* text = GetStringField(L, "id")) self.id = text;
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
  ReadLayoutHandler(L, "on_kill", &self.on_kill);
}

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

void FindGameClassCallbacks(GameClass& self, lua_State*) {
  self.on_kill.has_method = HasLuaFunction(&self, "on_kill");
  self.on_destroy.has_method = HasLuaFunction(&self, "on_destroy");
}

// Both work on the table argument pushed on top, level by level from GameClass down to the
// class the object was made as.
int GameClassCppSerialize(GameClass& self, lua_State* L) {
  lua_pushvalue(L, 2);
  WriteLayout(self, *LiveObjectClassAt(L, 1), L);
  lua_pop(L, 1);
  return 0;
}

int GameClassCppDeserialize(GameClass& self, lua_State* L) {
  lua_pushvalue(L, 2);
  ReadLayout(self, *LiveObjectClassAt(L, 1), L);
  lua_pop(L, 1);
  return 0;
}

int GameClassCppDeserializeEnd(GameClass& self, lua_State* L) {
  FindScriptCallbacks(self, *LiveObjectClassAt(L, 1), L);
  return 0;
}

int GameClassSetEnabled(GameClass& self, lua_State* L) {
  self.SetEnabled(CheckBoolArgument(L));
  return 0;
}

int GameClassKill(GameClass& self, lua_State*) {
  self.Kill();
  return 0;
}

int GameClassScheduleCall(GameClass& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  float interval = CheckNumberArgument(L, 3);
  self.ScheduleCall(name, interval, OptFlagArgument(L, 4, false));
  return 0;
}

int GameClassRescheduleCall(GameClass& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  float interval = CheckNumberArgument(L, 3);
  if (interval <= 0) return 0;
  for (ScheduledCall& call : self.scheduled_calls) {
    if (call.function_name == name) call.interval = interval;
  }
  return 0;
}

int GameClassScheduledCallTime(GameClass& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  for (const ScheduledCall& call : self.scheduled_calls) {
    if (call.function_name == name) return PushNumber(L, call.interval);
  }
  return PushNumber(L, 0);
}

int GameClassCancelScheduledCall(GameClass& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  std::erase_if(self.scheduled_calls,
                [name](const ScheduledCall& call) { return call.function_name == name; });
  return 0;
}

int GameClassCancelAllScheduledCalls(GameClass& self, lua_State*) {
  self.scheduled_calls.clear();
  return 0;
}

int GameClassListScheduledCalls(GameClass& self, lua_State* L) {
  lua_createtable(L, int(self.scheduled_calls.size()), 0);
  int index = 1;
  for (const ScheduledCall& call : self.scheduled_calls) {
    lua_createtable(L, 0, 4);
    WriteLayoutString(L, "function_name", call.function_name.c_str());
    WriteLayoutNumber(L, "time_left", call.interval - call.elapsed);
    WriteLayoutBool(L, "loop", call.loop);
    WriteLayoutNumber(L, "total_time", call.interval);
    lua_rawseti(L, -2, index++);
  }
  return 1;
}

int GameClassMouseXY(GameClass& self, lua_State* L) {
  SceneMouse mouse = CurrentMouse();
  float lx, ly;
  self.ToLocalSpace(mouse.x, mouse.y, &lx, &ly);
  return PushNumber(L, RoundHalfUp(lx)) + PushNumber(L, RoundHalfUp(ly));
}

int GameClassChangeCoordinateSpaceOf(GameClass& self, lua_State* L) {
  const ScriptClassInfo* made_as = nullptr;
  if (ObjectStateAt(L, 2, &made_as) == ObjectState::kDeleted) {
    for (float value : {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}) PushNumber(L, value);
    return 5;
  }
  auto* other = ObjectFromArgument<GameClass>(L);
  Placement mine = self.GetPlacement();
  Placement theirs = other->GetPlacement();
  float lx, ly;
  self.ToLocalSpace(theirs.x, theirs.y, &lx, &ly);
  for (float value : {RoundHalfUp(lx), RoundHalfUp(ly), theirs.scale_x / mine.scale_x,
                      theirs.scale_y / mine.scale_y, theirs.angle - mine.angle}) {
    PushNumber(L, value);
  }
  return 5;
}

// The three countdown timers.
template <CountdownTimer GameClass::*Timer>
int StartTimer(GameClass& self, lua_State* L) {
  float time = CheckNumberArgument(L, 2);
  (self.*Timer).active = true;
  (self.*Timer).remaining = time;
  return 0;
}

template <CountdownTimer GameClass::*Timer>
int IsTimerActive(GameClass& self, lua_State* L) {
  return PushBool(L, (self.*Timer).active);
}

template <CountdownTimer GameClass::*Timer>
int TimerRemaining(GameClass& self, lua_State* L) {
  return PushNumber(L, (self.*Timer).remaining);
}

int GameClassCancelAllTimers(GameClass& self, lua_State*) {
  self.kill_timer.active = self.disable_timer.active = self.enable_timer.active = false;
  return 0;
}

// The animatable properties: set as SetAnimatableArgument says, read as their current value.
template <InterpolatedFloat GameClass::*Property>
int SetAnimatable(GameClass& self, lua_State* L) {
  SetAnimatableArgument(L, 2, &(self.*Property));
  return 0;
}

template <InterpolatedFloat GameClass::*Property>
int IsInterpolating(GameClass& self, lua_State* L) {
  return PushBool(L, (self.*Property).interpolating());
}

int GameClassSetScale(GameClass& self, lua_State* L) {
  SetAnimatableArgument(L, 2, &self.scale_x);
  SetAnimatableArgument(L, 2, &self.scale_y);
  return 0;
}

int GameClassSetXY(GameClass& self, lua_State* L) {
  SetAnimatableArgument(L, 2, &self.x);
  SetAnimatableArgument(L, 3, &self.y);
  return 0;
}

int GameClassSetXYZ(GameClass& self, lua_State* L) {
  float z = CheckNumberArgument(L, 4);
  SetAnimatableArgument(L, 2, &self.x);
  SetAnimatableArgument(L, 3, &self.y);
  self.z_index = z;
  return 0;
}

int GameClassXY(GameClass& self, lua_State* L) {
  return PushNumber(L, self.x.value()) + PushNumber(L, self.y.value());
}
int GameClassXYZ(GameClass& self, lua_State* L) { return GameClassXY(self, L) + PushNumber(L, self.z_index); }
int GameClassXYAbs(GameClass& self, lua_State* L) {
  return PushNumber(L, self.abs_x) + PushNumber(L, self.abs_y);
}
// The local zIndex, not the absolute one, as games expect.
int GameClassXYZAbs(GameClass& self, lua_State* L) {
  return GameClassXYAbs(self, L) + PushNumber(L, self.z_index);
}

constexpr auto kGameClassMethods = std::to_array<ScriptMethod>({
    {"CppSerialize", Method<&GameClassCppSerialize>},
    {"CppDeserialize", Method<&GameClassCppDeserialize>},
    {"CppDeserializeEnd", Method<&GameClassCppDeserializeEnd>},
    {"SetId", FieldSetter<&GameClass::id>},
    {"Id", FieldGetter<&GameClass::id>},
    {"SetEnabled", Method<&GameClassSetEnabled>},
    {"IsEnabled", FieldGetter<&GameClass::enabled>},
    {"IsDead", FieldGetter<&GameClass::dead>},
    {"Kill", Method<&GameClassKill>},
    {"ScheduleCall", Method<&GameClassScheduleCall>},
    {"RescheduleCall", Method<&GameClassRescheduleCall>},
    {"ScheduledCallTime", Method<&GameClassScheduledCallTime>},
    {"CancelScheduledCall", Method<&GameClassCancelScheduledCall>},
    {"CancelAllScheduledCalls", Method<&GameClassCancelAllScheduledCalls>},
    {"ListScheduledCalls", Method<&GameClassListScheduledCalls>},
    {"MouseXY", Method<&GameClassMouseXY>},
    {"ChangeCoordinateSpaceOf", Method<&GameClassChangeCoordinateSpaceOf>},
    {"SetKillTimer", Method<&StartTimer<&GameClass::kill_timer>>},
    {"SetDisableTimer", Method<&StartTimer<&GameClass::disable_timer>>},
    {"SetEnableTimer", Method<&StartTimer<&GameClass::enable_timer>>},
    {"AutoKill", Method<&IsTimerActive<&GameClass::kill_timer>>},
    {"AutoDisable", Method<&IsTimerActive<&GameClass::disable_timer>>},
    {"AutoEnable", Method<&IsTimerActive<&GameClass::enable_timer>>},
    {"GetKillTimer", Method<&TimerRemaining<&GameClass::kill_timer>>},
    {"GetDisableTimer", Method<&TimerRemaining<&GameClass::disable_timer>>},
    {"GetEnableTimer", Method<&TimerRemaining<&GameClass::enable_timer>>},
    {"CancelAllTimers", Method<&GameClassCancelAllTimers>},
    {"SetX", Method<&SetAnimatable<&GameClass::x>>},
    {"SetY", Method<&SetAnimatable<&GameClass::y>>},
    {"SetAngle", Method<&SetAnimatable<&GameClass::angle>>},
    {"SetScaleX", Method<&SetAnimatable<&GameClass::scale_x>>},
    {"SetScaleY", Method<&SetAnimatable<&GameClass::scale_y>>},
    {"SetAlpha", Method<&SetAnimatable<&GameClass::alpha>>},
    {"SetScale", Method<&GameClassSetScale>},
    {"SetXY", Method<&GameClassSetXY>},
    {"SetXYZ", Method<&GameClassSetXYZ>},
    {"SetZIndex", FieldSetter<&GameClass::z_index>},
    {"X", FieldGetter<&GameClass::x>},
    {"Y", FieldGetter<&GameClass::y>},
    {"Angle", FieldGetter<&GameClass::angle>},
    {"ScaleX", FieldGetter<&GameClass::scale_x>},
    {"ScaleY", FieldGetter<&GameClass::scale_y>},
    {"Alpha", FieldGetter<&GameClass::alpha>},
    {"ZIndex", FieldGetter<&GameClass::z_index>},
    {"XY", Method<&GameClassXY>},
    {"XYZ", Method<&GameClassXYZ>},
    {"XAbs", FieldGetter<&GameClass::abs_x>},
    {"YAbs", FieldGetter<&GameClass::abs_y>},
    {"AngleAbs", FieldGetter<&GameClass::abs_angle>},
    {"ScaleXAbs", FieldGetter<&GameClass::abs_scale_x>},
    {"ScaleYAbs", FieldGetter<&GameClass::abs_scale_y>},
    {"ZIndexAbs", FieldGetter<&GameClass::abs_z_index>},
    {"XYAbs", Method<&GameClassXYAbs>},
    {"XYZAbs", Method<&GameClassXYZAbs>},
    {"IsXInterpolating", Method<&IsInterpolating<&GameClass::x>>},
    {"IsYInterpolating", Method<&IsInterpolating<&GameClass::y>>},
    {"IsAngleInterpolating", Method<&IsInterpolating<&GameClass::angle>>},
    {"IsScaleXInterpolating", Method<&IsInterpolating<&GameClass::scale_x>>},
    {"IsScaleYInterpolating", Method<&IsInterpolating<&GameClass::scale_y>>},
    {"IsAlphaInterpolating", Method<&IsInterpolating<&GameClass::alpha>>},
});

}  // namespace

const ScriptClassInfo GameClass::kScriptClass{.name = "GameClass",
                                              .base = &LuaClass::kScriptClass,
                                              .methods = kGameClassMethods,
                                              .read_layout = LayoutHook<&ReadGameClassLayout>,
                                              .write_layout = LayoutHook<&WriteGameClassLayout>,
                                              .find_callbacks = LayoutHook<&FindGameClassCallbacks>};

void SetAnimatableArgument(lua_State* L, int index, InterpolatedFloat* property) {
  if (IsDevMode() && !lua_isstring(L, index) && IsFirstAtCallSite(L, "animatable value")) {
    char position[160], given[96], where[256];
    DescribeArgumentPosition(L, index, position, sizeof position);
    DescribeScriptValue(L, index, given, sizeof given);
    DescribeCallerPosition(L, where, sizeof where);
    ReportWarning(report_source::kGameClass, __LINE__,
                  "%s at %s is %s, so the property keeps its value: an animatable property takes a "
                  "number, or an interpolation text such as \"0=0 1=100\", and ignores anything else "
                  "(warned once for each line, in developer mode)",
                  position, where[0] ? where : "?", given);
  }
  SetAnimatableFromScript(L, index, property);
}

void SetAnimatableFromScript(lua_State* L, int index, InterpolatedFloat* property) {
  if (lua_type(L, index) == LUA_TNUMBER || (lua_isstring(L, index) && lua_isnumber(L, index))) {
    property->Set(float(lua_tonumber(L, index)));
  } else if (lua_type(L, index) == LUA_TSTRING) {
    property->SetKeyframes(lua_tostring(L, index));
  }
}

}  // namespace brio
