// Placeholder pictures in the sprite view: the bar, drawing over and removing
// the reference, the swap note and its Undo, asked actions, following outside
// changes, and the replace-by-picture and art-style sheets.
#include <algorithm>

#include <gtest/gtest.h>

#include "editor/assets/art_list.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/base/heap_json.h"
#include "editor/pixel/tests/sprite_fixture.h"
#include "editor/pixel/tests/sprite_project_fixture.h"
#include "editor/project/project_files.h"
#include "editor/settings/settings_edits.h"

namespace tvu::pixel {
namespace {

using testing::kBlue;
using testing::kRed;
using testing::labelOf;
using testing::openOn;
using testing::PackWorld;
using testing::pngOf;
using testing::put;
using testing::tagged;
using testing::targetNamed;

constexpr const char* kFile = "hero.png";

// A project whose art record made "hero.png" (one cell, or a strip of `frames`) in the placeholders style,
// from a role of its own that no house picture draws.
struct Placeholder : PackWorld {
  // The record stays at hand so that tests can ask which styles it allows, and the bytes first
  // made show whether a file was changed, restored or left alone.
  art::Record record;
  std::vector<uint8_t> made;
  explicit Placeholder(int32_t frames = 1) {
    const std::string list =
        R"([{"role":"hero","set":"own","kind":"item","frames":)" + std::to_string(frames) + "}]";
    // The list is read twice: as plain JSON, kept for writing back to the settings, and as the
    // parsed roles that the drawing below needs.
    sound::Json roles;
    EXPECT_TRUE(sound::parseJson(list.data(), list.size(), roles));
    EXPECT_TRUE(art::parseArtList(list.data(), list.size(), &record.roles, nullptr));
    record.valid = true;
    record.style = art::kPlaceholders;
    record.kept = jsonObject();
    jsonField(record.kept, "roles") = std::move(roles);
    art::Image image;
    EXPECT_TRUE(art::makeRole(record, kFile, art::kPlaceholders, 0, &image));
    made = art::png(image);
    // The record ties the file to a hash of exactly these bytes. Any other content under the same
    // name stops counting as the placeholder.
    record.files = {{kFile, art::hashOf(made)}};
    settings::registerSettingsEdits();
    put(session, "settings.tavloproj", std::string("{}"));
    put(session, kFile, made);
    // The files above were put straight into the session, so the project's file list is brought up
    // to date before an operation is committed through it.
    session.projectFiles().refresh();
    // The record reaches the settings the way the starter art stores it.
    FileOp stored;
    // A constructor cannot use the ASSERT macros, which return from the function, so a failed
    // setup is reported and the test still runs.
    EXPECT_TRUE(art::recordOp(session, record, &stored));
    EXPECT_TRUE(session.projectFiles().commit({stored}, ""));
  }
};

std::vector<uint8_t> rgbaOf(int32_t w, int32_t h, uint32_t colour) {
  std::vector<uint8_t> rgba;
  for (int32_t i = 0; i < w * h; ++i) {
    // Splits the word from the top byte down, so the order is red, green, blue, alpha on any
    // machine: 0xFF000001 gives FF, 00, 00, 01.
    rgba.insert(rgba.end(), {uint8_t(colour >> 24), uint8_t(colour >> 16), uint8_t(colour >> 8), uint8_t(colour)});
  }
  return rgba;
}

std::vector<uint32_t> rgbaWords(int32_t w, int32_t h, uint32_t colour) {
  return std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), colour);
}

// Changes to the document go between beginEdit and endEdit, which makes this one pixel an edit of
// its own.
void drawAt(SpriteView& view, int32_t x, int32_t y, uint32_t colour) {
  view.doc.beginEdit();
  view.doc.put(x, y, colour);
  view.doc.endEdit();
}

TEST(SpritePlaceholder, TheBarShowsOnlyForAnUnchangedPlaceholder) {
  Placeholder world;
  auto view = openOn(world.session, kFile);
  EXPECT_TRUE(view->placeholder.isPlaceholder);
  EXPECT_EQ(labelOf(*view, "sprite.placeholder"),
            "hero.png is a placeholder. Draw over it, or bring in a picture of yours.");
  ASSERT_NE(targetNamed(*view, "sprite.placeholder.draw"), nullptr);

  // The file is still called hero.png and still has a record, but its bytes no longer fit the
  // recorded hash. The next build notices that without the view being opened again.
  put(world.session, kFile, pngOf(16, 16, kRed));
  view->build(2);
  EXPECT_FALSE(view->placeholder.isPlaceholder);
  EXPECT_EQ(targetNamed(*view, "sprite.placeholder"), nullptr);
}

