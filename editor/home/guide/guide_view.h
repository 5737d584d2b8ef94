// tvu::GuideView (view kind 72): the guide pane. It walks a person through the
// built-in "First Steps" or the project's own "guide.json": a location line, the
// guide's title, the steps with the current one opened (its text, Previous and
// Next, and after the last step a done box) and a footer. Steps tick
// themselves off: every build observes the editor (runs, pauses, the selected
// file, file changes) and the running game (script globals, entity positions,
// component counts) and tests each open step's condition. The step texts are
// laid out with the help view's text flow. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "editor/home/help/help_view.h"

namespace tvu {

class GuideView : public help::HelpView {
 public:
  struct Step {
    std::string title;
    std::string text;
    std::string done;  // the done condition; empty: done when reached last or passed with Next
    help::Document doc;
  };

  // The guide's own target actions (the help view's stop below them).
  enum GuideAction : uint32_t { StepRow = 100, Previous = 101, Next = 102, Close = 103 };

  // What the open requests of the pane ask for.
  static constexpr uint32_t kOpenHelpPage = 3;
  static constexpr uint32_t kOpenOutside = 5;
  static constexpr uint32_t kOpenCommand = 14;

  GuideView();
  ~GuideView() override;

  // ---- View operations ----
  void layout() override;
  void build(double now) override;
  bool wantsFrame() override;
  bool event(const TVUEvent& ev) override;
  bool activate(const Target& target, uint32_t how) override;
  const char* accessName() const override;
  void attachGame(game::Session* session) override;
  game::Session* game() override { return session; }

  // ---- the guide ----
  using help::HelpView::openAt;
  void builtIn();
  // False, with nothing changed, for a null text, a text that does not parse, or
  // a missing or empty "steps" array. A new guide starts from its first step.
  bool setGuide(const char* text, uint32_t length);
  void lookForProjectGuide();
  void openAt(uint32_t step);
  std::string progress() const;
  // Progress of another guide, or a text that does not parse, changes nothing.
  void setProgress(const char* text, uint32_t length);
  void complete(uint32_t index);
  // The first open step, or -1 when every step is done or there are none.
  int32_t firstStepLeft() const;

  // ---- conditions ----
  void watch();
  bool stepDone(uint32_t index, bool ran, bool editRun, bool paused, bool assetChanged);
  bool valueHolds(std::string_view expression);
  // The text of the script a "set:" name reads and (through `variable`) the
  // variable; `asMade`: the script as the project was made from its template,
  // when the project keeps that copy.
  std::string scriptOf(std::string_view name, std::string* variable, bool asMade = false) const;

  // ---- the pane ----
  float layoutDoneLine(float x0, float x1, float y);
  std::string doneWords();
  void reveal();

  // ---- model ----
  std::string title;
  // The title as the guide writes it, before translation: its anchor names the
  // guide in the progress record, so a record holds in every interface language.
  std::string writtenTitle;
  std::string next;
  std::vector<Step> steps;
  std::vector<bool> doneSteps;
  uint32_t current = 0;
  bool hostGuide = false;
  bool builtInShown = false;
  // The guide text last set and the interface language it was translated into.
  std::string guideText;
  uint32_t guideLocaleGeneration = 0;
  uint32_t lookedGeneration = 0;
  std::string lastGuideText;
  game::Session* session = nullptr;
  bool watching = false;
  uint32_t seenRuns = 0;
  uint32_t seenPauses = 0;
  uint32_t seenFiles = 0;
  uint32_t seenAsset = 0;
  // A key over the person's own files; a file change that leaves it alone
  // (the running game's storage, a bank's unpacked sounds, the automatic
  // cover) is no edit.
  uint64_t seenEdits = 0;
  bool editedSinceRun = false;
  uint32_t seenFrame = 0;
  std::vector<std::string> baselines;
  std::vector<std::string> drawBaselines;

  // ---- pane state ----
  float badgeX = 0;
  float badgeY = 0;
  float badgeRadius = 0;
  int32_t revealedStep = -1;
  bool revealedDone = false;
  float blockTop = 0;
  float blockBottom = 0;
  float buttonsTop = 0;
  float buttonsBottom = 0;

 private:
  void setCurrent(uint32_t step);
  // Translates the guide again after the interface language changed, keeping
  // the steps done and the current one.
  void followLanguage();
  bool namesThisGuide(std::string_view name) const;
  // At the first observation: ticks the steps the project already shows done and
  // moves on from a current step among them.
  void tickWhatWasDone();
  uint64_t editKey() const;
  bool looksDue() const;
  kit::Painter guideMeasurer() const;
  void drawContent(CommandBuffer& commands, int32_t hoveredLink, bool row);
};

// The step-number word of a "#step-N" link inside the guide: N, or 0 when the
// link is no step link or N is not a decimal number.
uint32_t guideStepLink(std::string_view link);

}  // namespace tvu
