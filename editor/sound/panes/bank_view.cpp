// The bank pane's layout, keys, presses, menus, renaming and the making of a
// sound effect.
#include "editor/sound/panes/bank_view.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>

#include "editor/kit/hint_cards.h"
#include "editor/base/host_clock.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/sound/sfx_params.h"
#include "editor/sound/sound_bank.h"

namespace tvu::sound {
namespace {

// Lays the bank pane out as tagged targets and turns input on them into bank edits, playback and
// requests to the host. layoutKey hashes the state the layout depends on; layout builds the bar,
// then one body: a panel, the list or the empty state. Keys and long presses are handled in event,
// while presses on targets come to activate, which switches on the tag. Menus and rename fields
// finish later, through menuChosen and fieldEnded, and act on the id kept in menuSoundId or
// renamingId, not on the selection at that time.
L10nLiteral bankTitle = l10nLiteral("Sound Bank");

L10nLiteral addSound = l10nLiteral("Add Sound");
L10nLiteral soundWord = l10nLiteral("Sound");
L10nLiteral audioFx = l10nLiteral("Audio FX");
L10nLiteral soundsLabel = l10nLiteral("Sounds");
L10nLiteral playSound = l10nLiteral("Play {sound}");
L10nLiteral stopSound = l10nLiteral("Stop {sound}");
L10nLiteral makeWay = l10nLiteral("Make a Sound Effect");
L10nLiteral recordWay = l10nLiteral("Record a Sound\u2026");
L10nLiteral importWay = l10nLiteral("Import Sounds\u2026");
L10nLiteral noMicrophone = l10nLiteral("This device has no microphone");
L10nLiteral emptyTitle = l10nLiteral("No sounds yet");
L10nLiteral emptyText = l10nLiteral("Start from a coin, a jump or a laser.");
L10nLiteral soundName = l10nLiteral("Sound name");
L10nLiteral menuRecord = l10nLiteral("Record\u2026");
L10nLiteral menuImport = l10nLiteral("Import\u2026");
L10nLiteral menuRename = l10nLiteral("Rename\u2026");
L10nLiteral menuDuplicate = l10nLiteral("Duplicate");
L10nLiteral menuFx = l10nLiteral("Audio FX\u2026");
L10nLiteral menuDelete = l10nLiteral("Delete");

// Row and play-button names are formatted into this many bytes, so longer sound names are cut.
constexpr size_t kRowNameBytes = 48;
constexpr size_t kPlayLabelBytes = 96;
// Compared with TVUEvent::kind in event, beside the TVU_EVENT_ kinds.
constexpr uint32_t kLongPress = 8;

// A bar target (group 1) that the window root's own bar never replaces.
int32_t barTarget(Targets& targets, uint32_t role, uint32_t tag, uint32_t index, const char* name, const char* label,
                  float x0, float y0, float x1, float y1, uint32_t actions, uint32_t flags) {
  const int32_t at = targets.add(-1, role, name, label, x0, y0, x1, y1, actions);
  Target& t = targets.targets[at];
  GamePane::setTag(t, GamePane::kGroupBar, tag, index);
  t.flags = flags;
  // Keeps the target in place while the content below the bar scrolls.
  t.scrolls = 0;
  return at;
}

}  // namespace

BankView::~BankView() {
  // A pane closed while recording stops its take, so the host's next feed is
  // refused and the host stops the microphone rather than filling an unseen take.
  if (micOn && bank != nullptr) bank->take.stop();
}

// Asks for frames while things change without input: a take filling, a microphone still on after
// the take has ended, a pinned tip, or a hovered way whose tip is not showing yet.
bool BankView::wantsFrame() {
  if (panel == 2 && bank != nullptr && (bank->take.state == Take::kRecording || micOn)) return true;
  if (pinnedTip != 0) return true;
  if (hoveredWay != 0 && hoveredWay != shownTip) return true;
  return SoundPane::wantsFrame();
}

const char* BankView::title() const { return bankTitle.text(); }
const char* BankView::accessName() const { return bankTitle.text(); }

// Undo and redo belong to the selected sound, not to the bank as a whole. Without a bank both are
// reported as unavailable.
uint32_t BankView::commandState(const char* command, const char** why) const {
  const bool shown = bank != nullptr;
  return undoCommandState(command, shown && bank->canUndo(bank->selected), shown && bank->canRedo(bank->selected), why);
}

float BankView::barHeight() const {
  if (hosted()) return touch ? 52 : 36;
  return kit::sizes(density()).barHeight;
}

BankView::Words BankView::words() {
  return {emptyTitle.text(), emptyText.text(), makeWay.text(), soundWord.text(), audioFx.text(), noMicrophone.text()};
}

// Returns null for a tag that is not one of the three ways to add a sound.
const char* BankView::addName(uint32_t tag) {
  switch (tag) {
    case kTagAddMake:
      return makeWay.text();
    case kTagAddRecord:
      return recordWay.text();
    case kTagAddImport:
      return importWay.text();
    default:
      return nullptr;
  }
}

// Tests whether the three add icons fit beside the full "Audio FX" button. The 18 is that button's
// padding and the 8 the gap after it, both as in layout, and g is the sum of the two gaps between
// icons. For the pointer this needs the label width plus 114, so a label 50 wide needs 164.
bool BankView::addIconsFit(const kit::Painter& p, float x, float right) const {
  const float w = p.measure(kit::labelBold(density()), audioFx.text()).width;
  const float s = touch ? 44 : 28;
  const float g = touch ? 0 : 4;
  return right - x >= w + 18 + 8 + (3 * s + g);
}

// State that changes what layout produces must either be hashed here or be followed by markLayout,
// or the pane keeps its old targets.
uint64_t BankView::layoutKey() const {
  uint64_t h = kFnvOffsetBasis;
  const uint8_t here = playingHere();
  const uint8_t mic = microphone();
  hashBytes(&h, &here, 1);
  hashBytes(&h, &panel, sizeof panel);
  hashBytes(&h, &chosenFx, sizeof chosenFx);
  hashBytes(&h, &dragParam, sizeof dragParam);
  // Only the preview's size is hashed, not its bytes; a change of parameters that leaves the size
  // alone is caught by fxParams.values below.
  const auto previewBytes = static_cast<uint64_t>(previewWav.size());
  hashBytes(&h, &previewBytes, sizeof previewBytes);
  hashBytes(&h, fxParams.values, sizeof fxParams.values);
  hashBytes(&h, &mic, 1);
  if (bank != nullptr) {
    const auto count = static_cast<uint32_t>(bank->sounds.size());
    hashBytes(&h, &bank->viewGeneration, sizeof bank->viewGeneration);
    hashBytes(&h, &bank->selected, sizeof bank->selected);
    hashBytes(&h, &count, sizeof count);
    hashBytes(&h, &bank->take.changes, sizeof bank->take.changes);
  }
  if (here) {
    const Audition* v = voice();
    // The clip's address stands for the sound being played, so going from one sound to another
    // changes the key and with it the Play and Stop labels.
    const auto clipId = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(v != nullptr ? v->lastClip().get() : nullptr));
    hashBytes(&h, &clipId, sizeof clipId);
  }
  if (panel == 2 && takePlaying()) {
    // A new layout every tenth of a second of playback keeps the wave's spoken position current.
    const double seconds = static_cast<double>(bank->take.samples.size()) / kTakeRate;
    // Halfway through a take of 3 seconds this is 15.
    const auto tenths = static_cast<uint32_t>(static_cast<double>(playFraction()) * seconds * 10);
    hashBytes(&h, &tenths, sizeof tenths);
  }
  return h;
}