TEST(SpritePlaceholder, DrawingOverAndRemovingTheReference) {
  // Once the reference goes, cells without drawing are empty in the game, and the note has to
  // count them. The first round draws nothing and gets a count of 2; the second touches both cells
  // and gets none.
  for (const bool drawEveryCell : {false, true}) {
    Placeholder world(2);
    auto view = openOn(world.session, kFile);
    view->activate(tagged(kTagDraw), 0);
    // An index of 0 or more means that there is a reference layer; a negative one means none.
    ASSERT_GE(view->doc.referenceIndex(), 0);
    EXPECT_EQ(view->tool, Tool::kPencil);
    view->build(2);
    EXPECT_EQ(targetNamed(*view, "sprite.placeholder"), nullptr);
    EXPECT_EQ(labelOf(*view, "sprite.reference.caption"),
              "The placeholder, to draw over. The game and the export never show it.");
    ASSERT_NE(targetNamed(*view, "sprite.reference.remove"), nullptr);
    if (drawEveryCell) {
      drawAt(*view, 1, 1, kRed);
      // The two frames stand one above the other in cells of 16, so y 17 is the second row of the
      // lower cell. A single pixel is enough for a cell to count as drawn.
      drawAt(*view, 1, 17, kRed);
    }
    view->activate(*targetNamed(*view, "sprite.reference.remove"), 0);
    EXPECT_LT(view->doc.referenceIndex(), 0);
    EXPECT_EQ(view->swapNote.text,
              drawEveryCell ? "Reference removed" : "Reference removed \u00B7 2 cells are empty in the game now");
    EXPECT_EQ(view->swapNote.undoMark, 0u);
  }
}

TEST(SpritePlaceholder, TheNoteUndoesOnlyWhileNothingElseChanged) {
  for (const bool otherChange : {false, true}) {
    Placeholder world;
    put(world.session, "other.png", pngOf(4, 4));
    auto view = openOn(world.session, kFile);
    const std::vector<uint8_t> red = rgbaOf(16, 16, kRed);
    TVUViewHandle handle{view.get(), 0};
    // The picture has the placeholder's own size, so it replaces the file at once and no sheet
    // asks about fitting. The note shows only the last part of the path.
    ASSERT_TRUE(tvu_view_sprite_picture_pixels(&handle, "/photos/mine.png", red.data(), 16, 16));
    EXPECT_FALSE(view->replaceSheet.open);
    EXPECT_EQ(view->swapNote.text, "hero.png replaced with mine.png");
    // The file must really have changed, or the comparison after the Undo would pass for nothing.
    ASSERT_NE(*world.session.file(kFile), world.made);
    view->build(2);
    ASSERT_NE(targetNamed(*view, "sprite.swap.undo"), nullptr);
    if (otherChange) {
      // A change to a different file is enough to make the note's Undo stale. Going back then
      // could take away that newer change.
      ASSERT_TRUE(art::replaceWith(world.session, "other.png", rgbaWords(4, 4, kBlue), 4, 4, true));
    }
    view->activate(tagged(kTagSwapUndo), 0);
    EXPECT_TRUE(view->swapNote.text.empty());
    // The note goes away in both rounds, but the old bytes return only when nothing came after the
    // replacement.
    EXPECT_EQ(*world.session.file(kFile) == world.made, !otherChange);
  }
}

