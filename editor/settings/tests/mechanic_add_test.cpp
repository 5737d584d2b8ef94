// Adding library mechanics to a project with what they require, the sentences
// that refuse them, taking them out again and wiring a new project's main.py.
#include "editor/settings/mechanic_add.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/project/game_session.h"
#include "editor/base/l10n.h"
#include "editor/project/project_services.h"
#include "editor/settings/mechanic_text.h"
#include "editor/settings/settings_edits.h"
#include "editor/settings/tests/pack_fixture.h"

namespace tvu::mechanics {
namespace {

using packs::testing::addPack;
using packs::testing::archiveOf;
using packs::testing::bytesOf;

// Drives the adding and removing of mechanics against an in-memory session and a library filled by
// the fixture. Each test puts manifests and module archives into the library and files into the
// session, then either inspects a plan (refusal code, sentence, added ids, file operations) or
// lets add(), remove() or include() apply one. Planned operations come in pairs, a module file and
// then its settings entry, and the order of the pairs is what many expectations pin down. The
// wiring of main.py is checked first as plain text to text, then through include(), which adds
// what the project lacks before it wires.
constexpr const char* kModule = "def update():\n    pass\n";

class Mechanics : public packs::testing::PackLibrary {
 protected:
  // The services are read after the base fixture is up and before registerSettingsEdits() runs.
  // TearDown puts them back in mirrored order, before the base goes down, so one test's
  // registration does not carry over to the next.
  void SetUp() override {
    PackLibrary::SetUp();
    saved_ = projectServices();
    settings::registerSettingsEdits();
    put("settings.tavloproj", "{}");
    // Both functions are needed at top level: the include test compares the whole wired text of
    // this file, so a change here changes its expected string too.
    put("main.py", "def start():\n    pass\n\ndef update():\n    pass\n");
  }
  void TearDown() override {
    setProjectServices(saved_);
    PackLibrary::TearDown();
  }

  // A mechanic whose archive holds its module (or `module` text) and the
  // further files named in `files`; `extra` are more manifest members.
  void mechanic(const std::string& id, const std::string& extra = "", const std::string& module = kModule,
                bool withArchive = true) {
    // The title is "T" plus the id, which is how the refusal sentences are told apart from ids:
    // "b" gives {"kind": "mechanic", "id": "b", "title": "Tb"}. The text of extra is pasted in
    // unescaped, so it must be valid JSON members without a leading comma.
    const std::string manifest = R"({"kind": "mechanic", "id": ")" + id + R"(", "title": "T)" + id + "\"" +
                                 (extra.empty() ? "" : ", " + extra) + "}";
    packs::testing::Files files{{id + ".py", bytesOf(module)}};
    // An ASSERT inside a helper only leaves the helper; the calling test runs on with the mechanic
    // absent, so look for this message first when later checks fail. An empty archive stands for a
    // mechanic whose files have not arrived.
    ASSERT_TRUE(addPack(manifest, withArchive ? archiveOf(files) : std::vector<uint8_t>{})) << manifest;
  }
  void put(std::string_view name, std::string_view text) {
    session.setFile(name, reinterpret_cast<const uint8_t*>(text.data()), text.size());
  }
  // The marker keeps an absent file apart from an empty one, which would read as "".
  std::string text(std::string_view name) {
    const std::vector<uint8_t>* b = session.file(name);
    return b ? std::string(b->begin(), b->end()) : std::string("<missing>");
  }
  // Keeps the order of the settings file, so the tests also see where an entry lands after add,
  // undo and redo.
  std::vector<std::string> entries() {
    std::vector<std::string> ids;
    for (const settings::MechanicLink& link : projectSettings(session).mechanics) ids.push_back(link.id);
    return ids;
  }
  // The names the operations touch, settings edits as "=" and the decoded id.
  static std::vector<std::string> touched(const std::vector<FileOp>& ops) {
    std::vector<std::string> names;
    for (const FileOp& op : ops) {
      // A settings operation carries its edit as encoded text in its bytes, so the id has to be
      // decoded. If decoding fails, the expectation is reported and the list gets a bare "=",
      // which then fails the comparison as well.
      if (op.type != kFileSettings) {
        names.push_back(op.name);
        continue;
      }
      settings::Op edit;
      EXPECT_TRUE(settings::decodeOp(std::string_view(reinterpret_cast<const char*>(op.bytes.data()), op.bytes.size()),
                                     &edit));
      names.push_back("=" + edit.key);
    }
    return names;
  }

