// The art-list reader: JSON roles to Role records, with one message for the first fault.
#include <cmath>
#include <cstdint>

#include "editor/assets/art_list.h"
#include "editor/assets/house.h"
#include "editor/base/heap_json.h"

namespace tvu {
namespace art {

namespace {

using sound::Json;

// The composite tileset's fixed geometry.
constexpr int32_t kTilesFrames = 40;
// Forty frames in eight columns make five rows, so with 16-pixel cells the sheet is 128 by 80
// pixels. The part offsets in assembleTiles rely on this layout.
constexpr int32_t kTilesColumns = 8;
constexpr int32_t kTilesCell = 16;
// One character and the four of ".png", as in "a.png".
constexpr size_t kMinImageName = 5;
constexpr size_t kMaxImageName = 64;

// Returns false in every case, so a check can store its message and leave in one statement.
bool fail(std::string* error, std::string message) {
  if (error != nullptr) *error = std::move(message);
  return false;
}

// Must begin with a letter: "hero-2" passes, "2hero" and "Hero" don't.
bool isRoleName(const std::string& name) {
  if (name.empty() || name.size() > kMaxRoleNameLength) return false;
  if (name[0] < 'a' || name[0] > 'z') return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

// A whole JSON number within [lo, hi], checked as a double so huge values never convert.
bool wholeInRange(const Json* value, double lo, double hi, int32_t* out) {
  if (value == nullptr || value->type != JsonType::Number) return false;
  const double v = value->number;
  // Written as a negated test so that NaN fails too; a fraction such as 3.5 fails the comparison
  // with its truncated value.
  if (!(v >= lo && v <= hi) || v != std::trunc(v)) return false;
  *out = static_cast<int32_t>(v);
  return true;
}

// Compares only what shapes the sheet; kind and sprite names may differ from the house's.
bool sameGeometry(const Role& role, const HouseEntry& entry) {
  return role.w == entry.w && role.h == entry.h && role.frames == entry.frames && role.sprites == entry.sprites &&
         role.columns == entry.columns && role.autotile == entry.autotile;
}

// Sprites sit side by side, each as wide as its columns, or one cell wide when columns is 0 and
// its frames run downwards. Two sprites of 16 frames in 4 columns with 16-pixel cells make 128 by
// 64.
bool sheetFits(const Role& role) {
  const int64_t perSprite = role.columns > 0 ? role.columns : 1;
  const int64_t width = perSprite * role.w * role.sprites;
  // Rounds up, so a last row that is only partly filled counts: 10 frames in 4 columns take 3
  // rows.
  const int64_t rows = role.columns > 0 ? (role.frames + role.columns - 1) / role.columns : role.frames;
  return width <= kMaxSheetSide && rows * role.h <= kMaxSheetSide;
}

Role compositeTileset() {
  Role role;
  role.kind = kTileset;
  role.w = kTilesCell;
  role.h = kTilesCell;
  role.frames = kTilesFrames;
  role.sprites = 1;
  role.columns = kTilesColumns;
  role.tiles = true;
  role.spriteNames = {""};
  return role;
}

// Steps for one element after its name and base picture are known; false with a message.
bool readGeometry(const Json& element, Role* role, std::string* error) {
  const std::string& name = role->role;
  const bool fromHouse = role->house != nullptr;

  // A role based on a house picture already has its kind from there, so only other roles must
  // state one.
  if (const Json* kind = element.get("kind")) {
    const int index = kind->type == JsonType::String ? kindByKey(kind->text.c_str()) : -1;
    if (index < 0) return fail(error, name + ": an unknown kind");
    role->kind = static_cast<uint8_t>(index);
  } else if (!fromHouse) {
    return fail(error, name + ": a role that isn't the house's says its kind");
  }

  if (const Json* size = element.get("size")) {
    if (size->type != JsonType::Array || size->elements.size() != 2) return fail(error, name + ": size is [w, h]");
    int32_t w = 0;
    int32_t h = 0;
    if (!wholeInRange(&size->elements[0], kMinCellSize, kMaxCellSize, &w) ||
        !wholeInRange(&size->elements[1], kMinCellSize, kMaxCellSize, &h)) {
      return fail(error, name + ": a size from 4 to 256");
    }
    // Set only after both numbers passed; without "size" the base's cell size stays.
    role->w = w;
    role->h = h;
  }

  // A list of frames counts only by its length here; its names are not kept.
  if (!readCount(element.get("frames"), &role->frames, nullptr)) {
    return fail(error, name + ": frames is a count or a list");
  }
  if (!readCount(element.get("sprites"), &role->sprites, &role->spriteNames)) {
    return fail(error, name + ": sprites is a count or a list");
  }

  if (const Json* columns = element.get("columns")) {
    // Fractions are cut off, not refused, so 4.7 becomes 4. Anything but a number turns into -1
    // and fails the range test.
    const double cut = columns->type == JsonType::Number ? std::trunc(columns->number) : -1;
    if (!(cut >= 0 && cut <= kMaxColumns)) return fail(error, name + ": columns");
    role->columns = static_cast<int32_t>(cut);
  }
  if (const Json* autotile = element.get("autotile")) {
    // Any value other than true means no autotile and isn't reported as a fault.
    role->autotile = autotile->type == JsonType::Boolean && autotile->boolean != 0;
  } else if (role->kind == kTileset && !fromHouse) {
    // Without the field, a tileset that isn't the house's counts as an autotile set exactly when
    // it has 16 frames.
    role->autotile = role->frames == kAutotileFrames;
  }

  if (role->autotile) {
    if (role->frames != kAutotileFrames) return fail(error, name + ": an autotile set has 16 frames");
    // Has to come before the size check, which depends on the columns: 16 frames then form 4 by 4
    // cells, not one column of 16.
    if (role->columns == 0) role->columns = kAutotileColumns;
  }
  if (!sheetFits(*role)) return fail(error, name + ": the sheet is larger than 1024");

  // A role cut differently from the house picture can no longer use its pixels. It loses the link,
  // and with it the pixel and 1-bit styles, which generateIndexed refuses without a house picture.
  if (fromHouse && !sameGeometry(*role, *role->house)) role->house = nullptr;
  // Keeps one name for each sprite: a plain count of 3 ends with three names even where the list
  // gave none.
  role->spriteNames.resize(static_cast<size_t>(role->sprites));
  return true;
}

bool readRole(const Json& element, Role* role, std::string* error) {
  if (element.type != JsonType::Object) return fail(error, "a role is an object");
  const std::string name = element.str("role", "");
  if (!isRoleName(name)) return fail(error, "\"" + name + "\" is not a role's name (a-z, 0-9, - and _)");

  // "set" picks the base picture and defaults to the role's own name, so a role called "ship"
  // builds on the house's ship without asking for it.
  const std::string set = element.str("set", name);
  const bool tiles = set == kTilesSet;
  if (tiles) {
    *role = compositeTileset();
  } else if (const HouseEntry* entry = houseSheet(set.c_str())) {
    *role = roleOfHouseEntry(*entry);
  } else {
    *role = Role();
  }

  // Name and file are set after the base, because choosing the base overwrites the whole role.
  role->role = name;
  role->file = element.str("file", name + ".png");
  if (!isImageName(role->file)) return fail(error, name + ": \"" + role->file + "\" is not an image's name");
  if (tiles) return true;  // the composite's geometry is fixed; only the duplicate test remains
  return readGeometry(element, role, error);
}

}  // namespace

bool isImageName(const std::string& name) {
  static constexpr const char kSuffix[] = ".png";
  const size_t suffix = sizeof(kSuffix) - 1;
  // The length test also keeps the start of the suffix comparison below within the name.
  if (name.size() < kMinImageName || name.size() > kMaxImageName || name[0] == '.') return false;
  if (name.compare(name.size() - suffix, suffix, kSuffix) != 0) return false;
  // Read as unsigned, so bytes above 0x7F, as in UTF-8 names, aren't taken for control characters.
  // Refusing slashes, backslashes and colons keeps the name a single path part.
  for (unsigned char c : name) {
    if (c < 0x20 || c == '/' || c == ':' || c == '\\') return false;
  }
  return true;
}

bool readCount(const Json* value, int32_t* count, std::vector<std::string>* names) {
  if (value == nullptr) return true;
  if (value->type == JsonType::Number) {
    int32_t n = 0;
    if (!wholeInRange(value, 1, kMaxCount, &n)) return false;
    *count = n;
    if (names != nullptr) names->clear();
    return true;
  }
  if (value->type != JsonType::Array) return false;
  const size_t n = value->elements.size();
  if (n < 1 || n > static_cast<size_t>(kMaxCount)) return false;
  // Every element is checked before anything is written, so a bad list leaves both outputs as they
  // were.
  for (const Json& element : value->elements) {
    if (element.type != JsonType::String) return false;
  }
  *count = static_cast<int32_t>(n);
  if (names != nullptr) {
    names->clear();
    for (const Json& element : value->elements) names->push_back(element.text);
  }
  return true;
}

uint8_t backdropOf(const std::vector<Role>& roles) {
  bool walls = false;
  for (const Role& role : roles) {
    // Goes by the house picture's name where there is one, so a role called "player" that uses the
    // house's ship still counts as the ship.
    const std::string name = role.house != nullptr ? role.house->name : role.role;
    // Returns at once, so the ship wins over walls wherever it stands in the list.
    if (name == "ship") return 8;
    if (name == "wall" || name == "floor") walls = true;
  }
  return walls ? 14 : 9;
}

bool parseArtList(const char* text, size_t length, std::vector<Role>* roles, std::string* error) {
  roles->clear();
  Json root;
  if (text == nullptr || !sound::parseJson(text, length, root)) return fail(error, "not JSON");
  const Json* list = &root;
  // Accepts a bare array or an object that holds it under "roles".
  if (root.type == JsonType::Object) list = root.get("roles");
  if (list == nullptr || list->type != JsonType::Array) return fail(error, "an art list is an array of roles");
  if (list->elements.size() > kMaxArtRoles) return fail(error, "more than 64 roles");

  for (const Json& element : list->elements) {
    Role role;
    if (!readRole(element, &role, error)) return false;
    // Names and files must both be unique, since each role writes its own file. The list is capped
    // at 64 roles, so comparing with all earlier ones stays cheap.
    for (const Role& earlier : *roles) {
      if (earlier.file == role.file || earlier.role == role.role) {
        return fail(error, role.role + ": listed twice, or its file is another's");
      }
    }
    roles->push_back(std::move(role));
  }
  // The backdrop depends on the whole list, so it is worked out after the loop and then given to
  // every role alike.
  const uint8_t backdrop = backdropOf(*roles);
  for (Role& role : *roles) role.backdrop = backdrop;
  return true;
}

}  // namespace art
}  // namespace tvu
