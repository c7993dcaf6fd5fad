// The script methods of RenderableComponent, inherited by every drawing component, and its
// layout keys.
#include "scene/area_script_methods.h"
#include "scene/layout_fields.h"
#include "scene/renderable_component.h"

namespace brio {
namespace {

// Exposes a drawing component's settings to Lua by two routes: a table of script methods and a
// pair of layout hooks, both registered in the class info at the end. The layout reader and writer
// share one set of keys, and a key that is absent leaves its field as it was. Settings held as
// ints are turned into names and back by matching Parse and Name functions on both routes. Values
// go straight into the component's fields, which are read when drawing, so no refresh has to
// follow.
void ReadRenderableComponentLayout(RenderableComponent& self, lua_State* L) {
  ReadLayoutBool(L, "autoPivot", &self.auto_pivot);
  ReadLayoutNumber(L, "pivotX", &self.pivot_x);
  ReadLayoutNumber(L, "pivotY", &self.pivot_y);
  ReadLayoutBool(L, "mouseHighlight", &self.mouse_highlight);
  if (const char* text = GetStringField(L, "color")) ParseColor(text, self.color);
  if (const char* name = GetStringField(L, "blending")) self.blending = ParseBlendMode(name);
  const char* src = GetStringField(L, "blendingSrc");
  const char* dst = GetStringField(L, "blendingDst");
  // Factors count only as a pair: with "blendingSrc" given and "blendingDst" missing or empty,
  // neither field is touched. The emptiness test matters because the writer produces "" for an
  // unset factor.
  if (src && dst && *src && *dst) {
    self.blend_src = ParseBlendFactor(src);
    self.blend_dst = ParseBlendFactor(dst);
  }
  // A missing name keeps the current function, whereas an unknown one is parsed to kNoAlphaTest
  // and so switches the test off.
  if (const char* name = GetStringField(L, "alphaTestFunction")) {
    self.alpha_test_function = ParseAlphaTestFunction(name);
  }
  ReadLayoutAnimatable(L, "alphaTestValue", &self.alpha_test_value);
}

void WriteRenderableComponentLayout(RenderableComponent& self, lua_State* L) {
  WriteLayoutBool(L, "autoPivot", self.auto_pivot);
  WriteLayoutNumber(L, "pivotX", self.pivot_x);
  WriteLayoutNumber(L, "pivotY", self.pivot_y);
  WriteLayoutBool(L, "mouseHighlight", self.mouse_highlight);
  // The temporary string from ColorText() lives until the end of this statement, so the pointer is
  // valid for the call but must not be kept in a variable.
  WriteLayoutString(L, "color", self.ColorText().c_str());
  WriteLayoutString(L, "blending", BlendModeName(self.blending));
  WriteLayoutString(L, "blendingSrc", BlendFactorName(self.blend_src));
  WriteLayoutString(L, "blendingDst", BlendFactorName(self.blend_dst));
  WriteLayoutString(L, "alphaTestFunction", AlphaTestFunctionName(self.alpha_test_function));
  // Only the present number is saved: an animation that is halfway from 0 to 1 is written as its
  // value at that moment, not as keyframes.
  WriteLayoutNumber(L, "alphaTestValue", self.alpha_test_value.value());
}

int RenderableSetColor(RenderableComponent& self, lua_State* L) {
  ParseColor(CheckStringArgument(L, 2), self.color);
  return 0;
}

int RenderableColor(RenderableComponent& self, lua_State* L) {
  return PushString(L, self.ColorText().c_str());
}

int RenderableSetAlphaTestValue(RenderableComponent& self, lua_State* L) {
  SetAnimatableArgument(L, 2, &self.alpha_test_value);
  return 0;
}

// The settings kept as numbers and set and read by their names.
template <int RenderableComponent::*Setting, int (*Parse)(const char*)>
int SetNamedSetting(RenderableComponent& self, lua_State* L) {
  // Each pair of field and parser makes its own function, which Method can take as a constant. An
  // unknown name raises nothing here; the parser's fallback is stored, for example
  // kBlendFactorUnset for a factor.
  self.*Setting = Parse(CheckStringArgument(L, 2));
  return 0;
}

// Must be given the Name function that belongs to the field's parser. The parsers share one
// signature and so do the namers, so a mismatched pair would compile and report the wrong words.
template <int RenderableComponent::*Setting, const char* (*Name)(int)>
int NamedSetting(RenderableComponent& self, lua_State* L) {
  return PushString(L, Name(self.*Setting));
}

// Each entry holds the script name, the bound function and its help text, so a change of behaviour
// needs the text changed too. JoinMethods adds the shared area methods to the same table.
constexpr auto kRenderableComponentMethods = JoinMethods(
    std::to_array<ScriptMethod>({
        {"SetMouseHighlight",
         FieldSetter<&RenderableComponent::mouse_highlight>,
         {"boolean",
          "drawn at its opacity times its entity's hover highlight, which rises to 1 in 0.2 s while the "
          "mouse is over the entity and falls back to 0 after"}},
        {"MouseHighlight",
         FieldGetter<&RenderableComponent::mouse_highlight>,
         {"→ boolean", "highlighted on hover"}},
        {"SetColor", Method<&RenderableSetColor>, {"text", "the tint as hexadecimal digits `\"rrggbb\"`"}},
        {"Color", Method<&RenderableColor>, {"→ text", "the tint `\"rrggbb\"`"}},
        {"SetAlphaTestValue",
         Method<&RenderableSetAlphaTestValue>,
         {"value",
          "the alpha test's reference from 0 to 1, a number or an interpolation text as for `SetAlpha`"}},
        {"AlphaTestValue",
         FieldGetter<&RenderableComponent::alpha_test_value>,
         {"→ number", "the current reference"}},
        {"SetAlphaTestFunction",
         Method<&SetNamedSetting<&RenderableComponent::alpha_test_function, &ParseAlphaTestFunction>>,
         {"name",
          "`\"NEVER\"`, `\"LESS\"`, `\"EQUAL\"`, `\"LESSEQUAL\"`, `\"GREATER\"`, `\"NOTEQUAL\"`, "
          "`\"GREATEREQUAL\"` (any case) tests each pixel's alpha against the reference while it is drawn; "
          "anything else turns the test off"}},
        {"AlphaTestFunction",
         Method<&NamedSetting<&RenderableComponent::alpha_test_function, &AlphaTestFunctionName>>,
         {"→ text", "the function's name (`\"ALWAYS\"` when off)"}},
        {"SetBlending",
         Method<&SetNamedSetting<&RenderableComponent::blending, &ParseBlendMode>>,
         {"mode",
          "`\"add\"` (or any word starting with it), `\"none\"`, `\"sum\"` or `\"max\"` (any case); anything "
          "else is normal alpha blending"}},
        {"Blending",
         Method<&NamedSetting<&RenderableComponent::blending, &BlendModeName>>,
         {"→ text", "`\"normal\"`, `\"add\"`, `\"none\"`, `\"sum\"` or `\"max\"`"}},
        {"SetBlendingSrc",
         Method<&SetNamedSetting<&RenderableComponent::blend_src, &ParseBlendFactor>>,
         {"factor",
          "the source blend factor, one of the names of `gfx_blending_src_dest` (any case); anything else "
          "unsets it. Both factors set replace the blend mode"}},
        {"SetBlendingDst",
         Method<&SetNamedSetting<&RenderableComponent::blend_dst, &ParseBlendFactor>>,
         {"factor", "the destination blend factor, the same way"}},
        {"BlendingSrc",
         Method<&NamedSetting<&RenderableComponent::blend_src, &BlendFactorName>>,
         {"→ text", "the source factor's name; empty when unset"}},
        {"BlendingDst",
         Method<&NamedSetting<&RenderableComponent::blend_dst, &BlendFactorName>>,
         {"→ text", "the destination factor's name; empty when unset"}},
    }),
    AreaScriptMethods<RenderableComponent>());

}  // namespace

// Only the address of the base's info is taken, so it does not matter which of the two static
// objects is initialized first. The key list is written by hand: a new layout key has to be added
// to the reader, the writer and this text.
const ScriptClassInfo RenderableComponent::kScriptClass{
    .name = "RenderableComponent",
    .base = &BaseComponent::kScriptClass,
    .about =
        "What every drawing component shares: a size and pivot, a colour tint, blending, an alpha test and "
        "hover highlighting.",
    .methods = kRenderableComponentMethods,
    .read_layout = LayoutHook<&ReadRenderableComponentLayout>,
    .write_layout = LayoutHook<&WriteRenderableComponentLayout>,
    .layout_keys =
        "`autoPivot`, `pivotX`, `pivotY`, `mouseHighlight`, `color` (`\"rrggbb\"`), `blending`, "
        "`blendingSrc` and `blendingDst` (both or neither), `alphaTestFunction`, `alphaTestValue`."};

}  // namespace brio
