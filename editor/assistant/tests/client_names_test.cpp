// How a client's self-reported id is shown to the person.
#include <gtest/gtest.h>

#include <string>

#include "editor/assistant/client_names.h"
#include "editor/capi/tvu_assistant.h"

namespace tvu::mcp {
namespace {

TEST(McpClientNames, NamesAndAppsByTheirIds) {
  struct Case {
    std::string id;
    std::string name;
    std::string app;
  };
  const Case cases[] = {
      {"", "An AI app", "An AI app"},
      {"claude-ai", "Claude", "Claude Desktop"},
      {"claude-code", "Claude", "Claude Code"},
      {"Claude-Code", "Claude", "Claude-Code"},  // the app matches case and all, the name by prefix
      {"CLAUDE", "Claude", "CLAUDE"},
      {"claud", "claud", "claud"},
      {"some-client", "some-client", "some-client"},
      {"x\u202Ey\ny", "xyy", "xyy"},  // no override, no line break
      {"a\u2066b\u200Fc\x7F", "abc", "abc"},
      {"\n\t", "An AI app", "An AI app"},
      {"bad\xFFid", "badid", "badid"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(clientName(c.id), c.name) << c.id;
    EXPECT_EQ(clientApp(c.id), c.app) << c.id;
    EXPECT_EQ(std::string(tvu_mcp_client_words(c.id.c_str(), 1)), c.app) << c.id;
    EXPECT_EQ(std::string(tvu_mcp_client_words(c.id.c_str(), 0)), c.name) << c.id;
  }
}

TEST(McpClientNames, ALongIdIsCutAtACharacterBoundary) {
  // 63 ASCII bytes and then two-byte letters: the 64th byte would split one.
  EXPECT_EQ(clientApp(std::string(63, 'a') + "\u00E9\u00E9" + std::string(300, 'z')), std::string(63, 'a'));
  const std::string plain(300, 'q');
  EXPECT_EQ(clientName(plain), std::string(64, 'q'));
  const std::string wide = std::string(62, 'b') + "\u00E9\u00E9";
  EXPECT_EQ(clientName(wide), std::string(62, 'b') + "\u00E9");
}

}  // namespace
}  // namespace tvu::mcp
