// The file_ functions run by the engine over a real game folder, a pack and a zip: saves, refused
// paths, queries, writable operations, script files, mounts, and saves that fail safely.
#include "app/file_lua.h"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "archive_fixtures.h"
#include "script_game.h"
#include "script_test_support.h"

namespace brio::testing {
namespace {

// Looks at the link itself and not at its target, so a dangling link still counts as existing. The
// absence checks below rely on this: a planted link that was not removed shows up even when its
// target is gone.
bool Exists(const std::string& path) {
  return std::filesystem::exists(std::filesystem::symlink_status(path));
}

// Each call runs under pcall; its error message lands in messages[i] ("ok" when none).
std::string CallsRecordingErrors(const std::vector<std::string>& calls) {
  // The table is global so that EvalLua can read it after the script has run. Each call gets its
  // own do block, which keeps its locals apart, and index i + 1 because Lua tables here count from
  // 1. The call text is pasted in unchanged, so it must be valid Lua; one that returns normally
  // records 'ok', whatever it returned.
  std::string script = "messages = {}\n";
  for (size_t i = 0; i < calls.size(); ++i) {
    script += "do local ok, message = pcall(function() " + calls[i] + " end) messages[" +
              std::to_string(i + 1) + "] = ok and 'ok' or message end\n";
  }
  return script;
}

// Calls that must each fail with "Invalid path: " and the path given beside it.
using RefusedCalls = std::vector<std::pair<std::string, std::string>>;

// The script that runs the refused calls, each under pcall (see CallsRecordingErrors).
std::string RefusedCallsScript(const RefusedCalls& refused) {
  // Keeps the order of the pairs, so that messages[i + 1] belongs to refused[i] when ExpectRefused
  // reads them back.
  std::vector<std::string> calls;
  for (const auto& [call, path] : refused) calls.push_back(call);
  return CallsRecordingErrors(calls);
}

// Lines "name=value" of a table, sorted, joined by ','.
constexpr const char* kListHelper = R"(
  function list(t)
    local lines = {}
    for name, value in pairs(t) do lines[#lines + 1] = name .. "=" .. tostring(value) end
    table.sort(lines)
    return table.concat(lines, ",")
  end
)";

// The Lua literal of any bytes: a quoted string with every byte escaped.
std::string LuaLiteral(const std::string& bytes) {
  std::string literal = "\"";
  // The bytes are taken as unsigned, so 0xff becomes \255 and not a negative number. The escapes
  // need no padding to three digits: after each comes a backslash or the closing quote, never a
  // bare digit. "a" followed by a zero byte becomes "\97\0".
  for (unsigned char c : bytes) literal += "\\" + std::to_string(c);
  return literal + "\"";
}

// The game's writable directory is "saves" under the per-user place.
class FileLuaTest : public ScriptGameTest {
 protected:
  // The extra configuration goes after the line that names the writable directory, one setting for
  // each line, so a test passes only what it adds, such as a zip password.
  void StartGame(const std::string& script, const std::string& config = "") {
    Start(script, "writable_directory = \"saves\"\n" + config);
  }
  // An empty relative path gives the directory with its trailing slash;
  // InterruptedSaveLeavesTheOldSave uses that length to size a file name.
  std::string Saved(const std::string& relative) const { return user / ("saves/" + relative); }
  // After RefusedCallsScript ran first in the game's script.
  void ExpectRefused(const RefusedCalls& refused) {
    // Only the end of each message is compared, since the script position comes before it. The
    // path must come back exactly as the script gave it, with its backslashes, wildcards and
    // leading spaces.
    for (size_t i = 0; i < refused.size(); ++i) {
      std::string message = EvalLua("messages[" + std::to_string(i + 1) + "]");
      EXPECT_TRUE(message.ends_with(": Invalid path: " + refused[i].second))
          << refused[i].first << " gave " << message;
    }
  }
};

// The comparison with the original bytes runs inside Lua, so contents with zero bytes need not
// pass through EvalLua; only a boolean comes out. The files on disk are then checked from C++,
// which tells a scrambled file from a plain one, as the round trip alone could not.
TEST_F(FileLuaTest, SavedFilesLoadBackByteForByte) {
  struct Case {
    // The options are raw Lua text put after the last argument, so those that are not empty start
    // with their own comma.
    std::string path, content, save_options, load_options;
    bool scrambled;
    bool in_working_directory;
  };
  // Contents with zero bytes are built with an explicit length, since a bare literal would end at
  // the first zero: 7 bytes for zeros.bin, and 13 for secret.dat, which are the 12 characters of
  // its text and the final zero.
  const Case cases[] = {
      {"a/b.txt", "hello", "", "", false, false},
      {"zeros.bin", std::string("a\0b\0\0c\xff", 7), "", "", false, false},
      {"secret.dat", std::string("hiscore=1200\0", 13), ", true", "", true, false},
      {"flag.txt", "a flag that is no boolean", ", 'yes'", "", false, false},
      {"empty.txt", "", "", "", false, false},
      {"notes/wd.txt", "beside the configuration", ", false, 'in_working_directory'",
       ", 'in_working_directory'", false, true},
      {"notes/wd_scrambled.txt", "scrambled beside it", ", true, 'in_working_directory'",
       ", 'in_working_directory'", true, true},
  };
  std::string script = "same = {}\n";
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    std::string index = std::to_string(i + 1);
    // For the first case this makes a block that sets s to the escaped "hello", calls
    // file_save('a/b.txt', s) and sets same[1] to file_load('a/b.txt') == s.
    script += "do local s = " + LuaLiteral(c.content) + "\n file_save('" + c.path + "', s" + c.save_options +
              ")\n same[" + index + "] = file_load('" + c.path + "'" + c.load_options + ") == s end\n";
  }
  ASSERT_NO_FATAL_FAILURE(StartGame(script));
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(c.path);
    EXPECT_EQ(EvalLua("same[" + std::to_string(i + 1) + "]"), "true");
    // Files saved with 'in_working_directory' land in the game folder itself, the others under the
    // writable directory.
    std::string on_disk_path = c.in_working_directory ? game / c.path : Saved(c.path);
    std::string on_disk = ReadFile(on_disk_path);
    if (c.scrambled) {
      // Scrambling keeps the length and puts two marker bytes in front, so the 13 bytes of
      // secret.dat take 15 on disk. The scrambled bytes themselves are not compared here; the load
      // in the script covers them.
      EXPECT_EQ(on_disk.size(), c.content.size() + 2);
      EXPECT_EQ(on_disk.substr(0, 2), std::string("\x00\x0F", 2));
    } else {
      EXPECT_EQ(on_disk, c.content);
    }
    // A save is written under the name with ".saving" added, and a finished save must leave no
    // such file behind.
    EXPECT_FALSE(Exists(on_disk_path + ".saving"));
  }
}

