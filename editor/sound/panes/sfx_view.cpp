// The sound-effect pane's model: its recipe and how it follows the bank, the
// editing commands and their commits (to the bank or the private history),
// keys and slider drags, activation and the two menus.
#include "editor/sound/panes/sfx_view.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "editor/window/command_table.h"
#include "editor/base/host_clock.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"

namespace tvu::sound {
namespace {

// Holds one recipe with the audio synthesized from it, and carries out the edits made to it. An
// edit copies the recipe, changes it, renders, and passes the copy to commit(), which writes the
// new recipe to the bank when a bank sound is shown and otherwise puts the copy on a private undo
// stack. In the other direction sync() loads the bank's selected sound whenever the selection or
// the bank's generation has changed. A slider drag renders on every move but commits once at its
// end, so it makes a single undo step. Random choices come from seeds stored in the recipe, which
// lets a sound be made again from it.
L10nLiteral sfxTitle = l10nLiteral("SFX");
L10nLiteral undoTitle = l10nLiteral("Undo");

L10nLiteral redoTitle = l10nLiteral("Redo");
L10nLiteral resetTitle = l10nLiteral("Reset to Preset");
L10nLiteral nameLabel = l10nLiteral("Sound name");
L10nLiteral recordedWords = l10nLiteral("“{sound}” is a recording, so it opens as audio.");
L10nLiteral importedWords = l10nLiteral("“{sound}” was imported, so it opens as audio.");
L10nLiteral plainWords = l10nLiteral("“{sound}” has no recipe to edit, so it opens as audio.");
L10nLiteral toneLiterals[4] = {l10nLiteral("Retro"), l10nLiteral("Buzzy"), l10nLiteral("Soft"), l10nLiteral("Noise")};

// The chip's field reaches this far past the chip's right edge.
constexpr float kFieldWiden = 60;
// Must match the number of entries in toneLiterals and the arrays that toneWords() fills. It also
// bounds the menu ids that menuChosen() reads as tones.
constexpr unsigned kWaveformCount = 4;

uint32_t low32(uint64_t value) { return static_cast<uint32_t>(value & 0xFFFFFFFFu); }

}  // namespace

// The index of each word is the value stored in params.waveform, so the order of toneLiterals
// matters.
void toneWords(const char* out[4]) {
  for (unsigned i = 0; i < kWaveformCount; ++i) out[i] = toneLiterals[i].text();
}

SfxView::SfxView() {
  const auto seconds = static_cast<uint64_t>(hostWallClock());
  // The time is cut to whole seconds, so two panes made within one second would share it; mixing
  // in the object's address sets them apart.
  dice = Dice(hostSeed((seconds * 0x9E3779B97F4A7C15ull) ^ reinterpret_cast<uintptr_t>(this)));
  // Starting with a rendered recipe gives the pane something to show and play before a bank is
  // attached.
  recipe = freshRecipe(0);
  hasRecipe = true;
  render();
}

// The session may already be gone when a host frees its panes, so the voice is left alone.
SfxView::~SfxView() = default;

// Draws both seeds from the pane's dice, then makes the parameters from a second one started with
// presetSeed. Because that seed is kept in the recipe, resetToPreset() can repeat exactly the same
// draw later.
Recipe SfxView::freshRecipe(unsigned int preset) {
  Recipe fresh;
  fresh.present = 1;
  fresh.preset = static_cast<int32_t>(preset);
  fresh.presetSeed = low32(dice.next());
  fresh.noiseSeed = low32(dice.next());
  Dice draw(fresh.presetSeed);
  fresh.params = makePreset(preset, draw);
  return fresh;
}

// Rebuilds samples, peaks, clip and duration from the recipe, leaving the bank untouched. The
// noise restarts from the stored seed on each call, so moving a slider changes only what the
// parameter changes and not the random noise under it.
void SfxView::render() {
  Dice noise(recipe.noiseSeed);
  const std::vector<float> samples = synthesize(recipe.params, noise);
  const auto count = static_cast<unsigned>(samples.size());
  peaks = peaksOf(samples.data(), count, 1, kPeakCount, false);
  clip = makeClip(samples.data(), count, 1, kSfxSampleRate);
  duration = static_cast<float>(count) / static_cast<float>(kSfxSampleRate);
  dirty = 1;
}

// Says only that the pane follows a bank sound, not that the sound still exists. Callers that need
// the sound itself also check bank->find().
bool SfxView::showsBankSound() const { return bank != nullptr && soundId != 0; }

std::string SfxView::soundName() const {
  if (bank != nullptr && soundId != 0) {
    if (const BankSound* sound = bank->find(soundId)) return sound->name;
  }
  // A negative preset means the recipe came from none, and the last fallback applies.
  if (recipe.preset >= 0) return presetKey(recipe.preset);
  return "sound";
}

std::string SfxView::noRecipeWords() const {
  const BankSound* sound = bank != nullptr && soundId != 0 ? bank->find(soundId) : nullptr;
  const std::string name = sound != nullptr ? sound->name : std::string();
  const char* format = plainWords.text();
  if (sound != nullptr && originOf(*sound) == kRecorded) format = recordedWords.text();
  if (sound != nullptr && originOf(*sound) == kImported) format = importedWords.text();
  const L10nArg args[] = {{"sound", 0, name.c_str(), 0}};
  // The first call has no buffer and only measures; one byte is added for the terminator. The
  // second call writes, and resizing to its result drops that byte again: a text of 40 bytes gets
  // 41 and ends as 40.
  std::string out(l10nFormat(nullptr, 0, format, args, 1) + 1, '\0');
  out.resize(l10nFormat(out.data(), static_cast<uint32_t>(out.size()), format, args, 1));
  return out;
}

void SfxView::sync() {
  if (bank == nullptr) {
    if (soundId != 0) {
      // Losing the bank clears only the sound id. Recipe and clip stay, so the pane goes on with
      // that sound as a private one.
      soundId = 0;
      dirty = 1;
    }
    return;
  }
  const uint32_t id = bank->selected;
  const uint32_t changes = bank->generation;
  if (id == soundId && changes == seenChanges) return;
  // A drag begun on one sound must not be committed to another when the selection changes under
  // it.
  if (id != soundId) dragParam = -1;
  soundId = id;
  seenChanges = changes;
  if (const BankSound* sound = bank->find(id)) {
    hasRecipe = sound->recipe.present != 0;
    // A sound without a recipe leaves the former one in the recipe field, so hasRecipe has to be
    // checked before trusting it. Peaks, clip and duration are taken from the sound either way.
    if (hasRecipe) recipe = sound->recipe;
    peaks = sound->peaks;
    clip = sound->clip;
    duration = sound->duration;
  } else {
    // With no selected sound in the bank the pane stops following, and later edits go to the
    // private history.
    soundId = 0;
    peaks.clear();
    clip.reset();
    duration = 0;
  }
  dirty = 1;
}

// Call after the recipe has been changed and rendered, with the recipe as it was before. Only the
// private history uses that copy; the bank is handed the new recipe.
void SfxView::commit(const Recipe& before) {
  if (showsBankSound()) {
    // The sound may have been deleted during the edit; the change is then not stored anywhere.
    if (bank->find(soundId) == nullptr) return;
    bank->setRecipe(soundId, recipe);
    // Taking over the generation keeps the next sync() from treating this pane's own edit as a
    // change from elsewhere.
    seenChanges = bank->generation;
    hasRecipe = true;
    if (const BankSound* sound = bank->find(soundId)) {
      clip = sound->clip;
      peaks = sound->peaks;
      duration = sound->duration;
    }
    return;
  }
  // A full history gives up its oldest step before the new one is added.
  if (undoStack.size() >= kPrivateUndoLimit) undoStack.erase(undoStack.begin());
  undoStack.push_back(before);
  // A new edit ends the redo branch, since its recipes followed from a state that has been
  // replaced.
  redoStack.clear();
}

void SfxView::choosePreset(unsigned int preset) {
  Recipe before = recipe;
  // Marks the copy as holding no recipe, because the field may still carry the one from an earlier
  // sound.
  if (!hasRecipe) before.present = 0;
  recipe = freshRecipe(preset);
  hasRecipe = true;
  render();
  commit(before);
  // Played after the commit, which may have replaced the clip with the bank's own.
  play(clip, 0);
  markLayout();
}

// Choosing the same preset again draws new seeds, which gives a variation. A recipe without a
// preset falls back to preset 0.
void SfxView::moreLikeThis() { choosePreset(recipe.preset >= 0 ? static_cast<unsigned>(recipe.preset) : 0); }

void SfxView::resetToPreset() {
  if (recipe.preset < 0) return;
  const Recipe before = recipe;
  // The stored seed gives the same parameters the preset first produced. They are replaced as a
  // whole, so a changed tone goes back as well, while noiseSeed stays as it is.
  Dice draw(recipe.presetSeed);
  recipe.params = makePreset(static_cast<unsigned>(recipe.preset), draw);
  render();
  commit(before);
  markLayout();
}

void SfxView::chooseTone(unsigned int waveform) {
  // Choosing the current tone again is ignored, so it leaves no empty undo step.
  if (waveform == recipe.params.waveform || waveform >= kWaveformCount) return;
  const Recipe before = recipe;
  recipe.params.waveform = static_cast<uint8_t>(waveform);
  render();
  commit(before);
  markLayout();
}

// Maps a parameter to the slider's 0 to 1 range: a field at 0 between -1 and 1 gives 0.5. Length
// is no field of its own but the mean of sustain and decay time.
float SfxView::paramValue(unsigned int parameter) const {
  if (parameter == kLengthParam) return (recipe.params.sustainTime + recipe.params.decayTime) / 2;
  const SfxParamInfo& info = paramInfo(parameter);
  return (recipe.params.*info.field - info.minimum) / (info.maximum - info.minimum);
}

// The inverse of paramValue(). It renders but does not commit, which lets a drag call it many
// times for one undo step.
void SfxView::setParam(unsigned int parameter, float value) {
  // std::clamp would let a NaN through, so it is turned into 0 first.
  const float v = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
  SfxParams& params = recipe.params;
  if (parameter == kLengthParam) {
    // Both times scale together so the sound keeps its shape, unless one reaches 1.
    const float mean = (params.sustainTime + params.decayTime) / 2;
    // Times this close to zero have no usable ratio and would divide by almost nothing, so both
    // take the new value.
    if (mean < 0.0001f) {
      params.sustainTime = v;
      params.decayTime = v;
    } else {
      // Sustain 0.2 and decay 0.6 have a mean of 0.4; a value of 0.6 makes them 0.3 and 0.9. A
      // value of 0.8 would give 0.4 and 1.2, so decay stops at 1 and the length then reads back as
      // 0.7.
      params.sustainTime = std::min(1.0f, params.sustainTime * v / mean);
      params.decayTime = std::min(1.0f, params.decayTime * v / mean);
    }
  } else if (parameter < kSfxParamCount) {
    const SfxParamInfo& info = paramInfo(parameter);
    params.*info.field = v * (info.maximum - info.minimum) + info.minimum;
  }
  render();
}

void SfxView::stepParam(unsigned int parameter, float delta) {
  if (!paramEnabled(parameter)) return;
  const Recipe before = recipe;
  // The sum may leave the range at either end; setParam() clamps it.
  setParam(parameter, paramValue(parameter) + delta);
  commit(before);
  markLayout();
}

bool SfxView::paramEnabled(unsigned int parameter) const {
  // These two parameters can be changed only with waveform 0; the others do not depend on the
  // tone.
  const bool pulse = parameter == 12 || parameter == 13;
  return !pulse || recipe.params.waveform == 0;
}

void SfxView::undo(bool redo) {
  if (showsBankSound()) {
    const bool done = redo ? bank->redo(soundId) : bank->undo(soundId);
    if (done) {
      // Makes the stored generation differ from the bank's, so that sync() does not return early
      // but loads the recipe the bank has restored.
      seenChanges = 0;
      sync();
    }
  } else {
    std::vector<Recipe>& from = redo ? redoStack : undoStack;
    std::vector<Recipe>& to = redo ? undoStack : redoStack;
    if (!from.empty()) {
      // The current recipe moves to the opposite stack before it is replaced. With A on the undo
      // stack and B current, undo leaves A current and B ready for redo.
      to.push_back(recipe);
      recipe = from.back();
      from.pop_back();
      render();
    }
  }
  markLayout();
}

void SfxView::sliderAt(const Target& target, float x) {
  const float margin = touch ? 14.0f : 9.0f;
  const float from = target.x0 + margin;
  const float to = target.x1 - margin;
  // A slider from 0 to 118 has a track from 9 to 109 with a mouse, so x = 59 gives 0.5. Positions
  // beyond the track are clamped by setParam(), and a slider too narrow to have a track gives 0.
  setParam(indexOf(target), to > from ? (x - from) / (to - from) : 0.0f);
}

void SfxView::makeSound() {
  if (bank == nullptr) {
    choosePreset(0);
    return;
  }
  unsigned n = 1;
  // Finds the smallest free number: with "sound 1" and "sound 3" in the bank the new one is "sound
  // 2".
  for (;; ++n) {
    const std::string wanted = "sound " + std::to_string(n);
    const bool taken = std::any_of(bank->sounds.begin(), bank->sounds.end(),
                                   [&](const BankSound& s) { return s.name == wanted; });
    if (!taken) break;
  }
  const Recipe made = freshRecipe(0);
  // Uses the recipe's own noise seed, as render() does, so the stored audio matches what the
  // recipe renders later.
  Dice noise(made.noiseSeed);
  const std::vector<float> samples = synthesize(made.params, noise);
  std::vector<uint8_t> wav = buildWav16(samples.data(), static_cast<unsigned>(samples.size()), kSfxSampleRate, 1);
  bank->add("sound " + std::to_string(n), std::move(wav), &made, kMadeHere);
  // Must come before playing, because it loads the bank's selected sound into the clip.
  sync();
  if (clip) play(clip, 0);
  markLayout();
}

void SfxView::togglePlay() {
  if (playingHere()) {
    stopPlaying();
  } else if (clip) {
    play(clip, 0);
  }
  markLayout();
}

bool SfxView::event(const TVUEvent& e) {
  switch (e.kind) {
    case TVU_EVENT_PRESS: {
      const float slop = e.pointer == TVU_POINTER_TOUCH ? 6.0f : 0.0f;
      const int32_t hit = targets.hitAt(e.x, e.y, scrollY, slop);
      if (hit >= 0) {
        const Target& t = targets.targets[hit];
        if (tagOf(t) == kTagParam && (t.flags & kTargetDisabled) == 0) {
          dragParam = static_cast<int>(indexOf(t));
          // Kept for the commit at the end of the drag. The press itself already sets the value
          // under the pointer, so a click without movement is an edit too.
          dragStart = recipe;
          focusId = t.id;
          pressedId = t.id;
          pressedInside = 1;
          sliderAt(t, e.x);
          return true;
        }
      }
      break;
    }
    case TVU_EVENT_DRAG:
      if (dragParam >= 0) {
        // The slider is looked up again by id on each move, as a layout during the drag may have
        // moved or removed it.
        const int32_t index = targets.find(pressedId);
        if (index >= 0) sliderAt(targets.targets[index], e.x);
        return true;
      }
      break;
    case TVU_EVENT_RELEASE:
    case TVU_EVENT_DRAG_OUT:
      if (dragParam >= 0) {
        // A cancelled drag keeps what it did, as a finished one does.
        dragParam = -1;
        pressedId = 0;
        pressedInside = 0;
        commit(dragStart);
        markLayout();
        return true;
      }
      break;
    case TVU_EVENT_KEY_DOWN: {
      // Elsewhere than on a Mac the host may hand Ctrl over as the command modifier.
      const uint32_t commandBits = hostPlatform == kPlatformMac ? TVU_MOD_COMMAND : (TVU_MOD_COMMAND | TVU_MOD_CONTROL);
      const bool command = (e.modifiers & commandBits) != 0;
      if (command && e.key == TVU_KEY_CHARACTER && (e.character == 'z' || e.character == 'Z')) {
        undo((e.modifiers & TVU_MOD_SHIFT) != 0);
        return true;
      }
      const int32_t focus = focusId != 0 ? targets.find(focusId) : -1;
      const Target* focused = focus >= 0 ? &targets.targets[focus] : nullptr;
      const bool onSlider = focused != nullptr && tagOf(*focused) == kTagParam;
      if (onSlider && (e.key == TVU_KEY_LEFT || e.key == TVU_KEY_RIGHT)) {
        activate(*focused, e.key == TVU_KEY_LEFT ? kActionDecrement : kActionIncrement);
        return true;
      }
      // Space plays only with the focus on a slider or nowhere; with another control focused it
      // goes on to View::event().
      if (isSpace(e) && (onSlider || focused == nullptr)) {
        togglePlay();
        return true;
      }
      break;
    }
    default:
      break;
  }
  return View::event(e);
}

bool SfxView::activate(const Target& target, uint32_t action) {
  switch (tagOf(target)) {
    case kTagMore:
      openPaneMenu(target);
      return true;
    case kTagChip:
      if (showsBankSound() && bank->find(soundId) != nullptr) {
        const float rect[4] = {target.x0, target.y0, target.x1 + kFieldWiden, target.y1};
        requestField(rect, soundName().c_str(), nameLabel.text(), 0, false);
      }
      return true;
    case kTagPreset:
      choosePreset(indexOf(target));
      return true;
    case kTagPlay:
      togglePlay();
      return true;
    case kTagMoreLikeThis:
      moreLikeThis();
      return true;
    case kTagTone:
      chooseTone(indexOf(target));
      return true;
    case kTagParam:
      // Sliders react only to these two actions; any other is accepted without effect.
      if (action == kActionIncrement) stepParam(indexOf(target), kKeyStep);
      if (action == kActionDecrement) stepParam(indexOf(target), -kKeyStep);
      return true;
    case kTagAdvanced:
      advancedOpen = !advancedOpen;
      markLayout();
      return true;
    case kTagReset:
      resetToPreset();
      return true;
    case kTagMake:
      makeSound();
      return true;
    case kTagToneMenu:
      openToneMenu(target);
      return true;
    default:
      return GamePane::activate(target, action);
  }
}

bool SfxView::canUndo(bool redo) const {
  if (showsBankSound()) return redo ? bank->canRedo(soundId) : bank->canUndo(soundId);
  return !(redo ? redoStack : undoStack).empty();
}

uint32_t SfxView::commandState(const char* command, const char** why) const {
  return undoCommandState(command, canUndo(false), canUndo(true), why);
}

void SfxView::openPaneMenu(const Target& target) {
  const bool canUndo = this->canUndo(false);
  const bool canRedo = this->canUndo(true);
  // The chords are the window's own for its platform, as its footer shows them.
  const std::string undoText = std::string(undoTitle.text()) + "\t" + commandChordText("edit.undo", hostPlatform);
  const std::string redoText = std::string(redoTitle.text()) + "\t" + commandChordText("edit.redo", hostPlatform);
  const auto on = [](bool enabled) { return static_cast<uint16_t>(enabled ? TVU_MENU_ENABLED : 0); };
  // The rows point into undoText and redoText, so both strings must outlive the request below.
  const TVUMenuItem rows[] = {
      {kMenuUndo, 0, on(canUndo), undoText.c_str()},
      {kMenuRedo, 0, on(canRedo), redoText.c_str()},
      {kMenuReset, 0, on(hasRecipe && recipe.preset >= 0), resetTitle.text()},
      {0, 0, TVU_MENU_SEPARATOR, ""},
      {kMenuSplitRight, 0, 0, splitRight.text()},
      {kMenuSplitBelow, 0, 0, splitBelow.text()},
      {kMenuChangeView, 0, 0, changeView.text()},
      {0, 0, TVU_MENU_SEPARATOR, ""},
      {kMenuClosePane, 0, 0, closePane.text()},
  };
  requestMenu(rows, sizeof rows / sizeof rows[0], target.x0, target.y1);
}

void SfxView::openToneMenu(const Target& target) {
  const char* words[4];
  toneWords(words);
  TVUMenuItem rows[kWaveformCount];
  for (unsigned i = 0; i < kWaveformCount; ++i) {
    const bool current = i == recipe.params.waveform;
    // The waveform is carried in the id: kMenuTone + 2 comes back to menuChosen() as tone 2.
    rows[i] = {kMenuTone + i, 0, static_cast<uint16_t>(TVU_MENU_ENABLED | (current ? TVU_MENU_CHECKED : 0)),
               words[i]};
  }
  // The target lies in scrolled content, so the offset is taken off: a bottom edge at 300 scrolled
  // by 120 opens the menu at 180.
  requestMenu(rows, kWaveformCount, target.x0, target.y1 - scrollY);
}

void SfxView::menuChosen(uint32_t id) {
  if (id == kMenuUndo) undo(false);
  if (id == kMenuRedo) undo(true);
  // Checked again here, since the pane may have moved to a sound without a recipe while the menu
  // was open.
  if (id == kMenuReset && hasRecipe) resetToPreset();
  if (id >= kMenuTone && id < kMenuTone + kWaveformCount) chooseTone(id - kMenuTone);
  dirty = 1;
}

void SfxView::fieldEnded(const char* text, uint32_t reason) {
  // A cancelled field, a null text or a sound deleted meanwhile leaves the name alone; any other
  // way of ending renames.
  if (reason != kFieldCancelled && showsBankSound() && text != nullptr && bank->find(soundId) != nullptr) {
    bank->rename(soundId, text);
  }
  markLayout();
}

const char* SfxView::accessName() const { return sfxTitle.text(); }
const char* SfxView::title() const { return sfxTitle.text(); }
kit::Icon SfxView::icon() const { return static_cast<kit::Icon>(37); }

void SfxView::trayChanged() {
  setScroll(0);
  markLayout();
}

// False only when a bank is attached and its selected sound is not found; without a bank the pane
// edits its private sound.
bool SfxView::wantsTray() { return bank == nullptr || bank->find(bank->selected) != nullptr; }

}  // namespace tvu::sound
