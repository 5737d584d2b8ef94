// Applying a starter-art request to a project: one undoable step holding the
// pictures, their credits and the settings' records.
#include <gtest/gtest.h>

#include "editor/assets/art_generate.h"
#include "editor/assets/art_record.h"
#include "editor/assets/art_request.h"
#include "editor/assets/tests/art_test_lists.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/settings/credits.h"
#include "editor/settings/settings_edits.h"

namespace tvu::art {
namespace {

// A missing file reads as empty text, so a comparison against it fails with a readable message
// instead of stopping the run on a null pointer.
std::string textOf(const std::vector<uint8_t>* bytes) {
  return bytes == nullptr ? std::string() : std::string(bytes->begin(), bytes->end());
}

// These bytes are no picture. They only have to differ from the drawn hero, so that the replaced
// bytes can be recognised in the step and again after the undo.
const std::vector<uint8_t> kOldHero = {1, 2, 3};

// A project with a listed "hero.png" and its credit record, and, when asked, a template origin.
void makeProject(game::Session& session, bool origin) {
  settings::registerSettingsEdits();
  // The settings list hero.png under the id "H" but have no coin.png, so one picture is replaced
  // and the other added. The origin's files are out of name order, with a stale hash for the coin
  // and a zz.png that no request touches.
  setText(session, "settings.tavloproj",
          std::string(R"({"assets":[{"id":"H","name":"hero.png"},{"id":"C","name":".credits.json"}])") +
              (origin ? R"(,"meta":{"origin":{"id":"t","files":{"zz.png":"sha256:9","coin.png":"old"}}})" : "") + "}");
  session.setFile("hero.png", kOldHero.data(), kOldHero.size());
  setText(session, ".credits.json", R"({"files":{"H":{"name":"hero.png","contains":[{"id":"x"}],"credit":"me"}}})");
}

// Returns a value, so it can only use EXPECT: gtest's ASSERT macros need a void function.
Request request(const char* text) {
  Request r;
  EXPECT_TRUE(readRequest(text, &r));
  EXPECT_TRUE(r.valid);
  return r;
}

TEST(ArtApply, OneStepOfPicturesCreditsAndRecordsInOrder) {
  game::Session session;
  makeProject(session, true);
  const std::string settingsBefore = textOf(session.file("settings.tavloproj"));
  // The credits are compared as text after the undo. The settings can't be, because undoing writes
  // the origin's files back in name order.
  const std::string creditsBefore = textOf(session.file(".credits.json"));
  ProjectFiles& files = session.projectFiles();
  ASSERT_TRUE(apply(session, request(R"({"art":{"style":"generated","seed":5,"roles":[{"role":"hero"},{"role":"coin"}]}})"),
                    "2026-01-02T03:04:05Z"));
  // Refers into the undo list, so it is used only before undo() is called further down.
  const std::vector<FileOp>& step = files.undoSteps.back();
  // Two pictures, two sidecars, the credits, and two settings records: the art record and the
  // origin's files. Without an origin the last one falls away.
  ASSERT_EQ(step.size(), 7u);
  EXPECT_EQ(step[0].type, kFileReplace);
  EXPECT_EQ(step[0].id, "H");
  // The step carries the replaced bytes itself, which is what the undo can put back.
  EXPECT_EQ(step[0].oldBytes, kOldHero);
  EXPECT_EQ(step[1].type, kFileAdd);
  // The coin has no entry in the settings, so its id is made from its name. The same name gives
  // the same id, so the credits can be looked up by it too.
  EXPECT_EQ(step[1].id, nameUuid("coin.png"));
  EXPECT_EQ(step[2].type, kFileAdd);
  EXPECT_EQ(step[2].name, "hero.meta.json");
  EXPECT_EQ(step[3].name, "coin.meta.json");
  EXPECT_EQ(step[4].name, ".credits.json");
  EXPECT_EQ(step[5].type, kFileSettings);
  EXPECT_EQ(step[6].type, kFileSettings);
  // The hero sheet holds nine characters of four frames, each in a column of the 144-pixel sheet.
  const std::string heroSidecar = textOf(session.file("hero.meta.json"));
  EXPECT_TRUE(heroSidecar.starts_with(R"({"gridSize": 16,)")) << heroSidecar;
  // Tiles are numbered along the rows. The sheet is 144 / 16 = 9 tiles wide, so the next frame of
  // a character is 9 further on: 0, 9, 18, 27.
  EXPECT_NE(heroSidecar.find(R"({"id": 1, "name": "red-cap", "fps": 8, "tiles": [0, 9, 18, 27]})"), std::string::npos)
      << heroSidecar;
  // Ids count from 1 and tiles from 0, so character 9 starts at tile 8. Its last frame, 8 + 3 * 9
  // = 35, is the last tile of the 9 by 4 sheet.
  EXPECT_NE(heroSidecar.find(R"({"id": 9, "name": "cat", "fps": 8, "tiles": [8, 17, 26, 35]})"), std::string::npos)
      << heroSidecar;

  Record record;
  ASSERT_TRUE(readRecord(session, &record));
  EXPECT_EQ(record.style, uint32_t{kGenerated});
  EXPECT_EQ(record.seed, 5u);
  // Unchanged means that the hash in the record matches the bytes now in the project, so the
  // record must be made from the same bytes that were stored.
  EXPECT_EQ(fileState(record, "hero.png", session.file("hero.png")), kUnchanged);
  EXPECT_EQ(fileState(record, "coin.png", session.file("coin.png")), kUnchanged);
  EXPECT_EQ(record.roles.size(), 2u);
  // The request gave its roles as an array, and that array is stored in the record. The object
  // form in the next test is not.
  EXPECT_NE(record.kept.get("roles"), nullptr);

  // In the origin, the coin's "old" hash gives way to the new one, the hero and both sidecars are
  // added, zz.png stays as it was, and the names come out sorted.
  settings::ProjectSettingsDoc doc;
  const std::string settings = textOf(session.file("settings.tavloproj"));
  ASSERT_TRUE(doc.load(settings.data(), settings.size()));
  // The sidecars are the template's too: a project just made shows no change against its origin.
  EXPECT_EQ(sound::jsonWrite(*doc.kept({"meta", "origin", "files"})),
            R"({"coin.meta.json":")" + hashOf(*session.file("coin.meta.json")) + R"(","coin.png":")" +
                *record.hash("coin.png") + R"(","hero.meta.json":")" + hashOf(*session.file("hero.meta.json")) +
                R"(","hero.png":")" + *record.hash("hero.png") + R"(","zz.png":"sha256:9"})");
  EXPECT_EQ(record.hash("hero.meta.json"), nullptr) << "the art record lists pictures only";

