// The host's side of the new-asset sheet (a core view): preparing it for a
// project window, taking the outcomes it queues (opening what it created and
// bringing the window up to date) and handing it a font file the person chose.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "editor/capi/tvu.h"

namespace tavlo_host {

class HostSession;

struct HostNewAsset {
  struct Result {
    enum class Kind { none, cancelled, created };
    Kind kind = Kind::none;
    std::string open;                // created: the file to open (may be empty)
    std::vector<std::string> files;  // created: every file made, in the sheet's order
  };

  // Brings the session's files up to date, gives the sheet its game and opens it on the kind key.
  static void begin(TVUViewHandle* sheet, HostSession& session, const std::string& kind);
  // Takes every queued outcome, opening and reconciling each creation when a
  // session is given; the last outcome, `none` when nothing was queued.
  static Result drain(TVUViewHandle* sheet, HostSession* session);
  // Hands a TrueType or OpenType file to a font view or the sheet; whether it took it.
  static bool importFont(TVUViewHandle* view, const std::string& name, std::span<const std::uint8_t> data);
};

}  // namespace tavlo_host
