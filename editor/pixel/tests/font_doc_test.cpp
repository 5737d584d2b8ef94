// The font document: ".font.json" read forgivingly through the engine's reader,
// written back in the platform form, the atlas PNG kept byte for byte while
// unedited, and compare-and-set edits with their undo history.
#include "editor/pixel/font_doc.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/pixel/tests/font_view_fixture.h"
#include "formats/font_data.h"
#include "test-support/png_writer.h"

namespace tvu::font {
namespace {

using testing::kWhite;

bool loadJson(FontDoc& doc, const std::string& json, const std::vector<uint8_t>& png = {}) {
  // An empty vector is passed on as a null pointer, which load takes as no atlas picture.
  return doc.load(json.data(), json.size(), png.empty() ? nullptr : png.data(), png.size(), nullptr, 0, nullptr);
}

std::vector<uint8_t> pngOf(int32_t width, int32_t height, uint32_t colour) {
  // The cast comes before the multiplication so that the product is worked out in size_t and not
  // in 32 bits.
  const std::vector<uint32_t> words(static_cast<size_t>(width) * height, colour);
  return pixel::encodePng(words.data(), width, height);
}

// A load that returns false still leaves a complete document of defaults, with a blank atlas of
// 128 by 128 and no glyphs. Both failing loads run on the same document, so the second must not
// disturb those defaults either.
TEST(FontDocFiles, DefaultsWithoutJson) {
  FontDoc doc;
  EXPECT_FALSE(doc.load(nullptr, 0, nullptr, 0, nullptr, 0, nullptr));
  EXPECT_FALSE(loadJson(doc, "[1, 2]"));
  const FontState& s = doc.state;
  EXPECT_EQ(s.name, "_default");
  EXPECT_EQ(s.source, "builtin");
  EXPECT_EQ(s.sourceType, "builtin");
  EXPECT_EQ(s.characters, std::vector<std::string>{"ascii"});
  EXPECT_EQ(s.size, 8);
  EXPECT_EQ(s.lineHeight, 10);
  EXPECT_EQ(s.baseline, 8);
  EXPECT_EQ(s.imageWidth, 128);
  EXPECT_EQ(s.imageHeight, 128);
  ASSERT_TRUE(s.pixels);
  EXPECT_EQ(s.pixels->size(), 128u * 128u);
  EXPECT_EQ(std::count(s.pixels->begin(), s.pixels->end(), 0u), 128 * 128);
  EXPECT_TRUE(s.glyphs.empty());
}

// A setting that cannot be used falls back to its default without failing the load, so loadJson is
// true in each case.
TEST(FontDocFiles, SettingsRead) {
  struct Case {
    std::string json;
    std::vector<std::string> characters;
    std::string sourceType;
    std::string weight;
    int32_t size;
  };
  const std::vector<std::string> ascii{"ascii"};
  // Characters may be one string or a list; duplicates and non-strings drop out, and ascii is put
  // before latin_extended. Sizes are cut toward zero, so 9.9 gives 9 and -3.5 gives -3. When a key
  // comes twice the later one counts even if it is unusable: true and then "12" gives the default
  // 8, while 12 and then true gives 1.
  const Case cases[] = {
      {R"({"characters": "hangul"})", {"from_scripts"}, "builtin", "regular", 8},
      {R"({"characters": ["latin_extended", "ascii", "ascii", 7]})", {"ascii", "latin_extended"}, "builtin",
       "regular", 8},
      {R"({"characters": []})", ascii, "builtin", "regular", 8},
      {R"({"characters": "symbols"})", ascii, "builtin", "regular", 8},
      {R"({"source": "builtin"})", ascii, "builtin", "regular", 8},
      {R"({"source": "Some Sans"})", ascii, "system", "regular", 8},
      {R"({"source": "Some Sans", "sourceType": "custom"})", ascii, "custom", "regular", 8},
      {R"({"weight": "heavy", "size": 9.9})", ascii, "builtin", "regular", 9},
      {R"({"weight": "bold", "size": -3.5})", ascii, "builtin", "bold", -3},
      {R"({"size": true, "size": "12"})", ascii, "builtin", "regular", 8},
      {R"({"size": 12, "size": true})", ascii, "builtin", "regular", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    FontDoc doc;
    EXPECT_TRUE(loadJson(doc, c.json));
    EXPECT_EQ(doc.state.characters, c.characters);
    EXPECT_EQ(doc.state.sourceType, c.sourceType);
    EXPECT_EQ(doc.state.weight, c.weight);
    EXPECT_EQ(doc.state.size, c.size);
  }
}

// The stated atlas size and the size of the picture are kept as separate numbers. The picture sets
// imageWidth and the pixel bounds, while the text writes back the stated 64; the height was not
// stated, so 32 comes from the picture.
TEST(FontDocFiles, AtlasSizeStatedApartFromThePicture) {
  FontDoc doc;
  ASSERT_TRUE(loadJson(doc, R"({"atlasWidth": 64})", pngOf(128, 32, kWhite)));
  EXPECT_EQ(doc.state.imageWidth, 128);
  EXPECT_EQ(doc.state.imageHeight, 32);
  EXPECT_EQ(doc.pixel(127, 31), kWhite);
  EXPECT_NE(doc.json().find("\"atlasWidth\" : 64,"), std::string::npos);
  EXPECT_NE(doc.json().find("\"atlasHeight\" : 32,"), std::string::npos);

  // Without a picture the blank atlas is bounded, while the stated numbers are kept.
  ASSERT_TRUE(loadJson(doc, R"({"atlasWidth": 1000000, "atlasHeight": -5})"));
  EXPECT_EQ(doc.state.imageWidth, kMaxBlankAtlasSide);
  // A negative side becomes 0, so the atlas holds no words at all, and a read at 0, 0 has to
  // answer 0 instead of reaching into the empty vector.
  EXPECT_EQ(doc.state.imageHeight, 0);
  EXPECT_TRUE(doc.state.pixels->empty());
  EXPECT_EQ(doc.pixel(0, 0), 0u);
  EXPECT_NE(doc.json().find("\"atlasWidth\" : 1000000,"), std::string::npos);
}

TEST(FontDocFiles, TwoGlyphFontWrittenExactly) {
  FontDoc doc;
  // Glyph 66 comes first and leaves out y, xoff and yoff, so the expected text also proves the
  // sorting and the zeros filled in.
  ASSERT_TRUE(loadJson(doc, R"({"name": "Tiny", "glyphs": {"66": {"x": 8, "w": 5, "h": 7, "advance": 6},
      "65": {"x": 1, "y": 1, "w": 5, "h": 7, "xoff": 0, "yoff": 1, "advance": 6}}})"));
  const std::string expected = R"({
  "antialiasing" : false,
  "atlasHeight" : 128,
  "atlasWidth" : 128,
  "baseline" : 8,
  "characters" : [
    "ascii"
  ],
  "glyphs" : {
    "65" : {
      "advance" : 6,
      "h" : 7,
      "w" : 5,
      "x" : 1,
      "xoff" : 0,
      "y" : 1,
      "yoff" : 1
    },
    "66" : {
      "advance" : 6,
      "h" : 7,
      "w" : 5,
      "x" : 8,
      "xoff" : 0,
      "y" : 0,
      "yoff" : 0
    }
  },
  "lineHeight" : 10,
  "name" : "Tiny",
  "size" : 8,
  "slant" : "upright",
  "source" : "builtin",
  "sourceType" : "builtin",
  "weight" : "regular"
})";
  // Compared as a whole, so a change in key order, indentation, the spaces around the colons or a
  // trailing newline fails here.
  EXPECT_EQ(doc.json(), expected);
}

