// tavlo_mcp::ProjectWindow: what the assistant connection needs of one open
// project window. The application's project windows implement it over their
// host session; the live host keys everything it keeps per project by the
// identity of this object, never by its title.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "editor/capi/tvu_chrome.h"
#include "editor/capi/tvu_game.h"

namespace tavlo_mcp {

using FileBytes = std::vector<uint8_t>;
// A project's own files (no "/" in their names) with their bytes.
using ProjectFiles = std::map<std::string, FileBytes>;
// Files an assistant changed; none deletes the file.
using ChangedFiles = std::map<std::string, std::optional<FileBytes>>;

// One pane of the window as its window root lists it.
struct WindowPane {
  int32_t viewKind = -1;
  TVUViewHandle* view = nullptr;
};

// The Assistant pane's view kind.
inline constexpr int32_t kAssistantViewKind = 82;

class ProjectWindow {
 public:
  virtual ~ProjectWindow() = default;

  virtual std::string title() const = 0;
  virtual std::string projectId() const = 0;
  // The project's core game; the tool servers of the window work on it.
  virtual TVUGame* game() const = 0;
  // The archive file or the project folder; none for an unsaved project.
  virtual std::optional<std::string> url() const = 0;
  // The folder of a project folder; none for an archive or an unsaved project.
  virtual std::optional<std::string> folderUrl() const = 0;
  // Copies the edits waiting in the window's editors into the game's files.
  virtual void syncEdits() = 0;
  virtual ProjectFiles ownFiles() const = 0;
  // Whether the own files are exactly these; a window may compare in place
  // rather than copy every file.
  virtual bool ownFilesEqual(const ProjectFiles& files) const { return ownFiles() == files; }
  // Writes each file into the game (none deletes it) and shows the new texts
  // in the open editors, labelled with the author when there is one.
  virtual void takeInFromAI(const ChangedFiles& files, const std::string& author) = 0;
  // The window root, whose toolbar shows which client works in the project.
  virtual TVUChrome* chrome() const = 0;
  // The window root's panes with views, in its order.
  virtual std::vector<WindowPane> readPanes() = 0;
  // Brings the open code panes' marks of lines an assistant changed up to date.
  virtual void followChangedLines() = 0;
};

// What turns `before` into `after`: every file added or with other bytes, and
// none for every file `after` lacks.
ChangedFiles fileChanges(const ProjectFiles& before, const ProjectFiles& after);

// The project's own files read from its game: every file whose name holds no "/".
ProjectFiles gameOwnFiles(TVUGame* game);
// Whether the game's own files are exactly these, compared where they lie.
bool gameOwnFilesEqual(TVUGame* game, const ProjectFiles& files);

}  // namespace tavlo_mcp
