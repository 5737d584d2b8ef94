// Where the person's packs live, and filling the pack library with the packs
// and mechanics that ship with the application.
#pragma once

#include <string>

namespace tavlo_host {

class HostPacks {
 public:
  // "$XDG_DATA_HOME/Tavlo/Packs", unless replaced.
  static std::string folder();
  // Replaces the folder (tests); empty goes back to the XDG one.
  static void setFolder(std::string folder);

  // Adds every pack that ships with the application to the pack library: the
  // ".tavlopack" files at the top of the bundle and of the source tree's
  // resources, then those below "Mechanics/"; each id once, in name order,
  // with its manifest "<id>.json" found as a resource. A pack whose manifest
  // or archive cannot be found or read is passed over.
  static void loadShipped();
};

}  // namespace tavlo_host
