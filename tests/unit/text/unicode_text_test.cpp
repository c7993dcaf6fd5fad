// UTF-8 decoding: valid text, the malformed forms (each one replacement character), surrogate
// pairs and the length limit.
#include "text/unicode_text.h"

#include <gtest/gtest.h>

namespace brio {
namespace {

TEST(UnicodeTextTest, DecodesAndReplacesMalformedSequences) {
  struct Case {
    std::string utf8;
    std::u16string expected;
  } cases[] = {
      {"Hello", u"Hello"},
      {"\xC3\xA9t\xC3\xA9", u"été"},
      {"\xE5\x90\xBE\xE8\xBC\xA9", u"吾輩"},
      {"\xF0\x9F\x98\x80", u"\U0001F600"},
      {"a\xFF"
       "b",
       u"a\uFFFDb"},                            // a byte that never starts a character
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // a surrogate written in UTF-8
      {"\xE5\x90", u"\uFFFD"},                  // cut short at the end
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(Utf8ToUtf16(c.utf8), c.expected) << c.utf8;
}

TEST(UnicodeTextTest, CutsAtTheLimitWithoutSplittingAPair) {
  EXPECT_EQ(Utf8ToUtf16(std::string(5000, 'x')).size(), kMaxTextUnits);
  EXPECT_EQ(Utf8ToUtf16("ab\xF0\x9F\x98\x80", 3), u"ab");
  EXPECT_EQ(FirstCharacterAsUnit("\xC3\xA9z"), u'é');
  EXPECT_EQ(FirstCharacterAsUnit("\xF0\x9F\x98\x80"), 0);
}

}  // namespace
}  // namespace brio
