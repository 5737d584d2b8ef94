// The new-asset sheet as a host drives it: opening for a kind and name, typing,
// the font file, numbers typed into fields, creating and cancelling, thumbnails
// following the project's pictures, and the card's layout at its sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "editor/assets/new_asset/new_asset_view.h"
#include "editor/assets/new_asset/tests/new_asset_fixture.h"
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/kit/view.h"
#include "editor/kit/hit_targets.h"
#include "editor/kit/testing/named_target.h"

// Drives a real NewAssetView over a project session and checks what a host can observe: options,
// named targets, laid-out texts, queued actions and created files. Sheet joins the two, and its
// press and type helpers go through the view's own targets and field serial, so a test fails if
// the control it names is gone. Steps within a test build on one another, since each starts from
// the state the last one left. Reading targets or texts through Sheet lays the view out first,
// while checks on options read the fields directly.
extern "C" int tvuNewAssetCallsInC(TVUViewHandle* sheet, TVUViewHandle* other);

namespace tvu {
namespace {

using newasset::testing::Project;
using newasset::testing::setPicture;
using newasset::testing::setText;

// The session comes from the Project base, which is built before the view and destroyed after it,
// so the view's attached session outlives the view.
struct Sheet : Project {
  explicit Sheet(float w = 800, float h = 700) {
    registerNewAssetSheet();
    const TVUPlatform fixed{nullptr, nullptr};
    view.init(TVU_VIEW_NEW_ASSET, &fixed);
    view.setSize(w, h);
    view.attachGame(&session);
  }
  const Target* target(const char* name) { return tvu::testing::laidOutTarget(view, name); }
  void press(const char* name) {
    const Target* t = target(name);
    // A failed assertion leaves only this helper, not the calling test, so the test carries on
    // after a missing target and may report further failures.
    ASSERT_NE(t, nullptr) << name;
    // The copy keeps the target's fields steady while activate runs, whatever the press does to
    // the view's own targets.
    const Target copy = *t;
    view.activate(copy, kActionPress);
  }
  // Opens the host's field over a target and ends it with the text.
  void type(const char* field, const char* text, uint32_t how = kFieldReturn) {
    press(field);
    // The serial is read after the press, so it names the field that press has just opened.
    // Passing kFieldCancelled as the ending abandons the text instead of applying it.
    view.fieldEnd(view.fieldSerial, text, how);
  }
  // Collects the text of laid-out items of one type, in item order. Comparing the whole list also
  // proves that no second item of that type is showing.
  std::vector<std::string> texts(uint8_t type) {
    view.ensureLayout();
    std::vector<std::string> out;
    for (const NewAssetView::Item& item : view.items) {
      if (item.type == type) out.push_back(item.text);
    }
    return out;
  }
  NewAssetView view;
};

// The opening string splits at the colon into kind and name. An empty or unknown kind falls back
// to script, and an empty name counts as none given, so one is proposed. A given name stays when
// the kind changes; a proposed one is replaced.
TEST(NewAssetSheet, OpeningTakesTheKindAndTheGivenName) {
  Sheet s;
  s.view.begin("tilemap:level 2");
  EXPECT_EQ(s.view.options.kind, uint32_t{newasset::kTilemap});
  EXPECT_EQ(s.view.options.name, "level 2");
  s.press("newAsset.type.image");
  EXPECT_EQ(s.view.options.kind, uint32_t{newasset::kImage});
  EXPECT_EQ(s.view.options.name, "level 2");

  s.view.begin(":x");
  EXPECT_EQ(s.view.options.kind, uint32_t{newasset::kScript});
  EXPECT_EQ(s.view.options.name, "x");
  s.view.begin("nonsense");
  EXPECT_EQ(s.view.options.kind, uint32_t{newasset::kScript});
  EXPECT_EQ(s.view.options.name, "script");
  // With script.py taken, the proposal has to move on from "script" to "script2". The picture
  // below does the same to "sprite".
  setText(s.session, "script.py", "");
  s.view.begin("nonsense:");
  EXPECT_EQ(s.view.options.name, "script2");
  setPicture(s.session, "sprite.png", 8, 8);
  s.view.begin("image");
  EXPECT_EQ(s.view.options.name, "sprite2");
  s.press("newAsset.type.page");
  EXPECT_EQ(s.view.options.name, "notes");  // a proposed name follows the kind
}

TEST(NewAssetSheet, TypingCleansTheNameAndShowsTheFileName) {
  Sheet s;
  s.view.begin("image");
  s.press("newAsset.name");
  ASSERT_NE(s.view.fieldSerial, 0u);
  // The length is passed with the text. The typed extension is taken off the name, and the
  // secondary line shows it put back for the chosen kind.
  s.view.fieldTyped("Hero.png", 8);
  EXPECT_EQ(s.view.options.name, "Hero");
  EXPECT_EQ(s.texts(NewAssetView::kItemSecondary), std::vector<std::string>{"Hero.png"});
  // A newline is refused with the same message as the slashes and the colon, and Create is
  // disabled while the problem stands.
  s.view.fieldTyped("a\nb", 3);
  EXPECT_EQ(s.texts(NewAssetView::kItemDanger),
            std::vector<std::string>{"A name can't hold / \\ or : or start with a dot."});
  EXPECT_NE(s.target("newAsset.create")->flags & kTargetDisabled, 0u);
}

TEST(NewAssetSheet, AFontFromAFileWaitsForTheFile) {
  Sheet s;
  s.view.begin("font");
  // Only a change in the serial matters, because that is how the view signals a new request to
  // open a file. Its starting value is therefore saved before the press.
  const uint32_t opens = s.view.openSerial;
  s.press("newAsset.font.file");
  EXPECT_EQ(s.view.problem, "Choose a font file first.");
  EXPECT_NE(s.target("newAsset.create")->flags & kTargetDisabled, 0u);
  EXPECT_NE(s.view.openSerial, opens);
  EXPECT_EQ(s.view.openKind, 1u);
  EXPECT_STREQ(s.view.openName.data, "font");
  ASSERT_NE(s.target("newAsset.chooseFile"), nullptr);
  // Going back to the built-in font removes the need for a file, so the problem clears and Create
  // is enabled again without anything having been chosen.
  s.press("newAsset.font.builtin");
  EXPECT_EQ(s.view.problem, "");
  EXPECT_EQ(s.target("newAsset.create")->flags & kTargetDisabled, 0u);
}

TEST(NewAssetSheet, ImportedFontsKeepTheirKindOrBecomeTrueType) {
  Sheet s;
  s.view.begin("font");
  const std::vector<uint8_t> dejavu = newasset::testing::readFile(newasset::testing::kDejaVuSans);
  ASSERT_FALSE(dejavu.empty());
  const uint8_t junk[] = {0, 1, 0, 0, 9, 9, 9, 9};
  // A refused import must leave the options as they were: no source bytes and no switch to a font
  // from a file. Valid bytes with a length of zero are refused as well.
  EXPECT_FALSE(s.view.importFont("bad.ttf", junk, sizeof junk));
  EXPECT_FALSE(s.view.fontFromFile);
  EXPECT_TRUE(s.view.options.fontSource.empty());
  EXPECT_FALSE(s.view.importFont("a.ttf", dejavu.data(), 0));

  TVUViewHandle handle{&s.view, 0};
  // The C call takes a path, keeps only its last part as the file name and lowers the extension's
  // case. The bytes are the same DejaVu data as in the next import, so "otf" comes from the name
  // and not from the contents.
  ASSERT_TRUE(tvu_view_font_import(&handle, "/fonts/Pixel.OTF", dejavu.data(), dejavu.size()));
  EXPECT_EQ(s.view.options.fontExtension, "otf");
  EXPECT_EQ(s.view.fontFileName, "Pixel.OTF");
  EXPECT_TRUE(s.view.fontFromFile);
  EXPECT_EQ(s.view.problem, "");
  // An extension the sheet doesn't keep becomes "ttf", while the shown file name stays "web.woff".
  ASSERT_TRUE(s.view.importFont("web.woff", dejavu.data(), dejavu.size()));
  EXPECT_EQ(s.view.options.fontExtension, "ttf");
  // A failed import after a good one keeps the earlier font, which is the one create then writes.
  EXPECT_FALSE(tvu_view_font_import(&handle, "x.ttf", junk, sizeof junk));
  EXPECT_EQ(s.view.fontFileName, "web.woff");

  ASSERT_TRUE(s.view.create());
  // The files are named after the asset, here the proposed "font", and not after the imported
  // file.
  EXPECT_EQ(s.view.createdFiles, (std::vector<std::string>{"font.font.json", "font.font.png", "font.ttf"}));
}

TEST(NewAssetSheet, NumbersKeepTheOldValueOrAreClamped) {
  Sheet s;
  s.view.begin("image");
  s.type("newAsset.width", "40");
  EXPECT_EQ(s.view.options.width, 40);
  // The rows run in order and share state: "abc" expects 40 because the width was set to 40 just
  // before. Spaces in front and letters behind a number are ignored, so " 12px" gives 12. Numbers
  // out of range go to the nearest limit, 1 or 1024, including one too large for 32 bits.
  const struct {
    const char* field;
    const char* typed;
    int32_t want;
  } cases[] = {{"newAsset.width", "abc", 40},  {"newAsset.width", "0", 1},
               {"newAsset.width", "5000", 1024}, {"newAsset.height", " 12px", 12},
               {"newAsset.height", "-4", 1},     {"newAsset.height", "99999999999", 1024}};
  for (const auto& c : cases) {
    s.type(c.field, c.typed);
    const int32_t got = std::string(c.field) == "newAsset.width" ? s.view.options.width : s.view.options.height;
    EXPECT_EQ(got, c.want) << c.field << " " << c.typed;
  }
  // Cancelling drops the 7, so the width is still the 1024 left by the "5000" row.
  s.type("newAsset.width", "7", kFieldCancelled);
  EXPECT_EQ(s.view.options.width, 1024);
  s.press("newAsset.size.32");
  EXPECT_EQ(s.view.options.width, 32);
  EXPECT_EQ(s.view.options.height, 32);
  EXPECT_NE(s.target("newAsset.size.32")->flags & kTargetSelected, 0u);

  s.press("newAsset.type.tilemap");
  // Tilemap counts have their own upper limit of 256, with the same lower limit of 1.
  s.type("newAsset.columns", "300");
  EXPECT_EQ(s.view.options.columns, 256);
  s.type("newAsset.rows", "0");
  EXPECT_EQ(s.view.options.rows, 1);
  EXPECT_EQ(s.view.options.width, 32);  // the picture's choice survives the visit
}

TEST(NewAssetSheet, ReturnWithATakenNameCreatesNothing) {
  Sheet s;
  setText(s.session, "hero.py", "");
  s.view.begin("script");
  // The helper ends the field with Return, which also tries to create the asset. The taken name
  // stops that, so no action is queued.
  s.type("newAsset.name", "hero");
  EXPECT_EQ(s.view.problem, "The project already has a file with that name.");
  EXPECT_EQ(s.texts(NewAssetView::kItemDanger), std::vector<std::string>{s.view.problem});
  EXPECT_TRUE(s.view.actions.empty());
  EXPECT_FALSE(s.view.create());
  // The problem follows the current name, while the message is set by a failed create and cleared
  // by the next edit.
  EXPECT_EQ(s.view.message, s.view.problem);
  s.type("newAsset.name", "villain");
  EXPECT_EQ(s.view.message, "");
  // Nothing calls create here, so this one action comes from the Return that ended the field.
  ASSERT_EQ(s.view.actions.size(), 1u);
  EXPECT_EQ(s.view.actions.front().text, "villain.py");
}

TEST(NewAssetSheet, CreatingAndCancellingReachTheHostOnce) {
  Sheet s;
  // This second view is never given a kind through init, unlike the sheet's own view, so the C
  // check gets one handle of each sort.
  NewAssetView other;
  TVUViewHandle sheet{&s.view, 0};
  TVUViewHandle otherHandle{&other, 0};
  EXPECT_EQ(tvuNewAssetCallsInC(&sheet, &otherHandle), 0);

  s.view.begin("image");
  TVUEvent escape{};
  escape.kind = TVU_EVENT_KEY_DOWN;
  escape.key = TVU_KEY_ESCAPE;
  EXPECT_TRUE(s.view.handleEvent(escape));
  TVUNewAssetAction action{};
  // Cancelling queues an action of type 2 with no files and an empty text. Creating, below, queues
  // type 1 with the file count and the first file's name.
  ASSERT_EQ(tvu_new_asset_next_action(&sheet, &action), 1);
  EXPECT_EQ(action.type, 2);
  EXPECT_EQ(action.count, 0);
  EXPECT_STREQ(action.text, "");

  TVUEvent enter = escape;
  enter.key = TVU_KEY_RETURN;
  EXPECT_TRUE(s.view.handleEvent(enter));
  ASSERT_EQ(tvu_new_asset_next_action(&sheet, &action), 1);
  EXPECT_EQ(action.type, 1);
  EXPECT_EQ(action.count, 2);
  EXPECT_STREQ(action.text, "sprite.png");
  EXPECT_STREQ(tvu_new_asset_file(&sheet, 1), "sprite.meta.json");
  // Each action is handed over once; after the create has been taken, the queue is empty.
  EXPECT_EQ(tvu_new_asset_next_action(&sheet, &action), 0);

  // With no session attached the sheet still opens, but create fails with a message instead of
  // writing anything.
  NewAssetView lone;
  lone.begin("script");
  EXPECT_FALSE(lone.create());
  EXPECT_EQ(lone.message, "Open a project first.");
}

TEST(NewAssetSheet, ThumbnailsFollowTheProjectsPictures) {
  Sheet s;
  setPicture(s.session, "tiles.png", 72, 48);
  setPicture(s.session, "other.png", 32, 32);
  s.view.begin("tilemap");
  EXPECT_EQ(s.view.options.tileset, "tiles");
  EXPECT_EQ(s.view.options.cellSize, 8);
  EXPECT_NE(s.target("newAsset.cell.8")->flags & kTargetSelected, 0u);
  // Two project pictures and the house tileset, which comes last.
  ASSERT_EQ(s.view.thumbs.size(), 3u);
  // At the cell size of 8, 72 by 48 pixels makes 9 columns by 6 rows, which is 54 tiles.
  EXPECT_EQ(s.view.thumbs[1].tiles, 54);
  // Picture ids start at 100 and follow the order of the thumbs, so 100 is the first one.
  EXPECT_NE(s.view.pixels(100), nullptr);
  EXPECT_EQ(s.view.pixels(100)->width, 32u);  // "other" sorts first

  s.view.buildFrame(0);
  setPicture(s.session, "other.png", 48, 16);  // changed behind the sheet: decoded again
  s.view.buildFrame(0);
  EXPECT_EQ(s.view.thumbs[0].width, 48);
  // Null data removes the file. It was the chosen tileset, so its choice has to go along with its
  // thumbnail.
  s.session.setFile("tiles.png", nullptr, 0);
  EXPECT_TRUE(s.view.wantsFrame());
  s.view.buildFrame(0);
  ASSERT_EQ(s.view.thumbs.size(), 2u);
  EXPECT_EQ(s.view.thumbs[0].name, "other");
  EXPECT_TRUE(s.view.options.houseTiles);  // the chosen picture went: the default again
  EXPECT_EQ(s.view.options.cellSize, 16);
  EXPECT_FALSE(s.view.wantsFrame());
  EXPECT_NE(s.target("newAsset.tileset.tavlo")->flags & kTargetSelected, 0u);

  s.press("newAsset.tileset.other");
  EXPECT_EQ(s.view.options.tileset, "other");
  EXPECT_FALSE(s.view.options.houseTiles);
  EXPECT_EQ(s.view.options.cellSize, 16);
  // A cell of 24 is taller than this 48 by 16 picture, yet the pressed size is taken as it is.
  s.press("newAsset.cell.24");
  EXPECT_EQ(s.view.options.cellSize, 24);
}

// Pictures are decoded together: each result must land on its own picture, in
// the candidates' order, with kept, fresh and undecodable pictures mixed.
TEST(NewAssetSheet, ThumbnailsKeepTheirPicturesInOrder) {
  Sheet s;
  // Not const, because one width changes later. The lambda below captures by reference and so
  // expects the new value on its second run.
  int32_t widths[] = {16, 24, 32, 40, 48, 56};
  const char* names[] = {"a", "c", "d", "e", "pack/f", "pack/g"};
  for (size_t i = 0; i < std::size(names); ++i) setPicture(s.session, std::string(names[i]) + ".png", widths[i], 8);
  // The PNG signature followed by plain text can't be decoded. Its name sorts between "a" and "c",
  // so a result stored one place off would show up in every later thumbnail.
  const std::string broken = "\x89PNG\r\n\x1A\n not a picture";
  s.session.setFile("b.png", reinterpret_cast<const uint8_t*>(broken.data()), broken.size());
  s.view.begin("tilemap");
  const auto expectThumbs = [&](const char* when) {
    SCOPED_TRACE(when);
    // The broken picture gets no thumbnail; the extra one is the house tileset, whose name is
    // empty.
    ASSERT_EQ(s.view.thumbs.size(), std::size(names) + 1);
    for (size_t i = 0; i < std::size(names); ++i) {
      const NewAssetView::Thumb& thumb = s.view.thumbs[i];
      EXPECT_EQ(thumb.name, names[i]);
      EXPECT_EQ(thumb.width, widths[i]);
      EXPECT_EQ(thumb.pixels.size(), static_cast<size_t>(widths[i]) * 8);
      EXPECT_EQ(thumb.folder, i >= 4 ? "pack" : "");
    }
    EXPECT_TRUE(s.view.thumbs.back().name.empty());
  };
  expectThumbs("first shown");
  s.view.buildFrame(0);
  widths[2] = 64;  // "d" changes behind the sheet; the others are kept
  setPicture(s.session, "d.png", widths[2], 8);
  s.view.buildFrame(0);
  expectThumbs("one picture changed");
}

TEST(NewAssetSheet, TheHouseThumbIsLastEvenWithoutAPicture) {
  Sheet s;
  setPicture(s.session, "a.png", 16, 16);
  setPicture(s.session, "pack/b.png", 16, 16);
  s.view.begin("tilemap");
  ASSERT_EQ(s.view.thumbs.size(), 3u);
  // The pixels are cleared behind the view's back, so the layout has to be marked by hand before
  // it is rebuilt.
  s.view.thumbs.back().pixels.clear();
  s.view.markLayout();
  s.view.ensureLayout();
  // Keeps the index of the last tileset target, which must be the house one even though it has no
  // picture left.
  int32_t last = -1;
  for (uint32_t i = 0; i < s.view.targets.count; ++i) {
    if (s.view.targets.targets[i].data[0] == NewAssetView::kCodeTileset) last = static_cast<int32_t>(i);
  }
  ASSERT_GE(last, 0);
  EXPECT_EQ(s.view.targets.targets[last].id, targetId("newAsset.tileset.tavlo"));
  EXPECT_STREQ(s.view.targets.text(s.view.targets.targets[last].value), "40 tiles \u00B7 Pixel, PICO-8");
  EXPECT_STREQ(s.view.targets.text(s.target("newAsset.tileset.a")->value), "1 tile");
  EXPECT_EQ(s.view.pixels(102), nullptr);
  const std::vector<std::string> headings = s.texts(NewAssetView::kItemGroupHeading);
  EXPECT_EQ(headings, (std::vector<std::string>{"In this project", "pack", "From Tavlo"}));
}

TEST(NewAssetLayout, CardOrWholeViewBySize) {
  // The second case is the smallest view that gets a card. One unit less in width or in height, as
  // in the last two cases, fills the whole view.
  const struct {
    float w, h;
    bool card;
  } cases[] = {{500, 400, false}, {544, 420, true}, {543, 700, false}, {800, 419, false}};
  for (const auto& c : cases) {
    Sheet s(c.w, c.h);
    s.view.begin("script");
    s.view.buildFrame(0);
    EXPECT_EQ(s.view.card, c.card) << c.w << " x " << c.h;
    if (!c.card) {
      EXPECT_EQ(s.view.sheet[2] - s.view.sheet[0], c.w);
      EXPECT_EQ(s.view.sheet[3], c.h);
    } else {
      EXPECT_EQ(s.view.sheet[2] - s.view.sheet[0], 480);
      // The card leaves 64 units of the height free: 420 gives a card 356 high.
      EXPECT_EQ(s.view.sheet[3] - s.view.sheet[1], c.h - 64);
    }
  }
}

TEST(NewAssetLayout, TilesAndThumbnailsFitTheContentWidth) {
  Sheet card;
  setPicture(card.session, "a.png", 16, 16);
  card.view.begin("tilemap");
  card.view.ensureLayout();
  EXPECT_EQ(card.view.contentWidth, 440);
  const Target* tile = card.target("newAsset.type.script");
  EXPECT_EQ(tile->x1 - tile->x0, 140);
  // Five thumbnails of 81 with four gaps of 8 take 437 of the 440 units; widths are rounded down
  // from 81.6.
  EXPECT_EQ(card.view.thumbColumns, 5u);
  EXPECT_EQ(card.view.thumbWidth, 81);
  EXPECT_EQ(card.view.thumbPictureHeight, 58);
  const Target* house = card.target("newAsset.tileset.tavlo");
  // The house thumbnail spans two columns and the gap between them, 170 units.
  EXPECT_EQ(house->x1 - house->x0, 2 * 81 + 8);

  // Wide enough for a card but under 420 high, so the view is filled. Seven columns of 121 and six
  // gaps of 8 then take 895 of the 900 units.
  Sheet wide(940, 400);
  wide.view.begin("tilemap");
  wide.view.ensureLayout();
  EXPECT_FALSE(wide.view.card);
  EXPECT_EQ(wide.view.contentWidth, 900);
  EXPECT_EQ(wide.view.thumbColumns, 7u);
  EXPECT_EQ(wide.view.thumbWidth, 121);
}

}  // namespace
}  // namespace tvu
