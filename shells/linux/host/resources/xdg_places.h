// The places the XDG base-directory and user-directory conventions name: the
// base folders the host keeps its files in (the application's folder among
// them) and the person's own Documents, Desktop and Downloads folders.
#pragma once

#include <functional>
#include <string>

namespace tavlo_host {

struct XdgPlaces {
  std::string home;
  std::string configHome;  // $XDG_CONFIG_HOME, else ~/.config
  std::string dataHome;    // $XDG_DATA_HOME, else ~/.local/share
  std::string cacheHome;   // $XDG_CACHE_HOME, else ~/.cache
  std::string stateHome;   // $XDG_STATE_HOME, else ~/.local/state
  std::string documents;   // XDG_DOCUMENTS_DIR of user-dirs.dirs, else ~/Documents
  std::string desktop;     // XDG_DESKTOP_DIR, else ~/Desktop
  std::string downloads;   // XDG_DOWNLOAD_DIR, else ~/Downloads
};

// Looks up an environment variable; null when it is not set.
using Environment = std::function<const char*(const char* name)>;

// The places from the environment (relative values are ignored, as the
// convention asks) and "$XDG_CONFIG_HOME/user-dirs.dirs". Without $HOME the
// password database names the home folder.
XdgPlaces xdgPlaces(const Environment& environment);
XdgPlaces xdgPlaces();

// "$XDG_CONFIG_HOME/tavlo/defaults.json".
std::string defaultsPath(const XdgPlaces& places);

namespace HostPlaces {

// "$XDG_DATA_HOME/Tavlo": it holds "Projects", "Unsaved", "recents.json" and "Packs".
std::string appFolder(const XdgPlaces& places);

}  // namespace HostPlaces

}  // namespace tavlo_host
