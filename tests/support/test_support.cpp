// Temporary directories and report capture for the unit tests.
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#ifdef _WIN32
#include <process.h>  // _getpid
#endif

namespace brio::testing {

TempDir::TempDir() {
#ifdef _WIN32
  // No mkdtemp: a name of the process and a count, made anew when it is taken.
  static int count = 0;
  // `create_directory` returns false when the directory already exists, so the loop goes on to the
  // next count; other errors throw. The count is shared by all objects of the process, so two live
  // ones never get the same name.
  for (;;) {
    std::filesystem::path candidate =
        std::filesystem::temp_directory_path() /
        ("brio-test-" + std::to_string(_getpid()) + "-" + std::to_string(count++));
    if (std::filesystem::create_directory(candidate)) {
      path_ = candidate.generic_string();
      return;
    }
  }
#else
  std::string pattern = (std::filesystem::temp_directory_path() / "brio-test-XXXXXX").string();
  // `mkdtemp` creates the directory and overwrites the six X's in place, so `pattern` then holds
  // the real path.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
#endif
}

TempDir::~TempDir() {
  std::error_code ignored;
  // A test may have taken the owner's rights from the directory, which would stop its entries from
  // being removed. Errors go to `ignored` because a destructor must not throw.
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::WriteFile(const std::string& relative, const std::string& content) const {
  std::filesystem::path full = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(full.parent_path());
  // Binary mode keeps line feeds as given on Windows too; the temporary stream is flushed and
  // closed at the end of the statement.
  std::ofstream(full, std::ios::binary) << content;
}

void TempDir::MakeImage(const std::string& relative, const std::string& arguments) const {
  std::filesystem::path full = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(full.parent_path());
  MakeImageFile(arguments, full.string());
}

namespace {

// The kept copy of what `key` makes: a hash of the key (FNV-1a) names it.
std::filesystem::path KeptFile(const char* folder, const std::string& key, const std::string& path) {
  uint64_t hash = 14695981039346656037ull;
  // Going through `unsigned char` keeps bytes above 127 from being sign-extended, so a key gets
  // the same name whether the platform's `char` is signed or not.
  for (unsigned char c : key) hash = (hash ^ c) * 1099511628211ull;
  char name[32];
  std::snprintf(name, sizeof name, "%016llx", static_cast<unsigned long long>(hash));
  // The name is 16 hex digits plus the extension of `path`: for "a/b.png" it ends in ".png". The
  // rest of `path` plays no part, since temporary directories differ from run to run.
  return std::filesystem::path(folder) / (name + std::filesystem::path(path).extension().string());
}

}  // namespace

void MakeFileWithTool(const std::string& key, const std::string& command, const std::string& path) {
  const char* kept = std::getenv("BRIO_TEST_MADE_FILES");
#ifdef _WIN32
  // A failed ASSERT only returns from this function: the caller goes on without the file.
  ASSERT_TRUE(kept) << "BRIO_TEST_MADE_FILES must name the files a Linux run made";
  std::error_code error;
  std::filesystem::copy_file(KeptFile(kept, key, path), path,
                             std::filesystem::copy_options::overwrite_existing, error);
  ASSERT_FALSE(error) << "no file kept for: " << command;
#else
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  // Reached only after the command succeeded, so a failed run does not replace a kept file.
  if (kept) {
    std::filesystem::create_directories(kept);
    std::filesystem::copy_file(path, KeptFile(kept, key, path),
                               std::filesystem::copy_options::overwrite_existing);
  }
#endif
}

void MakeImageFile(const std::string& arguments, const std::string& path) {
  // The arguments reach the shell unquoted, so they carry their own quoting; the path is quoted
  // and may hold spaces.
  MakeFileWithTool(arguments, "/usr/bin/convert " + arguments + " '" + path + "'", path);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  // A file that cannot be opened gives an empty string, the same as an empty file.
  content << in.rdbuf();
  return content.str();
}

CapturedReports::CapturedReports(bool dev_mode) : saved_(GetReportSinks()) {
  ReportSinks sinks;
  // Both sinks hold `this`, so the object has to stay in place until its destructor puts the saved
  // sinks back.
  sinks.log_file = [this](std::string_view line) { lines.emplace_back(line); };
  sinks.message_box = [this](std::string_view title, std::string_view text, bool) {
    boxes.push_back(std::string(title) + ": " + std::string(text));
  };
  SetReportSinks(std::move(sinks));
  SetReportFlags(true, dev_mode);
}

CapturedReports::~CapturedReports() {
  SetReportSinks(saved_);
  // The flags are not saved as the sinks are: both end up false, whatever they were before.
  SetReportFlags(false, false);
}

std::string CapturedReports::Log() const {
  std::string all;
  for (const std::string& line : lines) all += line;
  return all;
}

}  // namespace brio::testing
