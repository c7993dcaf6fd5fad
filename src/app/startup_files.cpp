// The command line and the three files beside the executable.
#include "app/startup_files.h"

#include <strings.h>
#include <memory>

#include "base/report.h"
#include "base/report_sources.h"
#include "formats/bstore.h"
#include "formats/number_text.h"
#include "storage/file_system_container.h"
#include "storage/path.h"
#include "storage/storage.h"

namespace brio {
namespace {

// Reads the command line and the start-up files into plain structures. The loaders return a file's
// text plus a found flag, and the Read functions parse text without touching storage.
// ReadStartupFiles joins the two: language, version, then configuration. ParseCommandLine has to
// run earlier, because the configuration file's name is taken from the StartupFacts passed in.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  // The size test comes first so that strncasecmp never reads past the end of a shorter text.
  return text.size() >= prefix.size() && strncasecmp(text.data(), prefix.data(), prefix.size()) == 0;
}

// Runs of separators give no empty tokens: "a  b" split at spaces gives "a" and "b". The tokens
// are views into `text`, which must outlive them.
std::vector<std::string_view> SplitTokens(std::string_view text, std::string_view separators) {
  std::vector<std::string_view> tokens;
  size_t position = 0;
  while (position < text.size()) {
    size_t end = text.find_first_of(separators, position);
    if (end == std::string_view::npos) end = text.size();
    if (end > position) tokens.push_back(text.substr(position, end - position));
    position = end + 1;
  }
  return tokens;
}

// `found` tells a missing file from an empty one, as both return an empty string.
std::string LoadWholeFile(FileSystemContainer& directory, const std::string& name, bool* found) {
  int size = 0;
  // The unique_ptr takes over the array that LoadFile returns and frees it once the bytes are
  // copied.
  std::unique_ptr<char[]> bytes(directory.LoadFile(name, &size));
  *found = bytes != nullptr;
  return bytes ? std::string(bytes.get(), size) : std::string();
}

// A file of the working directory as text; empty when absent.
std::string LoadBesideExecutable(const std::string& name, bool* found) {
  *found = false;
  FileSystemContainer* directory = GetStorage().GetWorkingDirectoryContainer();
  return directory ? LoadWholeFile(*directory, name, found) : std::string();
}

// The configuration file may also be named by an absolute path.
std::string LoadConfigurationFile(const std::string& name, bool* found) {
  // Only a leading '/' makes the name absolute; every other name, the empty one included, goes to
  // the working directory.
  if (name.empty() || name[0] != '/') return LoadBesideExecutable(name, found);
  *found = false;
  FileSystemContainer directory;
  std::string parent = GetDirectoryFromPath(name);
  // An empty parent stands for the root directory. If Init fails, `found` is still false, so the
  // caller sees a missing file.
  if (!directory.Init(parent.empty() ? "/" : parent, false)) return {};
  return LoadWholeFile(directory, GetFilenameFromPath(name), found);
}

}  // namespace

// Arguments that match neither form are ignored, and letter case does not matter for the two
// keywords.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args) {
  CommandLine command_line;
  for (std::string_view arg : args) {
    // The copy supplies the terminating zero that strcasecmp needs and a string_view does not
    // promise.
    if (strcasecmp(std::string(arg).c_str(), "version") == 0) {
      ++command_line.version_requests;
    } else if (StartsWithNoCase(arg, "config=") && arg.size() > 7) {
      // "config=" is 7 characters long, so "config=test.cfg" gives "test.cfg". A bare "config="
      // keeps the default, and the last of several wins.
      command_line.config_file = std::string(arg.substr(7));
    }
  }
  return command_line;
}

void ReadLanguageText(std::string_view text, std::string* language) {
  if (text.empty()) return;
  constexpr std::string_view kTrim = " \t\n\r";
  size_t first = text.find_first_not_of(kTrim);
  // A text of nothing but white space clears the language, unlike an empty text, which leaves it
  // as it was.
  if (first == std::string_view::npos) {
    language->clear();
    return;
  }
  // For "  en\n", first is 2 and last is 3, so 2 characters are kept: "en".
  size_t last = text.find_last_not_of(kTrim);
  *language = std::string(text.substr(first, last - first + 1));
}