TEST(SpritePlaceholder, OnTouchTheNoteStandsBesideTheEditCapsuleOrAboveIt) {
  Placeholder world;
  bool beside = false;
  bool above = false;
  // Sweeps the width from narrow to wide because the place of the note depends on the room beside
  // the capsule, and the switch between the two places falls somewhere in this range.
  for (float width = 300; width <= 900; width += 10) {
    auto view = openOn(world.session, kFile, width, 700);
    view->setTouch(true);
    view->showSwapNote("hero.png replaced with mine.png");
    view->ensureLayout();
    const float* capsule = view->capsuleArea;
    const float* note = view->swapNote.rect;
    const float* canvas = view->canvasArea;
    // An empty capsule rectangle means it is not shown, and there is nothing to stay clear of.
    if (capsule[2] <= capsule[0]) continue;  // too narrow for the capsule
    ASSERT_NE(targetNamed(*view, "sprite.swap.undo"), nullptr) << width;
    // Rectangles are left, top, right, bottom. The note must keep 8 units to the right of the
    // capsule or end 8 units above it.
    EXPECT_TRUE(note[0] >= capsule[2] + 8 || note[3] <= capsule[1] - 8) << "over the capsule at " << width;
    EXPECT_EQ(note[2], canvas[2] - 12);
    // The text is cut only when even three stacked lines cannot hold it.
    std::string joined;
    // Joins the wrapped lines with single spaces, which gives back the full text unless some of it
    // was cut.
    for (const std::string& line : view->swapNote.lines) joined += (joined.empty() ? "" : " ") + line;
    EXPECT_TRUE(joined == "hero.png replaced with mine.png" ||
                (view->swapNote.stacked && view->swapNote.lines.size() == 3))
        << joined << " at " << width;
    // Above the capsule the note may use the full width, from 12 inside the left edge of the
    // canvas to 12 inside the right.
    if (note[3] <= capsule[1] - 8) {
      above = true;
      EXPECT_EQ(note[3], capsule[1] - 8);
      EXPECT_EQ(note[0], canvas[0] + 12);
    } else if (note[0] == capsule[2] + 8) {
      // Beside the capsule it starts 8 after it and stands on the bottom margin. It may not be
      // stacked there: when the room is that tight, the place above is the right one.
      beside = true;
      EXPECT_EQ(note[3], canvas[3] - 12);
      EXPECT_FALSE(view->swapNote.stacked) << "squeezed beside the capsule at " << width;
    }
  }
  // Both places have to come up during the sweep, or one branch would never have been checked.
  EXPECT_TRUE(beside);
  EXPECT_TRUE(above);
}

TEST(SpritePlaceholder, AnAskedDrawRunsOnceAndOnlyInItsOwnProject) {
  Placeholder world;
  game::Session other;
  // The request belongs to a session as well as a file name. This view has the same file name but
  // another project, so it must neither act on the request nor use it up.
  SpriteView::askDraw(&other, kFile);
  auto elsewhere = openOn(world.session, kFile);
  EXPECT_LT(elsewhere->doc.referenceIndex(), 0);
  EXPECT_FALSE(askedDrawName().empty());

  // A new request takes the place of the waiting one. Running it also clears it, which keeps it
  // from reaching a view opened later.
  SpriteView::askDraw(&world.session, kFile);
  auto view = openOn(world.session, kFile);
  EXPECT_GE(view->doc.referenceIndex(), 0);
  EXPECT_TRUE(askedDrawName().empty());
}

TEST(SpritePlaceholder, AnAskedDrawWaitsWhileTheExportSheetIsOpen) {
  Placeholder world;
  auto view = openOn(world.session, kFile);
  view->openExport(255, -1);
  ASSERT_TRUE(view->exportSheet.open);
  SpriteView::askDraw(&world.session, kFile);
  // Builds are where a waiting request is picked up. Two of them pass here to show that the open
  // sheet holds it back without dropping it.
  view->build(2);
  view->build(3);
  EXPECT_LT(view->doc.referenceIndex(), 0);
  EXPECT_FALSE(askedDrawName().empty());
  view->closeExport();
  view->build(4);
  EXPECT_GE(view->doc.referenceIndex(), 0);
  EXPECT_TRUE(askedDrawName().empty());
  // Starting to draw changes the layers, so an unchanged count after one more build shows that the
  // request did not run again.
  const size_t layers = view->doc.image.layers.size();
  view->build(5);
  EXPECT_EQ(view->doc.image.layers.size(), layers);  // it ran once
}

TEST(SpriteOutside, TheViewsOwnSavesKeepUndo) {
  PackWorld world;
  put(world.session, kFile, pngOf(8, 8));
  auto view = openOn(world.session, kFile);
  view->doc.addLayer();
  // Half opacity and the nearly transparent pixel below make a picture that flattening must round:
  // alpha 1 at 0.5 has no exact value. The view must still know the result as its own save.
  view->doc.setOpacity(view->doc.image.active, 0.5f);
  drawAt(*view, 2, 2, 0xFF000001u);
  drawAt(*view, 3, 3, kRed);
  const size_t steps = view->doc.undo.undoSteps.size();
  ASSERT_GT(steps, 0u);
  const std::vector<uint8_t> saved = view->doc.png();
  // Gets back the bytes the document itself produced. Taken for an outside change, they would be
  // loaded anew, and the undo steps and the second layer would be lost.
  view->followFile(&saved, nullptr);
  EXPECT_EQ(view->doc.undo.undoSteps.size(), steps);
  EXPECT_EQ(view->doc.image.layers.size(), 2u);
}

