// The script methods that layers and the scene share: prerendering into one picture and the input
// and update locks. A class lists PrerenderAndLockMethods<itself>() in its method table; it
// provides SwitchToPrerendered, ReleasePrerenderTarget, prerender_alpha, input_locked and
// update_locked.
#pragma once

#include <array>

#include "scene/scene_lua_helpers.h"

namespace brio {

template <class Self>
int SwitchToPrerendered(Self& self, lua_State* L) {
  return PushBool(L, self.SwitchToPrerendered());
}

template <class Self>
int SwitchToRegular(Self& self, lua_State*) {
  self.ReleasePrerenderTarget();
  return 0;
}

template <class Self>
constexpr std::array<ScriptMethod, 7> PrerenderAndLockMethods() {
  return {{
      {"SwitchToPrerendered", Method<&SwitchToPrerendered<Self>>},
      {"SwitchToRegular", Method<&SwitchToRegular<Self>>},
      {"SetPrerenderedAlpha", FieldSetter<&Self::prerender_alpha>},
      {"LockInput", FieldSetter<&Self::input_locked>},
      {"IsInputLocked", FieldGetter<&Self::input_locked>},
      {"LockUpdate", FieldSetter<&Self::update_locked>},
      {"IsUpdateLocked", FieldGetter<&Self::update_locked>},
  }};
}

}  // namespace brio
