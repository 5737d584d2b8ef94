// Saving a project under a new name: a save panel proposing "TITLE.tavlo",
// then the session written there as one archive. The window then owns that
// file; a project that had no place leaves the unsaved store.
#pragma once

#include "shells/linux/app/program/project_place.h"
#include "shells/linux/app/window/panels.h"

namespace tavlo_program {

// Opens the panel; false when another panel is open.
bool saveProjectAs(const ProjectPlace& place, tavlo_app::Panels& panels);

// Writes the session to `path`; a failure is alerted with its reason and the session keeps its old place.
bool saveProjectTo(tavlo_host::HostSession& session, const std::string& path, const ProjectPlace& place);

}  // namespace tavlo_program
