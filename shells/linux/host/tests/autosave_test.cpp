// The autosave on the manual clock over a real archive file: when a save
// becomes due, what holds it back, what a failure does, and the flush before
// a window closes.
#include <gtest/gtest.h>

#include <cerrno>
#include <functional>

#include "editor/pixel/sprite_view.h"
#include "shells/linux/host/tests/project_session.h"

namespace {

using tavlo_host::HostSession;

class SessionAutosave : public tavlo_host_test::ProjectSession {
 protected:
  // A project saved at "Game.tavlo" whose window writes it there and ticks
  // the autosave as the project window's timer does.
  void openSaved() {
    open();
    ASSERT_EQ(session->save(path("Game.tavlo")), 0);
    session->writer = [this](std::span<const std::uint8_t> bytes) {
      attempts.push_back(loop.now());
      if (failing) return false;
      if (duringWrite) std::exchange(duringWrite, nullptr)();
      return HostSession::write(bytes, *session->url);
    };
    session->onWriteFailed = [this] { failures.push_back(loop.now()); };
    loop.every(tavlo_host::kAutosaveTick, [this] { session->autosaveTick(session->now()); });
  }
  void edit(const std::string& name, const std::string& text) { session->setFile(name, bytes(text)); }
  // A file of the archive on disk.
  std::string saved(const std::string& name) {
    const auto game = tavlo_host::HostGame::fromProject(bytes(read(path("Game.tavlo"))));
    if (game == nullptr) return "<no project>";
    return str(game->file(name).value_or(std::vector<std::uint8_t>{}));
  }
  void replaceMain(const std::string& text) {
    for (auto& [name, bytes] : files) {
      if (name == "main.py") bytes = text;
    }
  }

