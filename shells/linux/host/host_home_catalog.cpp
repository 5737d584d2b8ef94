// The three catalogue lists of the home screen, filled from the manifests,
// and their covers: the first snippet of each category at once, the rest a
// few per loop turn so that the home window appears without waiting for them.
#include <memory>
#include <set>
#include <utility>

#include "editor/capi/tvu_home.h"
#include "shells/linux/host/host_home.h"
#include "shells/linux/host/host_resources.h"

namespace tavlo_host {
namespace {

using Entry = HostHome::Entry;
using Deferred = std::vector<std::pair<std::string, Entry>>;

// A key's value when it is a string; the fallback otherwise.
std::string textOf(const Entry& entry, std::string_view key, const std::string& fallback) {
  const Entry* value = entry.get(key);
  return value != nullptr && value->type == tvu::JsonType::String ? value->text : fallback;
}

void coverNow(TVUViewHandle* home, std::uint32_t section, const std::string& id, const Entry& entry) {
  if (auto png = HostHome::cover(entry)) HostHome::setCover(home, section, id, png);
}

// Empties the list and adds the manifest's entries; snippets after the first of
// their category go to `deferred` when it is given.
void fillList(TVUViewHandle* home, std::uint32_t section, const std::vector<Entry>& manifest, Deferred* deferred) {
  tvu_home_clear(home, section);
  std::set<std::string> categoriesSeen;
  for (const Entry& entry : manifest) {
    const std::string id = textOf(entry, "id", "");
    const std::string category = textOf(entry, "category", "");
    HostHome::add(home, section, id, textOf(entry, "title", id), textOf(entry, "description", ""), category, 0);
    if (deferred != nullptr && !categoriesSeen.insert(category).second) {
      deferred->emplace_back(id, entry);
      continue;
    }
    coverNow(home, section, id, entry);
  }
}

// One turn's covers, then the next turn is posted, until the list ends or the
// home view that asked is gone.
void loadCovers(TVUViewHandle* home, MainLoop& loop, HostHome::Alive alive, std::shared_ptr<Deferred> deferred,
                std::size_t start) {
  if (start >= deferred->size()) return;
  loop.post([home, &loop, alive = std::move(alive), deferred, start]() mutable {
    if (alive() != home) return;
    const std::size_t end = std::min(start + HostHome::kCoversPerTurn, deferred->size());
    for (std::size_t index = start; index < end; ++index) {
      coverNow(home, TVU_HOME_SNIPPETS, (*deferred)[index].first, (*deferred)[index].second);
    }
    loadCovers(home, loop, std::move(alive), deferred, end);
  });
}

}  // namespace

void HostHome::fillCatalog(TVUViewHandle* home, MainLoop& loop, Alive alive) {
  if (auto icon = HostResources::cover("AppIconArtwork")) tvu_home_set_app_icon(home, icon->data(), icon->size());
  fillList(home, TVU_HOME_STARTERS, HostResources::manifest("Starters"), nullptr);
  if (auto starters = HostResources::data("Starters.json")) {
    tvu_home_set_starters(home, reinterpret_cast<const char*>(starters->data()), starters->size());
  }
  std::vector<Entry> sampleGames;
  for (const std::string& id : games()) {
    for (Entry& entry : HostResources::manifest(id)) sampleGames.push_back(std::move(entry));
  }
  fillList(home, TVU_HOME_GAMES, sampleGames, nullptr);
  auto deferred = std::make_shared<Deferred>();
  fillList(home, TVU_HOME_SNIPPETS, HostResources::manifest("Snippets"), alive ? deferred.get() : nullptr);
  if (alive) loadCovers(home, loop, std::move(alive), deferred, 0);
}

void HostHome::add(TVUViewHandle* home, std::uint32_t section, const std::string& id, const std::string& title,
                   const std::string& caption, const std::string& group, std::uint32_t flags) {
  const TVUHomeItem item{id.c_str(), title.c_str(), caption.c_str(), group.c_str(), flags};
  tvu_home_add(home, section, &item);
}

void HostHome::setCover(TVUViewHandle* home, std::uint32_t section, const std::string& id,
                        const std::optional<Bytes>& png) {
  if (png.has_value()) {
    tvu_home_set_cover(home, section, id.c_str(), png->data(), png->size());
  } else {
    tvu_home_set_cover(home, section, id.c_str(), nullptr, 0);
  }
}

std::optional<Bytes> HostHome::cover(const Entry& entry) {
  const Entry* covers = entry.get("covers");
  if (covers == nullptr || covers->type != tvu::JsonType::Array || covers->elements.empty()) return std::nullopt;
  const Entry& first = covers->elements.front();
  if (first.type != tvu::JsonType::Object) return std::nullopt;
  const Entry* name = first.get("resourceName");
  if (name == nullptr || name->type != tvu::JsonType::String) return std::nullopt;
  return HostResources::cover(name->text);
}

std::vector<std::string> HostHome::games() {
  std::vector<std::string> ids;
  for (const Entry& entry : HostResources::manifest("Games")) {
    const Entry* id = entry.get("id");
    if (id != nullptr && id->type == tvu::JsonType::String) ids.push_back(id->text);
  }
  return ids;
}

}  // namespace tavlo_host
