// A picture, tilemap or font whose file does not read opens empty and
// read-only: its band says so (a picture's says why), no edit reaches the
// document (so nothing is saved over the file) until "Start Over"; and the
// Command chords of the pixel editors.
#include <gtest/gtest.h>

#include <string>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/pixel/document_files.h"
#include "editor/pixel/document_text.h"
#include "editor/pixel/tests/font_view_fixture.h"
#include "editor/pixel/tests/sprite_fixture.h"
#include "editor/pixel/tests/sprite_view_fixture.h"
#include "editor/pixel/tests/tilemap_view_fixture.h"

namespace tvu::pixel {
namespace {

using testing::atCell;
using testing::charKey;
using testing::mapText;
using testing::targetNamed;
using testing::tilemapView;

// A map's text cut off inside its cells: the rows and columns are there, the rest is not JSON.
std::string truncatedMap() {
  std::string text = mapText(8, 10);
  // The quoted key is 7 characters long, so the cut keeps it and the 5 characters after it, and
  // the text ends before the object closes.
  text.resize(text.find("\"cells\"") + 12);
  return text;
}

// The key list decides whether an object is the right kind. A non-empty object with none of the
// three keys counts as damaged although it is sound JSON, while {} fits. Text with nothing but
// white space gets an answer of its own, apart from damage.
TEST(DocumentText, TellsDamagedTextsFromOnesTheReaderCanStandFor) {
  struct Case {
    const char* name;
    std::string text;
    DocumentText expected;
  };
  const Case cases[] = {
      {"a whole map", mapText(2, 3), DocumentText::kFits},
      {"cut off", truncatedMap(), DocumentText::kDamaged},
      {"empty", "", DocumentText::kBlank},
      {"white space", " \n\t", DocumentText::kBlank},
      {"an empty object", "{}", DocumentText::kFits},
      {"an array", "[1, 2]", DocumentText::kDamaged},
      {"a string", "\"rows\"", DocumentText::kDamaged},
      {"not JSON", "rows: 4", DocumentText::kDamaged},
      {"a font description", R"({"name":"t","size":8,"glyphs":{}})", DocumentText::kDamaged},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(documentText(c.text, {"rows", "columns", "cells"}), c.expected) << c.name;
  }
}

// Takes one map through the damaged state from start to end: a load that fails, edits tried by
// mouse, by chord and through the C interface, then Start Over. The closing click on the same cell
// matters, since it shows that the earlier click was refused and did not merely miss.
TEST(DamagedTilemap, OpensEmptyAndReadOnlyUntilStartOver) {
  auto view = tilemapView(900, 700);
  // The handle takes the raw pointer while view stays the owner, so view has to outlive it.
  TVUViewHandle handle{view.get(), 0};
  const std::string text = truncatedMap();
  EXPECT_FALSE(tvu_view_set_tilemap(&handle, text.data(), text.size())) << "the host is told the map did not load";
  // The band is looked up among the targets of a built frame, so a frame comes before the lookup,
  // and another follows Start Over.
  view->buildFrame(1);
  ASSERT_TRUE(view->damaged);
  // The cut text was made for 8 rows, so 16 shows that no part of it was taken over.
  EXPECT_EQ(view->document.rows, 16) << "shown as the empty map";
  const Target* band = targetNamed(*view, "tilemap.damaged");
  ASSERT_NE(band, nullptr);
  EXPECT_NE(std::string(view->targets.text(band->label)).find("couldn't be read"), std::string::npos);
  EXPECT_GE(view->canvasArea[1], band->y1) << "the map starts below the band";

  // Taken before the first attempt, so the comparison below covers the click, the chords and the
  // command together.
  const uint32_t generation = tvu_view_document_generation(&handle);
  view->event(atCell(*view, TVU_EVENT_PRESS, 2, 2));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 2, 2));
  // True means that the view took the chord, not that the chord did anything: the selection stays
  // empty.
  EXPECT_TRUE(view->event(charKey('a', TVU_MOD_COMMAND)));
  EXPECT_TRUE(view->document.selection.empty()) << "no chord edits";
  EXPECT_FALSE(view->event(charKey('s', TVU_MOD_COMMAND))) << "the host's own chords go on to the host";
  // This route needs no key event, so the command has to be refused here as well as in the chord
  // handling.
  EXPECT_FALSE(tvu_view_pixel_command(&handle, TVU_PIXEL_SELECT_ALL));
  EXPECT_FALSE(view->document.cellAt(2, 2).filled);
  EXPECT_EQ(tvu_view_document_generation(&handle), generation);
  EXPECT_TRUE(editedDocumentFiles(*view, "level.tilemap").empty()) << "nothing to save over the file";
  EXPECT_TRUE(tvu_view_pixel_command(&handle, TVU_PIXEL_ZOOM_IN)) << "looking around is no edit";

