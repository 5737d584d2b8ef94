// The sprite view's export sheet: where it opens, the choices it offers and
// keeps, what it hands the host (and when it hands nothing), the preview's
// timing and texts, and the export C calls with their cache.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/base/l10n.h"
#include "editor/picture/png_codec.h"
#include "editor/pixel/sprite_export_words.h"
#include "editor/pixel/tests/sprite_fixture.h"
#include "editor/pixel/tests/sprite_view_fixture.h"
#include "editor/settings/pack_words.h"

namespace tvu::pixel {
namespace {

using testing::click;
using testing::keyDown;
using testing::spriteView;
using testing::targetNamed;

// Encodes an opaque or see-through single-colour picture whose first word is white, so a test can
// tell the top-left pixel from the rest. Both sides must be at least 1, because words[0] is
// written without a check.
std::vector<uint8_t> picturePng(int32_t width, int32_t height, uint32_t colour) {
  std::vector<uint32_t> words(static_cast<size_t>(width) * static_cast<size_t>(height), colour);
  words[0] = 0xFFFFFFFFu;
  return encodePng(words.data(), width, height);
}

class ExportSheet : public ::testing::Test {
 protected:
  // Preferences are reset before the view exists and again in TearDown, because they live outside
  // the view and a scale stored by one test would reach the next. The 32 x 16 picture gives the
  // clips cells of 8 x 8 to point at, and the name "hero" turns up in the file names that are
  // checked later.
  void SetUp() override {
    prefs::reset();
    view = spriteView(800, 600);
    const std::vector<uint8_t> png = picturePng(32, 16, 0x336699FFu);
    ASSERT_TRUE(view->setImage(png.data(), png.size(), nullptr, 0));
    view->assetName = "hero";
    view->build(1);
  }
  void TearDown() override {
    prefs::reset();
    l10nSetLocale(0);
  }

  // Writes the clip straight into the document and makes it current, then calls edited() once the
  // clip list and the selection agree. The id is worked out before the push, so the first clip
  // gets id 1 at index 0.
  void addClip(const char* name, std::vector<int32_t> frames, int32_t fps = 12) {
    view->doc.clips.push_back(Clip{static_cast<uint32_t>(view->doc.clips.size() + 1), name, fps, std::move(frames)});
    view->doc.currentClip = static_cast<int32_t>(view->doc.clips.size()) - 1;
    view->doc.currentFrame = 0;
    view->edited();
  }

  // Builds the view again before looking, so the target reflects changes made since the last
  // build. Read what is needed from the result before asking for another name, as that builds once
  // more. A missing name fails the test without stopping it, and the static empty target keeps the
  // returned reference valid.
  const Target& named(const char* name) {
    view->build(view->now);
    const Target* t = targetNamed(*view, name);
    EXPECT_NE(t, nullptr) << name;
    static const Target none{};
    return t ? *t : none;
  }

  // Goes through named(), so the flag is fresh and a misspelt name is reported instead of passing
  // as an enabled target.
  bool disabled(const char* name) { return (named(name).flags & kTargetDisabled) != 0; }

