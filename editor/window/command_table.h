// The command table of the editor window: every command's id, performer, key
// scope, English title and its record on each of the four host platforms
// (0 mac, 1 windows, 2 ipad, 3 web); the feature flags that hide commands; the
// key-chord grammar of the key texts, the matching of a key event to a command
// and the display text of a command's keys. Constant data, main thread.
#pragma once

#include <cstdint>
#include <string>

#include "editor/capi/tvu.h"
#include "editor/base/array.h"
#include "editor/base/l10n.h"
#include "editor/base/platforms.h"

namespace tvu {

// CommandRow::handler.
inline constexpr uint8_t kHandlerWindow = 0;  // the window root performs it
inline constexpr uint8_t kHandlerHost = 1;    // queued to the host
inline constexpr uint8_t kHandlerPane = 2;    // offered to the focused pane first

// CommandRow::scope bits.
inline constexpr uint8_t kScopeCode = 1;   // a code pane has focus
inline constexpr uint8_t kScopeOther = 2;  // any other pane has focus

// CommandPlatform::availability.
inline constexpr uint8_t kAvailableNone = 0;         // another platform's variant of a command
inline constexpr uint8_t kAvailable = 1;             // offered by menus and keys
inline constexpr uint8_t kAvailableConditional = 2;  // kept hidden until its own condition holds
inline constexpr uint8_t kAvailableAbsent = 3;

struct CommandPlatform {
  uint8_t availability;
  const char* title;      // replaces the common title on this platform, or null
  const char* keys;       // key text; "" for no key
  const char* placement;  // places joined by "; "; "" for nowhere
};

struct CommandRow {
  const char* name;  // dotted id, unique
  uint8_t handler;   // kHandler*
  uint8_t scope;     // kScope* bits
  const char* title;  // English
  const char* note;   // where the command lives on each platform and why
  CommandPlatform platforms[kPlatformCount];
};

// Key in the high 32 bits, modifier bits (TVU_MOD_*) in the low 32; key 0 matches nothing.
using KeyChord = uint64_t;
constexpr KeyChord keyChord(uint32_t key, uint32_t modifiers) { return (uint64_t{key} << 32) | modifiers; }
constexpr uint32_t chordKey(KeyChord chord) { return static_cast<uint32_t>(chord >> 32); }
constexpr uint32_t chordModifiers(KeyChord chord) { return static_cast<uint32_t>(chord); }

// Chord keys of the named keys: kNamedKeyBase plus the TVUEvent special-key number.
inline constexpr uint32_t kNamedKeyBase = 256;
inline constexpr uint32_t kFunctionKeyBase = 271;  // F1 is 272
inline constexpr uint32_t kFunctionKeyLast = 12;

uint32_t commandCount();
// Row 0 for an index at or past the count.
const CommandRow& commandAt(uint32_t index);
// -1 for null or an unknown name.
int commandFind(const char* name);
const char* commandTitle(uint32_t index);
const char* commandLabel(uint32_t index, uint32_t platform);
void commandsL10n(L10nStringCallback callback, void* user);
// The feature flag that hides a command in this build, or null.
const char* commandFlag(const char* name);
// "file.share", or "file.publish" while the account feature hides sharing.
const char* shareCommand();
uint8_t commandAvailability(uint32_t index, uint32_t platform);
bool commandHere(uint32_t index, uint32_t platform);
bool commandPlacedIn(uint32_t index, uint32_t platform, const char* place);
// "Mac", "Windows", "iPad", "Web"; "" above 3.
const char* platformName(uint32_t platform);
// "mac", "windows", "ipad", "web"; "" above 3.
const char* platformKey(uint32_t platform);

// Appends the chords of a key text. False on the first error, with *error one of
// "an empty alternative", "an unknown modifier", "a modifier twice", "an unknown
// key" or "a bad run"; the chords of the alternatives before it stay appended.
bool commandParseKeys(const char* text, uint32_t platform, Array<KeyChord>& chords, const char** error);
// 0 unless a key-down event.
KeyChord chordOfEvent(const TVUEvent& event);
// The first available row of the scope whose key text has exactly this chord; -1 when none.
int commandForChord(uint32_t platform, uint32_t scope, KeyChord chord);
// The display form of a key text, ending with an uncounted NUL; empty when it does not parse.
void commandKeysText(const char* keys, uint32_t platform, bool firstOnly, Array<char>& out);
// The display form of a command's first chord on a platform, as menus and hints show it;
// empty for an unknown command or one without keys there.
std::string commandChordText(const char* command, uint32_t platform);

}  // namespace tvu
