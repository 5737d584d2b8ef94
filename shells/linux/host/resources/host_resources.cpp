// Looking the application's files up in the bundle, then (in a build folder) in the source tree.
#include "shells/linux/host/resources/host_resources.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "editor/base/arena.h"
#include "editor/base/json_tree.h"
#include "platform/files/folder_listing.h"
#include "shells/linux/host/resources/resource_file.h"

namespace tavlo_host {
namespace {

// A manifest is a short list; a larger file is no manifest.
constexpr std::uint64_t kMaxManifestBytes = 16u << 20;
constexpr std::uint64_t kManifestArenaBlock = 64u << 10;

std::string programPath() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::string() : program.string();
}

ResourceRoots& currentRoots() {
  static ResourceRoots roots = resourceRootsFor(programPath(),
#if defined(TAVLO_BUILD_ROOT) && defined(TAVLO_SOURCE_ROOT) && defined(TAVLO_BUILT_RUNTIMES)
                                                {TAVLO_BUILD_ROOT, TAVLO_SOURCE_ROOT, TAVLO_BUILT_RUNTIMES}
#else
                                                {}
#endif
  );
  return roots;
}

// `folder`/`name` when both are usable and something is there.
std::optional<std::string> existing(const std::string& folder, const std::string& name) {
  if (folder.empty() || !isResourceName(name)) return std::nullopt;
  std::string path = folder + "/" + name;
  if (!tavlo_files::pathExists(path)) return std::nullopt;
  return path;
}

std::filesystem::path withoutTrailingSlash(const std::filesystem::path& path) {
  const std::filesystem::path normal = path.lexically_normal();
  return normal.has_filename() ? normal : normal.parent_path();
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

ResourceRoots resourceRootsFor(const std::string& program, const BuildPlaces& build) {
  ResourceRoots roots;
  if (program.empty()) return roots;
  std::error_code error;
  const std::filesystem::path prefix = std::filesystem::path(program).parent_path().parent_path();
  const std::filesystem::path share = prefix / "share" / "tavlo";
  if (std::filesystem::is_directory(share, error)) roots.bundle = share.string();
  // An installed program (or a copy of the build's programs elsewhere) must never
  // reach back into the tree it was built from: that tree may be gone, or hold
  // other files than the ones installed beside the program.
  // Compared by name alone: an installed program never even looks at where its build folder was.
  if (build.buildRoot.empty() || withoutTrailingSlash(prefix) != withoutTrailingSlash(build.buildRoot)) return roots;
  roots.repository = build.sourceRoot;
  roots.builtRuntimes = build.builtRuntimes;
  return roots;
}

bool isResourceName(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  for (std::size_t start = 0; start <= name.size();) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string step = name.substr(start, end - start);
    if (step == "." || step == "..") return false;
    start = end + 1;
  }
  return true;
}

const ResourceRoots& HostResources::roots() { return currentRoots(); }

void HostResources::setRoots(ResourceRoots roots) { currentRoots() = std::move(roots); }

std::string HostResources::repository() { return roots().repository; }

std::string HostResources::resources() {
  return roots().repository.empty() ? std::string() : roots().repository + "/resources";
}

std::optional<std::string> HostResources::inBundle(const std::string& name) { return existing(roots().bundle, name); }

std::optional<std::string> HostResources::url(const std::string& name) {
  if (auto found = inBundle(name)) return found;
  return existing(resources(), name);
}

std::optional<std::string> HostResources::runtime(const std::string& name) {
  if (auto found = inBundle("Runtimes/" + name)) return found;
  if (auto found = existing(roots().builtRuntimes, name)) return found;
  if (roots().repository.empty()) return std::nullopt;
  return existing(roots().repository + "/runtimes", name);
}

std::optional<std::vector<std::uint8_t>> HostResources::data(const std::string& name) {
  const std::optional<std::string> path = url(name);
  if (!path) return std::nullopt;
  return readResourceFile(*path);
}

std::vector<tvu::sound::Json> HostResources::manifest(const std::string& name) {
  const std::optional<std::string> path = url(name + ".json");
  if (!path) return {};
  const auto bytes = readResourceFile(*path, kMaxManifestBytes);
  if (!bytes) return {};
  const char* text = reinterpret_cast<const char*>(bytes->data());
  const auto length = static_cast<std::uint32_t>(bytes->size());
  // The strict reader decides whether the file is JSON at all; the heap value is what callers keep.
  tvu::Arena arena;
  arena.init(kManifestArenaBlock);
  const tvu::JsonValue* root = tvu::jsonParse(text, length, &arena);
  bool listOfObjects = root != nullptr && root->type == tvu::JsonType::Array;
  for (const tvu::JsonValue* element = listOfObjects ? root->first : nullptr; element; element = element->next) {
    listOfObjects = listOfObjects && element->type == tvu::JsonType::Object;
  }
  arena.destroy();
  tvu::sound::Json list;
  if (!listOfObjects || !tvu::sound::parseJson(text, length, list)) return {};
  return std::move(list.elements);
}

std::optional<std::vector<std::uint8_t>> HostResources::cover(const std::string& id) {
  if (auto shipped = inBundle("Covers/" + id + ".png")) return readResourceFile(*shipped);
  if (roots().repository.empty() || !isResourceName(id)) return std::nullopt;
  const std::string folder = roots().repository + "/covers/" + id;
  const auto entries = tavlo_files::listFolder(folder);
  if (!entries) return std::nullopt;
  std::vector<std::string> pictures;
  for (const tavlo_files::FolderEntry& entry : *entries) {
    if (endsWith(entry.name, ".png")) pictures.push_back(entry.name);
  }
  if (pictures.empty()) return std::nullopt;
  return readResourceFile(folder + "/" + *std::min_element(pictures.begin(), pictures.end()));
}

}  // namespace tavlo_host
