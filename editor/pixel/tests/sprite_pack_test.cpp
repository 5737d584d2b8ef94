// Pack pictures in the sprite view: which files open read-only and what the
// banner says, edits rolled back into the edit-a-copy sheet, the sheet's frame,
// name, description, places and keys, the credit that follows pack pixels
// through the clipboard, and open targets.
#include <gtest/gtest.h>

#include "editor/base/heap_json.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/pixel/tests/sprite_fixture.h"
#include "editor/pixel/tests/sprite_project_fixture.h"

namespace tvu::pixel {
namespace {

using testing::kRed;
using testing::labelOf;
using testing::openOn;
using testing::PackWorld;
using testing::pngOf;
using testing::put;
using testing::tagged;
using testing::targetNamed;

// The folder part equals the alias that Pack links in the settings, which is what makes this file
// a pack file.
constexpr const char* kHero = "heroes/hero.png";
constexpr const char* kWalkMeta = R"({"gridSize":16,"animations":[{"id":1,"name":"Walk","fps":12,"tiles":[1,2]}]})";

// Every pixel differs from its mirror image, so any flip or turn changes the picture.
std::vector<uint8_t> patterned(int32_t w, int32_t h) {
  std::vector<uint32_t> words(static_cast<size_t>(w) * static_cast<size_t>(h));
  // The index sits above an alpha byte of 0xFF, so each pixel is opaque and unique: the last one
  // of a 64 x 16 picture, index 1023, is 0x0003FFFF.
  for (size_t i = 0; i < words.size(); ++i) words[i] = static_cast<uint32_t>(i) << 8 | 0xFF;
  return encodePng(words.data(), w, h);
}

struct Pack : PackWorld {
  // Links the pack by id and alias only. Its title, author and licence stay unknown until knowPack
  // runs, so a test can look at both states. The 64 x 16 picture holds four cells of 16.
  Pack() {
    put(session, "settings.tavloproj", std::string(R"({"packs": [{"id": "tiny-heroes", "alias": "heroes"}]})"));
    put(session, kHero, patterned(64, 16));
    put(session, "heroes/hero.meta.json", std::string(kWalkMeta));
  }
  // The author and licence go through jsonQuote, so quotes in them cannot break the manifest. A
  // failed ASSERT here leaves only this helper, and the calling test goes on.
  void knowPack(const char* author, const char* licence) {
    const std::string manifest = std::string(R"({"id": "tiny-heroes", "title": "Tiny Heroes", "version": "1.2",
        "revision": 3, "author": )") + sound::jsonQuote(author) + R"(, "licence": )" + sound::jsonQuote(licence) + "}";
    ASSERT_TRUE(tvu_packs_add(manifest.data(), static_cast<uint32_t>(manifest.size()), nullptr, 0));
  }
};

// Turns a picture pixel into view coordinates, aiming at its centre so that rounding cannot pick a
// neighbour. With origin 100 and zoom 8, pixel 40 gives 100 + 40.5 * 8 = 424. It reads origin and
// zoom as they are now, so the view must be laid out first.
TVUEvent pressAt(const SpriteView& view, int32_t px, int32_t py) {
  TVUEvent e{};
  e.kind = TVU_EVENT_PRESS;
  e.x = view.origin[0] + (static_cast<float>(px) + 0.5f) * view.zoom;
  e.y = view.origin[1] + (static_cast<float>(py) + 0.5f) * view.zoom;
  e.clicks = 1;
  e.pointer = TVU_POINTER_MOUSE;
  return e;
}

TVUEvent returnKey() {
  TVUEvent e{};
  e.kind = TVU_EVENT_KEY_DOWN;
  e.key = TVU_KEY_RETURN;
  return e;
}

TEST(SpritePack, OnlyFilesDirectlyInALinkedPackFolderOpenReadOnly) {
  struct Case {
    const char* file;
    bool readOnly;
  };
  // The rule is exact: the file's own folder must be the linked one. A folder below it, another
  // folder and the top level all stay editable. Each case gets a fresh project.
  for (const Case c : {Case{"heroes/hero.png", true}, Case{"heroes/more/hero.png", false},
                       Case{"others/hero.png", false}, Case{"hero.png", false}}) {
    Pack world;
    put(world.session, c.file, pngOf(16, 16));
    auto view = openOn(world.session, c.file);
    EXPECT_EQ(view->pack.fromPack, c.readOnly) << c.file;
    // The flag and the bar on screen are checked together, since the bar is the way to an editable
    // copy.
    EXPECT_EQ(targetNamed(*view, "sprite.readonly.editCopy") != nullptr, c.readOnly) << c.file;
  }
}

TEST(SpritePack, TheBannerNamesThePackAndItsLicence) {
  Pack world;
  // With no manifest the banner falls back to the pack's id and leaves out author and licence.
  auto view = openOn(world.session, kHero);
  EXPECT_EQ(labelOf(*view, "sprite.readonly"),
            "From tiny-heroes. This file belongs to the pack, so it opens read-only.");
  world.knowPack("Ana", "CC-BY-4.0");
  // The labels come from a build, so the new manifest shows after this one without opening the
  // file again. The licence id CC-BY-4.0 is shown with spaces.
  view->build(2);
  EXPECT_EQ(labelOf(*view, "sprite.readonly"),
            "From Tiny Heroes by Ana \u00B7 CC BY 4.0. This file belongs to the pack, so it opens read-only.");
}

TEST(SpritePack, EditsAreRolledBackIntoTheCopySheet) {
  Pack world;
  auto view = openOn(world.session, kHero);
  // A clip and a frame are chosen before the edit, because the rollback has to give back the
  // selection as well as the pixels.
  view->doc.selectClip(0);
  view->doc.selectFrame(1);
  const uint32_t generation = view->doc.generation;
  // Pixel (20, 4) has index 276 in the pattern. Mirrored within its cell it would take the value
  // from x 27, mirrored across the sheet from x 43, so either flip would show here.
  const uint32_t before = view->doc.image.composited(20, 4);

  view->command(TVU_PIXEL_FLIP_HORIZONTAL);
  EXPECT_EQ(view->doc.generation, generation);
  EXPECT_EQ(view->doc.image.composited(20, 4), before);
  // The rolled back edit may not stay behind as an undo step.
  EXPECT_TRUE(view->doc.undo.undoSteps.empty());
  EXPECT_EQ(view->doc.currentClip, 0);
  EXPECT_EQ(view->doc.currentFrame, 1);
  EXPECT_TRUE(view->copySheet.open);
  view->closeCopy();

  // A pencil press opens the sheet on the cell under it instead of drawing.
  view->doc.selectClip(-1);
  // Clears the clip and lays the view out again, so that the press is judged by the cell under it
  // and pressAt reads a current origin and zoom.
  view->build(2);
  view->event(pressAt(*view, 40, 3));
  EXPECT_EQ(view->doc.generation, generation);
  ASSERT_TRUE(view->copySheet.open);
  // Pixel 40 lies in cell 40 / 16 = 2, which starts at x 32.
  EXPECT_EQ(view->copySheet.frame, (credits::Frame{32, 0, 16, 16}));
  view->closeCopy();

  // The grid is a view setting: it toggles, and the host sees nothing to save.
  const bool grid = view->doc.gridEnabled;
  view->activate(tagged(kTagGrid), 0);
  EXPECT_NE(view->doc.gridEnabled, grid);
  EXPECT_EQ(view->doc.generation, generation);
  EXPECT_FALSE(view->copySheet.open);

  // The resize sheet and the host's resize call change nothing either.
  view->openResize();
  view->setResizeSize(32, 32, true);
  view->activate(tagged(kTagResizeApply), 0);
  EXPECT_EQ(view->doc.image.width, 64);
  EXPECT_EQ(view->doc.generation, generation);
  // A handle made around the view lets the test go through the C entry point as the host does. The
  // call has to report false as well as leave the size at 64.
  TVUViewHandle handle{view.get(), 0};
  EXPECT_FALSE(tvu_view_sprite_resize(&handle, 8, 8, 0, 0));
  EXPECT_EQ(view->doc.image.width, 64);
  EXPECT_EQ(view->doc.generation, generation);
}

TEST(SpritePack, RemovingAReferenceOfAPackPictureChangesNothing) {
  Pack world;
  // Builds the picture in a document of its own: startDrawing turns the plain picture into a
  // reference to draw over. The saved picture and meta then replace the ones Pack stored, before
  // the view opens them.
  SpriteDoc drawn;
  const std::vector<uint8_t> plain = pngOf(32, 16, kRed);
  ASSERT_TRUE(drawn.load(plain.data(), plain.size(), nullptr, 0));
  ASSERT_TRUE(drawn.startDrawing(16, 16));
  put(world.session, kHero, drawn.png());
  put(world.session, "heroes/hero.meta.json", drawn.metaJson());
  auto view = openOn(world.session, kHero);
  // The reference has to survive saving and loading, or there would be nothing to remove and the
  // checks below would prove nothing.
  ASSERT_GE(view->doc.referenceIndex(), 0);
  const size_t layers = view->doc.image.layers.size();
  const uint32_t generation = view->doc.generation;
  view->activate(tagged(kTagRemoveReference), 0);
  // The second way to the same removal is the layer menu. The test sets the subject by hand, as no
  // menu was opened.
  view->menuSubject = view->doc.referenceIndex();
  view->menuChosen(420);
  EXPECT_GE(view->doc.referenceIndex(), 0);
  EXPECT_EQ(view->doc.image.layers.size(), layers);
  EXPECT_EQ(view->doc.generation, generation);
  // A refused removal must not announce itself with the note that a real one shows.
  EXPECT_TRUE(view->swapNote.text.empty());
}

TEST(SpritePack, TheSheetOffersAFrameAndNamesTheCopy) {
  Pack world;
  // The single frame would be called "hero 2.png". That name is taken here, so the copy gets
  // another " 2" and becomes "hero 2 2.png".
  put(world.session, "hero 2.png", pngOf(4, 4));
  auto view = openOn(world.session, kHero);
  // One selected cell is enough to offer a frame: cell 2 starts at x 32.
  view->selectedCells = {2};
  view->openCopy(-1, -1);
  ASSERT_TRUE(view->copySheet.open);
  EXPECT_TRUE(view->copySheet.frameOffered);
  EXPECT_EQ(view->copySheet.frame, (credits::Frame{32, 0, 16, 16}));
  EXPECT_EQ(view->copySheet.name, "hero 2 2.png");
  view->build(2);
  EXPECT_EQ(labelOf(*view, "sprite.editCopy.what"), "The frame at (32, 0), 16 \u00D7 16");

  view->closeCopy();
  view->selectedCells.clear();
  // With the whole picture selected and no single cell, the sheet offers no frame and its frame
  // row is not built. The plain name "hero.png" is free at the top level, so it stays without a
  // number.
  view->doc.selectAll();
  view->openCopy(-1, -1);
  EXPECT_FALSE(view->copySheet.frameOffered);
  EXPECT_EQ(view->copySheet.name, "hero.png");
  view->build(3);
  EXPECT_EQ(labelOf(*view, "sprite.editCopy.what"), "The whole sheet, 64 \u00D7 16, 4 frames");
  EXPECT_EQ(targetNamed(*view, "sprite.editCopy.frame"), nullptr);
}

TEST(SpritePack, AOneCellPictureIsTheWholeImage) {
  Pack world;
  put(world.session, "heroes/coin.png", pngOf(16, 16));
  // The grid equals the picture's size, which makes one cell. The text then says image instead of
  // sheet and gives no frame count.
  put(world.session, "heroes/coin.meta.json", std::string(R"({"gridSize":16})"));
  auto view = openOn(world.session, "heroes/coin.png");
  view->openCopy(-1, -1);
  view->build(2);
  EXPECT_EQ(labelOf(*view, "sprite.editCopy.what"), "The whole image, 16 \u00D7 16");
}

TEST(SpritePack, PlacesInTheScriptsAreSummed) {
  struct Case {
    const char* script;
    const char* more;
  };
  const Case cases[] = {
      {"a = 1\nhero = Sprite(\"heroes/hero.png\")\n\n\nboss = Sprite('heroes/hero')\n",
       "\u2026 and line 5, the same change"},
      {"x = \"heroes/hero.png\"\ny = \"heroes/hero.png\"\nz = \"heroes/hero\"\n", "\u2026 and 2 more places"},
  };
  for (const Case& c : cases) {
    Pack world;
    put(world.session, "main.py", std::string(c.script));
    auto view = openOn(world.session, kHero);
    view->doc.selectAll();
    view->openCopy(-1, -1);
    view->build(2);
    EXPECT_EQ(labelOf(*view, "sprite.editCopy.more"), c.more);
    ASSERT_FALSE(view->copySheet.places.empty());
    // The changed line names the top-level copy, so the folder and the extension are gone:
    // "heroes/hero.png" becomes "hero".
    EXPECT_NE(view->copySheet.places[0].after.find("\"hero\""), std::string::npos);
  }
}

TEST(SpritePack, ReturnAppliesUnlessCancelHasTheFocus) {
  Pack world;
  auto view = openOn(world.session, kHero);
  view->doc.selectAll();
  view->openCopy(-1, -1);
  view->build(2);
  const Target* cancel = targetNamed(*view, "sprite.editCopy.cancel");
  ASSERT_NE(cancel, nullptr);
  // With the focus on Cancel, Return has to act as Cancel: the sheet closes and no file appears.
  view->focusId = cancel->id;
  view->event(returnKey());
  EXPECT_FALSE(view->copySheet.open);
  EXPECT_EQ(world.session.file("hero.png"), nullptr);

  // The test does not clear focusId itself. Cancel must not still hold the focus from the first
  // round, or this Return would close the sheet without copying.
  view->openCopy(-1, -1);
  view->build(3);
  view->event(returnKey());
  EXPECT_FALSE(view->copySheet.open);
  EXPECT_EQ(view->openKind, 4u);
  EXPECT_STREQ(view->openName.data, "hero.png");
  ASSERT_NE(world.session.file("hero.png"), nullptr);
  // A copy of the whole sheet keeps the picture byte for byte, and its meta file goes with it.
  EXPECT_EQ(*world.session.file("hero.png"), *world.session.file(kHero));
  EXPECT_NE(world.session.file("hero.meta.json"), nullptr);
}

TEST(SpritePack, ATakenNameKeepsTheSheetOpenWithTheError) {
  Pack world;
  put(world.session, "taken.png", pngOf(2, 2));
  auto view = openOn(world.session, kHero);
  view->doc.selectAll();
  view->openCopy(-1, -1);
  view->askField(kFieldCopyName, 0, view->canvasArea, view->copySheet.name, "Name");
  // Ends the name field the way typing would. The name comes without an extension and must still
  // be found to clash with taken.png.
  view->fieldEnded("taken", 0);
  view->applyCopy();
  EXPECT_TRUE(view->copySheet.open);
  EXPECT_EQ(view->copySheet.error, "An asset with this name already exists.");
  view->build(2);
  EXPECT_EQ(labelOf(*view, "sprite.editCopy.error"), "An asset with this name already exists.");
}

TEST(SpritePack, PackPixelsPastedIntoATopLevelPictureAreCreditedOnce) {
  Pack world;
  world.knowPack("Ana", "CC0");
  put(world.session, "top.png", pngOf(16, 16));
  put(world.session, "folder/inner.png", pngOf(16, 16));
  auto source = openOn(world.session, kHero);
  source->doc.selectAll();
  source->command(TVU_PIXEL_COPY);
  auto top = openOn(world.session, "top.png");
  auto inner = openOn(world.session, "folder/inner.png");

  // The paste into a folder runs first, so the missing credits file shows that only the top-level
  // picture gets a record.
  inner->command(TVU_PIXEL_PASTE);
  EXPECT_EQ(world.session.file(".credits.json"), nullptr);
  top->command(TVU_PIXEL_PASTE);
  // Refreshes the file list and reads the credits again on each call, so it sees what is stored
  // now. A picture without a file entry or a record gives an empty list.
  const auto contained = [&] {
    ProjectFiles& files = world.session.projectFiles();
    files.refresh();
    const credits::Credits all = credits::read(world.session);
    const credits::Record* record = files.byName("top.png") ? all.byId(files.byName("top.png")->id) : nullptr;
    return record ? record->contains : std::vector<credits::Source>{};
  };
  const std::vector<credits::Source> held = contained();
  // The source carries what knowPack registered, revision and author included, next to the
  // picture's name inside the pack.
  ASSERT_EQ(held.size(), 1u);
  EXPECT_EQ(held[0].id, "tiny-heroes");
  EXPECT_EQ(held[0].file, "hero.png");
  EXPECT_EQ(held[0].revision, 3);
  EXPECT_EQ(held[0].author, "Ana");

  // The same pixels again add nothing; another copy in between no longer holds the pack's pixels.
  top->command(TVU_PIXEL_PASTE);
  source->command(TVU_PIXEL_COPY);
  inner->doc.selectAll();
  inner->command(TVU_PIXEL_COPY);
  top->command(TVU_PIXEL_PASTE);
  EXPECT_EQ(contained().size(), 1u);
}

TEST(SpritePack, OpenTargetsSelectARectangleOrAClip) {
  struct Case {
    const char* target;
    IRect selected;  // empty: nothing selected
  };
  // The rectangle is given as x, y, width and height, but the selection holds edges: 8 + 64 = 72
  // is cut to 16. Nothing is selected when it lies outside the picture, lacks a number, holds
  // text, has an unknown kind, or when x plus width exceeds the 32-bit range.
  const Case cases[] = {
      {"rect:8,8,64,64", {8, 8, 16, 16}},
      {"rect:40,40,4,4", {}},
      {"rect:1,2", {}},
      {"rect:1,2,x,4", {}},
      {"rect:2147483647,0,2147483647,4", {}},
      {"shape:1,1,2,2", {}},
  };
  for (const Case& c : cases) {
    PackWorld world;
    put(world.session, "hero.png", pngOf(16, 16));
    auto view = openOn(world.session, "hero.png");
    view->openAt("hero.png", c.target);
    EXPECT_EQ(view->doc.selection.empty() ? IRect{} : view->doc.selection.box, c.selected) << c.target;
    // A target is used up even when it selects nothing, so a bad one cannot come back with a later
    // picture.
    EXPECT_TRUE(view->pendingTarget.empty());
  }

  PackWorld world;
  put(world.session, "walk.png", pngOf(64, 16));
  put(world.session, "walk.meta.json", std::string(kWalkMeta));
  // Sets the view up by hand instead of through openOn, so that the target can arrive before its
  // file.
  auto view = testing::spriteView(900, 700);
  view->attachGame(&world.session);
  // The target waits for its file to be shown.
  view->openAt("walk.png", "clip:Walk");
  EXPECT_EQ(view->doc.currentClip, -1);
  view->setFile("walk.png");
  const std::vector<uint8_t>& png = *world.session.file("walk.png");
  // Only now are both the name and the clips known, and the waiting target can be matched to clip
  // 0 at its first frame.
  view->setImage(png.data(), png.size(), kWalkMeta, std::string(kWalkMeta).size());
  EXPECT_EQ(view->doc.currentClip, 0);
  EXPECT_EQ(view->doc.currentFrame, 0);
}

}  // namespace
}  // namespace tvu::pixel
