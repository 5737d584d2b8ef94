// The sound pane base: the attached bank and open targets, play and stop over the
// session's preview voice, and the targets a sound pane adds.
#include "editor/sound/panes/sound_pane.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>

#include "editor/base/l10n.h"
#include "editor/project/game_session.h"
#include "editor/sound/sound_bank.h"

namespace tvu::sound {
namespace {

// Ties a sound pane to its bank and to the session's shared preview voice. An open request is
// stored by openAt() and carried out by applyOpenTarget(), which attachBank() also calls, so the
// request and the bank may arrive in either order. Playback is tagged with the pane's voiceNumber,
// and playingHere() compares that tag before the pane stops the voice or asks for frames.
constexpr std::string_view kSoundTarget = "sound:";
constexpr std::string_view kBankEnding = ".soundbank";
constexpr uint32_t kCommandNotOurs = 0xFFFFFFFFu;

L10nLiteral nothingToUndo = l10nLiteral("Nothing to undo");
L10nLiteral nothingToRedo = l10nLiteral("Nothing to redo");

}  // namespace

// Returns 1 if the step can be taken, 0 if not, and kCommandNotOurs for other commands or null.
// The reason is written just for 0, and a null why is accepted.
uint32_t SoundPane::undoCommandState(const char* command, bool canUndo, bool canRedo, const char** why) {
  const bool undoing = command != nullptr && std::strcmp(command, "edit.undo") == 0;
  const bool redoing = command != nullptr && std::strcmp(command, "edit.redo") == 0;
  if (!undoing && !redoing) return kCommandNotOurs;
  if (undoing ? canUndo : canRedo) return 1;
  if (why != nullptr) *why = undoing ? nothingToUndo.text() : nothingToRedo.text();
  return 0;
}

uint32_t takeVoiceNumber() {
  static uint32_t next = 1;
  return next++;
}

SoundPane::SoundPane() : voiceNumber(takeVoiceNumber()) {}

void SoundPane::attachBank(SoundBank* given) {
  if (given == bank) return;
  bank = given;
  seenBankGeneration = 0;
  // Clearing the hash and the seen generation keeps values from the previous bank from passing as
  // current.
  layoutHash = 0;
  markLayout();
  applyOpenTarget();
}

// Each call drops the waiting request first, even if the new one is malformed.
// "sounds/ui.soundbank" with "sound:coin" waits for bank "ui" and sound "coin".
void SoundPane::openAt(const char* file, const char* target) {
  openPending = false;
  if (file == nullptr || target == nullptr) return;
  const std::string_view wanted(target);
  if (!wanted.starts_with(kSoundTarget) || wanted.size() == kSoundTarget.size()) return;
  std::string_view name(file);
  if (const size_t slash = name.rfind('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
  if (name.size() > kBankEnding.size() && name.ends_with(kBankEnding)) name.remove_suffix(kBankEnding.size());
  openBank = name;
  openSound = wanted.substr(kSoundTarget.size());
  openPending = true;
  dirty = 1;
  applyOpenTarget();
}

void SoundPane::applyOpenTarget() {
  if (!openPending || bank == nullptr) return;
  // Another bank's target waits for the bank it names.
  if (!bank->stem.empty() && bank->stem != openBank) return;
  // Cleared before the search, so a name the bank lacks is not tried again later.
  openPending = false;
  for (const BankSound& sound : bank->sounds) {
    if (sound.name != openSound) continue;
    bank->select(sound.id);
    markLayout();
  }
}

Audition* SoundPane::voice() const { return session != nullptr ? &session->audition : nullptr; }

bool SoundPane::playingHere() const {
  const Audition* v = voice();
  return v != nullptr && v->playing() && v->lastVoice() == voiceNumber;
}

// Returns 0 without a session, a clip or any frames, which also avoids dividing by zero.
float SoundPane::playFraction() const {
  const Audition* v = voice();
  if (v == nullptr || !v->lastClip() || v->lastClip()->frames() == 0) return 0;
  const double fraction = static_cast<double>(v->position()) / static_cast<double>(v->lastClip()->frames());
  return static_cast<float>(std::min(1.0, fraction));
}

void SoundPane::play(std::shared_ptr<const Clip> clip, float fraction) {
  Audition* v = voice();
  if (v == nullptr || !clip) return;
  // Half of 44100 frames starts at 22050; a negative fraction starts at 0. The cap comes before
  // the cast because converting a double too large for uint32_t is undefined.
  const double start = static_cast<double>(clip->frames()) * static_cast<double>(fraction);
  // Truncated toward zero; a start past the end the voice refuses, which stops it.
  const auto frame = start > 0 ? static_cast<uint32_t>(std::min(start, static_cast<double>(UINT32_MAX))) : 0u;
  v->play(std::move(clip), frame, voiceNumber);
  dirty = 1;
}

void SoundPane::stopPlaying() {
  if (playingHere()) voice()->stop();
  dirty = 1;
}

bool SoundPane::wantsFrame() {
  if (playingHere()) return true;
  if (bank != nullptr && bank->viewGeneration != seenBankGeneration) return true;
  if (busy) return true;
  return GamePane::wantsFrame();
}

// Changes just the targets already added, so it must run after the bar and chip are laid out.
void SoundPane::pinBar() {
  for (uint32_t i = 0; i < targets.count; ++i) {
    if (groupOf(targets.targets[i]) == kGroupBar) targets.targets[i].scrolls = 0;
  }
}

// Adds the target without a parent; layoutCard() sets one afterwards for what the card holds. The
// state replaces the target's flags as a whole.
int32_t SoundPane::content(uint32_t role, uint32_t tag, uint32_t index, const char* name, const char* label, float x0,
                           float y0, float x1, float y1, uint32_t actions, uint32_t state) {
  const int32_t at = targets.add(-1, role, name, label, x0, y0, x1, y1, actions);
  Target& t = targets.targets[at];
  setTag(t, kGroupContent, tag, index);
  t.flags = state;
  t.scrolls = 1;
  return at;
}

}  // namespace tvu::sound
