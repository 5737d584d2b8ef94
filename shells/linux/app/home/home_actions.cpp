// The home actions' dispatch: which kinds have a flow for unsaved projects and
// which for paths, the flows this window carries out itself (the Open panel,
// web pages), and the reload after each action.
#include "shells/linux/app/home/home_actions.h"

#include "editor/capi/tvu_home.h"
#include "shells/linux/app/home/home_projects_list.h"
#include "shells/linux/host/unsaved_places.h"

namespace tavlo_app {
namespace {

struct FlowRow {
  std::uint32_t kind;
  bool unsaved;  // a flow for "unsaved:" names
  bool path;     // a flow for any other name
};

// Open, create, Open panel, locate, rename, duplicate, delete, remove from
// recents, save, discard, convert, show in the file browser, open a web page.
constexpr FlowRow kFlows[] = {
    {1, true, true},   {2, false, true},  {3, false, true},  {4, false, true},  {5, false, true},
    {6, true, true},   {7, true, true},   {8, false, true},  {10, true, false}, {11, true, false},
    {14, false, true}, {15, false, true}, {16, false, true},
};

constexpr std::uint32_t kOpenPanelKind = 3;
constexpr std::uint32_t kWebPageKind = 16;

}  // namespace

bool HomeAction::unsaved() const { return name.starts_with(tavlo_host::UnsavedPlaces::referencePrefix); }

bool homeFlowExists(std::uint32_t kind, HomeColumn column) {
  for (const FlowRow& row : kFlows) {
    if (row.kind == kind) return column == HomeColumn::Unsaved ? row.unsaved : row.path;
  }
  return false;
}

HomeActions::HomeActions(TVUViewHandle* view, tavlo_host::ShellPlaces& places, tavlo_host::UserDefaults& defaults,
                         HomeServices& services)
    : view_(view), places_(places), defaults_(defaults), services_(services) {
  setFlow(kOpenPanelKind, HomeColumn::Path, [this](const HomeAction&) {
    if (services_.showOpenPanel) services_.showOpenPanel();
  });
  setFlow(kWebPageKind, HomeColumn::Path, [this](const HomeAction& action) {
    if (services_.openLink) services_.openLink(action.name);
  });
}

void HomeActions::setFlow(std::uint32_t kind, HomeColumn column, Flow flow) {
  if (homeFlowExists(kind, column)) flows_[{kind, column}] = std::move(flow);
}

void HomeActions::drain() {
  TVUHomeAction next{};
  while (tvu_home_next_action(view_, &next) != 0) {
    // The texts are the core's until the next call: copied first.
    run(HomeAction{next.kind, next.value, next.name != nullptr ? next.name : "", next.text != nullptr ? next.text : ""});
  }
}

void HomeActions::run(const HomeAction& action) {
  const HomeColumn column = action.unsaved() ? HomeColumn::Unsaved : HomeColumn::Path;
  if (homeFlowExists(action.kind, column)) {
    const auto flow = flows_.find({action.kind, column});
    if (flow != flows_.end()) {
      // A copy: a flow may replace the table's entries while it runs.
      const Flow run = flow->second;
      run(action);
    }
  }
  reload();
}

void HomeActions::reload() { reloadHome(view_, places_, defaults_); }

}  // namespace tavlo_app
