// The art-list reader's messages and the geometry, backdrops and lookups it yields.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/assets/art_list.h"
#include "editor/assets/house.h"

namespace tvu::art {
namespace {

// One call's results together, so that a test can check the roles and the message of the same
// read.
struct Parsed {
  bool ok;
  std::vector<Role> roles;
  std::string error;
};

Parsed parse(const std::string& text) {
  Parsed p{};
  p.ok = parseArtList(text.data(), text.size(), &p.roles, &p.error);
  return p;
}

// Makes n valid roles. Each has its own name, so none is refused as listed twice, and each gives a
// kind, because names such as "r0" are not the house's.
std::string manyRoles(int n) {
  std::string text = "[";
  for (int i = 0; i < n; ++i) text += (i ? "," : "") + std::string("{\"role\":\"r") + std::to_string(i) + "\",\"kind\":\"item\"}";
  return text + "]";
}

TEST(ArtList, ReadsOrRefusesWithTheExactMessage) {
  // The text is a std::string because some lists are built at run time, while the expected
  // messages are all literals.
  struct Case {
    std::string text;
    const char* error;  // null: valid
  };
  // Limits are tested just past their edge: 65 roles, a size of 3, 17 columns. Numbers such as
  // 1e300 must be refused before they are turned into an int. The sheet's limit applies to the
  // product: 40 sprites of 32 pixels make 1280, and so do 5 frames of 256. Clashes are found by
  // role and by file, with default names filled in first, so a bare "coin" already holds coin.png.
  const Case cases[] = {
      {"[]", nullptr},
      {R"({"roles":[]})", nullptr},
      {"{}", "an art list is an array of roles"},
      {"3", "an art list is an array of roles"},
      {"not json", "not JSON"},
      {manyRoles(64), nullptr},
      {manyRoles(65), "more than 64 roles"},
      {"[3]", "a role is an object"},
      {R"([{"role":"Hero"}])", "\"Hero\" is not a role's name (a-z, 0-9, - and _)"},
      {R"([{"role":""}])", "\"\" is not a role's name (a-z, 0-9, - and _)"},
      {R"([{}])", "\"\" is not a role's name (a-z, 0-9, - and _)"},
      {R"([{"role":"9lives","kind":"item"}])", "\"9lives\" is not a role's name (a-z, 0-9, - and _)"},
      {R"([{"role":"coin","file":"coin.PNG"}])", "coin: \"coin.PNG\" is not an image's name"},
      {R"([{"role":"coin","file":"a/b.png"}])", "coin: \"a/b.png\" is not an image's name"},
      {R"([{"role":"coin","file":".png"}])", "coin: \".png\" is not an image's name"},
      {R"([{"role":"thing"}])", "thing: a role that isn't the house's says its kind"},
      {R"([{"role":"thing","kind":"dragon"}])", "thing: an unknown kind"},
      {R"([{"role":"thing","kind":3}])", "thing: an unknown kind"},
      {R"([{"role":"thing","kind":"item","size":[3,16]}])", "thing: a size from 4 to 256"},
      {R"([{"role":"thing","kind":"item","size":[16,1e300]}])", "thing: a size from 4 to 256"},
      {R"([{"role":"thing","kind":"item","size":[16.5,16]}])", "thing: a size from 4 to 256"},
      {R"([{"role":"thing","kind":"item","size":[16]}])", "thing: size is [w, h]"},
      {R"([{"role":"thing","kind":"item","sprites":65}])", "thing: sprites is a count or a list"},
      {R"([{"role":"thing","kind":"item","sprites":[1,2]}])", "thing: sprites is a count or a list"},
      {R"([{"role":"thing","kind":"item","frames":0}])", "thing: frames is a count or a list"},
      {R"([{"role":"thing","kind":"item","frames":1e300}])", "thing: frames is a count or a list"},
      {R"([{"role":"thing","kind":"item","columns":17}])", "thing: columns"},
      {R"([{"role":"thing","kind":"item","columns":-1e300}])", "thing: columns"},
      {R"([{"role":"thing","kind":"tileset","autotile":true,"frames":15}])",
       "thing: an autotile set has 16 frames"},
      {R"([{"role":"thing","kind":"item","size":[32,16],"sprites":40}])", "thing: the sheet is larger than 1024"},
      {R"([{"role":"thing","kind":"item","size":[256,256],"frames":5}])", "thing: the sheet is larger than 1024"},
      {R"([{"role":"coin"},{"role":"other","set":"coin","file":"coin.png"}])",
       "other: listed twice, or its file is another's"},
      {R"([{"role":"coin"},{"role":"coin","file":"other.png"}])", "coin: listed twice, or its file is another's"},
      {R"([{"role":"coin"},{"role":"grid","set":"tavlo-tiles","file":"coin.png"}])",
       "grid: listed twice, or its file is another's"},
  };
  for (const Case& c : cases) {
    const Parsed p = parse(c.text);
    // Names the failing list in the output, cut short because the lists of 64 and 65 roles are
    // long.
    SCOPED_TRACE(c.text.substr(0, 80));
    if (c.error == nullptr) {
      EXPECT_TRUE(p.ok) << p.error;
    } else {
      EXPECT_FALSE(p.ok);
      EXPECT_EQ(p.error, c.error);
    }
  }
  EXPECT_TRUE(parse("[]").roles.empty());
  std::vector<Role> roles;
  // Null text is refused, and the error pointer may be null when the caller wants no message.
  EXPECT_FALSE(parseArtList(nullptr, 0, &roles, nullptr));
}

TEST(ArtList, CountsAndFractionsReadAsTheyShould) {
  // Frames and sprites may each be a count or a list, whose length is then the count. A fraction
  // in columns is cut off, 2.7 to 2, whereas a size of 16.5 is refused above.
  const Parsed p = parse(R"([{"role":"thing","kind":"item","frames":["a","b","c"],"columns":2.7,
                              "sprites":["x","y"]}])");
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.roles[0].frames, 3);
  EXPECT_EQ(p.roles[0].columns, 2);
  EXPECT_EQ(p.roles[0].spriteNames, (std::vector<std::string>{"x", "y"}));
  // Each sprite takes a block of 2 columns, so two sprites are 2 * 2 * 16 = 64 wide.
  EXPECT_EQ(p.roles[0].sheetW(), 16 * 2 * 2);
  // Three frames in 2 columns need a second row, so the height is 2 * 16 = 32.
  EXPECT_EQ(p.roles[0].sheetH(), 16 * 2);
}

