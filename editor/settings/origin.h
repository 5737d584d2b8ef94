// tvu::origin: where a project made from a template came from, and what the
// person changed since. The record under "meta"."origin" of the settings holds
// the template's tracked files by content hash; scripts also keep a side copy
// under ".origin/" so their lines can be compared offline.
//
// Which file holds what:
//   origin_record.cpp   the naming rules, the content hash, reading the record
//   origin_compare.cpp  the project's files classified against the record
//   origin_diff.cpp     lines, the bounded line diff, folding and two columns
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/project/file_map.h"

namespace tvu::origin {

// Whether the text ends with the suffix.
inline bool endsWith(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

// ---- the record ----

bool validKind(std::string_view kind);
// A top-level project file other than the settings, the cover and the saved storage.
bool tracked(std::string_view name);
bool isScript(std::string_view name);
bool isOriginFile(std::string_view name);
// ".origin/" + script + ".txt".
std::string baseName(std::string_view script);
// The script a side copy stands for; empty when `name` is not a top-level script's side copy.
std::string scriptOfBase(std::string_view name);
// "sha256:" and 64 lowercase hex digits.
std::string hashOf(const uint8_t* bytes, uint64_t length);
std::string hashOf(const std::vector<uint8_t>& bytes);

struct Origin {
  bool present = false;  // a record with a non-empty kind was read
  std::string kind;      // as stored, not checked against the valid kinds
  std::string id;
  std::string title;
  std::string version;
  std::string licence;
  std::string at;
  std::string author;  // remixes
  std::string page;    // kept, not shown
  std::vector<std::pair<std::string, std::string>> files;  // name and hash, in stored order

  const std::string* hash(std::string_view name) const;
};

bool read(const sound::Json& settingsRoot, Origin* out);
bool read(const char* text, unsigned length, Origin* out);

// ---- the comparison ----

// In the order the list shows them.
enum FileState : uint8_t { kChanged = 0, kNew = 1, kRemoved = 2, kUnchanged = 3 };
inline constexpr uint32_t kStateCount = 4;

struct Change {
  std::string name;
  uint8_t state = kUnchanged;
  bool script = false;
  int32_t added = -1;    // -1: no side copy to count against
  int32_t removed = -1;
};

struct Changes {
  std::vector<Change> list;
  uint32_t counters[kStateCount] = {};

  const Change* find(std::string_view name) const;
};

// Per-file hashes kept between comparisons, keyed by name and the change
// number of the file, so a file that did not change is not hashed again.
struct HashCache {
  struct Slot {
    uint64_t change = 0;
    std::string hash;
  };
  std::function<uint64_t(std::string_view)> changeOf;  // the file's change number; unset: no reuse
  uint64_t owner = 0;  // whose change numbers the slots hold: another game's say nothing about these files
  std::map<std::string, Slot, std::less<>> slots;
  uint64_t hashed = 0;  // files hashed afresh, for measurements
};

// `cache` may be null: every file is hashed.
Changes compare(const Origin& origin, const FileMap& files, HashCache* cache = nullptr);

// ---- the line diff ----

enum LineKind : uint8_t { kSame = 0, kRemovedLine = 1, kAddedLine = 2, kFold = 3 };

struct Line {
  uint8_t kind = kSame;
  int32_t oldLine = 0;  // 0 for an added line; a fold's hidden line count
  int32_t newLine = 0;  // 0 for a removed line and a fold
  std::string text;
};

enum SideKind : uint8_t { kSideSame = 0, kSideChange = 1, kSideFold = 2 };

struct SideRow {
  uint8_t kind = kSideSame;
  int32_t leftLine = 0;  // a fold's hidden line count
  int32_t rightLine = 0;
  std::string leftText;
  std::string rightText;
};

// The exact comparison of the changed middles takes at most this many counters;
// beyond it every old middle line is removed and every new one added.
inline constexpr uint64_t kDiffCells = 4000000;
// Each middle must also fit a 16-bit counter.
inline constexpr uint32_t kDiffSide = 65534;

std::vector<std::string> splitLines(std::string_view text);
std::vector<Line> diff(std::string_view oldText, std::string_view newText);
void counts(const std::vector<Line>& lines, int* added, int* removed);
std::vector<Line> folded(const std::vector<Line>& lines, unsigned context);
std::vector<SideRow> sideBySide(const std::vector<Line>& lines);

}  // namespace tvu::origin
