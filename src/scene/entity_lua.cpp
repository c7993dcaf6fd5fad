// The script methods of Entity and its layout keys.
#include <algorithm>
#include <cmath>

#include "scene/entity.h"
#include "scene/layer.h"
#include "scene/layout_fields.h"

namespace brio {
namespace {

// A handler name is stored only when its key holds a string, so a missing key leaves that binding
// as it was. The index ties the key, the stored name and the method bit together, which is why the
// loop runs over kMouseHandlerNames and not over the table's own keys.
void ReadEntityLayout(Entity& self, lua_State* L) {
  for (size_t i = 0; i < kMouseHandlerNames.size(); ++i) {
    if (const char* name = GetStringField(L, kMouseHandlerNames[i])) self.SetMouseLayerFunction(i, name);
  }
  ReadLayoutBool(L, "followMouse", &self.follow_mouse);
  // The timer is armed only when the number is present. With `killTimer = 2.5` it becomes active
  // with 2.5 seconds remaining, while data without the key does not touch a timer already running.
  if (HasNumberField(L, "killTimer")) {
    self.kill_timer.active = true;
    self.kill_timer.remaining = GetNumberField(L, "killTimer");
  }
}

void WriteEntityLayout(Entity& self, lua_State* L) { WriteLayoutBool(L, "followMouse", self.follow_mouse); }

// The answers are kept on the entity as bits and flags, so code that runs often can test them
// without a lookup in the Lua table. A function put into the table afterwards is not noticed until
// this runs again.
void FindEntityCallbacks(Entity& self, lua_State*) {
  for (size_t i = 0; i < kMouseHandlerNames.size(); ++i) {
    // The result is passed on when it is false too, so a repeated lookup also clears the bit of a
    // handler that has left the table.
    self.SetMouseMethod(i, HasLuaFunction(&self, kMouseHandlerNames[i]));
  }
  self.has_on_update = HasLuaFunction(&self, "OnUpdate");
  self.has_on_render = HasLuaFunction(&self, "OnRender");
}

// A clip number argument; anything else raises "Expected <what> got NaN".
float CheckClipNumber(lua_State* L, int index, const char* what) {
  // lua_isnumber also accepts strings that convert, so "12" passes as 12. A real NaN is a number
  // to Lua and passes as well; for the rectangle, ClipInt then turns it into 0.
  if (!lua_isnumber(L, index)) RaiseScriptError(L, "Expected %s got NaN", what);
  return float(lua_tonumber(L, index));
}

// Converting a float that does not fit into int32_t is undefined in C++, so the value is bounded
// first. The upper bound is 2147483520, the largest float below 2^31, because 2147483647 would
// round up to 2^31 as a float and no longer fit. Fractions are cut toward zero: 10.9 gives 10 and
// -10.9 gives -10, while 3e9 gives 2147483520.
int32_t ClipInt(float value) {
  if (!std::isfinite(value)) return 0;
  return int32_t(std::fmax(std::fmin(value, 2147483520.0f), -2147483648.0f));
}

int EntityAttachComponent(Entity& self, lua_State* L) {
  auto* component = ObjectFromArgument<BaseComponent>(L);
  Entity* current = component->owner();
  // A foreign owner is refused before anything changes. A component this entity already owns skips
  // the attachment, which keeps it from entering the list twice, but still reaches Adopt like a
  // new one.
  if (current && current != &self) RaiseScriptError(L, "%s", kAlreadyAttachedText);
  if (!current) self.AttachComponent(component);
  Adopt(component, L, 2);
  return 0;
}

int EntityComponent(Entity& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  return PushObjectOrNothing(L, FindLivingById(self.components(), name));
}

int EntityComponents(Entity& self, lua_State* L) {
  return PushLivingObjects(L, self.components(), OptionalPattern(L));
}

int EntityLayer(Entity& self, lua_State* L) { return PushObjectOrNothing(L, self.layer()); }

int EntityPrepareComponents(Entity& self, lua_State*) {
  // The token is taken up front because the entity itself cannot be asked once it has been freed.
  // The loop tests it before it touches `self` again, so a Prepare that ends the entity also ends
  // the loop. Indexing with a fresh size each time keeps the walk valid if the component list
  // grows and moves in memory; components added at the end are then prepared too.
  LifeRef life = self.life_token();
  for (size_t i = 0; IsAlive(life) && i < self.components().size(); ++i) self.components()[i]->Prepare();
  return 0;
}

int EntityChildren(Entity& self, lua_State* L) { return PushLivingObjects(L, self.children(), nullptr); }

int EntityChildEntity(Entity& self, lua_State* L) {
  const char* name = CheckStringArgument(L, 2);
  // The false leaves out children that are dead but not yet pruned from the list.
  return PushObjectOrNothing(L, self.FindChild(name, false));
}

int EntityParent(Entity& self, lua_State* L) { return PushObjectOrNothing(L, self.parent()); }

// A layer's root stays where it is: moving it under an entity of its own tree is the cycle
// warning, anywhere else it would get a second owner.
int EntityCppSetParent(Entity& self, lua_State* L) {
  auto* new_parent = ObjectFromArgument<Entity>(L);
  // IsInSubtree counts the entity itself, so a root given itself or a descendant goes on to
  // SetParent, which warns and returns false, and the adoption is skipped.
  if (self.is_layer_root && !self.IsInSubtree(new_parent)) RaiseScriptError(L, "%s", kAlreadyAttachedText);
  // The new parent owns this entity from now on, whoever owned it before.
  if (self.SetParent(new_parent)) Adopt(&self, L, 1);
  // A refused move returns no value either, so a script that needs the outcome has to compare
  // Parent afterwards.
  return 0;
}

int EntityChildrenCount(Entity& self, lua_State* L) {
  const std::vector<Entity*>& children = self.children();
  // Dead children stay in the list until they are pruned, so its size would be too high: five
  // entries with two dead ones count as 3.
  lua_pushinteger(L, lua_Integer(std::count_if(children.begin(), children.end(),
                                               [](const Entity* child) { return !child->dead; })));
  return 1;
}

// The temporary string lives until the end of the full expression, so its c_str() stays valid
// while PushString runs.
int EntityFullPath(Entity& self, lua_State* L) { return PushString(L, self.FullPath().c_str()); }

int EntityFindEntityByPath(Entity& self, lua_State* L) {
  const char* path = CheckStringArgument(L, 2);
  return PushObjectOrNothing(L, self.FindEntityByPath(path));
}

int EntityFindRelativePathFrom(Entity& self, lua_State* L) {
  // The argument is the starting point and `self` the destination: called on `/a/b/c` with `/a`,
  // the result is `b/c`.
  auto* ancestor = ObjectFromArgument<Entity>(L);
  return PushString(L, self.FindRelativePathFrom(ancestor).c_str());
}

int EntityIsTreeEnabled(Entity& self, lua_State* L) { return PushBool(L, self.IsTreeEnabled()); }

int EntitySetClipping(Entity& self, lua_State* L) {
  // Lua's truth rules apply: nil, false or no argument turns clipping off without reading the
  // rest, whereas 0 counts as true and requires the numbers and the entity.
  if (!lua_toboolean(L, 2)) {
    self.ClearClip();
    return 0;
  }
  float clip_x = CheckClipNumber(L, 3, "X");
  float clip_y = CheckClipNumber(L, 4, "Y");
  float width = CheckClipNumber(L, 5, "Width");
  float height = CheckClipNumber(L, 6, "Height");
  float center_x = CheckClipNumber(L, 7, "clipping CX");
  float center_y = CheckClipNumber(L, 8, "clipping CY");
  // The arguments are all checked before SetClip is called, so a call that raises an error leaves
  // the earlier clipping in place.
  auto* reference = static_cast<Entity*>(LiveObjectAt(L, 9, Entity::kScriptClass));
  if (!reference) RaiseObjectArgumentError(L, 9, Entity::kScriptClass);
  int32_t left = ClipInt(clip_x), top = ClipInt(clip_y);
  // The sides are cut to whole numbers before they are added: x 10.7 and width 20.6 give left 10
  // and right 30, not 31. The sum is made in double because two large int32_t values could
  // overflow, and ClipInt then bounds it: 2000000000 plus 2000000000 ends at 2147483520.
  int32_t right = ClipInt(float(double(left) + ClipInt(width)));
  int32_t bottom = ClipInt(float(double(top) + ClipInt(height)));
  self.SetClip({left, top, right, bottom}, center_x, center_y, reference);
  return 0;
}

// A new method needs one row here, since to_array takes the length from the rows. The texts state
// arguments, results and error messages by hand, so they must change together with the functions
// above.
constexpr auto kEntityMethods = std::to_array<ScriptMethod>({
    {"AttachComponent",
     Method<&EntityAttachComponent>,
     {"component",
      "adds the component after the others and takes it over; a component of another entity raises \"This "
      "object is already attached elsewhere: an object can have one owner only\""}},
    {"Component",
     Method<&EntityComponent>,
     {"id → component", "the first living component with that id, or nothing"}},
    {"Components",
     Method<&EntityComponents>,
     {"[pattern] → table",
      "an array of the living components in attachment order; a pattern `\"prefix*\"` keeps those whose ids "
      "start with the prefix"}},
    {"Layer", Method<&EntityLayer>, {"→ layer", "the entity's layer, or nothing"}},
    {"PrepareComponents",
     Method<&EntityPrepareComponents>,
     {"—", "prepares every component (dead or disabled ones too), as `Prepare` does"}},
    {"Children", Method<&EntityChildren>, {"→ table", "an array of the living children in order"}},
    {"ChildEntity",
     Method<&EntityChildEntity>,
     {"id → entity", "the first living child with that id, or nothing"}},
    {"Parent", Method<&EntityParent>, {"→ entity", "the parent, or nothing"}},
    {"CppSetParent",
     Method<&EntityCppSetParent>,
     {"entity",
      "moves the entity under another one, which takes it over; under its own descendant it is the warning "
      "\"You can't move an entity ('...') under its own child ('...'). How could that even work?\" and "
      "nothing changes"}},
    {"ChildrenCount", Method<&EntityChildrenCount>, {"→ integer", "the number of living children"}},
    {"FullPath",
     Method<&EntityFullPath>,
     {"→ text",
      "the path from the top of the tree: `\"/a/b\"` (the root's id is left out; the root itself is "
      "`\"/\"`)"}},
    {"FindEntityByPath",
     Method<&EntityFindEntityByPath>,
     {"path → entity",
      "the entity at a path relative to this one (`\"a/b\"`, `\"..\"`, `\".\"`; a leading `/` starts at the "
      "layer's root), or nothing"}},
    {"FindRelativePathFrom",
     Method<&EntityFindRelativePathFrom>,
     {"entity → text",
      "the path from that entity to this one (empty for itself), which `FindEntityByPath` on it resolves"}},
    {"IsTreeEnabled", Method<&EntityIsTreeEnabled>, {"→ boolean", "enabled, and so is every ancestor"}},
    {"SetClipping",
     Method<&EntitySetClipping>,
     {"on, [x, y, width, height, cx, cy, entity]",
      "with on: draws the entity only inside the rectangle (layer space), which scales about (cx, cy) with "
      "the reference entity's scale; a missing number raises \"Expected X got NaN\" (Y, Width, Height, "
      "clipping CX, clipping CY). Without: clipping off"}},
});

}  // namespace

// Only the address of the base's description is taken, so it does not matter which source file's
// statics are initialized first. Designated initializers must keep the order in which
// ScriptClassInfo declares its members.
const ScriptClassInfo Entity::kScriptClass{
    .name = "Entity",
    .base = &GameClass::kScriptClass,
    .about =
        "A node of a layer's tree: its children, its components and at most one hit area. Its table may "
        "define `OnUpdate(self, dt)`, `OnRender(self)` (after its components are drawn), `on_kill(self)`, "
        "`on_destroy(self)`, and `OnLeftDown(self)` and `OnRightDown(self)`, called in every frame the "
        "button is held while the entity is under the mouse; the click, wheel and hover handlers are looked "
        "up on its hit area's table.",
    .methods = kEntityMethods,
    .read_layout = LayoutHook<&ReadEntityLayout>,
    .write_layout = LayoutHook<&WriteEntityLayout>,
    .find_callbacks = LayoutHook<&FindEntityCallbacks>,
    .layout_keys =
        "`followMouse` (the entity's position follows the mouse), `killTimer` (seconds until it is killed), "
        "and the mouse handler names `OnMouseOver`, `OnMouseIn`, `OnMouseOut`, `OnLeftClick`, "
        "`OnRightClick`, `OnLeftDown`, `OnLeftUp`, `OnRightDown`, `OnRightUp`, `OnWheelUp`, `OnWheelDown`, "
        "each naming a function of the layer's table; only `OnLeftDown` and `OnRightDown` call theirs, with "
        "the layer and the entity, as the methods of those names are called."};

}  // namespace brio
