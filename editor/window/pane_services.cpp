// The registered pane services and their defaults: nothing done, empty answers,
// and the project's read-me for the interface language when the game holds one.
#include "editor/window/pane_services.h"

#include "editor/project/asset_names.h"
#include "editor/project/game_session.h"

namespace tvu {
namespace {

// Keeps one table of function pointers through which window code calls into the pane views. Before
// anything registers, the table holds the small functions below, which ignore their arguments and
// answer empty, zero, false or null, so a caller can invoke a member without testing it first.
// setPaneServices() passes the members through keep(), which takes the given pointer or else the
// default. paneServices() hands out the same table by reference, so a later registration shows
// through a reference taken earlier.
void noText(View&, std::string_view) {}
std::string emptyText(View&) { return {}; }
void noLine(View&, int32_t) {}
// Clears the flag as well as answering empty, so a caller that reads `bank` after the call finds a
// defined value. A null `bank` is accepted.
std::string noCodeName(std::string_view, bool* bank) {
  if (bank) *bank = false;
  return {};
}
std::vector<AssetUse> noUses(game::Session&, std::string_view) { return {}; }
bool refuse(View&, const char*) { return false; }
void noFollow(View&, const std::vector<uint8_t>*, const std::vector<uint8_t>*) {}
void noOpen(View&, const char*) {}
void noReadMe(View&, const uint8_t*, uint32_t, game::Session*) {}
// The one default that does real work: it picks among the session's file names by locale. A null
// session answers empty, and a null locale goes on as the empty text.
std::string readMeOf(game::Session* game, const char* locale) {
  if (!game) return {};
  return readMeFor(readMeFiles(game->fileNames()), locale ? locale : "");
}

uint32_t noReplaceBy(View&, std::string_view, std::string_view) { return 0; }
uint32_t noCount(View&) { return 0; }
void nothing(View&) {}
void noFollowText(View&, View&) {}
bool noAction(View&, uint32_t) { return false; }
void noGoTo(View&, int64_t, int64_t) {}
void noSibling(View&, std::string_view, const std::string_view*) {}
void noDock(View&, bool) {}
View* noView(View&) { return nullptr; }
double noWake(View&) { return 0; }
bool noColour(View&, uint32_t, uint32_t, bool) { return false; }
void noCancel(View&, uint32_t) {}
void noPanel(bool) {}
// Zeroes the count along with the null return, so a loop over the keys runs no times instead of
// reading through null.
const TVUTypingKey* noKeys(uint32_t, uint32_t* count) {
  if (count) *count = 0;
  return nullptr;
}
const TVUTypingKey* noKeyboardKey() { return nullptr; }
bool noTypingKey(View&, const TVUTypingKey&) { return false; }
bool noPad(View&, uint32_t, float, float, double) { return false; }
std::string noLabel(View&, bool) { return {}; }
bool noFilesEdit(View&, uint32_t, uint32_t* state) {
  if (state) *state = 0;
  return false;
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> noEditedFiles(View&, std::string_view) { return {}; }

// Entries are matched to the members of PaneServices by position alone. Neighbours often share a
// type, so two swapped entries can still compile. An entry left out at the end would be null, and
// keep() would then have no function to fall back to.
const PaneServices kDefaults = {noText,   noText,   emptyText, noText, noLine,   noText, noText,
                                noCodeName, noUses, noText,    refuse, noFollow, refuse, noOpen,
                                noReadMe, readMeOf, noOpen,
                                noReplaceBy, noCount, nothing, noFollowText, emptyText, noText, noAction, noCount,
                                noGoTo, noSibling, noDock, noView, noWake, noColour, noCancel, noPanel,
                                noKeys, noKeyboardKey, noTypingKey, noPad, noLabel, noFilesEdit, noEditedFiles, emptyText};

PaneServices registered = kDefaults;

// F is deduced from all three arguments, so a line that mixes members of different signatures does
// not compile. Members of the same type, such as setText and replaceText, get no such check.
template <typename F>
void keep(F& into, F given, F fallback) {
  into = given ? given : fallback;
}

}  // namespace

void setPaneServices(const PaneServices& s) {
  const PaneServices& d = kDefaults;
  PaneServices& r = registered;
  // Nothing of the former registration survives: a null setText brings back noText even if an
  // earlier call had set a real one. To change a few members and keep the rest, start from a copy
  // of paneServices().
  keep(r.setText, s.setText, d.setText);
  keep(r.replaceText, s.replaceText, d.replaceText);
  keep(r.text, s.text, d.text);
  keep(r.setModuleName, s.setModuleName, d.setModuleName);
  keep(r.setLitLine, s.setLitLine, d.setLitLine);
  keep(r.setFindQuery, s.setFindQuery, d.setFindQuery);
  keep(r.setFindReplacement, s.setFindReplacement, d.setFindReplacement);
  keep(r.codeNameForFile, s.codeNameForFile, d.codeNameForFile);
  keep(r.assetUses, s.assetUses, d.assetUses);
  keep(r.spriteSetFile, s.spriteSetFile, d.spriteSetFile);
  keep(r.spritePerform, s.spritePerform, d.spritePerform);
  keep(r.spriteFollowFile, s.spriteFollowFile, d.spriteFollowFile);
  keep(r.previewPerform, s.previewPerform, d.previewPerform);
  keep(r.helpOpen, s.helpOpen, d.helpOpen);
  keep(r.helpShowReadMe, s.helpShowReadMe, d.helpShowReadMe);
  keep(r.readMeName, s.readMeName, d.readMeName);
  keep(r.guideOpenAt, s.guideOpenAt, d.guideOpenAt);
  keep(r.replaceTextBy, s.replaceTextBy, d.replaceTextBy);
  keep(r.changedLines, s.changedLines, d.changedLines);
  keep(r.clearChangedLines, s.clearChangedLines, d.clearChangedLines);
  keep(r.followText, s.followText, d.followText);
  keep(r.selectedText, s.selectedText, d.selectedText);
  keep(r.paste, s.paste, d.paste);
  keep(r.editAction, s.editAction, d.editAction);
  keep(r.editState, s.editState, d.editState);
  keep(r.goTo, s.goTo, d.goTo);
  keep(r.setSibling, s.setSibling, d.setSibling);
  keep(r.setPickerDock, s.setPickerDock, d.setPickerDock);
  keep(r.pickerDock, s.pickerDock, d.pickerDock);
  keep(r.wakeTime, s.wakeTime, d.wakeTime);
  keep(r.colourChosen, s.colourChosen, d.colourChosen);
  keep(r.colourCancelled, s.colourCancelled, d.colourCancelled);
  keep(r.setColourPanel, s.setColourPanel, d.setColourPanel);
  keep(r.typingKeys, s.typingKeys, d.typingKeys);
  keep(r.typingKeyboardKey, s.typingKeyboardKey, d.typingKeyboardKey);
  keep(r.typingKey, s.typingKey, d.typingKey);
  keep(r.caretPad, s.caretPad, d.caretPad);
  keep(r.caretLabel, s.caretLabel, d.caretLabel);
  keep(r.panelEdit, s.panelEdit, d.panelEdit);
  keep(r.editedDocumentFiles, s.editedDocumentFiles, d.editedDocumentFiles);
  keep(r.moduleName, s.moduleName, d.moduleName);
}

const PaneServices& paneServices() { return registered; }

}  // namespace tvu
