#include "shells/linux/app/program/deleted_files.h"

namespace tavlo_program {

int trashDeletedFiles(const tavlo_host::HostSession& session, const std::vector<tavlo_host::HostSession::DeletedFile>& files,
                      const std::string& dataHome, const tavlo_host::Trasher& trash) {
  if (session.folder != nullptr) return 0;
  int trashed = 0;
  for (const auto& file : files) {
    // A file that cannot reach the Trash stays staged, its place in the log.
    if (tavlo_host::trashCopy(dataHome, kDeletedPrefix, file.name, file.data, trash)) ++trashed;
  }
  return trashed;
}

}  // namespace tavlo_program