// Unknown keys survive at the top level but not inside a glyph, where tint is dropped. A
// sourceType of builtin also overrules the name given as source.
TEST(FontDocFiles, WriterKeepsUnknownTopLevelKeysAndOrdersGlyphs) {
  FontDoc doc;
  ASSERT_TRUE(loadJson(doc, R"({"extra": [1, "two"], "sourceType": "builtin", "source": "Other Sans",
      "glyphs": {"100": {"x": 1, "tint": 3}, "10": {"x": 2}, "9": {"x": 3}}})"));
  const std::string text = doc.json();
  EXPECT_NE(text.find("\"extra\" : [\n    1,\n    \"two\"\n  ],"), std::string::npos) << text;
  EXPECT_EQ(text.find("tint"), std::string::npos);
  EXPECT_NE(text.find("\"source\" : \"builtin\""), std::string::npos);
  EXPECT_EQ(text.find("Other Sans"), std::string::npos);
  // Glyphs are ordered as numbers; as strings, "10" and "100" would come before "9".
  const size_t nine = text.find("\"9\""), ten = text.find("\"10\""), hundred = text.find("\"100\"");
  // Checking the last position is enough. npos is the largest size_t, so once hundred is found,
  // the two comparisons below fail if either of the others is missing.
  ASSERT_NE(hundred, std::string::npos);
  EXPECT_LT(nine, ten);
  EXPECT_LT(ten, hundred);
}

