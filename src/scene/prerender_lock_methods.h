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
      {"SwitchToPrerendered",
       Method<&SwitchToPrerendered<Self>>,
       {"→ boolean",
        "draws it once into a picture of the screen's size that is shown instead of it from then on (a layer "
        "keeps its transparency); false when no picture can be made"}},
      {"SwitchToRegular", Method<&SwitchToRegular<Self>>, {"—", "drops the picture: drawn normally again"}},
      {"SetPrerenderedAlpha", FieldSetter<&Self::prerender_alpha>, {"number", "the picture's opacity"}},
      {"LockInput", FieldSetter<&Self::input_locked>, {"boolean", "no hover and no clicks while locked"}},
      {"IsInputLocked", FieldGetter<&Self::input_locked>, {"→ boolean", "input locked"}},
      {"LockUpdate",
       FieldSetter<&Self::update_locked>,
       {"boolean",
        "nothing in it updates while locked (a scene still animates itself, takes input and recomputes "
        "transforms)"}},
      {"IsUpdateLocked", FieldGetter<&Self::update_locked>, {"→ boolean", "update locked"}},
  }};
}

}  // namespace brio
