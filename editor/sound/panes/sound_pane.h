// tvu::sound::SoundPane: the base of the audio, sound bank and sound-effect panes.
// A game pane, because their sounds play through the game session's one preview
// voice. It adds the bank the host attaches (and a redraw when the bank's view
// generation moves), a voice number of the pane's own so it can tell whether the
// sound playing is one it started, play and stop over the voice, the "sound:"
// open-at target, the file chip in the pane's bar, and content targets that
// scroll under the bar. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "editor/base/l10n.h"
#include "editor/capi/tvu_view.h"
#include "editor/kit/kit_painter.h"
#include "editor/panes/game_pane.h"
#include "editor/voice/audition.h"

namespace tvu::sound {

// Words more than one sound pane shows.
inline L10nLiteral splitRight = l10nLiteral("Split Right");
inline L10nLiteral splitBelow = l10nLiteral("Split Below");
inline L10nLiteral changeView = l10nLiteral("Change View");
inline L10nLiteral closePane = l10nLiteral("Close Pane");
inline L10nLiteral madeHere = l10nLiteral("made here");
inline L10nLiteral playLabel = l10nLiteral("Play");
inline L10nLiteral stopLabel = l10nLiteral("Stop");

// The height of a pane's waveform.
inline constexpr float kWaveHeight = 120;

// Space, as a key or as the character.
inline bool isSpace(const TVUEvent& e) {
  return e.key == TVU_KEY_SPACE || (e.key == TVU_KEY_CHARACTER && e.character == ' ');
}

class SoundBank;

// The next voice number of the process: 1 for the first sound pane, one more for
// each after it. Main thread only.
uint32_t takeVoiceNumber();

class SoundPane : public GamePane {
 public:
  // The chip naming the pane's file, in the bar.
  static constexpr uint32_t kTagChip = 40;

  SoundPane();
  ~SoundPane() override = default;

  // ---- View and game pane operations ----
  bool wantsFrame() override;
  // "sound:" and a sound name selects that sound once the pane's bank is attached.
  void openAt(const char* file, const char* target) override;
  bool scrolls() const override { return true; }

  // Attaches the bank the pane shows (not owned; null detaches) and applies a waiting open target.
  void attachBank(SoundBank* bank);
  void applyOpenTarget();

  // The session's preview voice, or null without a session.
  Audition* voice() const;
  // The voice plays a sound this pane started.
  bool playingHere() const;
  // How far the voice's last clip has played, 0 to 1; callers ask playingHere first.
  float playFraction() const;
  // Plays the clip from a fraction of its length, replacing whatever plays anywhere.
  void play(std::shared_ptr<const Clip> clip, float fraction);
  // Stops the voice only when it plays this pane's sound.
  void stopPlaying();

  // The answer to "edit.undo" and "edit.redo" for a pane whose sound can or cannot
  // take the step; any other command is not the pane's.
  static uint32_t undoCommandState(const char* command, bool canUndo, bool canRedo, const char** why);

  // Every bar target stays put while the content scrolls.
  void pinBar();
  // A target of the scrolling content (group 2) with the pane's tag and index.
  int32_t content(uint32_t role, uint32_t tag, uint32_t index, const char* name, const char* label, float x0,
                  float y0, float x1, float y1, uint32_t actions, uint32_t state);
  // Adds the file chip at x when it fits before `limit`; returns where the next bar item may start.
  float layoutChip(float x, const char* label, bool isButton, float limit);
  void drawChip(const kit::Painter& p, const char* label, const char* note);

  SoundBank* bank = nullptr;        // not owned; the host owns banks
  uint32_t seenBankGeneration = 0;  // the bank's viewGeneration at the last build that looked
  uint32_t voiceNumber = 0;         // this pane's tag on the voice
  bool busy = false;                // something on screen moves by itself
  std::string openBank;             // the waiting target's bank: file name without folder or ".soundbank"
  std::string openSound;            // the sound the waiting target selects
  bool openPending = false;
};

}  // namespace tvu::sound
