// The reference writer over a small API of its own: the check names every entry without its
// text, and a documented API is written as the reference's markdown.
#include "script/script_reference.h"

#include <gtest/gtest.h>

#include "script/lua_class.h"
#include "script_test_support.h"

namespace brio::testing {
namespace {

int Nothing(lua_State*) { return 0; }
void NoRegistration(lua_State*) {}
void NoHook(LuaClass&, lua_State*) {}

// The number key is no field.
void SetPad(lua_State* L) { luaL_dostring(L, "pad = {x = 1, y = 2, [1] = true}"); }
void SetFlag(lua_State* L) { luaL_dostring(L, "flag = true"); }

// Width appears again in Box with another text, so the writer has an overriding method to mark.
const ScriptMethod kShapeMethods[] = {{"Width", {}, {"→ number", "the width"}},
                                      {"Name", {}, {"→ text", "its name"}}};
// Shape is never registered; it is reached as the base of Box and Disc. That makes it a class
// level with methods and layout keys but no constructor.
const ScriptClassInfo kShape{.name = "Shape",
                             .base = &LuaClass::kScriptClass,
                             .about = "A shape.",
                             .methods = kShapeMethods,
                             .read_layout = &NoHook,
                             .layout_keys = "`width`, `name`"};

// A whole script API in one object. With complete false it leaves one gap of each kind that the
// check reports; with true the gaps are filled. The field pinch is documented in both, though
// SetPad never sets it, and must not be reported. The entries hold addresses of sibling members,
// so a copied Api would still refer to the original.
struct Api {
  explicit Api(bool complete)
      : box_methods{{"Width", {}, {"→ number", "the box's width"}},
                    {"Corner", {}, complete ? ScriptDoc{"x, y", "moves the corner"} : ScriptDoc{}}},
        box{.name = "Box", .base = &kShape, .about = "A box.", .methods = box_methods},
        disc{.name = "Disc",
             .base = &kShape,
             .about = complete ? "A disc." : nullptr,
             .read_layout = &NoHook,
             .layout_keys = complete ? "`radius`" : nullptr},
        functions{{"pick", Native<&Nothing>, {"a | b → text", "chooses one"}},
                  {"two_lines", Native<&Nothing>, {"—", complete ? "does two things" : "first\nsecond"}},
                  {"bare", Native<&Nothing>, complete ? ScriptDoc{"—", "does nothing"} : ScriptDoc{}}},
        other_functions{{"other", Native<&Nothing>, {"→ 0", "answers 0"}}},
        pad_fields{{"x", "across"}, {"pinch", "only while pinching"}, {"y", complete ? "down" : nullptr}},
        classes{{&box, &NoRegistration}, {&disc, &NoRegistration}},
        families{{.title = "Picks (`p_`)", .about = "Picking things.", .functions = functions},
                 {.title = complete ? "Others" : nullptr, .functions = other_functions}},
        globals{{"pad", &SetPad, "Written every frame.", pad_fields},
                {"flag", complete ? &SetFlag : &NoRegistration, complete ? "A boolean." : nullptr}},
        api{classes, families, globals} {}

