// The home model: items replaced in place with their covers, cover revisions,
// the reduction of card pictures and the app icon, and the name helpers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/home/basics/cover_pixels.h"
#include "editor/home/basics/home_model.h"
#include "editor/home/basics/home_tables.h"
#include "editor/home/basics/home_text.h"
#include "editor/picture/png_codec.h"

namespace tvu::home {
namespace {

// Both colours are opaque: the last byte is the alpha.
constexpr uint32_t kRed = 0xFF0000FF;
constexpr uint32_t kBlue = 0x0000FFFF;

// A picture of one colour as PNG bytes. The pixel vector is a temporary, which lives until
// encodePng has returned.
std::vector<uint8_t> png(int32_t w, int32_t h, uint32_t fill) {
  return pixel::encodePng(std::vector<uint32_t>(static_cast<size_t>(w) * static_cast<size_t>(h), fill).data(), w, h);
}

// Caption and group are null, which add stores as empty texts; a null title makes it use the id.
TVUHomeItem item(const char* id, const char* title = nullptr, uint32_t flags = 0) {
  return TVUHomeItem{id, title, nullptr, nullptr, flags};
}

TEST(HomeModel, AnExistingIdIsReplacedInPlaceAndKeepsItsCover) {
  Model m;
  const std::vector<uint8_t> picture = png(32, 18, kRed);
  m.add(TVU_HOME_GAMES, item("a"));
  m.add(TVU_HOME_GAMES, item("b"));
  m.setCover(TVU_HOME_GAMES, "a", picture.data(), picture.size());
  const uint32_t cover = m.find(TVU_HOME_GAMES, "a")->cover;
  ASSERT_NE(cover, 0u);
  // Read just before the replacement, so the checks below can tell one raise from none or two.
  const uint32_t before = m.generation;
  m.add(TVU_HOME_GAMES, TVUHomeItem{"a", "Again", "caption", "group", 3});
  ASSERT_EQ(m.lists[TVU_HOME_GAMES].size(), 2u);
  // Index 0 shows that "a" kept its place before "b" and was not moved to the end.
  const Item& a = m.lists[TVU_HOME_GAMES][0];
  EXPECT_EQ(a.id, "a");
  EXPECT_EQ(a.title, "Again");
  EXPECT_EQ(a.caption, "caption");
  EXPECT_EQ(a.flags, 3u);
  EXPECT_EQ(a.cover, cover);
  EXPECT_EQ(m.generation, before + 1);
  // The title falls back to the id; a bad list or a null id changes nothing.
  EXPECT_EQ(m.find(TVU_HOME_GAMES, "b")->title, "b");
  // List 4 is the first index past the four lists.
  m.add(4, item("c"));
  m.add(TVU_HOME_GAMES, item(nullptr));
  EXPECT_EQ(m.generation, before + 1);
  m.clear(TVU_HOME_GAMES);
  EXPECT_TRUE(m.lists[TVU_HOME_GAMES].empty());
}

TEST(HomeModel, CoversAreReplacedUnderTheirIdWithANewRevision) {
  Model m;
  m.add(TVU_HOME_SNIPPETS, item("s"));
  const std::vector<uint8_t> red = png(16, 9, kRed), blue = png(16, 9, kBlue);
  m.setCover(TVU_HOME_SNIPPETS, "s", red.data(), red.size());
  // The item already has a cover, so the second picture goes into the same Cover: still one entry,
  // now at revision 2.
  m.setCover(TVU_HOME_SNIPPETS, "s", blue.data(), blue.size());
  ASSERT_EQ(m.covers.size(), 1u);
  const Cover* c = m.cover(m.find(TVU_HOME_SNIPPETS, "s")->cover);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->revision, 2);
  EXPECT_EQ(c->pixels[0], kBlue);
  // The view points at the cover's own pixels; it is no copy.
  EXPECT_EQ(c->view().first, c->pixels.data());
  // An unknown item gets nothing; bytes that are no picture take the item's cover away.
  const uint32_t generation = m.generation;
  m.setCover(TVU_HOME_SNIPPETS, "other", red.data(), red.size());
  EXPECT_EQ(m.generation, generation);
  const uint8_t junk[] = {1, 2, 3};
  // Three bytes have a key of their own, but the decode fails, so the item ends with neither cover
  // nor key. The list changed, so the generation rises by one.
  m.setCover(TVU_HOME_SNIPPETS, "s", junk, sizeof junk);
  EXPECT_EQ(m.find(TVU_HOME_SNIPPETS, "s")->cover, 0u);
  EXPECT_EQ(m.generation, generation + 1);
  // Covers the home draws itself take fresh ids, never one in use.
  const uint32_t drawn = m.addCover(2, 1, {kRed, kBlue});
  // covers[0] is still there: the failed picture only unlinked it from the item. It holds id 1, so
  // the drawn cover gets 2.
  EXPECT_NE(drawn, static_cast<uint32_t>(m.covers[0].id));
  EXPECT_EQ(m.cover(0), nullptr);
  m.dropCovers({drawn});
  EXPECT_EQ(m.cover(drawn), nullptr);
}

TEST(HomeModel, ARefilledListTakesBackTheCoversOfUnchangedPictures) {
  Model m;
  const std::vector<uint8_t> red = png(16, 9, kRed), blue = png(16, 9, kBlue);
  m.add(TVU_HOME_PROJECTS, item("a"));
  m.add(TVU_HOME_PROJECTS, item("b"));
  m.setCover(TVU_HOME_PROJECTS, "a", red.data(), red.size());
  // The same picture as "a", yet a cover of its own: kept covers are matched by item id, not
  // shared between items.
  m.setCover(TVU_HOME_PROJECTS, "b", red.data(), red.size());
  const uint32_t a = m.find(TVU_HOME_PROJECTS, "a")->cover;
  const uint32_t b = m.find(TVU_HOME_PROJECTS, "b")->cover;
  const int revision = m.cover(b)->revision;

  m.clear(TVU_HOME_PROJECTS);
  // Refilled in the other order, to show that covers come back by id and not by position.
  m.add(TVU_HOME_PROJECTS, item("b"));
  m.add(TVU_HOME_PROJECTS, item("a"));
  m.setCover(TVU_HOME_PROJECTS, "a", red.data(), red.size());
  // The kept key is that of the red picture, so blue does not match. The new "b" has no cover yet,
  // so blue gets a fresh id and the old cover is not written to.
  m.setCover(TVU_HOME_PROJECTS, "b", blue.data(), blue.size());
  EXPECT_EQ(m.find(TVU_HOME_PROJECTS, "a")->cover, a) << "the same picture keeps its decoded cover";
  const uint32_t changed = m.find(TVU_HOME_PROJECTS, "b")->cover;
  ASSERT_NE(changed, 0u);
  EXPECT_NE(changed, b);
  EXPECT_EQ(m.cover(changed)->pixels[0], kBlue);
  EXPECT_EQ(m.cover(b)->revision, revision) << "the old picture is left for the next release";

  // Once forgotten, a clear keeps nothing back: the picture is decoded again.
  m.forgetCleared();
  // The item still holds the dropped id, so the clear that follows notes it once more; the second
  // forgetCleared takes that note away before the refill.
  m.dropCovers({a});
  m.clear(TVU_HOME_PROJECTS);
  m.forgetCleared();
  m.add(TVU_HOME_PROJECTS, item("a"));
  m.setCover(TVU_HOME_PROJECTS, "a", red.data(), red.size());
  ASSERT_NE(m.find(TVU_HOME_PROJECTS, "a")->cover, 0u);
  EXPECT_EQ(m.cover(m.find(TVU_HOME_PROJECTS, "a")->cover)->pixels[0], kRed);
}

TEST(HomeModel, TheAppIconIsReplacedOrDropped) {
  Model m;
  // Ten times as wide as high, so a square icon has to come out as 10 x 10.
  const std::vector<uint8_t> icon = png(100, 10, kRed);
  m.setAppIcon(icon.data(), icon.size());
  const Cover* c = m.cover(m.appIcon);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->width, 10);
  EXPECT_EQ(c->height, 10);
  const uint32_t id = m.appIcon;
  // The icon has no key to compare, so even the same bytes are decoded again and raise the
  // revision to 2.
  m.setAppIcon(icon.data(), icon.size());
  EXPECT_EQ(m.appIcon, id);
  EXPECT_EQ(m.cover(id)->revision, 2);
  // A null picture fails to decode. Unlike an item's cover, the icon's is removed from `covers` at
  // once, so its id finds nothing.
  m.setAppIcon(nullptr, 0);
  EXPECT_EQ(m.appIcon, 0u);
  EXPECT_EQ(m.cover(id), nullptr);
}

