// Sprite exports read back by independent decoders: PNGs with decodePng, GIFs
// with stb_image's GIF loader (frames, delays, transparency), plus the GIF
// encoder's exact bytes where they are fixed, availability and file names.
#include <gtest/gtest.h>
#include <stb/stb_image.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "editor/pixel/gif_encode.h"
#include "editor/pixel/sprite_export.h"
#include "editor/pixel/tests/sprite_fixture.h"

namespace tvu::pixel {
namespace {

using testing::blankDoc;
using testing::wordAt;
using testing::paintRect;
using testing::pngWords;

// A GIF decoded by stb_image: frames of RGBA words and each frame's delay in hundredths.
struct Decoded {
  // These defaults are also what a failed decode returns: size 0 and no frames.
  int32_t width = 0;
  int32_t height = 0;
  std::vector<std::vector<uint32_t>> frames;
  // Holds -1 for a frame when the decoder supplied no delays.
  std::vector<int32_t> delays;
};

// Copies stb_image's single block, where the frames follow one another at 4 bytes a pixel, into
// one vector per frame. On failure the result is empty, so callers check the number of frames
// before indexing.
Decoded decodeGif(const std::vector<uint8_t>& bytes) {
  Decoded d;
  int* delays = nullptr;
  int w = 0;
  int h = 0;
  int count = 0;
  int comp = 0;
  stbi_uc* rgba = stbi_load_gif_from_memory(bytes.data(), static_cast<int>(bytes.size()), &delays, &w, &h, &count,
                                            &comp, 4);
  if (rgba == nullptr) return d;
  d.width = w;
  d.height = h;
  const size_t words = static_cast<size_t>(w) * static_cast<size_t>(h);
  for (int f = 0; f < count; ++f) {
    std::vector<uint32_t> frame(words);
    for (size_t i = 0; i < words; ++i) {
      const stbi_uc* p = rgba + (static_cast<size_t>(f) * words + i) * 4;
      // Red goes into the top byte and alpha into the lowest, the same word layout the documents
      // use, so frames compare directly.
      const uint32_t word = (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
      // The colour behind a transparent pixel means nothing, so it is dropped and such pixels
      // compare equal to 0.
      frame[i] = p[3] == 0 ? 0 : word;
    }
    d.frames.push_back(frame);
    // stb_image reports milliseconds, while a GIF stores hundredths: 80 becomes 8.
    d.delays.push_back(delays ? delays[f] / 10 : -1);
  }
  stbi_image_free(rgba);
  // The delays are an allocation of their own, apart from the pixels, and free() accepts null if
  // there were none.
  std::free(delays);
  return d;
}

bool contains(const std::vector<uint8_t>& bytes, const std::string& text) {
  return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

// Offset of the first frame's LZW minimum code size: header 13, table, 19 of the loop block, 8, 10.
size_t codeSizeOffset(const std::vector<uint8_t>& gif) {
  // The low three bits of byte 10 hold the table's bit count less one, and an entry takes 3 bytes:
  // 0x80 gives 3 << 1 = 6 bytes, 0xF7 gives 3 << 8 = 768.
  const size_t table = size_t{3} << ((gif[10] & 7) + 1);
  // The 8 is the graphic control extension and the 10 the image descriptor. With a 2-entry table
  // the offset is 13 + 6 + 19 + 8 + 10 = 56. It holds only for files that carry the loop block.
  return 13 + table + 19 + 8 + 10;
}

TEST(GifEncode, FixedBytesOfSmallFrames) {
  const uint32_t red = 0xFF0000FFu;
  const uint32_t blue = 0x0000FFFFu;
  const std::vector<uint8_t> two = gifEncode({{red, blue, blue, red}}, 2, 2, 12);
  ASSERT_GT(two.size(), 40u);
  EXPECT_EQ(std::string(two.begin(), two.begin() + 6), "GIF89a");
  EXPECT_EQ(two[10], 0x80);  // one bit: a 2-entry table
  const std::vector<uint8_t> table(two.begin() + 13, two.begin() + 19);
  EXPECT_EQ(table, (std::vector<uint8_t>{0xFF, 0, 0, 0, 0, 0xFF}));
  const std::vector<uint8_t> loop(two.begin() + 19, two.begin() + 38);
  // After the eleven-character name comes a 3-byte block: the 1, then a 16-bit loop count of 0,
  // which means repeat for ever, and a closing zero.
  const std::vector<uint8_t> wantLoop = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E',
                                         '2',  '.',  '0',  3,   1,   0,   0,   0};
  EXPECT_EQ(loop, wantLoop);
  const size_t at = codeSizeOffset(two);
  // One bit is enough to index two colours, but GIF allows no minimum code size below 2.
  EXPECT_EQ(two[at], 2);             // m = max(2, n)
  // Byte at + 1 is the block length, so the codes start at at + 2. They are packed from the low
  // bit up, and the clear code is 1 << 2 = 4.
  EXPECT_EQ(two[at + 2] & 0x07, 4);  // the clear code in the first 3 bits
  EXPECT_EQ(two.back(), 0x3B);

  const std::vector<uint8_t> one = gifEncode({{red, red, red, red}}, 2, 2, 12);
  const size_t m = codeSizeOffset(one);
  ASSERT_EQ(one.size(), m + 1 + 4 + 1);
  // After the code size 2 and the block length 2, the bytes 0x84 0x51 read from the low bit as 4
  // (clear), 0, 6, 0 in 3 bits each, then the end code 5 in 4 bits. Code 6 is the first new entry,
  // red twice, used before the decoder has finished it, so 0, 6, 0 gives four pixels.
  EXPECT_EQ(std::vector<uint8_t>(one.begin() + m, one.end()), (std::vector<uint8_t>{2, 0x02, 0x84, 0x51, 0x00, 0x3B}));

  // 64 pixels of one colour: the data codes end on a byte edge just as the
  // table fills the code width, so the wider end code needs one more byte.
  const std::vector<uint8_t> edge = gifEncode({std::vector<uint32_t>(64, red)}, 8, 8, 12);
  const size_t e = codeSizeOffset(edge);
  // The runs grow 1, 2, 3 up to 10 and a last one of 9 completes 64, so there are 11 data codes.
  // The clear code and the first three take 3 bits, the other eight take 4, making 44 bits. A
  // 4-bit end code would fill six bytes exactly; the 5-bit one makes 49 bits and needs a seventh.
  ASSERT_EQ(edge.size(), e + 1 + 1 + 7 + 1 + 1);
  EXPECT_EQ(edge[e + 1], 7);
  EXPECT_EQ(edge[e + 8], 0x00);  // the end code's top bit, alone in its byte
}

TEST(GifEncode, RefusesEmptyAndOversizedInput) {
  EXPECT_TRUE(gifEncode({}, 2, 2, 12).empty());
  EXPECT_TRUE(gifEncode({{0}}, 0, 1, 12).empty());
  // The format stores each side in 16 bits, so 65535 is the largest. The frame has a single word,
  // so the refusal has to come before the pixels are read.
  EXPECT_TRUE(gifEncode({{0}}, 1, 65536, 12).empty());
}

// A GIF pixel is either there or not, so alpha 200 comes back as 255 and alpha 100 as nothing at
// all.
TEST(GifEncode, PixelsTransparencyAndDelaysComeBack) {
  const uint32_t half = 0x11223364u;   // alpha 100: transparent
  const uint32_t solid = 0x445566C8u;  // alpha 200: opaque
  const std::vector<std::vector<uint32_t>> frames = {{half, solid, 0xFF0000FFu, 0},
                                                     {solid, solid, half, 0x00FF00FFu}};
  const Decoded d = decodeGif(gifEncode(frames, 2, 2, 12));
  ASSERT_EQ(d.frames.size(), 2u);
  EXPECT_EQ(d.frames[0], (std::vector<uint32_t>{0, 0x445566FFu, 0xFF0000FFu, 0}));
  // Pixel 2 was red in the first frame and is transparent in this one. Getting 0 shows that the
  // earlier frame is cleared and does not show through.
  EXPECT_EQ(d.frames[1], (std::vector<uint32_t>{0x445566FFu, 0x445566FFu, 0, 0x00FF00FFu}));

  const struct {
    int32_t fps;
    int32_t delay;
  } rates[] = {{12, 8}, {30, 3}, {60, 2}, {100, 2}, {0, 100}, {1, 100}};
  for (const auto& r : rates) {
    const Decoded g = decodeGif(gifEncode({{0xFFFFFFFFu}, {0x000000FFu}}, 1, 1, r.fps));
    ASSERT_EQ(g.delays.size(), 2u) << r.fps;
    EXPECT_EQ(g.delays[0], r.delay) << r.fps;
    EXPECT_EQ(g.delays[1], r.delay) << r.fps;
  }
}

TEST(GifEncode, KeepsTheMostFrequentColoursAndMapsTheRestToTheNearest) {
  // 256 colours met twice, then 44 met once that lie 1 blue step from a kept one.
  std::vector<uint32_t> frame;
  // Kept colours have equal red and green and no blue. A dropped colour has the red and green of
  // kept(j * 5) with blue 1; j stops at 43, so the value reaches 215 and still fits a byte.
  const auto kept = [](uint32_t i) { return (i << 24) | (i << 16) | 0xFFu; };
  const auto dropped = [](uint32_t j) { return ((j * 5) << 24) | ((j * 5) << 16) | (1u << 8) | 0xFFu; };
  // The rare colours come first, so an encoder that filled its table in order of appearance would
  // keep them and fail.
  for (uint32_t j = 0; j < 44; ++j) frame.push_back(dropped(j));
  for (uint32_t i = 0; i < 256; ++i) frame.push_back(kept(i));
  for (uint32_t i = 0; i < 256; ++i) frame.push_back(kept(i));
  const std::vector<uint8_t> gif = gifEncode({frame}, 556, 1, 12);
  // The top bit says a colour table is present and the low three bits, 7, mean 256 entries. No
  // pixel is transparent, so the whole table is free for colours.
  EXPECT_EQ(gif[10], 0xF7);  // 8 bits, a 256-entry table
  const Decoded d = decodeGif(gif);
  ASSERT_EQ(d.frames.size(), 1u);
  // The nearest kept colour is one blue step away, while its neighbours differ by one in red,
  // green and blue, so there is no tie to break.
  for (uint32_t j = 0; j < 44; ++j) EXPECT_EQ(d.frames[0][j], kept(j * 5)) << j;
  for (uint32_t i = 0; i < 512; ++i) EXPECT_EQ(d.frames[0][44 + i], kept(i % 256)) << i;
}

TEST(GifEncode, LongAndOddLengthDataDecodes) {
  // Random frames exercise code widening up to 12 bits, the clear at code 4095
  // and the end code at every width a decoder may be at.
  std::mt19937 random(7);
  for (const int32_t colours : {2, 5, 200}) {
    for (int32_t side = 1; side <= 40; side += 3) {
      std::vector<uint32_t> frame(static_cast<size_t>(side) * static_cast<size_t>(side));
      // The product is taken before the shift. The largest, 199 * 0x010203, stays below 2^24, so
      // no red bits are lost and different indices stay different colours.
      for (uint32_t& w : frame) w = ((random() % static_cast<uint32_t>(colours)) * 0x010203u << 8) | 0xFFu;
      const Decoded d = decodeGif(gifEncode({frame, frame}, side, side, 12));
      ASSERT_EQ(d.frames.size(), 2u) << colours << " " << side;
      EXPECT_EQ(d.frames[0], frame) << colours << " " << side;
      // The same frame is sent twice to show that the second one starts from a fresh code table.
      EXPECT_EQ(d.frames[1], frame) << colours << " " << side;
    }
  }
  std::vector<uint32_t> big(256u * 256u);
  // Only red varies, which gives at most 256 opaque colours. They fit the table exactly, so the
  // picture must come back unchanged.
  for (uint32_t& w : big) w = ((random() % 256u) << 24) | 0x8080FFu;
  // at(0) throws if the decode failed, where an index would read past an empty vector.
  EXPECT_EQ(decodeGif(gifEncode({big}, 256, 256, 12)).frames.at(0), big);
}

// A 32 x 16 picture on an 8-pixel grid whose cells 0..7 each hold their own colour,
// with one pixel of another colour at each cell's top left.
SpriteDoc cellsDoc() {
  SpriteDoc doc = blankDoc(32, 16);
  // The grid is set before tileRect() is asked, as the cell rectangles follow from it: 4 across
  // and 2 down.
  doc.gridSize = 8;
  for (int32_t cell = 0; cell < 8; ++cell) {
    const IRect r = doc.tileRect(cell);
    // The cell number goes into the red byte, so cell 3 is 0x132030FF. The white pixel has to be
    // painted after this, or the fill would cover it.
    paintRect(doc, r.x0, r.y0, r.x1, r.y1, 0x10203000u + static_cast<uint32_t>(cell) * 0x01000000u + 0xFF);
    paintRect(doc, r.x0, r.y0, r.x0 + 1, r.y0 + 1, 0xFFFFFFFFu);
  }
  return doc;
}

// Gives the expected word of an exported cell from the composite. The row length 32 is fixed, so
// it suits cellsDoc() but no other width: x 1, y 1 of cell 1 is word 1 * 32 + 9 = 41.
uint32_t cellWord(const SpriteDoc& doc, int32_t cell, int32_t x, int32_t y) {
  const IRect r = doc.tileRect(cell);
  return doc.image.composite[static_cast<size_t>(r.y0 + y) * 32 + static_cast<size_t>(r.x0 + x)];
}

// The id is taken before the push and the index after it, so the first clip has id 1 and index 0.
// The new clip becomes current, starting at frame 0.
void addClip(SpriteDoc* doc, const char* name, std::vector<int32_t> frames, int32_t fps = 12) {
  doc->clips.push_back(Clip{static_cast<uint32_t>(doc->clips.size() + 1), name, fps, std::move(frames)});
  doc->currentClip = static_cast<int32_t>(doc->clips.size()) - 1;
  doc->currentFrame = 0;
}

TEST(SpriteExport, AvailabilityAndSizes) {
  SpriteDoc doc = cellsDoc();
  // Starting at -1 shows that a refused exportSize() really writes zeros and does not just leave
  // its outputs alone.
  int32_t w = -1;
  int32_t h = -1;
  for (const uint8_t kind : std::vector<uint8_t>{kExportFrame, kExportStrip, kExportGif, 4}) {
    EXPECT_FALSE(exportAvailable(doc, kind)) << int{kind};
    EXPECT_FALSE(exportSize(doc, shownChoice(doc, kind, 1), &w, &h));
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
  }
  EXPECT_TRUE(exportSize(doc, shownChoice(doc, kExportSheet, 1), &w, &h));
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 16);

  addClip(&doc, "Empty", {});
  EXPECT_FALSE(exportAvailable(doc, kExportGif));
  addClip(&doc, "Walk", {3, 3, 5});
  EXPECT_TRUE(exportAvailable(doc, kExportGif));
  // The size is the one before scaling: three 8-pixel frames make 24 x 8 even though the scale is
  // 4.
  EXPECT_TRUE(exportSize(doc, shownChoice(doc, kExportStrip, 4), &w, &h));
  EXPECT_EQ(w, 24);
  EXPECT_EQ(h, 8);
  // Walk is clip 1 with three frames, so frame 3 is the first one past its end and frame 2 the
  // last valid one. Clip 2 below does not exist.
  EXPECT_FALSE(exportAvailable(doc, ExportChoice{kExportFrame, 1, 3, 1}));
  EXPECT_TRUE(exportAvailable(doc, ExportChoice{kExportFrame, 1, 2, 1}));
  EXPECT_FALSE(exportAvailable(doc, ExportChoice{kExportStrip, 2, 0, 1}));
}

TEST(SpriteExport, StripFrameAndSheetPixels) {
  SpriteDoc doc = cellsDoc();
  // Cell 3 is listed twice and must take up two places in the strip, so repeats are not merged.
  addClip(&doc, "Walk", {3, 3, 5});
  std::vector<uint8_t> png;
  ASSERT_TRUE(exportSprite(doc, kExportStrip, 1, &png));
  int32_t w = 0;
  int32_t h = 0;
  const std::vector<uint32_t> strip = pngWords(png, &w, &h);
  ASSERT_EQ(w, 24);
  ASSERT_EQ(h, 8);
  const int32_t cells[] = {3, 3, 5};
  for (int32_t i = 0; i < 3; ++i) {
    for (int32_t y = 0; y < 8; ++y) {
      for (int32_t x = 0; x < 8; ++x) {
        ASSERT_EQ(strip[static_cast<size_t>(y * 24 + i * 8 + x)], cellWord(doc, cells[i], x, y)) << i;
      }
    }
  }

  // Nearest neighbour at scale 3: every source pixel becomes a 3 x 3 block.
  ASSERT_TRUE(exportSprite(doc, ExportChoice{kExportFrame, 0, 2, 3}, &png));
  const std::vector<uint32_t> frame = pngWords(png, &w, &h);
  ASSERT_EQ(w, 24);
  ASSERT_EQ(h, 24);
  for (int32_t y = 0; y < 24; ++y) {
    for (int32_t x = 0; x < 24; ++x) {
      ASSERT_EQ(frame[static_cast<size_t>(y * 24 + x)], cellWord(doc, 5, x / 3, y / 3)) << x << "," << y;
    }
  }

  ASSERT_TRUE(exportSprite(doc, kExportSheet, 2, &png));
  const std::vector<uint32_t> sheet = pngWords(png, &w, &h);
  ASSERT_EQ(w, 64);
  ASSERT_EQ(h, 32);
  // The pixel at 17, 2 of the doubled sheet comes from 8, 1 of the picture, since 17 / 2 rounds
  // down to 8.
  EXPECT_EQ(sheet[2 * 64 + 17], doc.image.composite[1 * 32 + 8]);
}

// The picture is 6 x 4 but its cell is 8 x 8, and the export keeps the cell's full size. The
// checks take the picture's last pixel at 5, 3, the first one to its right and the first one below
// it.
TEST(SpriteExport, CellsPastThePictureAreTransparent) {
  SpriteDoc doc = blankDoc(6, 4);
  doc.gridSize = 8;
  paintRect(doc, 0, 0, 6, 4, 0x336699FFu);
  addClip(&doc, "Edge", {0});
  std::vector<uint8_t> png;
  ASSERT_TRUE(exportSprite(doc, kExportFrame, 1, &png));
  const std::vector<uint32_t> words = pngWords(png);
  ASSERT_EQ(words.size(), 64u);
  EXPECT_EQ(words[3 * 8 + 5], 0x336699FFu);
  EXPECT_EQ(words[6], 0u);
  EXPECT_EQ(words[4 * 8], 0u);
}

TEST(SpriteExport, GifOfAClipDecodes) {
  SpriteDoc doc = cellsDoc();
  addClip(&doc, "Walk", {1, 6, 1}, 30);
  // Cell 1 starts at x 8, so this is pixel 1, 1 of the cell. At scale 2 it begins at 2, 2 in the
  // export, and its neighbour at 4, 2, which the last two checks read.
  wordAt(doc, 9, 1) = 0xABCDEF64u;  // alpha 100 in cell 1
  wordAt(doc, 10, 1) = 0x123456C8u;  // alpha 200
  // Direct writes to a layer do not reach the composite by themselves, and cellWord() reads the
  // composite.
  doc.image.touch(doc.image.bounds());
  doc.changed();
  std::vector<uint8_t> gif;
  ASSERT_TRUE(exportSprite(doc, kExportGif, 2, &gif));
  EXPECT_TRUE(contains(gif, "NETSCAPE2.0"));
  const Decoded d = decodeGif(gif);
  ASSERT_EQ(d.frames.size(), 3u);
  EXPECT_EQ(d.width, 16);
  const int32_t cells[] = {1, 6, 1};
  for (size_t f = 0; f < 3; ++f) {
    EXPECT_EQ(d.delays[f], 3);
    for (int32_t y = 0; y < 16; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        uint32_t want = cellWord(doc, cells[f], x / 2, y / 2);
        // Applies the encoder's cut at alpha 128 to the expected word: opaque from there up,
        // nothing below.
        want = (want & 0xFFu) >= 128 ? (want | 0xFFu) : 0;
        ASSERT_EQ(d.frames[f][static_cast<size_t>(y * 16 + x)], want) << f << " " << x << "," << y;
      }
    }
  }
  EXPECT_EQ(d.frames[0][2 * 16 + 2], 0u);
  EXPECT_EQ(d.frames[0][2 * 16 + 4], 0x123456FFu);
}

TEST(SpriteExport, RefusedScalesSizesAndBudgets) {
  SpriteDoc doc = cellsDoc();
  addClip(&doc, "Walk", {0, 1});
  // Filled beforehand so the test can see that a refused export empties the vector and leaves no
  // stale bytes for a caller to save.
  std::vector<uint8_t> out = {1, 2, 3};
  EXPECT_FALSE(exportSprite(doc, kExportFrame, 17, &out));
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(exportSprite(doc, kExportFrame, 0, &out));
  EXPECT_TRUE(exportSprite(doc, kExportFrame, 16, &out));

  SpriteDoc wide = blankDoc(1000, 4);
  // 1000 pixels at scale 9 would be 9000 across and is refused, while 8000 at scale 8 passes: the
  // limit is on the side as well as on the scale.
  EXPECT_FALSE(exportSprite(wide, kExportSheet, 9, &out));
  EXPECT_TRUE(out.empty());
  EXPECT_TRUE(exportSprite(wide, kExportSheet, 8, &out));

  // Two frames of 8192 x 8192 would be 2^27 words: refused before any frame is made.
  SpriteDoc large = blankDoc(512, 512);
  large.gridSize = 512;
  // The same cell twice counts as two frames of 2^26 words each against the budget.
  addClip(&large, "Big", {0, 0});
  EXPECT_FALSE(exportSprite(large, kExportGif, 16, &out));
  EXPECT_TRUE(out.empty());
}

TEST(SpriteExport, FileNames) {
  SpriteDoc doc = cellsDoc();
  addClip(&doc, "Walk  left/up", {0, 1, 2});
  addClip(&doc, "///", {0});
  // Each hex escape is followed by a character that is not a hex digit, which would otherwise be
  // read as part of it. The control codes and reserved characters fall away, and so do the hyphens
  // at the ends, leaving "Run".
  addClip(&doc, "-\x01 Run*?:\"<>|\x7f-", {0});
  const struct {
    const char* base;
    ExportChoice choice;
    const char* name;
  } cases[] = {
      {"hero", {kExportFrame, 0, 2, 1}, "hero-Walk-left-up-3.png"},
      {"hero", {kExportStrip, 0, 2, 1}, "hero-Walk-left-up-strip.png"},
      {"hero", {kExportGif, 0, 2, 1}, "hero-Walk-left-up.gif"},
      {"hero", {kExportGif, 0, 2, 2}, "hero-Walk-left-up@2x.gif"},
      {"hero", {kExportSheet, 0, 2, 8}, "hero@8x.png"},
      {"", {kExportStrip, 1, 0, 1}, "sprite-strip.png"},
      {"hero", {kExportFrame, 2, 0, 1}, "hero-Run-1.png"},
      {"hero", {kExportGif, 7, 0, 1}, "hero.gif"},
  };
  for (const auto& c : cases) EXPECT_EQ(exportFileName(c.base, doc, c.choice), c.name);
}

}  // namespace
}  // namespace tvu::pixel
