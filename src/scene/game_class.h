// GameClass: the base of every scene object (identity, enabled and dead state, the animatable
// transform and its absolute form, three timers, scheduled script calls, serialisation), and
// the weak references scene objects keep to one another.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "scene/interpolated_float.h"
#include "script/lua_class.h"
#include "script/script_class.h"

namespace brio {

class GameClass;

// Shared by an object and every weak reference to it; cleared when the object retires, so that
// a reference held across a script callback can tell that the object has gone.
struct LifeToken {
  GameClass* object;
};

// A non-owning reference to a scene object that reads as null once the object is gone.
template <class T>
class WeakRef {
 public:
  WeakRef() = default;
  WeakRef(T* object);  // NOLINT: references are made from plain pointers everywhere
  T* get() const { return token_ && token_->object ? static_cast<T*>(token_->object) : nullptr; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }

 private:
  std::shared_ptr<LifeToken> token_;
};

// The optional handler of an event: a method of the object's own table and/or a function of
// the owning layer's table named by the object's data.
struct HandlerBinding {
  bool has_method = false;
  bool has_layer_function = false;
  std::string layer_function;
};

struct ScheduledCall {
  float elapsed = 0;
  float interval = 0;
  std::string function_name;
  bool loop = false;
  uint64_t serial = 0;  // tells an entry apart while its list changes under a script call
};

struct CountdownTimer {
  bool active = false;
  float remaining = 0;
};

// Absolute placement of an object, or its local one when it has no transform parent.
struct Placement {
  float x, y, angle, scale_x, scale_y;
};

// The sine and cosine of the turn a transform parent gives its children: −(its absolute angle).
// Computed once per parent, shared by all its children.
struct ParentTurn {
  float sin, cos;
};

class GameClass : public LuaClass {
 public:
  static const ScriptClassInfo kScriptClass;
  static const std::span<const ScriptMethod<GameClass>> kScriptMethods;

  GameClass();
  ~GameClass() override;
  void RegisterMethods(lua_State* L) override;

  virtual void Deserialize(lua_State* L);
  virtual void Serialize(lua_State* L);
  virtual bool DeserializeEnd();
  virtual void UpdateInterpolations(float dt);
  virtual void Kill();

  void UpdateTimers(float dt);
  void UpdateScheduledCalls(float dt);
  void ComputeAbsoluteTransform();
  // The same under the transform parent `parent`, whose TurnOfChildren() is `turn`.
  void ComputeAbsoluteTransformUnder(const GameClass& parent, ParentTurn turn);
  ParentTurn TurnOfChildren() const;

  // The point in this object's local space (unrounded).
  void ToLocalSpace(float px, float py, float* lx, float* ly) const;
  Placement GetPlacement() const;

  // Enabled state with the CppOnEnabled / CppOnDisabled callbacks.
  void SetEnabled(bool enabled);

  // The shared token of this object, for checks across script callbacks.
  const std::shared_ptr<LifeToken>& life_token() const { return life_; }
  // Ends the object's script life before its owner frees it: weak references read null and
  // the table's methods fail from here on. Destructors call it first.
  void Retire();

  // Stores the enabled state without the callbacks (what data restores).
  void StoreEnabled(bool enabled);

  std::string id = "game_class";
  bool enabled = true;  // written through SetEnabled or StoreEnabled only
  bool dead = false;
  HandlerBinding on_kill, on_destroy;
  InterpolatedFloat x, y, angle, scale_x{1}, scale_y{1}, alpha{1};
  float z_index = 0;
  float abs_x = 0, abs_y = 0, abs_angle = 0, abs_scale_x = 1, abs_scale_y = 1, abs_alpha = 1, abs_z_index = 0;
  WeakRef<GameClass> transform_parent;
  CountdownTimer kill_timer, disable_timer, enable_timer;
  std::vector<ScheduledCall> scheduled_calls;

