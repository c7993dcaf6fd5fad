// Scrambling: the marker bytes, the XOR with the 48-byte key (wrapping after 48 bytes), the
// round trip, and data that is not scrambled.
#include "storage/scramble.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/build_settings.h"

namespace brio {
namespace {

// Checks ScrambleBuffer and UnscrambleBuffer against bytes worked out by hand. Scrambling puts a
// two-byte marker in front and combines the content with a 48-byte key; unscrambling needs the
// marker and reports the content length through its last argument. The key is shared by the whole
// process, so the fixture puts the build's key back after each test, and a test that sets its own
// cannot affect the next.
std::string Scrambled(const std::string& data) {
  std::unique_ptr<char[]> out(ScrambleBuffer(data.data(), data.size()));
  return std::string(out.get(), data.size() + 2);
}

class ScrambleTest : public ::testing::Test {
 protected:
  void TearDown() override { SetScrambleKey(std::string_view(kBuildScrambleKey, 48)); }
};

TEST_F(ScrambleTest, BuildKeyIsUsedByDefault) {
  std::string zeros(100, '\0');
  // A zero byte XORed with a key byte gives the key byte, so the output shows the key itself.
  // After the marker come two full runs, at 2 and 50, and the last four bytes start the key again
  // at 98.
  std::string scrambled = Scrambled(zeros);
  ASSERT_EQ(scrambled.size(), 102u);
  EXPECT_EQ(scrambled.substr(0, 2), std::string("\x00\x0F", 2));
  std::string key(kBuildScrambleKey, 48);
  EXPECT_EQ(scrambled.substr(2, 48), key);
  EXPECT_EQ(scrambled.substr(50, 48), key);  // byte i uses key byte i mod 48
  EXPECT_EQ(scrambled.substr(98, 4), key.substr(0, 4));
}

TEST_F(ScrambleTest, EachByteIsXoredWithTheKey) {
  std::string key(48, '\0');
  for (int i = 0; i < 48; ++i) key[i] = static_cast<char>(i + 1);
  SetScrambleKey(key);
  std::string data = "\x10\x20\xFF";
  // The key is 1, 2, 3 and so on: 10^01 = 11, 20^02 = 22 and FF^03 = FC. The length is given
  // because the marker starts with a zero byte.
  EXPECT_EQ(Scrambled(data), std::string("\x00\x0F\x11\x22\xFC", 5));
}

TEST_F(ScrambleTest, RoundTripRestoresTheContent) {
  // Lengths just below, at and above 48 catch mistakes where the key wraps. Length 0 must still
  // give a non-null buffer.
  for (size_t length : {0u, 1u, 47u, 48u, 49u, 1000u}) {
    std::string data;
    for (size_t i = 0; i < length; ++i) data.push_back(static_cast<char>(i * 7));
    std::string scrambled = Scrambled(data);
    size_t size = 12345;
    std::unique_ptr<char[]> plain(UnscrambleBuffer(scrambled.data(), scrambled.size(), &size));
    ASSERT_NE(plain, nullptr) << length;
    EXPECT_EQ(size, length);
    EXPECT_EQ(std::string(plain.get(), size), data);
  }
}

TEST_F(ScrambleTest, UnscrambleRefusesDataWithoutTheMarker) {
  size_t size = 7;
  // Either marker byte being wrong is enough to refuse, as is having fewer than two bytes. The
  // literals are split because "ab" would otherwise be read as part of the hex escape.
  for (const std::string& data : {std::string("\x00\x0E"
                                              "ab",
                                              4),
                                  std::string("\x01\x0F"
                                              "ab",
                                              4),
                                  std::string("\x00", 1), std::string()}) {
    EXPECT_EQ(UnscrambleBuffer(data.data(), data.size(), &size), nullptr);
  }
  // A refusal leaves the caller's size untouched.
  EXPECT_EQ(size, 7u);
}

TEST_F(ScrambleTest, MarkerAloneGivesAnEmptyContent) {
  size_t size = 7;
  std::unique_ptr<char[]> plain(UnscrambleBuffer("\x00\x0F", 2, &size));
  EXPECT_NE(plain, nullptr);
  EXPECT_EQ(size, 0u);
}

}  // namespace
}  // namespace brio
