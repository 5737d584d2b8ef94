// The Save command's answer and writing the project as an archive to a place
// the person chose.
#include <cerrno>

#include "platform/files/atomic_file.h"
#include "shells/linux/host/folder_project.h"
#include "shells/linux/host/host_session.h"

namespace tavlo_host {

int HostSession::saveCommand() {
  syncAllEdits();
  return tvu_autosave_save_command(autosave_, url ? 1 : 0);
}

int HostSession::save(const std::string& path) {
  // Whatever the write under way did, everything is written here now.
  finishBackgroundWrite();
  syncAllEdits();
  const std::uint32_t generation = tvu_autosave_begin(autosave_);
  const auto bytes = archive();
  int fault = 0;
  if (!bytes) {
    fault = EIO;
  } else if (!tavlo_files::replaceFileAtomically(path.c_str(), *bytes)) {
    fault = errno != 0 ? errno : EIO;
  }
  if (fault != 0) {
    // The folder stays attached and watched: the project is still where it was.
    tvu_autosave_failed(autosave_, generation, now());
    return fault;
  }
  tvu_autosave_written(autosave_, generation);
  // Only now does a folder project stop being one: its watching ends with it.
  attach(nullptr, false);
  saved(path, std::nullopt);
  return 0;
}

void HostSession::saved(const std::string& path, const std::optional<std::string>& newTitle) {
  finishBackgroundWrite();
  url = path;
  if (newTitle) title = *newTitle;
  tvu_autosave_written(autosave_, tvu_autosave_begin(autosave_));
  // Whatever failed before failed at another place, or is written now; a
  // kept version the person has saved waits no longer.
  clearWriteFailure();
  writesHeld = false;
  setEdited(false);
  updateTitle();
}

}  // namespace tavlo_host