TEST(SpriteOutside, ChangesDuringAStrokeAreIgnoredAndTheNextFollowed) {
  PackWorld world;
  put(world.session, kFile, pngOf(8, 8));
  auto view = openOn(world.session, kFile);
  const uint32_t generation = view->doc.generation;
  const std::vector<uint8_t> red = pngOf(8, 8, kRed);
  // Sets the flag by hand to stand in for a press that is still held. Loading a picture now would
  // pull the document away from under the stroke.
  view->stroke.active = true;
  view->followFile(&red, nullptr);
  EXPECT_EQ(view->doc.image.composited(0, 0), 0u);
  view->stroke.active = false;
  const std::vector<uint8_t> blue = pngOf(8, 8, kBlue);
  view->followFile(&blue, nullptr);
  EXPECT_EQ(view->doc.image.composited(0, 0), kBlue);
  // Following an outside change is not an edit, so the generation stays and the host has nothing
  // to save.
  EXPECT_EQ(view->doc.generation, generation);
  // Only the picture that was followed is remembered as loaded, not the red one that was passed
  // over.
  EXPECT_EQ(view->loadedPng, blue);
}

TEST(SpriteOutside, ADamagedPictureLeavesTheDocumentAsItWas) {
  PackWorld world;
  put(world.session, kFile, pngOf(8, 4, kRed));
  auto view = openOn(world.session, kFile);
  const std::vector<uint8_t> before = view->loadedPng;
  // The new picture is 8 high where the open one is 4. The cut file may still have a readable
  // header, so the height shows whether its size got in before decoding failed.
  std::vector<uint8_t> damaged = pngOf(8, 8, kBlue);
  damaged.resize(damaged.size() / 2);
  view->followFile(&damaged, nullptr);
  EXPECT_EQ(view->doc.image.width, 8);
  EXPECT_EQ(view->doc.image.height, 4);
  EXPECT_EQ(view->doc.image.composited(0, 0), kRed);
  // The remembered bytes must still belong to the picture on show.
  EXPECT_EQ(view->loadedPng, before);
}

TEST(SpriteReplace, APictureOfAnotherSizeOpensTheSheet) {
  struct Case {
    int32_t side;
    bool keepSize;
    int32_t fittedSide;
  };
  // By default the picture is fitted to the 16 of the placeholder, whether it has to shrink from
  // 64 or grow from 8. Keep leaves it at its own 8.
  for (const Case c : {Case{64, false, 16}, Case{8, false, 16}, Case{8, true, 8}}) {
    Placeholder world;
    auto view = openOn(world.session, kFile);
    const std::vector<uint8_t> rgba = rgbaOf(c.side, c.side, kBlue);
    ASSERT_TRUE(view->picturePixels("mine.png", rgba.data(), c.side, c.side));
    ASSERT_TRUE(view->replaceSheet.open);
    if (c.keepSize) view->activate(tagged(kTagReplaceKeep), 0);
    EXPECT_EQ(view->replaceSheet.fittedWidth, c.fittedSide);
    // The first pixel is already blue, so the fitted picture reaches the corner without an empty
    // margin.
    EXPECT_EQ(view->replaceSheet.fitted.front(), kBlue);
    view->build(2);
    EXPECT_EQ(labelOf(*view, "sprite.replace"), "Replace hero.png");
    view->activate(tagged(kTagReplaceApply), 0);
    EXPECT_FALSE(view->replaceSheet.open);
    int32_t w = 0;
    int32_t h = 0;
    // The size is read from the stored file, which shows that the fitted picture and not the one
    // handed in was written.
    ASSERT_TRUE(art::pngHeaderSize(*world.session.file(kFile), &w, &h));
    EXPECT_EQ(w, c.fittedSide);
    EXPECT_EQ(view->swapNote.text, "hero.png replaced with mine.png");
  }
}

