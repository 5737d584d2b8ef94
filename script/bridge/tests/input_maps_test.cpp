/*
 * Pins how input names become engine numbers. The name lookup is checked alone first, then the
 * tables that build_input_maps fills, whose slots follow the registry's name order and not the
 * engine's. Last, lookups that refuse some names are passed in, to see which inputs get reported.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "script/bridge/input_maps.h"

namespace tavlo_script {
namespace {

TEST(KeyCodes, NamesMapOneToOneOntoTheEngineCodes) {
  const std::pair<std::string_view, int> cases[] = {
      {"a", 1},          {"z", 26},          {"num_0", 27},   {"num_9", 36},      {"left_shift", 37},
      {"space", 45},     {"left", 50},       {"f1", 60},      {"f12", 71},        {"slash", 82},
      {"keypad_0", 83},  {"keypad_decimal", 98}, {"print_screen", 102}, {"pause", 103},
      {"A", 0},          {"", 0},            {"select", 0},
  };
  for (const auto& [name, code] : cases) EXPECT_EQ(key_code_for_name(name), code) << name;

  // Every code lies in 1 to 103 and 103 different ones turn up, so each code belongs to exactly
  // one key.
  std::set<int> codes;
  for (int i = 0; i < NativeRegistry::keyboard_key_count(); ++i) {
    int code = key_code_for_name(NativeRegistry::keyboard_name(i));
    EXPECT_GE(code, 1);
    EXPECT_LE(code, 103);
    codes.insert(code);
  }
  EXPECT_EQ(codes.size(), 103u) << "two key names share an engine code";
}

TEST(InputMaps, TranslateNameIndexesIntoInputRecordSlots) {
  InputMaps maps = build_input_maps();
  EXPECT_EQ(maps.key_codes[0], 1);     // a
  EXPECT_EQ(maps.key_codes[26], 27);   // num_0
  EXPECT_EQ(maps.key_codes[68], 45);   // space
  EXPECT_EQ(maps.key_codes[90], 103);  // pause
  EXPECT_EQ(maps.key_codes[102], 82);  // slash
  EXPECT_EQ(maps.mouse_buttons, (std::array<std::uint8_t, 3>{0, 2, 1}));
  for (int i = 0; i < NativeRegistry::gamepad_button_count(); ++i) EXPECT_EQ(maps.gamepad_buttons[i], i);
  EXPECT_TRUE(maps.unmapped_inputs.empty());
}

int key_code_without_a_and_tab(std::string_view name) {
  return name == "a" || name == "tab" ? 0 : key_code_for_name(name);
}
// A missing button is -1 and not 0, as for keys, because 0 is a real button code.
int gamepad_code_without_guide(std::string_view name) {
  return name == "guide" ? -1 : gamepad_code_for_name(name);
}

// Keyboard names are reported before gamepad ones, and a refused slot keeps its lookup's "none"
// value while its neighbour is still mapped.
TEST(InputMaps, ListInputsTheEngineCannotMap) {
  InputMaps maps = build_input_maps(key_code_without_a_and_tab, gamepad_code_without_guide);
  EXPECT_EQ(maps.unmapped_inputs, (std::vector<std::string>{"keyboard.a", "keyboard.tab", "gamepad.guide"}));
  EXPECT_EQ(maps.key_codes[0], 0);
  EXPECT_EQ(maps.key_codes[1], 2);
  EXPECT_EQ(maps.gamepad_buttons[5], -1);
  EXPECT_EQ(maps.gamepad_buttons[6], 6);
}

}  // namespace
}  // namespace tavlo_script
