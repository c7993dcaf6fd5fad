// The script methods and layout keys of TextComponent: font, align, maxWidth, maxHeight and text,
// with the global font scaling baked into the font size and the limits as they load.
#include <cmath>
#include <cstdio>
#include <string>

#include "scene/entity.h"
#include "scene/layout_fields.h"
#include "scene/scene_lua_helpers.h"
#include "scene/text_component.h"
#include "text/alignment.h"
#include "text/font_spec.h"
#include "text/text_options.h"

namespace brio {
namespace {

const ScriptMethod<TextComponent> kTextMethods[] = {
    {"Align", &TextComponent::LuaAlign},
    {"SetAlign", &TextComponent::LuaSetAlign},
    {"Text", &TextComponent::LuaText},
    {"SetText", &TextComponent::LuaSetText},
    {"Font", &TextComponent::LuaFont},
    {"SetFont", &TextComponent::LuaSetFont},
    {"MaxWidth", &TextComponent::LuaMaxWidth},
    {"SetMaxWidth", &TextComponent::LuaSetMaxWidth},
    {"MaxHeight", &TextComponent::LuaMaxHeight},
    {"SetMaxHeight", &TextComponent::LuaSetMaxHeight},
    {"ResharpenText", &TextComponent::LuaResharpenText},
};

// The spec with its trailing size scaled, as loading applies the global font scaling.
std::string ScaledFontSpec(const std::string& spec, float scaling) {
  size_t digits = TrailingDigitsStart(spec);
  if (digits == spec.size() || (scaling >= 0.9f && scaling <= 1.1f)) return spec;
  double size = std::atof(spec.substr(digits).c_str()) * scaling;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%d", int(std::min(size, 1e6)));
  return spec.substr(0, digits) + buffer;
}

}  // namespace

const std::span<const ScriptMethod<TextComponent>> TextComponent::kScriptMethods = kTextMethods;

void TextComponent::Deserialize(lua_State* L) {
  RenderableComponent::Deserialize(L);
  if (!lua_istable(L, -1)) return;
  float scaling = GlobalFontScaling();
  if (const char* spec = LayoutStringOnly(L, "font")) font = ScaledFontSpec(spec, scaling);
  if (const char* value = LayoutStringOnly(L, "align")) {
    align = value;
    flags = ParseAlignment(align);
  }
  if (HasLayoutNumber(L, "maxWidth")) {
    ReadLayoutNumber(L, "maxWidth", &max_width);
    scaled_max_width = max_width * scaling;
  }
  if (HasLayoutNumber(L, "maxHeight")) {
    ReadLayoutNumber(L, "maxHeight", &max_height);
    scaled_max_height = max_height * scaling;
  }
  if (const char* value = LayoutStringOnly(L, "text")) text = value;
  chain_scale = 1;
  for (Entity* entity = owner(); entity; entity = entity->parent()) chain_scale *= entity->scale_x.value();
  RefreshSize();
}

void TextComponent::Serialize(lua_State* L) {
  RenderableComponent::Serialize(L);
  if (!lua_istable(L, -1)) return;
  WriteLayoutString(L, "font", font.c_str());
  WriteLayoutString(L, "align", align.c_str());
  WriteLayoutNumber(L, "maxWidth", max_width);
  WriteLayoutNumber(L, "maxHeight", max_height);
  WriteLayoutString(L, "text", text.c_str());
}

int TextComponent::LuaAlign(lua_State* L) {
  lua_pushstring(L, align.c_str());
  return 1;
}

int TextComponent::LuaSetAlign(lua_State* L) {
  SetAlign(CheckStringArgument(L, 2));
  return 0;
}

int TextComponent::LuaText(lua_State* L) {
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

int TextComponent::LuaSetText(lua_State* L) {
  SetText(CheckStringArgument(L, 2));
  return 0;
}

int TextComponent::LuaFont(lua_State* L) {
  lua_pushstring(L, font.c_str());
  return 1;
}

int TextComponent::LuaSetFont(lua_State* L) {
  SetFont(CheckStringArgument(L, 2));
  return 0;
}

int TextComponent::LuaMaxWidth(lua_State* L) { return PushNumber(L, max_width); }

int TextComponent::LuaSetMaxWidth(lua_State* L) {
  SetMaxWidth(CheckNumberArgument(L, 2));
  return 0;
}

int TextComponent::LuaMaxHeight(lua_State* L) { return PushNumber(L, max_height); }

int TextComponent::LuaSetMaxHeight(lua_State* L) {
  SetMaxHeight(CheckNumberArgument(L, 2));
  return 0;
}

int TextComponent::LuaResharpenText(lua_State* L) {
  if (lua_isnumber(L, 2)) {
    float factor = CheckNumberArgument(L, 2);
    ResharpenText(&factor);
  } else {
    ResharpenText(nullptr);
  }
  return 0;
}

}  // namespace brio
