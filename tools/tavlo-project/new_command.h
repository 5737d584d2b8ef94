// tavlo-project new: a blank game folder every host runs as it stands: settings
// that choose Tavlo Script and the scene size, a "main.py" that shows its
// picture, and the picture.
#pragma once

#include <cstdint>
#include <map>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace tavlo_project {

// The files of a new project, by name; `title` becomes the settings' "title"
// and `id` its "meta"."projectID".
std::map<std::string, std::vector<std::uint8_t>> newProjectFiles(const std::string& title, const std::string& id);

// "new FOLDER [--title T]": writes the folder, which must not exist yet; the
// title defaults to the folder's name. Returns the exit status.
int newProject(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

}  // namespace tavlo_project