// Names are compared position by position, so a function added to the family needs its name at the
// same place in this list.
TEST_F(FileLuaTest, TheFamilyIsRegisteredInItsOrder) {
  ASSERT_NO_FATAL_FAILURE(StartGame(""));
  const char* names[] = {"file_add_directory_storage",
                         "file_add_pack_storage",
                         "file_load_lua",
                         "file_load_strings",
                         "file_load",
                         "file_save",
                         "file_remove",
                         "file_rename",
                         "file_exists",
                         "file_search",
                         "file_create_directory",
                         "file_remove_directory"};
  ScriptFunctionFamily family = FileScriptFunctions();
  // An assertion that ends the test, because the loop below indexes the family by the length of
  // the list.
  ASSERT_EQ(family.functions.size(), std::size(names));
  for (size_t i = 0; i < std::size(names); ++i) {
    EXPECT_STREQ(family.functions[i].name, names[i]);
    // Asks the running game as well, since being listed in the family does not prove that a script
    // can call the function.
    EXPECT_EQ(EvalLua(std::string("type(") + names[i] + ")"), "function") << names[i];
  }
}

TEST_F(FileLuaTest, NumbersAreSavedAsTheirTextAndOtherDataAsEmptyText) {
  // An existing file shows that a save without data replaces the old content with empty text
  // instead of leaving it alone.
  user.WriteFile("saves/old.dat", "replaced");
  ASSERT_NO_FATAL_FAILURE(
      StartGame("file_save(7, 42) loaded = file_load(7)\n"
                "file_save('no_data.txt') file_save('table.txt', {}) file_save('old.dat', nil, true)"));
  EXPECT_EQ(ReadFile(Saved("7")), "42");
  EXPECT_EQ(EvalLua("loaded"), "42");
  EXPECT_EQ(ReadFile(Saved("no_data.txt")), "");
  EXPECT_EQ(ReadFile(Saved("table.txt")), "");
  EXPECT_EQ(ReadFile(Saved("old.dat")), std::string("\x00\x0F", 2));  // scrambled empty text
}

