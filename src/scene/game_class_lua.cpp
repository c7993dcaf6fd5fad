// The script methods of GameClass, inherited by every scene class.
#include <cmath>

#include "scene/game_class.h"
#include "scene/scene_input.h"
#include "scene/scene_lua_helpers.h"
#include "script/script_arguments.h"

namespace brio {
namespace {

float RoundHalfUp(float value) { return std::floor(value + 0.5f); }

void StartTimer(lua_State* L, CountdownTimer* timer) {
  float time = CheckNumberArgument(L, 2);
  timer->active = true;
  timer->remaining = time;
}

const ScriptMethod<GameClass> kGameClassMethods[] = {
    {"CppSerialize", &GameClass::LuaCppSerialize},
    {"CppDeserialize", &GameClass::LuaCppDeserialize},
    {"CppDeserializeEnd", &GameClass::LuaCppDeserializeEnd},
    {"SetId", &GameClass::LuaSetId},
    {"Id", &GameClass::LuaId},
    {"SetEnabled", &GameClass::LuaSetEnabled},
    {"IsEnabled", &GameClass::LuaIsEnabled},
    {"IsDead", &GameClass::LuaIsDead},
    {"Kill", &GameClass::LuaKill},
    {"ScheduleCall", &GameClass::LuaScheduleCall},
    {"RescheduleCall", &GameClass::LuaRescheduleCall},
    {"ScheduledCallTime", &GameClass::LuaScheduledCallTime},
    {"CancelScheduledCall", &GameClass::LuaCancelScheduledCall},
    {"CancelAllScheduledCalls", &GameClass::LuaCancelAllScheduledCalls},
    {"ListScheduledCalls", &GameClass::LuaListScheduledCalls},
    {"MouseXY", &GameClass::LuaMouseXY},
    {"ChangeCoordinateSpaceOf", &GameClass::LuaChangeCoordinateSpaceOf},
    {"SetKillTimer", &GameClass::LuaSetKillTimer},
    {"SetDisableTimer", &GameClass::LuaSetDisableTimer},
    {"SetEnableTimer", &GameClass::LuaSetEnableTimer},
    {"AutoKill", &GameClass::LuaAutoKill},
    {"AutoDisable", &GameClass::LuaAutoDisable},
    {"AutoEnable", &GameClass::LuaAutoEnable},
    {"GetKillTimer", &GameClass::LuaGetKillTimer},
    {"GetDisableTimer", &GameClass::LuaGetDisableTimer},
    {"GetEnableTimer", &GameClass::LuaGetEnableTimer},
    {"CancelAllTimers", &GameClass::LuaCancelAllTimers},
    {"SetX", &GameClass::LuaSetX},
    {"SetY", &GameClass::LuaSetY},
    {"SetAngle", &GameClass::LuaSetAngle},
    {"SetScaleX", &GameClass::LuaSetScaleX},
    {"SetScaleY", &GameClass::LuaSetScaleY},
    {"SetAlpha", &GameClass::LuaSetAlpha},
    {"SetScale", &GameClass::LuaSetScale},
    {"SetXY", &GameClass::LuaSetXY},
    {"SetXYZ", &GameClass::LuaSetXYZ},
    {"SetZIndex", &GameClass::LuaSetZIndex},
    {"X", &GameClass::LuaX},
    {"Y", &GameClass::LuaY},
    {"Angle", &GameClass::LuaAngle},
    {"ScaleX", &GameClass::LuaScaleX},
    {"ScaleY", &GameClass::LuaScaleY},
    {"Alpha", &GameClass::LuaAlpha},
    {"ZIndex", &GameClass::LuaZIndex},
    {"XY", &GameClass::LuaXY},
    {"XYZ", &GameClass::LuaXYZ},
    {"XAbs", &GameClass::LuaXAbs},
    {"YAbs", &GameClass::LuaYAbs},
    {"AngleAbs", &GameClass::LuaAngleAbs},
    {"ScaleXAbs", &GameClass::LuaScaleXAbs},
    {"ScaleYAbs", &GameClass::LuaScaleYAbs},
    {"ZIndexAbs", &GameClass::LuaZIndexAbs},
    {"XYAbs", &GameClass::LuaXYAbs},
    {"XYZAbs", &GameClass::LuaXYZAbs},
    {"IsXInterpolating", &GameClass::LuaIsXInterpolating},
    {"IsYInterpolating", &GameClass::LuaIsYInterpolating},
    {"IsAngleInterpolating", &GameClass::LuaIsAngleInterpolating},
    {"IsScaleXInterpolating", &GameClass::LuaIsScaleXInterpolating},
    {"IsScaleYInterpolating", &GameClass::LuaIsScaleYInterpolating},
    {"IsAlphaInterpolating", &GameClass::LuaIsAlphaInterpolating},
};

}  // namespace

const std::span<const ScriptMethod<GameClass>> GameClass::kScriptMethods = kGameClassMethods;

// Both work on the table argument pushed on top, where the virtual operations expect it.
int GameClass::LuaCppSerialize(lua_State* L) {
  lua_pushvalue(L, 2);
  Serialize(L);
  lua_pop(L, 1);
  return 0;
}

int GameClass::LuaCppDeserialize(lua_State* L) {
  lua_pushvalue(L, 2);
  Deserialize(L);
  lua_pop(L, 1);
  return 0;
}

int GameClass::LuaCppDeserializeEnd(lua_State* L) {
  DeserializeEnd();
  return 0;
}

int GameClass::LuaSetId(lua_State* L) {
  id = CheckStringArgument(L, 2);
  return 0;
}

int GameClass::LuaId(lua_State* L) {
  lua_pushstring(L, id.c_str());
  return 1;
}

int GameClass::LuaSetEnabled(lua_State* L) {
  SetEnabled(CheckBoolArgument(L));
  return 0;
}

int GameClass::LuaIsEnabled(lua_State* L) { return PushBool(L, enabled); }
int GameClass::LuaIsDead(lua_State* L) { return PushBool(L, dead); }

int GameClass::LuaKill(lua_State* L) {
  Kill();
  return 0;
}

int GameClass::LuaScheduleCall(lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  float interval = CheckNumberArgument(L, 3);
  bool loop = lua_isboolean(L, 4) && lua_toboolean(L, 4);
  scheduled_calls.push_back({0, interval, name, loop, next_call_serial_++});
  return 0;
}

int GameClass::LuaRescheduleCall(lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  float interval = CheckNumberArgument(L, 3);
  if (interval <= 0) return 0;
  for (ScheduledCall& call : scheduled_calls) {
    if (call.function_name == name) call.interval = interval;
  }
  return 0;
}

int GameClass::LuaScheduledCallTime(lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  for (const ScheduledCall& call : scheduled_calls) {
    if (call.function_name == name) return PushNumber(L, call.interval);
  }
  return PushNumber(L, 0);
}

int GameClass::LuaCancelScheduledCall(lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  std::erase_if(scheduled_calls, [name](const ScheduledCall& call) { return call.function_name == name; });
  return 0;
}

int GameClass::LuaCancelAllScheduledCalls(lua_State* L) {
  scheduled_calls.clear();
  return 0;
}

int GameClass::LuaListScheduledCalls(lua_State* L) {
  lua_createtable(L, int(scheduled_calls.size()), 0);
  int index = 1;
  for (const ScheduledCall& call : scheduled_calls) {
    lua_createtable(L, 0, 4);
    lua_pushstring(L, call.function_name.c_str());
    lua_setfield(L, -2, "function_name");
    lua_pushnumber(L, call.interval - call.elapsed);
    lua_setfield(L, -2, "time_left");
    lua_pushboolean(L, call.loop);
    lua_setfield(L, -2, "loop");
    lua_pushnumber(L, call.interval);
    lua_setfield(L, -2, "total_time");
    lua_rawseti(L, -2, index++);
  }
  return 1;
}

int GameClass::LuaMouseXY(lua_State* L) {
  SceneMouse mouse = CurrentMouse();
  float lx, ly;
  ToLocalSpace(mouse.x, mouse.y, &lx, &ly);
  lua_pushnumber(L, RoundHalfUp(lx));
  lua_pushnumber(L, RoundHalfUp(ly));
  return 2;
}

// A table whose engine object was deleted holds the number 0 at t[0].
static bool IsDeletedObjectTable(lua_State* L, int index) {
  if (!lua_istable(L, index)) return false;
  lua_rawgeti(L, index, 0);
  bool deleted = lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) == 0;
  lua_pop(L, 1);
  return deleted;
}

