/*
 * Builds the words of each alert and shows nothing: a caller gets an AlertText and asks with it
 * elsewhere. Fixed texts are looked up with tvu_words before names go into them, while names and
 * the system's own error texts are used as they come. Button order is part of the contract,
 * because callers know a choice by its number, counted from 1. Wherever a copy is offered it is
 * button 2, as kSaveCopyButton says, and the alerts for closing and quitting put Cancel first, so
 * the default loses nothing. Failed saves and reads choose their words by errno.
 */
#include "shells/linux/app/program/window_alerts.h"

#include <cerrno>
#include <cstring>

#include "editor/capi/tvu.h"

namespace tavlo_program {
namespace {

// A text looked up first, then "{name}" in it replaced, so one translation serves every file.
std::string withName(const char* text, const std::string& name) {
  // The lookup needs the text with its placeholder still in it; with a file's name already
  // inserted, it would be a different text for every file.
  std::string made = tvu_words(text);
  // The 6 is the length of "{name}". With main.py, “{name}” changed outside Tavlo becomes
  // “main.py” changed outside Tavlo. Only the first placeholder is replaced, and a translation
  // without one is left as it is.
  if (const auto at = made.find("{name}"); at != std::string::npos) made.replace(at, 6, name);
  return made;
}

// Shared by the alerts for a failed write and for an archive moved to the Trash, which differ only
// in `why`. That has to be a finished sentence in the interface language, since it is not looked
// up here.
AlertText saveFailureSaying(const std::string& why) {
  return {tvu_words("This project couldn't be saved"),
          why + "\n\n" +
              tvu_words("Its changes are still open here. Tavlo tries again by itself, or you can save a copy "
                        "somewhere else."),
          {tvu_words("OK"), tvu_words("Save a Copy…")}};
}

// The first names, then "…" for the rest.
std::string listed(const std::vector<std::string>& names, std::size_t shown) {
  std::string text;
  for (std::size_t i = 0; i < names.size() && i < shown; ++i) text += (i == 0 ? "" : ", ") + names[i];
  // Only names beyond `shown` bring the dots: with 2 shown, a and b give "a, b", while a, b and c
  // give "a, b, …".
  if (names.size() > shown) text += ", \u2026";
  return text;
}

}  // namespace

AlertText saveFailureAlert(int reason) {
  std::string why;
  // Errors are grouped by what a person can do about them, so a read-only disk reads as missing
  // permission and a used-up quota as a full disk.
  switch (reason) {
    case EACCES:
    case EPERM:
    case EROFS: why = tvu_words("You don't have permission to change it there."); break;
    case ENOSPC:
    case EDQUOT: why = tvu_words("The disk is full."); break;
    case ENOENT:
    case ENOTDIR: why = tvu_words("The folder it was in is gone."); break;
    // strerror gives a phrase without a full stop, so one is added: EIO becomes "Input/output
    // error." in the C locale. This text comes from the C library, not from tvu_words.
    default: why = std::string(std::strerror(reason)) + "."; break;
  }
  return saveFailureSaying(why);
}

AlertText deletedArchiveAlert() { return saveFailureSaying(tvu_words("The file it was in was moved to the Trash.")); }

AlertText outsideChangeAlert(const std::vector<std::string>& names) {
  // A single name goes into the message itself; several are listed in the info below a general
  // message.
  if (names.size() == 1) {
    return {withName("“{name}” changed outside Tavlo", names.front()),
            tvu_words("Tavlo has changes to it that aren't written yet. If you keep yours, the other version goes to "
                      "the Trash."),
            {tvu_words("Keep Mine"), tvu_words("Use the Other Version")}};
  }
  std::string info;
  // All names are listed here, with no limit as in listed(), since the one answer decides about
  // each of them.
  for (const std::string& name : names) info += (info.empty() ? "" : ", ") + name;
  info += "\n\n";
  info += tvu_words(
      "Tavlo has changes to them that aren't written yet. If you keep yours, the other versions go to the Trash.");
  // The buttons keep the order of the single-file form, so the caller can treat the answer alike
  // for any number of files.
  return {tvu_words("Files changed outside Tavlo"), info,
          {tvu_words("Keep Mine"), tvu_words("Use the Other Versions")}};
}

// Here the default button writes the file again instead of only dismissing the alert, so button 1
// needs handling by the caller.
AlertText goneFileAlert(const std::string& name) {
  return {withName("“{name}” is no longer where it was", name),
          tvu_words("It was moved, renamed or deleted outside Tavlo. Its changes are still open here."),
          {tvu_words("Save It Here Again"), tvu_words("Save a Copy…")}};
}

// With twelve names, the first ten are shown and dots stand for the other two.
AlertText folderCannotHoldAlert(const std::vector<std::string>& names) {
  return {tvu_words("This project couldn't be saved"),
          listed(names, kLeftAloneNamesShown) + "\n\n" +
              tvu_words("A project folder holds only the files at its top level whose names don't begin with a dot, "
                        "so these weren't written.") +
              "\n\n" + tvu_words("Their changes are still open here: save a copy as a .tavlo file to keep them."),
          {tvu_words("OK"), tvu_words("Save a Copy…")}};
}

AlertText trashRefusedAlert(const std::string& name) {
  return {withName("The other version of “{name}” couldn't be put in the Trash", name),
          tvu_words("So nothing was written over it. Your changes are still open here: Tavlo tries again by itself, "
                    "or you can save a copy somewhere else."),
          {tvu_words("OK"), tvu_words("Save a Copy…")}};
}

// `notAProject` changes only the message. With OK as the sole button there is no choice for the
// caller to act on.
AlertText otherVersionUnopenedAlert(bool notAProject) {
  return {notAProject ? tvu_words("The file couldn't be opened because it isn't in the correct format.")
                      : tvu_words("The file couldn't be opened."),
          tvu_words("Your version stays open here, and nothing was written over the other one."),
          {tvu_words("OK")}};
}

// The first button is the default, so confirming without reading keeps the window and its unsaved
// changes.
AlertText closeFailureAlert() {
  return {tvu_words("This project couldn't be saved"), "",
          {tvu_words("Cancel"), tvu_words("Close Without Saving")}};
}

AlertText quitFailureAlert() {
  return {tvu_words("This project couldn't be saved"), "", {tvu_words("Cancel"), tvu_words("Quit Without Saving")}};
}

AlertText keptOpenedAlert(const std::string& name) {
  return {withName("“{name}” opened with changes that weren't written", name),
          tvu_words("Tavlo kept them when they couldn't be written to it. Saving writes them there; closing without "
                    "saving leaves it as it is."),
          {tvu_words("OK")}};
}

// `quitting` changes only the second label; the numbers mean the same either way, as in
// closeFailureAlert and quitFailureAlert.
AlertText keptUnwrittenAlert(const std::string& name, bool quitting) {
  return {withName("The changes Tavlo kept for “{name}” aren't written yet", name),
          tvu_words("Saving writes them there. Without saving, it stays as it is and the kept changes go."),
          {tvu_words("Cancel"), quitting ? tvu_words("Quit Without Saving") : tvu_words("Close Without Saving")}};
}

// Cancel is last here, as button 3, unlike in the closing alerts. Finding the folder has to stay
// first to match kFindFolderButton.
AlertText movedFolderAlert(const std::string& name) {
  return {withName("“{name}” is no longer where it was", name),
          tvu_words("Tavlo kept changes to this project folder that couldn't be written. Find the folder where it is "
                    "now, or save them as a copy."),
          {tvu_words("Find the Folder…"), tvu_words("Save a Copy…"), tvu_words("Cancel")}};
}

AlertText notAProjectAlert() {
  // The explanation names the command by its title in the menus.
  return {tvu_words("This folder isn't a Tavlo project"),
          tvu_words(
              "A project folder has a settings.tavloproj in it. File › Convert to Folder makes one from an open .tavlo project."),
          {tvu_words("OK")}};
}

// `reason` is shown exactly as given, so it should arrive ready to be read by a person.
AlertText saveErrorAlert(const std::string& reason) {
  return {tvu_words("The file couldn't be saved."), reason, {tvu_words("OK")}};
}

AlertText leftAloneAlert(const std::vector<std::string>& names) {
  std::string message = tvu_words("Tavlo left these files alone: {files}");
  // The same steps as withName, but for "{files}", which is 7 characters long, and with the
  // shortened list in its place.
  if (const auto at = message.find("{files}"); at != std::string::npos) {
    message.replace(at, 7, listed(names, kLeftAloneNamesShown));
  }
  return {message,
          tvu_words("A project can't hold them, so Tavlo doesn't show, change or remove them. They stay in the folder "
                    "as they are."),
          {tvu_words("OK")}};
}

// The message is the same text as in otherVersionUnopenedAlert, so one translation covers both; a
// change to only one of them would need a second.
AlertText unreadableProjectAlert() {
  return {tvu_words("The file couldn't be opened because it isn't in the correct format."), "", {tvu_words("OK")}};
}

AlertText readFailureAlert(int reason, bool folder) {
  // Only errors with a plain explanation get a message of their own. Any other gets a general
  // message, with the system's phrase as the info.
  switch (reason) {
    case EACCES:
    case EPERM:
      // File and folder each have a whole sentence to look up, rather than one sentence with a
      // word swapped in, so a translation can fit its grammar to either.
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