// Guards the agreement between the document's writer and the engine's reader: the values go in
// through one and come out through the other. The negative xoff and the glyph past ASCII, 233, are
// there to be carried through unchanged.
TEST(FontDocFiles, EngineReaderReadsTheWrittenText) {
  FontDoc doc;
  ASSERT_TRUE(loadJson(doc, R"({"size": 12, "lineHeight": 14, "baseline": 11, "sourceType": "system",
      "source": "Sans", "glyphs": {"65": {"x": 3, "y": 4, "w": 5, "h": 6, "xoff": -1, "yoff": 2, "advance": 7},
      "233": {"x": 9, "w": 2, "h": 3, "advance": 4}}})"));
  const std::string text = doc.json();
  JsonCursor cursor = JsonCursor::over(text);
  const FontData read = readFontData(cursor);
  EXPECT_EQ(read.size, 12);
  EXPECT_EQ(read.lineHeight, 14);
  EXPECT_EQ(read.baseline, 11);
  EXPECT_EQ(read.source, "Sans");
  ASSERT_EQ(read.glyphs.size(), 2u);
  const FontData::Glyph& a = read.glyphs.at(65);
  EXPECT_EQ(a.x, 3);
  EXPECT_EQ(a.y, 4);
  EXPECT_EQ(a.w, 5);
  EXPECT_EQ(a.h, 6);
  EXPECT_EQ(a.xoff, -1);
  EXPECT_EQ(a.yoff, 2);
  EXPECT_EQ(a.advance, 7);
  EXPECT_EQ(read.glyphs.at(233).advance, 4);
  // And the document reads its own text back to the same state.
  FontDoc again;
  ASSERT_TRUE(loadJson(again, text));
  EXPECT_EQ(again.state.glyphs, doc.state.glyphs);
  EXPECT_EQ(again.json(), text);
}

// The first writing may tidy odd input, so it is not compared with the input. From the second
// writing on, the text and the hash must stay the same, or saving a file again and again would
// keep changing it.
TEST(FontDocFiles, WrittenTextSettles) {
  // The inputs cover escapes and control characters, a repeated key, a glyph key with a leading
  // zero, a number far beyond any integer type, settings of the wrong type, an empty key, and a
  // glyph key of 2 to the power 32, one past the largest unsigned 32-bit value.
  const std::string inputs[] = {
      "{\"name\": \"a\x01b\\u0041\\/\tc\"}",
      R"({"x": {"y": [1.5, "\u00e9", null]}, "x": 2, "glyphs": {"07": {"x": 1e300, "w": -2}}})",
      R"({"size": "big", "characters": 3, "antialiasing": 1, "name": 4})",
      "{\"weight\": \"bold\", \"glyphs\": {\"4294967296\": {}}, \"\": true}",
  };
  for (const std::string& input : inputs) {
    SCOPED_TRACE(input);
    FontDoc first;
    ASSERT_TRUE(loadJson(first, input));
    const std::string text = first.json();
    FontDoc second;
    ASSERT_TRUE(loadJson(second, text));
    const std::string settled = second.json();
    FontDoc third;
    ASSERT_TRUE(loadJson(third, settled));
    EXPECT_EQ(third.json(), settled);
    EXPECT_EQ(third.hash(), second.hash());
  }
}

