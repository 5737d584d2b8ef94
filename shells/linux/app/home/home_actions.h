// The home screen's actions carried out on the host side: the home view only
// queues what the person asks for (open, create, rename, delete ...); this
// takes the queue each tick, hands each action to the flow of its kind, for
// an unsaved project or for a path, and rebuilds the projects list after
// every one, whatever it did.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "editor/capi/tvu_view.h"
#include "shells/linux/app/home/home_services.h"
#include "shells/linux/host/shell_places.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_app {

struct HomeAction {
  std::uint32_t kind = 0;
  std::uint32_t value = 0;
  std::string name;  // "unsaved:" and an id, a path, a catalogue id or a web address
  std::string text;

  bool unsaved() const;
};

// Which projects a flow is for.
enum class HomeColumn : std::uint8_t { Unsaved, Path };

// Action kinds that have a flow in a column at all.
bool homeFlowExists(std::uint32_t kind, HomeColumn column);

class HomeActions {
 public:
  using Flow = std::function<void(const HomeAction&)>;

  // `view` is the home view, not owned.
  HomeActions(TVUViewHandle* view, tavlo_host::ShellPlaces& places, tavlo_host::UserDefaults& defaults,
              HomeServices& services);

  // Installs the flow of a kind for one column (HomeFlows installs them all);
  // kinds the table has no flow for ignore it.
  void setFlow(std::uint32_t kind, HomeColumn column, Flow flow);
  // Every action the home view queued, in order, each followed by a reload.
  void drain();
  void run(const HomeAction& action);
  // Refills the projects list of the home view.
  void reload();

  TVUViewHandle* view() const { return view_; }
  tavlo_host::ShellPlaces& places() { return places_; }
  tavlo_host::UserDefaults& defaults() { return defaults_; }

 private:
  TVUViewHandle* view_;
  tavlo_host::ShellPlaces& places_;
  tavlo_host::UserDefaults& defaults_;
  HomeServices& services_;
  std::map<std::pair<std::uint32_t, HomeColumn>, Flow> flows_;
};

}  // namespace tavlo_app