// Matches by clip identity. The check that the sound has a clip keeps one without from matching an
// empty lastClip.
bool BankView::playsSound(uint32_t id) const {
  if (bank == nullptr || !playingHere()) return false;
  const BankSound* sound = bank->find(id);
  const Audition* v = voice();
  return sound != nullptr && sound->clip && v != nullptr && v->lastClip() == sound->clip;
}

// Fills the bar from the right: the add buttons, then "Audio FX", then the bank's name chip in
// what remains after the kind button. The body comes last.
void BankView::layout() {
  // An effect panel whose sound went (another pane, an undo, a reload) gives way
  // to the list in this same layout rather than leaving the content blank.
  if (panel == 1 && (bank == nullptr || bank->find(panelSound) == nullptr)) closePanel();
  rowHeight = touch ? 52 : 40;
  float right = 0;
  layoutBar(&right);
  if (hosted()) right = width - 8;
  // The kind button is looked up only now because layoutBar is what adds the bar's own targets.
  // Without one the chip starts at 8.
  const Target* kindButton = findTag(kTagKind, 0);
  const float chipStart = kindButton != nullptr ? kindButton->x1 + 6 : 8;
  // This buffer is never shown; it exists to give the painter something to hold while text is
  // measured, and is destroyed after the last measurement.
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = kit::painter(scratch, *theme, platform, density());
  iconsFit = addIconsFit(p, chipStart, right);
  const uint32_t noBank = bank == nullptr ? uint32_t{kTargetDisabled} : 0u;
  const float chipHeight = touch ? 32 : 22;
  float addLeft = right;
  float gap = 0;
  if (iconsFit) {
    const float s = touch ? 44 : 28;
    const float g = touch ? 0 : 2;
    const float y = std::floor((barSize - s) / 2);
    // For the pointer with right at 300 this is 300 - (4 + 84) = 212, and the icons start at 212,
    // 242 and 272, the last ending exactly at 300.
    addLeft = right - (2 * g + 3 * s);
    const int32_t group = barTarget(targets, kRoleGroup, 0, 0, "bank.add.ways", addSound.text(), addLeft, y, right,
                                    y + s, 0, 0);
    const char* names[] = {"bank.add.make", "bank.add.record", "bank.add.import"};
    for (uint32_t i = 0; i < 3; ++i) {
      // Relies on the make, record and import tags being consecutive and in this order, as does
      // the range test in event.
      const uint32_t tag = kTagAddMake + i;
      const float x0 = addLeft + static_cast<float>(i) * (s + g);
      uint32_t flags = noBank;
      // A missing microphone disables recording whether or not there is a bank, and the target's
      // value below gives the reason.
      if (tag == kTagAddRecord && !microphone()) flags = kTargetDisabled;
      const int32_t at = barTarget(targets, kRoleButton, tag, 0, names[i], addName(tag), x0, y, x0 + s, y + s,
                                   kActionPress, flags);
      targets.targets[at].parent = group;
      if (tag == kTagAddRecord && !microphone()) targets.setValue(at, noMicrophone.text());
    }
    gap = 8;
  } else {
    // Too narrow for icons: a single button takes their place and opens the same three ways as a
    // menu.
    const float w = p.measure(kit::labelBold(density()), soundWord.text()).width + 49;
    const float y = std::floor((barSize - chipHeight) / 2);
    addLeft = right - w;
    barTarget(targets, kRoleButton, kTagAdd, 0, "bank.add", addSound.text(), addLeft, y, right, y + chipHeight,
              kActionPress | kActionShowMenu, 8 | noBank);
    gap = 6;
  }
  const float x1 = addLeft - gap;
  float x0 = x1 - (p.measure(kit::labelBold(density()), audioFx.text()).width + 18);
  // The button would run over the kind button, so it shrinks to the room left, though not below
  // 42. With chipStart at 40, x1 at 100 and a full width of 78, x0 moves from 22 to 40.
  if (x0 < chipStart) x0 = x1 - std::max(42.0f, x1 - chipStart);
  // Also off while a panel is open, so a panel cannot be opened on top of another from here.
  const bool fxOff = bank == nullptr || bank->find(bank->selected) == nullptr || panel != 0;
  const float fy = std::floor((barSize - chipHeight) / 2);
  barTarget(targets, kRoleButton, kTagFxOpen, 0, "bank.fx-open", audioFx.text(), x0, fy, x1, fy + chipHeight,
            kActionPress, fxOff ? uint32_t{kTargetDisabled} : 0u);
  if (bank != nullptr) layoutChip(chipStart, bank->stem.empty() ? bank->name.c_str() : bank->stem.c_str(), false, x0 - 6);
  pinBar();
  scratch.destroy();
  // Without a bank this falls to layoutEmpty whatever panel says, so layoutPanel can count on
  // having one.
  if (panel != 0 && bank != nullptr) {
    layoutPanel();
  } else if (bank != nullptr && !bank->sounds.empty()) {
    layoutList();
  } else {
    layoutEmpty();
  }
}

