// The format readers that go through the storage chain: BStore::LoadFromStorage and the strings
// source, over a real directory container.
#include <gtest/gtest.h>

#include "formats/bstore.h"
#include "formats/stream_strings_source.h"
#include "formats/strings_loader.h"
#include "storage/storage.h"
#include "test_support.h"

namespace brio {
namespace {

using testing::CapturedReports;
using testing::TempDir;

// Runs two format readers from real files to finished values. SetUp writes the files, starts
// storage and adds their directory, and the tests then ask by relative path. TearDown stops
// storage before the temporary directories go away.
class StorageReadersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("XDG_DATA_HOME", (user / "").c_str(), 1);
    data.WriteFile("anim/walk.anim", "_animations = { walk = { fps = 12 } }");
    data.WriteFile("strings/en.txt", "HELLO = Hello there\n");
    InitStorage();
    ASSERT_TRUE(GetStorage().AddDirectoryStorage(data.path()));
  }
  void TearDown() override { ShutdownStorage(); }
  TempDir user, data;
};

TEST_F(StorageReadersTest, BStoreLoadsFromTheChainOrFailsNamingThePath) {
  BStore store = BStore::LoadFromStorage("anim/walk.anim");
  const BStore* walk = store.FindGroup("_animations")->FindGroup("walk");
  ASSERT_NE(walk, nullptr);
  // The default is 0, so 12 can only have come from the file.
  EXPECT_EQ(walk->GetInt("fps", 0), 12);

  CapturedReports captured;
  EXPECT_THROW(BStore::LoadFromStorage("anim/missing.anim"), ErrorException);
  // The path in the message is the one the caller passed, not a full path on disk.
  EXPECT_TRUE(captured.Contains("Parsing error: can't load file anim/missing.anim"));
}

TEST_F(StorageReadersTest, StringsLoadThroughTheChain) {
  StreamStringsSource source;
  StringsTable table;
  // The return value counts the entries stored; the table itself is filled through the reference.
  EXPECT_EQ(LoadStrings(source, "strings/en.txt", table), 1);
  EXPECT_EQ(table["HELLO"], "Hello there");
}

}  // namespace
}  // namespace brio
