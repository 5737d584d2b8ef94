// Project archives and game packages through a scratch game of the editor
// core, which owns both formats.
#include "shells/linux/host/project_folder.h"

#include "editor/capi/scratch_game.h"
#include "editor/capi/tvu.h"
#include "platform/files/whole_file.h"

namespace tavlo_host::HostProjectFolder {
namespace {

enum class Format { Archive, Package };

// Loads the files into a scratch game one by one and lets the core serialise it in the chosen
// format. One file over the size limit fails the whole pack, so a package is not made with a file
// missing.
std::optional<Bytes> pack(const FileMap& files, Format format) {
  tvu::ScratchGame game;
  if (game.handle == nullptr) return std::nullopt;
  // Null bytes would remove the file, so an empty one is given a byte it never reads.
  static const std::uint8_t kNoBytes = 0;
  for (const auto& [name, bytes] : files) {
    // Tested before the length is narrowed to 32 bits in the call below.
    if (bytes.size() > tavlo_files::kMaxWholeFileBytes) return std::nullopt;
    tvu_game_set_file(game.handle, name.c_str(), bytes.empty() ? &kNoBytes : bytes.data(),
                      static_cast<std::uint32_t>(bytes.size()));
  }
  std::uint32_t length = 0;
  const std::uint8_t* packed = format == Format::Archive ? tvu_game_archive(game.handle, &length)
                                                         : tvu_game_package(game.handle, &length);
  if (packed == nullptr || length == 0) return std::nullopt;
  // Copied out while the scratch game that handed over the pointer still exists; it ends with this
  // function.
  return Bytes(packed, packed + length);
}

}  // namespace

std::optional<ArchiveContent> contentOfArchive(const Bytes& archive) {
  if (archive.empty() || archive.size() > tavlo_files::kMaxWholeFileBytes) return std::nullopt;
  tvu::ScratchGame game;
  if (game.handle == nullptr) return std::nullopt;
  if (tvu_game_add_archive(game.handle, "", archive.data(), static_cast<std::uint32_t>(archive.size())) <= 0) {
    return std::nullopt;
  }
  ArchiveContent content;
  const int count = tvu_game_file_count(game.handle);
  for (int i = 0; i < count; ++i) {
    // The null test must come before isContent, because making a string_view from a null pointer
    // is undefined.
    const char* name = tvu_game_file_name(game.handle, i);
    if (name == nullptr) continue;
    if (!isContent(name)) {
      content.left.emplace_back(name);
      continue;
    }
    std::uint32_t length = 0;
    const std::uint8_t* bytes = tvu_game_file(game.handle, name, &length);
    // An entry without bytes stays in the map as an empty file, so its name survives unpacking.
    content.files[name] = bytes != nullptr && length > 0 ? Bytes(bytes, bytes + length) : Bytes{};
  }
  for (int i = 0; i < tvu_game_left_entry_count(game.handle); ++i) {
    content.dropped.push_back({tvu_game_left_entry(game.handle, i), tvu_game_left_entry_reason(game.handle, i)});
  }
  // Checked after the sorting above, so a "settings.tavloproj" inside a sub-folder, whose name
  // holds a "/", has gone to the left names and does not make the archive a project.
  if (content.files.count(std::string(settingsName)) == 0) return std::nullopt;
  return content;
}

std::optional<Bytes> archive(const FileMap& files) { return pack(files, Format::Archive); }

std::optional<Bytes> package(const FileMap& files) { return pack(files, Format::Package); }

}  // namespace tavlo_host::HostProjectFolder
