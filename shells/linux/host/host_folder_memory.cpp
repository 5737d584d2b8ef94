// The listing's JSON: {"path", "projects": [{"file", "name", "modified",
// "downloaded", "isFolder"}]}, every key required.
#include "shells/linux/host/host_folder_memory.h"

#include "editor/base/arena.h"
#include "editor/base/json_tree.h"
#include "platform/files/folder_moves.h"
#include "shells/linux/host/host_json.h"
#include "shells/linux/host/place_paths.h"

namespace tavlo_host {
namespace {


// Gives null both for a missing key and for a value of another type, so callers need a single
// check.
const tvu::JsonValue* member(const tvu::JsonValue& object, const char* name, tvu::JsonType type) {
  const tvu::JsonValue* value = object.get(name);
  return value != nullptr && value->type == type ? value : nullptr;
}

// A listed file names one entry of the folder; anything that would reach
// outside it makes the listing unreadable.
bool isOneName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace

// Stores each project by its last path component alone. parseFolderMemory puts the stored folder
// in front again, so recalled paths follow the folder's standardized spelling, whatever spelling
// the projects came with.
std::string folderMemoryJson(const std::string& folder, const std::vector<HostFolder::Project>& projects) {
  HostJsonWriter json;
  json.beginObject().key("path").text(standardizedPath(folder)).key("projects").beginArray();
  for (const HostFolder::Project& project : projects) {
    json.beginObject()
        .key("file")
        .text(tavlo_files::lastComponentOf(project.url))
        .key("name")
        .text(project.name)
        .key("modified")
        .date(project.modified)
        .key("downloaded")
        .boolean(project.downloaded)
        .key("isFolder")
        .boolean(project.isFolder)
        .endObject();
  }
  json.endArray().endObject();
  return json.json();
}

// Reads a listing whole or not at all: one entry with a missing key, a wrong type or an unfit file
// name discards everything, so a caller never takes a shortened list for the full one.
std::optional<HostFolderMemory::Recalled> parseFolderMemory(std::string_view text) {
  tvu::Arena arena;
  arena.init(kArenaBlock);
  std::optional<HostFolderMemory::Recalled> recalled;
  const tvu::JsonValue* root = tvu::jsonParse(text.data(), static_cast<std::uint32_t>(text.size()), &arena);
  const tvu::JsonValue* path = root ? member(*root, "path", tvu::JsonType::String) : nullptr;
  const tvu::JsonValue* list = root ? member(*root, "projects", tvu::JsonType::Array) : nullptr;
  if (path != nullptr && list != nullptr && path->text[0] != '\0') {
    HostFolderMemory::Recalled found{path->text, {}};
    // Starts true, so a stored empty list is recalled as a folder without projects, which differs
    // from having no memory of it.
    bool whole = true;
    for (const tvu::JsonValue* item = list->first; item != nullptr && whole; item = item->next) {
      const auto* file = member(*item, "file", tvu::JsonType::String);
      const auto* name = member(*item, "name", tvu::JsonType::String);
      const auto* modified = member(*item, "modified", tvu::JsonType::Number);
      const auto* downloaded = member(*item, "downloaded", tvu::JsonType::Boolean);
      const auto* isFolder = member(*item, "isFolder", tvu::JsonType::Boolean);
      whole = file && name && modified && downloaded && isFolder && isOneName(file->text);
      if (!whole) break;
      // For the root the prefix becomes empty, so that "Game.tavlo" gives "/Game.tavlo" and not
      // "//Game.tavlo".
      const std::string folder = found.url == "/" ? "" : found.url;
      // The values go in by position and must follow the field order of HostFolder::Project; the
      // two booleans at the end could change places without the compiler noticing.
      found.projects.push_back(
          {folder + "/" + file->text, name->text, modified->number, downloaded->boolean != 0, isFolder->boolean != 0});
    }
    if (whole) recalled = std::move(found);
  }
  // The arena is released by hand, so a return added above this line would skip it, and the parsed
  // values must not be read below it.
  arena.destroy();
  return recalled;
}

// None covers both nothing stored and a stored listing that cannot be read.
std::optional<HostFolderMemory::Recalled> HostFolderMemory::recall() const {
  const auto bytes = defaults.bytes(key);
  if (!bytes) return std::nullopt;
  return parseFolderMemory(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

void HostFolderMemory::remember(const std::string& folder, const std::vector<HostFolder::Project>& projects) {
  const std::string json = folderMemoryJson(folder, projects);
  // Stored as bytes, not as text, because `recall` asks the defaults for bytes under this key.
  defaults.set(key, DefaultBytes{std::vector<std::uint8_t>(json.begin(), json.end())});
}

void HostFolderMemory::forget() { defaults.remove(key); }

}  // namespace tavlo_host
