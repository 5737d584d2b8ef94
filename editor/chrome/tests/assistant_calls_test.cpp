// The assistant server family of a build without a server, and the words of
// the host's assistant alerts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "editor/chrome/assistant_server.h"
#include "editor/capi/tvu.h"

namespace tvu {
namespace {

// Checks the assistant family through its C functions, in three settings. A table of WordsCase
// rows compares texts by key, name, count and files; a second test passes null handles; the
// AssistantServer fixture makes a game and a server on it for each remaining test. Some fixture
// tests also read mcp->server directly, to see what the setters stored.
struct WordsCase {
  const char* key;
  const char* name;
  int count;
  const char* files;
  const char* expected;
};

// A count of 1 takes the singular and 2 or 3 the plural. The cant-undo text needs both a name and
// a file: with either one empty it falls back to the general sentence. An unknown or null key
// gives an empty text.
TEST(AssistantWords, KeysGiveTheirTextsWithArgumentsPutIn) {
  const WordsCase cases[] = {
      {"changed", "Client A", 1, nullptr, "Changed by Client A \u00B7 1 line"},
      {"changed", "Client A", 2, nullptr, "Changed by Client A \u00B7 2 lines"},
      {"undo", "Client A", 0, nullptr, "Undo Client A\u2019s Change"},
      {"undo-files", "B", 1, nullptr, "Undo B\u2019s change in 1 file?"},
      {"undo-files", "B", 3, nullptr, "Undo B\u2019s change in 3 files?"},
      {"undo-files-detail", nullptr, 0, "main.py, hero.py", "main.py, hero.py changed together: undoing it changes each of them."},
      {"undo-go", nullptr, 0, nullptr, "Undo Change"},
      {"cancel", nullptr, 0, nullptr, "Cancel"},
      {"cant-undo", "", 0, "main.py", "This change can\u2019t be taken back now."},
      {"cant-undo", "B", 0, "", "This change can\u2019t be taken back now."},
      {"cant-undo", "B", 0, "main.py", "B\u2019s change can\u2019t be taken back: main.py changed since."},
      {"cant-accept", "B", 0, "main.py", "B\u2019s change can\u2019t be accepted: main.py changed since. Reject it, and ask again."},
      {"project-settings", nullptr, 0, nullptr, "Project Settings"},
      {"no-such-key", "B", 1, "x", ""},
      {nullptr, "B", 1, "x", ""},
  };
  for (const WordsCase& c : cases) {
    // The key is replaced when null because the failure message streams it as a C string.
    EXPECT_STREQ(tvu_mcp_words(c.key, c.name, c.count, c.files), c.expected) << (c.key ? c.key : "(null)");
  }
}

TEST(AssistantCalls, NullGameOrHandleAnswersNeutrally) {
  EXPECT_EQ(tvu_mcp_create(nullptr, "Game"), nullptr);
  // Starts at 99 so that the zero expected below proves the call wrote it. The message buffer is
  // prefilled for the same reason.
  uint32_t length = 99;
  EXPECT_STREQ(tvu_mcp_handle(nullptr, "{}", 2, &length), "");
  EXPECT_EQ(length, 0u);
  char message[16] = "untouched";
  EXPECT_EQ(tvu_mcp_revert(nullptr, 1, message, sizeof message), 0);
  EXPECT_STREQ(message, "");
  length = 99;
  EXPECT_STREQ(tvu_mcp_activity(nullptr, &length), "");
  EXPECT_EQ(length, 0u);
  // These two return nothing to compare; the test asks only that null gets through them.
  tvu_mcp_set_ask_first(nullptr, 1);
  tvu_mcp_destroy(nullptr);
}

class AssistantServer : public ::testing::Test {
 protected:
  void SetUp() override {
    game = tvu_game_create();
    mcp = tvu_mcp_create(game, nullptr);
    // A failed assertion here skips the test body, but TearDown still runs and passes the null on
    // to tvu_mcp_destroy.
    ASSERT_NE(mcp, nullptr);
  }
  void TearDown() override {
    tvu_mcp_destroy(mcp);
    tvu_game_destroy(game);
  }
  std::string handle(const std::string& request) {
    uint32_t length = 0;
    const char* reply = tvu_mcp_handle(mcp, request.data(), static_cast<uint32_t>(request.size()), &length);
    // Equal lengths show that the reply is terminated and has no zero byte inside. The reply is
    // then copied, so a later call cannot change it.
    EXPECT_EQ(std::strlen(reply), length);
    return std::string(reply, length);
  }
  TVUGame* game = nullptr;
  TVUMcp* mcp = nullptr;
};

TEST_F(AssistantServer, RequestsWithAnIdGetTheNoServerErrorAndNotificationsNothing) {
  EXPECT_EQ(handle(R"({"jsonrpc":"2.0","id":7,"method":"tools/list"})"),
            R"({"jsonrpc":"2.0","id":7,"error":{"code":-32601,"message":"Tavlo has no assistant server yet"}})");
  // The id comes back exactly as it was written: the number stays a number, and the quoted text
  // keeps its escaped quote.
  EXPECT_EQ(handle(R"({"jsonrpc":"2.0","id":"a\"b","method":"initialize"})"),
            R"({"jsonrpc":"2.0","id":"a\"b","error":{"code":-32601,"message":"Tavlo has no assistant server yet"}})");
  EXPECT_EQ(handle(R"({"jsonrpc":"2.0","method":"notifications/initialized"})"), "");
  EXPECT_EQ(handle("not json"), "");
  EXPECT_EQ(handle(""), "");
}

