// What the packs files share: the process-wide values of HostPacks.
// host_packs.cpp holds the folder, the start-up loads and the listing;
// pack_refresh.cpp the catalogue fetch; pack_download.cpp the downloads.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "shells/linux/host/host_packs.h"

namespace tavlo_host {

struct PackState {
  std::string folder;  // replaced folder; empty for the XDG one
  MainLoop* loop = nullptr;
  const UserDefaults* defaults = nullptr;
  double refreshInterval = kPacksRefreshInterval;
  bool fetches = true;
  std::vector<std::function<void(const std::string&)>> onInstalled;
  std::vector<std::function<void()>> onChange;
  bool fetching = false;
  std::optional<double> lastFetch;  // when the last catalogue fetch started
  std::set<std::string> downloading;
  // The live progress observation of each archive download: a report passes
  // only while its token is the one kept here.
  std::map<std::string, std::uint64_t> progressObservers;
  std::uint64_t nextObserver = 1;
  // Moves when the state is forgotten, so that late results are dropped.
  std::uint64_t era = 1;
};

PackState& packState();
// The loop's time, or the monotonic clock without one.
double packClock();
void runPackChanges();

}  // namespace tavlo_host