  int LuaCppSerialize(lua_State* L);
  int LuaCppDeserialize(lua_State* L);
  int LuaCppDeserializeEnd(lua_State* L);
  int LuaSetId(lua_State* L);
  int LuaId(lua_State* L);
  int LuaSetEnabled(lua_State* L);
  int LuaIsEnabled(lua_State* L);
  int LuaIsDead(lua_State* L);
  int LuaKill(lua_State* L);
  int LuaScheduleCall(lua_State* L);
  int LuaRescheduleCall(lua_State* L);
  int LuaScheduledCallTime(lua_State* L);
  int LuaCancelScheduledCall(lua_State* L);
  int LuaCancelAllScheduledCalls(lua_State* L);
  int LuaListScheduledCalls(lua_State* L);
  int LuaMouseXY(lua_State* L);
  int LuaChangeCoordinateSpaceOf(lua_State* L);
  int LuaSetKillTimer(lua_State* L);
  int LuaSetDisableTimer(lua_State* L);
  int LuaSetEnableTimer(lua_State* L);
  int LuaAutoKill(lua_State* L);
  int LuaAutoDisable(lua_State* L);
  int LuaAutoEnable(lua_State* L);
  int LuaGetKillTimer(lua_State* L);
  int LuaGetDisableTimer(lua_State* L);
  int LuaGetEnableTimer(lua_State* L);
  int LuaCancelAllTimers(lua_State* L);
  int LuaSetX(lua_State* L);
  int LuaSetY(lua_State* L);
  int LuaSetAngle(lua_State* L);
  int LuaSetScaleX(lua_State* L);
  int LuaSetScaleY(lua_State* L);
  int LuaSetAlpha(lua_State* L);
  int LuaSetScale(lua_State* L);
  int LuaSetXY(lua_State* L);
  int LuaSetXYZ(lua_State* L);
  int LuaSetZIndex(lua_State* L);
  int LuaX(lua_State* L);
  int LuaY(lua_State* L);
  int LuaAngle(lua_State* L);
  int LuaScaleX(lua_State* L);
  int LuaScaleY(lua_State* L);
  int LuaAlpha(lua_State* L);
  int LuaZIndex(lua_State* L);
  int LuaXY(lua_State* L);
  int LuaXYZ(lua_State* L);
  int LuaXAbs(lua_State* L);
  int LuaYAbs(lua_State* L);
  int LuaAngleAbs(lua_State* L);
  int LuaScaleXAbs(lua_State* L);
  int LuaScaleYAbs(lua_State* L);
  int LuaZIndexAbs(lua_State* L);
  int LuaXYAbs(lua_State* L);
  int LuaXYZAbs(lua_State* L);
  int LuaIsXInterpolating(lua_State* L);
  int LuaIsYInterpolating(lua_State* L);
  int LuaIsAngleInterpolating(lua_State* L);
  int LuaIsScaleXInterpolating(lua_State* L);
  int LuaIsScaleYInterpolating(lua_State* L);
  int LuaIsAlphaInterpolating(lua_State* L);

 private:
  // Calls the scheduled function with self; true when it returned the boolean true.
  bool CallScheduledFunction(const std::string& name);

  std::shared_ptr<LifeToken> life_;
  uint64_t next_call_serial_ = 1;
};

template <class T>
WeakRef<T>::WeakRef(T* object) : token_(object ? object->life_token() : nullptr) {}

// A count that moves on whenever an object's enabled state changes or an entity changes its tree
// parent or is deleted: answers derived from them (whether an entity's whole branch is enabled)
// are kept until it moves on.
namespace detail {
inline uint64_t tree_state_version = 1;
}  // namespace detail
inline uint64_t TreeStateVersion() { return detail::tree_state_version; }
inline void NoteTreeStateChange() { ++detail::tree_state_version; }

// True while the object behind the token has not retired.
inline bool IsAlive(const std::shared_ptr<LifeToken>& token) { return token->object != nullptr; }

// Retires the object (after its on_destroy callback, when it defines one) and frees it: the
// one way owners delete scene objects they own.
void DestroyObject(GameClass* object);

// Sets an animatable property from the script value at `index`: a number (or numeric string)
// sets the value, another string is a keyframe text, anything else changes nothing.
void SetAnimatableFromScript(lua_State* L, int index, InterpolatedFloat* property);

// Calls the object's script method `name` (self only) when its table defines one.
void CallIfDefined(GameClass* object, const char* name);

// Calls the function `name` of `owner`'s table with (owner's table, argument's table).
void CallHandlerFunction(GameClass* owner, const std::string& name, GameClass* argument);

// Takes ownership of the engine table at stack `index` for `object`: disowned and bound.
void AdoptObjectAt(lua_State* L, int index, GameClass* object);

// Ids that a "prefix*" pattern keeps: everything when the pattern has no "*".
bool MatchesIdPattern(const std::string& id, const char* pattern);

}  // namespace brio
