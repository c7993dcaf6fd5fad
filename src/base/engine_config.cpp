// The process-wide configuration and start-up facts.
#include "base/engine_config.h"

#include "base/build_settings.h"

namespace brio {

EngineConfig& GetEngineConfig() {
  static EngineConfig config = [] {
    EngineConfig defaults;
    defaults.zip_password = kBuildZipPassword;
    return defaults;
  }();
  return config;
}

StartupFacts& GetStartupFacts() {
  static StartupFacts facts;
  return facts;
}

}  // namespace brio
