// The alerts a project window and the application ask with: their texts in the
// interface language and their buttons, the first button being the default.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tavlo_program {

struct AlertText {
  std::string message;
  std::string info;
  std::vector<std::string> buttons;
};

// A write of the project failed for `reason` (an errno): why, said plainly for
// what a person can act on, and what happens now. Button 1 is OK, button 2
// saves a copy elsewhere.
AlertText saveFailureAlert(int reason);
inline constexpr int kSaveCopyButton = 2;
// The same when Tavlo itself moved the project's archive to the Trash.
AlertText deletedArchiveAlert();
// Files the person changed that other programs changed too: one name is asked
// about by name, several are listed. Button 1 keeps the editor's versions.
AlertText outsideChangeAlert(const std::vector<std::string>& names);
// The project's file is gone from its place (deleted, renamed or moved away)
// and has changes to write: button 1 writes it there again, button 2 saves a copy elsewhere.
AlertText goneFileAlert(const std::string& name);
// Edits to files a project folder has no place for (side files, files in
// folders), which its save could not write; the first kLeftAloneNamesShown
// are named. Button 1 is OK, button 2 saves a copy elsewhere.
AlertText folderCannotHoldAlert(const std::vector<std::string>& names);
// The person kept their version, but the other one could not be put in the
// Trash, so nothing was written over it. Button 1 is OK, button 2 saves a copy elsewhere.
AlertText trashRefusedAlert(const std::string& name);
// The other version the person chose could not be opened; the window keeps
// its own. `notAProject` when its bytes are no project, else the window failed.
AlertText otherVersionUnopenedAlert(bool notAProject);
// The project could not be written while its window closes: 1 cancels, 2 closes anyway.
AlertText closeFailureAlert();
// The project could not be written while the application quits: 1 cancels, 2 quits anyway.
AlertText quitFailureAlert();
// The project at `name` opened with changes that were kept aside because
// they could not be written there; they are written once the person saves.
AlertText keptOpenedAlert(const std::string& name);
// Those changes are still not written while the window closes, or the
// application quits (`quitting`): 1 cancels, 2 closes or quits without them.
AlertText keptUnwrittenAlert(const std::string& name, bool quitting);
// Changes kept aside for the project folder `name`, which is no longer where
// they were kept: 1 finds it, 2 saves them as a copy, 3 cancels.
AlertText movedFolderAlert(const std::string& name);
inline constexpr int kFindFolderButton = 1;
// A folder without the project's settings file.
AlertText notAProjectAlert();
// Writing the project to a place the person chose failed; `reason` is the system's own.
AlertText saveErrorAlert(const std::string& reason);
// A file that was read whole and is no project archive.
AlertText unreadableProjectAlert();
// A project (a file, or a folder when `folder`) that could not be read:
// `reason` is the errno of the failed read, ENOENT when it is gone, EFBIG when
// it is too large to open.
AlertText readFailureAlert(int reason, bool folder);
// Files of a project folder that a project cannot hold, which Tavlo neither
// shows nor touches; the first kLeftAloneNamesShown are named.
AlertText leftAloneAlert(const std::vector<std::string>& names);
inline constexpr std::size_t kLeftAloneNamesShown = 10;

}  // namespace tavlo_program
