// The C interface's assistant family: the server behind the handle, the host's
// hooks adapted to the server's, the change count and the alert words.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "editor/assistant/server_handle.h"
#include "editor/capi/tvu.h"
#include "editor/project/game_handle.h"

// Drives the C functions as a host would, then looks at the C++ server inside the handle to see
// what they did. The fixture makes a handle over a live session; tests set an option or hook
// through the C call and then invoke the server's side of it directly. Hooks cross the boundary as
// a plain function with a context pointer, so the test hosts keep what they saw behind that
// pointer. The null-argument calls run from C as well, through the function declared here with C
// linkage.
extern "C" int tvuMcpCallsInC(void);

namespace tvu {
namespace {

struct WordsCase {
  const char* key;
  const char* name;
  int count;
  const char* files;
  const char* expected;
};

// A count of 1 takes the singular and 3 the plural. The cant-undo sentence needs both a name and a
// file list; with either one empty the general sentence is given instead. An unknown or null key
// gives an empty text, not a null pointer.
TEST(McpWords, KeysGiveTheirTextsWithArgumentsPutIn) {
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
    EXPECT_STREQ(tvu_mcp_words(c.key, c.name, c.count, c.files), c.expected) << (c.key ? c.key : "(null)");
  }
}

TEST(McpCalls, NullGameOrHandleAnswersNeutrallyFromCAndCpp) {
  EXPECT_EQ(tvuMcpCallsInC(), 0) << "the line of mcp_calls_c.c that failed";
  EXPECT_EQ(tvu_mcp_create(nullptr, "Game"), nullptr);
  char message[16] = "untouched";
  // The buffer starts with text in it, so the empty string below proves that the call clears the
  // message even without a handle.
  EXPECT_EQ(tvu_mcp_revert(nullptr, 1, message, sizeof message), 0);
  EXPECT_STREQ(message, "");
}

class McpHandle : public ::testing::Test {
 protected:
  void SetUp() override {
    mcp = tvu_mcp_create(game, "Arena");
    ASSERT_NE(mcp, nullptr);
  }
  // GoogleTest runs this even when the assertion in SetUp failed, so the handle may still be null
  // here, which destroy accepts.
  void TearDown() override { tvu_mcp_destroy(mcp); }
  std::string handle(const std::string& request) {
    uint32_t length = 0;
    const char* reply = tvu_mcp_handle(mcp, request.data(), static_cast<uint32_t>(request.size()), &length);
    // The reply must be terminated right at the length it reports, with no zero byte earlier, so C
    // callers may use either.
    EXPECT_EQ(std::strlen(reply), length);
    return std::string(reply, length);
  }
  game::Session session;
  // Takes the address of session, so session has to stay declared above it: members are
  // initialised in the order of declaration.
  TVUGame* game = handleOf(&session);
  TVUMcp* mcp = nullptr;
};

TEST_F(McpHandle, TheServerWorksOnTheGamesSessionUnderTheTitle) {
  EXPECT_EQ(mcp->server.session, &session);
  EXPECT_EQ(mcp->server.title, "Arena");
  EXPECT_EQ(handle(R"({"jsonrpc":"2.0","id":7,"method":"ping"})"), R"({"jsonrpc":"2.0","id":7,"result":{}})");
  // A request of null length is the empty text, which is no JSON.
  uint32_t length = 0;
  EXPECT_STRNE(tvu_mcp_handle(mcp, nullptr, 0, &length), "");
}

TEST_F(McpHandle, AskFirstIsFollowOffOrOn) {
  // The sign alone is kept: -5 is stored as -1 and 7 as 1.
  const int given[] = {-5, 0, 7};
  const int32_t stored[] = {-1, 0, 1};
  for (int i = 0; i < 3; ++i) {
    tvu_mcp_set_ask_first(mcp, given[i]);
    EXPECT_EQ(mcp->server.askFirst, stored[i]) << given[i];
  }
}

TEST_F(McpHandle, RecordedChangesAreCounted) {
  // The hook is in place as soon as the handle is made, with no call by the host, and the count
  // below is the number of times it ran.
  ASSERT_TRUE(mcp->server.changeHook);
  mcp->server.changeHook();
  mcp->server.changeHook();
  EXPECT_EQ(tvu_mcp_changes(mcp), 2u);
}

// The host's save hook: what it was handed, and "no room" when it fails.
struct SaveHost {
  int answer = 0;
  uint32_t capacity = 0;
  bool zeroed = false;
};

int hostSave(void* context, char* message, uint32_t capacity) {
  auto* host = static_cast<SaveHost*>(context);
  host->capacity = capacity;
  // Looks at the first and the last byte, so a host that fails without writing a message leaves an
  // empty text behind.
  host->zeroed = message[0] == '\0' && message[capacity - 1] == '\0';
  if (host->answer == 0) std::snprintf(message, capacity, "no room");
  return host->answer;
}

TEST_F(McpHandle, TheSaveHookOffersTheSaveToolAndCarriesTheHostsReason) {
  const std::string list = R"({"jsonrpc":"2.0","id":1,"method":"tools/list"})";
  // The tool list follows the hook: save is absent before the hook is set, present while it is,
  // and absent again once a null hook is given.
  EXPECT_EQ(handle(list).find(R"("name":"save")"), std::string::npos);
  SaveHost host;
  tvu_mcp_set_save(mcp, hostSave, &host);
  EXPECT_NE(handle(list).find(R"("name":"save")"), std::string::npos);
  std::string error;
  EXPECT_FALSE(mcp->server.saveHook(&error));
  EXPECT_EQ(error, "no room");
  EXPECT_EQ(host.capacity, 512u);
  EXPECT_TRUE(host.zeroed);
  host.answer = 1;
  error.clear();
  EXPECT_TRUE(mcp->server.saveHook(&error));
  EXPECT_EQ(error, "");
  tvu_mcp_set_save(mcp, nullptr, nullptr);
  EXPECT_FALSE(mcp->server.saveHook);
  EXPECT_EQ(handle(list).find(R"("name":"save")"), std::string::npos);
}

// A host renderer that fetches the frame's texture through the lookup it was
// given and paints every pixel with the texture's width as red.
int hostRender(void* context, const TVUGameFrame*, TVUMcpTextureLookup lookup, void* token, int32_t scale,
               uint8_t* pixels) {
  // A C function pointer carries no captured state, so the token has to go back with the id for
  // the server's own lookup to be reached.
  const TVUGameTexture* texture = lookup(token, 42);
  if (!texture) return 0;
  *static_cast<int32_t*>(context) = scale;
  pixels[0] = static_cast<uint8_t>(texture->width);
  return 1;
}

TEST_F(McpHandle, TheRendererHookReachesTheServersTextureLookup) {
  int32_t scaleSeen = 0;
  tvu_mcp_set_renderer(mcp, hostRender, &scaleSeen);
  ASSERT_TRUE(mcp->server.rendererHook);
  TVUGameTexture texture{};
  texture.width = 9;
  std::vector<uint32_t> asked;
  const mcp::Server::TextureLookup lookup = [&](uint32_t id) -> const TVUGameTexture* {
    asked.push_back(id);
    return id == 42 ? &texture : nullptr;
  };
  uint8_t pixels[4] = {};
  EXPECT_TRUE(mcp->server.rendererHook(TVUGameFrame{}, lookup, 3, pixels));
  // The id 42 chosen in hostRender has come through the C lookup to this lambda, and just once.
  EXPECT_EQ(asked, std::vector<uint32_t>{42});
  EXPECT_EQ(scaleSeen, 3);
  EXPECT_EQ(pixels[0], 9);
  const mcp::Server::TextureLookup none = [](uint32_t) -> const TVUGameTexture* { return nullptr; };
  // With no texture found the host answers 0, which the adapter must turn into false.
  EXPECT_FALSE(mcp->server.rendererHook(TVUGameFrame{}, none, 1, pixels));
  tvu_mcp_set_renderer(mcp, nullptr, nullptr);
  EXPECT_FALSE(mcp->server.rendererHook);
}

}  // namespace
}  // namespace tvu