  std::unique_ptr<SpriteView> view;
};

// With no clip in the document the whole image is the one kind left to offer, and clip -1 stands
// for no animation. The animation chooser is disabled along with the three cards that need a clip.
TEST_F(ExportSheet, OpensOnTheSheetWithoutAnimations) {
  EXPECT_TRUE(view->perform("file.export-sprite"));
  // The plain export command must be turned down here, so the two command names cannot be swapped
  // unnoticed.
  EXPECT_FALSE(view->perform("file.export"));
  EXPECT_EQ(view->exportSheet.choice.kind, kExportSheet);
  EXPECT_EQ(view->exportSheet.choice.clip, -1);
  EXPECT_FALSE(disabled("sprite.export.sheet"));
  EXPECT_NE(named("sprite.export.sheet").flags & kTargetSelected, 0u);
  for (const char* off : {"sprite.export.frame", "sprite.export.strip", "sprite.export.gif", "sprite.export.animation"}) {
    EXPECT_TRUE(disabled(off)) << off;
  }
  EXPECT_NE(targetNamed(*view, "sprite.export.hint"), nullptr);
  EXPECT_STREQ(kExportHint, "Frame, Strip and Animated GIF need an animation: make one in the strip under the canvas.");
  // A disabled card changes nothing.
  view->activate(named("sprite.export.gif"), kActionPress);
  EXPECT_EQ(view->exportSheet.choice.kind, kExportSheet);
}

// The opening kind depends on what came before: the GIF when there is a clip and nothing has been
// handed over yet, then whichever kind was last handed over.
TEST_F(ExportSheet, OpensOnTheGifThenOnTheLastKindHandedOver) {
  addClip("Walk", {0, 1, 2});
  view->command(23);
  ASSERT_TRUE(view->exportSheet.open);
  EXPECT_EQ(view->exportSheet.choice.kind, kExportGif);
  EXPECT_EQ(targetNamed(*view, "sprite.export.hint"), nullptr);
  // The GIF preview moves and needs frames to keep coming, while the strip is a still picture. If
  // the strip kept asking, an idle sheet would go on redrawing.
  EXPECT_TRUE(view->wantsFrame());
  view->activate(named("sprite.export.strip"), kActionPress);
  EXPECT_FALSE(view->wantsFrame());
  click(*view, named("sprite.export.save"));
  EXPECT_FALSE(view->exportSheet.open);
  // Saving closes the sheet and leaves a request for the host in openKind; the view writes no file
  // itself here.
  EXPECT_EQ(view->openKind, kOpenSaveExport);
  view->command(23);
  EXPECT_EQ(view->exportSheet.choice.kind, kExportStrip);

  // The animation's own menu row opens on its GIF.
  view->closeExport();
  // The row acts on the clip in menuSubject, so that is set before the row is chosen. The strip is
  // still the last kind handed over at this point, which shows that the row's GIF takes precedence
  // over it.
  view->menuSubject = 0;
  view->menuChosen(602);
  EXPECT_TRUE(view->exportSheet.open);
  EXPECT_EQ(view->exportSheet.choice.kind, kExportGif);
}

// A stored scale of 3 is not among the scales the sheet accepts, so it opens at 1. Choosing 4 and
// handing over stores 4, and the next opening reads it back.
TEST_F(ExportSheet, ScaleComesFromThePreferenceAndGoesBackOnSaving) {
  addClip("Walk", {0, 1});
  prefs::set(prefs::kRowSpriteExportScale, 3);
  // Pins the number of the preference row, so that reordering the rows shows up here.
  ASSERT_EQ(prefs::kRowSpriteExportScale, 20u);
  // 255 is none of the export kinds and -1 is no clip: together they ask for the sheet's own
  // starting choice.
  view->openExport(255, -1);
  EXPECT_EQ(view->exportSheet.choice.scale, 1);
  view->activate(named("sprite.export.scale.4"), kActionPress);
  EXPECT_EQ(view->exportSheet.choice.scale, 4);
  view->exportHandOver(kOpenSaveExport);
  EXPECT_EQ(prefs::value(prefs::kRowSpriteExportScale), 4);
  view->openExport(255, -1);
  EXPECT_EQ(view->exportSheet.choice.scale, 4);
}

TEST_F(ExportSheet, DoesNotOpenDuringAStrokeOrWithoutAFile) {
  view->stroke.active = true;
  view->openExport(255, -1);
  EXPECT_FALSE(view->exportSheet.open);
  // The stroke is ended first, so the refusal below can come from the empty pane alone.
  view->stroke.active = false;
  view->emptyPane = 1;
  EXPECT_FALSE(view->perform("file.export-sprite"));
}

// Choices that do not fit the document are replaced by ones that do, both when the sheet opens and
// when a choice is set later.
TEST_F(ExportSheet, ChoicesAreNormalised) {
  addClip("Empty", {});
  addClip("Walk", {3, 1});
  view->openExport(kExportFrame, 0);  // a clip without frames gives way to the first with frames
  ExportChoice c = view->exportSheet.choice;
  EXPECT_EQ(c.clip, 1);
  EXPECT_EQ(c.kind, kExportFrame);
  // The fields are kind, clip, frame and scale. Kind 9 is unknown and becomes the sheet, frame 7
  // lies past Walk's two frames and becomes 0, and scale 3 is not offered and becomes 1; clip 1 is
  // valid and stays.
  view->setExportChoice(ExportChoice{9, 1, 7, 3});
  c = view->exportSheet.choice;
  EXPECT_EQ(c, (ExportChoice{kExportSheet, 1, 0, 1}));
  view->setExportChoice(ExportChoice{kExportFrame, 1, 1, 8});
  // The number in the target's name is the frame's place in the clip, not the cell it shows: frame
  // 0 of Walk shows cell 3.
  view->activate(named("sprite.export.frame.0"), kActionPress);
  EXPECT_EQ(view->exportSheet.choice.frame, 0);
  EXPECT_NE(targetNamed(*view, "sprite.export.frame.1"), nullptr);
  // The animation menu lists clips with frames and its answer picks one.
  view->activate(named("sprite.export.animation"), kActionPress);
  ASSERT_EQ(view->menuRows.count, 1u);
  // A row's id is 1000 plus the clip's index, so Walk at index 1 is 1001. The empty clip at index
  // 0 has no row, which is why the count is 1 while the id does not start at 1000.
  EXPECT_EQ(view->menuRows[0].id, 1001u);
  EXPECT_EQ(view->menuRows[0].flags, TVU_MENU_ENABLED | TVU_MENU_CHECKED);
  addClip("Run", {2, 0});
  // The answer is looked up in the clips as they are now: Run was added after the menu was made,
  // yet 1002 picks index 2.
  view->menuChosen(1002);
  EXPECT_EQ(view->exportSheet.choice.clip, 2);
  EXPECT_EQ(view->exportSheet.choice.frame, 0);
  view->menuChosen(1000);  // a clip without frames gives way again
  EXPECT_EQ(view->exportSheet.choice.clip, 1);
}

TEST_F(ExportSheet, TheExportMenuRowOpensIt) {
  view->menuChosen(318);
  EXPECT_TRUE(view->exportSheet.open);
}

// Drives both ways out of the sheet by key. Escape must leave the serial at 0 and nothing for the
// host to fetch, while Return closes the sheet with a request, bytes and a name.
TEST_F(ExportSheet, ReturnSavesAndEscapeHandsNothing) {
  TVUViewHandle handle{view.get(), 0};
  view->openExport(255, -1);
  view->build(2);
  view->event(keyDown(TVU_KEY_ESCAPE));
  EXPECT_FALSE(view->exportSheet.open);
  EXPECT_EQ(view->openSerial, 0u);
  EXPECT_EQ(tvu_view_sprite_export_chosen(&handle, nullptr, 0), 0u);

  view->openExport(255, -1);
  view->build(2);
  view->event(keyDown(TVU_KEY_RETURN));
  EXPECT_FALSE(view->exportSheet.open);
  EXPECT_NE(view->openSerial, 0u);
  EXPECT_EQ(view->openKind, kOpenSaveExport);
  // The call is made twice: a null buffer asks for the size, then a buffer of that size is filled.
  std::vector<uint8_t> bytes(tvu_view_sprite_export_chosen(&handle, nullptr, 0));
  ASSERT_FALSE(bytes.empty());
  tvu_view_sprite_export_chosen(&handle, bytes.data(), static_cast<uint32_t>(bytes.size()));
  Pixels pixels;
  int32_t w = 0;
  int32_t h = 0;
  ASSERT_TRUE(decodePng(bytes.data(), bytes.size(), &pixels, &w, &h));
  EXPECT_EQ(w, 32);
  // Word 1 is compared because word 0 is the white marker pixel.
  EXPECT_EQ((*pixels)[1], 0x336699FFu);
  std::string name(tvu_view_sprite_export_chosen_name(&handle, nullptr, 0), '\0');
  tvu_view_sprite_export_chosen_name(&handle, name.data(), static_cast<uint32_t>(name.size()));
  // The returned length must leave out any terminator, since a string one character longer would
  // not equal "hero.png".
  EXPECT_EQ(name, "hero.png");
  // openName counts its closing zero, so one is taken off; the test for an empty name keeps the
  // subtraction from wrapping around.
  EXPECT_EQ(std::string(view->openName.data, view->openName.count > 0 ? view->openName.count - 1 : 0), name);
}

TEST_F(ExportSheet, CopyIsForPicturesOnly) {
  addClip("Walk", {0, 1});
  view->openExport(kExportGif, -1);
  EXPECT_TRUE(disabled("sprite.export.copy"));
  EXPECT_FALSE(disabled("sprite.export.save"));
  const uint32_t serial = view->openSerial;
  // Calls the hand-over directly, past the disabled button, to show that it refuses a GIF copy by
  // itself: the serial stays put and no bytes are kept.
  view->exportHandOver(kOpenCopyExport);
  EXPECT_EQ(view->openSerial, serial);
  EXPECT_TRUE(view->exportSheet.handedBytes.empty());
  view->activate(named("sprite.export.strip"), kActionPress);
  EXPECT_FALSE(disabled("sprite.export.copy"));
  view->activate(named("sprite.export.copy"), kActionPress);
  EXPECT_EQ(view->openKind, kOpenCopyExport);
  EXPECT_TRUE(view->exportSheet.open);  // copying keeps the sheet
  EXPECT_EQ(view->exportSheet.handedName, "hero-Walk-strip.png");
}

// The two tables are indexed by the host platform number, so a new platform needs an entry in each
// as well as a higher loop bound.
TEST_F(ExportSheet, SaveLabelAndDragFollowThePlatform) {
  const char* labels[] = {"Save\u2026", "Save\u2026", "Share\u2026", "Download"};
  const bool drags[] = {true, false, true, false};
  TVUViewHandle handle{view.get(), 0};
  for (uint32_t platform = 0; platform < 4; ++platform) {
    view->setHostPlatform(platform);
    view->openExport(255, -1);
    const Target& save = named("sprite.export.save");
    // A target's label is an offset into the text pool of the targets, not a pointer, and is read
    // before anything builds the view again.
    EXPECT_STREQ(view->targets.pool.data + save.label, labels[platform]);
    const float* r = view->exportSheet.preview;
    // The preview rectangle holds left, top, right and bottom, so this is its middle. One unit
    // past the right edge must refuse a drag even on platforms that allow it.
    const float cx = (r[0] + r[2]) / 2;
    const float cy = (r[1] + r[3]) / 2;
    EXPECT_EQ(tvu_view_sprite_export_drag_at(&handle, cx, cy), drags[platform]) << platform;
    EXPECT_FALSE(tvu_view_sprite_export_drag_at(&handle, r[2] + 1, cy));
    view->closeExport();
  }
}

// At 12 frames a second the delay is 8 hundredths, not 1/12 s, so the preview keeps the pace of
// the exported file. From the opening at 10, the steps fall at 10.08, 10.16 and 10.24, where the
// third wraps back to frame 0.
TEST_F(ExportSheet, GifPreviewStepsAtTheClipsDelay) {
  addClip("Walk", {0, 1, 2}, 12);
  view->now = 10;
  view->openExport(kExportGif, -1);
  const struct {
    double at;
    // The times sit one millisecond off the step edges, so rounding in the floating-point clock
    // cannot change the answer.
    int32_t frame;
  } steps[] = {{10, 0}, {10.079, 0}, {10.081, 1}, {10.161, 2}, {10.241, 0}};
  for (const auto& s : steps) {
    view->now = s.at;
    EXPECT_EQ(view->exportGifFrame(), s.frame) << s.at;
  }
  // The rate is changed while the sheet is open and counts at once: 60 frames a second gives 2
  // hundredths, so 10.021 is one step after opening and 10.041 is two.
  view->doc.clips[0].fps = 60;
  view->now = 10.021;
  EXPECT_EQ(view->exportGifFrame(), 1);
  view->now = 10.041;
  EXPECT_EQ(view->exportGifFrame(), 2);
}

TEST_F(ExportSheet, InformationLine) {
  const std::vector<uint8_t> png = picturePng(16, 16, 0x336699FFu);
  ASSERT_TRUE(view->setImage(png.data(), png.size(), nullptr, 0));
  prefs::set(prefs::kRowSpriteExportScale, 4);
  view->openExport(255, -1);
  // The size text is taken from the real export, so the test does not depend on how well the PNG
  // happens to compress.
  const std::string size = packs::sizeWords(view->exportBytes().size());
  EXPECT_EQ(view->exportInfo(), "16 \u00D7 16 \u2192 64 \u00D7 64 px \u00B7 the whole image \u00B7 " + size);
  view->doc.addLayer();
  EXPECT_NE(view->exportInfo().find("the whole image, layers merged"), std::string::npos);

  addClip("Walk", {0, 1, 2}, 12);
  view->setExportChoice(ExportChoice{kExportGif, 0, 0, 1});
  // At scale 1 there is no arrow and no second size, unlike the 16 to 64 line above.
  EXPECT_NE(view->exportInfo().find("8 \u00D7 8 px \u00B7 3 frames, 0.08 s each, loops \u00B7 "), std::string::npos);
  view->setExportChoice(ExportChoice{kExportStrip, 0, 0, 1});
  EXPECT_NE(view->exportInfo().find("3 frames in a row"), std::string::npos);
  view->setExportChoice(ExportChoice{kExportFrame, 0, 1, 1});
  // Frames are counted from 1 in the text, so index 1 reads as frame 2.
  EXPECT_NE(view->exportInfo().find("frame 2 of Walk"), std::string::npos);
  // The first argument is in hundredths of a second, and two decimals are kept even for a whole
  // second.
  EXPECT_EQ(exportSeconds(8, "de"), "0,08");
  EXPECT_EQ(exportSeconds(100, "fr"), "1,00");
  EXPECT_EQ(exportSeconds(8, "en"), "0.08");
}

TEST_F(ExportSheet, DrawsIntoItsLayerWithTheStripPicture) {
  addClip("Walk", {0, 3, 1});
  view->openExport(kExportStrip, -1);
  const TVUFrame* frame = view->buildFrame(3);
  EXPECT_FALSE(testing::layerCommands(*frame, kLayerExport).empty());
  EXPECT_TRUE(testing::hasLayer(*frame, kLayerExport));
  const TVUPixels* strip = view->pixels(kPictureExportStrip);
  ASSERT_NE(strip, nullptr);
  // Three frames of 8 pixels side by side make 24 across and 8 down.
  EXPECT_EQ(strip->width, 24u);
  EXPECT_EQ(strip->height, 8u);
  // Cell 0's top-left pixel is the white one; cell 3 is all blue.
  EXPECT_EQ(strip->rgba[0], 0xFFFFFFFFu);
  // Word 8 is the first pixel of the second frame, cell 3, which lacks the white marker.
  EXPECT_EQ(strip->rgba[8], 0x336699FFu);
  view->closeExport();
  // The strip picture goes away with the sheet, so a pointer fetched earlier must not be used
  // after closing.
  EXPECT_EQ(view->pixels(kPictureExportStrip), nullptr);
}

// A choice made for the old picture may name clips or frames the new one lacks. Both ways of
// bringing in a picture are tried, with the sheet opened again in between so the second has
// something to close.
TEST_F(ExportSheet, NewPicturesCloseTheSheet) {
  view->openExport(255, -1);
  const std::vector<uint8_t> png = picturePng(8, 8, 0x102030FFu);
  ASSERT_TRUE(view->replaceImage(png.data(), png.size(), nullptr, 0));
  EXPECT_FALSE(view->exportSheet.open);
  view->openExport(255, -1);
  ASSERT_TRUE(view->setImage(png.data(), png.size(), nullptr, 0));
  EXPECT_FALSE(view->exportSheet.open);
}

// Asks for the size, then fills a buffer of that size. A refused export has size 0 and comes back
// as an empty vector.
std::vector<uint8_t> exported(TVUViewHandle* handle, uint32_t kind, uint32_t scale) {
  std::vector<uint8_t> bytes(tvu_view_sprite_export(handle, kind, scale, nullptr, 0));
  tvu_view_sprite_export(handle, kind, scale, bytes.data(), static_cast<uint32_t>(bytes.size()));
  return bytes;
}

TEST_F(ExportSheet, ExportCalls) {
  TVUViewHandle handle{view.get(), 0};
  EXPECT_FALSE(tvu_view_sprite_export_available(&handle, 4));
  EXPECT_FALSE(tvu_view_sprite_export_available(&handle, 3));
  EXPECT_TRUE(tvu_view_sprite_export_available(&handle, 1));
  EXPECT_EQ(tvu_view_sprite_export(&handle, 4, 1, nullptr, 0), 0u);
  // 17 and 0 lie just outside the scales the export call accepts, 1 to 16.
  EXPECT_EQ(tvu_view_sprite_export(&handle, 1, 17, nullptr, 0), 0u);
  EXPECT_EQ(tvu_view_sprite_export(&handle, 1, 0, nullptr, 0), 0u);
  EXPECT_EQ(tvu_view_sprite_export_name(&handle, 4, 1, nullptr, 0), 0u);
  // Unlike the export call, the name call accepts scale 0 and gives the name without a scale
  // suffix.
  std::string name(tvu_view_sprite_export_name(&handle, 1, 0, nullptr, 0), '\0');
  tvu_view_sprite_export_name(&handle, 1, 0, name.data(), static_cast<uint32_t>(name.size()));
  EXPECT_EQ(name, "hero.png");

  std::vector<uint8_t> png = exported(&handle, 1, 2);
  int32_t w = 0;
  EXPECT_EQ(testing::pngWords(png, &w).size(), 64u * 32u);
  // A new picture at the same generation is exported anew.
  const uint32_t generation = view->doc.generation;
  const std::vector<uint8_t> other = picturePng(4, 4, 0xAA0000FFu);
  ASSERT_TRUE(tvu_view_set_image(&handle, other.data(), other.size(), nullptr, 0));
  // This is the premise of the next check: the generation is the same for both pictures, so a
  // cache keyed on it alone would return the old 64 x 32 export instead of 8 x 8.
  ASSERT_EQ(view->doc.generation, generation);
  EXPECT_EQ(testing::pngWords(exported(&handle, 1, 2), &w).size(), 8u * 8u);

  // Over the word budget: nothing, and no frames are made.
  const std::vector<uint8_t> large = picturePng(512, 512, 0x00AA00FFu);
  ASSERT_TRUE(tvu_view_set_image(&handle, large.data(), large.size(), nullptr, 0));
  // One cell now covers the whole picture, so at scale 16 a frame is 8192 x 8192, or 2^26 words,
  // and the three frames come to 3 x 2^26.
  view->doc.gridSize = 512;
  addClip("Big", {0, 0, 0});
  EXPECT_EQ(tvu_view_sprite_export(&handle, 3, 16, nullptr, 0), 0u);
  EXPECT_FALSE(tvu_view_sprite_export_drag_at(nullptr, 0, 0));
}

}  // namespace
}  // namespace tvu::pixel
