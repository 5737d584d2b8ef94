// Credits of pack material in a project: which linked pack a file belongs to,
// editable copies of pack files (the whole file or one frame) made as one
// undoable project change, the script lines that would name the copy, and the
// record that a picture holds pixels pasted from a pack.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/base/heap_json.h"

namespace tvu {
namespace game {
class Session;
}

namespace credits {

struct Frame {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const Frame&) const = default;
};

struct CopyPlan {
  std::string source;  // the pack file's project name
  uint8_t part = 0;    // 0 the whole file, 1 one frame
  Frame frame;
  std::string name;  // empty: the default name
  bool rewrite = false;
};

struct Place {
  std::string file;
  uint32_t line = 0;  // from 1
  std::string oldText;
  std::string newText;
};

struct Source {
  std::string kind = "pack";
  std::string id;
  std::string title;
  std::string version;
  int32_t revision = 1;
  std::string file;  // the path inside the pack
  std::optional<Frame> frame;
  std::string author;
  std::string licence;
  std::string credit;
  sound::Json extra;  // further members written inside "from", in order
};

// A project's link to a pack: the folder its files lie in is the alias, or the id without one.
struct LinkedPack {
  std::string id;
  std::string alias;
};

// "CC-BY-4.0" as people write it ("CC BY 4.0"); unknown identifiers unchanged.
std::string licenceName(std::string_view licence);
// The source's name after its folder, made free among the project's files.
std::string defaultName(game::Session* session, const CopyPlan& plan);

bool packOf(game::Session* session, std::string_view file, std::string* packId, std::string* folder);
std::vector<Place> places(game::Session* session, const CopyPlan& plan);
// The new file's name, or empty with `error` set.
std::string editACopy(game::Session* session, const CopyPlan& plan, std::string* error);
bool noteContains(game::Session* session, std::string_view file, const Source& source);

// Stand-in hooks until "settings.tavloproj" carries the links and ".credits.json" the notes.
void setLinkedPacks(const game::Session* session, const std::vector<LinkedPack>& packs);
struct NoteCall {
  uint32_t session = 0;
  std::string file;
  Source source;
};
std::vector<NoteCall>& noteCalls();

}  // namespace credits
}  // namespace tvu
