#include "shells/linux/app/program/window_alerts.h"

#include <cerrno>
#include <cstring>

#include "editor/capi/tvu.h"

namespace tavlo_program {

namespace {

AlertText saveFailureSaying(const std::string& why) {
  return {tvu_words("This project couldn't be saved"),
          why + "\n\n" +
              tvu_words("Its changes are still open here. Tavlo tries again when you change or save it, or you can "
                        "save a copy somewhere else."),
          {tvu_words("OK"), tvu_words("Save a Copy…")}};
}

}  // namespace

AlertText saveFailureAlert(int reason) {
  std::string why;
  switch (reason) {
    case EACCES:
    case EPERM:
    case EROFS: why = tvu_words("You don't have permission to change it there."); break;
    case ENOSPC:
    case EDQUOT: why = tvu_words("The disk is full."); break;
    case ENOENT:
    case ENOTDIR: why = tvu_words("The folder it was in is gone."); break;
    default: why = std::string(std::strerror(reason)) + "."; break;
  }
  return saveFailureSaying(why);
}

AlertText deletedArchiveAlert() { return saveFailureSaying(tvu_words("The file it was in was moved to the Trash.")); }

AlertText outsideChangeAlert(const std::vector<std::string>& names) {
  if (names.size() == 1) {
    // The name goes in after the lookup, so one translation serves every file.
    std::string message = tvu_words("“{name}” changed outside Tavlo");
    if (const auto at = message.find("{name}"); at != std::string::npos) message.replace(at, 6, names.front());
    return {message,
            tvu_words("Tavlo has changes to it that aren't written yet. If you keep yours, the other version goes to "
                      "the Trash."),
            {tvu_words("Keep Mine"), tvu_words("Use the Other Version")}};
  }
  std::string info;
  for (const std::string& name : names) info += (info.empty() ? "" : ", ") + name;
  info += "\n\n";
  info += tvu_words(
      "Tavlo has changes to them that aren't written yet. If you keep yours, the other versions go to the Trash.");
  return {tvu_words("Files changed outside Tavlo"), info,
          {tvu_words("Keep Mine"), tvu_words("Use the Other Versions")}};
}

AlertText closeFailureAlert() {
  return {tvu_words("This project couldn't be saved"), "",
          {tvu_words("Cancel"), tvu_words("Close Without Saving")}};
}

AlertText quitFailureAlert() {
  return {tvu_words("This project couldn't be saved"), "", {tvu_words("Cancel"), tvu_words("Quit Without Saving")}};
}

AlertText notAProjectAlert() {
  // The explanation names the command by its title in the menus.
  return {tvu_words("This folder isn't a Tavlo project"),
          tvu_words(
              "A project folder has a settings.tavloproj in it. File › Convert to Folder makes one from an open .tavlo project."),
          {tvu_words("OK")}};
}

AlertText saveErrorAlert(const std::string& reason) {
  return {tvu_words("The file couldn't be saved."), reason, {tvu_words("OK")}};
}

AlertText leftAloneAlert(const std::vector<std::string>& names) {
  std::string listed;
  for (std::size_t i = 0; i < names.size() && i < kLeftAloneNamesShown; ++i) listed += (i == 0 ? "" : ", ") + names[i];
  if (names.size() > kLeftAloneNamesShown) listed += ", \u2026";
  std::string message = tvu_words("Tavlo left these files alone: {files}");
  if (const auto at = message.find("{files}"); at != std::string::npos) message.replace(at, 7, listed);
  return {message,
          tvu_words("A project can't hold them, so Tavlo doesn't show, change or remove them. They stay in the folder "
                    "as they are."),
          {tvu_words("OK")}};
}

AlertText unreadableProjectAlert() {
  return {tvu_words("The file couldn't be opened because it isn't in the correct format."), "", {tvu_words("OK")}};
}

AlertText readFailureAlert(int reason, bool folder) {
  switch (reason) {
    case EACCES:
    case EPERM:
      return {folder ? tvu_words("The folder couldn't be opened because you don't have permission to view it.")
                     : tvu_words("The file couldn't be opened because you don't have permission to view it."),
              "", {tvu_words("OK")}};
    case ENOENT:
      return {tvu_words("The file couldn't be opened because there is no such file."), "", {tvu_words("OK")}};
    case EFBIG: return {tvu_words("The file couldn't be opened because it is too large."), "", {tvu_words("OK")}};
    default:
      return {folder ? tvu_words("The folder couldn't be opened.") : tvu_words("The file couldn't be opened."),
              std::string(std::strerror(reason)) + ".", {tvu_words("OK")}};
  }
}

}  // namespace tavlo_program