TEST(HomeModel, CardPicturesAreCroppedAroundTheCentreThenShrunk) {
  // Only rows 219 to 780 of a square are the 16:9 middle: red outside them must not reach the cover.
  std::vector<uint32_t> square(1000 * 1000, kRed);
  // Both ends are included: 780 - 219 + 1 is 562 rows, the whole part of 1000 * 9 / 16 = 562.5,
  // with 219 rows above and below.
  for (size_t y = 219; y <= 780; ++y) std::fill_n(square.begin() + static_cast<long>(y * 1000), 1000, kBlue);
  const std::vector<uint8_t> bytes = pixel::encodePng(square.data(), 1000, 1000);
  Cover c;
  ASSERT_TRUE(decodeCover(bytes.data(), bytes.size(), &c));
  EXPECT_EQ(c.width, 480);
  // 562 rows shrunk by 480 / 1000 are 269.76, of which the whole part is kept.
  EXPECT_EQ(c.height, 269);
  // Each pixel must be exactly blue; a single red row let into the average would tint some of
  // them.
  EXPECT_EQ(std::count(c.pixels.begin(), c.pixels.end(), kBlue), 480 * 269);

  // The same 100 x 10 picture gives 17 x 10 as a cover (10 * 16 / 9 is 17.8) and 10 x 10 as an
  // icon. 16 x 9 passes unchanged, the 400 x 400 icon comes down to 192 x 192, and 3 x 100 keeps a
  // single row (3 * 9 / 16 is 1.7).
  const struct {
    int32_t w, h;
    bool icon;
    int32_t outW, outH;
  } sizes[] = {{100, 10, false, 17, 10}, {100, 10, true, 10, 10}, {16, 9, false, 16, 9}, {400, 400, true, 192, 192},
               {3, 100, false, 3, 1}};
  for (const auto& s : sizes) {
    const std::vector<uint8_t> p = png(s.w, s.h, kRed);
    Cover out;
    ASSERT_TRUE(s.icon ? decodeAppIcon(p.data(), p.size(), &out) : decodeCover(p.data(), p.size(), &out)) << s.w;
    EXPECT_EQ(out.width, s.outW) << s.w << "x" << s.h;
    EXPECT_EQ(out.height, s.outH) << s.w << "x" << s.h;
  }
}