TEST(ArtList, TheHeroIsTheHouseHeroUntilItsGeometryChanges) {
  const Parsed p = parse(R"([{"role":"hero"}])");
  ASSERT_TRUE(p.ok) << p.error;
  const Role& hero = p.roles[0];
  EXPECT_EQ(hero.kind, kCharacter);
  EXPECT_EQ(hero.w, 16);
  EXPECT_EQ(hero.h, 16);
  EXPECT_EQ(hero.frames, 4);
  EXPECT_EQ(hero.sprites, 9);
  // Without columns each sprite has one column and its frames run down it: 9 * 16 = 144 wide and 4
  // * 16 = 64 high.
  EXPECT_EQ(hero.sheetW(), 144);
  EXPECT_EQ(hero.sheetH(), 64);
  EXPECT_EQ(hero.file, "hero.png");
  EXPECT_EQ(hero.backdrop, 9);
  // The role points at the shared house sheet itself, so this compares addresses, not contents.
  EXPECT_EQ(hero.house, houseSheet("hero"));
  ASSERT_NE(hero.house, nullptr);
  for (uint32_t style = 0; style < kStyleCount; ++style) EXPECT_TRUE(canFill(p.roles, style)) << style;

  // A size other than the house's cuts the link to the house sheet, though kind and sprite names
  // are still taken from it. The styles that need the house sheet then can't fill the list, while
  // the ones that draw from the kind can.
  const Parsed big = parse(R"([{"role":"hero","size":[32,32]}])");
  ASSERT_TRUE(big.ok) << big.error;
  EXPECT_EQ(big.roles[0].kind, kCharacter);
  EXPECT_EQ(big.roles[0].spriteNames, hero.spriteNames);
  EXPECT_EQ(big.roles[0].house, nullptr);
  EXPECT_FALSE(canFill(big.roles, kPixel));
  EXPECT_FALSE(canFill(big.roles, kOneBit));
  EXPECT_TRUE(canFill(big.roles, kGenerated));
  EXPECT_TRUE(canFill(big.roles, kFlat));
  EXPECT_TRUE(canFill(big.roles, kPlaceholders));
  // The count is one past the last style, so it must be refused like any unknown style.
  EXPECT_FALSE(canFill(big.roles, kStyleCount));

  // "set" picks the house sheet and "role" names the thing in the game, so the file's default name
  // follows the role: player.png, not hero.png.
  const Parsed player = parse(R"([{"role":"player","set":"hero"}])");
  ASSERT_TRUE(player.ok) << player.error;
  EXPECT_EQ(player.roles[0].role, "player");
  EXPECT_EQ(player.roles[0].file, "player.png");
  EXPECT_EQ(player.roles[0].house, houseSheet("hero"));
}

