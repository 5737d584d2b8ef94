// The project settings pane's bridge to its project window: the pane is filled
// from "settings.tavloproj", the script names and the title, and its edited
// document is copied back whenever its generation moves. The pane never
// writes files itself.
#pragma once

#include <cstdint>

#include "editor/capi/tvu.h"

namespace tavlo_host {

class HostSession;

struct HostSettings {
  static void load(TVUViewHandle* pane, HostSession& session);
  // `generation` is the caller's record of the pane's document generation at
  // the last copy; nothing is copied while the pane is mid-edit or unchanged.
  static void sync(TVUViewHandle* pane, HostSession* session, std::uint32_t& generation);
};

}  // namespace tavlo_host
