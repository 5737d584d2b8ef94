// The key texts of the command table: their grammar, the chord of a key event,
// the command a chord invokes and the display form of a key text.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>

#include "editor/window/command_table.h"

namespace tvu {
namespace {

// Ties the spelling of a modifier in a key text to its event bit. The spelling depends on the
// platform, so the same bit appears under different names in the lists below.
struct Modifier {
  const char* name;
  uint32_t bit;
};

// Mac and iPad; Windows; web.
constexpr Modifier kAppleModifiers[] = {{"cmd", TVU_MOD_COMMAND}, {"ctrl", TVU_MOD_CONTROL}, {"opt", TVU_MOD_OPTION},
                                        {"shift", TVU_MOD_SHIFT}};
// Ctrl sets the command bit, so the main shortcut modifier is the same bit on every platform. No
// spelling here or in the web list yields TVU_MOD_CONTROL.
constexpr Modifier kWindowsModifiers[] = {{"ctrl", TVU_MOD_COMMAND}, {"alt", TVU_MOD_OPTION}, {"shift", TVU_MOD_SHIFT}};
constexpr Modifier kWebModifiers[] = {{"mod", TVU_MOD_COMMAND}, {"alt", TVU_MOD_OPTION}, {"shift", TVU_MOD_SHIFT}};

// One entry serves parsing, by name, and display, by number. Delete, for instance, parses to
// TVU_KEY_BACKSPACE and shows as ⌫ or Backspace.
struct NamedKey {
  const char* name;
  uint32_t number;      // the TVUEvent special-key number
  const char* symbol;   // Mac and iPad display
  const char* word;     // Windows and web display, localised; null: the name as it stands
};

// tavlo-texts: texts at 4 (the key words shown beside commands, through a variable)
constexpr NamedKey kNamedKeys[] = {
    {"Return", TVU_KEY_RETURN, "↩", "Enter"},   {"Escape", TVU_KEY_ESCAPE, "⎋", "Esc"},
    {"Tab", TVU_KEY_TAB, "⇥", nullptr},         {"Space", TVU_KEY_SPACE, nullptr, "Space"},
    {"Left", TVU_KEY_LEFT, "←", "Left"},        {"Right", TVU_KEY_RIGHT, "→", "Right"},
    {"Up", TVU_KEY_UP, "↑", "Up"},              {"Down", TVU_KEY_DOWN, "↓", "Down"},
    {"Home", TVU_KEY_HOME, "↖", "Home"},        {"End", TVU_KEY_END, "↘", "End"},
    {"Delete", TVU_KEY_BACKSPACE, "⌫", "Backspace"},
};

// The range leaves out the space character, which is written as the named key Space, and
// everything outside printable ASCII.
constexpr uint32_t kFirstCharacterKey = '!';
constexpr uint32_t kLastCharacterKey = '~';
constexpr uint32_t kRunLength = 4;  // "1..4"
// Commands match on exact equality, so any other bit in an event's modifiers would keep every
// chord from matching.
constexpr uint32_t kModifierBits = 0xF;

// Any platform other than Windows and the web gets the Apple list, even a number out of range;
// callers check the range where it matters.
void modifiersOf(uint32_t platform, const Modifier*& list, size_t& count) {
  if (platform == kPlatformWindows) {
    list = kWindowsModifiers;
    count = std::size(kWindowsModifiers);
  } else if (platform == kPlatformWeb) {
    list = kWebModifiers;
    count = std::size(kWebModifiers);
  } else {
    list = kAppleModifiers;
    count = std::size(kAppleModifiers);
  }
}

// The English word itself is the text key here, unlike the command titles, which use their dotted
// ids.
const char* word(const char* english) { return l10nLookup(l10nHash(english), english); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Parses one alternative; appends its chords or gives the error phrase.
const char* parseAlternative(std::string_view alternative, uint32_t platform, Array<KeyChord>& chords) {
  const Modifier* modifiers = nullptr;
  size_t modifierCount = 0;
  modifiersOf(platform, modifiers, modifierCount);
  uint32_t bits = 0;
  // A "+" that opens the remaining text is part of the name (cmd++ is the command modifier and "+").
  for (size_t plus = alternative.find('+', 1); plus != std::string_view::npos; plus = alternative.find('+', 1)) {
    const std::string_view name = alternative.substr(0, plus);
    // Zero stands for not found, which works because every listed modifier has a nonzero bit.
    uint32_t bit = 0;
    for (size_t i = 0; i < modifierCount; ++i)
      if (name == modifiers[i].name) bit = modifiers[i].bit;
    if (bit == 0) return "an unknown modifier";
    if (bits & bit) return "a modifier twice";
    bits |= bit;
    alternative = alternative.substr(plus + 1);
  }
  const std::string_view key = alternative;
  if (key.size() == 1) {
    const auto c = static_cast<unsigned char>(key[0]);
    // Lower case is refused because chordOfEvent folds letters to upper case: a chord stored for s
    // could never equal the one from an event.
    if ((c >= 'a' && c <= 'z') || c < kFirstCharacterKey || c > kLastCharacterKey) return "an unknown key";
    chords.push(keyChord(c, bits));
    return nullptr;
  }
  // A run stands for several keys with the same modifiers: cmd+1..4 appends four chords, for 1, 2,
  // 3 and 4. Both ends must be digits, and 3..1 is refused.
  if (key.size() == kRunLength && key[1] == '.' && key[2] == '.') {
    if (!isDigit(key[0]) || !isDigit(key[3]) || key[3] < key[0]) return "a bad run";
    for (char digit = key[0]; digit <= key[3]; ++digit) chords.push(keyChord(static_cast<uint32_t>(digit), bits));
    return nullptr;
  }
  for (const NamedKey& named : kNamedKeys)
    if (key == named.name) {
      // The base of 256 keeps special-key numbers clear of character codes, which end at 126.
      chords.push(keyChord(kNamedKeyBase + named.number, bits));
      return nullptr;
    }
  // A lone F has length 1 and was taken as a letter above. F12 gives 1 * 10 + 2 = 12 and so key
  // 271 + 12 = 283; F0 and F13 are refused.
  if ((key.size() == 2 || key.size() == 3) && key[0] == 'F') {
    uint32_t value = 0;
    for (size_t i = 1; i < key.size(); ++i) {
      if (!isDigit(key[i])) return "an unknown key";
      value = value * 10 + static_cast<uint32_t>(key[i] - '0');
    }
    if (value < 1 || value > kFunctionKeyLast) return "an unknown key";
    chords.push(keyChord(kFunctionKeyBase + value, bits));
    return nullptr;
  }
  return "an unknown key";
}

void appendText(Array<char>& out, const char* text) { out.append(text, static_cast<uint32_t>(std::strlen(text))); }

// Modifiers come out in a fixed order whatever the order in the key text: shift+cmd+S shows as ⇧⌘S
// on the Mac, and ctrl+shift+S as Ctrl+Shift+S on Windows.
void appendChord(Array<char>& out, KeyChord chord, uint32_t platform) {
  const uint32_t bits = chordModifiers(chord);
  const uint32_t key = chordKey(chord);
  const bool apple = platform == kPlatformMac || platform == kPlatformIpad;
  if (apple) {
    if (bits & TVU_MOD_CONTROL) appendText(out, "⌃");
    if (bits & TVU_MOD_OPTION) appendText(out, "⌥");
    if (bits & TVU_MOD_SHIFT) appendText(out, "⇧");
    if (bits & TVU_MOD_COMMAND) appendText(out, "⌘");
  } else {
    // tavlo-texts: every text (the modifier words, through a variable)
    const char* names[] = {"Ctrl", "Alt", "Shift"};
    // Runs parallel to names. The command bit shows as Ctrl, in keeping with the Windows and web
    // modifier lists.
    const uint32_t masks[] = {TVU_MOD_COMMAND, TVU_MOD_OPTION, TVU_MOD_SHIFT};
    for (int i = 0; i < 3; ++i)
      if (bits & masks[i]) {
        appendText(out, word(names[i]));
        out.push('+');
      }
  }
  // Function keys, 272 to 283, are not in kNamedKeys, so they have to be caught before the search
  // there.
  if (key >= kFunctionKeyBase + 1 && key <= kFunctionKeyBase + kFunctionKeyLast) {
    char text[8];
    std::snprintf(text, sizeof text, "F%u", key - kFunctionKeyBase);
    appendText(out, text);
    return;
  }
  if (key < kNamedKeyBase) {
    out.push(static_cast<char>(key));
    return;
  }
  for (const NamedKey& named : kNamedKeys)
    if (key == kNamedKeyBase + named.number) {
      // Space has no symbol, so the Mac and iPad show its localised word.
      if (apple) appendText(out, named.symbol ? named.symbol : word(named.name));
      else appendText(out, named.word ? word(named.word) : named.name);
      return;
    }
  appendText(out, "?");
}

}  // namespace

bool commandParseKeys(const char* text, uint32_t platform, Array<KeyChord>& chords, const char** error) {
  // No text means no keys, which is a success with nothing appended, the same as an empty text.
  if (!text) return true;
  std::string_view rest = text;
  while (!rest.empty()) {
    // As in rewriteKeys, the space belongs to the separator, so cmd+, stays one alternative.
    const size_t comma = rest.find(", ");
    const std::string_view alternative = rest.substr(0, comma);
    const char* failure = alternative.empty() ? "an empty alternative" : parseAlternative(alternative, platform, chords);
    if (failure) {
      if (error) *error = failure;
      return false;
    }
    if (comma == std::string_view::npos) break;
    rest = rest.substr(comma + 2);
  }
  return true;
}

KeyChord chordOfEvent(const TVUEvent& event) {
  if (event.kind != TVU_EVENT_KEY_DOWN) return 0;
  uint32_t key = 0;
  if (event.key == TVU_KEY_CHARACTER) {
    // A nonzero physical value takes precedence over the character, and the folding below then
    // applies to either.
    key = event.physical != 0 ? event.physical : event.character;
    if (key >= 'a' && key <= 'z') key -= 'a' - 'A';
  } else if (event.key >= TVU_KEY_LEFT) {
    key = kNamedKeyBase + event.key;
  }
  return keyChord(key, event.modifiers & kModifierBits);
}

// Parses the key texts afresh on each call and stops at the first match, so the order of the rows
// settles a shared chord. A row counts when its scope shares at least one bit with the scope asked
// for.
int commandForChord(uint32_t platform, uint32_t scope, KeyChord chord) {
  if (chordKey(chord) == 0 || platform >= kPlatformCount) return -1;
  Array<KeyChord> chords;
  chords.init(nullptr);
  int found = -1;
  for (uint32_t index = 0; index < commandCount() && found < 0; ++index) {
    const CommandRow& row = commandAt(index);
    if (!(row.scope & scope) || !commandHere(index, platform)) continue;
    // The parser appends, so chords of the previous row would otherwise be matched against this
    // one.
    chords.count = 0;
    if (!commandParseKeys(row.platforms[platform].keys, platform, chords, nullptr)) continue;
    for (uint32_t i = 0; i < chords.count; ++i)
      if (chords[i] == chord) found = static_cast<int>(index);
  }
  chords.destroy();
  return found;
}

void commandKeysText(const char* keys, uint32_t platform, bool firstOnly, Array<char>& out) {
  Array<KeyChord> chords;
  chords.init(nullptr);
  // On a parse error the chords read before it are dropped too, and the result is only the
  // terminator.
  if (platform < kPlatformCount && commandParseKeys(keys, platform, chords, nullptr)) {
    // For cmd+R, cmd+Return the Mac shows ⌘R with firstOnly, and ⌘R, ⌘↩ without it.
    const uint32_t shown = firstOnly && chords.count > 1 ? 1 : chords.count;
    for (uint32_t i = 0; i < shown; ++i) {
      if (i > 0) appendText(out, ", ");
      appendChord(out, chords[i], platform);
    }
  }
  // Room for the NUL is reserved without raising count, so the text can still be appended to.
  // Widening first keeps the addition from wrapping at 32 bits.
  out.reserve(uint64_t{out.count} + 1);
  out.data[out.count] = '\0';
  chords.destroy();
}

std::string commandChordText(const char* command, uint32_t platform) {
  const int index = commandFind(command);
  if (index < 0) return {};
  const CommandRow& row = commandAt(static_cast<uint32_t>(index));
  Array<char> keys{};
  // The clamp only keeps the array index in range. The platform is passed on as given, and
  // commandKeysText writes no chords for one out of range, so the result is empty.
  commandKeysText(row.platforms[std::min(platform, kPlatformCount - 1)].keys, platform, true, keys);
  // The text has to be copied out before destroy is called on its array.
  std::string out = keys.count > 0 ? std::string(keys.data, keys.count) : std::string();
  keys.destroy();
  return out;
}

}  // namespace tvu
