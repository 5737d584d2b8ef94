// The publish sheet's host side: its request words, the file name a project is
// saved under, and the game's title and handle handed to a real sheet.
#include "shells/linux/host/host_publish.h"

#include "shells/linux/host/tests/project_session.h"

namespace {

using namespace tavlo_host;

// Each word must survive the way to a request and back. The second loop tries near misses, a
// capital letter and a trailing space among them, to hold the match to the exact word.
TEST(HostPublishWords, RequestsByTheirWords) {
  for (const char* word : {"sign-in", "export-web", "export-project", "copy-link", "open-page", "cover", "done"}) {
    const std::optional<host_publish::Request> request = host_publish::requestOf(word);
    ASSERT_TRUE(request.has_value()) << word;
    EXPECT_STREQ(host_publish::textOf(*request), word);
  }
  for (const char* word : {"", "Done", "mailto:x", "export-web "}) EXPECT_FALSE(host_publish::requestOf(word)) << word;
}

// Without a file, the session's name is used with "/" and ":" turned into "-", and an empty name
// becomes "Tavlo". With a file, its own name wins and the session's name is ignored.
TEST(HostPublishWords, ProjectFileNames) {
  EXPECT_EQ(host_publish::projectFileName(std::nullopt, "a/b:c"), "a-b-c.tavlo");
  EXPECT_EQ(host_publish::projectFileName(std::nullopt, ""), "Tavlo.tavlo");
  EXPECT_EQ(host_publish::projectFileName(std::string("/home/kim/Games/Space Hop.tavlo"), "ignored"),
            "Space Hop.tavlo");
  // "My.Game" loses ".Game" and then gains the project extension, which gives "My.tavlo".
  EXPECT_EQ(host_publish::projectFileName(std::string("/home/kim/My.Game"), "x"), "My.tavlo")
      << "the last extension goes, as for any file";
}

class HostPublishSheet : public tavlo_host_test::ProjectSession {};

TEST_F(HostPublishSheet, WithoutATitleTheSessionsNameIsTheGames) {
  open();
  EXPECT_EQ(host_publish::gameName(*session), "Arena");
  EXPECT_EQ(host_publish::projectFileName(*session), "Arena.tavlo");
}

TEST_F(HostPublishSheet, TheSheetIsHandedTheGameAndItsTitle) {
  // The settings are replaced before open(), so the session is built from them. With both a name
  // and a title present, the title is the game's name.
  for (auto& [name, bytes] : files) {
    if (name == "settings.tavloproj") bytes = R"({"name":"Arena","title":"Sky Hop"})";
  }
  open();
  EXPECT_EQ(host_publish::gameName(*session), "Sky Hop");
  const TVUPlatform fixed{nullptr, nullptr};
  TVUViewHandle* sheet = tvu_view_create(TVU_VIEW_PUBLISH, &fixed);
  ASSERT_NE(sheet, nullptr);
  host_publish::set(sheet, session.get());
  // The sheet gets its game, a size and one frame before its mode and access nodes are read.
  tvu_view_set_size(sheet, 560, 720);
  tvu_view_frame(sheet, 0);
  EXPECT_EQ(tvu_view_publish_mode(sheet), 0u) << "no account: the signed-out sheet";
  uint32_t count = tvu_view_access_build(sheet);
  bool titled = false;
  for (uint32_t i = 0; i < count; ++i) {
    TVUAccessNode node{};
    // The label is compared as a string, by content. If no node has this key, titled stays false
    // and the test fails.
    if (tvu_view_access_node(sheet, i, &node) && std::string(node.key) == "publish.title") {
      titled = std::string(node.label) == "Publish Sky Hop";
    }
  }
  EXPECT_TRUE(titled);
  // The sheet lets go of the session before it is destroyed; the session itself still belongs to
  // the fixture.
  host_publish::set(sheet, nullptr);
  tvu_view_destroy(sheet);
}

}  // namespace

namespace {

using namespace tavlo_host;

class HostPublishCover : public tavlo_host_test::ProjectSession {};

TEST_F(HostPublishCover, AStoppedGameIsRunAndOneWhosePictureNeverComesFailsAtTheFirstTickPastTheDeadline) {
  open();
  // State 0 is a stopped game and 1 a running one, so the check after publishCover() shows that
  // the call itself started it.
  ASSERT_EQ(tvu_game_state(session->game()), 0);
  int ticks = 0;
  std::vector<bool> outcomes;
  // Without a painter no picture of the game ever comes.
  const HostPainter* none = nullptr;
  session->publishCover(5, [&ticks] { ++ticks; }, [&outcomes](bool made) { outcomes.push_back(made); }, none);
  EXPECT_EQ(tvu_game_state(session->game()), 1) << "started with run.run";
  loop.advance(4.99);
  EXPECT_TRUE(outcomes.empty());
  // More than 100 ticks in 4.99 seconds means they come less than 0.05 seconds apart.
  EXPECT_GT(ticks, 100);
  // One tick more takes the clock from 4.99 past the five second limit, and that tick reports the
  // failure.
  loop.advance(HostSession::kCoverTick);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  const int ended = ticks;
  loop.advance(1);
  EXPECT_EQ(outcomes.size(), 1u) << "done runs once";
  EXPECT_EQ(ticks, ended) << "the timer stopped";
  EXPECT_FALSE(session->fileBytes("cover.png").has_value());
}

TEST_F(HostPublishCover, ARunWhoseSessionGoesEndsUnmade) {
  open();
  std::vector<bool> outcomes;
  // The tick callback may be null; the outcome is still told.
  session->publishCover(5, nullptr, [&outcomes](bool made) { outcomes.push_back(made); });
  // The session ends while its cover is still being waited for. The loop lives on, so the outcome
  // must arrive within the next tick, and only once.
  session.reset();
  loop.advance(HostSession::kCoverTick);
  EXPECT_EQ(outcomes, std::vector<bool>{false});
  loop.advance(10);
  EXPECT_EQ(outcomes.size(), 1u);
}

}  // namespace
