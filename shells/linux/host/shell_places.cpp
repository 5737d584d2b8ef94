// The first choice of the projects folder, its refinement and its words.
#include "shells/linux/host/shell_places.h"

#include "editor/capi/tvu.h"

#include "shells/linux/host/host_folder_memory.h"
#include "shells/linux/host/place_paths.h"
#include "shells/linux/host/place_words.h"

namespace tavlo_host {

// Worked out once for the process; a ShellPlaces keeps its own appFolder_, derived from the places
// it was given.
const std::string& appFolder() {
  static const std::string folder = HostPlaces::appFolder(xdgPlaces());
  return folder;
}

// The later initialisers read places_, not the moved-from parameter, so places_ must stay declared
// before appFolder_ and otherEdition_.
ShellPlaces::ShellPlaces(XdgPlaces places, bool sandboxed, UserDefaults& defaults)
    : places_(std::move(places)),
      sandboxed_(sandboxed),
      defaults_(defaults),
      appFolder_(HostPlaces::appFolder(places_)),
      otherEdition_(places_.home),
      alive_(std::make_shared<bool>(true)) {}

// The hook captures this, so it has to leave the process's place words before the members it reads
// are gone.
ShellPlaces::~ShellPlaces() {
  if (hooked_) replacePlaceWords(std::move(earlierWords_));
}

const HostFolder& ShellPlaces::projectsFolder() {
  if (projectsFolder_) return *projectsFolder_;
  if (sandboxed_) {
    // Only a sandbox recalls a cloud folder, and its listing is stored in the same step as the
    // folder.
    if (auto recalled = HostFolderMemory{defaults_}.recall()) {
      remembered_ = std::move(recalled->projects);
      projectsFolder_.emplace(recalled->url, true);
      return *projectsFolder_;
    }
    projectsFolder_.emplace(places_.documents, false);
  } else {
    projectsFolder_.emplace(appFolder_ + "/Projects", false);
  }
  return *projectsFolder_;
}

const std::optional<std::vector<HostFolder::Project>>& ShellPlaces::rememberedListing() {
  // Called for its effect: the first call is what fills remembered_.
  projectsFolder();
  return remembered_;
}

HostRecents& ShellPlaces::sharedRecents() {
  if (!recents_) recents_ = std::make_unique<HostRecents>(HostPlaces::recentsFile(places_), places_.documents);
  return *recents_;
}

void ShellPlaces::refineProjectsFolder(MainLoop& loop, std::function<void()> completion) {
  // Set when the question is asked, not when it is answered, so a second call is dropped together
  // with its completion.
  if (refined_) return;
  refined_ = true;
  // The answer needs no cloud drive here, so it is asked on the loop itself.
  loop.post([this, alive = std::weak_ptr<bool>(alive_), completion = std::move(completion)] {
    // The loop may run this task after the object is gone; nothing may touch this before the
    // check.
    if (alive.expired()) return;
    applyRefinement(HostPlaces::folder(sandboxed_, places_), completion);
  });
}

void ShellPlaces::applyRefinement(const std::optional<HostPlaces::Folder>& answer,
                                  const std::function<void()>& completion) {
  // Makes the first choice if nobody has asked yet: the code below dereferences projectsFolder_,
  // and making it later could fill remembered_ again.
  projectsFolder();
  remembered_.reset();
  // A cloud answer always replaces the folder. Any other answer only undoes a remembered cloud
  // folder, going back to Documents; a folder that was already local stays, and neither callback
  // runs.
  if (answer && answer->iCloud) {
    projectsFolder_.emplace(answer->url, true);
  } else if (projectsFolder_->iCloud) {
    HostFolderMemory{defaults_}.forget();
    projectsFolder_.emplace(places_.documents, false);
  } else {
    return;
  }
  if (completion) completion();
  if (settingsInfo) settingsInfo(placeText());
}

std::string thisComputerWords() { return tvu_words("On This Computer"); }

// How the projects folder is named for the person (U+203A between the words).
std::string ShellPlaces::placeText() {
  return (projectsFolder().iCloud ? std::string(kCloudDriveWords) : thisComputerWords()) + " \u203A Tavlo";
}

void ShellPlaces::installPlaceWordsHook() {
  // A second installation would store this hook as its own earlier words, and the lambda would
  // then call itself without end for other folders.
  if (hooked_) return;
  hooked_ = true;
  earlierWords_ = replacePlaceWords([this](const std::string& folder) {
    if (standardizedPath(folder) == standardizedPath(projectsFolder().url)) return placeText();
    return earlierWords_(folder);
  });
}

}  // namespace tavlo_host
