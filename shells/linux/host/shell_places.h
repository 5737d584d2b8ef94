// The places every home flow shares, each made on first use and kept for the
// run: the application folder, the projects folder where new projects go (a
// first choice, then one refinement), the projects folder's remembered cloud
// listing, the shared recent projects, the other edition's places and the
// unsaved projects' store; and the words that name the projects folder.
// Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shells/linux/host/host_folder.h"
#include "shells/linux/host/host_places.h"
#include "shells/linux/host/host_recents.h"
#include "shells/linux/host/main_loop.h"
#include "shells/linux/host/place_words.h"
#include "shells/linux/host/unsaved_places.h"
#include "shells/linux/host/user_defaults.h"
#include "shells/linux/host/resources/xdg_places.h"

namespace tavlo_host {

// The process's application folder, "$XDG_DATA_HOME/Tavlo"; not created
// here: whoever writes into it makes what it needs.
const std::string& appFolder();

// The words for this computer as a place, in the interface language: how
// the home window captions the projects folder's own files.
std::string thisComputerWords();
// The cloud drive is named as its maker names it, untranslated.
inline constexpr const char* kCloudDriveWords = "iCloud Drive";

class ShellPlaces {
 public:
  ShellPlaces(XdgPlaces places, bool sandboxed, UserDefaults& defaults);
  ~ShellPlaces();
  ShellPlaces(const ShellPlaces&) = delete;
  ShellPlaces& operator=(const ShellPlaces&) = delete;

  const std::string& appFolder() const { return appFolder_; }
  // Made (and created on disk) at first use: a sandbox's remembered cloud
  // folder or its Documents folder, else the application folder's "Projects".
  const HostFolder& projectsFolder();
  // The remembered cloud listing that stands in for the projects folder until
  // the refinement has run.
  const std::optional<std::vector<HostFolder::Project>>& rememberedListing();
  HostRecents& sharedRecents();
  const HostAppStorePlaces& otherEditionPlaces() const { return otherEdition_; }
  UnsavedPlaces unsaved() const { return UnsavedPlaces{appFolder_}; }

  // Asks, on the loop, where the projects folder should be now; when that
  // moves it (only from a remembered cloud folder, since there is no cloud
  // drive here), runs `completion` and tells the settings window. Once a run.
  void refineProjectsFolder(MainLoop& loop, std::function<void()> completion);
  // The settings window's line for the projects folder, set while that window exists.
  std::function<void(const std::string& placeText)> settingsInfo;

  // How the projects folder is named now.
  std::string placeText();
  // Puts the hook in front of the process's place words: the projects folder
  // gets the place text, other folders the earlier words. The earlier words
  // come back when this is destroyed.
  void installPlaceWordsHook();

 private:
  void applyRefinement(const std::optional<HostPlaces::Folder>& answer, const std::function<void()>& completion);

  XdgPlaces places_;
  bool sandboxed_;
  UserDefaults& defaults_;
  std::string appFolder_;
  HostAppStorePlaces otherEdition_;
  std::optional<HostFolder> projectsFolder_;
  std::optional<std::vector<HostFolder::Project>> remembered_;
  std::unique_ptr<HostRecents> recents_;
  bool refined_ = false;
  bool hooked_ = false;
  PlaceWords earlierWords_;  // what the hook hands other folders to
  std::shared_ptr<bool> alive_;  // the loop's task holds this weakly
};

}  // namespace tavlo_host
