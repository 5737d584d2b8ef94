// The XDG places from a given environment and user-dirs.dirs.
#include "shells/linux/host/resources/xdg_places.h"

#include <map>

#include "shells/linux/host/tests/host_scratch.h"

namespace {

using namespace tavlo_host;
using Places = tavlo_host_test::HostScratch;

Environment environmentOf(const std::map<std::string, std::string>& values) {
  // The map is captured by copy because callers pass a temporary. The returned pointer leads into
  // that copy, so it must not outlive the function object. A missing name gives null, while a name
  // set to "" gives an empty string.
  return [values](const char* name) -> const char* {
    const auto it = values.find(name);
    return it == values.end() ? nullptr : it->second.c_str();
  };
}

TEST_F(Places, BaseFoldersTakeOnlyAbsoluteValues) {
  const std::string home = path("home");
  // The relative config path and the empty cache path count as unset, like the absent state path,
  // and fall back to folders under home.
  const XdgPlaces places = xdgPlaces(environmentOf(
      {{"HOME", home}, {"XDG_CONFIG_HOME", "relative/config"}, {"XDG_DATA_HOME", path("data")}, {"XDG_CACHE_HOME", ""}}));
  EXPECT_EQ(places.home, home);
  EXPECT_EQ(places.configHome, home + "/.config");
  EXPECT_EQ(places.dataHome, path("data"));
  EXPECT_EQ(places.cacheHome, home + "/.cache");
  EXPECT_EQ(places.stateHome, home + "/.local/state");
  EXPECT_EQ(places.documents, home + "/Documents");
  EXPECT_EQ(places.desktop, home + "/Desktop");
  EXPECT_EQ(places.downloads, home + "/Downloads");
  EXPECT_EQ(defaultsPath(places), home + "/.config/tavlo/defaults.json");
}

TEST_F(Places, UserFoldersComeFromUserDirs) {
  const std::string home = path("home");
  std::filesystem::create_directories(path("config"));
  put(path("config/user-dirs.dirs"),
      "# written by xdg-user-dirs-update\n"
      "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
      "XDG_DESKTOP_DIR=\"/srv/desk \\\"top\\\"/\"\n"
      "XDG_DOWNLOAD_DIR=\"relative/Downloads\"\n");
  // The file is looked for in the config folder just given, not in "$HOME/.config".
  const XdgPlaces places = xdgPlaces(environmentOf({{"HOME", home}, {"XDG_CONFIG_HOME", path("config")}}));
  EXPECT_EQ(places.documents, home + "/Dokumente");
  // The escaped quotes are unescaped and the trailing slash is dropped.
  EXPECT_EQ(places.desktop, "/srv/desk \"top\"");
  // A relative value is ignored and the default under home is used.
  EXPECT_EQ(places.downloads, home + "/Downloads");
}

}  // namespace
