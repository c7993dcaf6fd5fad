// Tests of starting programs without a shell: captured output, exit codes, detached starts and
// programs that do not exist.
#include "platform/process.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "test_support.h"

namespace brio {
namespace {

TEST(RunProgramForOutput, PassesArgumentsUntouchedByAnyShell) {
  std::optional<ProgramOutput> output =
      RunProgramForOutput("printf", {"%s|", "a b", "$HOME", "`id`", "'q\"", "*"});
  ASSERT_TRUE(output);
  EXPECT_EQ(output->exit_code, 0);
  EXPECT_EQ(output->standard_output, "a b|$HOME|`id`|'q\"|*|");
}

TEST(RunProgramForOutput, ReportsTheExitCode) {
  std::optional<ProgramOutput> output = RunProgramForOutput("false", {});
  ASSERT_TRUE(output);
  EXPECT_EQ(output->exit_code, 1);
}

TEST(RunProgramForOutput, NoResultForAMissingProgram) {
  EXPECT_EQ(RunProgramForOutput("brio-no-such-program", {}), std::nullopt);
}

TEST(StartDetachedProgram, StartsTheProgramWithoutWaitingForIt) {
  testing::TempDir dir;
  std::string marker = dir / "started";
  ASSERT_TRUE(StartDetachedProgram("touch", {marker}));
  // The program runs on its own; wait (without a time limit on the result) until it has run.
  for (int i = 0; i < 1000 && !std::filesystem::exists(marker); ++i) usleep(10000);
  EXPECT_TRUE(std::filesystem::exists(marker));
}

TEST(StartDetachedProgram, FalseForAMissingProgram) {
  EXPECT_FALSE(StartDetachedProgram("brio-no-such-program", {}));
}

}  // namespace
}  // namespace brio
