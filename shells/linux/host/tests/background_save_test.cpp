// An archive project's autosave in the background: the window goes on while the
// archive is written from a snapshot on another thread, an edit made meanwhile
// is written by the next save, and whatever is not the plain case (a failed
// write, a file another program wrote meanwhile) goes through the writer.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include "shells/linux/host/archive_write.h"
#include "shells/linux/host/tests/project_session.h"

namespace {

using tavlo_host::ArchiveStamp;
using tavlo_host::HostSession;

class BackgroundSave : public tavlo_host_test::ProjectSession {
 protected:
  // A project saved at "Game.tavlo" that saves in the background as the project window lets it.
  void openSaved() {
    open();
    archive = path("Game.tavlo");
    ASSERT_EQ(session->save(archive), 0);
    known = ArchiveStamp::read(archive);
    ASSERT_TRUE(known.has_value());
    session->writer = [this](std::span<const std::uint8_t> bytes) {
      ++throughWriter;
      if (!HostSession::write(bytes, *session->url)) return false;
      known = ArchiveStamp::of(*session->url, bytes);
      return true;
    };
    session->onWriteFailed = [this] { ++failures; };
    session->backgroundWrite = [this](const std::string&) { return HostSession::BackgroundGo{true, known}; };
    session->onWrittenInBackground = [this](const ArchiveStamp& written) { known = written; };
  }
  void edit(const std::string& name, const std::string& text) { session->setFile(name, bytes(text)); }
  // The autosave's tick half a second after the last edit, when a save is due.
  void tickWhenDue() {
    loop.advance(0.5);
    session->autosaveTick(loop.now());
  }
  // Waits for the write under way to be taken in on the loop.
  void settle() {
    while (session->writingInBackground()) {
      ASSERT_TRUE(loop.waitForPost(30)) << "the background write never came back";
      loop.advance(0);
    }
  }
  std::string saved(const std::string& name) {
    const auto game = tavlo_host::HostGame::fromProject(bytes(read(archive)));
    if (game == nullptr) return "<no project>";
    return str(game->file(name).value_or(std::vector<std::uint8_t>{}));
  }

  std::string archive;
  std::optional<ArchiveStamp> known;
  int throughWriter = 0;
  int failures = 0;
};

TEST_F(BackgroundSave, AnEditMadeWhileTheArchiveIsWrittenIsWrittenByTheNextSave) {
  openSaved();
  edit("notes.md", "first");
  tickWhenDue();
  ASSERT_TRUE(session->writingInBackground());
  edit("notes.md", "second");
  settle();
  EXPECT_EQ(saved("notes.md"), "first");
  EXPECT_TRUE(session->edited());
  EXPECT_FALSE(known->changedOnDisk()) << "the stamp is not that of what was written";

  tickWhenDue();
  settle();
  EXPECT_EQ(saved("notes.md"), "second");
  EXPECT_FALSE(session->edited());
  EXPECT_EQ(throughWriter, 0);
  EXPECT_EQ(failures, 0);
  EXPECT_FALSE(exists(archive + ".saving"));
}

TEST_F(BackgroundSave, WhatIsNotThePlainCaseGoesThroughTheWriter) {
  openSaved();
  // A write that fails: the writer tries and the failure is told, once.
  ASSERT_EQ(::chmod(archive.c_str(), 0444), 0);
  const std::string before = read(archive);
  edit("notes.md", "refused");
  tickWhenDue();
  settle();
  EXPECT_EQ(throughWriter, 1);
  EXPECT_EQ(failures, 1);
  EXPECT_EQ(session->writeError(), EACCES);
  EXPECT_EQ(read(archive), before);
  EXPECT_TRUE(session->edited());

  // Another program's version written since the file was stamped is not replaced from the background.
  ASSERT_EQ(::chmod(archive.c_str(), 0644), 0);
  put(archive, "another program's version");
  tavlo_host::ArchiveWrite write(tvu_game_archive_snapshot(session->game()), archive, known);
  write.run();
  EXPECT_EQ(write.outcome(), tavlo_host::ArchiveWrite::Outcome::ChangedMeanwhile);
  EXPECT_EQ(read(archive), "another program's version");
  EXPECT_FALSE(exists(archive + ".saving"));
  edit("notes.md", "mine");
  // Past the pause autosave keeps after a failed write.
  loop.advance(5);
  tickWhenDue();
  settle();
  EXPECT_EQ(throughWriter, 2) << "the writer, which asks, never heard of it";
}

// The file renamed, deleted or replaced by another while its archive is
// written (after the write began): the write is not put in its place, the
// writer, which asks, is, and what is there now stays as it is.
TEST_F(BackgroundSave, AFileMovedDeletedOrReplacedMeanwhileIsNotWrittenOver) {
  const std::vector<std::string> hows = {"renamed", "deleted", "replaced"};
  for (const std::string& how : hows) {
    SCOPED_TRACE(how);
    session.reset();
    std::filesystem::remove_all(path("Game.tavlo"));
    std::filesystem::remove_all(path("Moved.tavlo"));
    openSaved();
    session->writer = [this](std::span<const std::uint8_t>) {
      ++throughWriter;
      return false;
    };
    const std::string before = read(archive);
    edit("notes.md", "mine");
    if (how == "renamed") {
      std::filesystem::rename(archive, path("Moved.tavlo"));
    } else if (how == "deleted") {
      std::filesystem::remove(archive);
    } else {
      // The same size and time, but another file: what a copy that keeps the time puts there.
      std::filesystem::copy_file(archive, path("Moved.tavlo"));
      const timespec times[2] = {{0, UTIME_OMIT},
                                 {static_cast<time_t>(known->modifiedSeconds), known->modifiedNanoseconds}};
      ASSERT_EQ(::utimensat(AT_FDCWD, path("Moved.tavlo").c_str(), times, 0), 0);
      std::filesystem::rename(path("Moved.tavlo"), archive);
    }
    throughWriter = 0;
    tickWhenDue();
    settle();
    EXPECT_EQ(throughWriter, 1) << "written from the background unasked";
    EXPECT_EQ(exists(archive), how == "replaced");
    if (how != "deleted") {
      EXPECT_TRUE(read(how == "renamed" ? path("Moved.tavlo") : archive) == before) << "written over";
    }
    EXPECT_FALSE(exists(archive + ".saving"));
    EXPECT_TRUE(session->edited());
  }
}

TEST_F(BackgroundSave, FlushAndClosingWaitForTheWriteUnderWay) {
  openSaved();
  edit("notes.md", "first");
  tickWhenDue();
  edit("notes.md", "second");
  EXPECT_TRUE(session->flush());
  EXPECT_FALSE(session->writingInBackground());
  EXPECT_EQ(saved("notes.md"), "second");
  EXPECT_FALSE(session->edited());

  edit("notes.md", "third");
  tickWhenDue();
  ASSERT_TRUE(session->writingInBackground());
  session.reset();
  EXPECT_EQ(saved("notes.md"), "third") << "the write was cut off";
  EXPECT_FALSE(exists(archive + ".saving"));
}

}  // namespace
