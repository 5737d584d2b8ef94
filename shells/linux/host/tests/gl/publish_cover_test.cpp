// A publish cover on Mesa's offscreen context: the running game's first
// frames become the project's "cover.png", and the project is edited.
#include <gtest/gtest.h>

#include <stb/stb_image.h>

#include "shells/linux/host/host_session.h"
#include "shells/linux/host/manual_loop.h"
#include "shells/linux/host/project_folder.h"
#include "test-support/test_paths.h"

namespace {

using tavlo_host::HostSession;

// Builds a session from the packed demo game, asks it for a cover and drives a hand-moved loop
// until the answer callback fires. The checks follow the order of the work: one answer of true,
// then the stored image and its size, then the session's edited flag and the state of the running
// game.
TEST(HostPublishCoverGl, TheGamesFirstFramesBecomeTheCover) {
  ASSERT_NE(tavlo_host::HostGame::painter(), nullptr) << "no GL context for the painter";
  const auto files = tavlo_host::HostProjectFolder::content(TAVLO_DEMO_GAME);
  ASSERT_TRUE(files.has_value());
  const auto archive = tavlo_host::HostProjectFolder::archive(*files);
  ASSERT_TRUE(archive.has_value());
  tavlo_host::ManualLoop loop;
  auto session = HostSession::create(*archive, std::nullopt, "Arena", nullptr, loop);
  ASSERT_NE(session, nullptr);
  const bool hadCover = session->fileBytes("cover.png").has_value();
  std::vector<bool> outcomes;
  // The window's frames would tick the game; here the cover run's tick does.
  session->publishCover(5, [&] { tvu_game_tick(session->game(), loop.now()); },
                        [&outcomes](bool made) { outcomes.push_back(made); });
  // The cover run moves only while the loop does, so each pass advances one cover tick and the
  // first answer ends the wait. The limit of 100 passes turns a run that never answers into a
  // failed assertion instead of a hang.
  for (int i = 0; i < 100 && outcomes.empty(); ++i) loop.advance(HostSession::kCoverTick);
  ASSERT_EQ(outcomes, std::vector<bool>{true});
  EXPECT_LT(loop.now(), 5) << "made well before the deadline";
  const auto cover = session->fileBytes("cover.png");
  ASSERT_TRUE(cover.has_value()) << (hadCover ? "replaced" : "added");
  int width = 0;
  int height = 0;
  int channels = 0;
  // Reads the size from the image's header without decoding its pixels.
  ASSERT_TRUE(stbi_info_from_memory(cover->data(), static_cast<int>(cover->size()), &width, &height, &channels));
  EXPECT_LE(width, 512);
  EXPECT_LE(height, 512);
  EXPECT_GT(width, 0);
  EXPECT_TRUE(session->edited()) << "a new cover is an unsaved change";
  EXPECT_EQ(tvu_game_state(session->game()), 1) << "the game keeps running";
}

}  // namespace
