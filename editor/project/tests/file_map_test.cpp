// The session's file map: what moves its counters, what a lookup answers, which
// files the scripts hash reads, and the files derived from sound banks.
#include <gtest/gtest.h>

#include "editor/project/game_session.h"
#include "editor/project/tests/session_fixture.h"

namespace {

using namespace tvu_project_test;
using tvu::game::Session;

// filesGeneration moves with any changed file, generation only with a script. Setting the same
// bytes again or removing a file that is not there moves neither.
TEST(FileMap, OnlyChangedBytesMoveTheCountersAndOnlyScriptsMoveTheViews) {
  Session session;
  setText(session, "a.py", "x = 1");
  setText(session, "a.png", "png");
  const uint32_t files = session.filesGeneration;
  const uint32_t views = session.generation;

  setText(session, "a.py", "x = 1");
  session.setFile("absent.txt", nullptr, 0);
  EXPECT_EQ(session.filesGeneration, files);
  EXPECT_EQ(session.generation, views);

  setText(session, "a.py", "x = 2");
  EXPECT_EQ(session.filesGeneration, files + 1);
  EXPECT_EQ(session.generation, views + 1);
  setText(session, "a.png", "other png");
  EXPECT_EQ(session.filesGeneration, files + 2);
  EXPECT_EQ(session.generation, views + 1);
  setText(session, "a.png", "other pnG");  // same length, other bytes
  EXPECT_EQ(session.filesGeneration, files + 3);
}

TEST(FileMap, EmptyFilesAreThereAndMissingOnesAreNot) {
  Session session;
  // A pointer that is not null with length 0 stores an empty file, while a null pointer removes
  // the file. The two must not be mixed up by callers.
  session.setFile("empty.txt", reinterpret_cast<const uint8_t*>(""), 0);
  ASSERT_NE(session.file("empty.txt"), nullptr);
  EXPECT_TRUE(session.file("empty.txt")->empty());
  EXPECT_EQ(session.file("missing.txt"), nullptr);
  session.setFile("empty.txt", nullptr, 0);
  EXPECT_EQ(session.file("empty.txt"), nullptr);
}

TEST(FileMap, NamesAreListedInByteOrderAndRebuiltAfterAChange) {
  Session session;
  for (const char* name : {"b.py", "B.py", "a/x.png", "a.py", "\xC3\xA9.txt"}) setText(session, name, "1");
  // Bytes compare as unsigned numbers: 'B' comes before 'a', '.' before '/', and the two-byte
  // letter after all ASCII names.
  EXPECT_EQ(session.fileNames(), (std::vector<std::string>{"B.py", "a.py", "a/x.png", "b.py", "\xC3\xA9.txt"}));
  session.setFile("a.py", nullptr, 0);
  EXPECT_EQ(session.fileNames(), (std::vector<std::string>{"B.py", "a/x.png", "b.py", "\xC3\xA9.txt"}));
}

// The ignored names are hidden, in a folder, or have another ending; ".py" counts as hidden since
// it starts with a dot.
TEST(FileMap, TheScriptsHashReadsOnlyTopLevelVisibleScripts) {
  Session session;
  setText(session, "main.py", "print(1)");
  const uint64_t before = session.scriptsHash();
  for (const char* ignored : {".hidden.py", "lib/tool.py", "a.py.txt", ".py"}) {
    setText(session, ignored, "print(2)");
    EXPECT_EQ(session.scriptsHash(), before) << ignored;
  }
  setText(session, "main.py", "print(3)");
  EXPECT_NE(session.scriptsHash(), before);
  // The old text gives the old hash, so it depends on the content and not on how often a file was
  // set.
  setText(session, "main.py", "print(1)");
  EXPECT_EQ(session.scriptsHash(), before);
  session.setFile("main.py", nullptr, 0);
  // The same text under another name must change the hash, so names count as well as bytes.
  setText(session, "mainx.py", "print(1)");
  EXPECT_NE(session.scriptsHash(), before);
}

TEST(FileMap, AStoppedSessionNeverShowsChangedCode) {
  Session session;
  setText(session, "main.py", "print(1)");
  // Any value that differs from the real hash will do: the code then looks changed since the run,
  // yet the lowest flag bit stays 0 until the session is running.
  session.scriptsHashAtRun = 1;
  EXPECT_EQ(session.flags() & 1u, 0u);
  session.state = tvu::game::kRunning;
  EXPECT_EQ(session.flags() & 1u, 1u);
}

TEST(FileMap, SessionsAreNumberedInOrderOfCreation) {
  Session first;
  Session second;
  EXPECT_EQ(second.id, first.id + 1);
  // ctest runs each test in a process of its own, where these are the first sessions.
  if (::testing::UnitTest::GetInstance()->test_to_run_count() == 1) {
    EXPECT_EQ(first.id, 1u);
    EXPECT_EQ(second.id, 2u);
  }
}

// The first call makes the object and later calls return the same one, so references to it stay
// usable. Its id state must not start at 0.
TEST(FileMap, ProjectFilesAreMadeOnceOnFirstUse) {
  Session session;
  tvu::ProjectFiles& files = session.projectFiles();
  EXPECT_EQ(&session.projectFiles(), &files);
  EXPECT_EQ(files.undoLimit, 100u);
  EXPECT_NE(files.idState, 0u);
}

// Adds two entries that must not become game files, so the tests using it also check that they are
// passed over.
std::vector<uint8_t> bankOf(std::initializer_list<const char*> sounds) {
  NamedTexts entries;
  for (const char* sound : sounds) entries.emplace_back(sound, std::string("RIFF-") + sound);
  entries.emplace_back("bank.json", "{}");  // not a sound
  entries.emplace_back("deep/c.wav", "RIFF");  // not top-level
  return zipOf(entries);
}

TEST(SoundBanks, ABankYieldsOneGameFilePerSoundAndTakesThemAlong) {
  Session session;
  setBytes(session, "sfx.soundbank", bankOf({"a.wav", "b.wav"}));
  EXPECT_EQ(session.fileNames(), (std::vector<std::string>{"sfx.soundbank", "sfx/a.wav", "sfx/b.wav"}));
  EXPECT_EQ(textOf(session.file("sfx/b.wav")), "RIFF-b.wav");

  // The new bank lacks "a.wav", so the file derived from the old one has to go, or the game would
  // still find it.
  setBytes(session, "sfx.soundbank", bankOf({"b.wav"}));
  EXPECT_EQ(session.fileNames(), (std::vector<std::string>{"sfx.soundbank", "sfx/b.wav"}));

  session.setFile("sfx.soundbank", nullptr, 0);
  EXPECT_TRUE(session.fileNames().empty());
  // The record of derived files has to empty as well, or it would name files that are no longer
  // there.
  EXPECT_TRUE(session.bankFiles.empty());
}

TEST(SoundBanks, AProjectFileIsNeverOverwrittenOrRemovedByABank) {
  // The archive holds the bank and its own "sfx/a.wav"; "sfx.soundbank" sorts first,
  // so the bank's sound comes in before the archive's file replaces it.
  Session session;
  const std::vector<uint8_t> bank = bankOf({"a.wav", "b.wav"});
  const std::string bankText(bank.begin(), bank.end());
  // The count of 2 covers the archive's own entries; the sounds unpacked from the bank are not
  // added to it.
  EXPECT_EQ(addZip(session, zipOf({{"sfx.soundbank", bankText}, {"sfx/a.wav", "mine"}})), 2u);
  EXPECT_EQ(textOf(session.file("sfx/a.wav")), "mine");

  // "sfx/a.wav" now belongs to the project, so neither a new bank with that sound nor the bank's
  // removal may touch it. "sfx/b.wav" came from the bank alone and disappears.
  setBytes(session, "sfx.soundbank", bankOf({"a.wav"}));
  EXPECT_EQ(textOf(session.file("sfx/a.wav")), "mine");
  session.setFile("sfx.soundbank", nullptr, 0);
  EXPECT_EQ(textOf(session.file("sfx/a.wav")), "mine");
  EXPECT_EQ(session.file("sfx/b.wav"), nullptr);

  // Set before the bank, a file keeps its bytes too.
  Session other;
  setText(other, "sfx/a.wav", "mine");
  setBytes(other, "sfx.soundbank", bankOf({"a.wav"}));
  EXPECT_EQ(textOf(other.file("sfx/a.wav")), "mine");
  other.setFile("sfx.soundbank", nullptr, 0);
  EXPECT_EQ(textOf(other.file("sfx/a.wav")), "mine");
}

TEST(SoundBanks, ABankThatDoesNotReadYieldsNothing) {
  Session session;
  // The bank file itself stays in the list, so its bytes are not lost even though no sound comes
  // out of it.
  setText(session, "sfx.soundbank", "not a zip");
  EXPECT_EQ(session.fileNames(), (std::vector<std::string>{"sfx.soundbank"}));
}

}  // namespace