// Adds a row per sound with its play button as a child. Targets carry the sound's id and not its
// position, so a press still means the same sound after the list has changed order.
void BankView::layoutList() {
  const int32_t list = content(kRoleList, 0, 0, "bank.list", soundsLabel.text(), 0, barSize, width,
                               height - footHeight(), 0, 0);
  float y = barSize + 6;
  const float r = touch ? 16 : 12;
  for (const BankSound& sound : bank->sounds) {
    char name[kRowNameBytes];
    std::snprintf(name, sizeof name, "bank.sound.%s", sound.name.c_str());
    const int32_t row = content(kRoleListItem, kTagRow, sound.id, name, sound.name.c_str(), 6, y, width - 6,
                                y + rowHeight, kActionPress, sound.id == bank->selected ? uint32_t{kTargetSelected} : 0u);
    targets.targets[row].parent = list;
    std::string value = durationWords(sound.duration);
    // A sound that carries a recipe is marked as made here after its duration.
    if (sound.recipe.present != 0) value += std::string(" \u00b7 ") + madeHere.text();
    targets.setValue(row, value.c_str());
    std::snprintf(name, sizeof name, "bank.play.%s", sound.name.c_str());
    char label[kPlayLabelBytes];
    const L10nArg args[] = {{"sound", 0, sound.name.c_str(), 0}};
    l10nFormat(label, sizeof label, playsSound(sound.id) ? stopSound.text() : playSound.text(), args, 1);
    const float cy = y + rowHeight / 2;
    // A square of 24 for the pointer or 32 for touch, centred on the row. A pointer row at y = 42
    // is 40 high, so its button spans 14 to 38 across and 50 to 74 down.
    const int32_t play = content(kRoleButton, kTagRowPlay, sound.id, name, label, 14, cy - r, 14 + 2 * r, cy + r,
                                 kActionPress, 0);
    targets.targets[play].parent = row;
    y += rowHeight + 2;
  }
  // The foot's height is added so that the last row can be scrolled clear of it.
  contentHeight = y + 6 + footHeight();
}