  std::vector<double> attempts;
  std::vector<double> failures;
  bool failing = false;
  std::function<void()> duringWrite;
};

TEST_F(SessionAutosave, OneEditIsWrittenAtTheFirstTickHalfASecondLater) {
  openSaved();
  edit("notes.md", "first");
  loop.advance(0.25);
  EXPECT_TRUE(attempts.empty());
  loop.advance(0.25);
  EXPECT_EQ(attempts, std::vector<double>{0.5});
  EXPECT_FALSE(session->edited());
  EXPECT_EQ(saved("notes.md"), "first");
  EXPECT_FALSE(exists(path("Game.tavlo.saving")));
  loop.advance(2);
  EXPECT_EQ(attempts.size(), 1u) << "nothing pending, nothing written";
}

TEST_F(SessionAutosave, SteadyEditsAreWrittenEightSecondsAfterTheFirst) {
  openSaved();
  int count = 0;
  edit("notes.md", "0");
  const auto editing = loop.every(0.3, [&] { edit("notes.md", std::to_string(++count)); });
  loop.advance(7.75);
  EXPECT_TRUE(attempts.empty());
  loop.advance(0.25);
  ASSERT_EQ(attempts.size(), 1u);
  EXPECT_DOUBLE_EQ(attempts[0], 8.0);
  loop.cancel(editing);
}

TEST_F(SessionAutosave, AStrokeHoldsBackSyncAndSave) {
  openSaved();
  show({{"sprite", "ball.png"}});
  auto& sprite = object<tvu::pixel::SpriteView>(0);
  const std::string before = file("ball.png");
  ASSERT_TRUE(tvu_view_sprite_resize(view(0), 12, 12, 1, 0));
  edit("notes.md", "beside the stroke");
  sprite.stroke.active = true;
  loop.advance(1);
  EXPECT_TRUE(attempts.empty());
  EXPECT_EQ(file("ball.png"), before) << "half a stroke reached the game";
  EXPECT_FALSE(tvu_autosave_due(session->autosave(), loop.now()));

  sprite.stroke.active = false;
  loop.advance(0.25);
  EXPECT_NE(file("ball.png"), before);
  // The stroke's document is a new edit at 1.25: due half a second later.
  EXPECT_TRUE(attempts.empty());
  loop.advance(0.5);
  EXPECT_EQ(attempts, std::vector<double>{1.75});
  EXPECT_EQ(saved("ball.png"), file("ball.png"));
}

// A place that refused a write mostly refuses the next one too: the write is
// tried again by itself, each pause twice the one before up to the longest,
// and an edit made meanwhile is written on the usual schedule.
TEST_F(SessionAutosave, AFailedWriteIsTriedAgainByItselfEachPauseLonger) {
  openSaved();
  failing = true;
  edit("notes.md", "kept");
  loop.advance(700);
  ASSERT_GE(attempts.size(), 2u) << "never tried again by itself";
  EXPECT_EQ(attempts.front(), 0.5);
  std::vector<double> pauses;
  for (std::size_t at = 1; at < attempts.size(); ++at) pauses.push_back(attempts[at] - attempts[at - 1]);
  const std::vector<double> expected = {5, 10, 20, 40, 80, 160, 160, 160};
  const double longest = expected.back();
  EXPECT_EQ(pauses, expected);
  EXPECT_EQ(failures, attempts) << "each failure is told; the window decides what to say";
  EXPECT_EQ(session->writeError(), EIO) << "a writer that leaves no errno";
  EXPECT_TRUE(session->edited());
  EXPECT_TRUE(tvu_autosave_pending(session->autosave()));

  // An edit is tried at the usual time, not after the long pause.
  const std::size_t tried = attempts.size();
  edit("notes.md", "kept, and more");
  loop.advance(5.5);
  EXPECT_EQ(attempts.size(), tried + 1) << "an edit tries again";

  failing = false;
  loop.advance(longest);
  EXPECT_EQ(attempts.size(), tried + 2) << "the place is tried again once it may work";
  EXPECT_EQ(session->writeError(), 0);
  EXPECT_FALSE(session->edited());
  EXPECT_EQ(saved("notes.md"), "kept, and more");
  loop.advance(longest);
  EXPECT_EQ(attempts.size(), tried + 2) << "written: nothing more to try";
}

TEST_F(SessionAutosave, AnEditDuringAWriteStaysPending) {
  openSaved();
  edit("notes.md", "first");
  duringWrite = [this] { edit("late.md", "during"); };
  loop.advance(0.5);
  ASSERT_EQ(attempts.size(), 1u);
  EXPECT_TRUE(session->edited());
  EXPECT_TRUE(tvu_autosave_pending(session->autosave()));
  EXPECT_EQ(saved("late.md"), "");

  // The next save follows from the edit made during the write.
  loop.advance(0.5);
  EXPECT_EQ(attempts, (std::vector<double>{0.5, 1.0}));
  EXPECT_FALSE(session->edited());
  EXPECT_EQ(saved("notes.md"), "first");
  EXPECT_EQ(saved("late.md"), "during");
  EXPECT_FALSE(exists(path("Game.tavlo.saving")));
}

TEST_F(SessionAutosave, FlushWritesWhatIsPendingAtOnce) {
  openSaved();
  EXPECT_TRUE(session->flush());
  EXPECT_TRUE(attempts.empty()) << "nothing pending, nothing written";

  // An edit no typing announced, and no debounce.
  show({{"code", "main"}});
  tvu_view_paste(view(0), "# flushed\n", 10);
  const std::string typed = text(0);
  EXPECT_TRUE(session->flush());
  EXPECT_EQ(attempts, std::vector<double>{0});
  EXPECT_EQ(saved("main.py"), typed);
  EXPECT_FALSE(session->edited());

  failing = true;
  edit("notes.md", "n");
  EXPECT_FALSE(session->flush());
  EXPECT_EQ(failures, std::vector<double>{0});
}

TEST_F(SessionAutosave, FlushWritesTheGamesStorage) {
  replaceMain("def start():\n  storage.save(\"best\", 7)\n\ndef update():\n  pass\n");
  openSaved();
  std::vector<bool> told;
  session->onEdited = [&told](bool edited) { told.push_back(edited); };
  tvu_game_run(session->game());
  EXPECT_TRUE(session->flush());
  EXPECT_EQ(told, (std::vector<bool>{true, false}));
  EXPECT_EQ(attempts.size(), 1u);
  EXPECT_EQ(saved("storage.json"), R"({"best":{"t":"i","v":7}})");
}

TEST_F(SessionAutosave, WithoutAWriterAnArchiveIsNeverWritten) {
  openSaved();
  session->writer = nullptr;
  edit("notes.md", "n");
  loop.advance(10);
  EXPECT_TRUE(failures.empty()) << "nothing is reported";
  EXPECT_FALSE(session->flush());
  EXPECT_TRUE(session->edited());
  EXPECT_EQ(saved("notes.md"), "");
}

}  // namespace
