// tvu::sound::BankView (view kind 21): the pane of one sound bank. It lists the
// bank's sounds with play buttons and mini waveforms, adds sounds (made from a
// synthesizer preset, recorded or imported), renames, duplicates, deletes and
// undoes edits one sound at a time through the bank, and shows the script line
// that plays the selected sound in its foot. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "editor/sound/panes/sound_pane.h"
#include "editor/sound/sound_fx.h"

namespace tvu::sound {

// A touch that moves this far is a drag, not a press.
inline constexpr float kTouchSlop = 6;

class BankView final : public SoundPane {
 public:
  static constexpr uint32_t kTagAdd = 41;
  static constexpr uint32_t kTagMake = 50;
  static constexpr uint32_t kTagRow = 51;
  static constexpr uint32_t kTagRowPlay = 52;
  static constexpr uint32_t kTagFxOpen = 62;
  static constexpr uint32_t kTagAddMake = 65;
  static constexpr uint32_t kTagAddRecord = 66;
  static constexpr uint32_t kTagAddImport = 67;
  // The open request that asks the window to show a bank's sound in the sound-effect pane.
  static constexpr uint32_t kOpenSoundEffect = 20;

  enum MenuRow : uint32_t {
    kMenuMake = 1,
    kMenuRecord = 2,
    kMenuImport = 3,
    kMenuRename = 4,
    kMenuDuplicate = 5,
    kMenuDelete = 6,
    kMenuFx = 7
  };

  // A long press pins an add-way tooltip this long; hovering shows one after kHoverDelay.
  static constexpr double kPinnedFor = 1.5;
  static constexpr double kHoverDelay = 0.6;

  BankView() = default;
  ~BankView() override;

  // ---- View and game pane operations ----
  void layout() override;
  void build(double now) override;
  bool wantsFrame() override;
  bool event(const TVUEvent& e) override;
  bool activate(const Target& target, uint32_t action) override;
  void menuChosen(uint32_t id) override;
  void fieldEnded(const char* text, uint32_t how) override;
  const char* accessName() const override;
  // "edit.undo" and "edit.redo" answer whether the selected sound has a step to take.
  uint32_t commandState(const char* command, const char** why) const override;
  uint64_t layoutKey() const override;
  const char* title() const override;
  kit::Icon icon() const override { return kit::Icon::Layers; }
  float barHeight() const override;

  // The words both the pane's layout and its drawing use, localised, from one copy.
  struct Words {
    const char* emptyTitle;
    const char* emptyText;
    const char* make;
    const char* sound;  // the "Add Sound" button's visible word
    const char* audioFx;
    const char* noMicrophone;
  };
  static Words words();

  float footHeight() const { return touch ? 48 : 36; }
  bool addIconsFit(const kit::Painter& p, float x, float right) const;
  static const char* addName(uint32_t tag);
  // Places the empty state's "Record…" and "Import…" buttons under x = cx from y; returns their height.
  float emptyWays(const kit::Painter& p, float cx, float y, float out[8]) const;
  void addWay(uint32_t tag);
  // Adds "sound N" (the smallest free N) made from the coin preset, selects and plays it.
  void makeSound();
  void togglePlay(uint32_t id);
  // Asks the host for a text field over the sound's row.
  void rename(uint32_t id);
  void rowMenu(uint32_t id, float x, float y);
  // ---- the effect and recording panels, which take the list's place while open ----
  static constexpr uint32_t kTagFxChip = 54;
  static constexpr uint32_t kTagFxParam = 55;
  static constexpr uint32_t kTagFxPreview = 56;
  static constexpr uint32_t kTagFxReset = 57;
  static constexpr uint32_t kTagFxApply = 58;
  static constexpr uint32_t kTagCancel = 59;
  static constexpr uint32_t kTagRecord = 60;
  static constexpr uint32_t kTagAddTake = 61;
  static constexpr uint32_t kTagPlayTake = 64;
  // The open request kind that starts and stops the host's microphone.
  static constexpr uint32_t kMicrophoneRequest = 8;
  // The layer that draws the take's play head anew every frame.
  static constexpr uint32_t kLayerPlayhead = 5;

