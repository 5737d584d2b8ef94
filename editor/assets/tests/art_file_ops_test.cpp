// Art file operations on a project: one picture redrawn in another style, an
// art file renamed, a tiles picture added, a damaged picture replaced.
#include <gtest/gtest.h>

#include "editor/assets/art_record.h"
#include "editor/assets/art_request.h"
#include "editor/assets/tests/art_test_lists.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/settings/settings_edits.h"

namespace tvu::art {
namespace {

// A "pixel" project of a hero and a coin drawn by starter art.
void startProject(game::Session& session, const char* roles = R"([{"role":"hero"},{"role":"coin"}])") {
  settings::registerSettingsEdits();
  registerArtServices();
  setText(session, "settings.tavloproj", R"({"name":"x"})");
  Request request;
  // The roles are pasted in as raw JSON, so a test can pass an array, which is stored in the
  // record, or an object with a "roles" member, which is not.
  ASSERT_TRUE(readRequest((std::string(R"({"art":{"style":"pixel","seed":3,"roles":)") + roles + "}}").c_str(), &request));
  ASSERT_TRUE(apply(session, request, "2026-01-01T00:00:00Z"));
}

TEST(ArtUseStyle, RedrawsAndRecordsTheFilesOwnStyle) {
  game::Session session;
  startProject(session);
  // A copy, because the session's bytes are replaced by each redraw below.
  const std::vector<uint8_t> pixelHero = *session.file("hero.png");
  EXPECT_FALSE(isPlaceholder(session, "hero.png"));
  ASSERT_TRUE(useStyle(session, "hero.png", kPlaceholders, 0));
  EXPECT_TRUE(isPlaceholder(session, "hero.png"));
  ASSERT_TRUE(useStyle(session, "hero.png", kGenerated, 9));
  Record record;
  ASSERT_TRUE(readRecord(session, &record));
  // The record keeps the project's style and notes the picture's own style and seed beside it, so
  // styleOf() and seedOf() answer for the file before the project.
  EXPECT_EQ(record.styleOf("hero.png"), uint32_t{kGenerated});
  EXPECT_EQ(record.seedOf("hero.png"), 9u);
  // Redrawing must also store the new hash, or the picture would count as edited by hand.
  EXPECT_EQ(fileState(record, "hero.png", session.file("hero.png")), kUnchanged);
  EXPECT_NE(*session.file("hero.png"), pixelHero);
  const size_t steps = session.projectFiles().undoSteps.size();
  // The same style and seed as recorded is no change, so the call returns false and leaves no
  // empty undo step.
  EXPECT_FALSE(useStyle(session, "hero.png", kGenerated, 9));  // already so
  EXPECT_EQ(session.projectFiles().undoSteps.size(), steps);
  // Seed 0 differs from the project's 3, yet the picture comes out the same as at the start,
  // because the seed has no effect on a pixel picture. The file's own entry is dropped rather than
  // kept as a copy of the project's style.
  ASSERT_TRUE(useStyle(session, "hero.png", kPixel, 0));  // back to the project's style
  ASSERT_TRUE(readRecord(session, &record));
  EXPECT_TRUE(record.from.empty());
  EXPECT_EQ(*session.file("hero.png"), pixelHero);
  EXPECT_FALSE(useStyle(session, "nothing.png", kPixel, 0));
}

TEST(ArtRename, ARenamedArtFileKeepsItsRecordInTheSameStep) {
  game::Session session;
  startProject(session);
  FileOp op;
  // The record doesn't list other.png, so there is nothing to carry over and no operation to make.
  EXPECT_FALSE(renameOp(session, "other.png", "x.png", &op));
  ProjectFiles& files = session.projectFiles();
  const size_t steps = files.undoSteps.size();
  // The new name has no extension, and the file keeps its old one: "player" becomes player.png.
  ASSERT_TRUE(files.renameFile("hero.png", "player"));
  EXPECT_EQ(files.undoSteps.size(), steps + 1);
  // The record's change is the last operation of the rename's own step, so one undo takes back
  // both and they can't drift apart.
  EXPECT_EQ(files.undoSteps.back().back().type, kFileSettings);
  Record record;
  ASSERT_TRUE(readRecord(session, &record));
  EXPECT_EQ(record.hash("hero.png"), nullptr);
  EXPECT_EQ(fileState(record, "player.png", session.file("player.png")), kUnchanged);
  ASSERT_NE(record.role("player.png"), nullptr);
  // Only the file's name changes. The role stays "hero", which still tells what to draw when the
  // picture is redrawn.
  EXPECT_EQ(record.role("player.png")->role, "hero");
  ASSERT_TRUE(files.undo());
  ASSERT_TRUE(readRecord(session, &record));
  EXPECT_NE(record.hash("hero.png"), nullptr);
}

TEST(ArtRename, ARecordWithoutStoredRolesGainsThem) {
  game::Session session;
  // The object form leaves no list in the record, so the hero's role is known only from the name
  // hero.png.
  startProject(session, R"({"roles":[{"role":"hero"}]})");
  FileOp op;
  // Once the file is called me.png its role could no longer be worked out from the name, so the
  // operation has to write a role list that ties "hero" to the new name.
  ASSERT_TRUE(renameOp(session, "hero.png", "me.png", &op));
  // Only the record's operation is committed. The picture itself is not renamed, which is enough
  // for checking what the record says.
  ASSERT_TRUE(session.projectFiles().commit({op}, ""));
  Record record;
  ASSERT_TRUE(readRecord(session, &record));
  const sound::Json* roles = record.kept.get("roles");
  ASSERT_NE(roles, nullptr);
  ASSERT_EQ(roles->elements.size(), 1u);
  EXPECT_EQ(roles->elements[0].str("role", ""), "hero");
  EXPECT_EQ(roles->elements[0].str("file", ""), "me.png");
  ASSERT_NE(record.role("me.png"), nullptr);
}

TEST(ArtTiles, TilesGetAUsableFreeRoleName) {
  // A role's name may hold only a-z, 0-9, - and _, starting with a letter. "grass" can be used as
  // it is, while a space or a capital makes the name fall back to "tavlo-tiles".
  const struct {
    const char* file;
    const char* role;
  } cases[] = {{"grass.png", "grass"}, {"My Tiles.png", "tavlo-tiles"}, {"Grass.png", "tavlo-tiles"}};
  for (const auto& c : cases) {
    // Each case gets a project of its own, so the fallback name is still free and takes no number.
    game::Session session;
    startProject(session);
    FileOp op;
    // Style and seed differ from the project's on purpose, to show that they don't replace the
    // project's own.
    ASSERT_TRUE(addTilesOp(session, c.file, "sha256:1", kFlat, 4, "", &op)) << c.file;
    ASSERT_TRUE(session.projectFiles().commit({op}, ""));
    Record record;
    ASSERT_TRUE(readRecord(session, &record));
    EXPECT_EQ(record.style, uint32_t{kPixel});  // the project's own
    ASSERT_NE(record.role(c.file), nullptr) << c.file;
    EXPECT_EQ(record.role(c.file)->role, c.role);
    EXPECT_TRUE(record.role(c.file)->tiles);
    EXPECT_NE(record.hash(c.file), nullptr);
  }
  game::Session session;
  settings::registerSettingsEdits();
  // The style "oil" is unknown, so the project counts as having no art record. The first tiles
  // picture then starts one with its own style, seed and palette.
  setText(session, "settings.tavloproj", R"({"art":{"style":"oil"}})");
  FileOp op;
  ASSERT_TRUE(addTilesOp(session, "Tiles.png", "sha256:1", kGenerated, 4, "nes", &op));
  ASSERT_TRUE(session.projectFiles().commit({op}, ""));
  // Now there is a record, so this call's style, seed and empty palette leave the values of the
  // first call in place.
  ASSERT_TRUE(addTilesOp(session, "Tiles2.png", "sha256:2", kPixel, 0, "", &op));
  ASSERT_TRUE(session.projectFiles().commit({op}, ""));
  Record record;
  ASSERT_TRUE(readRecord(session, &record));
  EXPECT_EQ(record.style, uint32_t{kGenerated});
  EXPECT_EQ(record.seed, 4u);
  EXPECT_EQ(record.palette, "nes");
  EXPECT_EQ(record.role("Tiles.png")->role, "tavlo-tiles");
  // "Tiles2" has a capital too, and "tavlo-tiles" is taken by the first picture, so the name gets
  // a 2.
  EXPECT_EQ(record.role("Tiles2.png")->role, "tavlo-tiles2");
}

TEST(ArtReplace, AReplacedArtPictureCountsAsEdited) {
  game::Session session;
  startProject(session, R"([{"role":"star"}])");
  FileOp op;
  // The record's operation is made while the file still has its old name, then committed after the
  // rename in the same step.
  ASSERT_TRUE(renameOp(session, "star.png", "STAR.PNG", &op));
  ASSERT_TRUE(session.projectFiles().commit({{kFileRename, session.projectFiles().byName("star.png")->id, "star.png",
                                              "STAR.PNG", {}, {}},
                                             op},
                                            ""));
  // The new name is in capitals, extension included, and must still be accepted as the name of a
  // picture. The four values are the pixels of a 2 by 2 image.
  ASSERT_TRUE(replaceWith(session, "STAR.PNG", std::vector<uint32_t>(4, 0xFF0000FF), 2, 2, false));
  Record record;
  ASSERT_TRUE(readRecord(session, &record));
  // Replacing a picture leaves the recorded hash at the drawn one, so the new bytes no longer
  // match. That marks it as the user's own, which a change of style must not overwrite.
  EXPECT_EQ(fileState(record, "STAR.PNG", session.file("STAR.PNG")), kEdited);
}

TEST(ArtReplace, ADamagedHeaderKeepsThePicturesOwnSize) {
  game::Session session;
  std::vector<uint8_t> damaged = pngRgba(std::vector<uint32_t>(4, 0xFF), 2, 2);
  // In a PNG the width and height are big-endian numbers in bytes 16 to 23, after the 8-byte
  // signature and the first chunk's length and type. All eight are cleared so that only the bytes
  // set below count.
  for (int i = 16; i < 24; ++i) damaged[static_cast<size_t>(i)] = 0;
  damaged[17] = damaged[21] = 0xEA;  // 60000 × 60000
  damaged[18] = damaged[22] = 0x60;
  session.setFile("hero.png", damaged.data(), damaged.size());
  // The size that the damaged header claims must not be used for fitting the new picture, so the
  // stored one stays 3 by 3.
  ASSERT_TRUE(replaceWith(session, "hero.png", std::vector<uint32_t>(9, 0xFF0000FF), 3, 3, false));
  int32_t w = 0;
  int32_t h = 0;
  ASSERT_TRUE(pngHeaderSize(*session.file("hero.png"), &w, &h));
  EXPECT_EQ(w, 3);
  EXPECT_EQ(h, 3);
}

TEST(ArtChangeStyle, UntouchedPicturesAreRedrawnEditedAndMissingOnesKept) {
  game::Session session;
  startProject(session, R"([{"role":"hero"},{"role":"coin"},{"role":"slime"},{"role":"gem"}])");
  // Gem and slime get a style of their own, through the record, so they still count as untouched.
  ASSERT_TRUE(useStyle(session, "gem.png", kFlat, 0));
  ASSERT_TRUE(useStyle(session, "slime.png", kFlat, 0));
  const std::vector<uint8_t> mine = {7};
  // Written straight into the session, past the record, so the stored hash no longer matches the
  // bytes.
  session.setFile("coin.png", mine.data(), mine.size());  // edited
  // Null bytes with length 0 take the file out of the project while the record goes on listing it.
  session.setFile("slime.png", nullptr, 0);                // missing
  Record record;
  ASSERT_TRUE(readRecord(session, &record));
  // The plan only sorts the recorded files into three groups and changes nothing, so it can be
  // looked at before changeStyle() does the work.
  const StylePlan plan = planChange(session, record, kPlaceholders, 0);
  EXPECT_EQ(plan.kept, std::vector<std::string>{"coin.png"});
  EXPECT_EQ(plan.missing, std::vector<std::string>{"slime.png"});
  ASSERT_EQ(plan.changes.size(), 2u);
  // Changes come in name order, not in the order of the role list, where the hero is first.
  EXPECT_EQ(plan.changes[0].file, "gem.png");
  // The gem had its own style, flat, which the new project style will override. The flag tells
  // this apart from the hero, which simply followed the project.
  EXPECT_TRUE(plan.changes[0].overridden);
  EXPECT_EQ(plan.changes[1].file, "hero.png");

  ASSERT_TRUE(changeStyle(session, kPlaceholders, 0));
  ASSERT_TRUE(readRecord(session, &record));
  EXPECT_EQ(record.style, uint32_t{kPlaceholders});
  EXPECT_TRUE(isPlaceholder(record, "hero.png", session.file("hero.png")));
  // The gem follows the new project style as well, since its bytes were still the drawn ones.
  EXPECT_TRUE(isPlaceholder(record, "gem.png", session.file("gem.png")));
  EXPECT_EQ(record.styleOf("slime.png"), uint32_t{kFlat});  // a missing picture keeps its entry
  EXPECT_EQ(fileState(record, "coin.png", session.file("coin.png")), kEdited);
  EXPECT_EQ(*session.file("coin.png"), mine);
  // The whole change of style is one step, so one undo brings back the project's style.
  ASSERT_TRUE(session.projectFiles().undo());
  ASSERT_TRUE(readRecord(session, &record));
  EXPECT_EQ(record.style, uint32_t{kPixel});
}

TEST(ArtChangeStyle, PicturesTheNewStyleCannotDrawKeepTheirLook) {
  game::Session session;
  settings::registerSettingsEdits();
  setText(session, "settings.tavloproj", R"({"name":"x"})");
  Request request;
  // "blob" is no house role and gives only its kind. The generated style can draw that, the pixel
  // style can't.
  ASSERT_TRUE(readRequest(R"({"art":{"style":"generated","seed":8,"roles":[{"role":"hero"},{"role":"blob","kind":"foe"}]}})",
                          &request));
  ASSERT_TRUE(apply(session, request, "2026-01-01T00:00:00Z"));
  const std::vector<uint8_t> blob = *session.file("blob.png");
  ASSERT_TRUE(changeStyle(session, kPixel, 8));
  Record record;
  ASSERT_TRUE(readRecord(session, &record));
  // The blob gets an entry of its own with the old style and seed, so the record still describes
  // the bytes that stay in the project and the file counts as unchanged.
  EXPECT_EQ(record.styleOf("blob.png"), uint32_t{kGenerated});
  EXPECT_EQ(record.seedOf("blob.png"), 8u);
  EXPECT_EQ(*session.file("blob.png"), blob);
  EXPECT_EQ(fileState(record, "blob.png", session.file("blob.png")), kUnchanged);
  EXPECT_EQ(record.styleOf("hero.png"), uint32_t{kPixel});

  const std::vector<uint8_t> hero = *session.file("hero.png");
  ASSERT_TRUE(changeStyle(session, kPixel, 99));  // a seed alone redraws no pixel picture
  EXPECT_EQ(*session.file("hero.png"), hero);
  ASSERT_TRUE(readRecord(session, &record));
  // The new seed is recorded even though no picture changes, so the call is a real change. Only
  // repeating it with the same style and seed gives false.
  EXPECT_EQ(record.seed, 99u);
  EXPECT_FALSE(changeStyle(session, kPixel, 99));
}

TEST(ArtSheet, ARecordedRoleOrASidecarTellsASheet) {
  game::Session session;
  startProject(session, R"([{"role":"hero"},{"role":"star"}])");
  // The hero's recorded role has 9 sprites of 4 frames, which makes it a sheet without a look at
  // its sidecar.
  EXPECT_TRUE(isSheet(session, "hero.png"));
  EXPECT_FALSE(isSheet(session, "star.png"));
  const struct {
    const char* sidecar;
    bool sheet;
  } cases[] = {{R"({"animations":[{"name":"walk","tiles":[0,1]}]})", true},
               {R"({"gridEnabled":true})", true},
               {R"({"gridEnabled":false})", false},
               {"not json", false}};
  // These sessions have no settings and no picture, so only the sidecar can decide. One that can't
  // be read counts as no sheet rather than as an error.
  for (const auto& c : cases) {
    game::Session plain;
    setText(plain, "mine.meta.json", c.sidecar);
    EXPECT_EQ(isSheet(plain, "mine.png"), c.sheet) << c.sidecar;
  }
}

}  // namespace
}  // namespace tvu::art
