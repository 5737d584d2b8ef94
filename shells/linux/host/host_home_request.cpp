// The new-project request of a starter as the New Project sheet sends it when
// only the starter, its look and the name are chosen: what the first launch and
// `tavlo-project new --starter` send, so they make the projects the sheet makes.
#include <algorithm>

#include "editor/capi/tvu_art.h"
#include "editor/home/basics/setup.h"
#include "shells/linux/host/host_home.h"
#include "shells/linux/host/resources/host_resources.h"

namespace tavlo_host {
namespace {

std::vector<tvu::home::Starter> parsedStarters() {
  std::vector<tvu::home::Starter> starters;
  if (const auto text = HostResources::data("Starters.json")) {
    tvu::home::parseStarters(reinterpret_cast<const char*>(text->data()), text->size(), &starters);
  }
  return starters;
}

}  // namespace

std::vector<std::string> HostHome::starterIds() {
  std::vector<std::string> ids;
  for (const tvu::home::Starter& starter : parsedStarters()) ids.push_back(starter.id);
  return ids;
}

std::vector<std::string> HostHome::artLooks() {
  std::vector<std::string> looks;
  for (std::uint32_t index = 0; *tvu_art_style_key(index) != '\0'; ++index) looks.emplace_back(tvu_art_style_key(index));
  return looks;
}

std::optional<std::string> HostHome::starterRequest(const std::string& id, const std::string& look,
                                                    const std::string& name) {
  const std::vector<std::string> looks = artLooks();
  if (std::find(looks.begin(), looks.end(), look) == looks.end()) return std::nullopt;
  for (const tvu::home::Starter& starter : parsedStarters()) {
    if (starter.id != id) continue;
    tvu::home::Setup setup;
    setup.name = name;
    setup.starter = id;
    // The sheet keeps the first look as no choice of the person's.
    setup.style = look == looks.front() ? std::string() : look;
    setup.seed = tvu_art_first_seed();
    return setup.json(&starter);
  }
  return std::nullopt;
}

}  // namespace tavlo_host
