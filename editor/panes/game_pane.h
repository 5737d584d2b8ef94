// tvu::GamePane: the base of every pane that shows or follows the running game
// (preview, console, time line, outliner, inspector and the sound panes). It
// holds the project's game session and ticks it whenever the pane is built, asks
// for frames while the game runs or the session changed, lays the pane out again
// when its size, density or own layout key moved, gives a stand-alone pane its
// own bar (kind button and "More"), and carries one go-to request to the host.
// Every subclass builds in the order begin(now), its bar layer, its content
// layers, finish(). Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_painter.h"
#include "editor/kit/view.h"
#include "editor/panes/frame_words.h"

namespace tvu {

class GamePane : public View {
 public:
  // Target tags every game pane shares; subclasses number theirs above these.
  static constexpr uint32_t kTagKind = 1;
  static constexpr uint32_t kTagMore = 2;
  // The target group of the pane's own bar and of the content that scrolls.
  static constexpr uint32_t kGroupBar = 1;
  static constexpr uint32_t kGroupContent = 2;
  // The pane menu's rows, shown disabled: a stand-alone pane cannot split or close itself.
  enum PaneMenuRow : uint32_t {
    kMenuSplitRight = 100,
    kMenuSplitBelow = 101,
    kMenuChangeView = 102,
    kMenuClosePane = 103
  };
  // The bar height a game pane starts with, before its first build reads barHeight.
  static constexpr float kFirstBarSize = 32;

  GamePane() = default;
  ~GamePane() override = default;

  // ---- View operations ----
  bool wantsFrame() override;
  bool activate(const Target& target, uint32_t how) override;
  void attachGame(game::Session* session) override;
  game::Session* game() override { return session; }
  // Re-applies what a layout of a game pane needs after the View laid it out on its own.
  void laidOut() override;

  // ---- the game pane's own operations ----
  virtual uint64_t layoutKey() const { return 0; }
  virtual const char* title() const = 0;
  virtual kit::Icon icon() const = 0;
  virtual bool scrolls() const { return false; }
  virtual float contentTop() const { return barSize; }
  virtual float barHeight() const;

  // The first call of every build: ticks the game, reads the bar height, lays
  // the pane out again when the layout key moved, remembers the session's counters.
  void begin(double now);
  void relayout();
  // The last call of every build: hands the go-to request to the frame.
  void finish();
  // Line and column are 1-based (0: none); an empty module means "main".
  void requestGoto(const char* module, uint32_t line, uint32_t column);

  // Adds a control of the pane's own bar; -1 and nothing added when the window root hosts the pane.
  int32_t barControl(uint32_t tag, const char* name, const char* label, float x0, float x1, uint32_t state,
                     uint32_t actions);
  // The kind and "More" buttons; *right is where further bar controls must end.
  void layoutBar(float* right);
  void drawBar(CommandBuffer& commands);
  void drawBarButton(const kit::Painter& painter, const Target& target, kit::ButtonKind kind, const char* label,
                     kit::Icon icon);
  const Target* findTag(uint32_t tag, uint32_t index) const;
  void openMore(const Target& target);

  // The pane-owned numbers of a target.
  static uint32_t groupOf(const Target& t) { return t.layer; }
  static uint32_t tagOf(const Target& t) { return t.data[0]; }
  static uint32_t indexOf(const Target& t) { return t.data[1]; }
  static void setTag(Target& t, uint32_t group, uint32_t tag, uint32_t index) {
    t.layer = group;
    t.data[0] = tag;
    t.data[1] = index;
  }

  kit::Density density() const { return touch ? kit::Density::Touch : kit::Density::Regular; }
  bool hosted() const { return inPane != 0; }

  game::Session* session = nullptr;  // not owned
  uint32_t seenGeneration = 0;
  uint32_t seenConsole = 0;
  uint64_t layoutHash = 0;
  float barSize = kFirstBarSize;
  uint32_t gotoSerial = 0;
  uint32_t gotoLine = 0;
  uint32_t gotoColumn = 0;
  std::string gotoModule;

 private:
  uint64_t currentLayoutKey() const;
};

}  // namespace tvu