  ProjectServices saved_{};
  game::Session session;
};

// The walk goes from "m" to "a" to "b" and emits on the way back: "b", then "a". The second
// mention of "b" in the list of "m" is skipped as already planned, and "m" comes last, so each
// module follows the ones it needs.
TEST_F(Mechanics, RequirementsComeFirstDepthFirstEachOnce) {
  mechanic("b");
  mechanic("a", R"("requires": {"mechanics": ["b"]})");
  mechanic("m", R"("requires": {"mechanics": ["a", "b"]}, "version": "2.1", "revision": 3,
                   "sha256": {"notes.txt": "n1", "m.py": "m1"}, "hooks": {"update": "late"})");
  const AddPlan plan = planAdd(session, "m");
  ASSERT_EQ(plan.refusal, kCanAdd) << plan.message;
  EXPECT_EQ(plan.added, (std::vector<std::string>{"b", "a", "m"}));
  EXPECT_EQ(touched(plan.ops), (std::vector<std::string>{"b.py", "=b", "a.py", "=a", "m.py", "=m"}));
  // With two operations for each mechanic, index 4 is m.py, and indexes 0 and 2 are b.py and a.py,
  // whose file ids must differ.
  EXPECT_EQ(plan.ops[4].type, kFileAdd);
  EXPECT_NE(plan.ops[0].id, plan.ops[2].id);
  EXPECT_EQ(text("b.py"), "<missing>") << "planning writes nothing";
  // The module name falls back to the id, since the manifest names none. The base is the hash
  // listed for the module file m.py, "m1", and not the one for notes.txt.
  EXPECT_EQ(entryJson(*packs::findMechanic("m")),
            R"({"id":"m","module":"m","version":"2.1","revision":3,"base":"m1","requires":["a","b"],)"
            R"("hooks":{"update":"late"}})");

  // With "b" already in the project only "a" and "m" are added.
  put("settings.tavloproj", R"({"mechanics": [{"id": "b", "module": "b"}]})");
  // The entry and the file are both put in place, as they would be after adding "b"; the plan then
  // walks past it.
  put("b.py", kModule);
  EXPECT_EQ(planAdd(session, "m").added, (std::vector<std::string>{"a", "m"}));
}

// One library mechanic is built for each reason to refuse. The project links no pack and has no
// player.py at first, so the later part of the test can lift two of the refusals by adding just
// what was asked for.
TEST_F(Mechanics, RefusalsSayWhyInOneSentence) {
  ASSERT_TRUE(addPack(R"({"id": "forest", "title": "Forest Tiles"})"));
  // "ghost" is in no manifest, so the sentence can only give its id, while the mechanic asked for
  // is named by its title.
  mechanic("ghostly", R"("requires": {"mechanics": ["ghost"]})");
  mechanic("bare", "", kModule, false);
  mechanic("clash");
  put("clash.py", "X = 1\n");
  mechanic("lonely", R"("requires": {"packs": ["forest"]})");
  // "nodot" has no dot to split into script and function, so it is passed over. That shows further
  // down, where adding hurt() alone to player.py is enough.
  mechanic("caller", R"("requires": {"game": ["nodot", "player.hurt"]})");
  // Only the unknown name may turn up in the sentence; "world" is one the engine has.
  mechanic("alien", R"("interface": {"uses": ["world", "no_such_engine_name"]})");
  mechanic("future", R"("language": 2)");
  mechanic("broken", "", "def (:\n");
  struct Case {
    const char* id;
    uint8_t code;
    const char* message;
  };
  // A null message means that only the code is compared here. The compile refusal ends in the
  // compiler's own words, so its fixed beginning is checked separately below.
  const Case cases[] = {
      {"nowhere", kNotInLibrary, "This mechanic isn't in this version of Tavlo."},
      {"ghostly", kNotInLibrary, "Tghostly needs ghost, which this version of Tavlo doesn't have."},
      {"bare", kFilesMissing, "Tbare's files aren't here yet."},
      {"clash", kFileClash,
       "Tclash can't be added: this project has a file called clash.py already. Rename your file, then add it."},
      {"lonely", kPackMissing, "Tlonely needs the asset pack Forest Tiles. Add the pack to this project first."},
      {"caller", kGameFunctionMissing, "Tcaller needs a hurt() in player.py, which it calls. Add one, then add Tcaller."},
      {"alien", kEngineNameMissing,
       "Talien needs no_such_engine_name, which this version of Tavlo doesn't have. Update Tavlo to add it."},
      {"future", kNewerLanguage,
       "Tfuture is written for a newer Tavlo Script than this version of Tavlo has. Update Tavlo to add it."},
      {"broken", kDoesNotCompile, nullptr},
  };
  for (const Case& c : cases) {
    const AddPlan plan = planAdd(session, c.id);
    EXPECT_EQ(plan.refusal, c.code) << c.id << ": " << plan.message;
    if (c.message != nullptr) {
      EXPECT_EQ(plan.message, c.message) << c.id;
    }
    // A refused plan must be empty, so that applying it by mistake would change nothing.
    EXPECT_TRUE(plan.ops.empty() && plan.added.empty()) << c.id;
  }
  // rfind with position 0 can only match at the very start, so a result of 0 means "begins with"
  // and leaves the rest of the sentence open.
  EXPECT_EQ(planAdd(session, "broken").message.rfind("Tbroken can't be added: with it, broken.py doesn't compile (line 1: ", 0),
            0u)
      << planAdd(session, "broken").message;

  // A pack the project links satisfies the requirement; a script that does
  // not parse satisfies every function asked of it.
  put("settings.tavloproj", R"({"packs": [{"id": "forest"}]})");
  EXPECT_EQ(planAdd(session, "lonely").refusal, kCanAdd);
  put("player.py", "def (:\n");
  EXPECT_EQ(planAdd(session, "caller").refusal, kCanAdd) << "the project did not compile before";
  put("player.py", "def hurt():\n    pass\n");
  EXPECT_EQ(planAdd(session, "caller").refusal, kCanAdd);
}

// The first refusal arises inside a single plan: "menu" pulls in "pause", and each brings a gate.
// The last one arises against a gate the project already holds.
TEST_F(Mechanics, AMechanicAlreadyThereOrASecondGateIsRefused) {
  mechanic("pause", R"("hooks": {"gate": "paused"})");
  mechanic("menu", R"("requires": {"mechanics": ["pause"]}, "hooks": {"gate": "open"})");
  AddPlan plan = planAdd(session, "menu");
  EXPECT_EQ(plan.refusal, kSecondGate);
  EXPECT_EQ(plan.message,
            "Tmenu can't be added: Tpause already decides when this game is paused, and only one mechanic can.");
  // Both output pointers may be null when the caller wants only the result.
  ASSERT_TRUE(add(session, "pause", nullptr, nullptr));
  plan = planAdd(session, "pause");
  EXPECT_EQ(plan.refusal, kAlreadyAdded);
  EXPECT_EQ(plan.message, "Tpause is already in this project.");
  EXPECT_EQ(planAdd(session, "menu").refusal, kSecondGate) << "the project's gate counts too";
}

// A mechanic's components come from its manifest, not its module text, and are compared with those
// in the project's scripts and those of other mechanics in the same plan.
TEST_F(Mechanics, ComponentsMustAgreeOnTheirFields) {
  put("world.py", "component Body:\n    y: float\n    x: float\n");
  // The script declares y before x and the manifest x before y. This still agrees, so only names
  // and types count, not the order.
  mechanic("same", R"("interface": {"components": [{"name": "Body", "fields": {"x": "float", "y": "float"}}]})");
  mechanic("fewer", R"("interface": {"components": [{"name": "Body", "fields": {"x": "float"}}]})");
  mechanic("other", R"("interface": {"components": [{"name": "Mood", "fields": {"b": "int", "a": "int"}}]})");
  mechanic("twin", R"("requires": {"mechanics": ["other"]},
                      "interface": {"components": [{"name": "Mood", "fields": {"a": "int"}}]})");
  EXPECT_EQ(planAdd(session, "same").refusal, kCanAdd) << planAdd(session, "same").message;
  // The sentence lists field names sorted, "x, y", whatever the order in the script. A script is
  // named by its file, a mechanic by its title, as in the "twin" case, where the clash is between
  // two mechanics that would be added together.
  AddPlan plan = planAdd(session, "fewer");
  EXPECT_EQ(plan.refusal, kComponentClash);
  EXPECT_EQ(plan.message,
            "Tfewer can't be added: its component Body has x, and world.py's Body has x, y. "
            "Rename one of them, or give them the same fields.");
  plan = planAdd(session, "twin");
  EXPECT_EQ(plan.message,
            "Ttwin can't be added: its component Mood has a, and Tother's Mood has a, b. "
            "Rename one of them, or give them the same fields.");
}

TEST_F(Mechanics, ACompileErrorRefusesWhenItIsTheMechanicsOrTheProjectCompiledBefore) {
  mechanic("fine");
  mechanic("broken", "", "def (:\n");
  // With main.py already broken, a failed compile proves nothing against "fine". The place of the
  // error decides: one in an added file still refuses.
  put("main.py", "def update(:\n");
  EXPECT_EQ(planAdd(session, "fine").refusal, kCanAdd) << "the project did not compile before";
  EXPECT_EQ(planAdd(session, "broken").refusal, kDoesNotCompile) << "the error lies in an added file";
  put("main.py", "def update():\n    pass\n");
  EXPECT_EQ(planAdd(session, "fine").refusal, kCanAdd);
}

// Two mechanics mean two files and two entries, yet one undo must take all four away and one redo
// bring them back. The fixture's put() calls leave no undo step, which is why the count is exactly
// 1.
TEST_F(Mechanics, AddingIsOneStepThatUndoesAndRedoes) {
  mechanic("b");
  mechanic("m", R"("requires": {"mechanics": ["b"]})");
  const std::string before = text("settings.tavloproj");
  std::string message = "unset";
  std::vector<std::string> added;
  ASSERT_TRUE(add(session, "m", &message, &added));
  EXPECT_EQ(added, (std::vector<std::string>{"b", "m"}));
  EXPECT_EQ(text("m.py"), kModule);
  EXPECT_EQ(entries(), (std::vector<std::string>{"b", "m"}));
  ProjectFiles& files = session.projectFiles();
  ASSERT_EQ(files.undoSteps.size(), 1u);
  ASSERT_TRUE(files.undo());
  EXPECT_EQ(session.file("m.py"), nullptr);
  EXPECT_EQ(session.file("b.py"), nullptr);
  EXPECT_TRUE(entries().empty());
  ASSERT_TRUE(files.redo());
  EXPECT_EQ(text("b.py"), kModule);
  EXPECT_EQ(entries(), (std::vector<std::string>{"b", "m"}));
  // The redone state counts as added just as the first one did, so a second add is refused and the
  // sentence is written to message.
  EXPECT_FALSE(add(session, "m", &message, nullptr));
  EXPECT_EQ(message, "Tm is already in this project.");
  EXPECT_NE(before, text("settings.tavloproj"));
}

TEST_F(Mechanics, ATranslatedCopyLeftAloneCountsAsTheLibrarys) {
  const std::string module = "# Jumps\nHEIGHT: tune(1, 9) = 4\ndef update():\n    pass\n";
  const std::string german = R"({"comments": {"Jumps": "Springt"}})";
  // The base hash depends on the translations a mechanic carries, so it is computed from a
  // stand-alone mechanic with the same German table. The manifest then lists that value for
  // hop.py, as a library entry would.
  packs::Mechanic shape;
  shape.assets.push_back({"l10n/de.json", packs::AssetKind::file, bytesOf(german), 0, 0, 0});
  const std::string base = normalisedHash(shape, module);
  ASSERT_TRUE(addPack(R"({"kind": "mechanic", "id": "hop", "sha256": {"hop.py": ")" + base + R"("}})",
                      archiveOf({{"hop.py", bytesOf(module)}, {"l10n/de.json", bytesOf(german)}})));
  l10nSetLocale(static_cast<uint32_t>(l10nLocaleFind("de")));
  const bool added = add(session, "hop", nullptr, nullptr);
  // The locale is global, so it is reset before the assertion that could leave the test. It also
  // means the checks below recognise the German copy while German is no longer the interface
  // language.
  l10nSetLocale(0);
  ASSERT_TRUE(added);
  EXPECT_EQ(text("hop.py").substr(0, 10), "# Springt\n");
  // The entry records the library's hash, not a hash of the German text that was written.
  EXPECT_EQ(projectSettings(session).mechanics[0].json.str("base", ""), base);
  EXPECT_EQ(session.unchangedMechanics().count("hop"), 1u);
  put("hop.py", "# Springt\nHEIGHT: tune(1, 9) = 8\ndef update():\n    pass\n");
  EXPECT_EQ(session.unchangedMechanics().count("hop"), 1u) << "a tune value is no change";
  // Replacing pass by print(1) changes the code itself, which no translation or tune value
  // accounts for, so the copy stops counting as unchanged.
  put("hop.py", "# Springt\nHEIGHT: tune(1, 9) = 8\ndef update():\n    print(1)\n");
  EXPECT_EQ(session.unchangedMechanics().count("hop"), 0u);
}

// With c needing b and b needing a, removal runs opposite to adding: c, b, a. No step leaves an
// entry whose requirement is already gone.
TEST_F(Mechanics, RemovingTakesDependentsFirstWithTheirFiles) {
  mechanic("a");
  mechanic("b", R"("requires": {"mechanics": ["a"]})");
  mechanic("c", R"("requires": {"mechanics": ["b"]})");
  ASSERT_TRUE(add(session, "c", nullptr, nullptr));
  EXPECT_EQ(dependents(session, "a"), (std::vector<std::string>{"c", "b"}));
  EXPECT_EQ(touched(planRemove(session, "a", true)),
            (std::vector<std::string>{"c.py", "=c", "b.py", "=b", "a.py", "=a"}));
  // Without dependents only "a" goes, even though "b" still requires it; the caller chooses that
  // with false.
  EXPECT_EQ(touched(planRemove(session, "a", false)), (std::vector<std::string>{"a.py", "=a"}));
  EXPECT_TRUE(planRemove(session, "nope", true).empty());
  ASSERT_TRUE(remove(session, "a", true));
  EXPECT_TRUE(entries().empty());
  EXPECT_EQ(session.file("b.py"), nullptr);
  ASSERT_TRUE(session.projectFiles().undo());
  // Undo brings the entries back in their first order, although they were removed from the other
  // end.
  EXPECT_EQ(entries(), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(text("c.py"), kModule);
  EXPECT_FALSE(remove(session, "nope", false));
}

// With no manifest to ask, the file name has to come from the entry's own module member:
// old_jump.py goes, while old.py, which merely matches the id, must stay.
TEST_F(Mechanics, AnEntryTheLibraryForgotGoesWithItsModuleFile) {
  put("settings.tavloproj", R"({"mechanics": [{"id": "old", "module": "old_jump"}]})");
  put("old_jump.py", kModule);
  put("old.py", kModule);
  session.projectFiles().refresh();
  ASSERT_TRUE(remove(session, "old", false));
  EXPECT_EQ(session.file("old_jump.py"), nullptr);
  EXPECT_NE(session.file("old.py"), nullptr);
  EXPECT_TRUE(entries().empty());
}

TEST(WireMain, StartBlocksCloseStartAndUpdateBlocksOpenUpdate) {
  // Each wire holds a title, its start lines and its update lines. Blocks keep the order of this
  // list in both functions.
  const std::vector<Wire> wires = {{"Jump", {"jump.setup()"}, {"jump.tick()"}}, {"Coins", {"coins.setup()"}, {"coins.tick()"}}};
  // The start block goes after the last line of the body and before the blank lines that follow
  // it. The update block goes straight below the def line, ahead of the existing body.
  EXPECT_EQ(wireMain("def start():\n    pass\n\n\ndef update():\n    pass\n", wires),
            "def start():\n    pass\n"
            "    # Added by New Project: Jump\n    jump.setup()\n"
            "    # Added by New Project: Coins\n    coins.setup()\n"
            "\n\n"
            "def update():\n"
            "    # Added by New Project: Jump\n    jump.tick()\n"
            "    # Added by New Project: Coins\n    coins.tick()\n"
            "    pass\n");
  // The indented start() is a method and must not be taken for the top-level one. The real start()
  // has an empty body, so the blocks follow its def line directly; without an update() the tick
  // lines are dropped.
  const std::string noUpdate = "class A:\n    def start(self):\n        pass\ndef start():\nX = 1\n";
  EXPECT_EQ(wireMain(noUpdate, wires),
            "class A:\n    def start(self):\n        pass\ndef start():\n"
            "    # Added by New Project: Jump\n    jump.setup()\n"
            "    # Added by New Project: Coins\n    coins.setup()\n"
            "X = 1\n");
  // With neither function the text comes back byte for byte, not even gaining a final line feed.
  EXPECT_EQ(wireMain("X = 1", wires), "X = 1");
}

TEST_F(Mechanics, IncludeAddsTheMissingOnesAndWiresThem) {
  // The raw string needs the delimiter x because jump.setup()" contains the sequence that would
  // otherwise end it. The number 3 among the start lines is no text and gets skipped.
  mechanic("jump", R"x("wire": {"start": ["jump.setup()", 3], "update": ["jump.tick()"]})x");
  mechanic("coins");
  ASSERT_TRUE(add(session, "coins", nullptr, nullptr));
  const std::string main = text("main.py");
  // The count is taken after "coins" was added, so the later numbers measure include() alone.
  const size_t steps = session.projectFiles().undoSteps.size();
  EXPECT_TRUE(include(session, {"coins"}, nullptr));
  EXPECT_EQ(session.projectFiles().undoSteps.size(), steps) << "nothing to add changes nothing";
  EXPECT_EQ(text("main.py"), main);

  std::string message;
  EXPECT_FALSE(include(session, {"nowhere"}, &message));
  EXPECT_EQ(message, "This mechanic isn't in this version of Tavlo.");
  // "coins" is already there, so only "jump" is added and wired.
  ASSERT_TRUE(include(session, {"coins", "jump"}, &message)) << message;
  EXPECT_EQ(text("main.py"),
            "def start():\n    pass\n    # Added by New Project: Tjump\n    jump.setup()\n\n"
            "def update():\n    # Added by New Project: Tjump\n    jump.tick()\n    pass\n");
  EXPECT_EQ(session.projectFiles().undoSteps.size(), steps + 2) << "the addition, then the wiring";
}

}  // namespace
}  // namespace tvu::mechanics
