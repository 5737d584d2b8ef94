// A template's game made into a new project through the game family's call:
// the origin record, the side copies, the refusals that change nothing, and
// the starter art undone in one step.
#include <gtest/gtest.h>

#include <string>

#include "editor/capi/tvu_game.h"
#include "editor/project/game_handle.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/settings/origin.h"
#include "editor/settings/settings_edits.h"
#include "editor/settings/tests/pack_fixture.h"

namespace {

using tvu::game::Session;

// Runs the C call against a real session. `game` is the handle for `session`, which
// `tvu_game_start_project` turns back into the same object, so a test can change files through one
// and inspect them through the other. `session` has to be declared first because the handle is
// made from its address.
struct StartTest : tvu::packs::testing::PackLibrary {
  Session session;
  TVUGame* game = tvu::handleOf(&session);
  void SetUp() override {
    PackLibrary::SetUp();
    // Starter art and mechanics edit the settings through the project services.
    tvu::settings::registerSettingsEdits();
  }

  void set(std::string_view name, std::string_view text) {
    session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  // Gives a visible marker for an absent file, so a failed comparison tells a file that is missing
  // from one that is empty.
  std::string text(std::string_view name) {
    const std::vector<uint8_t>* b = session.file(name);
    return b != nullptr ? std::string(b->begin(), b->end()) : std::string("<missing>");
  }
  // Lays out a template with files on both sides of the tracking rule. Of these, main.py, hero.png
  // and hero.meta.json end up in the origin record, while the cover, the storage file, the hidden
  // file and the file in a subfolder do not. The stale side copy stands for what an earlier start
  // left behind.
  void starter() {
    set("settings.tavloproj", R"({"meta":{"revision":1},"entry":"main.py"})");
    for (const char* name : {"main.py", "hero.png", "hero.meta.json", "cover.png", "storage.json", ".hidden.txt",
                             "levels/one.tilemap"})
      set(name, std::string("bytes of ") + name);
    set(".origin/old.py.txt", "stale");
  }
  // Reads the origin record back out of the settings text. The result of `read` is not checked
  // here, so a project without a record shows up as an `Origin` whose `present` is false.
  tvu::origin::Origin origin() {
    const std::string s = text("settings.tavloproj");
    tvu::origin::Origin o;
    tvu::origin::read(s.data(), static_cast<unsigned>(s.size()), &o);
    return o;
  }
};

TEST_F(StartTest, RecordsTheTemplateAndKeepsItsScripts) {
  starter();
  // The incoming origin brings its own "at" and an empty "files". Both have to be replaced, by the
  // time passed to the call and by the hashes of the tracked files, while "kind" and "id" carry
  // over.
  ASSERT_EQ(tvu_game_start_project(game, R"({"title":"Mine"})", "ID-1", "2026-05-01T09:30:00Z",
                                   R"({"kind":"sample","id":"X","at":"old","files":{}})"),
            1);
  tvu::sound::Json root;
  const std::string s = text("settings.tavloproj");
  ASSERT_TRUE(tvu::sound::parseJson(s.data(), s.size(), root));
  const tvu::sound::Json* record = root.get("meta")->get("origin");
  ASSERT_NE(record, nullptr);
  std::vector<std::string> keys;
  for (const auto& m : record->members) keys.push_back(m.key);
  // The order of the keys is part of the expectation, so the replaced members must keep their
  // places and not appear twice.
  EXPECT_EQ(keys, (std::vector<std::string>{"kind", "id", "at", "files"}));
  // The time is passed in without a fraction and is stored with milliseconds.
  EXPECT_EQ(record->str("at", ""), "2026-05-01T09:30:00.000Z");
  EXPECT_EQ(root.get("meta")->str("projectID", ""), "ID-1");

  const tvu::origin::Origin o = origin();
  // The tracked files come back sorted by name: hero.meta.json precedes hero.png because "m" sorts
  // before "p".
  ASSERT_EQ(o.files.size(), 3u);
  EXPECT_EQ(o.files[0].first, "hero.meta.json");
  EXPECT_EQ(o.files[1].first, "hero.png");
  EXPECT_EQ(o.files[2].first, "main.py");
  // No mechanic was included, so main.py still holds the template's bytes and hashing it now must
  // give the recorded value.
  EXPECT_EQ(o.files[2].second, tvu::origin::hashOf(*session.file("main.py")));

  std::vector<std::string> sideCopies;
  for (const auto& [name, bytes] : session.files)
    if (tvu::origin::isOriginFile(name)) sideCopies.push_back(name);
  // One comparison covers two rules: the script gets a copy with ".txt" appended, and the stale
  // old.py.txt is gone.
  EXPECT_EQ(sideCopies, std::vector<std::string>{".origin/main.py.txt"});
  EXPECT_EQ(text(".origin/main.py.txt"), "bytes of main.py");

  // Fresh from its template, the project has changed nothing (the sprite and its metadata list once).
  EXPECT_EQ(tvu::origin::compare(o, session.files).counters[tvu::origin::kUnchanged], 2u);
}

TEST_F(StartTest, RefusalsChangeNothing) {
  starter();
  // A copy of the whole file map, so a refusal that leaves behind a settings change, a side copy
  // or a new picture fails the comparison.
  const tvu::FileMap before = session.files;
  // In turn: a kind with the wrong case ("starter" is accepted further down), an unknown kind, an
  // array instead of an object, text that is not complete JSON, and an object without a kind.
  const char* origins[] = {R"({"kind":"Starter"})", R"({"kind":"template"})", R"(["starter"])", "{", R"({"id":"x"})"};
  for (const char* o : origins) {
    EXPECT_EQ(tvu_game_start_project(game, nullptr, "ID", "2026-05-01T09:30:00Z", o), 0) << o;
    EXPECT_EQ(session.files, before) << o;
  }
  // No origin is given here, so the refusal comes from the unknown art style alone.
  EXPECT_EQ(tvu_game_start_project(game, R"({"art":{"style":"nonsense","roles":[]}})", "ID", "", nullptr), 0);
  EXPECT_EQ(session.files, before);
  // A null handle is answered with 0 before any session is reached.
  EXPECT_EQ(tvu_game_start_project(nullptr, nullptr, "ID", "", nullptr), 0);
}

TEST_F(StartTest, WithoutAnOriginOnlyTheSettingsChange) {
  starter();
  // An empty origin counts as none given, and a null request is accepted. The side copies
  // therefore stay as they were, even the stale one, and just the settings take the new project
  // id.
  ASSERT_EQ(tvu_game_start_project(game, nullptr, "ID-2", "", ""), 1);
  EXPECT_FALSE(origin().present);
  EXPECT_EQ(text(".origin/old.py.txt"), "stale");
  EXPECT_EQ(text(".origin/main.py.txt"), "<missing>");
  EXPECT_NE(text("settings.tavloproj").find("\"ID-2\""), std::string::npos);
}

TEST_F(StartTest, StaleSideCopiesGoAndAnEmptyTimeLeavesNoAt) {
  starter();
  // A mechanic this version lacks does not stop the project.
  ASSERT_EQ(tvu_game_start_project(game, R"({"include":["nowhere"]})", "ID", "", R"({"kind":"remix","author":"Ada"})"),
            1);
  EXPECT_EQ(text(".origin/old.py.txt"), "<missing>");
  const tvu::origin::Origin o = origin();
  EXPECT_EQ(o.kind, "remix");
  EXPECT_EQ(o.author, "Ada");
  EXPECT_EQ(o.at, "");
  // The empty `at` read above would look the same for a member holding an empty string, so the
  // settings text is searched to show that the key is not written at all.
  EXPECT_EQ(text("settings.tavloproj").find("\"at\""), std::string::npos);
}

TEST_F(StartTest, StarterArtAndMechanicsAreUndoneInOneStep) {
  using tvu::packs::testing::archiveOf;
  using tvu::packs::testing::bytesOf;
  // The pack has to be in the library before the start call, since "include" looks up the mechanic
  // by its id.
  ASSERT_TRUE(tvu::packs::testing::addPack(R"({"kind":"mechanic","id":"coins","title":"Coins"})",
                                           archiveOf({{"coins.py", bytesOf("def update():\n    pass\n")}})));
  starter();
  set("main.py", "def update():\n    pass\n");
  // Kept for two comparisons: the side copy must equal it although the mechanic changes main.py,
  // and undo must bring main.py back to it.
  const std::string script = text("main.py");
  ASSERT_EQ(tvu_game_start_project(
                game, R"({"art":{"style":"generated","seed":3,"roles":[{"role":"hero"},{"role":"coin"}]},"include":["coins"]})",
                "ID", "2026-05-01T09:30:00Z", R"({"kind":"starter","id":"StarterBlank"})"),
            1);
  ASSERT_NE(session.file("coin.png"), nullptr);
  ASSERT_NE(session.file("coins.py"), nullptr);
  // The template's script was kept before the mechanic was wired into it.
  EXPECT_EQ(text(".origin/main.py.txt"), script);
  const std::string withArt = text("settings.tavloproj");
  EXPECT_NE(withArt.find("\"art\""), std::string::npos);
  tvu::ProjectFiles& history = session.projectFiles();
  // Art and mechanic share a single undo step. Undoing it removes both new files and the "art"
  // settings, but the origin record survives and nothing is left to undo, so the record is written
  // outside the undo history.
  ASSERT_EQ(history.undoSteps.size(), 1u);
  ASSERT_TRUE(history.undo());
  EXPECT_EQ(session.file("coin.png"), nullptr);
  EXPECT_EQ(session.file("coins.py"), nullptr);
  EXPECT_EQ(text("settings.tavloproj").find("\"art\""), std::string::npos);
  EXPECT_TRUE(origin().present);
  EXPECT_EQ(text("main.py"), script);
  EXPECT_FALSE(history.canUndo());
}

}  // namespace
