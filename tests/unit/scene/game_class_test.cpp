// GameClass: transform composition and local space, animatable setters, timers, scheduled calls
// (also when their functions change the list or free the object), serialisation and the
// argument checks of its script methods.
#include "scene/game_class.h"

#include <gtest/gtest.h>

#include "scene/entity.h"
#include "scene_fixture.h"

namespace brio::testing {
namespace {

// Each row places a parent and gives the child's local x and y with the absolute position they
// should lead to. The local point is scaled, then turned, then moved by the parent. In the third
// row (10, 0) doubles to (20, 0), turns 90 degrees to (0, 20) and lands at (100, 70). One
// parent_scale serves both axes.
struct TransformCase {
  float parent_x, parent_y, parent_angle, parent_scale;
  float x, y;
  float expected_x, expected_y;
};

// Positive angles turn clockwise on the y-down screen.
const TransformCase kTransformCases[] = {
    {0, 0, 0, 1, 10, 5, 10, 5},       {100, 50, 0, 2, 10, 5, 120, 60}, {100, 50, 90, 2, 10, 0, 100, 70},
    {100, 50, 180, 1, 10, 5, 90, 45}, {0, 0, -90, 1, 10, 0, 0, -10},
};

// Holds no state of its own: each row builds its entities on the stack, so no Lua or scene takes
// part.
class TransformTable : public ::testing::TestWithParam<TransformCase> {};

TEST_P(TransformTable, ComposesWithTheParentAndConvertsBack) {
  const TransformCase& c = GetParam();
  Entity parent, child;
  parent.x.Set(c.parent_x);
  parent.y.Set(c.parent_y);
  parent.angle.Set(c.parent_angle);
  parent.scale_x.Set(c.parent_scale);
  parent.scale_y.Set(c.parent_scale);
  parent.alpha.Set(0.5f);
  parent.z_index = 3;
  child.x.Set(c.x);
  child.y.Set(c.y);
  // The child's own angle must not move its position, only add to the parent's angle.
  child.angle.Set(15);
  child.alpha.Set(0.5f);
  child.z_index = 1;
  child.transform_parent = &parent;
  // The parent goes first, so that its absolute values are current when the child is composed with
  // them.
  parent.ComputeAbsoluteTransform();
  child.ComputeAbsoluteTransform();
  EXPECT_NEAR(child.abs_x, c.expected_x, 1e-3f);
  EXPECT_NEAR(child.abs_y, c.expected_y, 1e-3f);
  EXPECT_FLOAT_EQ(child.abs_angle, c.parent_angle + 15);
  // The child's scale is never set, so this also relies on a default of 1.
  EXPECT_FLOAT_EQ(child.abs_scale_x, c.parent_scale);
  // Opacities multiply, 0.5 * 0.5 = 0.25, while z indexes add up, 3 + 1 = 4.
  EXPECT_FLOAT_EQ(child.abs_alpha, 0.25f);
  EXPECT_FLOAT_EQ(child.abs_z_index, 4);
  float lx, ly;
  // The way back undoes the steps in reverse order. In the third row (100, 70) less (100, 50) is
  // (0, 20), turned back (20, 0), halved (10, 0).
  parent.ToLocalSpace(child.abs_x, child.abs_y, &lx, &ly);
  EXPECT_NEAR(lx, c.x, 1e-3f);
  EXPECT_NEAR(ly, c.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Placements, TransformTable, ::testing::ValuesIn(kTransformCases));

// Sets only some fields, each to a value that a lost or doubled factor would change.
TEST(GameClassTest, WithoutParentTheAbsoluteTransformIsTheLocalOne) {
  Entity entity;
  entity.x.Set(4);
  entity.scale_y.Set(3);
  entity.z_index = 7;
  entity.ComputeAbsoluteTransform();
  EXPECT_FLOAT_EQ(entity.abs_x, 4);
  EXPECT_FLOAT_EQ(entity.abs_scale_y, 3);
  EXPECT_FLOAT_EQ(entity.abs_z_index, 7);
}

class GameClassScriptTest : public SceneTest {};

// The token stays as long as any reference holds it (ASan tells a token freed too early or never),
// and every copy, moved-to or assigned reference reads null once the object is gone.
TEST(GameClassTest, WeakReferencesReadNullAfterTheObjectAndKeepTheTokenUntilTheLast) {
  // On the heap, because the test has to delete it while references are still held.
  auto* entity = new Entity();
  WeakRef<Entity> first(entity);
  WeakRef<Entity> copy = first;
  WeakRef<Entity> moved = std::move(copy);
  WeakRef<Entity> assigned;
  assigned = moved;
  // The alias gives a self-assignment without spelling it as one, which some compilers warn about.
  WeakRef<Entity>& same = assigned;
  assigned = same;  // assigned to itself, it keeps its hold
  WeakRef<Entity> empty(nullptr);
  // A bare hold on the token, apart from the WeakRefs, so that IsAlive can still be asked after
  // the delete.
  LifeRef held = entity->life_token();
  EXPECT_EQ(first.get(), entity);
  EXPECT_EQ(moved.get(), entity);
  EXPECT_EQ(assigned.get(), entity);
  EXPECT_FALSE(empty);
  delete entity;
  for (const WeakRef<Entity>* ref : {&first, &moved, &assigned}) EXPECT_EQ(ref->get(), nullptr);
  EXPECT_FALSE(IsAlive(held));
  WeakRef<Entity> after = first;  // a reference to a deleted object copies like any other
  EXPECT_FALSE(after);
  // Two holds are dropped by assigning empty references over them, one moved in and one copied.
  // The others go at the end of the scope.
  first = WeakRef<Entity>();
  moved = empty;
}

// A string holding a plain number acts like that number, and one with keyframes starts an
// animation. Nil and a table change nothing, so the animation from "0=0 1=10" is still running
// when c is read. SetXYZ then replaces it with fixed values.
TEST_F(GameClassScriptTest, AnimatableSettersTakeNumbersStringsAndNothingElse) {
  RunLua(R"(
    e = NewCppEntity()
    e:SetX("10")
    a = join(e:X(), e:IsXInterpolating())
    e:SetX("0=0 1=10")
    b = join(e:X(), e:IsXInterpolating())
    e:SetX(nil)
    e:SetX({})
    c = join(e:IsXInterpolating())
    e:SetXYZ(1, 2, 3)
    e:SetScale(2)
    d = join(e:X(), e:Y(), e:ZIndex(), e:ScaleX(), e:ScaleY())
  )");
  EXPECT_EQ(EvalLua("a"), "10 false");
  // No time has passed, so x reads the value of the key at 0.
  EXPECT_EQ(EvalLua("b"), "0 true");
  EXPECT_EQ(EvalLua("c"), "true");
  EXPECT_EQ(EvalLua("d"), "1 2 3 2 2");
  // pcall returns false and then the message, which select(2, ...) picks out. Arguments are
  // counted without the object, so the missing z is number 3.
  EXPECT_EQ(EvalLua("select(2, pcall(e.SetXYZ, e, 1, 2))"),
            "Wrong argument for function\nargument 3 of Entity:SetXYZ: a number expected, got nothing");
  // Unlike SetX, which ignores a table, SetZIndex raises an error for one.
  EXPECT_EQ(EvalLua("select(2, pcall(e.SetZIndex, e, {}))"),
            "Wrong argument for function\nargument 1 of Entity:SetZIndex: a number expected, got a table");
}

// The update by 0 s moves no time but brings the absolute values up to date. The layer's (100, 0)
// is then added to the entity's (10, 20).
TEST_F(GameClassScriptTest, AbsoluteGettersAndTheLocalZOfXYZAbs) {
  RunLua(R"(
    scene = NewCppScene()
    layer = new_layer(scene, "l")
    layer:SetXY(100, 0)
    layer:SetZIndex(5)
    e = new_entity(layer, "e", 10, 20)
    e:SetZIndex(2)
    scene:Update(0)
  )");
  EXPECT_EQ(EvalLua("join(e:XYAbs())"), "110 20");
  // XYZAbs pairs the absolute x and y with the local z index 2, whereas ZIndexAbs gives 5 + 2 = 7.
  EXPECT_EQ(EvalLua("join(e:XYZAbs())"), "110 20 2");
  EXPECT_EQ(EvalLua("e:ZIndexAbs()"), "7");
}

TEST_F(GameClassScriptTest, ChangeCoordinateSpaceOfAndItsArguments) {
  RunLua(R"(
    a = NewCppEntity(); a:SetXY(100, 100); a:SetAngle(90); a:SetScale(2)
    b = NewCppEntity(); b:SetXY(100, 120); b:SetAngle(100); b:SetScale(4)
  )");
  // The results are x, y, both scales and the angle of b as seen from a. The offset (0, 20) turned
  // back by 90 degrees is (20, 0), divided by scale 2 it is (10, 0). The scale is 4 / 2 and the
  // angle 100 - 90. Neither entity is in a scene, so no update has prepared their transforms.
  EXPECT_EQ(EvalLua("join(a:ChangeCoordinateSpaceOf(b))"), "10 0 2 2 10");
  EXPECT_NE(EvalLua("select(2, pcall(a.ChangeCoordinateSpaceOf, a, {}))").find("Wrong argument"),
            std::string::npos);
  EXPECT_EQ(EvalLua("pcall(a.ChangeCoordinateSpaceOf, a, 5)"), "false");
  EXPECT_EQ(EvalLua("pcall(a.ChangeCoordinateSpaceOf, a)"), "false");
  RunLua(R"(
    scene = NewCppScene()
    layer = new_layer(scene, "l")
    gone = new_entity(layer, "gone")
    layer:RemoveAllEntities()
  )");
  // The Lua variable outlives its entity. Such an argument raises no error and yields the
  // identity: no offset, scale 1, angle 0.
  EXPECT_EQ(EvalLua("join(a:ChangeCoordinateSpaceOf(gone))"), "0 0 1 1 0");
}

TEST_F(GameClassScriptTest, TimersCountDownAndBothSwitchesInOneStepLeaveItEnabled) {
  // One step of 0.5 s passes both the 0.25 and the 0.5 timer of e. Disabling is handled first and
  // enabling second, whichever was due earlier, so e ends enabled. The kill timer of k has 1 - 0.5
  // = 0.5 s left and runs out in the second update.
  RunLua(R"(
    scene = NewCppScene()
    layer = new_layer(scene, "l")
    e = new_entity(layer, "e")
    log = {}
    function e:CppOnDisabled() log[#log + 1] = "off" end
    function e:CppOnEnabled() log[#log + 1] = "on" end
    e:SetDisableTimer(0.5)
    e:SetEnableTimer(0.25)
    k = new_entity(layer, "k")
    k:SetKillTimer(1)
    scene:Update(0.5)
    first = join(e:IsEnabled(), e:AutoDisable(), e:AutoEnable(), table.concat(log, ","), k:AutoKill(), k:GetKillTimer())
    scene:Update(0.5)
  )");
  EXPECT_EQ(EvalLua("first"), "true false false off,on true 0.5");
  EXPECT_EQ(EvalLua("rawget(k, 0)"), "0");       // killed by its timer and pruned
  EXPECT_EQ(EvalLua("#layer:Entities()"), "2");  // the root and e
}

TEST_F(GameClassScriptTest, ScheduledCallsLoopUntilTheyReturnTrue) {
  // Each update of 0.15 s outlasts the 0.1 s delay, so five of them leave room for more than three
  // ticks, and only the returned true ends the loop. "later" needs 5 s and is not reached in 0.75
  // s, so it needs no function behind it.
  RunLua(R"(
    scene = NewCppScene()
    layer = new_layer(scene, "l")
    e = new_entity(layer, "e")
    count, once = 0, 0
    function e:tick() count = count + 1; return count == 3 end
    function e:single() once = once + 1; return false end
    e:ScheduleCall("tick", 0.1, true)
    e:ScheduleCall("single", 0.1, "yes")  -- only the boolean true loops
    e:ScheduleCall("later", 5)
    listed = e:ListScheduledCalls()
    for i = 1, 5 do scene:Update(0.15) end
  )");
  EXPECT_EQ(EvalLua("join(count, once)"), "3 1");
  EXPECT_EQ(
      EvalLua("join(#listed, listed[1].function_name, listed[1].loop, listed[2].loop, listed[3].total_time)"),
      "3 tick true false 5");
  EXPECT_EQ(EvalLua("#e:ListScheduledCalls()"), "1");
  // The full delay is reported, not the time left: 0.75 s have gone by and it still reads 5.
  EXPECT_EQ(EvalLua("e:ScheduledCallTime('later')"), "5");
  RunLua("e:RescheduleCall('later', 0); a = e:ScheduledCallTime('later'); e:RescheduleCall('later', 7)");
  // A new delay of 0 is ignored and leaves 5, while 7 is taken. An unknown name gives 0.
  EXPECT_EQ(EvalLua("join(a, e:ScheduledCallTime('later'), e:ScheduledCallTime('none'))"), "5 7 0");
  RunLua("e:CancelScheduledCall('later')");
  EXPECT_EQ(EvalLua("#e:ListScheduledCalls()"), "0");
}

TEST_F(GameClassScriptTest, ScheduledCallsSurviveFunctionsThatChangeTheListOrFreeTheObject) {
  // "first" empties the list while it is being run and adds a call to it, so "second", due in the
  // same update, must not run. "go" frees its own entity from inside the call, so neither its loop
  // nor "after" may touch the object again.
  RunLua(R"(
    scene = NewCppScene()
    layer = new_layer(scene, "l")
    e = new_entity(layer, "e")
    ran = {}
    function e:first() ran[#ran + 1] = "first"; self:CancelAllScheduledCalls(); self:ScheduleCall("third", 0) end
    function e:second() ran[#ran + 1] = "second" end
    function e:third() ran[#ran + 1] = "third" end
    e:ScheduleCall("first", 0)
    e:ScheduleCall("second", 0)
    scene:Update(0.1)
    f = new_entity(layer, "f")
    function f:go() self:Kill(); layer:RemoveAllEntities() end
    function f:after() ran[#ran + 1] = "after" end
    f:ScheduleCall("go", 0, true)
    f:ScheduleCall("after", 0)
    scene:Update(0.1)
  )");
  EXPECT_EQ(EvalLua("table.concat(ran, ',')"), "first,third");
  // Slot 0 of the script table reads 0 once the native object is gone.
  EXPECT_EQ(EvalLua("rawget(f, 0)"), "0");
  // RemoveAllEntities takes the root entity along.
  EXPECT_EQ(EvalLua("layer:RootEntity() == nil"), "true");
}

TEST_F(GameClassScriptTest, SerialisationReadsUsableKeysAndWritesTheCurrentValues) {
  // Given both z and zIndex, zIndex wins. The single scale key fills both axes, and the unusable
  // alpha and angle raise no error. CppSerialize is also called with a number in place of a table.
  RunLua(R"(
    e = NewCppEntity()
    e:CppDeserialize({id = 12, enabled = false, z = 1, zIndex = 3, x = 5, y = "0=0 1=10", scale = 2,
                      alpha = "bad", angle = {}, on_kill = "killed", followMouse = true, killTimer = 2})
    out = {}
    e:CppSerialize(out)
    e:CppSerialize(7)
  )");
  // An animated y is written as its present value 0, not as its keyframe text.
  EXPECT_EQ(EvalLua("join(out.id, out.enabled, out.zIndex, out.x, out.y, out.scaleX, out.scaleY, out.alpha, "
                    "out.angle, out.followMouse)"),
            "12 false 3 5 0 2 2 0 0 true");
  EXPECT_EQ(EvalLua("join(e:IsYInterpolating(), e:AutoKill(), e:GetKillTimer())"), "true true 2");
}

TEST_F(GameClassScriptTest, BooleanSettersDemandBooleans) {
  // Lua counts 1 as true, but the setter does not convert it, and the entity stays as it was.
  RunLua("e = NewCppEntity(); ok, message = pcall(e.SetEnabled, e, 1)");
  EXPECT_EQ(EvalLua("ok"), "false");
  EXPECT_NE(EvalLua("message").find("Wrong argument for function"), std::string::npos);
  EXPECT_EQ(EvalLua("e:IsEnabled()"), "true");
}

TEST_F(GameClassScriptTest, MouseXYIsInTheObjectsSpace) {
  platform.MoveMouse(130, 40);
  InputFrame();
  RunLua("e = NewCppEntity(); e:SetXY(100, 20); e:SetScale(2)");
  // (130, 40) less (100, 20) is (30, 20), and scale 2 halves that to (15, 10).
  EXPECT_EQ(EvalLua("join(e:MouseXY())"), "15 10");
}

}  // namespace
}  // namespace brio::testing
