// A game's folder of saved data among the others in the place a platform keeps
// them (%APPDATA%\Tavlo\ on Windows, $XDG_DATA_HOME/Tavlo/Games/ on Linux). The
// folder is named "NAME ID": the name (the program's, or the package's) tells a
// person whose it is, and the project id finds it, so a game re-exported under
// another title, or whose program was renamed or copied, finds what it saved
// before: it takes over the folder that carries its id, renamed to its own name.
// Two ids never share a folder.
#pragma once

#include <string>

// The folder (ending in a separator) under `root` (ending in one) of the game `id`
// called `name`: "NAME ID", or "NAME" for a game whose package names no id. When
// there is no folder of that name but others carry the id, the one with the latest
// saves is renamed to it, or, when it cannot be, kept under its own name. Nothing
// is created.
std::string gameSaveFolder(const std::string& root, const std::string& name, const std::string& id);