  const Target* startOver = targetNamed(*view, "tilemap.damaged.startOver");
  ASSERT_NE(startOver, nullptr);
  EXPECT_TRUE(view->activate(*startOver, kActionPress));
  view->buildFrame(2);
  EXPECT_FALSE(view->damaged);
  EXPECT_EQ(targetNamed(*view, "tilemap.damaged"), nullptr);
  view->event(atCell(*view, TVU_EVENT_PRESS, 2, 2));
  view->event(atCell(*view, TVU_EVENT_RELEASE, 2, 2));
  EXPECT_TRUE(view->document.cellAt(2, 2).filled);
  EXPECT_FALSE(editedDocumentFiles(*view, "level.tilemap").empty());
}

// Replace and set differ on a bad text. Replace returns false, keeps the 4 by 5 map and leaves the
// view editable, while set, as in the test above, swaps in the empty map and marks the view
// damaged.
TEST(DamagedTilemap, AFileDamagedLaterLeavesTheShownMap) {
  auto view = testing::shownMap(4, 5);
  TVUViewHandle handle{view.get(), 0};
  const std::string text = truncatedMap();
  EXPECT_FALSE(tvu_view_replace_tilemap(&handle, text.data(), text.size()));
  EXPECT_EQ(view->document.rows, 4);
  EXPECT_EQ(view->document.columns, 5);
  EXPECT_FALSE(view->damaged);
  // A whole text through set shows that the failed replace left nothing behind that blocks a later
  // load.
  const std::string whole = mapText(6, 7);
  EXPECT_TRUE(tvu_view_set_tilemap(&handle, whole.data(), whole.size()));
  EXPECT_FALSE(view->damaged);
}

// The text here is a whole map, so it is turned away for its kind and not for being cut short.
TEST(DamagedFont, AnotherKindOfFileOpensReadOnlyUntilStartOver) {
  using namespace tvu::font::testing;
  ViewBox box = fontView();
  const std::string map = mapText(4, 4);
  // The null and zero arguments mean no atlas picture and no source font file, so the description
  // alone decides the result.
  EXPECT_FALSE(tvu_view_set_font(&box.handle, map.data(), map.size(), nullptr, 0, nullptr, 0, nullptr));
  font::FontView& v = *box.view;
  v.buildFrame(1);
  ASSERT_TRUE(v.damaged);
  ASSERT_NE(targetNamed(v, "font.damaged"), nullptr);
  EXPECT_TRUE(v.document.state.glyphs.empty());

  const uint64_t generation = v.document.generation;
  v.event(atPixel(v, TVU_EVENT_PRESS, 1, 1));
  v.event(atPixel(v, TVU_EVENT_RELEASE, 1, 1));
  // The result of this press is left unchecked: what counts is that the generation stays the same,
  // whether or not the button answers. After Start Over the same press must succeed.
  press(v, "font.smooth");
  EXPECT_EQ(v.document.generation, generation);
  EXPECT_TRUE(editedDocumentFiles(v, "hud.font.json").empty());

  ASSERT_TRUE(press(v, "font.damaged.startOver"));
  v.buildFrame(2);
  EXPECT_FALSE(v.damaged);
  EXPECT_EQ(targetNamed(v, "font.damaged"), nullptr);
  ASSERT_TRUE(press(v, "font.smooth"));
  EXPECT_NE(v.document.generation, generation) << "edits are taken again";

  const std::string description = fontJson({{65, font::GlyphInfo{0, 0, 4, 4, 0, 0, 5}}});
  EXPECT_TRUE(load(box, description, atlasPng(16)));
  EXPECT_FALSE(v.damaged) << "a description that reads is edited as ever";
}