int GameClass::LuaChangeCoordinateSpaceOf(lua_State* L) {
  if (IsDeletedObjectTable(L, 2)) {
    for (float value : {0.0f, 0.0f, 1.0f, 1.0f, 0.0f}) PushNumber(L, value);
    return 5;
  }
  auto* other = ObjectFromArgument<GameClass>(L);
  Placement mine = GetPlacement();
  Placement theirs = other->GetPlacement();
  float lx, ly;
  ToLocalSpace(theirs.x, theirs.y, &lx, &ly);
  lua_pushnumber(L, RoundHalfUp(lx));
  lua_pushnumber(L, RoundHalfUp(ly));
  lua_pushnumber(L, theirs.scale_x / mine.scale_x);
  lua_pushnumber(L, theirs.scale_y / mine.scale_y);
  lua_pushnumber(L, theirs.angle - mine.angle);
  return 5;
}

int GameClass::LuaSetKillTimer(lua_State* L) {
  StartTimer(L, &kill_timer);
  return 0;
}

int GameClass::LuaSetDisableTimer(lua_State* L) {
  StartTimer(L, &disable_timer);
  return 0;
}

int GameClass::LuaSetEnableTimer(lua_State* L) {
  StartTimer(L, &enable_timer);
  return 0;
}

int GameClass::LuaAutoKill(lua_State* L) { return PushBool(L, kill_timer.active); }
int GameClass::LuaAutoDisable(lua_State* L) { return PushBool(L, disable_timer.active); }
int GameClass::LuaAutoEnable(lua_State* L) { return PushBool(L, enable_timer.active); }
int GameClass::LuaGetKillTimer(lua_State* L) { return PushNumber(L, kill_timer.remaining); }
int GameClass::LuaGetDisableTimer(lua_State* L) { return PushNumber(L, disable_timer.remaining); }
int GameClass::LuaGetEnableTimer(lua_State* L) { return PushNumber(L, enable_timer.remaining); }

