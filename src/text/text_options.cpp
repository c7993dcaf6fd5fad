// The global font scaling.
#include "text/text_options.h"

namespace brio {
namespace {

float g_scaling = 1;

}  // namespace

float GlobalFontScaling() { return g_scaling; }

void SetGlobalFontScaling(float scaling) {
  // A scaling of 0 (or below, or not a number) would divide by zero wherever it is applied.
  if (scaling > 0) g_scaling = scaling;
}

}  // namespace brio
