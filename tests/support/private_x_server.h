// PrivateXServer: an Xvfb of a test's own (a free display picked by Xvfb itself), so that keys
// sent through XTEST reach only the test's window, whatever else runs on the machine.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace brio::testing {

class PrivateXServer {
 public:
  // Starts the server and points DISPLAY at it; started() is false when Xvfb cannot run.
  PrivateXServer();
  // Stops the server and puts DISPLAY back.
  ~PrivateXServer();
  PrivateXServer(const PrivateXServer&) = delete;
  PrivateXServer& operator=(const PrivateXServer&) = delete;

  bool started() const { return pid_ > 0 && !display_.empty(); }
  const std::string& display() const { return display_; }

 private:
  pid_t pid_ = -1;
  std::string display_;  // ":N"
  std::optional<std::string> saved_display_;
};

// Runs `xdotool` with these arguments (no shell) against DISPLAY; true when it succeeded.
bool RunXdotool(const std::string& arguments);

}  // namespace brio::testing
