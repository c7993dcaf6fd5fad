// The crash guard end to end: a child engine crashes (each fatal signal, a stack overflow, a fault
// on another thread, a fatal error, a fatal script error) and the test reads its exit status, the
// crash report it left in the writable directory, and the arguments the reporter was started with.
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "test_support.h"

extern char** environ;

namespace brio {
namespace {

using testing::TempDir;

std::string ReadWhole(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

struct ChildResult {
  int status = 0;
  std::string dump;
  std::vector<std::string> reporter_args;  // empty when the reporter never ran
};

class CrashGuardTest : public ::testing::Test {
 protected:
  CrashGuardTest() {
    game.WriteFile("data/init.lua",
                   "function boot() end function init() end function render() end\n"
                   "function update(dt) end\n");
    // The fake reporter writes one argument per line.
    game.WriteFile("crashrep",
                   "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > reporter.tmp\n"
                   "mv reporter.tmp reporter.txt\n");
    std::filesystem::permissions(game / "crashrep", std::filesystem::perms::owner_all);
  }

  // Each test's own product name: the single-instance lock of one test never stops another.
  std::string ProductName() const { return ::testing::UnitTest::GetInstance()->current_test_info()->name(); }
  std::string WritableDirectory() const { return user.path() + "/Fennel Games/" + ProductName(); }

  ChildResult Run(const std::string& how, const std::string& config) {
    game.WriteFile("config.cfg",
                   "product_name = \"" + ProductName() + "\" product_code = \"crashgame\"\n" + config);
    std::string xdg = "XDG_DATA_HOME=" + user.path();
    std::vector<char*> env;
    // The sound output goes to a file, so that the sound thread runs without a sound card.
    game.WriteFile("alsoft.conf", "[general]\ndrivers = wave\n[wave]\nfile = " + game / "sound.wav" + "\n");
    std::string alsoft = "ALSOFT_CONF=" + game / "alsoft.conf";
    for (char** e = environ; *e; ++e) {
      if (std::strncmp(*e, "XDG_DATA_HOME=", 14) != 0 && std::strncmp(*e, "ALSOFT_CONF=", 12) != 0)
        env.push_back(*e);
    }
    env.push_back(xdg.data());
    env.push_back(alsoft.data());
    env.push_back(nullptr);
    std::string program = BRIO_CRASH_CHILD;
    char* argv[] = {program.data(), const_cast<char*>(how.c_str()), nullptr};
    std::string cwd = std::filesystem::current_path();
    std::filesystem::current_path(game.path());
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, env.data());
    std::filesystem::current_path(cwd);
    EXPECT_EQ(spawned, 0);
    ChildResult result;
    waitpid(pid, &result.status, 0);
    result.dump = ReadWhole(WritableDirectory() + "/crash.dmp");
    // The reporter runs on its own; give it a moment.
    for (int i = 0; i < 100 && !std::filesystem::exists(game / "reporter.txt"); ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::istringstream lines(ReadWhole(game / "reporter.txt"));
    for (std::string line; std::getline(lines, line);) result.reporter_args.push_back(line);
    return result;
  }

  TempDir game, user;
};

TEST_F(CrashGuardTest, EachFatalSignalLeavesAReportAndEndsWithTheSignal) {
  struct Case {
    const char* how;
    int signal;
    const char* function;  // the crashing function, as the backtrace names it
  };
  const Case cases[] = {
      {"segfault", SIGSEGV, "CrashByWritingToABadAddress"},
      {"bus", SIGBUS, "CrashByTouchingATruncatedMapping"},
      {"illegal", SIGILL, "CrashByAnIllegalInstruction"},
      {"fpe", SIGFPE, "CrashByAFloatingPointException"},
      {"abort", SIGABRT, "CrashByAborting"},
      {"stack", SIGSEGV, "OverflowTheStack"},
      {"thread", SIGSEGV, "CrashByWritingToABadAddress"},
      {"sound", SIGSEGV, "brio-sound"},  // delivered to the sound thread: its name in the report
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    std::filesystem::remove(game / "reporter.txt");
    std::filesystem::remove(WritableDirectory() + "/crash.dmp");
    ChildResult result = Run(c.how, "create_log = true\n");
    ASSERT_TRUE(WIFSIGNALED(result.status)) << result.status;
    EXPECT_EQ(WTERMSIG(result.status), c.signal);
    EXPECT_NE(result.dump.find("Brio crash report\nwhat: signal " + std::to_string(c.signal)),
              std::string::npos)
        << result.dump.substr(0, 400);
    EXPECT_NE(result.dump.find(c.function), result.dump.find("\nloaded modules:")) << c.function;
    EXPECT_LT(result.dump.find(c.function), result.dump.find("\nloaded modules:"));
    EXPECT_NE(result.dump.find("crash_child\n"), std::string::npos);  // among the loaded modules
    EXPECT_NE(result.dump.find("BrioInit done"), std::string::npos);  // the log's last lines
    std::string how = c.how;
    const char* thread = how == "thread"  ? "\"brio-worker\" (not the main thread)"
                         : how == "sound" ? "\"brio-sound\" (not the main thread)"
                                          : "(the main thread)";
    EXPECT_NE(result.dump.find(thread), std::string::npos) << result.dump.substr(0, 400);
    EXPECT_EQ(result.reporter_args, (std::vector<std::string>{"crashgame", WritableDirectory() + "/log.txt",
                                                              WritableDirectory() + "/crash.dmp"}));
  }
}

TEST_F(CrashGuardTest, AFatalErrorReportsItsTextAndWhereItWasRaised) {
  ChildResult result = Run("fatal", "create_log = true\n");
  ASSERT_TRUE(WIFEXITED(result.status));
  EXPECT_EQ(WEXITSTATUS(result.status), 3);
  EXPECT_NE(result.dump.find("what: fatal error\n  ERROR AT crash_child, LINE 1:\n  The child gives up."),
            std::string::npos)
      << result.dump.substr(0, 400);
  EXPECT_LT(result.dump.find("CrashByAFatalError"), result.dump.find("\nloaded modules:"));
  EXPECT_EQ(result.reporter_args.size(), 3u);
}

TEST_F(CrashGuardTest, AFatalScriptErrorReportsTheScriptsMessage) {
  game.WriteFile("data/init.lua",
                 "function boot() end function init() end function render() end\n"
                 "function update(dt) error('update broke') end\n");
  ChildResult result = Run("none", "create_log = true\n");
  ASSERT_TRUE(WIFEXITED(result.status));
  EXPECT_EQ(WEXITSTATUS(result.status), 3);
  EXPECT_NE(result.dump.find("what: fatal error\n"), std::string::npos);
  EXPECT_NE(result.dump.find("update broke"), std::string::npos) << result.dump.substr(0, 600);
}

TEST_F(CrashGuardTest, TheReporterArgumentsFollowTheLogSettings) {
  ChildResult without_log = Run("segfault", "");
  EXPECT_TRUE(without_log.dump.empty());  // no log, no dump
  EXPECT_EQ(without_log.reporter_args, std::vector<std::string>{"LOCAL"});

  std::filesystem::remove(game / "reporter.txt");
  ChildResult local = Run("segfault", "create_log = true\nsend_errors = false\n");
  EXPECT_FALSE(local.dump.empty());
  EXPECT_EQ(local.reporter_args, (std::vector<std::string>{"LOCAL", WritableDirectory() + "/log.txt"}));
}

TEST_F(CrashGuardTest, AMissingReporterIsNoError) {
  std::filesystem::remove(game / "crashrep");
  ChildResult result = Run("segfault", "create_log = true\n");
  ASSERT_TRUE(WIFSIGNALED(result.status));
  EXPECT_EQ(WTERMSIG(result.status), SIGSEGV);
  EXPECT_FALSE(result.dump.empty());
}

}  // namespace
}  // namespace brio