TEST_F(FileLuaTest, PathsThatWouldLeaveTheirContainerAreRefused) {
  // The victim lies one level above the writable directory, just where '../victim.txt' would lead.
  user.WriteFile("victim.txt", "not the game's to touch");
  user.WriteFile("saves/mine.txt", "the game's own");
  // An absolute path inside the test's own temporary folder: if the save were let through, the
  // file would appear where the loop over absent files looks.
  const std::string absolute = user / "absolute.txt";
  // Covers parent steps with either slash, parent steps hidden behind a directory (a/../../ goes
  // one down and two up), absolute paths, a drive letter and a space before a leading slash.
  // Wildcards and both ends of a rename are tried too. The doubled backslash stands in a raw C++
  // string, so Lua turns it into the single one expected in the message.
  const RefusedCalls cases = {
      {"file_save('../escaped.txt', 'x')", "../escaped.txt"},
      {"file_save('" + absolute + "', 'x')", absolute},
      {R"(file_save('..\\escaped.txt', 'x', false, 'in_working_directory'))", R"(..\escaped.txt)"},
      {"file_save('C:/escaped.txt', 'x')", "C:/escaped.txt"},
      {"file_save('a/../../escaped.txt', 'x', true)", "a/../../escaped.txt"},
      {"file_load('../victim.txt')", "../victim.txt"},
      {"file_load('../../etc/passwd', 'in_working_directory')", "../../etc/passwd"},
      {"file_load('/etc/passwd')", "/etc/passwd"},
      {"file_remove('../*.txt')", "../*.txt"},
      {"file_rename('../victim.txt', 'stolen.txt')", "../victim.txt"},
      {"file_rename('mine.txt', 'a/../../moved.txt')", "a/../../moved.txt"},
      {"file_create_directory('../made')", "../made"},
      {"file_remove_directory('..', true)", ".."},
      {"file_remove_directory(' /tmp', true)", " /tmp"},
  };
  ASSERT_NO_FATAL_FAILURE(StartGame(RefusedCallsScript(cases)));
  ExpectRefused(cases);
  EXPECT_EQ(ReadFile(user / "victim.txt"), "not the game's to touch");
  EXPECT_EQ(ReadFile(Saved("mine.txt")), "the game's own");
  // The places where the calls would have left their files, relative to the per-user folder: one
  // level above the saves, and for the stolen file inside them.
  for (const char* absent : {"escaped.txt", "absolute.txt", "moved.txt", "made", "saves/stolen.txt"}) {
    EXPECT_FALSE(Exists(user / absent)) << absent;
  }
  // The save with 'in_working_directory' starts from the game folder, so its escape would land in
  // that folder's parent.
  EXPECT_FALSE(Exists(std::filesystem::path(game.path()).parent_path() / "escaped.txt"));
}