TEST(ArtList, SpriteNamesArePaddedAndCutToTheCount) {
  // A sprite count given as a number brings no names, so the hero's nine give way to two blank
  // ones and the role loses its house sheet. A list of four names sets both the names and the
  // count.
  const Parsed p = parse(R"([{"role":"hero","sprites":2},{"role":"bag","sprites":["a","b","c","d"]}])");
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.roles[0].spriteNames, (std::vector<std::string>{"", ""}));
  EXPECT_EQ(p.roles[0].house, nullptr);
  EXPECT_EQ(p.roles[1].spriteNames.size(), 4u);
}

TEST(ArtList, TilesetsOfSixteenFramesAreAutotileSetsUnlessTheySayNot) {
  // Sixteen frames are taken as an autotile set unless the list says otherwise. Such a set is laid
  // out 4 by 4, so 64 by 64 pixels; the refused one stays a single column, 16 wide.
  const Parsed p = parse(R"([{"role":"land","kind":"tileset","frames":16},
                             {"role":"rows","kind":"tileset","frames":16,"autotile":false}])");
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_TRUE(p.roles[0].autotile);
  EXPECT_EQ(p.roles[0].columns, 4);
  EXPECT_EQ(p.roles[0].sheetW(), 64);
  EXPECT_EQ(p.roles[0].sheetH(), 64);
  EXPECT_FALSE(p.roles[1].autotile);
  EXPECT_EQ(p.roles[1].columns, 0);
  EXPECT_EQ(p.roles[1].sheetW(), 16);
}

TEST(ArtList, TheCompositeTilesetReadsOnlyItsFile) {
  // The unknown kind and the size of 1 would each be an error in another role. For this set they
  // are not even looked at.
  const Parsed p = parse(R"([{"role":"grid","set":"tavlo-tiles","kind":"dragon","size":[1,1]}])");
  ASSERT_TRUE(p.ok) << p.error;
  const Role& tiles = p.roles[0];
  EXPECT_TRUE(tiles.tiles);
  EXPECT_EQ(tiles.house, nullptr);
  EXPECT_EQ(tiles.kind, kTileset);
  EXPECT_EQ(tiles.sheetW(), 128);
  EXPECT_EQ(tiles.sheetH(), 80);
  EXPECT_EQ(tiles.spriteNames, std::vector<std::string>{""});
  // The set has no house sheet, yet the pixel style can fill it: canFill() makes an exception for
  // composite tiles.
  EXPECT_TRUE(canFill(p.roles, kPixel));
  // The file is written only when it differs from the role's name plus ".png", so t.png is kept
  // and grid.png left out.
  EXPECT_EQ(tilesEntry("grid", "grid.png"), R"({"role":"grid","set":"tavlo-tiles"})");
  EXPECT_EQ(tilesEntry("grid", "t.png"), R"({"role":"grid","set":"tavlo-tiles","file":"t.png"})");
}

TEST(ArtList, TheShipDarkensEveryBackdropAndWallsOrFloorsLightenIt) {
  // The backdrop is worked out for the whole list and given to every role in it. A ship is known
  // by its set, not its role name, and wins over a wall: both get 8, not 14.
  const Parsed ship = parse(R"([{"role":"wall"},{"role":"player","set":"ship"}])");
  ASSERT_TRUE(ship.ok) << ship.error;
  for (const Role& role : ship.roles) EXPECT_EQ(role.backdrop, 8);
  // The floor lightens the backdrop of the hero too, which alone would have 9.
  const Parsed floor = parse(R"([{"role":"hero"},{"role":"floor"}])");
  ASSERT_TRUE(floor.ok) << floor.error;
  for (const Role& role : floor.roles) EXPECT_EQ(role.backdrop, 14);
  EXPECT_EQ(parse(R"([{"role":"coin"}])").roles[0].backdrop, 9);
}