TEST(HomeModel, AveragesWeighColoursByAlpha) {
  const uint32_t half[] = {0xFF000080, 0x00FF0000};  // half-transparent red beside transparent green
  const std::vector<uint8_t> two = pixel::encodePng(half, 2, 1);
  Cover c;
  ASSERT_TRUE(decodeCoverPixels(two.data(), two.size(), 2, 1, 1, &c));
  // The alphas average to (0x80 + 0) / 2 = 0x40. The colour stays full red because the clear pixel
  // weighs nothing; a plain average would have mixed in its green.
  EXPECT_EQ(c.pixels, std::vector<uint32_t>{0xFF000040});
  const uint32_t clear[] = {0, 0};
  const std::vector<uint8_t> none = pixel::encodePng(clear, 2, 1);
  ASSERT_TRUE(decodeCoverPixels(none.data(), none.size(), 2, 1, 1, &c));
  // With no alpha at all there is no weight to divide by, and the result is clear black.
  EXPECT_EQ(c.pixels, std::vector<uint32_t>{0});
}

TEST(HomeModel, PicturesThatCannotBeCoversAreRefused) {
  Cover c;
  // Only the first four bytes of the PNG signature, so the start looks right but no picture
  // follows.
  const uint8_t junk[] = {0x89, 'P', 'N', 'G'};
  EXPECT_FALSE(decodeCover(nullptr, 0, &c));
  EXPECT_FALSE(decodeCover(junk, sizeof junk, &c));
  // Wider than the decoder's bound: refused before any pixel memory is taken.
  const std::vector<uint8_t> wide = png(8193, 1, kRed);
  EXPECT_FALSE(decodeCover(wide.data(), wide.size(), &c));
  // A crop below one pixel.
  const std::vector<uint8_t> thin = png(1, 1, kRed);
  EXPECT_FALSE(decodeCoverPixels(thin.data(), thin.size(), 1, 3, 10, &c));
}

