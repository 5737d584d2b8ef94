// The store's files. A sidecar is read with a small bound: it holds two short texts.
#include "shells/linux/host/unsaved_places.h"

#include <unistd.h>

#include <algorithm>

#include "editor/base/arena.h"
#include "editor/base/sha256.h"
#include "editor/base/json_tree.h"
#include "platform/files/atomic_file.h"
#include "platform/files/folder_listing.h"
#include "platform/files/folder_moves.h"
#include "platform/files/whole_file.h"
#include "shells/linux/host/host_json.h"
#include "shells/linux/host/place_paths.h"
#include "shells/linux/host/unicode_names.h"

namespace tavlo_host {
namespace {

// Stores archives next to JSON sidecars in one folder and finds them again by reading that folder.
// Both writing paths build a sidecar and pass through writeStored(), and both lookups walk the
// list that entries() makes afresh, so no state is held in memory between calls. The archive file
// is what makes an entry exist and the sidecar is what describes it: an archive without a readable
// sidecar is passed over, and a sidecar without its archive is never looked at. Plain projects
// have an empty place, kept versions a filled one.
constexpr std::uint64_t kSidecarMaxBytes = 1024 * 1024;
constexpr std::uint64_t kSidecarArenaBlock = 4 * 1024;

bool writeAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  return tavlo_files::replaceFileAtomically(path.c_str(), bytes);
}

// The id prefix of a kept version, and how much of its place's digest follows.
constexpr std::string_view kRecoveryPrefix = "kept-";
constexpr std::size_t kRecoveryDigits = 32;

// Holds its own copies of the texts, since the parsed tree they come from is gone once
// readSidecar() returns.
struct Sidecar {
  std::string id;
  std::string name;
  std::string place;
  std::string base;
  bool folder = false;
};

// The root must not be null. A missing key and a value of another type both give the empty text.
std::string textOr(const tvu::JsonValue* root, const char* key) {
  const tvu::JsonValue* value = root->get(key);
  return value != nullptr && value->type == tvu::JsonType::String ? value->text : std::string();
}

bool writeStored(const UnsavedPlaces& store, std::span<const std::uint8_t> archive, std::string_view id,
                 const HostJsonWriter& sidecar) {
  const std::string& json = sidecar.json();
  // The sidecar goes first because entries() starts from the ".tavlo" files: if the archive then
  // fails for a new id, the lone sidecar is not listed.
  if (!writeAtomically(store.file(id, ".json"), {reinterpret_cast<const std::uint8_t*>(json.data()), json.size()})) {
    return false;
  }
  return writeAtomically(store.file(id, ".tavlo"), archive);
}

std::optional<Sidecar> readSidecar(const std::string& path) {
  const auto bytes = tavlo_files::readWholeFile(path, kSidecarMaxBytes);
  if (!bytes) return std::nullopt;
  tvu::Arena arena;
  arena.init(kSidecarArenaBlock);
  std::optional<Sidecar> sidecar;
  const tvu::JsonValue* root =
      tvu::jsonParse(reinterpret_cast<const char*>(bytes->data()), static_cast<std::uint32_t>(bytes->size()), &arena);
  // The id is the one required member; without a text there the whole sidecar counts as
  // unreadable.
  const tvu::JsonValue* id = root ? root->get("id") : nullptr;
  if (id != nullptr && id->type == tvu::JsonType::String) {
    const tvu::JsonValue* name = root->get("name");
    const bool named = name != nullptr && name->type == tvu::JsonType::String;
    // The folder fallback below looks at the last path component only: "/home/a/Game" gives
    // "Game", which has no "tavlo" extension, so it is a folder. Without a slash, npos + 1 wraps
    // to 0 and the whole text is looked at.
    const std::string place = textOr(root, "place");
    // Kept before sidecars said so: a place without the archive's extension was a project folder.
    const bool folder =
        root->flag("folder", !place.empty() && pathExtension(place.substr(place.rfind('/') + 1)) != "tavlo");
    sidecar = Sidecar{id->text, named ? name->text : UnsavedPlaces::defaultName, place, textOr(root, "base"), folder};
  }
  // The texts were copied into the result above, so the arena can go before the return.
  arena.destroy();
  return sidecar;
}

}  // namespace

