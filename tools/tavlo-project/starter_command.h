// tavlo-project new --starter: a project made from one of the application's
// starters as the home window's New Project makes it (the same request, so the
// same files), written as a project folder; and new --list, the starters and
// art looks there are.
#pragma once

#include <ostream>
#include <span>
#include <string>

namespace tavlo_project {

// Whether the arguments after "new" ask for a starter or the list of them.
bool isStarterCommand(std::span<const std::string> arguments);

// "new --list", or "new FOLDER --starter ID [--art LOOK] [--title TITLE]": the
// folder must not exist yet; the title defaults to the folder's name. Returns
// the exit status; an unknown starter or look exits 2 naming the known ones,
// arguments that do not fit are named with the usage.
int newFromStarter(std::span<const std::string> arguments, std::ostream& out, std::ostream& err);

}  // namespace tavlo_project