TEST(FontDocFiles, UneditedAtlasKeepsItsBytes) {
  // Written by another encoder, so only the cache can give these exact bytes back.
  const std::vector<uint8_t> png = tavlo_test::solidPng(16, 8, kWhite);
  FontDoc doc;
  ASSERT_TRUE(doc.load("{}", 2, png.data(), png.size(), nullptr, 0, nullptr));
  EXPECT_EQ(doc.pngBytes(), png);
  EXPECT_EQ(doc.state.atlasWidth, 16);
  // Put straight into the state, outside the history, so that the pixel edit below has a glyph box
  // to work in.
  doc.state.glyphs[65] = {0, 0, 2, 2, 0, 0, 3};
  // Each pixel entry holds x and y within the glyph box, the word expected there and the word to
  // write. This one turns the white pixel at 1, 1 to 0.
  ASSERT_TRUE(doc.commit({Op{OpKind::pixels, 0, 65, {}, {}, 0, 0, {{1, 1, kWhite, 0}}, {}, {}}}));
  const std::vector<uint8_t> edited = doc.pngBytes();
  pixel::Pixels words;
  int32_t w = 0, h = 0;
  ASSERT_TRUE(pixel::decodePng(edited.data(), edited.size(), &words, &w, &h));
  // The rows are 16 words wide, so the pixel at 1, 1 is word 17. The edited atlas is compared by
  // its decoded pixels, as it has to be encoded anew.
  EXPECT_EQ((*words)[1 * 16 + 1], 0u);
  EXPECT_EQ((*words)[0], kWhite);
}

// The line height starts at 10, and 101 commits take it from 11 to 111. With 100 steps kept,
// undoing them all stops at 11 and not at 10.
TEST(FontDocHistory, UndoKeepsAHundredStepsAndCommitsEmptyRedo) {
  FontDoc doc;
  loadJson(doc, "{}");
  for (int32_t i = 0; i < 101; ++i) ASSERT_TRUE(doc.commit({doc.setNumber(kLineHeight, 11 + i)}));
  EXPECT_EQ(doc.state.lineHeight, 111);
  int undone = 0;
  while (doc.undo()) ++undone;
  EXPECT_EQ(undone, 100);
  EXPECT_EQ(doc.state.lineHeight, 11);  // the first step fell off the history
  ASSERT_TRUE(doc.redo());
  EXPECT_EQ(doc.state.lineHeight, 12);
  // A new commit made after an undo drops the steps that were waiting to be redone, so the redo
  // below finds nothing.
  ASSERT_TRUE(doc.commit({doc.setText(kWeight, "bold")}));
  EXPECT_FALSE(doc.redo());
  EXPECT_TRUE(doc.undo());
  EXPECT_EQ(doc.state.weight, "regular");
}

