// The sprite document's files: sidecar texts written exactly, ids assigned,
// rows and references read forgivingly, sidecars the engine's reader reads
// back, replacement from outside as one undoable step, and settings.
#include "editor/pixel/sprite_doc.h"

#include <gtest/gtest.h>

#include <string>

#include "editor/pixel/tests/sprite_fixture.h"

namespace tvu::pixel {
namespace {

using testing::kBlue;
using testing::kRed;
using testing::pngOf;

bool loadText(SpriteDoc& doc, const std::vector<uint8_t>& png, const std::string& meta) {
  return doc.load(png.data(), png.size(), meta.data(), meta.size());
}

// A 2 x 1 sidecar layer object with the given extra keys.
std::string layer(const std::string& name, const std::string& extra = "") {
  // The extra text brings its own leading comma and goes between the name and the pixels. That is
  // also the order metaJson writes, which matters because the cases compare texts exactly. The
  // single row is one red and one blue pixel of eight hex digits each.
  return "{\"name\":\"" + name + "\"" + extra + ",\"pixels\":[\"ff0000ff0000ffff\"]}";
}

// The uids come in the order of the layer list, so a test can check both which ids were given and
// to which layer.
std::vector<uint32_t> uidsOf(const SpriteDoc& doc) {
  std::vector<uint32_t> uids;
  for (const Layer& l : doc.image.layers) uids.push_back(l.uid);
  return uids;
}

TEST(SpriteDocFiles, SidecarsWrittenBack) {
  struct Case {
    const char* what;
    std::string read;
    std::string written;
  };
  const std::string a = layer("a");
  const std::string b = layer("b");
  // Ids 1 and 2 match the layers' positions and are left out of the text; 2 and 3 do not and are
  // written. A written id stands after the pixels, unlike in the text read, which is why the
  // expected text cuts off the closing brace and appends it again.
  const Case cases[] = {
      {"defaults", "", "{}"},
      {"unknown key kept with its spaces", R"({"gridSize":16,"foo":[1, 2]})", R"({"gridSize":16,"foo":[1, 2]})"},
      {"present key at its default", R"({"gridSize":8})", R"({"gridSize":8})"},
      {"uids 1 and 2", "{\"layers\":[" + a + "," + b + "]}", "{\"layers\":[" + a + "," + b + "]}"},
      {"uids 2 and 3", "{\"layers\":[" + layer("a", ",\"id\":2") + "," + layer("b", ",\"id\":3") + "]}",
       "{\"layers\":[" + layer("a") .substr(0, layer("a").size() - 1) + ",\"id\":2}," +
           layer("b").substr(0, layer("b").size() - 1) + ",\"id\":3}]}"},
      {"hidden at half", "{\"layers\":[" + a + "," + layer("h", ",\"visible\":false,\"opacity\":0.5") + "]}",
       "{\"layers\":[" + a + "," + layer("h", ",\"visible\":false,\"opacity\":0.5") + "]}"},
      {"opacity 0.9995 is full", "{\"layers\":[" + a + "," + layer("o", ",\"opacity\":0.9995") + "]}",
       "{\"layers\":[" + a + "," + layer("o") + "]}"},
      {"missing reference", R"({"reference":{"cell":[1,1],"layer":9},"palette":"nes"})", R"({"palette":"nes"})"},
      {"a single plain layer", "{\"layers\":[" + layer("Background") + "]}", "{}"},
      {"a single renamed layer", "{\"layers\":[" + a + "]}", "{\"layers\":[" + a + "]}"},
      {"a malformed unknown value is not carried", R"({"foo":tru,"palette":"nes"})", R"({"palette":"nes"})"},
      {"escapes", R"({"palette":"a/b\"c"})", R"({"palette":"a\/b\"c"})"},
  };
  const std::vector<uint8_t> png = pngOf(2, 1, kRed);
  for (const Case& c : cases) {
    // A new document for each case, so an unknown key or setting read in one cannot show up in the
    // text of the next.
    SpriteDoc doc;
    ASSERT_TRUE(loadText(doc, png, c.read)) << c.what;
    EXPECT_EQ(doc.metaJson(), c.written) << c.what;
  }
  // A document that was never loaded writes nothing at grid size 8. Away from 8 it writes the size
  // and gridEnabled with it, whereas the loaded text with size 16 above came back without that
  // key.
  SpriteDoc fresh;
  fresh.gridSize = 8;
  EXPECT_EQ(fresh.metaJson(), "{}");
  fresh.gridSize = 16;
  EXPECT_EQ(fresh.metaJson(), R"({"gridSize":16,"gridEnabled":false})");
}

TEST(SpriteDocFiles, IdsAreAssignedInTwoPasses) {
  // Usable ids are kept first, then the other layers get the first free number counting up from
  // their own position. In "5, 5" the second layer loses the duplicate and takes 2. In "70000, 1"
  // the first layer would take 1, but the second already holds it, so it gets 2; a single pass
  // would have missed that.
  const std::pair<std::string, std::vector<uint32_t>> cases[] = {
      {"0, 0", {1, 2}}, {"5, 5", {5, 2}}, {"2, 0", {2, 3}}, {"70000, 1", {2, 1}}};
  for (const auto& [ids, uids] : cases) {
    const size_t comma = ids.find(',');
    const std::string meta = "{\"layers\":[" + layer("a", ",\"id\":" + ids.substr(0, comma)) + "," +
                             layer("b", ",\"id\":" + ids.substr(comma + 2)) + "]}";
    SpriteDoc doc;
    ASSERT_TRUE(loadText(doc, pngOf(2, 1, kRed), meta));
    EXPECT_EQ(uidsOf(doc), uids) << ids;
    // The next id lies above the highest one in use, so a layer added later cannot collide with a
    // loaded one.
    EXPECT_EQ(doc.image.nextUid, static_cast<int32_t>(std::max(uids[0], uids[1]) + 1)) << ids;
  }
  // The reference follows a layer whose id was too large to keep.
  SpriteDoc doc;
  // The reference names the id as it stands in the file. It has to be matched to its layer by that
  // number, since the layer itself ends up with a different uid.
  ASSERT_TRUE(loadText(doc, pngOf(2, 1, kRed),
                       "{\"reference\":{\"cell\":[1,-1],\"layer\":70000},\"layers\":[" +
                           layer("r", ",\"id\":70000") + "," + layer("d") + "]}"));
  EXPECT_EQ(doc.referenceLayer, uidsOf(doc)[0]);
  EXPECT_EQ(doc.referenceCellWidth, 0);  // either side negative: both 0
  EXPECT_EQ(doc.referenceIndex(), 0);
}

TEST(SpriteDocFiles, RowsAreReadOnlyWhenWhole) {
  SpriteDoc doc;
  // A row of two pixels needs 16 hex digits. The first has 15 and is dropped as a whole, not read
  // as far as it goes; the second has 16, in either case of letters. Layer b has no pixels key and
  // comes out clear, at the picture's full size.
  ASSERT_TRUE(loadText(doc, pngOf(2, 2, kRed),
                       R"({"layers":[{"name":"a","pixels":["FF0000FF0000ffF","0000ffffzz0000ff"]},{"name":"b"}]})"));
  const std::vector<uint32_t>& words = *doc.image.layers[0].pixels;
  EXPECT_EQ(words, (std::vector<uint32_t>{0, 0, kBlue, 0x000000FFu}));  // short row clear; 'z' reads as 0
  EXPECT_EQ(*doc.image.layers[1].pixels, (std::vector<uint32_t>(4, 0)));
}

TEST(SpriteDocFiles, AHiddenSingleLayerKeepsItsPixelsInTheSidecar) {
  SpriteDoc doc;
  ASSERT_TRUE(loadText(doc, pngOf(2, 1, kRed), ""));
  // A lone visible layer can leave its words to the PNG, but a hidden one cannot rely on the
  // picture to carry them. The sidecar has to list the layer, or loading both files again would
  // lose the drawing.
  doc.image.layers[0].visible = false;
  const std::vector<uint8_t> png = doc.png();
  const std::string meta = doc.metaJson();
  EXPECT_NE(meta.find("\"layers\":[{\"name\":\"Background\",\"visible\":false"), std::string::npos) << meta;
  SpriteDoc again;
  ASSERT_TRUE(loadText(again, png, meta));
  ASSERT_EQ(again.image.layers.size(), 1u);
  EXPECT_FALSE(again.image.layers[0].visible);
  EXPECT_EQ(*again.image.layers[0].pixels, (std::vector<uint32_t>{kRed, kRed}));

  // A plain single layer's words go out unchanged, half-transparent ones too.
  SpriteDoc plain;
  // The low byte is alpha, here 0x11 = 17 of 255. Passing through premultiplied colour would not
  // bring the word back: 0x80 = 128 becomes 8.5, rounded 9, and 9 × 255 / 17 = 135. The exact
  // comparison below therefore shows that the words are not converted on the way.
  ASSERT_TRUE(loadText(plain, pngOf(2, 1, 0x80402011u), ""));
  const std::vector<uint8_t> out = plain.png();
  Pixels decoded;
  int32_t width = 0;
  int32_t height = 0;
  ASSERT_TRUE(decodePng(out.data(), out.size(), &decoded, &width, &height));
  EXPECT_EQ(*decoded, (std::vector<uint32_t>{0x80402011u, 0x80402011u}));
}

TEST(SpriteDocFiles, WrittenSidecarsReadBackThroughTheEnginesReader) {
  SpriteDoc doc;
  // An empty pixel list still gives layer a its full 4 x 2 words, all clear, so word 5 can be
  // written straight after loading.
  ASSERT_TRUE(loadText(doc, pngOf(4, 2, kRed),
                       R"({"gridSize":2,"gridSubdivisions":3,"animations":[{"name":"walk","fps":9.7,"tiles":[0,3,65535]}],)"
                       R"("layers":[{"name":"a","pixels":[]},{"name":"b","locked":true}]})"));
  (*doc.image.layers[0].pixels)[5] = kBlue;
  const std::string meta = doc.metaJson();
  JsonCursor cursor = JsonCursor::over(meta);
  const SpriteMetadata read = readSpriteMetadata(cursor);
  EXPECT_EQ(read.gridSize, 2);
  EXPECT_EQ(read.gridSubdivisions, 3);
  ASSERT_EQ(read.animations.size(), 1u);
  EXPECT_EQ(read.animations[0].name, "walk");
  // The fraction of 9.7 is cut off, not rounded up to 10.
  EXPECT_EQ(read.animations[0].fps, 9.0f);
  EXPECT_EQ(read.animations[0].tiles, (std::vector<int16_t>{0, 3, -1}));  // 65535 in 16 bits
  ASSERT_EQ(read.layers.size(), 2u);
  EXPECT_TRUE(read.layers[1].locked);
  // Word 5 of a picture four wide is the second pixel of the second row, so blue appears after the
  // first eight digits there. Rows are written out in full, 32 digits for four pixels, even when
  // they are clear.
  EXPECT_EQ(read.layers[0].pixels, (std::vector<std::string>{"00000000000000000000000000000000",
                                                             "000000000000ffff0000000000000000"}));
  // The document itself keeps 65535 as a frame number; it turns into -1 only in the 16-bit list of
  // the engine's reader.
  EXPECT_EQ(doc.clips[0].frames, (std::vector<int32_t>{0, 3, 65535}));
}

class SpriteDocReplace : public ::testing::Test {
 protected:
  // Two layers and two clips, all without ids in the text. They are numbered from their positions,
  // so the clips are 1 and 2, the ids that the reordering test refers to.
  void SetUp() override {
    ASSERT_TRUE(loadText(doc, pngOf(2, 1, kRed),
                         "{\"layers\":[" + layer("a") + "," + layer("b") + "],\"animations\":[" +
                             R"({"name":"one","fps":4,"tiles":[0]},{"name":"two","fps":4,"tiles":[1]}]})"));
  }
  bool replaceWith(const std::vector<uint8_t>& png, const std::string& meta) {
    return doc.replace(png.data(), png.size(), meta.data(), meta.size());
  }
  SpriteDoc doc;
};

TEST_F(SpriteDocReplace, ItsOwnFilesChangeNothing) {
  const uint32_t generation = doc.generation;
  const std::vector<uint8_t> png = doc.png();
  // The call succeeds but finds no difference, so there is no undo step and the generation stands
  // still. A document reading back what it just saved must not fill its own undo list.
  EXPECT_TRUE(replaceWith(png, doc.metaJson()));
  EXPECT_TRUE(doc.undo.undoSteps.empty());
  EXPECT_EQ(doc.generation, generation);
  // Bytes that are no PNG are refused before anything is changed: both layers are still there.
  EXPECT_FALSE(replaceWith({1, 2, 3}, "{}"));
  EXPECT_EQ(doc.image.layers.size(), 2u);
}

TEST_F(SpriteDocReplace, ReorderedClipsAreRemovedAndAddedInOneStep) {
  // Same clips with the same ids, in the other order. A changed order has no operation of its own;
  // it is recorded as both clips removed and both added again.
  const std::string swapped = "{\"layers\":[" + layer("a") + "," + layer("b") + "],\"animations\":[" +
                              R"({"name":"two","fps":4,"tiles":[1],"id":2},{"name":"one","fps":4,"tiles":[0],"id":1}]})";
  const uint32_t generation = doc.generation;
  ASSERT_TRUE(replaceWith(doc.png(), swapped));
  // Four operations, yet the generation moves once and one undo takes them all back, including the
  // order.
  EXPECT_EQ(doc.generation, generation + 1);
  ASSERT_EQ(doc.undo.undoSteps.size(), 1u);
  std::vector<uint8_t> kinds;
  for (const SpriteOp& op : doc.undo.undoSteps[0].ops) kinds.push_back(op.kind);
  EXPECT_EQ(kinds, (std::vector<uint8_t>{kOpRemoveClip, kOpRemoveClip, kOpAddClip, kOpAddClip}));
  EXPECT_EQ(doc.clips[0].name, "two");
  doc.undoStep();
  ASSERT_EQ(doc.clips.size(), 2u);
  EXPECT_EQ(doc.clips[0].name, "one");
  EXPECT_EQ(doc.clips[1].name, "two");
  doc.redoStep();
  EXPECT_EQ(doc.clips[0].name, "two");
}

TEST_F(SpriteDocReplace, OutsidePixelsAndReferenceAreOneUndoableStep) {
  // The first eight digits of layer a turn from red to green. The PNG passed along is still the
  // old picture, so the new word can come from the sidecar alone: with several layers its rows
  // count, not the image.
  const std::string meta = "{\"reference\":{\"cell\":[2,1],\"layer\":1},\"layers\":[" +
                           layer("a").replace(layer("a").find("ff0000ff"), 8, "00ff00ff") + "," + layer("b") +
                           "],\"animations\":[" +
                           R"({"name":"one","fps":4,"tiles":[0]},{"name":"two","fps":4,"tiles":[1]}]})";
  ASSERT_TRUE(replaceWith(doc.png(), meta));
  EXPECT_EQ((*doc.image.layers[0].pixels)[0], 0x00FF00FFu);
  EXPECT_EQ(doc.referenceLayer, 1u);
  // One undo brings back both the pixels and the reference, because a replacement is a single step
  // whatever it touched.
  doc.undoStep();
  EXPECT_EQ((*doc.image.layers[0].pixels)[0], kRed);
  EXPECT_EQ(doc.referenceLayer, 0u);
}

TEST(SpriteDocSettings, SetMetaAndUndoRespectTheirRules) {
  SpriteDoc doc;
  const uint32_t generation = doc.generation;
  // Settings arrive as text. These two values change nothing, so the generation must not move; the
  // 4 below does move it.
  doc.setMeta(kSettingGridSize, "0");
  doc.setMeta(kSettingGridSubdivisions, "1");
  EXPECT_EQ(doc.generation, generation);
  doc.setMeta(kSettingGridSize, "4");
  EXPECT_EQ(doc.gridSize, 4);
  EXPECT_EQ(doc.generation, generation + 1);
  // Text that is no reference leaves the document without one: 0 is the uid no layer gets.
  doc.setMeta(kSettingReference, "oops");
  EXPECT_EQ(doc.referenceLayer, 0u);

  doc.beginEdit();
  // The tile has to be saved before the word is written, since undo puts back what was saved. Word
  // 17 is pixel (1, 1) of a picture 16 wide.
  doc.undo.save(doc.image, doc.image.layers[0].uid, 1, 1);
  (*doc.image.layers[0].pixels)[17] = kRed;
  doc.endEdit();
  ASSERT_EQ(doc.undo.undoSteps.size(), 1u);
  doc.beginEdit();
  doc.undoStep();  // nothing while a drag is under way
  EXPECT_EQ((*doc.image.layers[0].pixels)[17], kRed);
  // Cancelling closes the open edit and leaves the finished step in the list, so the next undo
  // works again.
  doc.cancelEdit();
  doc.undoStep();
  EXPECT_EQ((*doc.image.layers[0].pixels)[17], 0u);
}

TEST(SpriteDocFiles, TheGamePictureShowsTheReferenceWhereNothingIsDrawn) {
  SpriteDoc doc;
  // Layer "ref" is red in both pixels and "drawing" has blue in the first and nothing in the
  // second. The picture therefore shows blue, then the red from beneath.
  ASSERT_TRUE(loadText(doc, pngOf(2, 1, kRed),
                       R"({"reference":{"cell":[1,1],"layer":1},"layers":[{"name":"ref","opacity":0.25,"locked":true,)"
                       R"("pixels":["ff0000ffff0000ff"]},{"name":"drawing","pixels":["0000ffff00000000"]}]})"));
  ASSERT_EQ(doc.referenceIndex(), 0);
  const std::vector<uint8_t> png = doc.png();
  Pixels words;
  int32_t width = 0;
  int32_t height = 0;
  ASSERT_TRUE(decodePng(png.data(), png.size(), &words, &width, &height));
  EXPECT_EQ(*words, (std::vector<uint32_t>{kBlue, kRed}));  // the reference at its stored words, not at 0.25
  // The picture has the two layers merged, so the sidecar must go on naming the reference for the
  // next load.
  EXPECT_NE(doc.metaJson().find(R"("reference":{"cell":[1,1],"layer":1})"), std::string::npos);
}

TEST(SpriteDocFiles, CellRevisionsMoveWhereThePixelsChanged) {
  SpriteDoc doc;  // 16 x 16 at grid 8: four cells
  ASSERT_EQ(doc.cellRevs.size(), 4u);
  // The revisions are copied first because the test compares how far they move, whatever number
  // they start from.
  const std::vector<int32_t> before = doc.cellRevs;
  doc.beginEdit();
  doc.undo.save(doc.image, doc.image.layers[0].uid, 12, 3);
  (*doc.image.layers[0].pixels)[3 * 16 + 12] = kRed;
  // Writing into the pixel vector goes past the document, so the changed area has to be reported
  // by hand. The rectangle excludes its right and bottom sides and covers just pixel (12, 3). With
  // cells of 8 that is column 1, row 0: cell 1 of four.
  doc.image.touch({12, 3, 13, 4});
  doc.endEdit();
  EXPECT_EQ(doc.cellRevs, (std::vector<int32_t>{before[0], before[1] + 1, before[2], before[3]}));
  EXPECT_EQ(doc.image.composited(12, 3), kRed);
}

TEST(SpriteDocFiles, ManyLayersLoadWithinTheWordBudget) {
  std::string meta = "{\"layers\":[";
  // An empty object still counts as a layer of 1024 × 1024 words, about 4 MB. A thousand of them,
  // from a few kilobytes of text, would need some 4 GB.
  for (int i = 0; i < 1000; ++i) meta += i ? ",{}" : "{}";
  meta += "]}";
  SpriteDoc doc;
  ASSERT_TRUE(loadText(doc, pngOf(1024, 1024, kRed), meta));
  // Loading succeeds and keeps as many layers as the word budget holds; the rest are dropped.
  EXPECT_EQ(doc.image.layers.size(), kMaxLayerWords / (1024 * 1024));
  EXPECT_EQ(doc.image.composite.size(), 1024u * 1024u);
}

}  // namespace
}  // namespace tvu::pixel