  // Members are initialised in the order declared here, whatever the constructor's list says. The
  // arrays come before the classes, families and globals that use them, and api comes last; keep
  // that order when adding members.
  ScriptMethod box_methods[2];
  ScriptClassInfo box, disc;
  ScriptFunction functions[3];
  ScriptFunction other_functions[1];
  ScriptFieldDoc pad_fields[3];
  ScriptClassRegistration classes[2];
  ScriptFunctionFamily families[2];
  ScriptGlobal globals[2];
  ScriptApi api;
};

TEST(ScriptReferenceTest, NamesEveryEntryWithoutItsText) {
  ScopedScriptState state;
  Api incomplete(false);
  // Registration must come before the check, which looks at the live globals as well as the
  // descriptions: pad's fields and the missing flag can be seen only in the state.
  RegisterScriptApi(state.state(), incomplete.api);
  // The expected order is part of the test: functions and their families first, then globals, then
  // classes. "first\nsecond" counts as a fault because a line break would split a table row. Box
  // is not listed for layout keys, since it has no layout reader.
  EXPECT_EQ(FindMissingReferenceEntries(incomplete.api, state.state()),
            (std::vector<std::string>{
                "function `two_lines`: its reference text is not one line",
                "function `bare`: no reference text",
                "the family of `other`: no title",
                "global `pad`: field `y` has no reference text",
                "global `flag`: no `about` line",
                "global `flag`: not set by its registration",
                "method `Box:Corner`: no reference text",
                "class `Disc`: no `about` line",
                "class `Disc`: its layout reader has no `layout_keys` text",
            }));

  Api complete(true);
  // Registers into the same state, so flag, absent until now, gets its value and the list comes
  // back empty.
  RegisterScriptApi(state.state(), complete.api);
  EXPECT_EQ(FindMissingReferenceEntries(complete.api, state.state()), std::vector<std::string>{});
}

TEST(ScriptReferenceTest, WritesFamiliesGlobalsClassLevelsAndAppendices) {
  // No Lua state is needed here: the writer works from the descriptions alone.
  Api complete(true);
  const ReferenceAppendix appendices[] = {{"Key names", "| name |\n|---|\n| `tab` |\n"}};
  std::string reference = WriteScriptReference(complete.api, appendices);
  // Link targets follow the headings, lower-cased, with spaces turned into hyphens and the
  // brackets and backticks dropped: "Picks (`p_`)" becomes "#picks-p_". An appendix is listed
  // after the fixed sections.
  EXPECT_NE(reference.find("- [Global functions](#global-functions)\n"
                           "  - [Picks (`p_`)](#picks-p_)\n"
                           "  - [Others](#others)\n"
                           "- [Global tables and values](#global-tables-and-values)\n"
                           "- [Classes](#classes)\n"
                           "- [Key names](#key-names)\n"),
            std::string::npos)
      << reference;
  size_t body = reference.find("## Global functions\n");
  // Stops here if the heading is absent, because substr throws when it starts at npos.
  ASSERT_NE(body, std::string::npos) << reference;
  size_t classes_intro = reference.find("Constructors, in registration order");
  ASSERT_NE(classes_intro, std::string::npos) << reference;
  // Compares everything from the functions heading up to the classes heading; the difference of
  // the two positions is the length. The bar in "a | b" must come out as "\|", or Markdown would
  // take it for a column border. The family Others has no introduction, so its table follows the
  // title directly.
  EXPECT_EQ(reference.substr(body, reference.find("## Classes") - body),
            "## Global functions\n\n"
            "### Picks (`p_`)\n\n"
            "Picking things.\n\n"
            "| function | arguments → result | what it does |\n|---|---|---|\n"
            "| `pick` | a \\| b → text | chooses one |\n"
            "| `two_lines` | — | does two things |\n"
            "| `bare` | — | does nothing |\n\n"
            "### Others\n\n"
            "| function | arguments → result | what it does |\n|---|---|---|\n"
            "| `other` | → 0 | answers 0 |\n\n"
            "## Global tables and values\n\n"
            "### `pad`\n\nWritten every frame.\n\n"
            "| field | what it holds |\n|---|---|\n"
            "| `x` | across |\n| `pinch` | only while pinching |\n| `y` | down |\n\n"
            "### `flag`\n\nA boolean.\n\n");
  // Runs to the end of the text, so anything extra after the appendix fails too. Shape comes
  // before its derived classes and names the constructors that bring it. Box's Width is marked as
  // replacing Shape's, and a class that adds no methods or no layout keys says so instead of
  // showing an empty table.
  EXPECT_EQ(reference.substr(classes_intro),
            "Constructors, in registration order: `NewCppBox`, `NewCppDisc`.\n\n"
            "### Shape\n\nA shape.\n\n"
            "No constructor: its methods and layout keys come with `Box`, `Disc`.\n\n"
            "| method | arguments → result | what it does |\n|---|---|---|\n"
            "| `Width` | → number | the width |\n| `Name` | → text | its name |\n\n"
            "Layout keys: `width`, `name`\n\n"
            "### `Box` (Shape)\n\nA box.\n\n"
            "`NewCppBox()` makes one.\n\n"
            "| method | arguments → result | what it does |\n|---|---|---|\n"
            "| `Width` | → number | the box's width (in place of Shape's) |\n"
            "| `Corner` | x, y | moves the corner |\n\n"
            "No layout keys of its own.\n\n"
            "### `Disc` (Shape)\n\nA disc.\n\n"
            "`NewCppDisc()` makes one.\n\n"
            "No methods of its own.\n\n"
            "Layout keys: `radius`\n\n"
            "## Key names\n\n| name |\n|---|\n| `tab` |\n");
}

}  // namespace
}  // namespace brio::testing