// An op carries the value it expects to find as well as the one it sets, and applies when the two
// agree. That is what lets undo run it backwards and what turns away an op made against an older
// state.
TEST(FontDocHistory, CompareAndSetOps) {
  FontDoc doc;
  ASSERT_TRUE(loadJson(doc, R"({"glyphs": {"65": {"x": 2, "y": 2, "w": 2, "h": 2, "advance": 3}}})"));
  // The glyph box starts at 2, 2 in the atlas, so the entries at 0, 0 and 1, 1 land on atlas
  // pixels 2, 2 and 3, 3.
  const Op paint{OpKind::pixels, 0, 65, {}, {}, 0, 0, {{0, 0, 0, kWhite}, {1, 1, 0, kWhite}}, {}, {}};
  // The snapshot shares its pixels with the document, so the commit has to copy the atlas before
  // painting; otherwise the old state would change as well.
  const SharedState before = doc.snapshot();
  ASSERT_TRUE(doc.commit({paint}));
  EXPECT_EQ(doc.pixel(2, 2), kWhite);
  EXPECT_EQ(doc.pixel(3, 3), kWhite);
  EXPECT_EQ((*before->pixels)[2 * 128 + 2], 0u);  // the snapshot's atlas was copied, not written

  // The same op again no longer matches its before words: nothing changes.
  const int32_t generation = doc.generation;
  EXPECT_FALSE(doc.commit({paint}));
  EXPECT_EQ(doc.generation, generation);
  EXPECT_EQ(doc.pixel(2, 2), kWhite);
  // The box is 2 wide, so x may be 0 or 1, and 2 is refused even though that pixel exists in the
  // atlas.
  EXPECT_FALSE(doc.apply(Op{OpKind::pixels, 0, 65, {}, {}, 0, 0, {{2, 0, 0, kWhite}}, {}, {}}));  // outside the box

  // A batch whose second op fails keeps the first as the step.
  const size_t steps = doc.undoStack.size();
  Op stale = doc.setNumber(kBaseline, 5);
  // setNumber fills in the current baseline, 8, as the old value. Changing it to 99 makes the
  // comparison fail.
  stale.oldValue = 99;
  // Commit returns true as long as something was applied, so the caller cannot tell from it that
  // the second op was left out.
  ASSERT_TRUE(doc.commit({doc.setGlyph(65, kAdvance, 9), stale}));
  EXPECT_EQ(doc.state.glyphs.at(65).advance, 9);
  EXPECT_EQ(doc.state.baseline, 8);
  ASSERT_EQ(doc.undoStack.size(), steps + 1);
  EXPECT_EQ(doc.undoStack.back().size(), 1u);

  // Undo runs newest first: this takes the advance back from 9 to 3, and the next one takes back
  // the paint.
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.state.glyphs.at(65).advance, 3);
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.pixel(2, 2), 0u);

  // Text settings: characters split at commas, antialiasing as words.
  ASSERT_TRUE(doc.commit({doc.setText(kCharacters, "ascii,,from_scripts"), doc.setText(kAntialiasing, "true")}));
  EXPECT_EQ(doc.charactersJoined(), "ascii,from_scripts");
  EXPECT_TRUE(doc.state.antialiasing);
  EXPECT_FALSE(doc.commit({doc.setText(kSize, "12")}));  // not a text setting
  EXPECT_FALSE(doc.commit({Op{}}));
}

// Replace compares the new files with the document before it touches the history. The same files
// succeed without adding a step, and unreadable text fails. Files that differ become one step,
// which undo takes back as a whole.
TEST(FontDocHistory, ReplaceIsOneStepWhenTheFilesDiffer) {
  const std::string json = R"({"name": "A"})";
  const std::vector<uint8_t> png = pngOf(8, 8, 0);
  FontDoc doc;
  ASSERT_TRUE(loadJson(doc, json, png));
  const uint64_t hash = doc.hash();
  EXPECT_TRUE(doc.replace(json.data(), json.size(), png.data(), png.size(), nullptr, 0, nullptr));
  EXPECT_TRUE(doc.undoStack.empty());
  EXPECT_FALSE(doc.replace("nope", 4, png.data(), png.size(), nullptr, 0, nullptr));

  const std::vector<uint8_t> other = pngOf(8, 8, kWhite);
  ASSERT_TRUE(doc.replace(json.data(), json.size(), other.data(), other.size(), nullptr, 0, nullptr));
  // A count of 1 also shows that the two earlier calls added no step.
  EXPECT_EQ(doc.undoStack.size(), 1u);
  EXPECT_EQ(doc.pixel(0, 0), kWhite);
  // The new picture's own bytes are kept along with its pixels, as after a load.
  EXPECT_EQ(doc.pngBytes(), other);
  ASSERT_TRUE(doc.undo());
  EXPECT_EQ(doc.pixel(0, 0), 0u);
  EXPECT_EQ(doc.hash(), hash);
}

// The bytes are the same in each document, so a difference in the hash can come from the extension
// alone. A null extension is taken as ttf and must hash like it.
TEST(FontDocHistory, HashFollowsTheSourceExtension) {
  const uint8_t file[] = {1, 2, 3};
  FontDoc ttf, otf;
  ttf.load("{}", 2, nullptr, 0, file, sizeof file, "ttf");
  otf.load("{}", 2, nullptr, 0, file, sizeof file, "otf");
  EXPECT_NE(ttf.hash(), otf.hash());
  FontDoc unnamed;
  unnamed.load("{}", 2, nullptr, 0, file, sizeof file, nullptr);
  EXPECT_EQ(unnamed.state.fileExt, "ttf");
  EXPECT_EQ(unnamed.hash(), ttf.hash());
}

}  // namespace
}  // namespace tvu::font
