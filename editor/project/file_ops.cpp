// File operations on their own: name-based ids, the name tests, settings
// operations and inverses.
#include <cstdio>

#include "editor/base/text_hash.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"
#include "editor/project/project_services.h"

namespace tvu {
namespace {

// Distinct from the standard basis so the two halves of a name id differ.
constexpr uint64_t kNameIdBasis = 0x6b193fc9c8633f62ull;
// Hashed into the second half only, after the name; with the separate basis it keeps the two
// halves from following each other.
constexpr std::string_view kNameIdSalt = "mirqo-blad";
// 32 hexadecimal digits and 4 hyphens.
constexpr size_t kUuidTextSize = 36;

// The zero byte marks where a text ends, so "ab" then "c" hashes differently from "a" then "bc".
// Returning the state lets calls be nested.
uint64_t* hashWithZero(uint64_t* state, std::string_view text) {
  const uint8_t zero = 0;
  hashBytes(state, text.data(), text.size());
  return hashBytes(state, &zero, 1);
}

}  // namespace

// The same name always gives the same id. Adding 0x5000 to 12 bits makes the third group 5000 to
// 5FFF, and adding 0x8000 to 14 bits makes the fourth 8000 to BFFF, the version and variant marks
// of a name-based UUID: low bits 0xABC give "5ABC".
std::string nameUuid(std::string_view name) {
  uint64_t h1 = kNameIdBasis;
  hashWithZero(&h1, name);
  uint64_t h2 = kFnvOffsetBasis;
  hashWithZero(hashWithZero(&h2, name), kNameIdSalt);
  char text[kUuidTextSize + 1];
  std::snprintf(text, sizeof text, "%08X-%04X-%04X-%04X-%012llX", static_cast<unsigned>(h1 >> 32),
                static_cast<unsigned>((h1 >> 16) & 0xFFFF), static_cast<unsigned>((h1 & 0xFFF) + 0x5000),
                static_cast<unsigned>(((h2 >> 48) & 0x3FFF) + 0x8000),
                static_cast<unsigned long long>(h2 & 0xFFFFFFFFFFFFull));
  return std::string(text, kUuidTextSize);
}

FileOp settingsOp(std::string_view text) {
  FileOp op;
  op.type = kFileSettings;
  op.id = std::string(game::kSettingsFile);
  op.name = std::string(game::kSettingsFile);
  op.bytes.assign(text.begin(), text.end());
  return op;
}

bool isProjectFileName(std::string_view name) {
  return !name.empty() && name.find('/') == std::string_view::npos && name != game::kSettingsFile;
}

// isProjectFileName must come first: it turns away the empty name, for which name[0] would be out
// of range.
bool isNewFileName(std::string_view name) {
  return isProjectFileName(name) && name[0] != '.' && name.find(':') == std::string_view::npos &&
         name.find('\\') == std::string_view::npos;
}

// An add and a remove carry the same data, so only the type changes. A settings operation holds an
// edit and no old content, so its inverse has to be worked out by the project services.
FileOp FileOp::inverse() const {
  FileOp result = *this;
  switch (type) {
    case kFileAdd: result.type = kFileRemove; break;
    case kFileRemove: result.type = kFileAdd; break;
    case kFileRename: std::swap(result.name, result.newName); break;
    case kFileReplace: std::swap(result.bytes, result.oldBytes); break;
    case kFileSettings: {
      std::string inverted;
      const std::string_view edit(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      if (projectServices().invertSettingsEdit(edit, &inverted)) result.bytes.assign(inverted.begin(), inverted.end());
      break;
    }
    default: break;
  }
  return result;
}

}  // namespace tvu
