// tvu::sound::SfxView (view kind 20), the "SFX" pane: a sound effect made from
// one of eight presets, drawn again with "More Like This", given a tone and
// shaped with five quick and seventeen advanced sliders, heard as it changes.
// With a bank attached it shows the bank's selected sound and hands every
// finished edit to the bank as one undoable step of that sound; without one it
// edits a recipe of its own with a private history. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/sound/panes/sound_pane.h"
#include "editor/sound/sound_bank.h"

namespace tvu::sound {

// The sound effect view's margin, and words both its layout and its drawing show.
inline constexpr float kMargin = 20;
inline L10nLiteral toneLabel = l10nLiteral("Tone");
inline L10nLiteral summaryText = l10nLiteral("17 more: fade in and out, muffle, pitch jumps, echo");

// The four tone words, localised, by waveform.
void toneWords(const char* out[4]);

class SfxView final : public SoundPane {
 public:
  static constexpr uint32_t kTagStart = 41;
  static constexpr uint32_t kTagPreset = 42;
  static constexpr uint32_t kTagPlay = 43;
  static constexpr uint32_t kTagMoreLikeThis = 44;
  static constexpr uint32_t kTagTone = 45;
  static constexpr uint32_t kTagParam = 46;
  static constexpr uint32_t kTagAdvanced = 47;
  static constexpr uint32_t kTagReset = 48;
  static constexpr uint32_t kTagNoRecipe = 49;
  static constexpr uint32_t kTagMake = 50;
  static constexpr uint32_t kTagToneMenu = 63;
  // The parameter number standing for sustain and decay together.
  static constexpr unsigned kLengthParam = 100;
  static constexpr unsigned kPeakCount = 150;
  static constexpr size_t kPrivateUndoLimit = 100;
  static constexpr float kKeyStep = 0.05f;
  // Pane menu rows of its own; the tone menu's rows are kMenuTone + waveform.
  enum MenuRow : uint32_t { kMenuUndo = 1, kMenuRedo = 2, kMenuReset = 3, kMenuTone = 10 };

  SfxView();
  ~SfxView() override;

  // ---- model and commands ----
  void render();
  std::string soundName() const;
  std::string noRecipeWords() const;
  void sync();
  void commit(const Recipe& before);
  void choosePreset(unsigned int preset);
  void moreLikeThis();
  void resetToPreset();
  void chooseTone(unsigned int waveform);
  float paramValue(unsigned int parameter) const;
  void setParam(unsigned int parameter, float value);
  // One keyboard or accessibility step of a slider, committed at once.
  void stepParam(unsigned int parameter, float delta);
  void undo(bool redo);
  bool canUndo(bool redo) const;
  void sliderAt(const Target& target, float x);
  void makeSound();
  // Whether the slider of `parameter` can move (the pulse width needs the Retro tone).
  bool paramEnabled(unsigned int parameter) const;
  bool showsBankSound() const;
  void togglePlay();
  // The note under the controls: where edits are kept and the undo chord.
  std::string footerWords() const;

  // ---- View and game pane operations ----
  void layout() override;
  void build(double now) override;
  bool event(const TVUEvent& e) override;
  bool activate(const Target& target, uint32_t action) override;
  void menuChosen(uint32_t id) override;
  void fieldEnded(const char* text, uint32_t reason) override;
  const char* accessName() const override;
  // "edit.undo" and "edit.redo" answer whether the shown sound has a step to take.
  uint32_t commandState(const char* command, const char** why) const override;
  void trayChanged() override;
  bool wantsTray() override;
  uint64_t layoutKey() const override;
  const char* title() const override;
  kit::Icon icon() const override;
  float contentTop() const override;
  float barHeight() const override;

  Recipe recipe;
  uint32_t soundId = 0;
  uint32_t seenChanges = 0;
  bool hasRecipe = true;
  std::vector<float> peaks;
  std::shared_ptr<Clip> clip;
  float duration = 0;
  bool advancedOpen = false;
  int dragParam = -1;
  Recipe dragStart;
  std::vector<Recipe> undoStack;
  std::vector<Recipe> redoStack;
  Dice dice;
  uint32_t summaryLines = 0;
  float summaryTop = 0;

 private:
  Recipe freshRecipe(unsigned int preset);
  void openPaneMenu(const Target& target);
  void openToneMenu(const Target& target);
  // Placement, in sfx_view_layout.cpp.
  float layoutCard(const kit::Painter& p, float top, float strip, uint32_t group);
  float layoutPresets(const kit::Painter& p, float y, uint32_t group);
  float layoutTone(const kit::Painter& p, float y);
  float layoutQuick(const kit::Painter& p, unsigned row, float y);
  float layoutGroup(unsigned group, float y, float headingGap, float rowGap);
  bool inTray() const;
  // A content target, or with the fixed group one that stays put in the tray.
  int32_t place(uint32_t group, uint32_t role, uint32_t tag, uint32_t index, const char* name, const char* label,
                float x0, float y0, float x1, float y1, uint32_t actions, uint32_t state);
  void sliderTarget(unsigned parameter, const char* label, float x0, float y0, float x1, float y1, bool centred);
  float quickTrackLeft(const kit::Painter& p) const;
  float layoutNoRecipe(const kit::Painter& p, float y);
  void layoutNormal(const kit::Painter& p);
  void layoutTray(const kit::Painter& p);
  void layoutEmpty();
  // Drawing, in sfx_view_draw.cpp.
  void drawTargets(const kit::Painter& p, uint32_t group);
  void drawPlayhead(CommandBuffer& buffer);
  void drawSliderRow(const kit::Painter& p, const Target& t, const kit::State& state);
};

}  // namespace tvu::sound