TEST(ArtLookups, KeysSeedsTablesAndLuma) {
  EXPECT_EQ(nextSeed(24), 51u);
  EXPECT_EQ(nextSeed(3), 13u);
  EXPECT_EQ(nextSeed(51), 52u);
  uint32_t count = 0;
  const uint32_t* seeds = firstSeeds(&count);
  ASSERT_EQ(count, 8u);
  uint32_t seed = seeds[0];
  // The stored first seeds must be the very chain that nextSeed() makes from the first of them, so
  // changing one means changing the other. The loop moves the seed on within the comparison.
  for (uint32_t i = 1; i < count; ++i) EXPECT_EQ(seed = nextSeed(seed), seeds[i]);

  // An unknown or null name gives the default table instead of null, so callers can use the result
  // straight away.
  EXPECT_STREQ(roleTable("x").name, "tavlo16");
  EXPECT_STREQ(roleTable(nullptr).name, "tavlo16");
  EXPECT_STREQ(roleTable("gameboy").name, "gameboy");
  EXPECT_EQ(roleTable("gameboy").colours[0], 0x0F380Fu);
  EXPECT_EQ(roleTableCount(), 13u);
  // Luma is the weighted sum of red, green and blue in whole numbers, left undivided, so it is a
  // thousand times the usual 0 to 255 scale. Here it is 69368 + 139706 + 24852 = 233926.
  EXPECT_EQ(luma(roleTable("tavlo16"), 5), 0xE8u * 299 + 0xEEu * 587 + 0xDAu * 114);
  // Colour indexes run from 0 to 15, and one past the end counts as 0.
  EXPECT_EQ(luma(roleTable("tavlo16"), 16), 0u);

  EXPECT_STREQ(styleKey(5), "");
  EXPECT_STREQ(styleKey(2), "1bit");
  EXPECT_EQ(styleByKey("placeholders"), 4);
  // Keys are matched exactly, and "Pixel" is the style's display name, not its key.
  EXPECT_EQ(styleByKey("Pixel"), -1);
  EXPECT_EQ(styleByKey(nullptr), -1);
  EXPECT_STREQ(kindKey(9), "fx");
  EXPECT_STREQ(kindKey(10), "");
  EXPECT_EQ(kindByKey("tileset"), 3);
  EXPECT_EQ(kindByKey(nullptr), -1);
}

TEST(ArtLookups, StarterListsKeepReadableListsThenTheHouse) {
  const std::string bad = "not json";
  // Text that can't be read is no error here: the house list is always added, so callers get at
  // least one list.
  const std::vector<StarterList> none = starterLists(bad.data(), bad.size());
  ASSERT_EQ(none.size(), 1u);
  EXPECT_EQ(none[0].id, "house");
  EXPECT_EQ(none[0].roles.size(), 70u);
  EXPECT_EQ(starterLists(nullptr, 0).size(), 1u);

  // "broken" is dropped for the capital in its role and the third for its empty id, without losing
  // the lists around them. Both forms of a role list, array and object, are read.
  const std::string text = R"([{"id":"platformer","art":[{"role":"hero"},{"role":"coin"}]},
                              {"id":"broken","art":[{"role":"Hero"}]},
                              {"id":"","art":[]},
                              {"id":"maze","art":{"roles":[{"role":"wall"}]}}])";
  const std::vector<StarterList> lists = starterLists(text.data(), text.size());
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0].id, "platformer");
  EXPECT_EQ(lists[0].roles.size(), 2u);
  EXPECT_EQ(lists[1].id, "maze");
  // The wall gives this list 14, which shows that each list gets a backdrop of its own.
  EXPECT_EQ(lists[1].roles[0].backdrop, 14);
  // The house list comes last, after the readable ones in their own order.
  EXPECT_EQ(lists[2].id, "house");
}

}  // namespace
}  // namespace tvu::art