// Writes two rectangles, Record then Import, each as left, top, right, bottom, and returns the
// height they need including a gap of 8 above. Side by side that is 36 for the pointer and 52 for
// touch; stacked, with 4 between them, 68 and 100.
float BankView::emptyWays(const kit::Painter& p, float cx, float y, float out[8]) const {
  const float s = touch ? 44 : 28;
  const float wR = kit::buttonWidth(p, kit::ButtonKind::Plain, menuRecord.text(), kit::Icon::RecordSound, false);
  const float wI = kit::buttonWidth(p, kit::ButtonKind::Plain, menuImport.text(), kit::Icon::ImportSounds, false);
  if (width - 32 >= wR + 8 + wI) {
    const float x0 = cx - std::round((wR + 8 + wI) / 2);
    const float rect[8] = {x0, y, x0 + wR, y + s, x0 + wR + 8, y, x0 + wR + 8 + wI, y + s};
    std::copy(rect, rect + 8, out);
    return s + 8;
  }
  const float xR = cx - std::round(wR / 2);
  const float xI = cx - std::round(wI / 2);
  const float rect[8] = {xR, y, xR + wR, y + s, xI, y + s + 4, xI + wI, y + 2 * s + 4};
  std::copy(rect, rect + 8, out);
  return 2 * s + 12;
}

void BankView::layoutEmpty() {
  contentHeight = height;
  if (bank == nullptr) {
    emptyExtra = 0;
    return;
  }
  CommandBuffer scratch;
  scratch.init(allocator);
  const kit::Painter p = kit::painter(scratch, *theme, platform, density());
  float ways[8];
  // The first of two passes: only the height matters here, since emptyState needs it to place its
  // own button. The second pass, after that button is known, gives the real positions, and the y
  // of 0 and the rectangles from this one are discarded.
  emptyExtra = emptyWays(p, width / 2, 0, ways);
  float action[4];
  kit::emptyState(p, 0, barSize, width, height, kit::Icon::Add, emptyTitle.text(), emptyText.text(), makeWay.text(),
                  kit::State{}, action, emptyExtra);
  // The two smaller ways hang below the main button, so they are added only if that button was
  // given a width.
  if (action[2] > action[0]) {
    content(kRoleButton, kTagMake, 0, "bank.make", makeWay.text(), action[0], action[1], action[2], action[3],
            kActionPress, 0);
    emptyWays(p, (action[0] + action[2]) / 2, action[3] + 8, ways);
    // Index 1 tells this target from the bar's icon, which has the same tag with index 0; activate
    // looks only at the tag, so both lead to addWay.
    const int32_t record = content(kRoleButton, kTagAddRecord, 1, "bank.empty.record", menuRecord.text(), ways[0],
                                   ways[1], ways[2], ways[3], kActionPress,
                                   microphone() ? 0u : uint32_t{kTargetDisabled});
    if (!microphone()) targets.setValue(record, noMicrophone.text());
    content(kRoleButton, kTagAddImport, 1, "bank.empty.import", menuImport.text(), ways[4], ways[5], ways[6], ways[7],
            kActionPress, 0);
  }
  scratch.destroy();
}

