// The start-up mount order over a game folder holding packs made by brio-pack and protected zip
// archives: which language pack and which patch archives are mounted, and who shadows whom.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "archive_fixtures.h"
#include "base/engine_config.h"
#include "storage/file_system_container.h"
#include "storage/storage.h"
#include "test_support.h"

namespace brio {
namespace {

using testing::CapturedReports;
using testing::RunTool;
using testing::TempDir;

constexpr char kPassword[] = "Q7hX2mPz9LkR4tVw8NcB3yFd6GsJ1aEu";

// A game folder as the current directory, a per-user place of its own and the zip password.
class PackMountOrderTest : public ::testing::Test {
 protected:
  PackMountOrderTest()
      : saved_cwd_(std::filesystem::current_path()), saved_password_(GetEngineConfig().zip_password) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg) saved_xdg_ = xdg;
    setenv("XDG_DATA_HOME", user_.path().c_str(), 1);
    GetEngineConfig().zip_password = kPassword;
    game_.WriteFile("data/a.txt", "from data");
    game_.WriteFile("language.txt", "de");
    MakePack("lang_de.pck", {{"strings.txt", "Hallo"}});
    MakePack("lang_en.pck", {{"strings.txt", "Hello"}});
    MakePack("data.pck", {{"b.txt", "from data.pck"}});
    MakeZip("data.pak", {{"b.txt", "from data.pak"}, {"c.txt", "from data.pak"}, {"d.txt", "from data.pak"}});
    MakeZip("data_1.pak", {{"c.txt", "from data_1.pak"}});
  }

  ~PackMountOrderTest() override {
    ShutdownStorage();
    std::filesystem::current_path(saved_cwd_);
    GetEngineConfig().zip_password = saved_password_;
    if (saved_xdg_.empty()) {
      unsetenv("XDG_DATA_HOME");
    } else {
      setenv("XDG_DATA_HOME", saved_xdg_.c_str(), 1);
    }
  }

  using Files = std::vector<std::pair<std::string, std::string>>;

  void MakePack(const std::string& name, const Files& files) {
    for (const auto& [path, content] : files) sources_.WriteFile(name + "/" + path, content);
    ASSERT_TRUE(RunTool(sources_.path(), BRIO_PACK_TOOL, {"build", name, game_ / name}));
  }

  void MakeZip(const std::string& name, const Files& files) {
    for (const auto& [path, content] : files) sources_.WriteFile(name + "/" + path, content);
    ASSERT_TRUE(RunTool(sources_ / name, "zip", {"-q", "-r", "-P", kPassword, game_ / name, "."}));
  }

  // Starts storage in the game folder and mounts the default data in the language that
  // language.txt names, as start-up does; returns the log.
  std::string MountGame() {
    std::filesystem::current_path(game_.path());
    InitStorage();
    int size = 0;
    std::unique_ptr<char[]> language(
        GetStorage().GetWorkingDirectoryContainer()->LoadFile("language.txt", &size));
    MountSettings settings;
    settings.language = std::string(language.get(), size);
    CapturedReports reports;
    GetStorage().MountDefaultData(settings);
    return reports.Log();
  }

  std::string Load(const std::string& path) {
    int size = 0;
    std::unique_ptr<char[]> data(GetStorage().TryLoadFile(path, &size));
    return data ? std::string(data.get(), size) : "<none>";
  }

  TempDir game_;
  TempDir sources_;

 private:
  TempDir user_;
  std::filesystem::path saved_cwd_;
  std::string saved_password_;
  std::string saved_xdg_;
};

TEST_F(PackMountOrderTest, LanguagePackAndPatchArchiveBesideTheGameAreMounted) {
  std::string log = MountGame();
  EXPECT_TRUE(log.find("Storage: Adding Pack container " + game_ / "lang_de.pck") != std::string::npos)
      << log;
  EXPECT_EQ(log.find("lang_en.pck"), std::string::npos);
  EXPECT_EQ(Load("strings.txt"), "Hallo");
  EXPECT_EQ(Load("a.txt"), "from data");        // the data directory comes first
  EXPECT_EQ(Load("b.txt"), "from data.pck");    // packs come before zip archives
  EXPECT_EQ(Load("c.txt"), "from data_1.pak");  // the patch comes before data.pak
  EXPECT_EQ(Load("d.txt"), "from data.pak");
  EXPECT_EQ(log.find("data_2.pak"), std::string::npos);
  EXPECT_EQ(log.find("data_3.pak"), std::string::npos);
}

TEST_F(PackMountOrderTest, WithoutTheLanguagesPackEnglishIsMounted) {
  std::filesystem::remove(game_ / "lang_de.pck");
  std::string log = MountGame();
  EXPECT_NE(log.find("Storage: Adding Pack container " + game_ / "lang_en.pck"), std::string::npos) << log;
  EXPECT_EQ(Load("strings.txt"), "Hello");
}

TEST_F(PackMountOrderTest, ANameInsideAMountedContainerCountsAsPresent) {
  MakePack("data.pck", {{"b.txt", "from data.pck"}, {"data_3.pak", "not an archive"}});
  std::string log = MountGame();
  // data.pck answers for data_3.pak, so its mount is tried (beside the game, where it is absent).
  EXPECT_NE(log.find("Adding zip storage with path:data_3.pak with prefix:\n"), std::string::npos) << log;
  EXPECT_NE(log.find("Storage: " + game_ / "data_3.pak" + " not found, skipping ZIP container."),
            std::string::npos);
  EXPECT_EQ(Load("c.txt"), "from data_1.pak");
}

}  // namespace
}  // namespace brio
