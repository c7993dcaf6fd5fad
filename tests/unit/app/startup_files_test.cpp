// The command line, language.txt, version.txt and the configuration keys with their defaults.
#include "app/startup_files.h"

#include <gtest/gtest.h>

#include "formats/bstore.h"

namespace brio {
namespace {

// Each row is a whole argument list. Keys match in any letter case, the last config= wins, and an
// empty value such as "config=" leaves config.cfg in place. Requests are counted, not flagged:
// "version", "-v", "version" gives 2, while "-v" and "versions" add nothing.
TEST(CommandLine, VersionAndConfigArguments) {
  struct Case {
    std::vector<std::string_view> args;
    int version_requests;
    std::string config_file;
  };
  const Case cases[] = {
      {{}, 0, "config.cfg"},
      {{"config="}, 0, "config.cfg"},
      {{"CONFIG=other.cfg"}, 0, "other.cfg"},
      {{"config=a.cfg", "Config=b.cfg"}, 0, "b.cfg"},
      {{"VeRsIoN", "config=x.cfg"}, 1, "x.cfg"},
      {{"version", "-v", "version"}, 2, "config.cfg"},
      {{"-v", "versions", "configx=1"}, 0, "config.cfg"},
  };
  for (const Case& c : cases) {
    CommandLine parsed = ParseCommandLine(c.args);
    EXPECT_EQ(parsed.version_requests, c.version_requests);
    EXPECT_EQ(parsed.config_file, c.config_file);
  }
}

// Empty text and blank text differ: "" leaves the caller's language alone, while " \r\n\t" is
// trimmed to an empty string and stored. Only the ends are trimmed, so the space inside "pt br"
// survives.
TEST(StartupFiles, LanguageText) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {{" de\n", "de"}, {"", "en"}, {"fr", "fr"}, {" \r\n\t", ""}, {"pt br\r\n", "pt br"}};
  for (const Case& c : cases) {
    // Set afresh for each row, because empty text keeps whatever is there: with a shared variable
    // the second row would still see "de" from the first.
    std::string language = "en";
    ReadLanguageText(c.text, &language);
    EXPECT_EQ(language, c.expected) << c.text;
  }
}

TEST(StartupFiles, VersionText) {
  int build = 0;
  std::string date = "0000-00-00";
  ReadVersionText("1234\r\n2014-11-14\r\n", &build, &date);
  EXPECT_EQ(build, 1234);
  EXPECT_EQ(date, "2014-11-14\r");  // a carriage return stays part of its token

  // Values that differ from the expected ones show that both are overwritten: "beta" holds no
  // number, so the build becomes 0 and does not stay at 7.
  build = 7;
  date = "keep";
  ReadVersionText("  beta 2020", &build, &date);
  EXPECT_EQ(build, 0);
  EXPECT_EQ(date, "2020");

  ReadVersionText("99999999999 x", &build, &date);
  EXPECT_EQ(build, 2147483647);  // held at the end of the range, not wrapped
}

// Runs the text through the real parser into a fresh EngineConfig, so a test sees its own keys
// over the defaults and nothing from another test.
EngineConfig ConfigFrom(const std::string& text) {
  BStore store;
  store.Parse(text.data(), text.size(), "config.cfg");
  EngineConfig config;
  ReadConfiguration(store, &config);
  return config;
}

// The default writable directory ends in the default product name, so changing one default here
// calls for a look at the other.
TEST(Configuration, DefaultsWhenEmpty) {
  EngineConfig config = ConfigFrom("");
  EXPECT_FALSE(config.dev_mode);
  EXPECT_EQ(config.product_name, "Brio Engine");
  EXPECT_EQ(config.writable_directory, "Fennel Games/Brio Engine");
  EXPECT_EQ(config.width, 1024);
  EXPECT_EQ(config.height, 768);
  EXPECT_TRUE(config.tex_force_power_of_2);
  EXPECT_TRUE(config.send_errors);
  EXPECT_TRUE(config.custom_data_sources.empty());
}

TEST(Configuration, ValueRules) {
  // One text covers many keys, since a refused value affects only its own key. A boolean is true
  // only for the lower-case word, so True and 1 both read as false; an integer may follow blanks
  // and carry a unit or a sign, and text without digits gives 0.
  EngineConfig config = ConfigFrom(
      "dev_mode = True create_log = \"true\" full_screen = 1 zbuffer = true\n"
      "width = \" 800px\" height = -12 fps_limit = abc\n"
      "product_author = \"Acme\" product_name = \"Rocket Game\"\n"
      "custom_data_sources = [ \"base\" \"extra\" ]\n"
      "portable_directory = 5 Opengl = true\n");
  EXPECT_FALSE(config.dev_mode);   // only the exact word true
  EXPECT_TRUE(config.create_log);  // quoted or not
  EXPECT_FALSE(config.full_screen);
  EXPECT_TRUE(config.zbuffer);
  EXPECT_EQ(config.width, 800);  // the leading integer
  EXPECT_EQ(config.height, -12);
  EXPECT_EQ(config.fps_limit, 0);
  EXPECT_EQ(config.writable_directory, "Acme/Rocket Game");  // formed from this same file
  EXPECT_EQ(config.custom_data_sources, (std::vector<std::string>{"base", "extra"}));
  EXPECT_EQ(config.portable_directory, "5");
  EXPECT_FALSE(config.opengl);  // keys are case-sensitive
}

TEST(Configuration, ExplicitWritableDirectoryAndNonListSources) {
  // The explicit directory wins although product_name is also given, which would otherwise become
  // part of the path. A plain string is not taken as a list of one source.
  EngineConfig config =
      ConfigFrom("writable_directory = \"Saves/Here\" product_name = \"X\" custom_data_sources = \"data\"");
  EXPECT_EQ(config.writable_directory, "Saves/Here");
  EXPECT_TRUE(config.custom_data_sources.empty());
}

}  // namespace
}  // namespace brio