int GameClass::LuaCancelAllTimers(lua_State* L) {
  kill_timer.active = disable_timer.active = enable_timer.active = false;
  return 0;
}

int GameClass::LuaSetX(lua_State* L) {
  SetAnimatableFromScript(L, 2, &x);
  return 0;
}

int GameClass::LuaSetY(lua_State* L) {
  SetAnimatableFromScript(L, 2, &y);
  return 0;
}

int GameClass::LuaSetAngle(lua_State* L) {
  SetAnimatableFromScript(L, 2, &angle);
  return 0;
}

int GameClass::LuaSetScaleX(lua_State* L) {
  SetAnimatableFromScript(L, 2, &scale_x);
  return 0;
}

int GameClass::LuaSetScaleY(lua_State* L) {
  SetAnimatableFromScript(L, 2, &scale_y);
  return 0;
}

int GameClass::LuaSetAlpha(lua_State* L) {
  SetAnimatableFromScript(L, 2, &alpha);
  return 0;
}

int GameClass::LuaSetScale(lua_State* L) {
  SetAnimatableFromScript(L, 2, &scale_x);
  SetAnimatableFromScript(L, 2, &scale_y);
  return 0;
}

int GameClass::LuaSetXY(lua_State* L) {
  SetAnimatableFromScript(L, 2, &x);
  SetAnimatableFromScript(L, 3, &y);
  return 0;
}

int GameClass::LuaSetXYZ(lua_State* L) {
  float z = CheckNumberArgument(L, 4);
  SetAnimatableFromScript(L, 2, &x);
  SetAnimatableFromScript(L, 3, &y);
  z_index = z;
  return 0;
}

int GameClass::LuaSetZIndex(lua_State* L) {
  z_index = CheckNumberArgument(L, 2);
  return 0;
}

int GameClass::LuaX(lua_State* L) { return PushNumber(L, x.value()); }
int GameClass::LuaY(lua_State* L) { return PushNumber(L, y.value()); }
int GameClass::LuaAngle(lua_State* L) { return PushNumber(L, angle.value()); }
int GameClass::LuaScaleX(lua_State* L) { return PushNumber(L, scale_x.value()); }
int GameClass::LuaScaleY(lua_State* L) { return PushNumber(L, scale_y.value()); }
int GameClass::LuaAlpha(lua_State* L) { return PushNumber(L, alpha.value()); }
int GameClass::LuaZIndex(lua_State* L) { return PushNumber(L, z_index); }

int GameClass::LuaXY(lua_State* L) {
  PushNumber(L, x.value());
  return 1 + PushNumber(L, y.value());
}

int GameClass::LuaXYZ(lua_State* L) { return LuaXY(L) + PushNumber(L, z_index); }

int GameClass::LuaXAbs(lua_State* L) { return PushNumber(L, abs_x); }
int GameClass::LuaYAbs(lua_State* L) { return PushNumber(L, abs_y); }
int GameClass::LuaAngleAbs(lua_State* L) { return PushNumber(L, abs_angle); }
int GameClass::LuaScaleXAbs(lua_State* L) { return PushNumber(L, abs_scale_x); }
int GameClass::LuaScaleYAbs(lua_State* L) { return PushNumber(L, abs_scale_y); }
int GameClass::LuaZIndexAbs(lua_State* L) { return PushNumber(L, abs_z_index); }

int GameClass::LuaXYAbs(lua_State* L) {
  PushNumber(L, abs_x);
  return 1 + PushNumber(L, abs_y);
}

int GameClass::LuaXYZAbs(lua_State* L) { return LuaXYAbs(L) + PushNumber(L, z_index); }

int GameClass::LuaIsXInterpolating(lua_State* L) { return PushBool(L, x.interpolating()); }
int GameClass::LuaIsYInterpolating(lua_State* L) { return PushBool(L, y.interpolating()); }
int GameClass::LuaIsAngleInterpolating(lua_State* L) { return PushBool(L, angle.interpolating()); }
int GameClass::LuaIsScaleXInterpolating(lua_State* L) { return PushBool(L, scale_x.interpolating()); }
int GameClass::LuaIsScaleYInterpolating(lua_State* L) { return PushBool(L, scale_y.interpolating()); }
int GameClass::LuaIsAlphaInterpolating(lua_State* L) { return PushBool(L, alpha.interpolating()); }

}  // namespace brio
