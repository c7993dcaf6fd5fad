// EngineConfig: every configuration key with its default, filled once at start-up from
// config.cfg, and the other start-up facts (language, version files, build facts).
#pragma once

#include <string>
#include <vector>

namespace brio {

struct EngineConfig {
  bool dev_mode = false;
  bool portable = false;
  std::string portable_directory = "user";
  std::string product_author = "Fennel Games";
  std::string product_name = "Brio Engine";
  std::string product_code = "brio";
  std::string writable_directory = "Fennel Games/Brio Engine";
  std::string language_directory = "lang";
  int fps_limit = 0;
  std::string icon_file;
  int icon_id = 0;
  bool create_log = false;
  bool send_errors = true;
  bool update_when_not_focused = false;
  bool confirm_exit = false;
  bool ios_simulation = false;
  bool true_text = false;
  bool tex_force_power_of_2 = true;
  bool tex_force_dxt = false;
  bool tex_16bit = false;
  bool bit16 = false;
  bool zbuffer = false;
  bool vsync = false;
  bool full_screen = false;
  int width = 1024;
  int height = 768;
  int window_width = 0;
  int window_height = 0;
  bool opengl = false;
  bool disable_audio = false;
  std::vector<std::string> custom_data_sources;
  // Not a key of config.cfg: the password of protected zip archives, from the build unless the
  // key zip_password overrides it. Never logged.
  std::string zip_password;
};

struct StartupFacts {
  std::string config_file = "config.cfg";
  std::string language = "en";
  int app_build_number = 0;
  std::string app_date = "0000-00-00";
};

// Fixed at build time.
inline constexpr const char* kBuildVersion = "3.X";
inline constexpr const char* kBuildDate = "Nov 14 2014";
inline constexpr const char* kRevisionId = "$vcrevision";

EngineConfig& GetEngineConfig();
StartupFacts& GetStartupFacts();

}  // namespace brio
