// tavlo-view's home list: a JSON file that fills the home view (kinds 50 and
// 51) through the home C calls, as a host fills it from its projects, the
// catalogue and the covers on disk.
//
//   {"items": [{"section": 0, "id": "...", "title": "...", "caption": "...",
//               "group": "...", "flags": 0, "cover": "a.png"}, ...],
//    "starters": "Starters.json", "appIcon": "icon.png",
//    "storageLine": true, "converted": {"kind": 2, "path": "...", "made": "...", "from": "..."}}
//
// Every member but "items" is optional. A relative path is read beside the list
// and, when no such file is there, in the build's catalogue folder, where the
// shipped starters, lists and game covers are assembled: so a list kept with
// the sources names the covers the build draws.
#pragma once

#include <string>

#include "editor/capi/tvu.h"

namespace tavlo_view {

// Fills the view from the list at `path`; `catalogue` is the build's catalogue
// folder. False with a line in `err` when the list is unreadable or not such an
// object ("tavlo-view: FILE is not a home list"), or when a file it names
// cannot be read or is not what it should be.
bool loadHomeList(const std::string& path, const std::string& catalogue, TVUViewHandle* view, std::string* err);

}  // namespace tavlo_view