  const credits::Credits credits = credits::read(session);
  // Only the pictures are credited: the hero's record is updated in place and the coin gets a new
  // one. The sidecars get none.
  ASSERT_EQ(credits.files.size(), 2u);
  const credits::Record* hero = credits.byId("H");
  ASSERT_NE(hero, nullptr);
  ASSERT_EQ(hero->contains.size(), 1u);  // kept
  EXPECT_EQ(hero->contains[0].id, "x");
  // The old credit "me" belonged to the picture that was replaced, so it is cleared, while the
  // contains list above is carried over.
  EXPECT_EQ(hero->credit, "");
  EXPECT_EQ(hero->author, "Brennock");
  EXPECT_EQ(hero->licence, "CC0-1.0");
  EXPECT_EQ(hero->at, "2026-01-02T03:04:05Z");
  // The credits and the art record hold the same hash, so both recognise the same bytes.
  EXPECT_EQ(hero->arrived, *record.hash("hero.png"));
  EXPECT_EQ(hero->from.kind, "house");
  EXPECT_EQ(hero->from.file, "hero.png");
  EXPECT_EQ(hero->from.extra.str("style", ""), "generated");
  // The fallback of -1 differs from the expected seed, so a missing member can't pass for a match.
  EXPECT_EQ(hero->from.extra.num("seed", -1), 5);

