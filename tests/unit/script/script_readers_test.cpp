// The table-field readers and the argument readers.
#include <gtest/gtest.h>

#include <limits>

#include "script/script_arguments.h"
#include "script/script_fields.h"
#include "test_classes.h"

namespace brio::testing {
namespace {

// Adds a helper that leaves the value of a Lua expression on top of the stack, where the field
// readers look for it.
class FieldReadersTest : public ScriptTest {
 protected:
  // Pushes the value of `expression`, expected to be a table.
  void Push(const char* expression) {
    // A bare expression is not a valid Lua chunk; "return" makes it one with a single result.
    std::string code = std::string("return ") + expression;
    ASSERT_EQ(luaL_loadstring(L(), code.c_str()), 0);
    ASSERT_EQ(lua_pcall(L(), 0, 1, 0), 0);
  }
};

TEST_F(FieldReadersTest, ReadFieldsOfTheTableOnTop) {
  struct Case {
    const char* table;
    bool has_string;
    bool has_number;
    const char* string;  // null: none
    float number;
    bool boolean;
  };
  // Lua's own conversions decide the first rows: '12.5' counts as both text and number, 'abc' as
  // text alone, and 7 as both. Booleans are neither, and a number is not taken as true. The
  // __index row shows that inherited fields count. The last two rows put a non-table on top, where
  // the readers must answer "none" rather than raise an error.
  const Case cases[] = {
      {"{w = '12.5'}", true, true, "12.5", 12.5f, false},
      {"{w = 'abc'}", true, false, "abc", 0, false},
      {"{w = 7}", true, true, "7", 7, false},
      {"{w = true}", false, false, nullptr, 0, true},
      {"{w = false}", false, false, nullptr, 0, false},
      {"{w = {}}", false, false, nullptr, 0, false},
      {"{}", false, false, nullptr, 0, false},
      {"setmetatable({}, {__index = {w = 3}})", true, true, "3", 3, false},
      {"'not a table'", false, false, nullptr, 0, false},
      {"42", false, false, nullptr, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    Push(c.table);
    // Measured with the value already pushed, so the check after the five reads proves that the
    // readers remove whatever they fetch.
    int top = lua_gettop(L());
    EXPECT_EQ(HasStringField(L(), "w"), c.has_string);
    EXPECT_EQ(HasNumberField(L(), "w"), c.has_number);
    const char* text = GetStringField(L(), "w");
    if (c.string) {
      ASSERT_NE(text, nullptr);
      EXPECT_STREQ(text, c.string);
    } else {
      EXPECT_EQ(text, nullptr);
    }
    EXPECT_EQ(GetNumberField(L(), "w"), c.number);
    EXPECT_EQ(GetBoolField(L(), "w"), c.boolean);
    EXPECT_EQ(lua_gettop(L()), top);
    lua_pop(L(), 1);
  }
}

// The text of a number is made by the reader; it must live as long as the table does.
TEST_F(FieldReadersTest, ConvertedNumberTextOutlivesACollection) {
  Push("{a = 1.25, b = 2.5}");
  const char* a = GetStringField(L(), "a");
  const char* b = GetStringField(L(), "b");
  // Full collections free any string that nothing refers to. If the reader dropped its converted
  // text, the pointers a and b would dangle here.
  lua_gc(L(), LUA_GCCOLLECT, 0);
  lua_gc(L(), LUA_GCCOLLECT, 0);
  EXPECT_STREQ(a, "1.25");
  EXPECT_STREQ(b, "2.5");
  // lua_tolstring converts a number in place, but the table's field must still be a number after
  // the read, or scripts would see its type change.
  lua_getfield(L(), -1, "a");
  EXPECT_EQ(lua_type(L(), -1), LUA_TNUMBER);
  // Drops both the field just fetched and the table under it.
  lua_pop(L(), 2);
}

TEST_F(FieldReadersTest, ArgumentReadersAcceptNumericTextAndRejectTheRest) {
  // Arguments are counted without the object, so the value after s is argument 1. Numeric text
  // passes for a number and 15 passes for a string, but SetVisible insists on a real boolean, even
  // though 1 is true in Lua. Because pcall calls the methods directly, no script line is the
  // caller and the messages start without a position.
  RunLua(R"lua(
    s = NewCppTestSprite()
    s:SetX('12')
    x_from_text = s:GetX()
    ok, message = pcall(s.SetX, s, 'abc')
    ok_nil, message_nil = pcall(s.SetX, s)
    s:SetName(15)
    name_from_number = s:GetName()
    ok_name, message_name = pcall(s.SetName, s, {})
    ok_bool, message_bool = pcall(s.SetVisible, s, 1)
    s:SetVisible(false)
  )lua");
  EXPECT_EQ(EvalLua("x_from_text"), "12");
  EXPECT_EQ(EvalLua("ok"), "false");
  EXPECT_EQ(EvalLua("message"),
            "Wrong argument for function\nargument 1 of TestSprite:SetX: a number expected, got the string "
            "\"abc\"");
  EXPECT_EQ(EvalLua("ok_nil"), "false");
  EXPECT_EQ(EvalLua("name_from_number"), "15");
  EXPECT_EQ(EvalLua("message_name"),
            "Wrong argument for function\nargument 1 of TestSprite:SetName: a string expected, got a table");
  EXPECT_EQ(EvalLua("message_bool"),
            "Wrong argument for function\nargument 1 of TestSprite:SetVisible: a boolean expected, got the "
            "number 1");
}

TEST_F(FieldReadersTest, ScriptErrorsCarryThePositionOfTheCallingScript) {
  // Wrapping the call in a Lua function gives the error a calling line. The call sits on the third
  // line of the chunk, hence ":3:" in the message.
  RunLua("s = NewCppTestSprite()\nok, message = pcall(function()\n  s:SetX('abc')\nend)");
  EXPECT_EQ(EvalLua("message"),
            "[string \"test\"]:3: Wrong argument for function\n"
            "argument 1 of TestSprite:SetX: a number expected, got the string \"abc\"");
}

TEST(ScriptNumberTest, NumbersBeyondTheFloatRangeBecomeInfinities) {
  // 1e308 fits a double but lies far beyond the largest float, about 3.4e38. A plain cast of such
  // a value is undefined in C++, so the result has to be chosen explicitly.
  EXPECT_EQ(ScriptNumberToFloat(1e308), std::numeric_limits<float>::infinity());
  EXPECT_EQ(ScriptNumberToFloat(-1e308), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(ScriptNumberToFloat(0.5), 0.5f);
}

TEST_F(FieldReadersTest, OptNumberArgumentFallsBack) {
  // Empties the stack so that the three values pushed next sit at the absolute indices 1 to 3.
  lua_settop(L(), 0);
  lua_pushstring(L(), "2.5");
  lua_pushstring(L(), "abc");
  lua_newtable(L());
  EXPECT_EQ(OptNumberArgument(L(), 1, 9), 2.5f);
  EXPECT_EQ(OptNumberArgument(L(), 2, 9), 9);
  EXPECT_EQ(OptNumberArgument(L(), 3, 9), 9);
  // Index 4 is above the top, as when a script leaves out a trailing argument; it gets the
  // fallback just like the unusable text and the table.
  EXPECT_EQ(OptNumberArgument(L(), 4, 9), 9);
  lua_settop(L(), 0);
}

}  // namespace
}  // namespace brio::testing
