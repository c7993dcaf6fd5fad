// Environment variables and the working directory, set for a test and put back afterwards.
#include "scoped_env.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <stdexcept>

namespace brio::testing {

// `saved_` stays empty when the variable was not set, so the destructor can tell that from an
// empty value. Only the pointer `name` is kept: it must outlive the object.
ScopedEnv::ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
  if (const char* old = std::getenv(name)) saved_ = old;
  if (value) {
    setenv(name, value->c_str(), 1);
  } else {
    unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (saved_) {
    setenv(name_, saved_->c_str(), 1);
  } else {
    unsetenv(name_);
  }
}

ScopedWorkingDirectory::ScopedWorkingDirectory(const std::string& path) {
  char buffer[PATH_MAX];
  if (!getcwd(buffer, sizeof buffer)) throw std::runtime_error("getcwd failed");
  saved_ = buffer;
  // If this throws, no destructor runs, and none is needed: the directory has not changed.
  if (chdir(path.c_str()) != 0) throw std::runtime_error("chdir failed: " + path);
}

ScopedWorkingDirectory::~ScopedWorkingDirectory() {
  // A destructor cannot throw here, and later tests would run in the wrong directory.
  if (chdir(saved_.c_str()) != 0) std::abort();
}

}  // namespace brio::testing