  // A single undo has to take back all seven operations: old bytes return, added files vanish, and
  // both records go back.
  ASSERT_TRUE(files.undo());
  EXPECT_EQ(*session.file("hero.png"), kOldHero);
  EXPECT_EQ(session.file("coin.png"), nullptr);
  EXPECT_EQ(session.file("hero.meta.json"), nullptr);
  EXPECT_EQ(textOf(session.file(".credits.json")), creditsBefore);
  // The settings are parsed again rather than compared as text. The art member must be gone
  // entirely, since the project had none before.
  settings::ProjectSettingsDoc undone;
  const std::string back = textOf(session.file("settings.tavloproj"));
  ASSERT_TRUE(undone.load(back.data(), back.size()));
  EXPECT_EQ(undone.kept({"art"}), nullptr);
  EXPECT_EQ(sound::jsonWrite(*undone.kept({"meta", "origin", "files"})), R"({"coin.png":"old","zz.png":"sha256:9"})");  // written back sorted
}

TEST(ArtApply, WithoutOriginOrStoredListAndNotGeneratedNoSeedIsCredited) {
  game::Session session;
  makeProject(session, false);
  // Here the roles come as an object with a "roles" member, the style is not the generated one,
  // and no time is given.
  ASSERT_TRUE(apply(session, request(R"({"art":{"style":"pixel","seed":5,"roles":{"roles":[{"role":"coin"}]}}})"), nullptr));
  EXPECT_EQ(session.projectFiles().undoSteps.back().size(), 4u);  // picture, its sidecar, credits, "art"
  Record record;
  ASSERT_TRUE(readRecord(session, &record));
  EXPECT_EQ(record.kept.get("roles"), nullptr);
  // With no list stored, the role is worked out from the recorded file name: coin.png is the file
  // of the role "coin".
  ASSERT_EQ(record.roles.size(), 1u);  // from the file names
  EXPECT_EQ(record.roles[0].role, "coin");
  const credits::Credits credits = credits::read(session);
  const credits::Record* coin = credits.byId(nameUuid("coin.png"));
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->from.extra.str("style", ""), "pixel");
  // The request did carry seed 5, but the credit names a seed only for generated art.
  EXPECT_EQ(coin->from.extra.get("seed"), nullptr);
  // With a null time the call fills in one of its own, so only its length can be checked:
  // "2026-01-02T03:04:05Z" has 20 characters.
  EXPECT_EQ(coin->at.size(), 20u);
}

TEST(ArtApply, ASidecarTheProjectHasStaysAndOneCellNeedsNone) {
  game::Session session;
  makeProject(session, false);
  // A grid size of 8 differs from the 16 that a drawn hero's sidecar gets, so overwriting the file
  // would show.
  setText(session, "hero.meta.json", R"({"gridSize": 8})");
  ASSERT_TRUE(apply(session, request(R"({"art":{"style":"flat","roles":[{"role":"hero"},{"role":"crate"}]}})"), nullptr));
  EXPECT_EQ(textOf(session.file("hero.meta.json")), R"({"gridSize": 8})");
  EXPECT_NE(session.file("crate.png"), nullptr);
  EXPECT_EQ(session.file("crate.meta.json"), nullptr);
}

TEST(ArtApply, ChangesNothingWithoutArtOrSettings) {
  game::Session session;
  settings::registerSettingsEdits();
  // A request that was never read holds no art, so there is nothing to apply.
  Request none;
  EXPECT_FALSE(apply(session, none, nullptr));
  // This request is good, but the session has no settings file to hold the record. The call must
  // refuse before it stores anything, so neither the picture nor the credits may be left behind.
  EXPECT_FALSE(apply(session, request(R"({"art":{"style":"flat","roles":[{"role":"coin"}]}})"), nullptr));
  EXPECT_EQ(session.file("coin.png"), nullptr);
  EXPECT_EQ(session.file(".credits.json"), nullptr);
}

}  // namespace
}  // namespace tvu::art