// Needs a bank. With nothing selected either direction picks the first sound. The ends do not
// wrap: with three sounds, a step down from index 2 gives 3, which is clamped back to 2.
void BankView::moveSelection(int step) {
  if (bank->sounds.empty()) return;
  const int last = static_cast<int>(bank->sounds.size()) - 1;
  const int i = bank->indexOf(bank->selected);
  int next = i < 0 ? 0 : i + step;
  next = std::clamp(next, 0, last);
  bank->select(bank->sounds[static_cast<size_t>(next)].id);
  markLayout();
}

bool BankView::event(const TVUEvent& e) {
  if (bank == nullptr) return View::event(e);
  // An open panel sees events first and the list's shortcuts below are skipped, so Backspace in a
  // panel never removes a sound.
  if (panel != 0) return panelEvent(e) || View::event(e);
  // Both letter cases are accepted because Shift, which turns undo into redo, can deliver a
  // capital. The key is consumed even when no sound is selected.
  if (e.kind == TVU_EVENT_KEY_DOWN && (e.modifiers & TVU_MOD_COMMAND) != 0 && e.key == TVU_KEY_CHARACTER &&
      (e.character == 'z' || e.character == 'Z')) {
    if (bank->find(bank->selected) != nullptr) {
      if ((e.modifiers & TVU_MOD_SHIFT) != 0) {
        bank->redo(bank->selected);
      } else {
        bank->undo(bank->selected);
      }
    }
    markLayout();
    return true;
  }
  if (e.kind == TVU_EVENT_SECONDARY_PRESS || e.kind == kLongPress) {
    // A long press comes from a finger, so it may miss a target by kTouchSlop and still hit it.
    const int32_t at = targets.hitAt(e.x, e.y, scrollY, e.kind == kLongPress ? kTouchSlop : 0);
    if (at >= 0) {
      const Target& t = targets.targets[at];
      // Holding one of the add icons pins its tip in place of running it. A long press elsewhere
      // in the bar goes on to View.
      if (e.kind == kLongPress && groupOf(t) == kGroupBar && tagOf(t) >= kTagAddMake && tagOf(t) <= kTagAddImport) {
        pinnedTip = t.id;
        pinnedStart = -1;
        dirty = 1;
        return true;
      }
      if (groupOf(t) == kGroupContent && (tagOf(t) == kTagRow || tagOf(t) == kTagRowPlay)) {
        const uint32_t id = indexOf(t);
        // The row is selected first, so the highlight shows which sound the menu is about.
        bank->select(id);
        rowMenu(id, e.x, e.y);
        markLayout();
        return true;
      }
    }
  }
  if (e.kind == TVU_EVENT_KEY_DOWN && e.modifiers == 0) {
    const int32_t focus = focusId != 0 ? targets.find(focusId) : -1;
    const bool rowFocused = focus >= 0 && tagOf(targets.targets[focus]) == kTagRow;
    // Focus on a control other than a row keeps Return and Space for that control; the arrows and
    // the delete keys act on the list wherever the focus is.
    const bool otherFocused = focus >= 0 && !rowFocused;
    // Space may come as its own key or as a character, which is why it is handled under default
    // and not as a case.
    const bool space = e.key == TVU_KEY_SPACE || (e.key == TVU_KEY_CHARACTER && e.character == ' ');
    switch (e.key) {
      case TVU_KEY_UP:
      case TVU_KEY_DOWN:
        moveSelection(e.key == TVU_KEY_UP ? -1 : 1);
        return true;
      case TVU_KEY_BACKSPACE:
      case TVU_KEY_FORWARD_DELETE:
        if (bank->find(bank->selected) != nullptr) {
          // Stops whichever sound is playing here, while the menu's Delete stops only the sound it
          // removes.
          stopPlaying();
          bank->remove(bank->selected);
          markLayout();
        }
        return true;
      case TVU_KEY_RETURN:
        // Leaves the switch, so the key reaches View::event and the focused control.
        if (otherFocused) break;
        rename(bank->selected);
        return true;
      default:
        if (space && !otherFocused) {
          togglePlay(bank->selected);
          return true;
        }
        break;
    }
  }
  return View::event(e);
}

