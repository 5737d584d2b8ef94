// Linked pack files read straight from the pack places, each archive only when
// a link needs it.
#include "shells/linux/host/resources/pack_placement.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "editor/pack_files/pack_archive.h"
#include "editor/pack_files/pack_links.h"
#include "editor/pack_files/pack_manifest_id.h"
#include "shells/linux/host/resources/pack_places.h"
#include "shells/linux/host/resources/resource_file.h"

namespace tavlo_host {
namespace {

constexpr std::string_view kSettingsName = "settings.tavloproj";

using PackFiles = std::vector<tvu::packs::PackFile>;

// The files of the pack a library filled from `sources` in order keeps under
// `id`: a later source replaces an earlier one, and a source counts once both
// of its files were read. None when no source describes that pack or when the
// one that counts holds no archive the library reads.
std::optional<PackFiles> lastPack(const std::vector<PackSource>& sources, std::string_view id) {
  for (auto source = sources.rbegin(); source != sources.rend(); ++source) {
    const auto manifest = readResourceFile(source->manifest);
    if (!manifest) continue;
    if (tvu::packs::manifestPackId(reinterpret_cast<const char*>(manifest->data()), manifest->size()) != id) {
      continue;
    }
    const auto archive = readResourceFile(source->archive);
    if (!archive) continue;
    PackFiles files;
    if (!tvu::packs::readPackArchive(archive->data(), static_cast<std::uint32_t>(archive->size()), &files)) {
      return std::nullopt;
    }
    return files;
  }
  return std::nullopt;
}

}  // namespace

std::size_t addLinkedPackFiles(PackFileMap& files, const std::string& packsFolder) {
  const auto settings = files.find(kSettingsName);
  if (settings == files.end()) return 0;
  const std::vector<tvu::packs::PackLink> links = tvu::packs::linkedPacks(&settings->second);
  // A project that has every linked folder already reads no pack at all.
  if (std::all_of(links.begin(), links.end(), [&](const tvu::packs::PackLink& link) {
        return tvu::packs::folderHoldsFiles(files, link.folder);
      })) {
    return 0;
  }
  std::vector<PackSource> sources = shippedPacks();
  for (PackSource& installed : installedPacks(packsFolder)) sources.push_back(std::move(installed));
  std::map<std::string, std::optional<PackFiles>, std::less<>> packs;
  const auto packFiles = [&](std::string_view id) -> const PackFiles* {
    auto found = packs.find(id);
    if (found == packs.end()) found = packs.emplace(std::string(id), lastPack(sources, id)).first;
    return found->second ? &*found->second : nullptr;
  };
  return tvu::packs::placePackFiles(links, files, packFiles, [&files](const std::string& name, const auto& bytes) {
    files.emplace(name, bytes);
  });
}

}  // namespace tavlo_host
