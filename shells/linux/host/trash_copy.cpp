// The temporary folder, the write and the move to the Trash.
#include "shells/linux/host/trash_copy.h"

#include <cstdio>

#include "platform/files/folder_listing.h"
#include "platform/files/folder_moves.h"
#include "platform/files/trash.h"
#include "platform/files/whole_file.h"
#include "shells/linux/host/host_uuids.h"

namespace tavlo_host {

Trasher homeTrasher(const std::string& dataHome) {
  // The move's result is empty on failure, which becomes false here.
  return [trash = dataHome + "/Trash"](const std::string& path) { return !tavlo_files::moveToTrash(path, trash).empty(); };
}

bool trashCopy(const std::string& dataHome, const std::string& prefix, const std::string& name, const Bytes& bytes,
               const Trasher& trash, WhenRefused refused) {
  // A file of a project's sub-folder goes under its own name, without the folders above it.
  const std::string leaf = tavlo_files::lastComponentOf(name);
  // "art/hero.png" gives the leaf "hero.png". A leaf such as ".." would point outside the new
  // folder, and calling an empty trasher would throw, so both are refused before anything is
  // created.
  if (dataHome.empty() || leaf.empty() || leaf == "." || leaf == ".." || leaf == "/" || !trash) return false;
  // The UUID keeps two files of the same name from meeting in one folder.
  const std::string folder = dataHome + "/Tavlo/" + prefix + " " + newUuidText();
  if (!tavlo_files::makeFolders(tavlo_files::parentOf(folder)) || !tavlo_files::makeFolder(folder)) return false;
  const std::string file = folder + "/" + leaf;
  if (!tavlo_files::writeNewFile(file, bytes)) {
    tavlo_files::removeAll(folder);
    return false;
  }
  // The trasher's word is not enough: removing the folder while the file is still in it would
  // destroy what may be the only copy.
  if (trash(file) && !tavlo_files::pathExists(file)) {
    tavlo_files::removeAll(folder);
    return true;
  }
  if (refused == WhenRefused::removeStaged) {
    tavlo_files::removeAll(folder);
    return false;
  }
  std::fprintf(stderr, "tavlo: could not move to the Trash; the file is kept at %s\n", file.c_str());
  return false;
}

}  // namespace tavlo_host
