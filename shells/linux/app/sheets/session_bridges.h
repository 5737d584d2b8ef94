// The sheets' calls into a project's host session for the new-asset flow and
// the project settings view: starting and draining the flow, and filling the
// settings view and copying its edits back. Small, so that the host session's
// own bridges can take their place once it has them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_sheets {

// How one drain of the new-asset flow ended.
struct NewAssetOutcome {
  enum class Kind { None, Created, Cancelled };
  Kind kind = Kind::None;
  std::string open;                // the file the flow opened, when created
  std::vector<std::string> files;  // the files it made
};

// Syncs the edits, gives the view the game and starts the flow of `kind`.
void beginNewAsset(TVUViewHandle* view, tavlo_host::HostSession& session, const std::string& kind);
// Carries out what the flow queued; the last outcome, None while it goes on.
// Without a session a creation is still reported, but nothing opens.
NewAssetOutcome drainNewAsset(TVUViewHandle* view, tavlo_host::HostSession* session);

// Fills a project settings view from the project's settings, scripts and name.
void loadSettings(TVUViewHandle* view, tavlo_host::HostSession& session);
// Copies the view's settings into the project when its document generation
// left `generation`; nothing while a value is being edited or without a session.
void syncSettings(TVUViewHandle* view, tavlo_host::HostSession* session, std::uint32_t& generation);

// The project's top-level scripts in byte order.
std::vector<std::string> scriptNames(const tavlo_host::HostSession& session);

}  // namespace tavlo_sheets
