// Registering sounds by scanning the storage chain: keys, paths, first-wins, and the streaming
// thresholds at the exact sizes (the shared 71679 / 71680-byte Ogg files).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "audio/sound_registry.h"
#include "storage/storage.h"
#include "test_support.h"

namespace brio::testing {
namespace {

// Builds small sound trees in temporary directories, mounts them as storage, registers a pattern
// and checks which keys, paths and flags come out. The fixture mounts the directories before a
// test body runs, and the files are written afterwards, so a test must write its files before
// calling Register. Entries are then looked up by key, where null means that the scan left the
// file out.
const std::string kAssets = BRIO_TEST_ASSETS;

// A WAVE-named file of exactly `bytes` bytes: registration looks at the size only.
void WriteSized(const TempDir& dir, const std::string& relative, size_t bytes) {
  dir.WriteFile(relative, std::string(bytes, '\0'));
}

// The constructor body can use the directories because members are built first. The destructor
// body shuts storage down while both directories still exist.
class SoundRegistryTest : public ::testing::Test {
 protected:
  SoundRegistryTest() {
    InitStorage();
    GetStorage().AddDirectoryStorage(front.path());
    GetStorage().AddDirectoryStorage(back.path());
  }
  ~SoundRegistryTest() override { ShutdownStorage(); }

  void CopyAsset(const std::string& asset, const std::string& relative) {
    // copy_file does not create missing parent directories, so they are made first.
    std::filesystem::create_directories(std::filesystem::path(front / relative).parent_path());
    std::filesystem::copy_file(kAssets + "/sounds/" + asset, front / relative);
  }

  TempDir front, back;
  SoundRegistry registry;
};

TEST_F(SoundRegistryTest, OggStreamsFrom71680BytesAndWaveFrom133120) {
  CopyAsset("ogg/vorbis-71679.ogg", "sounds/ogg71679.ogg");
  CopyAsset("ogg/vorbis-71680.ogg", "sounds/ogg71680.ogg");
  WriteSized(front, "sounds/wave133119.wav", 133119);
  WriteSized(front, "sounds/wave133120.wav", 133120);
  // Guards the asset itself: with another size the streamed check below would no longer test the
  // boundary.
  ASSERT_EQ(std::filesystem::file_size(front / "sounds/ogg71680.ogg"), 71680u);
  registry.Register("sounds/*");
  // Each pair straddles a limit by one byte: 71680 is 70 * 1024 and 133120 is 130 * 1024, and the
  // limit itself already streams.
  const std::pair<const char*, bool> cases[] = {
      {"ogg71679", false}, {"ogg71680", true}, {"wave133119", false}, {"wave133120", true}};
  for (const auto& [key, streamed] : cases) {
    SoundEntry* entry = registry.Find(key);
    ASSERT_NE(entry, nullptr) << key;
    EXPECT_EQ(entry->streamed, streamed) << key;
    // Registering only records the entry; nothing is loaded yet.
    EXPECT_FALSE(entry->loaded) << key;
  }
}

TEST_F(SoundRegistryTest, KeysAreBareFileNamesAndTheFirstListedWins) {
  WriteSized(front, "sounds/click.ogg", 10);
  WriteSized(front, "sounds/ui/click.wav", 10);
  WriteSized(front, "sounds/ui/deeper/beep.wav", 10);
  WriteSized(back, "sounds/beep.wav", 10);  // a container further back: found after the front's
  WriteSized(front, "sounds/.hidden.wav", 10);
  WriteSized(front, "sounds/.svn/ghost.wav", 10);
  WriteSized(front, "sounds/notes.txt", 10);
  WriteSized(front, "sounds/tune.oga", 10);
  WriteSized(front, "sounds/UPPER.WAV", 10);
  registry.Register("sounds/*");
  ASSERT_NE(registry.Find("click"), nullptr);
  EXPECT_EQ(registry.Find("click")->path, "sounds/click.ogg");
  ASSERT_NE(registry.Find("beep"), nullptr);
  // Only the back directory holds this path, so here path order outranks mount order.
  EXPECT_EQ(registry.Find("beep")->path, "sounds/beep.wav");  // "beep.wav" sorts before "ui"
  // Dot names, files under a dot directory, other extensions and an upper-case extension give no
  // entry, and neither does a directory or a key with its extension.
  for (const char* absent : {".hidden", "ghost", "notes", "tune", "UPPER", "ui", "click.ogg"}) {
    EXPECT_EQ(registry.Find(absent), nullptr) << absent;
  }
  // Nine files were written, but only click and beep remain.
  EXPECT_EQ(registry.size(), 2u);
  // A later pattern adds, never replaces.
  WriteSized(front, "voices/click.wav", 10);
  WriteSized(front, "voices/hello.wav", 10);
  registry.Register("voices/*");
  EXPECT_EQ(registry.Find("click")->path, "sounds/click.ogg");
  EXPECT_EQ(registry.Find("hello")->path, "voices/hello.wav");
}

}  // namespace
}  // namespace brio::testing
