// The credits of borrowed material in a project. Which file holds which group:
//   credits_file.cpp    ".credits.json" read into the model and written in its one layout
//   credits_ops.cpp     the file operations that change it, and the project services' hooks
//   credit_lines.cpp    credit lines merged from linked packs and records, and the credits text
//   pack_copy_names.cpp which linked pack a file lies in, and a copy's default name
//   script_rewrites.cpp the scripts and tilemaps a copy rewrites, and the lines that change
//   pack_copy.cpp       an edited copy of a pack file, made as one undoable step
// Main thread only: everything reads the session's files afresh and changes
// them through project file operations, so undo takes a credits change back
// together with the change that caused it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/project/project_files.h"

namespace tvu {
namespace game {
class Session;
}

namespace credits {

inline constexpr std::string_view kCreditsFile = ".credits.json";

// The family the starter art is drawn from, as its pictures are credited.
struct HouseArt {
  const char* id;
  const char* title;
  const char* author;
  const char* licence;
};
inline constexpr HouseArt kHouseArt{"house", "The house art family", "Brennock", "CC0-1.0"};

// A rectangle of a picture, in its pixels.
struct Frame {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  bool operator==(const Frame&) const = default;
};

// Where borrowed material came from.
struct Source {
  std::string kind = "pack";
  std::string id;
  std::string title;
  std::string version;
  int32_t revision = 1;
  std::string file;  // the path inside the pack
  bool hasFrame = false;  // only `frame` was taken
  Frame frame;
  std::string author;
  std::string licence;
  std::string credit;
  sound::Json extra = jsonObject();  // members not modelled here, in order, duplicates kept
};

// The credit record of one project file, keyed by the file's persistent id.
struct Record {
  std::string id;
  std::string name;
  bool hasFrom = false;  // the file as a whole came from `from`
  Source from;
  std::vector<Source> contains;  // parts cut or stamped into the file
  std::string author;
  std::string licence;
  std::string source;  // web address
  std::string credit;
  std::string arrived;  // "sha256:" and the hash of the bytes as they arrived
  std::string at;       // "%Y-%m-%dT%H:%M:%SZ"
  std::string duplicatedFrom;
  sound::Json extra = jsonObject();
};

// The whole of ".credits.json".
struct Credits {
  std::vector<Record> files;  // file order, new records last
  std::string thanks;
  sound::Json extra = jsonObject();  // top-level members besides "version", "files" and "thanks"

  // Clears the model first; false (model empty) when the text is not a JSON object.
  bool read(std::string_view text);
  bool read(const std::vector<uint8_t>* bytes);
  // The one layout: the same model always gives the same bytes.
  std::string json() const;
  Record* byId(std::string_view id);
  const Record* byId(std::string_view id) const;
};

// The session's ".credits.json"; empty when there is none or it does not read.
Credits read(game::Session& session);
std::string hashOf(const std::vector<uint8_t>& bytes);
// True only when the record knows what arrived and the bytes differ from it.
bool changed(const Record& record, const std::vector<uint8_t>* bytes);
// The host clock's UTC time, "%Y-%m-%dT%H:%M:%SZ".
std::string now();
// The operation that brings ".credits.json" to the model's text; false when
// nothing is to be written. Not applied: the caller commits it with its own.
bool writeOp(game::Session& session, ProjectFiles& files, const Credits& credits, FileOp* op);
// Records that project file `name` now holds material from `source`, as its own step.
bool noteContains(game::Session& session, std::string_view name, const Source& source);
bool setThanks(game::Session& session, std::string_view text);

// The project services' hooks: the credits operation that follows a rename, a
// duplicate or a delete of project files; false when nothing changes.
bool renameOp(game::Session& session, std::string_view id, std::string_view newName, FileOp* op);
bool duplicateOp(game::Session& session, std::string_view fromId, std::string_view newId, std::string_view newName,
                 FileOp* op);
bool dropOp(game::Session& session, const std::vector<std::string>& ids, FileOp* op);

// The credits with a record for each starter picture they do not hold, from the
// "art" record of the settings text: a project folder keeps no ".credits.json",
// yet its starter art is credited as an archive's is. The added records have no id.
Credits withStarterArt(Credits credits, std::string_view settingsText);

// One credited work.
struct Line {
  std::string id;  // "pack:" and the pack id, or "file:" and the file's name
  std::string title;
  std::string author;
  std::string licence;
  std::string credit;
  std::string sourceURL;
  bool linked = false;   // from a pack the project links
  bool changed = false;  // a file holding it differs from what arrived, or holds only a cut of it
};

// "CC-BY-4.0" as people write it ("CC BY 4.0"); other ids unchanged.
std::string licenceName(std::string_view id);
bool creditRequired(std::string_view id);
using FileBytes = std::pair<std::string, const std::vector<uint8_t>*>;
std::vector<Line> lines(const std::vector<std::optional<std::string>>& manifests, const Credits& credits,
                        const std::vector<FileBytes>& files);
std::vector<Line> projectLines(game::Session& session);
std::string projectText(game::Session& session);
std::string exportText(const std::vector<Line>& lines, std::string_view thanks);

// An edited copy of a pack file.
struct CopyPlan {
  std::string file;  // the pack file's project name: folder, "/", name inside the pack
  bool cut = false;  // only the rectangle below, as a new picture
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
  std::string name;  // empty: the default name
  bool rewrite = true;  // also make the project's scripts and tilemaps use the copy
};

// One line a rewrite changes.
struct Place {
  std::string file;
  uint32_t line = 0;  // from 1
  std::string before;
  std::string after;
};

struct Rewrites {
  std::vector<FileOp> ops;  // replace operations, in the project's file order
  std::vector<Place> places;
};

bool packOf(game::Session* session, std::string_view name, std::string* packId, std::string* folder);
std::string defaultName(game::Session* session, const CopyPlan& plan);
std::vector<Place> places(game::Session* session, const CopyPlan& plan);
Rewrites rewrites(game::Session& session, const CopyPlan& plan, std::string_view newName);
// The new file's name, or empty with the reason in `error`.
std::string editACopy(game::Session* session, const CopyPlan& plan, std::string* error);

}  // namespace credits
}  // namespace tvu