std::string safeUnsavedId(std::string_view id) {
  // Slashes and dots do not survive, so an id cannot lead out of the store's folder: "../x"
  // becomes "___x".
  std::string safe = keepAlphanumerics(id, "-_", '_');
  return safe.empty() ? "untitled" : safe;
}

std::string UnsavedPlaces::folder() const {
  const std::string path = appFolder + "/Unsaved";
  tavlo_files::makeFolders(path);
  return path;
}

std::string UnsavedPlaces::file(std::string_view id, std::string_view extension) const {
  return folder() + "/" + safeUnsavedId(id) + std::string(extension);
}

bool UnsavedPlaces::write(const Bytes& archive, std::string_view id, std::string_view name) const {
  HostJsonWriter sidecar;
  // The sidecar keeps the id as given, while the file name uses its cleaned form; lookup()
  // compares against the one in the sidecar.
  sidecar.beginObject().key("id").text(id).key("name").text(name).endObject();
  return writeStored(*this, archive, id, sidecar);
}

bool UnsavedPlaces::keep(std::span<const std::uint8_t> archive, std::string_view place, std::string_view name,
                         std::string_view base, bool folder) const {
  const std::string id = recoveryId(place);
  HostJsonWriter sidecar;
  sidecar.beginObject().key("id").text(id).key("name").text(name).key("place").text(place).key("base").text(base);
  sidecar.key("folder").boolean(folder);
  sidecar.endObject();
  return writeStored(*this, archive, id, sidecar);
}

std::string UnsavedPlaces::recoveryId(std::string_view place) {
  // Hashing gives a place of any length a short fixed id, 5 + 32 = 37 characters. Prefix and hex
  // digits pass through safeUnsavedId() unchanged, and the same place yields the same id, so
  // keeping it again replaces the earlier version.
  return std::string(kRecoveryPrefix) + tvu::sha256Hex(place.data(), place.size()).substr(0, kRecoveryDigits);
}

void UnsavedPlaces::remove(std::string_view id) const {
  ::unlink(file(id, ".tavlo").c_str());
  ::unlink(file(id, ".json").c_str());
}

std::vector<UnsavedPlaces::Entry> UnsavedPlaces::entries() const {
  std::vector<Entry> found;
  const std::string where = folder();
  auto listed = tavlo_files::listFolder(where);
  if (!listed) return found;
  // Sorting by name first gives the later stable sort its order for equal dates; a plain sort
  // there would lose it.
  std::sort(listed->begin(), listed->end(), [](const auto& a, const auto& b) { return a.name < b.name; });
  for (const tavlo_files::FolderEntry& item : *listed) {
    if (pathExtension(item.name) != "tavlo") continue;
    const std::string archive = where + "/" + item.name;
    const auto sidecar = readSidecar(where + "/" + std::string(withoutExtension(item.name)) + ".json");
    if (!sidecar) continue;
    found.push_back({sidecar->id, sidecar->name, archive, hostDate(item.modified), sidecar->place, sidecar->base,
                     sidecar->folder});
  }
  std::stable_sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) { return a.modified > b.modified; });
  return found;
}

std::optional<UnsavedPlaces::Entry> UnsavedPlaces::lookup(std::string_view reference) const {
  if (!beginsWith(reference, referencePrefix)) return std::nullopt;
  const std::string_view id = reference.substr(referencePrefix.size());
  for (Entry& entry : entries()) {
    // The list is a temporary that lives until the loop ends, so its entry can be moved out
    // instead of copied.
    if (entry.id == id) return std::move(entry);
  }
  return std::nullopt;
}

std::optional<UnsavedPlaces::Entry> UnsavedPlaces::keptFor(std::string_view place) const {
  // Projects without a place carry an empty one, so an empty argument would otherwise match the
  // first of them.
  if (place.empty()) return std::nullopt;
  for (Entry& entry : entries()) {
    if (entry.place == place) return std::move(entry);
  }
  return std::nullopt;
}

}  // namespace tavlo_host
