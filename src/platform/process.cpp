// Starting other programs with posix_spawnp: argument vectors go to the program as they are, no
// shell ever parses them.
#include "platform/process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

namespace brio {
namespace {

// program, args..., nullptr: the argument vector execvp expects. Points into the strings given.
std::vector<char*> MakeArgv(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  return argv;
}

int WaitForExitCode(pid_t pid) {
  int status = 0;
  while (waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

bool StartDetachedProgram(const std::string& program, const std::vector<std::string>& args) {
  std::vector<char*> argv = MakeArgv(program, args);
  // An intermediate child spawns the program and exits at once, reporting whether the spawn
  // worked; the program is then adopted by init and reaped there.
  pid_t intermediate = fork();
  if (intermediate < 0) return false;
  if (intermediate == 0) {
    pid_t program_pid = 0;
    int error = posix_spawnp(&program_pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
    _exit(error == 0 ? 0 : 1);
  }
  return WaitForExitCode(intermediate) == 0;
}

void SetEnvironmentVariable(const std::string& name, const char* value) {
  if (value) {
    setenv(name.c_str(), value, 1);
  } else {
    unsetenv(name.c_str());
  }
}

std::optional<ProgramOutput> RunProgramForOutput(const std::string& program,
                                                 const std::vector<std::string>& args) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC) != 0) return std::nullopt;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], STDOUT_FILENO);
  std::vector<char*> argv = MakeArgv(program, args);
  pid_t pid = 0;
  int error = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_ends[1]);
  if (error != 0) {
    close(pipe_ends[0]);
    return std::nullopt;
  }
  ProgramOutput output;
  char buffer[4096];
  for (;;) {
    ssize_t count = read(pipe_ends[0], buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    output.standard_output.append(buffer, size_t(count));
  }
  close(pipe_ends[0]);
  output.exit_code = WaitForExitCode(pid);
  return output;
}

}  // namespace brio