// PNG bytes whose header says the picture is `width` pixels wide, with nothing after it.
std::vector<uint8_t> pngHeaderOnly(uint32_t width) {
  std::vector<uint8_t> png = testing::pngOf(4, 4);
  // A PNG opens with an 8-byte signature, then the 4-byte length and 4-byte type of its header
  // chunk, so the width sits at bytes 16 to 19 and the height at 20 to 23. Cutting at 24 keeps
  // both and drops the rest.
  png.resize(24);
  // The width is stored high byte first. For 9000, which is 0x2328, the shifts of 24, 16, 8 and 0
  // write 00, 00, 23 and 28 in hex.
  for (int i = 0; i < 4; ++i) png[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
  return png;
}

// Copies by the string's length, so zero bytes inside it are carried over.
std::vector<uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

TEST(DamagedSprite, APictureThatDoesNotReadSaysWhyAndTakesNoStroke) {
  std::vector<uint8_t> truncated = testing::pngOf(8, 8, testing::kBlue);
  // The first half still holds the PNG signature, so the reason given is damage and not a wrong
  // kind of file.
  truncated.resize(truncated.size() / 2);
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* why;
  };
  // The GIF, JPEG and WebP strings state their length because they hold zero bytes; without it the
  // GIF would stop at its first zero and shrink from 10 bytes to 7. The picture that is too wide
  // has no data behind its header, so the size has to be judged before the lack of data is.
  const Case cases[] = {
      {"empty", {}, "the file is empty"},
      {"a GIF", bytesOf(std::string("GIF89a\x10\0\x10\0", 10)), "it is a GIF image, not a PNG"},
      {"a JPEG", bytesOf(std::string("\xFF\xD8\xFF\xE0\0\x10JFIF", 10)), "it is a JPEG image, not a PNG"},
      {"a WebP", bytesOf(std::string("RIFF\x24\0\0\0WEBPVP8 ", 16)), "it is a WebP image, not a PNG"},
      {"cut short", truncated, "the PNG is damaged or cut short"},
      {"too wide", pngHeaderOnly(9000), "it is more than 8192 pixels a side"},
      {"text", bytesOf("not a picture"), "it is not a PNG image"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto view = testing::spriteView(900, 700);
    // A file of no bytes is told from no file by the pointer: a null pointer gives a blank picture
    // that can be drawn on, as the next test shows. An empty vector may return null from data(),
    // so this byte lends a real address to go with the length of 0.
    static const uint8_t kEmptyFile = 0;
    const uint8_t* bytes = c.bytes.empty() ? &kEmptyFile : c.bytes.data();
    EXPECT_FALSE(view->setImage(bytes, c.bytes.size(), nullptr, 0));
    view->build(1);
    ASSERT_TRUE(view->damaged);
    const Target* band = targetNamed(*view, "sprite.damaged");
    ASSERT_NE(band, nullptr);
    EXPECT_NE(std::string(view->targets.text(band->label)).find(c.why), std::string::npos)
        << view->targets.text(band->label);
    ASSERT_NE(targetNamed(*view, "sprite.damaged.startOver"), nullptr);

    const uint32_t generation = view->doc.generation;
    testing::click(*view, *targetNamed(*view, "sprite.canvas"));
    TVUViewHandle handle{view.get(), 0};
    EXPECT_FALSE(tvu_view_pixel_command(&handle, TVU_PIXEL_SELECT_ALL));
    EXPECT_FALSE(tvu_view_sprite_resize(&handle, 32, 32, 0, 0));
    const std::vector<uint8_t> rgba(4 * 4 * 4, 0xFF);
    EXPECT_FALSE(tvu_view_sprite_picture_pixels(&handle, "mine.png", rgba.data(), 4, 4));
    EXPECT_EQ(view->doc.generation, generation) << "no edit reaches the document";
    EXPECT_TRUE(editedDocumentFiles(*view, "hero.png").empty()) << "nothing to save over the file";
  }
}

// The damaged state ends in three ways here: by Start Over, by a replacement that reads, and by
// setting no picture at all.
TEST(DamagedSprite, StartOverOrAPictureThatReadsEndsIt) {
  auto view = testing::spriteView(900, 700);
  const std::vector<uint8_t> gif = bytesOf(std::string("GIF89a\x10\0\x10\0", 10));
  view->setImage(gif.data(), gif.size(), nullptr, 0);
  view->build(1);
  ASSERT_TRUE(view->damaged);
  ASSERT_TRUE(view->activate(*targetNamed(*view, "sprite.damaged.startOver"), kActionPress));
  view->build(2);
  EXPECT_FALSE(view->damaged);
  EXPECT_EQ(targetNamed(*view, "sprite.damaged"), nullptr);
  const uint32_t generation = view->doc.generation;
  testing::click(*view, *targetNamed(*view, "sprite.canvas"));
  EXPECT_NE(view->doc.generation, generation) << "the pencil draws again";

  // The flag is set by the load itself, so it can be checked without building a frame.
  view->setImage(gif.data(), gif.size(), nullptr, 0);
  ASSERT_TRUE(view->damaged);
  const std::vector<uint8_t> png = testing::pngOf(8, 8, testing::kRed);
  EXPECT_TRUE(view->replaceImage(png.data(), png.size(), nullptr, 0));
  EXPECT_FALSE(view->damaged) << "the file mended outside opens as ever";
  EXPECT_EQ(view->doc.image.composited(0, 0), testing::kRed);

  view->setImage(nullptr, 0, nullptr, 0);
  EXPECT_FALSE(view->damaged) << "a picture not made yet is drawn from blank";
}

// A chord gives a command number, or -1 when the view has none for it. Where the shifted meaning
// is not one the tilemap runs, the plain one can take its place: Command-Shift-C crops a sprite
// but copies in a map. Command-Shift-H has no such second meaning, as Command-H is no chord in
// either view, so the map answers -1.
TEST(PixelChords, OneTableServesEachViewWithTheCommandsItRuns) {
  auto sprite = testing::spriteView(800, 600);
  auto map = tilemapView(800, 600);
  struct Case {
    uint32_t key;
    uint32_t character;
    uint32_t modifiers;
    int32_t sprite;
    int32_t tilemap;
  };
  constexpr uint32_t kCmd = TVU_MOD_COMMAND;
  constexpr uint32_t kShift = TVU_MOD_SHIFT;
  const Case cases[] = {
      {TVU_KEY_CHARACTER, 'c', kCmd, TVU_PIXEL_COPY, TVU_PIXEL_COPY},
      {TVU_KEY_CHARACTER, 'C', kCmd | kShift, TVU_PIXEL_CROP_TO_SELECTION, TVU_PIXEL_COPY},
      {TVU_KEY_CHARACTER, 'V', kCmd | kShift, TVU_PIXEL_FLIP_VERTICAL, TVU_PIXEL_PASTE},
      {TVU_KEY_CHARACTER, 'h', kCmd, -1, -1},
      {TVU_KEY_CHARACTER, 'H', kCmd | kShift, TVU_PIXEL_FLIP_HORIZONTAL, -1},
      {TVU_KEY_CHARACTER, 'Z', kCmd | kShift, TVU_PIXEL_REDO, TVU_PIXEL_REDO},
      {TVU_KEY_CHARACTER, '=', kCmd, TVU_PIXEL_ZOOM_IN, TVU_PIXEL_ZOOM_IN},
      {TVU_KEY_CHARACTER, '[', kCmd, TVU_PIXEL_ROTATE_ANTICLOCKWISE, -1},
      {TVU_KEY_BACKSPACE, 0, kCmd, TVU_PIXEL_FILL_SELECTION, -1},
      {TVU_KEY_CHARACTER, 'c', 0, -1, -1},
  };
  for (const Case& c : cases) {
    const TVUEvent e = testing::keyEvent(c.key, c.character, c.modifiers);
    EXPECT_EQ(sprite->chordCommand(e), c.sprite) << static_cast<char>(c.character) << " " << c.modifiers;
    EXPECT_EQ(map->chordCommand(e), c.tilemap) << static_cast<char>(c.character) << " " << c.modifiers;
  }
}

}  // namespace
}  // namespace tvu::pixel
