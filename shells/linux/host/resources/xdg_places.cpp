// Reading the environment and user-dirs.dirs. Its lines look like
// XDG_DOCUMENTS_DIR="$HOME/Documents": a value is either "$HOME/…" or an
// absolute path, in double quotes, with backslash escapes.
#include "shells/linux/host/resources/xdg_places.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <vector>

namespace tavlo_host {
namespace {

// user-dirs.dirs is a few lines; anything larger is not one.
constexpr std::size_t kUserDirsMaxBytes = 64 * 1024;

// Tries HOME, then the user's password entry, then "/", taking only absolute paths, so callers can
// join onto the result without checking it.
std::string homeFolder(const Environment& environment) {
  const char* home = environment("HOME");
  if (home != nullptr && home[0] == '/') return home;
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  // A zero return can still mean that no entry exists, so `found` is tested too. The entry's
  // strings lie in `buffer`; returning a std::string copies the path before the buffer goes.
  if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
      found->pw_dir != nullptr && found->pw_dir[0] == '/') {
    return found->pw_dir;
  }
  return "/";
}

// An empty variable also gives the fallback, as its first character is the terminator and not '/'.
std::string baseFolder(const Environment& environment, const char* name, const std::string& fallback) {
  const char* value = environment(name);
  return value != nullptr && value[0] == '/' ? std::string(value) : fallback;
}

// The folders user-dirs.dirs names, by variable; unreadable lines are skipped.
std::map<std::string, std::string> userDirs(const std::string& file, const std::string& home) {
  std::map<std::string, std::string> dirs;
  std::ifstream in(file, std::ios::binary);
  std::string line;
  std::size_t read = 0;
  // The added 1 counts the newline that getline drops. The line that takes the total past the
  // limit ends the reading, and folders found before it are kept.
  while (std::getline(in, line) && (read += line.size() + 1) <= kUserDirsMaxBytes) {
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals);
    std::string raw = line.substr(equals + 1);
    // The length test stops a lone quote from counting as both the opening and the closing one.
    // Anything after the closing quote, even a space, makes the line skipped.
    if (raw.size() < 2 || raw.front() != '"' || raw.back() != '"') continue;
    raw = raw.substr(1, raw.size() - 2);
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
      // A backslash is dropped and the character after it taken as it stands; one at the very end
      // stays.
      if (raw[i] == '\\' && i + 1 < raw.size()) ++i;
      value += raw[i];
    }
    // "$HOME" must be a whole path step: with home "/home/u", "$HOME/Music" becomes
    // "/home/u/Music", while "$HOMEwork" falls to the next branch and is skipped as not absolute.
    if (value.rfind("$HOME", 0) == 0 && (value.size() == 5 || value[5] == '/')) {
      value = home + value.substr(5);
    } else if (value.empty() || value[0] != '/') {
      continue;
    }
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    // When a variable appears twice, the later usable line wins.
    dirs[name] = value;
  }
  return dirs;
}

}  // namespace

XdgPlaces xdgPlaces(const Environment& environment) {
  XdgPlaces places;
  places.home = homeFolder(environment);
  // A root home becomes empty here so that the joins below give "/.config" and not "//.config".
  const std::string home = places.home == "/" ? "" : places.home;
  places.configHome = baseFolder(environment, "XDG_CONFIG_HOME", home + "/.config");
  places.dataHome = baseFolder(environment, "XDG_DATA_HOME", home + "/.local/share");
  places.cacheHome = baseFolder(environment, "XDG_CACHE_HOME", home + "/.cache");
  places.stateHome = baseFolder(environment, "XDG_STATE_HOME", home + "/.local/state");
  // Needs `configHome` settled first, because the file is looked for there; a file that cannot be
  // opened gives an empty map, and each folder below then takes its fallback.
  const auto dirs = userDirs(places.configHome + "/user-dirs.dirs", home);
  const auto userDir = [&](const char* name, const char* fallback) {
    const auto it = dirs.find(name);
    return it != dirs.end() ? it->second : home + "/" + fallback;
  };
  places.documents = userDir("XDG_DOCUMENTS_DIR", "Documents");
  places.desktop = userDir("XDG_DESKTOP_DIR", "Desktop");
  places.downloads = userDir("XDG_DOWNLOAD_DIR", "Downloads");
  return places;
}

XdgPlaces xdgPlaces() {
  return xdgPlaces([](const char* name) -> const char* { return std::getenv(name); });
}

std::string defaultsPath(const XdgPlaces& places) { return places.configHome + "/tavlo/defaults.json"; }

std::string HostPlaces::appFolder(const XdgPlaces& places) { return places.dataHome + "/Tavlo"; }

}  // namespace tavlo_host
