// The text options that apply to the whole engine: the global font scaling (retina and
// non-retina art) that bitmap-font drawing and text components apply.
#pragma once

namespace brio {

float GlobalFontScaling();
void SetGlobalFontScaling(float scaling);

}  // namespace brio
