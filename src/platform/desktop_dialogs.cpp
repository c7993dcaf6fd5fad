// Desktop dialogs through zenity or kdialog: each dialog is an argument vector for either program;
// the answer is the program's standard output when it exits with 0.
#include "platform/desktop_dialogs.h"

#include <vector>

#include "platform/process.h"

namespace brio {
namespace {

struct DialogCommand {
  std::string program;
  std::vector<std::string> args;
};

std::string Joined(const std::vector<std::string>& parts, char separator) {
  std::string joined;
  for (const std::string& part : parts) {
    if (!joined.empty()) joined.push_back(separator);
    joined += part;
  }
  return joined;
}

// Tries each command in turn until one of them can be started; its answer is the result.
std::optional<std::string> RunFirstAvailable(const std::vector<DialogCommand>& commands) {
  for (const DialogCommand& command : commands) {
    std::optional<ProgramOutput> output = RunProgramForOutput(command.program, command.args);
    if (!output) continue;
    if (output->exit_code != 0) return std::nullopt;  // cancelled, or the dialog failed
    std::string answer = std::move(output->standard_output);
    if (!answer.empty() && answer.back() == '\n') answer.pop_back();
    return answer;
  }
  return std::nullopt;
}

DialogCommand ZenityFileDialog(const FileDialogRequest& request) {
  DialogCommand command{"zenity", {"--file-selection", "--title=" + request.title}};
  if (request.save) {
    command.args.push_back("--save");
    command.args.push_back("--confirm-overwrite");
  }
  if (!request.initial_path.empty()) command.args.push_back("--filename=" + request.initial_path);
  if (!request.patterns.empty()) command.args.push_back("--file-filter=" + Joined(request.patterns, ' '));
  return command;
}

DialogCommand KdialogFileDialog(const FileDialogRequest& request) {
  DialogCommand command{"kdialog", {"--title", request.title}};
  command.args.push_back(request.save ? "--getsavefilename" : "--getopenfilename");
  command.args.push_back(request.initial_path.empty() ? "." : request.initial_path);
  if (!request.patterns.empty()) command.args.push_back(Joined(request.patterns, ' '));
  return command;
}

}  // namespace

std::optional<std::string> ShowDesktopInputText(std::string_view title, std::string_view prompt,
                                                std::string_view initial) {
  std::string title_text(title), prompt_text(prompt), initial_text(initial);
  return RunFirstAvailable({
      {"zenity",
       {"--entry", "--title=" + title_text, "--text=" + prompt_text, "--entry-text=" + initial_text}},
      {"kdialog", {"--title", title_text, "--inputbox", prompt_text, initial_text}},
  });
}

std::optional<std::string> ShowDesktopFileDialog(const FileDialogRequest& request) {
  return RunFirstAvailable({ZenityFileDialog(request), KdialogFileDialog(request)});
}

}  // namespace brio