bool BankView::activate(const Target& target, uint32_t action) {
  // An open panel gets the press first; what it declines, such as the bar's buttons, carries on to
  // the tags below.
  if (panel != 0 && panelActivate(target, action)) return true;
  const uint32_t tag = tagOf(target);
  switch (tag) {
    case kTagAddMake:
    case kTagAddRecord:
    case kTagAddImport:
      pinnedTip = 0;
      addWay(tag);
      return true;
    case kTagMore: {
      // Fixes the menu's subject when it opens, so menuChosen acts on this sound even if the
      // selection moves meanwhile. 0 stands for no sound.
      menuSoundId = bank != nullptr ? bank->selected : 0;
      const uint16_t on = bank != nullptr && bank->find(bank->selected) != nullptr ? TVU_MENU_ENABLED : 0;
      const TVUMenuItem rows[] = {{kMenuRename, 0, on, menuRename.text()},
                                  {kMenuDuplicate, 0, on, menuDuplicate.text()},
                                  {kMenuFx, 0, on, menuFx.text()},
                                  {kMenuDelete, 0, on, menuDelete.text()},
                                  {0, 0, TVU_MENU_SEPARATOR, ""},
                                  {100, 0, 0, splitRight.text()},
                                  {101, 0, 0, splitBelow.text()},
                                  {102, 0, 0, changeView.text()},
                                  {0, 0, TVU_MENU_SEPARATOR, ""},
                                  {103, 0, 0, closePane.text()}};
      showMenu(rows, 10, target.x0, target.y1);
      return true;
    }
    case kTagAdd: {
      const TVUMenuItem rows[] = {
          {kMenuMake, 0, TVU_MENU_ENABLED, makeWay.text()},
          {kMenuRecord, 0, static_cast<uint16_t>(microphone() ? TVU_MENU_ENABLED : 0), menuRecord.text()},
          {kMenuImport, 0, TVU_MENU_ENABLED, menuImport.text()}};
      showMenu(rows, 3, target.x0, target.y1);
      return true;
    }
    case kTagMake:
      makeSound();
      return true;
    case kTagRow:
      if (bank != nullptr) bank->select(indexOf(target));
      markLayout();
      return true;
    // Playing from the row also selects it, so the keys and "Audio FX" then apply to the sound
    // being heard.
    case kTagRowPlay:
      if (bank != nullptr) {
        bank->select(indexOf(target));
        togglePlay(indexOf(target));
      }
      return true;
    case kTagFxOpen:
      if (bank != nullptr && bank->find(bank->selected) != nullptr) openFx(bank->selected);
      return true;
    default:
      return GamePane::activate(target, action);
  }
}

void BankView::showMenu(const TVUMenuItem* rows, uint32_t count, float x, float y) {
  requestMenu(rows, count, x, y);
}

// Every command is enabled because the id comes from a row that was just hit.
void BankView::rowMenu(uint32_t id, float x, float y) {
  menuSoundId = id;
  const TVUMenuItem rows[] = {{kMenuRename, 0, TVU_MENU_ENABLED, menuRename.text()},
                              {kMenuDuplicate, 0, TVU_MENU_ENABLED, menuDuplicate.text()},
                              {kMenuFx, 0, TVU_MENU_ENABLED, menuFx.text()},
                              {0, 0, TVU_MENU_SEPARATOR, ""},
                              {kMenuDelete, 0, TVU_MENU_ENABLED, menuDelete.text()}};
  showMenu(rows, 5, x, y);
}

// Each command checks for an id of 0 except rename, which itself refuses an id the bank does not
// hold.
void BankView::menuChosen(uint32_t id) {
  if (bank == nullptr) return;
  const uint32_t sound = menuSoundId;
  switch (id) {
    case kMenuMake:
      makeSound();
      break;
    case kMenuRecord:
      openRecord();
      break;
    case kMenuImport:
      requestOpen(1, "sound", nullptr);
      break;
    case kMenuRename:
      rename(sound);
      break;
    case kMenuDuplicate:
      if (sound != 0) bank->duplicate(sound);
      break;
    case kMenuDelete:
      if (sound != 0) {
        // Has to come before the removal: playsSound finds the sound through the bank and would
        // answer false once it is gone.
        if (playsSound(sound)) stopPlaying();
        bank->remove(sound);
      }
      break;
    case kMenuFx:
      if (sound != 0) openFx(sound);
      break;
    default:
      break;
  }
  markLayout();
}

