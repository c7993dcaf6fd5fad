// The single-instance lock: a working lock for any product name, and no lock file left in the
// system's temporary directory once the process has ended, normally or after a fatal error.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "scoped_env.h"

namespace brio {
namespace {

// Without a runtime directory the lock lives in /tmp, shared by every run on the machine.
class SingleInstanceLockTest : public ::testing::Test {
 protected:
  testing::ScopedEnv no_runtime_directory_{"XDG_RUNTIME_DIR", std::nullopt};
  // Unique to this test and this test process, so that the checks below see only its own files.
  const std::string token_ =
      "LockTest" + std::to_string(getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name();

  std::vector<std::string> LockFilesOfThisTest() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp")) {
      std::string name = entry.path().filename();
      if (name.find(token_) != std::string::npos) found.push_back(name);
    }
    return found;
  }
};

TEST_F(SingleInstanceLockTest, AnyProductNameGivesAWorkingLockOfItsOwn) {
  const std::string names[] = {
      token_ + " plain",
      token_ + " a/b",
      token_ + " a_b",  // must not meet "a/b"
      token_ + " a%2Fb",
      token_ + "/../../etc/passwd",
      token_ + std::string(" control\n\t\x01 and \xC3\xBC"),
      token_ + " " + std::string(300, 'x'),  // longer than a file name may be
      token_ + " " + std::string(300, 'x') + "y",
  };
  for (const std::string& name : names) {
    EXPECT_TRUE(AcquireSingleInstanceLock(name)) << name;
  }
  // A second instance of each is refused: each name has its own lock, and every lock holds.
  for (const std::string& name : names) {
    EXPECT_FALSE(AcquireSingleInstanceLock(name)) << name;
  }
  for (const std::string& file : LockFilesOfThisTest()) {
    EXPECT_EQ(file.find('/'), std::string::npos);
    EXPECT_LE(file.size(), 255u);
  }
}

// A child process takes the lock and ends as `end` says; its lock file must be gone after it.
TEST_F(SingleInstanceLockTest, TheLockFileGoesWithTheProcess) {
  const std::pair<const char*, std::function<void()>> endings[] = {
      {"a normal exit", [] { std::exit(0); }},
      {"the fatal error's quick exit", [] { std::quick_exit(3); }},
  };
  for (const auto& [what, end] : endings) {
    SCOPED_TRACE(what);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      if (!AcquireSingleInstanceLock(token_ + " " + what) || LockFilesOfThisTest().size() != 1) _exit(9);
      end();
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_NE(WEXITSTATUS(status), 9) << "the child could not take its lock";
    EXPECT_TRUE(LockFilesOfThisTest().empty());
  }
  // The lock is free again for the next run.
  EXPECT_TRUE(AcquireSingleInstanceLock(token_ + " a normal exit"));
}

}  // namespace
}  // namespace brio
