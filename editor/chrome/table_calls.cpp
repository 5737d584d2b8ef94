// The pane-kind, command and menu families: the window's constant tables for the host.
#include "editor/chrome/c_text.h"
#include "editor/window/command_table.h"
#include "editor/window/menus.h"
#include "editor/window/pane_kinds.h"
#include "editor/capi/tvu.h"

extern "C" {

// Exposes the pane-kind, command and menu tables through plain C functions. Queries that fill a
// struct return 1 on success and 0 when the out pointer is null or the row cannot be found. Those
// that produce text build it in a temporary array, copy it into the caller's buffer and free the
// array before returning, so the caller owns nothing but its own buffer.
const char* tvu_pane_kind_name(uint32_t kind) { return tvu::paneKindName(kind); }
const char* tvu_pane_kind_key(uint32_t kind) { return tvu::paneKindInfo(kind)->key; }
uint32_t tvu_pane_kind_group(uint32_t kind) { return tvu::paneKindInfo(kind)->group; }
int tvu_pane_kind_by_key(const char* key) { return tvu::paneKindByKey(key); }

int tvu_command_count(void) { return static_cast<int>(tvu::commandCount()); }

int tvu_command_info(uint32_t index, uint32_t platform, TVUCommandInfo* out) {
  // The bounds are checked before the platform is used as an index below; on failure out is left
  // as it was.
  if (!out || platform >= tvu::kPlatformCount || index >= tvu::commandCount()) return 0;
  const tvu::CommandRow& row = tvu::commandAt(index);
  const tvu::CommandPlatform& here = row.platforms[platform];
  *out = TVUCommandInfo{row.name,
                        row.handler,
                        row.scope,
                        tvu::commandTitle(index),
                        row.note ? row.note : "",
                        tvu::commandAvailability(index, platform),
                        0,
                        tvu::commandLabel(index, platform),
                        here.keys,
                        here.placement};
  return 1;
}

int tvu_command_find(const char* name) { return tvu::commandFind(name); }

uint32_t tvu_command_keys_text(const char* keys, uint32_t platform, char* buffer, uint32_t capacity) {
  tvu::Array<char> text;
  text.init(nullptr);
  tvu::commandKeysText(keys, platform, false, text);
  // The copy has to come before destroy, which ends the life of text.data.
  const uint32_t length = tvu::copyWithTerminator(text.data, text.count, buffer, capacity);
  text.destroy();
  return length;
}

int tvu_command_for_chord(uint32_t platform, uint32_t scope, uint32_t modifiers, uint32_t key, uint32_t character) {
  if (platform >= tvu::kPlatformCount) return -1;
  // Goes through an event so that the chord is formed by chordOfEvent; the fields not set here
  // stay zero.
  TVUEvent event{};
  event.kind = TVU_EVENT_KEY_DOWN;
  event.modifiers = modifiers;
  event.key = key;
  event.character = character;
  return tvu::commandForChord(platform, scope, tvu::chordOfEvent(event));
}

int tvu_menu_count(uint32_t platform) {
  // Starts at zero so the answer is defined even if menuEntries leaves it alone.
  uint32_t count = 0;
  tvu::menuEntries(platform, &count);
  return static_cast<int>(count);
}

int tvu_menu_entry(uint32_t platform, uint32_t row, TVUMenuEntry* out) {
  tvu::MenuInfo info;
  // A null out is caught first, and info is read only after menuInfo succeeds.
  if (!out || !tvu::menuInfo(platform, row, &info)) return 0;
  *out = TVUMenuEntry{info.kind, info.depth, info.shown, info.letter, info.command, 0, info.id, info.title, info.keys};
  return 1;
}

int tvu_menu_find(uint32_t platform, const char* id) { return tvu::menuFind(platform, id); }

int tvu_menu_check(uint32_t platform, const TVUMenuBuilt* rows, uint32_t count, char* buffer, uint32_t capacity) {
  tvu::Array<char> report;
  report.init(nullptr);
  const uint32_t differences = tvu::menuCheck(platform, rows, count, &report);
  // An empty report may have no storage, so an empty string stands in for null. The returned
  // number of differences does not depend on the buffer's capacity.
  tvu::copyWithTerminator(report.data ? report.data : "", report.count, buffer, capacity);
  report.destroy();
  return static_cast<int>(differences);
}

}  // extern "C"