void BankView::addWay(uint32_t tag) {
  switch (tag) {
    case kTagAddMake:
      makeSound();
      break;
    case kTagAddRecord:
      openRecord();
      break;
    case kTagAddImport:
      requestOpen(1, "sound", nullptr);
      break;
    default:
      break;
  }
}

// Does nothing for an id the bank does not hold, so callers may pass the selection, or the result
// of an add, without checking it.
void BankView::togglePlay(uint32_t id) {
  if (bank == nullptr) return;
  const BankSound* sound = bank->find(id);
  if (sound == nullptr) return;
  if (playsSound(id)) {
    stopPlaying();
  } else {
    play(sound->clip, 0);
  }
  markLayout();
}

void BankView::rename(uint32_t id) {
  if (bank == nullptr || bank->find(id) == nullptr) return;
  const Target* row = findTag(kTagRow, id);
  // The field is placed over the sound's row, so nothing happens while no row is laid out, as when
  // a panel has taken the list's place.
  if (row == nullptr) return;
  // Set before the field is requested, since fieldEnded reads it to know which sound the text
  // belongs to.
  renamingId = id;
  // Leaves the play button uncovered. A pointer row at x = 6 and y = 42 puts the field at x = 46,
  // past the button's end at 38, and from 46 to 78 down.
  const float rect[4] = {row->x0 + (touch ? 50.0f : 40.0f), row->y0 + 4, row->x1 - 60, row->y1 - 4};
  requestField(rect, bank->find(id)->name.c_str(), soundName.text(), 0, true);
}

// Any ending but a cancel applies the text. The id is cleared in every case, so a second ending
// cannot rename the sound again.
void BankView::fieldEnded(const char* text, uint32_t how) {
  if (how != kFieldCancelled && bank != nullptr && renamingId != 0 && text != nullptr) bank->rename(renamingId, text);
  renamingId = 0;
  markLayout();
}

// Picks a free name, rolls a recipe, renders it to a WAV, adds that to the bank and plays it at
// once.
void BankView::makeSound() {
  if (bank == nullptr) return;
  std::string name;
  // Takes the lowest free number: with "sound 1" and "sound 3" in the bank the new one is "sound
  // 2". The loop ends because the bank holds finitely many names.
  for (unsigned n = 1;; ++n) {
    name = "sound " + std::to_string(n);
    const bool taken = std::any_of(bank->sounds.begin(), bank->sounds.end(),
                                   [&](const BankSound& s) { return s.name == name; });
    if (!taken) break;
  }
  // The clock alone would repeat within a second, so the voice number, moved into the upper 32
  // bits, and the bank's generation are mixed in.
  const uint64_t seed =
      hostSeed(static_cast<uint64_t>(std::time(nullptr))) ^ (uint64_t{voiceNumber} << 32) ^ bank->generation;
  Dice dice(seed);
  Recipe recipe;
  recipe.present = 1;
  // Must name the same preset as the makePreset call below, or the stored recipe would not
  // describe the sound.
  recipe.preset = 0;
  recipe.presetSeed = static_cast<uint32_t>(dice.next());
  recipe.noiseSeed = static_cast<uint32_t>(dice.next());
  // Parameters and noise each get a fresh Dice started from a seed kept in the recipe, so the same
  // sound can be made again from the recipe alone.
  Dice presetDice(recipe.presetSeed);
  recipe.params = makePreset(0, presetDice);
  Dice noise(recipe.noiseSeed);
  const std::vector<float> samples = synthesize(recipe.params, noise);
  // One channel at 44100 samples a second.
  std::vector<uint8_t> wav = buildWav16(samples.data(), static_cast<unsigned>(samples.size()), 44100, 1);
  const uint32_t id = bank->add(name, std::move(wav), &recipe, kMadeHere);
  togglePlay(id);
  // A sound is made to be shaped: the window shows it in the sound-effect pane.
  requestOpen(kOpenSoundEffect, (bank->folder + bank->stem + ".soundbank").c_str(), ("sound:" + name).c_str());
  markLayout();
}

}  // namespace tvu::sound
