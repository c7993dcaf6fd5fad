// The net_ functions from a script: net_open_web opens only web and mail addresses (after
// minimising the window); the request functions answer as for unknown requests.
#include "net/net_lua.h"

#include <gtest/gtest.h>

#include "platform/test/test_platform.h"
#include "script/script_state.h"
#include "script_test_support.h"
#include "test_support.h"

namespace brio {
namespace {

using testing::EvalLua;
using testing::RunLua;

// Runs Lua snippets against a test platform and checks what they leave behind: return values as
// text, report lines, and the platform's counts of opened addresses and window minimising. The
// constructor installs the platform before it creates the window and registers the functions under
// test.
class NetFunctionsTest : public ::testing::Test {
 protected:
  NetFunctionsTest() {
    SetPlatform(&platform);
    platform.CreateMainWindow(WindowSettings{});
    RegisterScriptFunctions(script.state(), NetScriptFunctions());
  }
  // The body runs before the members are destroyed, so the global pointer is cleared while
  // `platform` still exists.
  ~NetFunctionsTest() override { SetPlatform(nullptr); }

  TestPlatform platform;
  testing::ScopedScriptState script;
  testing::CapturedReports reports;
};

TEST_F(NetFunctionsTest, OpenWebLogsAndOpensWebAndMailAddressesOnly) {
  struct Case {
    const char* call;
    const char* logged;
    bool opened;
  };
  // An upper-case scheme is accepted, but a scheme with nothing after it is not. A missing
  // argument is logged as (null).
  const Case cases[] = {
      {"net_open_web('https://example.org/a?b=c')", "net_open_web: https://example.org/a?b=c", true},
      {"net_open_web('HTTP://example.org')", "net_open_web: HTTP://example.org", true},
      {"net_open_web('mailto:team@example.org')", "net_open_web: mailto:team@example.org", true},
      {"net_open_web('file:///etc/passwd')", "net_open_web: file:///etc/passwd", false},
      {"net_open_web('--help')", "net_open_web: --help", false},
      {"net_open_web('http://')", "net_open_web: http://", false},
      {"net_open_web()", "net_open_web: (null)", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    // All rows share one platform, so each call is judged by the difference it makes: one more of
    // both when opened, none when refused.
    size_t urls_before = platform.opened_urls().size();
    int minimized_before = platform.minimize_count();
    RunLua(c.call);
    // Refused addresses are logged too. The newline makes the match reach the end of the line.
    EXPECT_TRUE(reports.Contains(std::string(c.logged) + "\n")) << reports.Log();
    EXPECT_EQ(platform.opened_urls().size(), urls_before + (c.opened ? 1 : 0));
    EXPECT_EQ(platform.minimize_count(), minimized_before + (c.opened ? 1 : 0));
  }
  EXPECT_EQ(platform.opened_urls().front(), "https://example.org/a?b=c");
}

TEST_F(NetFunctionsTest, RequestFunctionsAnswerAsForUnknownRequests) {
  // Starting a request answers 0, and the calls below take 0 as an unknown request.
  EXPECT_EQ(EvalLua("net_get('a', 'b', 'c')"), "0");
  EXPECT_EQ(EvalLua("net_post_begin('a', 'b', 'c')"), "0");
  EXPECT_EQ(EvalLua("net_post_value(0, 'k', 'v')"), "false");
  EXPECT_EQ(EvalLua("net_post_end(0, true)"), "false");
  EXPECT_EQ(EvalLua("net_status(0)"), "error");
  EXPECT_EQ(EvalLua("net_status('1')"), "error");
  EXPECT_EQ(EvalLua("net_output(0)"), "nil");
  EXPECT_EQ(EvalLua("net_release(0)"), "false");
}

}  // namespace
}  // namespace brio
