// tvu::settings::Op: one compare-and-set edit of the project settings. It names
// one setting, carries the value it expects and the value to put, and turns
// into its own inverse, so a view and the project files can apply the same
// edit independently and notice when they drifted apart. Its one-line text
// form travels inside the project files' settings operations.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tvu::settings {

enum class OpKind : uint8_t {
  text = 1,        // a text setting (field 1, 2, 7 or 8)
  size = 2,        // the scene size
  flag = 3,        // the effects' master switch or one effect's switch
  amount = 4,      // one effect's intensity
  removePack = 5,  // a pack link leaves the list
  insertPack = 6,
  removeMechanic = 7,
  insertMechanic = 8,
  json = 9,  // a value of the kept JSON at a key path
};

// The setting an edit touches; 9 is not used.
enum class Field : uint8_t {
  title = 1,
  creator = 2,
  sceneSize = 3,
  effectsOn = 4,
  effectOn = 5,
  effectIntensity = 6,
  defaultPalette = 7,
  mainScript = 8,
  packs = 10,
  mechanics = 11,
  keptJson = 12,
};

// Link positions are 8 bits wide; longer lists put links back at the last one.
inline constexpr uint32_t kMaxLinkPosition = 255;

// Members a kind does not use are empty, zero or false. Kind and field hold
// whatever 8-bit values a text decoded; only `apply` judges them.
struct Op {
  OpKind kind{};
  Field field{};
  uint8_t index = 0;   // effect index 0..4, or a list position
  std::string key;     // link id, or the compact JSON array of a key path
  std::string before;  // a text setting's value, or the JSON text of a link or kept value
  std::string after;
  int32_t beforeWidth = 0;
  int32_t beforeHeight = 0;
  int32_t afterWidth = 0;
  int32_t afterHeight = 0;
  bool beforeFlag = false;
  bool afterFlag = false;
  double beforeAmount = 0;  // compared numerically, so a NaN never equals
  double afterAmount = 0;

  // Applying an edit and then its inverse gives back the settings it found;
  // the inverse of a removal re-inserts the link where it was.
  Op inverse() const;
  bool operator==(const Op& other) const = default;
};

// One line with no spaces: a 14-value JSON array.
std::string encodeOp(const Op& op);
// False, leaving `out` untouched, for text that is no edit: not a 14-value
// array, a kind outside 1..9, or an amount that is not a finite number.
bool decodeOp(std::string_view text, Op* out);

}  // namespace tvu::settings
