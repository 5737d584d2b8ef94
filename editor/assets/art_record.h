// The project's starter-art record as the sprite editor asks it: which files
// the generator made (with their "sha256:" hashes), the roles with their cells,
// per-file styles and seeds; and what is done with it: fitting a picture of the
// person's own to a file's size, replacing a file's bytes, redrawing a role in
// another style, and telling placeholders and sheets apart.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/assets/art_generate.h"
#include "editor/assets/art_role.h"
#include "editor/base/heap_json.h"
#include "editor/project/project_files.h"

namespace tvu {
namespace game {
class Session;
}

namespace art {

inline constexpr const char* kDefaultPalette = "tavlo16";

enum FileState : uint8_t { kNotListed = 0, kUnchanged = 1, kEdited = 2, kMissing = 3 };

// A picture drawn in another style or seed than the project's.
struct FileStyle {
  std::string file;
  uint32_t style = 0;
  uint32_t seed = 0;
};

struct Record {
  struct FileHash {
    std::string name;
    std::string hash;  // "sha256:" and 64 hex digits
  };

  bool valid = false;
  uint32_t style = kPixel;
  uint32_t seed = 0;
  std::string palette = kDefaultPalette;
  std::vector<FileHash> files;
  std::vector<Role> roles;  // each with its file and its cell size (w, h)
  std::vector<FileStyle> from;
  sound::Json kept;                 // the "art" object as read; null when not read

  // The recorded hash text of the file, or null.
  const std::string* hash(std::string_view file) const;
  const Role* role(std::string_view file) const;
  // Replaces the file's hash, or adds the file keeping `files` in name order.
  void setHash(std::string_view file, std::string_view hash);
  uint32_t styleOf(std::string_view file) const;
  uint32_t seedOf(std::string_view file) const;
};

// The "art" member of a whole settings text; false (with a fresh record) when
// the text is no object, "art" is no object or its "style" is unknown.
bool readRecord(const char* text, size_t length, Record* out);
// The same on the session's "settings.tavloproj"; false when there is none.
bool readRecord(const game::Session& session, Record* out);
// The compact "art" object to store: unknown members keep their place, "files"
// and "from" are rebuilt in name order, a stored "roles" array follows renames.
std::string writeRecord(const Record& record);

struct Counts {
  uint32_t unchanged = 0, edited = 0, missing = 0;
};
Counts counts(const game::Session& session, const Record& record);

// The file has a role and the style can draw it (generated and placeholders
// always; pixel, 1bit and flat only roles with built-in pictures).
bool canMake(const Record& record, std::string_view file, uint32_t style);
// The file's role drawn in the style with the seed, at the role's sheet size.
bool makeRole(const Record& record, std::string_view file, uint32_t style, uint32_t seed, Image* out);
// The replace of a listed project file by new bytes; false when the file is not listed or absent.
bool replaceOp(game::Session& session, std::string_view file, std::vector<uint8_t> bytes, FileOp* out);
// The settings operation that stores the record as the settings' "art".
bool recordOp(const game::Session& session, const Record& record, FileOp* out);
// The settings operation that follows a renamed art file in the record, for the
// caller's rename step; false when the old name is no art file.
bool renameOp(const game::Session& session, std::string_view oldName, std::string_view newName, FileOp* out);
// The settings operation that adds a house tiles picture to the record, starting
// a record in the given style, seed and palette when the project has none.
bool addTilesOp(const game::Session& session, std::string_view file, std::string_view hash, uint32_t style, uint32_t seed,
                std::string_view palette, FileOp* out);
struct StyleChange {
  std::string file;
  uint32_t fromStyle = 0;
  bool overridden = false;  // the picture has a style of its own
  bool renamed = false;     // its file is not its role name and ".png"
  std::string role;
};

struct StylePlan {
  std::vector<StyleChange> changes;  // drawn again
  std::vector<std::string> kept;     // edited, or the new style cannot draw them
  std::vector<std::string> missing;  // listed but absent
};

StylePlan planChange(const game::Session& session, const Record& record, uint32_t style, uint32_t seed);
// Redraws every untouched picture for the project's new style or seed, as one
// undoable step with the record; false when nothing changes.
bool changeStyle(game::Session& session, uint32_t style, uint32_t seed);

// Makes the project's starter art follow renames.
void registerArtServices();

// Makes the file's role again as one undoable project change, recorded in the
// art record; false when nothing would change or the change cannot be made.
bool useStyle(game::Session& session, std::string_view file, uint32_t style, uint32_t seed);

FileState fileState(const Record& record, std::string_view file, const std::vector<uint8_t>* bytes);
bool isPlaceholder(const Record& record, std::string_view file, const std::vector<uint8_t>* bytes);
// The same for a file whose state is already found, without hashing it again.
bool isPlaceholder(const Record& record, std::string_view file, FileState state);
// The same against the session's record and the file's current bytes.
bool isPlaceholder(const game::Session& session, std::string_view file);
// A role of several cells, else a companion sidecar with animations or the grid on.
bool isSheet(const game::Session& session, std::string_view file);

// The picture fitted to the target size by whole factors where it can, else by
// its aspect; nearest neighbour, centred on transparent pixels. Empty (0 × 0)
// for a size that is not positive or too few pixels.
std::vector<uint32_t> fitPicture(const std::vector<uint32_t>& pixels, int32_t width, int32_t height,
                                 int32_t targetWidth, int32_t targetHeight, bool keepSize, int32_t* outWidth,
                                 int32_t* outHeight);
// A top-level ".png" replaced by the fitted picture as one undoable project change.
bool replaceWith(game::Session& session, std::string_view file, const std::vector<uint32_t>& pixels, int32_t width,
                 int32_t height, bool keepSize);

// The size in a PNG's header; false when the bytes do not start like a PNG.
bool pngHeaderSize(const std::vector<uint8_t>& bytes, int32_t* width, int32_t* height);

}  // namespace art
}  // namespace tvu
