// PrivateXServer: Xvfb started with -displayfd on a pipe (it writes the display number it chose),
// stopped by its own process id; and xdotool run without a shell.
#include "private_x_server.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace brio::testing {
namespace {

// Runs `program` with `args`, standard output and error to /dev/null; its exit status, or −1.
int RunQuietly(const std::string& program, const std::vector<std::string>& args) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execvp(program.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

PrivateXServer::PrivateXServer() {
  if (const char* display = std::getenv("DISPLAY")) saved_display_ = display;
  int pipe_ends[2];
  if (pipe(pipe_ends) != 0) return;
  pid_ = fork();
  if (pid_ == 0) {
    close(pipe_ends[0]);
    std::string fd = std::to_string(pipe_ends[1]);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
           static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_ends[1]);
  std::string number;
  pollfd ready{pipe_ends[0], POLLIN, 0};
  char c = 0;
  while (pid_ > 0 && poll(&ready, 1, 20000) == 1 && read(pipe_ends[0], &c, 1) == 1 && c != '\n') number += c;
  close(pipe_ends[0]);
  if (number.empty()) return;
  display_ = ":" + number;
  setenv("DISPLAY", display_.c_str(), 1);
}

PrivateXServer::~PrivateXServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
  if (saved_display_)
    setenv("DISPLAY", saved_display_->c_str(), 1);
  else
    unsetenv("DISPLAY");
}

bool RunXdotool(const std::string& arguments) {
  std::istringstream words(arguments);
  std::vector<std::string> args;
  for (std::string word; words >> word;) args.push_back(word);
  return RunQuietly("xdotool", args) == 0;
}

}  // namespace brio::testing