// While the replace or style sheet is open the view takes no canvas gestures;
// Return applies unless either sheet's Cancel has the focus, Escape closes.
TEST(SpriteReplace, TheSheetsKeysApplyOrCloseAndGesturesAreSwallowed) {
  Placeholder world;
  auto view = openOn(world.session, kFile);
  const std::vector<uint8_t> rgba = rgbaOf(8, 8, kBlue);
  // Returns what the view answers, since a key the sheet acts on must also count as taken.
  const auto key = [&](uint32_t code) {
    TVUEvent e{};
    e.kind = TVU_EVENT_KEY_DOWN;
    e.key = code;
    return view->event(e);
  };
  const auto focus = [&](const char* name) {
    // Targets exist only after a build, and the sheet has just been opened, so it builds before
    // looking up the name.
    view->build(2);
    const Target* target = targetNamed(*view, name);
    ASSERT_NE(target, nullptr) << name;
    view->focusId = target->id;
  };

  ASSERT_TRUE(view->picturePixels("mine.png", rgba.data(), 8, 8));
  focus("sprite.replace.cancel");
  EXPECT_TRUE(key(TVU_KEY_RETURN));
  EXPECT_FALSE(view->replaceSheet.open);
  // The style sheet has a Cancel of its own, with a different target, and has to follow the same
  // rule.
  view->openStyle();
  ASSERT_TRUE(view->styleSheet.open);
  focus("sprite.style.cancel");
  EXPECT_TRUE(key(TVU_KEY_RETURN));
  EXPECT_FALSE(view->styleSheet.open);
  EXPECT_EQ(*world.session.file(kFile), world.made) << "nothing redrawn";

  ASSERT_TRUE(view->picturePixels("mine.png", rgba.data(), 8, 8));
  view->build(3);
  const float zoom = view->zoom;
  TVUEvent pinch{};
  pinch.kind = TVU_EVENT_MAGNIFY;
  // The point lies one picture pixel inside the canvas, where a pinch would normally zoom. The
  // event must be reported as taken while the zoom stays as it was.
  pinch.x = view->origin[0] + zoom;
  pinch.y = view->origin[1] + zoom;
  pinch.dx = 1;
  EXPECT_TRUE(view->event(pinch));
  EXPECT_EQ(view->zoom, zoom);
  EXPECT_TRUE(key(TVU_KEY_ESCAPE));
  EXPECT_FALSE(view->replaceSheet.open);
  EXPECT_EQ(*world.session.file(kFile), world.made) << "nothing replaced";

  ASSERT_TRUE(view->picturePixels("mine.png", rgba.data(), 8, 8));
  // No target has the focus, so Return falls to the sheet's main action.
  view->focusId = 0;
  EXPECT_TRUE(key(TVU_KEY_RETURN));
  EXPECT_FALSE(view->replaceSheet.open);
  EXPECT_EQ(view->swapNote.text, "hero.png replaced with mine.png");
}

TEST(SpriteReplace, OversizedPicturesAreRefusedAndThePreviewHasTheDocumentsSize) {
  Placeholder world;
  auto view = openOn(world.session, kFile);
  // One pixel high, so the width of 4097 alone is the reason to refuse and not the amount of data.
  const std::vector<uint8_t> row = rgbaOf(4097, 1, kBlue);
  EXPECT_FALSE(view->picturePixels("wide.png", row.data(), 4097, 1));
  EXPECT_FALSE(view->picturePixels("none.png", nullptr, 4, 4));
  EXPECT_FALSE(view->replaceSheet.open);

  // The document becomes 32 x 32 without being saved. The preview of the current picture has to
  // follow the document, while the target size below stays at the 16 of the placeholder.
  ASSERT_TRUE(view->doc.resize(32, 32, 0, 0));
  const std::vector<uint8_t> rgba = rgbaOf(8, 8, kBlue);
  ASSERT_TRUE(view->picturePixels("mine.png", rgba.data(), 8, 8));
  const TVUPixels* now = view->pixels(kPictureReplaceCurrent);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->width, 32u);
  EXPECT_EQ(now->height, 32u);
  EXPECT_EQ(view->replaceSheet.targetWidth, 16);
}

TEST(SpriteReplace, PictureBytesAnswerByKind) {
  Placeholder world;
  auto view = openOn(world.session, kFile);
  const std::vector<uint8_t> png = pngOf(16, 16, kRed);
  const uint8_t junk[] = {1, 2, 3};
  EXPECT_EQ(view->pictureBytes("a.png", nullptr, 0), 0u);
  // The junk cannot be decoded, so this answer comes from the extension alone.
  EXPECT_EQ(view->pictureBytes("a.jpg", junk, sizeof junk), 2u);
  EXPECT_EQ(view->pictureBytes("a.wav", junk, sizeof junk), 0u);
  // A readable picture of the right size is taken at once and replaces the file, as the note
  // confirms.
  EXPECT_EQ(view->pictureBytes("a.png", png.data(), png.size()), 1u);
  EXPECT_EQ(view->swapNote.text, "hero.png replaced with a.png");
}

