// ReadLeadingInt and ReadLeadingFloat: white space, signs, prefixes, clamping, no hexadecimal.
#include "formats/number_text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

namespace brio {
namespace {

// Two number readers are run over tables of text and expected value. A failed row prints its text
// and the loop goes on, so one run shows the other bad rows too. Text without a leading number is
// no error: it reads as 0.
struct IntCase {
  std::string text;
  int expected;
};

// A sign counts only directly before a digit, so "- 5" and "+-5" give 0. "0x1f" stops at the x and
// keeps the 0.
TEST(ReadLeadingInt, ReadsLikeAtoi) {
  // clang-format off
  const IntCase cases[] = {
      {"42", 42},          {"  \t\n\v\f\r7", 7}, {"-13", -13},        {"+5", 5},
      {"12abc", 12},       {"3.9", 3},           {"abc", 0},          {"", 0},
      {"- 5", 0},          {"+-5", 0},           {"0x1f", 0},         {"007", 7},
      {"2147483647", INT_MAX},                   {"-2147483648", INT_MIN},
      {"99999999999999999999", INT_MAX},         {"-99999999999999999999", INT_MIN},
  };
  // clang-format on
  for (const IntCase& c : cases) EXPECT_EQ(ReadLeadingInt(c.text), c.expected) << c.text;
}

struct FloatCase {
  std::string text;
  float expected;
};

TEST(ReadLeadingFloat, ReadsTheLongestDecimalPrefix) {
  // clang-format off
  const FloatCase cases[] = {
      {"1.5", 1.5f},   {" -0.25", -0.25f}, {"+2", 2.0f},     {"1.5abc", 1.5f}, {"3e2", 300.0f},
      {"2.5e", 2.5f},  {".5", 0.5f},       {"abc", 0.0f},    {"", 0.0f},       {"0x10", 0.0f},
      {"-0X1p3", 0.0f}, {"1e-50", 0.0f}, {"info", 0.0f}, {"-inf", 0.0f}, {"nan", 0.0f},
      {"INFINITY", 0.0f}, {"-.5", -0.5f}, {"-", 0.0f}, {"+x", 0.0f},
  };
  // clang-format on
  for (const FloatCase& c : cases) EXPECT_FLOAT_EQ(ReadLeadingFloat(c.text), c.expected) << c.text;
  // Too large a value turns into infinity, not into the largest float, unlike the clamped
  // integers.
  EXPECT_TRUE(std::isinf(ReadLeadingFloat("1e99")));
}

}  // namespace
}  // namespace brio
