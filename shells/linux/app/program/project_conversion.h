// Converting an open project between one ".tavlo" file and a project folder:
// the other form is written beside it under the first free name, or, when that
// write fails, wherever a save panel then says. The window then works on the
// new form, which joins the recent projects; the old one stays where it was.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "shells/linux/app/program/project_place.h"
#include "shells/linux/app/window/panels.h"

namespace tavlo_program {

using Converted = std::function<void(const std::optional<std::string>& made)>;

// Converts the place's project; `done` gets the new project's path, or none
// when nothing was converted (a beep or an alert said why). It may be called
// after this returns, once the retry's panel is answered.
void convertProject(const ProjectPlace& place, tavlo_app::Panels& panels, Converted done = nullptr);

// The alert for a second failed write: packing when the chosen name ends in ".tavlo", else unpacking.
std::string conversionFailureText(const std::string& chosen);

}  // namespace tavlo_program