TEST(HomeText, NamesMatchesAndInitials) {
  Model m;
  m.add(TVU_HOME_PROJECTS, item("p1", "my game", kItemOwn));
  m.add(TVU_HOME_PROJECTS, item("p2", "My Game 2", kItemOwn));
  m.add(TVU_HOME_PROJECTS, item("p3", "Other", 0));
  // "My Game" meets "my game" with case folded, "My Game 2" is taken as well, and 3 is the first
  // free number.
  EXPECT_EQ(m.freeName("My Game"), "My Game 3");
  EXPECT_EQ(m.freeName("Other"), "Other");  // not an own project: never blocks a name
  EXPECT_EQ(m.freeName("Fresh"), "Fresh");
  m.add(TVU_HOME_PROJECTS, item("p4", "Draft", kItemUnsaved));
  // The first three projects lack the unsaved bit, so the search passes them and stops at "p4".
  EXPECT_EQ(m.unsaved()->id, "p4");

  const std::pair<const char*, const char*> cleaned[] = {
      {"  ../a/b:c  ", "-a-b-c"}, {"\tx\\y\r\n", "x-y"}, {"...", ""}, {" .a. ", "a."}};
  // In "  ../a/b:c  " the blanks go first, which brings the dots to the front, where they are
  // removed as well. " .a. " loses only its leading dot, and "..." has nothing left.
  for (const auto& [in, out] : cleaned) EXPECT_EQ(cleanName(in), out) << in;

  EXPECT_TRUE(matches("Space Invaders", ""));
  EXPECT_TRUE(matches("Space Invaders", "INVA"));
  EXPECT_FALSE(matches("Space Invaders", "invaders!"));
  EXPECT_FALSE(matches("ÉCOLE", "école"));  // only ASCII letters fold

  const std::pair<const char*, const char*> letters[] = {
      {"space  invaders", "SI"}, {"é", "P"}, {"", "P"}, {"  a b c", "AB"}, {"élan vital", "V"}, {"1up", "1"}};
  // The doubled space in "space  invaders" starts no extra word, and "  a b c" stops after two
  // letters. "é" is two bytes: the first is not ASCII and the second starts no word, so the
  // fallback "P" remains.
  for (const auto& [in, out] : letters) EXPECT_EQ(initials(in), out) << in;
}

TEST(HomeTables, PresetsGroupsAndWords) {
  uint32_t count = 0;
  const SizePreset* presets = sizePresets(&count);
  ASSERT_EQ(count, 14u);
  EXPECT_STREQ(presets[13].key, "custom");
  EXPECT_EQ(sizePresetFor(320, 180), 6);
  EXPECT_EQ(sizePresetFor(256, 224), 4);
  // 0 x 0 is the custom entry's own size, yet it is reached by the fallback, not by a match.
  EXPECT_EQ(sizePresetFor(0, 0), 13);
  EXPECT_EQ(sizePresetFor(180, 320), 13);

  // Only the count is wanted here; the table itself is checked through snippetGroupOf.
  snippetGroups(&count);
  EXPECT_EQ(count, 6u);
  EXPECT_EQ(snippetGroupOf("camera"), 3);
  EXPECT_EQ(snippetGroupOf("render"), 5);
  EXPECT_EQ(snippetGroupOf("other"), -1);
  EXPECT_EQ(snippetGroupOf("Camera"), -1);
  EXPECT_EQ(snippetGroupOf(nullptr), -1);

  // The English words are expected back, so these checks rely on no other language being in
  // effect.
  EXPECT_EQ(verbWords("walk-catch"), "walk and catch");
  EXPECT_EQ(verbWords("fly"), "");
  EXPECT_EQ(controlsWords("one-button"), "One button");
  EXPECT_EQ(goodFirstWords(), "Good first game");
  EXPECT_TRUE(includeCandidate("score"));
  EXPECT_FALSE(includeCandidate("Score"));
}

}  // namespace
}  // namespace tvu::home
