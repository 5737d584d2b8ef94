// Location hints with fabricated person's folders and mount table.
#include "shells/linux/host/location_hint.h"

#include <gtest/gtest.h>

namespace {

using namespace tavlo_host;

// Turns a project's path into the short place name shown for it. HintPlaces::of takes the user
// folders and mount points from its inputs, and locationHint picks the place that fits; a path
// that no rule covers gets nullopt.
TEST(LocationHint, FirstRuleThatAppliesNamesThePlace) {
  XdgPlaces xdg;
  xdg.home = "/home/u";
  xdg.desktop = "/home/u/Desktop";
  xdg.downloads = "/home/u/Downloads/";
  xdg.documents = "/home/u/Dokumente";
  const std::string mountinfo =
      "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
      "40 22 8:17 / /media/u/STICK rw,nosuid shared:30 - vfat /dev/sdb1 rw\n"
      "41 22 8:18 / /run/media/u/My\\040Disk rw shared:31 - ext4 /dev/sdb2 rw\n"
      "42 22 0:40 / /home/other rw shared:32 - nfs server:/export rw\n"
      "43 22 0:41 / /mnt rw shared:33 - tmpfs tmpfs rw\n"
      "cut short\n";
  // The table writes a space in a mount point as \040, which is decoded here, and the line that is
  // cut short is skipped.
  const HintPlaces places = HintPlaces::of(xdg, mountinfo);
  EXPECT_EQ(places.mounts,
            (std::vector<std::string>{"/", "/media/u/STICK", "/run/media/u/My Disk", "/home/other", "/mnt"}));

  // The inner folders win over Home, though all lie in /home/u. /media/u/STICKY is not taken for
  // STICK, and mounts such as /mnt and /home/other give no hint.
  const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
      {"/home/u/Desktop/Game.tavlo", "Desktop"},
      {"/home/u/Desktop Archive/Game.tavlo", "Desktop"},
      {"/home/u/Downloads/Game.tavlo", "Downloads"},
      {"/home/u/Dokumente/Games/Game.tavlo", "Dokumente"},
      {"/home/u/Games/Game.tavlo", "Home"},
      {"/media/u/STICK/Games/Game.tavlo", "STICK"},
      {"/run/media/u/My Disk/Game.tavlo", "My Disk"},
      {"/media/u/STICKY/Game.tavlo", std::nullopt},
      {"/mnt/Game.tavlo", std::nullopt},
      {"/home/other/Game.tavlo", std::nullopt},
      {"/srv/Game.tavlo", std::nullopt},
  };
  for (const auto& [path, hint] : cases) EXPECT_EQ(locationHint(path, places), hint) << path;
}

// A desktop or documents folder equal to the home folder, with or without a final slash, must not
// count, or a path like /home/u/Games would match it before Home.
TEST(LocationHint, AUserFolderTurnedOffIsTheHomeFolder) {
  XdgPlaces xdg;
  xdg.home = "/home/u";
  xdg.desktop = "/home/u";
  xdg.downloads = "/home/u/Downloads";
  xdg.documents = "/home/u/";
  const HintPlaces places = HintPlaces::of(xdg, "");
  EXPECT_EQ(locationHint("/home/u/Games/Game.tavlo", places), "Home");
  EXPECT_EQ(locationHint("/home/u/Downloads/Game.tavlo", places), "Downloads");
}

}  // namespace
