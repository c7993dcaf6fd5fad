// GameClass: transforms, timers, scheduled calls, and the ownership helpers
// shared by the scene classes.
#include "scene/game_class.h"

#include "base/report_sources.h"

#include <cmath>
#include <cstring>

namespace brio {
namespace {

// The scene keeps angles in degrees; they are multiplied by this only on their way into sin and
// cos.
constexpr float kDegreesToRadians = 0.017453292f;

// Where a failing scheduled call is reported from; the origin is a user-visible text too.
constexpr ScriptCallSite kScheduledCallSite{"GameClass::UpdateScheduledCalls", report_source::kGameClass,
                                            report_source::kScheduledCallLine};

}  // namespace

GameClass::GameClass() : life_(this) {}

GameClass::~GameClass() { Retire(); }

// Clears the shared token, so all WeakRefs and LifeRefs see the object as gone while the token
// itself lives on with its last holder. It runs twice for an object freed through DestroyObject,
// there and again in the destructor.
void GameClass::Retire() {
  life_->object = nullptr;
  Unbind(this);
}

void GameClass::UpdateInterpolations(float dt) {
  for (InterpolatedFloat* property : {&x, &y, &angle, &scale_x, &scale_y, &alpha}) {
    property->Advance(dt);
  }
}

void GameClass::Kill() { dead = true; }

void GameClass::SetEnabled(bool value) {
  if (value == enabled) return;
  // The new state is stored before the callback runs, so the script already reads it; nothing here
  // touches the object after the callback, which may free it.
  StoreEnabled(value);
  CallIfDefined(this, enabled ? "CppOnEnabled" : "CppOnDisabled");
}

void GameClass::StoreEnabled(bool value) {
  // The version moves only on a real change, so that storing the same value again keeps the cached
  // branch answers valid.
  if (value != enabled) NoteTreeStateChange();
  enabled = value;
}

void GameClass::UpdateTimers(float dt) {
  if (!kill_timer.active && !disable_timer.active && !enable_timer.active) return;
  // The copy keeps the token alive on its own, so IsAlive can still be asked after a callback has
  // freed this object.
  LifeRef life = life_;
  if (kill_timer.active) {
    kill_timer.remaining -= dt;
    if (kill_timer.remaining <= 0) {
      kill_timer.active = false;
      Kill();
      if (!IsAlive(life)) return;
    }
  }
  // The enabled state is read afresh for each timer. With 0.1 s left to disable, 2 s to enable and
  // a dt of 0.25, the object is disabled here and the enable timer then drops to 1.75 in the same
  // pass.
  if (enabled && disable_timer.active) {
    disable_timer.remaining -= dt;
    if (disable_timer.remaining <= 0) {
      disable_timer.active = false;
      SetEnabled(false);
      if (!IsAlive(life)) return;
    }
  }
  if (!enabled && enable_timer.active) {
    enable_timer.remaining -= dt;
    if (enable_timer.remaining <= 0) {
      enable_timer.active = false;
      SetEnabled(true);
    }
  }
}

// Each entry is found again by its serial after its call: the function may have cancelled
// entries (its own too), appended new ones or killed and freed this object.
void GameClass::UpdateScheduledCalls(float dt) {
  if (scheduled_calls.empty()) return;
  LifeRef life = life_;
  size_t i = 0;
  // The size is read again on each round, so a call appended by a script is reached in this same
  // pass and already counts this dt.
  while (i < scheduled_calls.size()) {
    ScheduledCall& call = scheduled_calls[i];
    call.elapsed += dt;
    // An entry fires only once its elapsed time exceeds the interval; at exactly the interval it
    // waits for another update.
    if (call.elapsed <= call.interval) {
      ++i;
      continue;
    }
    // A loop fires at most once per pass and keeps the remainder: with an interval of 1 and 2.5
    // elapsed it is called once and restarts from 0.5.
    if (call.loop) call.elapsed = call.interval > 0 ? std::fmod(call.elapsed, call.interval) : 0;
    // Serial and loop flag are copied out now because the script may grow or shrink the vector,
    // which leaves the reference `call` dangling.
    uint64_t serial = call.serial;
    bool loop = call.loop;
    bool finished = CallLuaFunctionForTrue(this, call.function_name.c_str(), kScheduledCallSite);
    if (!IsAlive(life)) return;
    size_t position = 0;
    while (position < scheduled_calls.size() && scheduled_calls[position].serial != serial) ++position;
    if (position == scheduled_calls.size()) continue;  // cancelled: entry i is the next one now
    if (finished || !loop) {
      scheduled_calls.erase(scheduled_calls.begin() + position);
      i = position;
    } else {
      i = position + 1;
    }
  }
}

void GameClass::ScheduleCall(const std::string& name, float interval, bool loop) {
  scheduled_calls.push_back({0, interval, name, loop, next_call_serial_++});
}

Placement GameClass::GetPlacement() const {
  if (transform_parent) return {abs_x, abs_y, abs_angle, abs_scale_x, abs_scale_y};
  return {x.value(), y.value(), angle.value(), scale_x.value(), scale_y.value()};
}

void GameClass::ComputeAbsoluteTransform() {
  // The parent's absolute fields are read as they stand, so the parent has to be computed before
  // its children.
  if (const GameClass* parent = transform_parent.get()) {
    ComputeAbsoluteTransformUnder(*parent, parent->TurnOfChildren());
    return;
  }
  abs_x = x.value();
  abs_y = y.value();
  abs_angle = angle.value();
  abs_scale_x = scale_x.value();
  abs_scale_y = scale_y.value();
  abs_alpha = alpha.value();
  abs_z_index = z_index;
}

// An upright parent (the usual case) needs no sine or cosine: for θ = ±0 they are θ and 1, the
// very values the library would give.
ParentTurn GameClass::TurnOfChildren() const {
  double theta = -(abs_angle * kDegreesToRadians);
  if (theta == 0) return {float(theta), 1.0f};
  return {float(std::sin(theta)), float(std::cos(theta))};
}

// Scales the local offset, turns it, then adds the parent's position. Under a parent at (100, 50)
// with angle 90 and scale 2, a child at (10, 0) has ax = 20, sin = -1 and cos = 0, and so lands at
// about (100, 70).
void GameClass::ComputeAbsoluteTransformUnder(const GameClass& parent, ParentTurn turn) {
  float ax = x.value() * parent.abs_scale_x;
  float ay = y.value() * parent.abs_scale_y;
  abs_scale_x = scale_x.value() * parent.abs_scale_x;
  abs_scale_y = scale_y.value() * parent.abs_scale_y;
  abs_x = parent.abs_x + (ay * turn.sin + ax * turn.cos);
  abs_y = parent.abs_y + (-turn.sin * ax + ay * turn.cos);
  abs_angle = parent.abs_angle + angle.value();
  abs_alpha = parent.abs_alpha * alpha.value();
  abs_z_index = parent.abs_z_index + z_index;
}

// Undoes the placement in reverse order: position, then turn, then scale. For an object at (100,
// 50) with angle 90 and scale 2, the point (100, 70) gives dy = 20 and comes out at about (10, 0).
void GameClass::ToLocalSpace(float px, float py, float* lx, float* ly) const {
  Placement p = GetPlacement();
  float dx = px - p.x, dy = py - p.y;
  float phi = p.angle * kDegreesToRadians;
  float sin_phi = std::sin(phi), cos_phi = std::cos(phi);
  *lx = (sin_phi * dy + cos_phi * dx) / p.scale_x;
  *ly = (-sin_phi * dx + cos_phi * dy) / p.scale_y;
}

void DestroyObject(GameClass* object) {
  if (object->on_destroy.has_method) {
    LifeRef life = object->life_token();
    CallLuaFunction(object, "on_destroy");
    if (!IsAlive(life)) return;  // its own callback had it freed already
  }
  // Retiring before the delete makes weak references read null before any destructor body runs.
  object->Retire();
  delete object;
}

void CallIfDefined(GameClass* object, const char* name) {
  if (HasLuaFunction(object, name)) CallLuaFunction(object, name);
}

bool MatchesIdPattern(const std::string& id, const char* pattern) {
  if (!pattern) return true;
  const char* star = std::strchr(pattern, '*');
  if (!star) return true;
  // Only the text before the first star is compared: "hud_*" keeps "hud_score" on its first four
  // characters, and whatever follows the star is ignored.
  return id.compare(0, size_t(star - pattern), pattern, size_t(star - pattern)) == 0;
}

}  // namespace brio
