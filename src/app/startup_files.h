// What start-up reads before anything else: the command line, language.txt, version.txt and the
// configuration file, into StartupFacts and EngineConfig.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/engine_config.h"

namespace brio {

class BStore;

struct CommandLine {
  // How often "version" was given: the build facts are shown that many times and the run does
  // not start.
  int version_requests = 0;
  std::string config_file = "config.cfg";
};

// Scans the arguments after the program name.
CommandLine ParseCommandLine(const std::vector<std::string_view>& args);

// The language is the whole text less surrounding space, tab, line feed and carriage return.
// Leaves `language` alone when the text is empty.
void ReadLanguageText(std::string_view text, std::string* language);
// The first token is the build number, the second the date; tokens split at spaces and line feeds.
void ReadVersionText(std::string_view text, int* build_number, std::string* date);

// Takes every known key from a parsed configuration, in order, over the defaults already in `config`.
void ReadConfiguration(const BStore& store, EngineConfig* config);

// language.txt, version.txt and the configuration file, all through the working-directory
// container. A missing configuration file is fatal (with developer mode forced on to show it).
void ReadStartupFiles(StartupFacts* facts, EngineConfig* config);

}  // namespace brio
