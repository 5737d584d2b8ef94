// The settings view's two tables: the sections of its list and the rows of every
// section page (headings, controls, values, buttons, links and notes), shown in
// table order and filtered by the host platform. Texts are English; the view and
// the search localise them with l10nLookup under the hash of the English text.
#pragma once

#include <cstdint>

#include "editor/prefs/prefs.h"

namespace tvu::prefs {

// Platform masks: bit n for platform n.
enum PlatformMask : uint8_t {
  kOnMac = 1u << 0,
  kOnWindows = 1u << 1,
  kOnIPad = 1u << 2,
  kOnWeb = 1u << 3,
  kOnAll = kOnMac | kOnWindows | kOnIPad | kOnWeb,
};

struct SectionDef {
  const char* key;       // the section's name in row ids and at the C interface
  const char* title;     // English
  const char* subtitle;  // English; may be null
  uint8_t group;         // visible neighbours of different groups have a gap between them
  uint8_t platforms;     // PlatformMask
};

enum RowKind : uint8_t {
  kRowKindHeading = 0,
  kRowKindSwitch = 1,
  kRowKindSegmented = 2,
  kRowKindMenu = 3,
  kRowKindStepper = 4,
  kRowKindSlider = 5,
  kRowKindButton = 6,
  kRowKindLink = 7,
  kRowKindValue = 8,
  kRowKindNote = 9,
};

struct RowDef {
  uint8_t section;
  uint8_t kind;               // RowKind
  uint8_t platforms;          // PlatformMask
  int32_t pref;               // the preferences row the control edits; -1 for none
  const char* id;             // "<section key>.<name>"; unique but for one pair of platform twins
  const char* label;          // English; may be null
  const char* note;           // English, under the row; may be null; may hold "{n}"
  const char* target;         // a button's command, a link's address or command, a value's name
  const char* const* choices; // segmented and menu rows: English labels in value order, ended by null
  const uint8_t* order;       // entry i: the choice drawn at position i; null for value order
};

uint32_t sectionCount();
// An index of 9 or more gives section 0.
// tavlo-texts: listed at run time
const SectionDef& sectionAt(uint32_t index);
// Exact key match; kNotFound for null or no match.
uint32_t sectionFind(const char* key);
// False for the dormant "account" section, an index past the table and a platform above 3.
bool sectionOn(uint32_t index, uint32_t platform);

uint32_t rowCount();
// An index of 59 or more gives row 0.
// tavlo-texts: listed at run time
const RowDef& rowAt(uint32_t index);
// The first row, headings excepted, whose id equals the text with its first "#"
// read as "."; kNotFound for null, empty or no match.
uint32_t rowFind(const char* text);
// The row's own platform bit; its section is not consulted.
bool rowOn(uint32_t row, uint32_t platform);
uint32_t choiceCount(uint32_t row);

}  // namespace tvu::prefs