TEST_F(AssistantServer, NothingToRevertAcceptOrUndo) {
  char message[64] = "x";
  EXPECT_EQ(tvu_mcp_revert(mcp, 1, message, sizeof message), 0);
  EXPECT_STRNE(message, "");
  EXPECT_EQ(tvu_mcp_accept(mcp, 1, message, 4), 0);
  EXPECT_EQ(std::strlen(message), 3u);  // cut to the buffer and terminated
  EXPECT_EQ(tvu_mcp_reject(mcp, 1), 0);
  EXPECT_EQ(tvu_mcp_undoable(mcp), 0);
  EXPECT_EQ(tvu_mcp_changes(mcp), 0u);
  EXPECT_EQ(tvu_mcp_add_snippet(mcp, "s", "t", "c", "d", nullptr, 0), 0);
  EXPECT_STREQ(tvu_mcp_instructions(), "");
}

TEST_F(AssistantServer, AskFirstIsFollowOffOrOn) {
  // Only the sign counts: -5 is stored as -1 and 7 as 1.
  const int given[] = {-5, 0, 7};
  const int32_t stored[] = {-1, 0, 1};
  for (int i = 0; i < 3; ++i) {
    tvu_mcp_set_ask_first(mcp, given[i]);
    EXPECT_EQ(mcp->server.askFirst, stored[i]) << given[i];
  }
}

TEST_F(AssistantServer, HooksSwitchTheSaveAndPictureServices) {
  // The hooks are not called here; the test looks at the flags that setting them turns on and
  // setting null turns off.
  tvu_mcp_set_save(mcp, [](void*, char*, uint32_t) { return 1; }, nullptr);
  tvu_mcp_set_renderer(mcp, [](void*, const TVUGameFrame*, TVUMcpTextureLookup, void*, int32_t, uint8_t*) { return 1; },
                       nullptr);
  EXPECT_TRUE(mcp->server.canSave);
  EXPECT_TRUE(mcp->server.canPicture);
  tvu_mcp_set_save(mcp, nullptr, nullptr);
  tvu_mcp_set_renderer(mcp, nullptr, nullptr);
  EXPECT_FALSE(mcp->server.canSave);
  EXPECT_FALSE(mcp->server.canPicture);
}

}  // namespace
}  // namespace tvu
