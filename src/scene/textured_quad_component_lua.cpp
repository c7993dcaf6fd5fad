// The script methods of TexturedQuadComponent and its layout keys with their warnings.
// BitmapHeight reports the image rectangle's horizontal extent and BitmapWidth its vertical one,
// the other way round from QuadWidth and QuadHeight, as games written for the engine expect.
#include <cmath>

#include "base/report.h"
#include "base/report_sources.h"
#include "scene/entity.h"
#include "scene/layer.h"
#include "scene/layout_fields.h"
#include "scene/textured_quad_component.h"

namespace brio {
namespace {

const char* OwnerId(const BaseComponent& component) {
  return component.owner() ? component.owner()->id.c_str() : "";
}

void ReadTexturedQuadLayout(TexturedQuadComponent& self, lua_State* L) {
  if (const char* text = GetStringField(L, "bitmap")) {
    self.bitmap_name = text;
    if (*text) {
      self.SetBitmap(text);
    } else if (!self.image()) {
      ReportWarning(report_source::kTexturedQuadComponent, __LINE__, "Can't find texture '%s' in '%s'", text,
                    OwnerId(self));
    }
  } else if (self.owner() && self.owner()->layer() && self.owner()->layer()->in_editor) {
    ReportWarning(report_source::kTexturedQuadComponent, __LINE__,
                  "TexturedQuadComponent in %s is missing texture definition", OwnerId(self));
  }
  float w = self.width, h = self.height;
  ReadLayoutNumber(L, "width", &w);
  ReadLayoutNumber(L, "height", &h);
  self.SetSize(w, h);
  ReadLayoutNumber(L, "minu", &self.min_u.read);
  ReadLayoutNumber(L, "minv", &self.min_v.read);
  ReadLayoutNumber(L, "maxu", &self.max_u.read);
  ReadLayoutNumber(L, "maxv", &self.max_v.read);
  for (QuadRangeValue* value : {&self.min_u, &self.min_v, &self.max_u, &self.max_v}) {
    value->animated.Set(value->read);
  }
}

// The range values are written as read, not as animated.
void WriteTexturedQuadLayout(TexturedQuadComponent& self, lua_State* L) {
  WriteLayoutString(L, "bitmap", self.HeldImageName().c_str());
  WriteLayoutNumber(L, "width", self.width);
  WriteLayoutNumber(L, "height", self.height);
  WriteLayoutNumber(L, "minu", self.min_u.read);
  WriteLayoutNumber(L, "minv", self.min_v.read);
  WriteLayoutNumber(L, "maxu", self.max_u.read);
  WriteLayoutNumber(L, "maxv", self.max_v.read);
}

int TexturedQuadSetBitmap(TexturedQuadComponent& self, lua_State* L) {
  self.SetBitmap(CheckStringArgument(L, 2));
  return 0;
}

int TexturedQuadBitmapHeight(TexturedQuadComponent& self, lua_State* L) {
  const Image* held = self.image();
  return PushNumber(L, held ? float(held->right - held->left) * held->size_factor : 0);
}

int TexturedQuadBitmapWidth(TexturedQuadComponent& self, lua_State* L) {
  const Image* held = self.image();
  return PushNumber(L, held ? float(held->bottom - held->top) * held->size_factor : 0);
}

// The value truncated toward zero (an infinity stays as it is instead of overflowing an int).
int TexturedQuadQuadWidth(TexturedQuadComponent& self, lua_State* L) {
  return PushNumber(L, std::trunc(self.width));
}

int TexturedQuadQuadHeight(TexturedQuadComponent& self, lua_State* L) {
  return PushNumber(L, std::trunc(self.height));
}

// Stored directly, without the hit area following; what is not a number counts as 0.
int TexturedQuadSetQuadWidth(TexturedQuadComponent& self, lua_State* L) {
  self.width = OptNumberArgument(L, 2, 0);
  return 0;
}

int TexturedQuadSetQuadHeight(TexturedQuadComponent& self, lua_State* L) {
  self.height = OptNumberArgument(L, 2, 0);
  return 0;
}

template <QuadRangeValue TexturedQuadComponent::*Value>
int RangeValue(TexturedQuadComponent& self, lua_State* L) {
  return PushNumber(L, (self.*Value).animated.value());
}

// The range values are set from data only.
int TexturedQuadSetRangeValue(TexturedQuadComponent&, lua_State*) { return 0; }

int TexturedQuadMinMaxUV(TexturedQuadComponent& self, lua_State* L) {
  for (const QuadRangeValue* value : {&self.min_u, &self.min_v, &self.max_u, &self.max_v}) {
    PushNumber(L, value->animated.value());
  }
  return 4;
}

// Any value but nil and false turns it on.
int TexturedQuadSetAutoSize(TexturedQuadComponent& self, lua_State* L) {
  self.auto_size = lua_toboolean(L, 2);
  return 0;
}

constexpr auto kTexturedQuadMethods = std::to_array<ScriptMethod>({
    {"SetBitmap", Method<&TexturedQuadSetBitmap>},
    {"GetBitmap", FieldGetter<&TexturedQuadComponent::bitmap_name>},
    {"BitmapHeight", Method<&TexturedQuadBitmapHeight>},
    {"BitmapWidth", Method<&TexturedQuadBitmapWidth>},
    {"QuadWidth", Method<&TexturedQuadQuadWidth>},
    {"QuadHeight", Method<&TexturedQuadQuadHeight>},
    {"SetQuadWidth", Method<&TexturedQuadSetQuadWidth>},
    {"SetQuadHeight", Method<&TexturedQuadSetQuadHeight>},
    {"MinU", Method<&RangeValue<&TexturedQuadComponent::min_u>>},
    {"MinV", Method<&RangeValue<&TexturedQuadComponent::min_v>>},
    {"MaxU", Method<&RangeValue<&TexturedQuadComponent::max_u>>},
    {"MaxV", Method<&RangeValue<&TexturedQuadComponent::max_v>>},
    {"SetMinU", Method<&TexturedQuadSetRangeValue>},
    {"SetMinV", Method<&TexturedQuadSetRangeValue>},
    {"SetMaxU", Method<&TexturedQuadSetRangeValue>},
    {"SetMaxV", Method<&TexturedQuadSetRangeValue>},
    {"MinMaxUV", Method<&TexturedQuadMinMaxUV>},
    {"AutoSize", FieldGetter<&TexturedQuadComponent::auto_size>},
    {"SetAutoSize", Method<&TexturedQuadSetAutoSize>},
});

}  // namespace

const ScriptClassInfo TexturedQuadComponent::kScriptClass{
    .name = "TexturedQuadComponent",
    .base = &RenderableComponent::kScriptClass,
    .methods = kTexturedQuadMethods,
    .read_layout = LayoutHook<&ReadTexturedQuadLayout>,
    .write_layout = LayoutHook<&WriteTexturedQuadLayout>};

}  // namespace brio