TEST(SpriteStyle, TheSheetStaysClosedWithoutARecordedRole) {
  // Every recorded role can be drawn in Generated, Flat and Placeholders, so a
  // file the record knows always has a choice; one it does not know has none.
  Placeholder world;
  // The project has a record, but this file is not in it.
  put(world.session, "other.png", pngOf(16, 16, kRed));
  auto other = openOn(world.session, "other.png");
  other->openStyle();
  EXPECT_FALSE(other->styleSheet.open);

  // This project has no art record at all, and here the button for the sheet is missing too.
  PackWorld plain;
  put(plain.session, kFile, pngOf(16, 16, kRed));
  auto unrecorded = openOn(plain.session, kFile);
  unrecorded->openStyle();
  EXPECT_FALSE(unrecorded->styleSheet.open);
  EXPECT_EQ(targetNamed(*unrecorded, "sprite.style"), nullptr);
}

TEST(SpriteStyle, TheSheetOffersTheStylesTheRoleCanBeDrawnIn) {
  Placeholder world;
  auto view = openOn(world.session, kFile);
  view->openStyle();
  ASSERT_TRUE(view->styleSheet.open);
  // A reference and not a copy: the checks further down read the sheet as it is after each action.
  const StyleSheet& s = view->styleSheet;
  // Every style that can draw the hero role is offered, Generated first.
  for (uint32_t style = 0; style < art::kStyleCount; ++style) {
    // Checked in both directions: a style that cannot draw the role must be missing, just as one
    // that can must be there.
    const bool offered = std::find(s.styles.begin(), s.styles.end(), style) != s.styles.end();
    EXPECT_EQ(offered, art::canMake(world.record, kFile, style)) << style;
  }
  ASSERT_FALSE(s.styles.empty());
  EXPECT_EQ(s.styles.front(), art::kGenerated);
  const auto current = std::find(s.styles.begin(), s.styles.end(), art::kPlaceholders);
  ASSERT_NE(current, s.styles.end());
  // The choice buttons and the previews go by position in the offered list, not by style number.
  const uint32_t currentIndex = static_cast<uint32_t>(current - s.styles.begin());
  EXPECT_EQ(s.currentStyle, art::kPlaceholders);
  // The sheet opens with a style other than the current one chosen, so that there is something to
  // apply from the start.
  EXPECT_EQ(s.chosenStyle, art::kGenerated);
  view->build(2);
  ASSERT_NE(targetNamed(*view, "sprite.style.generated"), nullptr);

  // Choosing the current style disables Use; Another picks Generated with a new seed.
  view->activate(tagged(kTagStyleChoice, currentIndex), 0);
  view->build(3);
  EXPECT_TRUE(targetNamed(*view, "sprite.style.apply")->flags & kTargetDisabled);
  // Copied by value, because Another draws new previews into the same sheet and the old ones are
  // needed for comparison.
  const std::vector<uint32_t> placeholderPreview = s.previews[currentIndex];
  const std::vector<uint32_t> generatedPreview = s.previews[0];
  const uint32_t seed = s.seed;
  view->activate(tagged(kTagStyleAnother, 0), 0);
  EXPECT_EQ(s.chosenStyle, art::kGenerated);
  EXPECT_EQ(s.seed, art::nextSeed(seed));
  // The new seed shows in the Generated preview, while the placeholder drawing stays the same.
  EXPECT_EQ(s.previews[currentIndex], placeholderPreview);
  EXPECT_NE(s.previews[0], generatedPreview);
  view->build(4);
  // The choice has moved away from the current style, which makes Use available again.
  EXPECT_FALSE(targetNamed(*view, "sprite.style.apply")->flags & kTargetDisabled);

  view->activate(tagged(kTagStyleApply), 0);
  EXPECT_FALSE(view->styleSheet.open);
  EXPECT_EQ(view->swapNote.text, "hero.png made in Generated");
  EXPECT_NE(*world.session.file(kFile), world.made);
}

}  // namespace
}  // namespace tvu::pixel
