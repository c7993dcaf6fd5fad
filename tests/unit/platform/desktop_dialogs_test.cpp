// Tests of the desktop dialogs with stand-in zenity and kdialog programs on PATH: the argument
// vectors they get, their answers, cancelling, and no result when neither is installed.
#include "platform/desktop_dialogs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "test_support.h"

namespace brio {
namespace {

// Replaces PATH with one temporary directory for the test; stand-in dialog programs go there.
class DesktopDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* path = std::getenv("PATH");
    saved_path_ = path ? path : "";
    setenv("PATH", bin_.path().c_str(), 1);
  }
  void TearDown() override { setenv("PATH", saved_path_.c_str(), 1); }

  // A program that writes its arguments, one a line, to NAME.args, prints `answer` and exits
  // with `exit_code`.
  void InstallDialog(const std::string& name, const std::string& answer, int exit_code) {
    bin_.WriteFile(name,
                   "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\n"
                   "printf '%s\\n' '" +
                       answer + "'\nexit " + std::to_string(exit_code) + "\n");
    chmod((bin_ / name).c_str(), 0755);
  }
  std::string ArgumentsOf(const std::string& name) { return testing::ReadFile(bin_ / (name + ".args")); }

  testing::TempDir bin_;
  std::string saved_path_;
};

TEST_F(DesktopDialogTest, NoResultWhenNoDialogProgramIsInstalled) {
  EXPECT_EQ(ShowDesktopInputText("Title", "Prompt", "x"), std::nullopt);
  EXPECT_EQ(ShowDesktopFileDialog(FileDialogRequest{}), std::nullopt);
}

TEST_F(DesktopDialogTest, ZenityEntryGetsEachTextAsOneArgument) {
  InstallDialog("zenity", "typed answer", 0);
  InstallDialog("kdialog", "wrong", 0);
  EXPECT_EQ(ShowDesktopInputText("My \"title\"; $(id)", "Name?", "a b"), "typed answer");
  EXPECT_EQ(ArgumentsOf("zenity"), "--entry\n--title=My \"title\"; $(id)\n--text=Name?\n--entry-text=a b\n");
}

TEST_F(DesktopDialogTest, CancellingGivesNoResult) {
  InstallDialog("zenity", "", 1);
  EXPECT_EQ(ShowDesktopInputText("T", "P", ""), std::nullopt);
}

TEST_F(DesktopDialogTest, KdialogIsUsedWhenZenityIsMissing) {
  InstallDialog("kdialog", "from kdialog", 0);
  EXPECT_EQ(ShowDesktopInputText("T", "P", "init"), "from kdialog");
  EXPECT_EQ(ArgumentsOf("kdialog"), "--title\nT\n--inputbox\nP\ninit\n");
}

TEST_F(DesktopDialogTest, FileDialogArgumentsForZenityAndKdialog) {
  FileDialogRequest request;
  request.title = "Save game";
  request.initial_path = "/home/me/save 1.sav";
  request.patterns = {"*.sav", "*.txt"};
  request.save = true;
  InstallDialog("zenity", "/home/me/chosen.sav", 0);
  EXPECT_EQ(ShowDesktopFileDialog(request), "/home/me/chosen.sav");
  EXPECT_EQ(ArgumentsOf("zenity"),
            "--file-selection\n--title=Save game\n--save\n--confirm-overwrite\n"
            "--filename=/home/me/save 1.sav\n--file-filter=*.sav *.txt\n");

  std::remove((bin_ / "zenity").c_str());
  InstallDialog("kdialog", "/home/me/other.sav", 0);
  request.save = false;
  EXPECT_EQ(ShowDesktopFileDialog(request), "/home/me/other.sav");
  EXPECT_EQ(ArgumentsOf("kdialog"),
            "--title\nSave game\n--getopenfilename\n/home/me/save 1.sav\n*.sav *.txt\n");
}

}  // namespace
}  // namespace brio
