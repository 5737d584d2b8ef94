// tvu::PreviewView (view kind 2): the pane that shows the running game. It places
// the game picture at a whole or fitted scale and names it in its frame for the
// host's renderer (the pane never draws the game itself), runs, pauses, restarts
// and reloads the game, forwards pointer, wheel, touch and keys to it, scrubs the
// recorded past on a strip while paused, and shows the card of the error that
// stopped the game with a way to its line. Its two floating panels (render
// effects and capture) plug in through `settingsOpen` and `captureShown`.
//   preview_layout.cpp  placement, layout key, bar controls, stats, error card
//   preview_draw.cpp    the game area, bar and overlay layers, game placement
//   preview_input.cpp   pointer, wheel, touch and keys; scrubbing
//   preview_commands.cpp activation, the more menu, the window's commands
//   preview_panels_layout.cpp  the render-effects and capture panels' layout
//   preview_panels_draw.cpp    their drawing and the screenshot's pixels
//   preview_panels_input.cpp   their actions and the input they take first
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/panes/game_pane.h"
#include "engine/engine_records.h"

namespace tvu {

class PreviewView : public GamePane {
 public:
  // Target tags.
  enum Tag : uint32_t {
    kTagRun = 3,
    kTagRestart = 4,
    kTagPause = 5,
    kTagReload = 6,
    kTagDebug = 7,
    kTagErrorGoto = 8,
    kTagErrorClose = 9,
    kTagHistory = 10,
    kTagGame = 20,
    kTagShowHere = 32,
    kTagStats = 33,
    // The floating panels.
    kTagEffectsPanel = 21,
    kTagEffectsClose = 22,
    kTagEffectsEnable = 23,
    kTagEffectSwitch = 24,
    kTagEffectSlider = 25,
    kTagEffectsSave = 26,
    kTagCapturePanel = 27,
    kTagCaptureSave = 28,
    kTagCaptureCopy = 29,
    kTagCaptureCover = 30,
    kTagCaptureClose = 31
  };
  // Layers: the game area and the bar are retained, the overlay drawn anew every
  // frame; the game picture goes between the first two and the overlay.
  enum Layer : uint32_t { kLayerBar = 1, kLayerGameArea = 2, kLayerOverlay = 3, kLayerPanels = 4, kLayerPanelRows = 5 };
  static constexpr uint32_t kGroupOverlay = 3;
  static constexpr uint32_t kGroupPanels = 4;
  // The pixel image id of the screenshot, and the open-request kinds that save and copy it.
  static constexpr uint32_t kScreenshotPixels = 1;
  static constexpr uint32_t kOpenSaveScreenshot = 9;
  static constexpr uint32_t kOpenCopyScreenshot = 10;
  // The rows of the more menu.
  enum MenuRow : uint32_t {
    kMenuViewSettings = 1,
    kMenuScreenshot = 2,
    kMenuOpenWindow = 3,
    kMenuIntegerScale = 4,
    kMenuFrameCounter = 5
  };
  // One row of the render-effects panel, kept for drawing.
  struct PanelRow {
    uint32_t kind = 0;  // kTagEffectsEnable, kTagEffectSwitch or kTagEffectSlider
    uint32_t index = 0;
    uint32_t flags = 0;  // 1 disabled, 2 checkable, 4 checked
    uint32_t id = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  };
  // The frame-history strip stands for this many frames.
  static constexpr uint32_t kStripFrames = 300;

  // The error card's laid-out blocks, for drawing.
  struct Card {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    std::string headline;
    std::string location;
    std::string outer;
    std::vector<std::string> headlineLines;
    std::vector<std::string> messageLines;
    std::vector<std::string> locationLines;
    float headlineTop = 0, messageTop = 0, locationTop = 0, outerTop = 0;
  };

  PreviewView();
  ~PreviewView() override = default;

  // ---- View operations ----
  void layout() override;
  void build(double now) override;
  bool event(const TVUEvent& e) override;
  bool activate(const Target& target, uint32_t how) override;
  void menuChosen(uint32_t id) override;
  const char* accessName() const override;
  const TVUPixels* pixels(uint32_t id) override;
  uint32_t commandState(const char* name, const char** reason) const override;

  // ---- game pane operations ----
  uint64_t layoutKey() const override;
  const char* title() const override;
  kit::Icon icon() const override { return kit::Icon::Preview; }

  // The window's commands "preview.view-settings" and "preview.screenshot"; false for any other.
  bool perform(const char* name);
  void openViewSettings(bool open);
  void takeScreenshot();
  void fxSliderAt(const Target& target, float x);

  float statsHeight() const;
  bool showCounter() const;
  // "{fps} fps", with " · " and the entity count when asked; empty without a running session.
  std::string statsWords(bool withEntities) const;
  // The stats text as drawn: fitted to the stats target, with the frame words in front when hosted.
  std::string statsLine() const;
  bool cardShown() const;
  bool integerScale() const;
  void placeGame();
  // The frame-history strip; returns the stats height.
  float stripRect(float rect[4]) const;
  void gamePoint(float x, float y, float* gx, float* gy) const;
  void scrubTo(float x);

  uint32_t cardClosedAt = 0;
  float gameRect[4] = {0, 0, 0, 0};
  float gameScale = 1;
  bool pointerInGame = false;
  uint32_t mouseButtons = 0;
  bool scrubbing = false;
  bool settingsOpen = false;
  TvRenderFX fx{};
  bool shotPending = false;
  uint32_t shotCountAtRequest = 0;
  uint32_t captureShown = 0;
  int32_t dragSlider = -1;
  std::vector<PanelRow> panelRows;
  float panelTop = 0, panelBottom = 0;
  float captureRect[4] = {0, 0, 0, 0};
  TVUPixels shot{};
  Card card;

 private:
  kit::Painter measurer() const;
  uint32_t runState() const;
  bool hasEngine() const;
  bool windowed() const;
  bool codeChanged() const;
  // The frame shown: the recorded one while scrubbing, else the live one.
  uint32_t shownFrame() const;
  bool showsPast() const;
  void sceneSize(float* w, float* h) const;
  int32_t addTarget(int32_t parent, uint32_t role, const char* name, const char* label, const float r[4],
                    uint32_t actions, uint32_t group, uint32_t tag);
  void layoutCard();
  void trackEnds(const float strip[4], float* left, float* right) const;
  // The height of one wrapped line of a type.
  static float lineHeight(const kit::Painter& p, kit::Type type);
  void openMoreMenu(const Target& target);
  void stepHistory(int32_t direction);
  void closePanels();
  void closeEffects();
  void applyFx();
  bool panelsShown() const;
  bool panelEvent(const TVUEvent& e, bool* handled);
  bool activatePanel(const Target& target, uint32_t how);
  void layoutEffects();
  void layoutCapture();
  void drawPanels();

  void drawGameArea();
  void drawBarLayer();
  void placePicture();
  void drawOverlay();
  void drawSelection(CommandBuffer& b, const kit::Painter& p);
  void drawBanner(CommandBuffer& b, const kit::Painter& p);
  void drawStrip(CommandBuffer& b, const kit::Painter& p);
  void drawStats(const kit::Painter& p);
  void drawCard(CommandBuffer& b, const kit::Painter& p);
};

// Equal for the render-effects panel: the same switches and the same whole percents.
bool sameForPanel(const TvRenderFX& a, const TvRenderFX& b);
// The panels' texts by target tag (the close buttons' for any other tag).
const char* panelWords(uint32_t tag);

}  // namespace tvu