// Each output is written only if its token exists, so a short or missing file keeps the earlier
// values. Tokens after the second are ignored.
void ReadVersionText(std::string_view text, int* build_number, std::string* date) {
  std::vector<std::string_view> tokens = SplitTokens(text, " \n");
  if (tokens.size() >= 1) *build_number = ReadLeadingInt(tokens[0]);
  if (tokens.size() >= 2) *date = std::string(tokens[1]);
}

void ReadConfiguration(const BStore& store, EngineConfig* config) {
  auto read_bool = [&](const char* key, bool* value) { store.GetBool(key, *value); };
  // The current value is passed as the fallback, so an absent key keeps the default.
  auto read_string = [&](const char* key, std::string* value) { *value = store.GetString(key, *value); };
  auto read_int = [&](const char* key, int* value) { *value = store.GetInt(key, *value); };
  read_bool("dev_mode", &config->dev_mode);
  read_bool("portable", &config->portable);
  read_string("portable_directory", &config->portable_directory);
  read_string("product_author", &config->product_author);
  read_string("product_name", &config->product_name);
  read_string("product_code", &config->product_code);
  // Needs the author and name read above: "studio" and "maze" give "studio/maze". This replaces
  // any earlier default, and serves as the fallback for the explicit key read next.
  config->writable_directory = config->product_author + "/" + config->product_name;
  read_string("writable_directory", &config->writable_directory);
  read_string("language_directory", &config->language_directory);
  read_int("fps_limit", &config->fps_limit);
  read_string("icon_file", &config->icon_file);
  read_int("icon_id", &config->icon_id);
  read_bool("create_log", &config->create_log);
  read_bool("send_errors", &config->send_errors);
  read_bool("update_when_not_focused", &config->update_when_not_focused);
  read_bool("confirm_exit", &config->confirm_exit);
  read_bool("ios_simulation", &config->ios_simulation);
  read_bool("true_text", &config->true_text);
  read_bool("tex_force_power_of_2", &config->tex_force_power_of_2);
  read_bool("tex_force_dxt", &config->tex_force_dxt);
  read_bool("tex_16bit", &config->tex_16bit);
  read_bool("bit16", &config->bit16);
  read_bool("zbuffer", &config->zbuffer);
  read_bool("vsync", &config->vsync);
  read_bool("full_screen", &config->full_screen);
  read_int("width", &config->width);
  read_int("height", &config->height);
  read_int("window_width", &config->window_width);
  read_int("window_height", &config->window_height);
  read_bool("opengl", &config->opengl);
  read_bool("disable_audio", &config->disable_audio);
  if (const BStore* sources = store.FindGroup("custom_data_sources"); sources && sources->IsList()) {
    // Entries are appended, so sources already in `config` stay ahead of these.
    for (const auto& [index, value] : sources->Values()) config->custom_data_sources.push_back(value.text);
  }
  read_string("zip_password", &config->zip_password);
}

void ReadStartupFiles(StartupFacts* facts, EngineConfig* config) {
  bool found = false;
  // `found` is not looked at for these two files; they are optional, and a missing one arrives as
  // empty text.
  ReadLanguageText(LoadBesideExecutable("language.txt", &found), &facts->language);
  ReadVersionText(LoadBesideExecutable("version.txt", &found), &facts->app_build_number, &facts->app_date);

  std::string text = LoadConfigurationFile(facts->config_file, &found);
  // Here `found` comes from the configuration file alone, since each load overwrites it. An empty
  // file counts as found.
  if (!found) {
    config->dev_mode = true;
    // Has to come before ReportError so that the report is made with the new flag; the log setting
    // is passed back as it stands.
    SetReportFlags(IsLogEnabled(), true);
    ReportError(report_source::kMain, __LINE__, "Can't load config file (%s).", facts->config_file.c_str());
  }
  BStore store;
  store.Parse(text.data(), text.size(), facts->config_file);
  ReadConfiguration(store, config);
}

}  // namespace brio
