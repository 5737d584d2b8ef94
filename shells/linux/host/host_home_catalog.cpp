// The three catalogue lists of the home screen, filled from the manifests,
// and their covers: the first snippet of each category at once, the rest a
// few per loop turn so that the home window appears without waiting for them.
#include <memory>
#include <set>
#include <utility>

#include "editor/capi/tvu_home.h"
#include "shells/linux/host/host_home.h"
#include "shells/linux/host/resources/host_resources.h"
#include "shells/linux/host/project_folder.h"

namespace tavlo_host {
namespace {

using Entry = HostHome::Entry;
using Deferred = std::vector<std::pair<std::string, Entry>>;

// A key's value when it is a string; the fallback otherwise.
std::string entryText(const Entry& entry, std::string_view key, const std::string& fallback) {
  const Entry* value = entry.get(key);
  return value != nullptr && value->type == tvu::JsonType::String ? value->text : fallback;
}

// An entry without a cover makes no call at all, since setCover with no bytes would clear the
// item's cover.
void coverNow(TVUViewHandle* home, std::uint32_t section, const std::string& id, const Entry& entry) {
  if (auto png = HostHome::cover(entry)) HostHome::setCover(home, section, id, png);
}

// Empties the list and adds the manifest's entries; snippets after the first of
// their category go to `deferred` when it is given.
void fillList(TVUViewHandle* home, std::uint32_t section, const std::vector<Entry>& manifest, Deferred* deferred) {
  // Clearing first lets the catalogue be filled again without doubling its items.
  tvu_home_clear(home, section);
  std::set<std::string> categoriesSeen;
  for (const Entry& entry : manifest) {
    const std::string id = entryText(entry, "id", "");
    const std::string category = entryText(entry, "category", "");
    HostHome::add(home, section, id, entryText(entry, "title", id), entryText(entry, "description", ""), category, 0);
    // insert reports false for a category already seen: for categories A, A, B the first A and the
    // B get covers now and the second A is deferred. Entries without a category share the empty
    // one. The item itself is already added, so only its picture comes late.
    if (deferred != nullptr && !categoriesSeen.insert(category).second) {
      // The entry is copied, so the later turns do not depend on the manifest staying alive.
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
  // Ends the chain, and also covers an empty list, for which nothing is posted.
  if (start >= deferred->size()) return;
  // The shared pointer keeps the deferred list alive between turns, while the loop is held by
  // reference and must outlive the task. `mutable` allows `alive` to be moved on to the next turn.
  loop.post([home, &loop, alive = std::move(alive), deferred, start]() mutable {
    // `home` is only compared as an address until this check passes, because the view may be gone
    // by the time the task runs. A mismatch ends the chain, as no further turn is posted.
    if (alive() != home) return;
    // With 10 deferred covers the turns take 0 to 3, 4 to 7, then 8 and 9; the call after that
    // starts at 10 and stops.
    const std::size_t end = std::min(start + HostHome::kCoversPerTurn, deferred->size());
    for (std::size_t index = start; index < end; ++index) {
      coverNow(home, TVU_HOME_SNIPPETS, (*deferred)[index].first, (*deferred)[index].second);
    }
    // The rest is posted as a new task instead of looped over here, so the loop gets control back
    // between batches.
    loadCovers(home, loop, std::move(alive), deferred, end);
  });
}

// The step titles of the archive's "guide.json"; none without one that reads.
std::optional<std::vector<std::string>> guideStepTitles(const Bytes& archive) {
  const auto content = HostProjectFolder::contentOfArchive(archive);
  if (!content.has_value()) return std::nullopt;
  const auto guide = content->files.find("guide.json");
  if (guide == content->files.end()) return std::nullopt;
  Entry root;
  if (!tvu::sound::parseJson(reinterpret_cast<const char*>(guide->second.data()), guide->second.size(), root) ||
      root.type != tvu::JsonType::Object) {
    return std::nullopt;
  }
  const Entry* steps = root.get("steps");
  if (steps == nullptr || steps->type != tvu::JsonType::Array) return std::nullopt;
  std::vector<std::string> titles;
  // A step without a string title still adds an empty one, so the titles keep the number and order
  // of the guide's steps.
  for (const Entry& step : steps->elements) titles.push_back(entryText(step, "title", ""));
  return titles;
}

}  // namespace

// Parses the list, replaces "guideSteps" in each object with titles taken from that starter's own
// archive, and writes the JSON out again. Elements that are not objects pass through unchanged.
std::string HostHome::startersWithGuideSteps(
    const std::string& list, const std::function<std::optional<Bytes>(const std::string& id)>& archiveOf) {
  Entry root;
  if (!tvu::sound::parseJson(list.data(), list.size(), root) || root.type != tvu::JsonType::Array) return list;
  for (Entry& starter : root.elements) {
    if (starter.type != tvu::JsonType::Object) continue;
    // A value already in the list is dropped first, so the titles appended below never follow old
    // ones.
    tvu::jsonRemove(starter, "guideSteps");
    const std::string id = entryText(starter, "id", "");
    const auto archive = id.empty() ? std::nullopt : archiveOf(id);
    const auto titles = archive.has_value() ? guideStepTitles(*archive) : std::nullopt;
    Entry& listed = tvu::jsonField(starter, "guideSteps");
    // The type is set even when no titles were found, so the starter carries an empty array and
    // not a missing key.
    listed.type = tvu::JsonType::Array;
    if (titles.has_value()) {
      for (const std::string& title : *titles) listed.elements.push_back(tvu::jsonString(title));
    }
  }
  return tvu::sound::jsonWrite(root);
}

void HostHome::fillCatalog(TVUViewHandle* home, MainLoop& loop, Alive alive) {
  if (auto icon = HostResources::cover("AppIconArtwork")) tvu_home_set_app_icon(home, icon->data(), icon->size());
  // Without a deferred list, starters get their covers within this call.
  fillList(home, TVU_HOME_STARTERS, HostResources::manifest("Starters"), nullptr);
  // The starters go to the view twice: as list items above, and here as the JSON text with guide
  // steps, each read from the archive that source() gives for the starter route.
  if (auto starters = HostResources::data("Starters.json")) {
    const std::string list = startersWithGuideSteps(std::string(starters->begin(), starters->end()),
                                                    [](const std::string& id) { return source(kStarterRoute, id); });
    tvu_home_set_starters(home, list.data(), list.size());
  }
  std::vector<Entry> sampleGames;
  // Each id in "Games.json" names a further manifest. Their entries are joined before the one
  // fillList call, because fillList clears the section and a call per manifest would keep only the
  // last one's games.
  for (const std::string& id : games()) {
    for (Entry& entry : HostResources::manifest(id)) sampleGames.push_back(std::move(entry));
  }
  fillList(home, TVU_HOME_GAMES, sampleGames, nullptr);
  auto deferred = std::make_shared<Deferred>();
  // With no `alive` there is no way to tell later whether the view still exists, so no list is
  // passed and each snippet cover is loaded now.
  fillList(home, TVU_HOME_SNIPPETS, HostResources::manifest("Snippets"), alive ? deferred.get() : nullptr);
  if (alive) loadCovers(home, loop, std::move(alive), deferred, 0);
}

void HostHome::add(TVUViewHandle* home, std::uint32_t section, const std::string& id, const std::string& title,
                   const std::string& caption, const std::string& group, std::uint32_t flags) {
  // The item only borrows the strings' characters, which stay valid until this function's caller
  // gets control back.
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
  // The empty check has to come before front(), which is undefined on an empty array.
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
    // Entries whose id is missing or not a string are skipped, and the others keep their order.
    if (id != nullptr && id->type == tvu::JsonType::String) ids.push_back(id->text);
  }
  return ids;
}

}  // namespace tavlo_host
