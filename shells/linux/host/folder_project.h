// An open folder project: the folder, the last state of each of its files
// that the folder and the editor agreed on (`known`), and the outside
// versions held while a file changed on both sides waits for the person
// (`held`). It writes back only files whose bytes changed, removes files that
// left the project, reports what other programs changed, and watches the
// folder. Loop thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/files/file_time.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/project_folder.h"
#include "shells/linux/host/trash_copy.h"

namespace tavlo_files {
class FolderWatch;
}

namespace tavlo_host {

class HostFolderProject {
 public:
  struct Known {
    Bytes data;
    tavlo_files::FileTime modified;  // as last seen
    std::int64_t size = 0;           // as last seen
  };
  // A file's outside version: its bytes, or none when it was deleted outside.
  using Version = std::optional<Bytes>;
  using Changes = std::map<std::string, Version>;

  // None unless the folder is a project whose files can be listed and whose
  // settings file can be read. `dataHome` is $XDG_DATA_HOME: the home Trash
  // and the temporary folders of kept conflicts lie there. Files a project
  // cannot hold (names it cannot carry, files past its count or size) are
  // left alone: never read in, written, reported or disposed of.
  static std::unique_ptr<HostFolderProject> open(const std::string& folder, const std::string& dataHome);
  ~HostFolderProject();
  HostFolderProject(const HostFolderProject&) = delete;
  HostFolderProject& operator=(const HostFolderProject&) = delete;

  const std::string& url() const { return url_; }
  const std::map<std::string, Known>& known() const { return known_; }
  const std::map<std::string, Version>& held() const { return held_; }
  // The files left alone, in name order: the person is told of them once.
  const std::set<std::string>& leftAlone() const { return leftAlone_; }
  // A file the editor did not receive after all is left alone from now on.
  void leaveAlone(const std::string& name);

  FileMap files() const;
  // The digest of what the folder is known to hold, names and bytes, so that
  // a version kept aside while the folder could not be written notices what
  // other programs changed there since.
  std::string knownDigest() const;
  const Bytes* knownData(const std::string& name) const;
  std::optional<Bytes> archive() const;

  // Writes every content file whose bytes differ from what the folder is
  // known to hold and disposes of known files that left the map; held files
  // and files left alone are neither written nor disposed of. A file the
  // folder no longer holds as known (another program wrote or deleted it
  // since the last scan) is not overwritten: it is held, and its name added
  // to `held` for the person to decide. False when a write failed or a file
  // that left is still there.
  bool write(const FileMap& files, std::vector<std::string>* held = nullptr);
  // What other programs changed since the last look: new bytes, or none for
  // a file deleted. Never reports a held file; refreshes the date of a file
  // only touched. A file whose size or date moved while it was read is still
  // being written: it is left for the scan that its writer's next change
  // brings.
  Changes scan();
  void hold(const std::string& name, Version version);
  void accept(const std::string& name, const Version& version);
  // Keeps the editor's version of a held file: the outside version goes to
  // the Trash and becomes the known state, so the next write replaces it.
  // When the Trash refuses the outside version, nothing may be written over
  // it: the file stays held with the answer noted, each write tries the Trash
  // again and fails with ECANCELED while it refuses, and an outside version
  // changed since the answer is asked about anew. False when refused.
  bool keepMine(const std::string& name);
  // The held files the person kept theirs of whose outside versions the Trash refused, in name order.
  std::vector<std::string> refusedByTrash() const;
  // The held files that wait for the person's answer, in name order.
  std::vector<std::string> unanswered() const;

  // Calls `onChange` on the loop's thread when the folder changes; changes
  // coalesce over kWatchLatency, the first after a quiet spell delivered at
  // once. A second watch replaces the first.
  void watch(MainLoop& loop, std::function<void()> onChange);
  void stopWatching();
  // Whether a folder watch runs (a folder that cannot be watched has none).
  bool isWatching() const;
  // True when every folder change made before the call has been posted to the loop.
  bool caughtUp() const;

  // Disposes of a file that left the project; the Trash by default.
  Trasher trash;

 private:
  struct Watcher;
  HostFolderProject(std::string url, std::string dataHome);
  // The size and date a scan read a file's bytes at, so that accepting those
  // bytes records the state they came from and not the file's state by then.
  struct Seen {
    tavlo_files::FileTime modified;
    std::int64_t size = 0;
    std::string sha256;  // of the bytes read, in hex
  };
  std::string pathOf(const std::string& name) const { return url_ + "/" + name; }
  // Removes what writes killed halfway left beside the folder's files, unless
  // another editor is writing them now.
  void removeStaleTemporaries();
  void remember(const std::string& name, Bytes bytes);

  std::string url_;
  std::string dataHome_;
  std::map<std::string, Known> known_;
  std::map<std::string, Version> held_;
  // By name: the outside version the person chose to replace but the Trash refused.
  std::map<std::string, Bytes> trashRefused_;
  std::set<std::string> leftAlone_;
  std::map<std::string, Seen> seen_;
  std::unique_ptr<Watcher> watcher_;
};

// How long folder changes are gathered into one delivery.
inline constexpr double kWatchLatency = 0.2;

}  // namespace tavlo_host
