// Temporary directories and report capture for the unit tests.
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace brio::testing {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "brio-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add,
                               ignored);
  std::filesystem::remove_all(path_, ignored);
}

void TempDir::WriteFile(const std::string& relative, const std::string& content) const {
  std::filesystem::path full = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary) << content;
}

void TempDir::MakeImage(const std::string& relative, const std::string& arguments) const {
  std::filesystem::path full = std::filesystem::path(path_) / relative;
  std::filesystem::create_directories(full.parent_path());
  std::string command = "/usr/bin/convert " + arguments + " '" + full.string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

CapturedReports::CapturedReports(bool dev_mode) : saved_(GetReportSinks()) {
  ReportSinks sinks;
  sinks.log_file = [this](std::string_view line) { lines.emplace_back(line); };
  sinks.message_box = [this](std::string_view title, std::string_view text, bool) {
    boxes.push_back(std::string(title) + ": " + std::string(text));
  };
  SetReportSinks(std::move(sinks));
  SetReportFlags(true, dev_mode);
}

CapturedReports::~CapturedReports() {
  SetReportSinks(saved_);
  SetReportFlags(false, false);
}

std::string CapturedReports::Log() const {
  std::string all;
  for (const std::string& line : lines) all += line;
  return all;
}

}  // namespace brio::testing
