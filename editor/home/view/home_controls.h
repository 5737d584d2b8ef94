// The home view's layers and control codes, shared by its sheets, their input
// and their drawing. A target's `data[0]` holds the control code, which both
// draws it and says what a press does; `data[1]` holds its value.
#pragma once

#include <cstdint>
#include <string>

#include "editor/base/l10n.h"

namespace tvu::home {

// The English text in the interface language.
inline std::string tr(const char* english) { return l10nLookup(l10nHash(english), english); }

inline constexpr uint32_t kPageLayer = 1;
inline constexpr uint32_t kScrimLayer = 2;
inline constexpr uint32_t kSheetLayer = 3;
inline constexpr uint32_t kListLayer = 4;
inline constexpr uint32_t kStripLayer = 8;

// The preference row that keeps the starter the last new project began from.
inline constexpr uint32_t kNewProjectStarterRow = 21;
// A What's New target's value: the kind above this bit, the item's index below it.
inline constexpr uint32_t kKindShift = 16;
// A palette shows at most this many swatches in the setup sheet.
inline constexpr uint32_t kMostSwatches = 16;

// Marks a sheet's container target (its state word).
inline constexpr uint32_t kSheetContainer = 128;
// Text fields take a press and the keyboard focus.
inline constexpr uint32_t kFieldActions = 5;

enum Control : uint32_t {
  kNewButton = 1,
  kOpenButton = 2,
  kMoreLink = 4,
  kCard = 5,
  kRenameField = 5,  // the text field over a card's title: the code `editing` holds while renaming
  kSnippetGroup = 6,
  kNewCard = 7,
  kSheetClose = 8,
  kSearchField = 9,
  kNameField = 10,
  kStarterChoice = 11,
  kScreenPicker = 12,
  kWidthField = 13,
  kHeightField = 14,
  kPalettePicker = 15,
  kCreate = 16,
  kCancel = 17,
  kLocate = 18,
  kRemoveRecent = 19,
  kReplace = 20,
  kSaveFirst = 21,
  kSave = 22,
  kKeepAs = 25,
  kArtStyle = 26,
  kAnotherSeed = 27,
  kIncludeOption = 28,
  kIncludedAlready = 29,
  kFinishedLink = 30,
  kDownloadAll = 31,
  kConvertedShow = 32,
  kConvertedClose = 33,
  kMakeLike = 34,
  kStripStarter = 35,
  kStripPrevious = 36,
  kStripNext = 37,
  kWhatsNewPanel = 38,
  kWhatsNewControl = 39,
};

// Project menu commands; the screen-size rows start at 100 and the palette rows at 200.
enum MenuCommand : uint32_t {
  kMenuOpen = 1,
  kMenuRename = 2,
  kMenuDuplicate = 3,
  kMenuDelete = 4,
  kMenuRemoveRecent = 5,
  kMenuLocate = 6,
  kMenuSave = 7,
  kMenuDiscard = 8,
  kMenuConvert = 9,
  kMenuShow = 10,
};
inline constexpr uint32_t kScreenRows = 100;
inline constexpr uint32_t kPaletteRows = 200;

// Action kinds queued for the host.
enum ActionKind : uint32_t {
  kActOpen = 1,
  kActCreate = 2,
  kActOpenPanel = 3,
  kActLocate = 4,
  kActRename = 5,
  kActDuplicate = 6,
  kActDelete = 7,
  kActRemoveRecent = 8,
  kActSave = 10,
  kActDiscard = 11,
  kActCloseSavePane = 12,
  kActDownloadAll = 13,
  kActConvert = 14,
  kActShow = 15,
  kActOpenLink = 16,
};

// The save action's value when the project is kept as a folder.
inline constexpr uint32_t kSaveAsFolder = 4;
// A duplicate's action value.
inline constexpr uint32_t kDuplicateValue = 3;

}  // namespace tvu::home