  // What the effect panel's parameters start at, each time it opens.
  static FxParams startingFxParams();
  // The effect panel for the sound `id`, with no effect chosen.
  void openFx(uint32_t id);
  // Computes the preview again: the effect on the panel's sound, or the sound itself with no effect chosen.
  void runFx();
  // Stores a parameter value clamped to its range; a change runs the effect again.
  void setFxParam(unsigned param, float value);
  // The value under x on a parameter slider.
  void fxSliderAt(const Target& slider, float x);
  // The recording panel in place of the list, with the bank's take reset.
  void openRecord();
  // Closes whichever panel is open, stopping and dropping a take not added.
  void closePanel();
  // Starts recording into the bank's take, or stops it, asking the host to start or stop the microphone.
  void toggleRecord();
  // A stopped take with samples.
  bool hasTake() const;
  // Keeps the take's clip in step with the bank's stopped take.
  void syncTake();
  bool takePlaying() const;
  void toggleTakePlay();
  // Adds the held take as "recording" (made unique), closes the panel and selects it.
  void addTake();
  // The panel target with this name, or null.
  const Target* panelTarget(const char* name) const;
  // The selected sound is playing on this pane's voice.
  bool playsSound(uint32_t id) const;

  float rowHeight = 40;
  uint32_t renamingId = 0;
  uint32_t panel = 0;       // 0 none, 1 the effect panel, 2 the recording panel
  uint32_t panelSound = 0;  // the sound the effect panel works on
  int32_t chosenFx = -1;    // -1: no effect chosen
  FxParams fxParams = startingFxParams();
  std::vector<uint8_t> previewWav;
  std::vector<float> previewPeaks;
  std::shared_ptr<Clip> previewClip;
  int32_t dragParam = -1;  // the effect parameter whose slider is being dragged
  bool nameOnOwnLine = false;
  bool iconsFit = false;
  std::shared_ptr<Clip> takeClip;
  std::vector<float> takePeaks;
  uint32_t takeSynced = 0;  // the take's `changes` that takeClip and takePeaks were made from
  float emptyExtra = 0;  // room the empty state keeps under its button for the other two ways
  // The sound the open row or "More" menu was asked for. Each pane keeps its own,
  // so a menu answered in one pane never acts on a sound id from another bank.
  uint32_t menuSoundId = 0;
  // The pane asked the host to start the microphone and has not yet asked it to stop.
  bool micOn = false;
  uint32_t hoveredWay = 0;  // target id of the add-way icon under the pointer
  uint32_t pinnedTip = 0;   // target id whose tooltip a long press pinned
  uint32_t shownTip = 0;    // target id whose tooltip the last build drew
  double hoverStart = 0;
  double pinnedStart = -1;  // -1 until the first build that shows the pinned tooltip

 private:
  void layoutList();
  void layoutEmpty();
  void moveSelection(int step);
  void showMenu(const TVUMenuItem* rows, uint32_t count, float x, float y);
  void drawContent(CommandBuffer& buffer);
  void drawRow(const kit::Painter& p, const Target& row);
  void drawFoot(CommandBuffer& buffer);
  // Panels, in bank_panel.cpp, bank_fx_panel.cpp and bank_record_panel.cpp.
  void layoutPanel();
  void layoutFxPanel(const kit::Painter& p, float y);
  void layoutRecordPanel(const kit::Painter& p, float y);
  const char* recordHint(const kit::Painter& p) const;
  bool panelEvent(const TVUEvent& e);
  bool panelActivate(const Target& target, uint32_t action);
  void toggleFxPreview();
  void applyFxPreview();
  void drawPanel(const kit::Painter& p);
  void drawFxChip(const kit::Painter& p, const Target& chip);
  void drawFxParam(const kit::Painter& p, const Target& slider);
  void drawRecordButton(const kit::Painter& p, const Target& button);
  void drawWaveBox(const kit::Painter& p, const Target& box);
  // The take's played part and head, drawn anew every frame while it plays.
  void buildPlayhead();
  // Works out which add-way tooltip shows at `now` and draws it in its own layer.
  void buildTooltip(double now);
};

}  // namespace tvu::sound
