/*
 * Pins what NativeRegistry answers to fixed row numbers of the 252-row native table: name
 * look-ups, dotted paths, name lists, hidden flags, and key and button names. The tests that need
 * an instance share one registry and only read it; the key and button functions are static and
 * need none. A look-up that finds nothing gives -1. Expected rows are written as literals, so
 * inserting or moving a table row means renumbering the cases here too.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "script/bridge/native_registry.h"

namespace tavlo_script {
namespace {

// The instance is built on the first call and handed out as const, so no test can change it for
// another and their order does not matter.
const NativeRegistry& registry() {
  static const NativeRegistry instance;
  return instance;
}

TEST(NativeRegistry, LooksUpGlobalsMembersAndChildren) {
  enum Lookup { find, member, child };
  struct Case {
    Lookup lookup;
    int owner;  // receiver for member look-ups, parent row for child look-ups
    std::string_view name;
    int want;
  };
  // The same name can sit in several rows, told apart by owner: "volume" is no global, but is row
  // 125, 133 or 148 for receivers 2, 3 and 4. Child look-ups chain through parent rows: row 7 has
  // the child "bloom" at 68, and 68 has "intensity" at 74. Parents -1 and 252 lie just outside the
  // table and must give -1 too.
  const Case cases[] = {
      {find, 0, "world.spawn", 10},
      {find, 0, "log", 251},
      {find, 0, "TRIANGLES", 188},
      {find, 0, "struct", 195},
      {find, 0, "spawn", -1},
      {find, 0, "World", -1},
      {find, 0, "volume", -1},
      {find, 0, "", -1},
      {member, 1, "volume", -1},
      {member, 2, "volume", 125},
      {member, 3, "volume", 133},
      {member, 4, "volume", 148},
      {member, 1, "x", 98},
      {member, 20, "cancel", 192},
      {member, 21, "cancel", 193},
      {member, 1, "cancel", 194},
      {member, 0, "world", 0},
      {member, 12, "space", -1},
      {child, 22, "text", 31},
      {child, 0, "spawn", 10},
      {child, 7, "bloom", 68},
      {child, 68, "intensity", 74},
      {child, 8, "WS", 247},
      {child, 195, "pack", 196},
      {child, 111, "content", 152},
      {child, 146, "volume", 148},
      {child, 0, "log", -1},
      {child, 10, "x", -1},
      {child, -1, "spawn", -1},
      {child, 252, "spawn", -1},
  };
  const NativeRegistry& r = registry();
  for (const Case& c : cases) {
    // The owner means a Receiver or a row number depending on the look-up, and find ignores it,
    // which is why those cases carry 0.
    int got = c.lookup == find     ? r.find(c.name)
              : c.lookup == member ? r.find_member(static_cast<Receiver>(c.owner), c.name)
                                   : r.find_child(c.owner, c.name);
    EXPECT_EQ(got, c.want) << "lookup " << c.lookup << " owner " << c.owner << " name '" << c.name << "'";
  }
}

TEST(NativeRegistry, ResolvesDottedPaths) {
  // Key names count beside table rows: receiver 12 has no member row "space", as the look-up test
  // expects, yet "input.keyboard.space" resolves. An empty part fails the whole path, so "world."
  // is false although "world" is true.
  const std::pair<std::string_view, bool> cases[] = {
      {"world", true},
      {"math.pi", true},
      {"world.spawn", true},
      {"net.WS", true},
      {"input.keyboard.space", true},
      {"input.keyboard.text", true},
      {"input.mouse.left", true},
      {"input.mouse.pos", true},
      {"input.gamepads.a", true},
      {"input.gamepads.start", true},
      {"input.gamepads.connected", true},
      {"render.bloom.intensity", true},
      {"", false},
      {".", false},
      {"world.", false},
      {"input.keyboard.Space", false},
      {"world.spawn.x", false},
      {"time.frame.x", false},
      // A row without a result has no members, however the member is spelt.
      {"time.frame.log", false},
      {"world.log", false},
      {"input.mouse.middle.down", false},
      {"render.bloom.intensity.x", false},
  };
  for (const auto& [path, want] : cases) EXPECT_EQ(registry().resolves(path), want) << "path '" << path << "'";
}

TEST(NativeRegistry, NameListsAreSortedAndPublicOnesLeaveOutHiddenRows) {
  const NativeRegistry& r = registry();
  std::vector<std::string_view> want_public = {
      "world", "time", "input", "screen", "random", "storage", "draw", "render", "math", "struct",
      "Sprite", "Text", "Rect", "Circle", "Line", "Triangle", "Polyline", "GridBody", "GridMap", "Camera",
      "Color", "Sound", "Music", "FloatBuffer", "IntBuffer", "Mesh", "Vector2", "Vector2i", "Vector3",
      "Vector3i", "Vector4", "Vector4i", "TRIANGLES", "QUADS", "log"};
  // Copied before sorting, then given the three names that are global but not public, making 38
  // against 35. Both lists are written by group and sorted afterwards; the order is by character
  // code, so "<button>" comes before the capitals and those before lower case.
  std::vector<std::string_view> want_global = want_public;
  want_global.insert(want_global.end(), {"net", "<button>", "<tilehit>"});
  std::sort(want_public.begin(), want_public.end());
  std::sort(want_global.begin(), want_global.end());
  EXPECT_EQ(r.public_names(), want_public);
  EXPECT_EQ(r.global_names(), want_global);
}

TEST(NativeRegistry, HidesEveryNetworkRowAndNothingElse) {
  const NativeEntry* table = native_table();
  const std::vector<NativeEntry>& rows = registry().rows();
  // Fatal on a wrong size, because the loop below indexes all 252 rows.
  ASSERT_EQ(rows.size(), 252u);
  for (int i = 0; i < 252; ++i) {
    bool network = i == 8 || (i >= 233 && i <= 250);
    // The whole flag byte is compared, so a row that gains or loses some other bit fails as well.
    // Hidden is added with OR, which leaves a row that is already hidden in the table as it was.
    std::uint8_t want = table[i].flags | (network ? NativeFlags::hidden : 0);
    EXPECT_EQ(rows[i].flags, want) << "row " << i << " " << rows[i].name;
  }
  // The table itself is left as it is.
  EXPECT_FALSE(table[240].has(NativeFlags::hidden));
}

TEST(NativeRegistry, KeyAndButtonNames) {
  struct Case {
    int (*index)(std::string_view);
    std::string_view name;
    int want;
  };
  // Each case carries the function to call, because the three name lists number separately:
  // "right" is 2 among mouse buttons but 16 among gamepad buttons.
  const Case cases[] = {
      {NativeRegistry::keyboard_index, "a", 0},
      {NativeRegistry::keyboard_index, "num_0", 26},
      {NativeRegistry::keyboard_index, "space", 68},
      {NativeRegistry::keyboard_index, "pause", 90},
      {NativeRegistry::keyboard_index, "slash", 102},
      {NativeRegistry::keyboard_index, "A", -1},
      {NativeRegistry::keyboard_index, "", -1},
      {NativeRegistry::mouse_button_index, "left", 0},
      {NativeRegistry::mouse_button_index, "middle", 1},
      {NativeRegistry::mouse_button_index, "right", 2},
      {NativeRegistry::mouse_button_index, "Left", -1},
      {NativeRegistry::gamepad_button_index, "a", 0},
      {NativeRegistry::gamepad_button_index, "start", 6},
      {NativeRegistry::gamepad_button_index, "rt", 12},
      {NativeRegistry::gamepad_button_index, "right", 16},
      {NativeRegistry::gamepad_button_index, "select", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(c.index(c.name), c.want) << c.name;

  struct List {
    int count;
    std::string_view (*name)(int);
    int (*index)(std::string_view);
  };
  const List lists[] = {
      {103, NativeRegistry::keyboard_name, NativeRegistry::keyboard_index},
      {3, NativeRegistry::mouse_button_name, NativeRegistry::mouse_button_index},
      {17, NativeRegistry::gamepad_button_name, NativeRegistry::gamepad_button_index},
  };
  // Ties the counts written in the lists to the real ones, so the loop below covers each list to
  // its end.
  EXPECT_EQ(NativeRegistry::keyboard_key_count(), 103);
  EXPECT_EQ(NativeRegistry::mouse_button_count(), 3);
  EXPECT_EQ(NativeRegistry::gamepad_button_count(), 17);
  for (const List& list : lists) {
    // Every name comes back to its own index, so no name is listed twice.
    for (int i = 0; i < list.count; ++i) EXPECT_EQ(list.index(list.name(i)), i) << list.name(i);
    // The first index past the end and a negative one both give an empty name.
    EXPECT_EQ(list.name(list.count), "");
    EXPECT_EQ(list.name(-1), "");
  }
}

}  // namespace
}  // namespace tavlo_script
