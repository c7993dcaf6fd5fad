// The process-wide configuration and start-up facts.
#include "base/engine_config.h"

#include "base/build_settings.h"

namespace brio {

EngineConfig& GetEngineConfig() {
  static EngineConfig config{.zip_password = kBuildZipPassword};
  return config;
}

StartupFacts& GetStartupFacts() {
  static StartupFacts facts;
  return facts;
}

}  // namespace brio
