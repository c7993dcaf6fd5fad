// GameClass: the base of every scene object (identity, enabled and dead state, the animatable
// transform and its absolute form, three timers, scheduled script calls), and
// the weak references scene objects keep to one another.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "scene/interpolated_float.h"
#include "script/lua_class.h"

namespace brio {

class GameClass;

// Shared by an object and every weak reference to it; cleared when the object retires, so that
// a reference held across a script callback can tell that the object has gone.
struct LifeToken {
  GameClass* object;
  size_t holders;
};

// A counted hold on a LifeToken, freed with its last holder. The count is a plain one: scene
// objects live on the main thread only, and a locked increment (as a shared pointer's) per
// object visited would make each pass over the scene wait for every object's memory in turn.
class LifeRef {
 public:
  LifeRef() = default;
  explicit LifeRef(GameClass* object) : token_(new LifeToken{object, 1}) {}
  LifeRef(const LifeRef& other) : token_(other.token_) {
    if (token_) ++token_->holders;
  }
  LifeRef(LifeRef&& other) noexcept : token_(std::exchange(other.token_, nullptr)) {}
  LifeRef& operator=(LifeRef other) noexcept {
    std::swap(token_, other.token_);
    return *this;
  }
  ~LifeRef() {
    if (token_ && --token_->holders == 0) delete token_;
  }
  LifeToken* operator->() const { return token_; }
  explicit operator bool() const { return token_ != nullptr; }

 private:
  LifeToken* token_ = nullptr;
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
  LifeRef token_;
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

  GameClass();
  ~GameClass() override;

  virtual void UpdateInterpolations(float dt);
  virtual void Kill();

  void UpdateTimers(float dt);
  void UpdateScheduledCalls(float dt);
  void ComputeAbsoluteTransform();
  // The same under the transform parent `parent`, whose TurnOfChildren() is `turn`.
  void ComputeAbsoluteTransformUnder(const GameClass& parent, ParentTurn turn);
  ParentTurn TurnOfChildren() const;
  // Appends a call of the script method `name` after `interval` seconds (again and again when
  // looping, until the method returns true).
  void ScheduleCall(const std::string& name, float interval, bool loop);

  // The point in this object's local space (unrounded).
  void ToLocalSpace(float px, float py, float* lx, float* ly) const;
  Placement GetPlacement() const;

  // Enabled state with the CppOnEnabled / CppOnDisabled callbacks.
  void SetEnabled(bool enabled);

  // The shared token of this object, for checks across script callbacks.
  const LifeRef& life_token() const { return life_; }
  // Ends the object's script life before its owner frees it: weak references read null and
  // the table's methods fail from here on. Destructors call it first.
  void Retire();

  // Stores the enabled state without the callbacks (what data restores).
  void StoreEnabled(bool enabled);

  // The fields the per-frame passes read of each object come first, grouped by pass: with the
  // script links, what the update checks; then the transform parent and the absolute transform
  // (what the transforms write and drawing reads); then the animatable properties with the rest
  // of what the update reads. A pass over many objects then reads few cache lines of each; what
  // no pass reads follows. (Aligning the class to cache lines read fewer lines still, but the
  // passes ran slower with it.)
 private:
  LifeRef life_;

 public:
  bool enabled = true;  // written through SetEnabled or StoreEnabled only
  bool dead = false;
  CountdownTimer kill_timer, disable_timer;

  float z_index = 0;
  float abs_x = 0, abs_y = 0, abs_angle = 0, abs_scale_x = 1, abs_scale_y = 1, abs_alpha = 1, abs_z_index = 0;
  WeakRef<GameClass> transform_parent;

  InterpolatedFloat x, y, angle, scale_x{1}, scale_y{1}, alpha{1};
  CountdownTimer enable_timer;
  std::vector<ScheduledCall> scheduled_calls;

  std::string id = "game_class";
  HandlerBinding on_kill, on_destroy;

 private:
  uint64_t next_call_serial_ = 1;
};

template <class T>
WeakRef<T>::WeakRef(T* object) : token_(object ? object->life_token() : LifeRef()) {}

// A count that moves on whenever an object's enabled state changes or an entity changes its tree
// parent or is deleted: answers derived from them (whether an entity's whole branch is enabled)
// are kept until it moves on.
namespace detail {
inline uint64_t tree_state_version = 1;
}  // namespace detail
inline uint64_t TreeStateVersion() { return detail::tree_state_version; }
inline void NoteTreeStateChange() { ++detail::tree_state_version; }

// True while the object behind the token has not retired.
inline bool IsAlive(const LifeRef& token) { return token->object != nullptr; }

// Retires the object (after its on_destroy callback, when it defines one) and frees it: the
// one way owners delete scene objects they own.
void DestroyObject(GameClass* object);

// Calls the object's script method `name` (self only) when its table defines one.
void CallIfDefined(GameClass* object, const char* name);

// Ids that a "prefix*" pattern keeps: everything when the pattern has no "*".
bool MatchesIdPattern(const std::string& id, const char* pattern);

// The first living object with that id, or null.
template <class T>
T* FindLivingById(const std::vector<T*>& objects, const char* name) {
  for (T* object : objects) {
    if (!object->dead && object->id == name) return object;
  }
  return nullptr;
}

}  // namespace brio