// Links planted in the save folder (by a downloaded save pack, say) lead outside it: nothing the
// script does through them may read, write or delete there.
TEST_F(FileLuaTest, LinksInTheSaveFolderLeadNowhereOutsideIt) {
  TempDir outside;
  outside.WriteFile("keep/precious.txt", "precious");
  outside.WriteFile("secret.txt", "secret");
  outside.WriteFile("target.bin", "overwrite me not");
  user.WriteFile("saves/mine.txt", "the game's own");
  // A real directory, so that one link can be planted below the top of the save folder.
  std::filesystem::create_directories(Saved("sub"));
  // Takes the link's name relative to the writable directory. The lambda returns nothing, as
  // ASSERT_EQ requires of the function around it.
  auto plant = [&](const std::string& target, const std::string& link) {
    ASSERT_EQ(symlink(target.c_str(), Saved(link).c_str()), 0) << link;
  };
  // The same target is linked at the top and again inside a real directory, so a check of the
  // first path component alone would not pass.
  plant(outside / "keep", "out");
  plant(outside / "keep", "sub/out");
  plant(outside / "secret.txt", "leak.txt");
  // This is the name a save of save.bin would use for its temporary file. Opening it without care
  // would follow the link and overwrite target.bin.
  plant(outside / "target.bin", "save.bin.saving");
  // The game's own folder may hold links to data installed elsewhere: those are read as they are.
  ASSERT_EQ(symlink((outside / "keep").c_str(), (game / "installed").c_str()), 0);
  // Links appear here as a directory in the middle of a path, as the final file, before a wildcard
  // and at either end of a rename.
  const RefusedCalls refused = {
      {"file_load('out/precious.txt')", "out/precious.txt"},
      {"file_load('leak.txt')", "leak.txt"},
      {"file_save('out/x.txt', 'x')", "out/x.txt"},
      {"file_save('sub/out/x.txt', 'x')", "sub/out/x.txt"},
      {"file_save('leak.txt', 'x')", "leak.txt"},
      {"file_remove('out/*')", "out/*"},
      {"file_remove('out/precious.txt')", "out/precious.txt"},
      {"file_rename('mine.txt', 'out/mine.txt')", "out/mine.txt"},
      {"file_rename('out/precious.txt', 'stolen.txt')", "out/precious.txt"},
      {"file_create_directory('out/made')", "out/made"},
  };
  // The refused calls must run first: the removals that follow delete the very links those calls
  // go through. These later calls are allowed and run without pcall, so an error in one of them
  // would stop the script.
  ASSERT_NO_FATAL_FAILURE(StartGame(RefusedCallsScript(refused) + R"(
    file_save('save.bin', 'the new save')
    removed_link = file_remove_directory('out', true)
    removed_deeper = file_remove_directory('sub', true)
    removed_file_link = file_remove('leak.txt')
    from_game_folder = file_load('installed/precious.txt', 'in_working_directory')
  )"));
  ExpectRefused(refused);

  // The save went to a temporary file of its own, not through the planted link.
  EXPECT_EQ(ReadFile(Saved("save.bin")), "the new save");
  EXPECT_TRUE(std::filesystem::is_symlink(Saved("save.bin.saving")));
  // Links are removed as links, at the top of a recursive removal as further down.
  EXPECT_EQ(EvalLua("removed_link"), "true");
  // The directory sub is real and holds a link, so the recursion has to delete that link without
  // descending into it; precious.txt is checked below for that.
  EXPECT_EQ(EvalLua("removed_deeper"), "true");
  // file_remove returns the number of files removed, unlike file_remove_directory, which returns a
  // boolean.
  EXPECT_EQ(EvalLua("removed_file_link"), "1");
  EXPECT_EQ(EvalLua("from_game_folder"), "precious");
  for (const char* gone : {"out", "sub", "leak.txt"}) EXPECT_FALSE(Exists(Saved(gone))) << gone;
  EXPECT_EQ(ReadFile(outside / "keep/precious.txt"), "precious");
  EXPECT_EQ(ReadFile(outside / "secret.txt"), "secret");
  EXPECT_EQ(ReadFile(outside / "target.bin"), "overwrite me not");
  EXPECT_EQ(ReadFile(Saved("mine.txt")), "the game's own");
  for (const char* absent : {"keep/x.txt", "keep/mine.txt", "keep/made", "stolen.txt"}) {
    EXPECT_FALSE(Exists(outside / absent)) << absent;
  }
}

// A player who moved the saves elsewhere and left a link in their place keeps a working game.
TEST_F(FileLuaTest, AWritableDirectoryThatIsALinkKeepsWorking) {
  TempDir elsewhere;
  // The link takes the place of the writable directory, so the folder around it has to exist first
  // and nothing may have been written to saves yet.
  std::filesystem::create_directories(user.path());
  ASSERT_EQ(symlink(elsewhere.path().c_str(), (user / "saves").c_str()), 0);
  ASSERT_NO_FATAL_FAILURE(StartGame(R"(
    file_save('slots/one.sav', 'one')
    loaded = file_load('slots/one.sav')
    renamed = file_rename('slots/one.sav', 'slots/two.sav')
    file_save('scratch/a.tmp', 'a')
    removed = file_remove('scratch/*.tmp')
    removed_directory = file_remove_directory('scratch', true)
    created = file_create_directory('made')
  )"));
  EXPECT_EQ(EvalLua("loaded"), "one");
  EXPECT_EQ(EvalLua("renamed"), "true");
  EXPECT_EQ(EvalLua("removed"), "1");
  EXPECT_EQ(EvalLua("removed_directory"), "true");
  EXPECT_EQ(EvalLua("created"), "true");
  // Checked through the real folder, which shows that the files passed through the link. Only
  // links below the writable directory are refused, not the directory being a link itself.
  EXPECT_EQ(ReadFile(elsewhere / "slots/two.sav"), "one");
  EXPECT_FALSE(Exists(elsewhere / "scratch"));
  EXPECT_TRUE(std::filesystem::is_directory(elsewhere / "made"));
}

// A named pipe in the data is no file: loading it must not wait for a writer that never comes.
TEST_F(FileLuaTest, APipeInTheDataIsNotFound) {
  alarm(20);  // a blocked open ends the test process loudly instead of hanging the suite
  // One pipe lies in the data directory and one in the game folder, because the two loads below
  // look in different places.
  std::filesystem::create_directories(game / "data/levels");
  ASSERT_EQ(mkfifo((game / "data/levels/pipe.lua").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((game / "pipe.txt").c_str(), 0600), 0);
  ASSERT_NO_FATAL_FAILURE(StartGame(CallsRecordingErrors({
      "file_load('levels/pipe.lua')",
      "file_load('pipe.txt', 'in_working_directory')",
  })));
  // Cancels the pending alarm, which would otherwise end the process during a later test.
  alarm(0);
  // A pipe gives the same message as a missing file, and the script can catch it.
  EXPECT_TRUE(EvalLua("messages[1]").ends_with(": Can't find file levels/pipe.lua!"))
      << EvalLua("messages[1]");
  EXPECT_TRUE(EvalLua("messages[2]").ends_with(": Can't find file pipe.txt!")) << EvalLua("messages[2]");
}

// Sizes past 2 GB (sparse files here) are whole numbers of bytes, and such files are files.
TEST_F(FileLuaTest, FilesOfTwoGigabytesOrMoreAreFilesOfTheirSize) {
  for (const char* name : {"data/big/three.bin", "data/big/four.bin"}) game.WriteFile(name, "");
  // The two sizes catch different mistakes. 3 << 30 is 3221225472, which turns negative in a
  // signed 32-bit number; (4 << 30) + 5 is 4294967301, which would be cut to 5 in 32 bits. The
  // shifts are done in int64_t because an int could not hold the results.
  std::filesystem::resize_file(game / "data/big/three.bin", int64_t{3} << 30);
  std::filesystem::resize_file(game / "data/big/four.bin", (int64_t{4} << 30) + 5);
  ASSERT_NO_FATAL_FAILURE(StartGame(kListHelper));
  EXPECT_EQ(EvalLua("file_exists('big/three.bin', true, false)"), "true");
  EXPECT_EQ(EvalLua("file_exists('big/three.bin', false, true)"), "false");
  EXPECT_EQ(EvalLua("file_exists('big/four.bin', true, false)"), "true");
  EXPECT_EQ(EvalLua("list(file_search('big/*'))"), "four.bin=4294967301,three.bin=3221225472");
}

TEST_F(FileLuaTest, ArgumentErrorsGiveTheirMessages) {
  game.WriteFile("only_in_working_directory.txt", "x");
  // A missing name and one of the wrong type are handled like an empty name by file_load. A file
  // that is only in the working directory is not found unless the call asks for that directory,
  // and asking for it does not make a missing file appear.
  const std::pair<std::string, std::string> cases[] = {
      {"file_load()", "Can't open - file name is empty!"},
      {"file_load('')", "Can't open - file name is empty!"},
      {"file_load({})", "Can't open - file name is empty!"},
      {"file_load('missing.txt')", "Can't find file missing.txt!"},
      {"file_load('only_in_working_directory.txt')", "Can't find file only_in_working_directory.txt!"},
      {"file_load('missing.txt', 'in_working_directory')", "Can't find file missing.txt!"},
      {"file_save()", "Can't save - file name is empty!"},
      {"file_save('', 'x')", "Can't save - file name is empty!"},
      {"file_add_directory_storage()", "Missing storage name"},
      {"file_add_directory_storage({})", "Missing storage name"},
      {"file_add_pack_storage(true)", "Missing storage name"},
      {"file_load_lua()",
       "Wrong argument for function\nargument 1 of file_load_lua: a string expected, got nothing"},
  };
  std::vector<std::string> calls;
  for (const auto& [call, message] : cases) calls.push_back(call);
  ASSERT_NO_FATAL_FAILURE(StartGame(CallsRecordingErrors(calls)));
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::string message = EvalLua("messages[" + std::to_string(i + 1) + "]");
    // Raised like the interpreter's own errors: the calling script's position first.
    EXPECT_TRUE(message.starts_with("[string \"init.lua\"]:")) << message;
    EXPECT_TRUE(message.ends_with(": " + cases[i].second)) << cases[i].first << " gave " << message;
  }
  // The same file that was not found above loads once the working directory is asked for, so its
  // place was the reason and not the file.
  EXPECT_EQ(EvalLua("file_load('only_in_working_directory.txt', 'in_working_directory')"), "x");
}

TEST_F(FileLuaTest, ExistsAndSearchSeeTheWholeChainFrontmostFirst) {
  // The contents differ in length so that the sizes in a listing tell the copies apart: 16 bytes
  // for this one.lua against 3 for the one in the saves. A listing with one.lua=3 therefore shows
  // the front copy, and shows it once.
  game.WriteFile("data/levels/one.lua", "-- one from data");
  game.WriteFile("data/levels/two.lua", "-- two");
  game.WriteFile("data/levels/notes.txt", "notes");
  game.WriteFile("data/levels/sub/deep.lua", "");
  user.WriteFile("saves/levels/one.lua", "--1");  // the writable container is in front of data
  // The second and third arguments choose files and directories, both on by default; the fourth of
  // file_search puts the directory before each name and is off by default. A directory is listed
  // with size -1. Spaces around a pattern and a slash at its end are dropped, and a backslash
  // separates like a slash.
  const std::pair<const char*, const char*> cases[] = {
      {"file_exists('levels', false, true)", "true"},
      {"file_exists('levels', true, false)", "false"},
      {"file_exists('levels')", "true"},
      {"file_exists('levels/one.lua')", "true"},
      {"file_exists('levels/one.lua', false, true)", "false"},
      {"file_exists('levels/one.lua', 0, 'no')", "true"},  // flags that are no booleans keep their defaults
      {"file_exists('nothing')", "false"},
      {"file_exists()", "false"},
      {"list(file_search('levels/*.lua', true, false, true))", "levels/one.lua=3,levels/two.lua=6"},
      {"list(file_search('levels/*.lua', true, false, false))", "one.lua=3,two.lua=6"},
      {"list(file_search('levels/*.lua', true, false))", "one.lua=3,two.lua=6"},
      {"list(file_search('levels/*'))", "notes.txt=5,one.lua=3,sub=-1,two.lua=6"},
      {"list(file_search('levels/*', false, true, true))", "levels/sub=-1"},
      {"list(file_search('levels', false, true, true))", "levels=-1"},  // no directory: no '/' before it
      {"list(file_search(' levels\\\\*.lua/ ', true, false, true))", "levels/one.lua=3,levels/two.lua=6"},
      {"list(file_search('nothing/*'))", ""},
      {"list(file_search())", ""},
  };
  ASSERT_NO_FATAL_FAILURE(StartGame(kListHelper));
  for (const auto& [expression, expected] : cases) EXPECT_EQ(EvalLua(expression), expected) << expression;
}

TEST_F(FileLuaTest, WritableContainerOperations) {
  // Paths are relative to the writable directory, which is itself called saves. The script's
  // 'saves/keep.dat' is thus saves/saves/keep.dat on disk: the directory's name is not stripped
  // from a path.
  user.WriteFile("saves/saves/keep.dat", "kept");
  user.WriteFile("saves/saves/a.tmp", "1");
  user.WriteFile("saves/saves/b.tmp", "2");
  user.WriteFile("saves/full/x/y.txt", "deep");
  // The steps run in this order and depend on one another. The second removal of *.tmp finds
  // nothing because the first took both files, the second rename has lost its source, and full has
  // to survive two calls without recursion before the third removes it.
  const std::pair<const char*, const char*> steps[] = {
      {"file_remove('saves/*.none')", "0"},
      {"file_remove('saves/*.tmp')", "2"},
      {"file_remove('saves/*.tmp')", "0"},
      {"file_remove()", "0"},
      {"file_rename('saves/keep.dat', 'saves/renamed.dat')", "true"},
      {"file_rename('saves/keep.dat', 'saves/again.dat')", "false"},
      {"file_rename('saves/renamed.dat')", "false"},
      {"file_create_directory('made/deep')", "true"},
      {"file_create_directory('made/deep')", "false"},
      {"file_create_directory('')", "false"},
      {"file_create_directory({})", "false"},
      {"file_remove_directory('full')", "false"},
      {"file_remove_directory('full', 'yes')", "false"},  // only a boolean asks for recursion
      {"file_remove_directory('full', true)", "true"},
      {"file_remove_directory('made/deep')", "true"},
      {"file_remove_directory()", "false"},
  };
  std::string script = "results = {}\n";
  for (size_t i = 0; i < std::size(steps); ++i) {
    script += "results[" + std::to_string(i + 1) + "] = " + steps[i].first + "\n";
  }
  ASSERT_NO_FATAL_FAILURE(StartGame(script));
  for (size_t i = 0; i < std::size(steps); ++i) {
    EXPECT_EQ(EvalLua("results[" + std::to_string(i + 1) + "]"), steps[i].second) << steps[i].first;
  }
  EXPECT_FALSE(Exists(Saved("saves/a.tmp")));
  EXPECT_FALSE(Exists(Saved("saves/b.tmp")));
  EXPECT_EQ(ReadFile(Saved("saves/renamed.dat")), "kept");
  EXPECT_FALSE(Exists(Saved("full")));
  // Creating made/deep made both levels, while removing it takes only the last one.
  EXPECT_TRUE(Exists(Saved("made")));
  EXPECT_FALSE(Exists(Saved("made/deep")));
}

TEST_F(FileLuaTest, WithoutAWritableContainerNothingIsWrittenAndSavesFailLoudly) {
  // An ordinary file under that name keeps the directory from being made, so the game runs without
  // a writable container.
  user.WriteFile("saves", "a file where the writable directory should be");
  // Only the save raises an error and needs pcall; the other operations answer 0 or false. The
  // last save goes to the game folder, which does not depend on the writable container.
  ASSERT_NO_FATAL_FAILURE(StartGame(CallsRecordingErrors({"file_save('slot.dat', 'x')"}) + R"(
    removed = file_remove('*')
    renamed = file_rename('a', 'b')
    created = file_create_directory('made')
    removed_directory = file_remove_directory('data', true)
    file_save('slot.dat', 'in the game folder', false, 'in_working_directory')
  )"));
  EXPECT_TRUE(EvalLua("messages[1]").ends_with(": Can't save slot.dat - there is no writable directory"))
      << EvalLua("messages[1]");
  EXPECT_EQ(EvalLua("removed"), "0");
  EXPECT_EQ(EvalLua("renamed"), "false");
  EXPECT_EQ(EvalLua("created"), "false");
  EXPECT_EQ(EvalLua("removed_directory"), "false");
  EXPECT_EQ(ReadFile(game / "slot.dat"), "in the game folder");
  // The removals of '*' and of data found no container to work on and did not fall back to the
  // game's own files.
  EXPECT_TRUE(Exists(game / "data/init.lua"));
}

TEST_F(FileLuaTest, LoadLuaRunsScriptFilesAndReportsTheirErrors) {
  // Counts its own runs. The script loads it twice, the second time from a coroutine, so a count
  // of 2 shows that the file runs again at each load.
  game.WriteFile("data/scripts/lib.lua", "loaded_times = (loaded_times or 0) + 1");
  game.WriteFile("data/scripts/broken.lua", "error('broken on purpose')");
  game.WriteFile("data/scripts/syntax.lua", "x = ");
  ASSERT_NO_FATAL_FAILURE(StartGame(R"(
    ran = file_load_lua('scripts/lib.lua')
    broken = file_load_lua('scripts/broken.lua')
    syntax = file_load_lua('scripts/syntax.lua')
    from_coroutine = coroutine.wrap(function() return file_load_lua('scripts/lib.lua') end)()
  )"));
  EXPECT_EQ(EvalLua("ran"), "true");
  EXPECT_EQ(EvalLua("loaded_times"), "2");
  EXPECT_EQ(EvalLua("from_coroutine"), "true");
  // A script that fails to run or to compile gives false to its caller, and the loading script
  // goes on; the error itself appears in the log.
  EXPECT_EQ(EvalLua("broken"), "false");
  EXPECT_EQ(EvalLua("syntax"), "false");
  EXPECT_TRUE(
      reports.Contains("LUA ERROR [2 - Runtime error] during loading file: \"scripts/broken.lua\"\n"));
  EXPECT_TRUE(reports.Contains("broken on purpose"));
  EXPECT_TRUE(reports.Contains(
      "LUA ERROR [3 - Syntax error during pre-compilation] during loading file: \"scripts/syntax.lua\"\n"));
}

using FileLuaDeathTest = FileLuaTest;

TEST_F(FileLuaDeathTest, LoadingAFileTooLargeForMemoryIsRefusedByName) {
  game.WriteFile("data/huge.bin", "");
  // Cut to 32 bits this size would be 5, and the load would seem to fit, so the message has to
  // show the full number of bytes.
  std::filesystem::resize_file(game / "data/huge.bin", (int64_t{4} << 30) + 5);
  EXPECT_EXIT(StartGame("file_load('huge.bin')"), ::testing::ExitedWithCode(3),
              "Storage:File: LoadFile - .*/data/huge.bin is too large to load \\(4294967301 bytes\\)");
}

TEST_F(FileLuaDeathTest, LoadLuaOfAMissingFileIsFatal) {
  // Unlike file_load, which raises an error that pcall can catch, a missing script file ends the
  // process with exit code 3. EXPECT_EXIT runs the game in a child process, so the test itself
  // goes on.
  EXPECT_EXIT(StartGame("file_load_lua('scripts/none.lua')"), ::testing::ExitedWithCode(3),
              "Storage: LoadFile - file not found: scripts/none.lua");
}

TEST_F(FileLuaTest, MountsGoInFrontOfEverything) {
  game.WriteFile("data/where.txt", "from data");
  game.WriteFile("extra/where.txt", "from the extra directory");
  game.WriteFile("mod/where.txt", "from the pack");
  game.WriteFile("mod/only_in_pack.txt", "pack");
  game.WriteFile("zipped/where.txt", "from the zip");
  game.WriteFile("zipped/only_in_zip.txt", "zip");
  // The tools build the archives before the game starts: mods.pck, which the script mounts by
  // name, and data.pak, which the engine opens without being asked by the script.
  ASSERT_TRUE(RunTool(game.path(), BRIO_PACK_TOOL, {"build", "mod", "mods.pck"}));
  ASSERT_TRUE(
      RunTool(game / "zipped", "zip", {"-P", "secret", "../data.pak", "where.txt", "only_in_zip.txt"}));
  // where.txt exists in four places, so each load names the container in front at that moment.
  // Data comes before the zip at first, and each mount then goes before those already there. The
  // two missing mounts come last, to show that they do not hide the file.
  ASSERT_NO_FATAL_FAILURE(StartGame(std::string(kListHelper) + R"(
    before = file_load('where.txt')
    zipped = file_load('only_in_zip.txt')
    file_add_directory_storage('extra')
    after_directory = file_load('where.txt')
    file_add_pack_storage('mods.pck')
    after_pack = file_load('where.txt')
    found = list(file_search('only_in_*'))
    file_add_directory_storage('missing_directory')
    file_add_pack_storage('missing.pck')
    still = file_load('where.txt')
  )",
                                    "zip_password = \"secret\""));
  EXPECT_EQ(EvalLua("before"), "from data");
  EXPECT_EQ(EvalLua("zipped"), "zip");
  EXPECT_EQ(EvalLua("after_directory"), "from the extra directory");
  EXPECT_EQ(EvalLua("after_pack"), "from the pack");
  // One search gathers names from the pack and from the zip, with the sizes of their contents,
  // "pack" and "zip".
  EXPECT_EQ(EvalLua("found"), "only_in_pack.txt=4,only_in_zip.txt=3");
  EXPECT_EQ(EvalLua("still"), "from the pack");
  EXPECT_TRUE(reports.Contains("Adding directory storage with path:extra\n"));
  EXPECT_TRUE(reports.Contains("Adding pack storage with path:mods.pck with prefix:\n"));
  EXPECT_TRUE(reports.Contains("Adding directory storage with path:missing_directory\n"));
}

// Files may grow to `bytes` at most; a write beyond fails instead of raising SIGXFSZ. The
// failing write of a full disk, in the child process of a death test.
void LimitFileSizes(rlim_t bytes) {
  rlimit limit{};
  // Reads the current limits first so that the hard limit is kept; only the soft one is changed.
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = bytes;
  setrlimit(RLIMIT_FSIZE, &limit);
  std::signal(SIGXFSZ, SIG_IGN);
}

TEST_F(FileLuaDeathTest, InterruptedSaveLeavesTheOldSave) {
  struct Case {
    const char* what;
    std::string name;
    rlim_t size_limit;  // room for the log, not for the save
    std::string message;
  };
  // A save whose own path is just within reach, and whose temporary file's is not.
  const std::string long_name(257 - Saved("").size(), 'l');
  // The long name brings the path of the save to 257 characters, whatever the length of the
  // temporary folder, and the 7 of ".saving" bring the temporary path to 264. In the second case
  // the file opens, but only the first 65536 of the 1000000 bytes can be written.
  const Case cases[] = {
      {"temporary file cannot be made", long_name, RLIM_INFINITY,
       "Storage:File: Save - can't open .*/" + long_name + ".saving"},
      {"disk full", "slot.dat", 65536,
       "Storage:File: Saving .*/slot.dat.saving - 65536 bytes written, expected 1000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Written anew for each case by the test process, which the lowered limit does not reach.
    user.WriteFile("saves/" + c.name, "the old save");
    std::string script = "file_save('" + c.name + "', string.rep('n', 1000000))";
    // The limit is set inside the statement of the death test, so it holds only in the child
    // process and is gone for the next case.
    EXPECT_EXIT((LimitFileSizes(c.size_limit), StartGame(script)), ::testing::ExitedWithCode(3), c.message);
    // The new bytes go to the temporary file first, so a failure before they are complete leaves
    // the old save as it was. The temporary file must be gone as well.
    EXPECT_EQ(ReadFile(Saved(c.name)), "the old save");
    EXPECT_FALSE(Exists(Saved(c.name + ".saving")));
  }
}

}  // namespace
}  // namespace brio::testing
