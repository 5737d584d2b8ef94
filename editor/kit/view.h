// tvu::View: the base of every pane and sheet of the editor. It holds the
// size, theme, hit targets, vertical scroll, retained layers of draw commands,
// the frame handed to the host and the serial-numbered requests for platform
// widgets (menus, text fields, opening things), and it takes the host's input:
// pointer, touch, keys and scrolling, keyboard focus and the accessibility tree.
// Subclasses implement `build` and usually `layout`; everything else has a default.
// Main thread only.
#pragma once

#include <cstdint>

#include "editor/capi/tvu.h"
#include "editor/base/arena.h"
#include "editor/base/array.h"
#include "editor/kit/command_buffer.h"
#include "editor/kit/hit_targets.h"
#include "editor/kit/kit_painter.h"
#include "editor/base/platforms.h"
#include "editor/kit/scroller.h"
#include "editor/kit/theme.h"

namespace tvu {

namespace game {
class Session;  // a running game; the view only passes the pointer on
}
struct ProjectSession;  // the window root's shared project state

// How a text-field request ended (fieldEnd).
enum : uint32_t { kFieldReturn = 0, kFieldLeft = 1, kFieldCancelled = 2 };

class View {
 public:
  // The compact tool tray the window root asks for.
  struct Tray {
    uint8_t shown;
    float top;
    float bottom;
    uint32_t words[2];  // the window root's own
    bool operator==(const Tray&) const = default;
  };

  // A layer kept across frames and rebuilt only when its key or clip changes.
  struct RetainedLayer {
    uint32_t id;
    uint32_t generation;
    uint64_t key;
    uint32_t flags;
    uint8_t used;  // asked for by this frame's build
    float clip[4];
    CommandBuffer commands;
  };

  // One layer of the frame being built (arena memory), the source of one TVULayer.
  struct FrameLayer {
    CommandBuffer* buffer;
    uint32_t id;
    uint32_t generation;
    uint32_t flags;
    double originTick;
    float clip[4];
    float offsetX;
    float offsetY;
  };

  View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // ---- virtual operations, in table order ----
  virtual ~View();
  virtual float sheetHeight() { return 0; }
  virtual void layout() {}
  virtual void build(double now) = 0;
  virtual bool wantsFrame() { return false; }
  virtual bool scrolling() { return scroller.moving(); }
  virtual void stopScrolling() { scroller.stop(); }
  virtual void stepScroll(double now);
  virtual void scrollMoved() {}
  virtual void revealTarget(const Target&) {}
  virtual void resized(float, float) {}
  virtual bool event(const TVUEvent& ev);
  virtual bool activate(const Target&, uint32_t) { return false; }
  virtual void menuChosen(uint32_t) {}
  virtual void fieldEnded(const char*, uint32_t) {}
  virtual void fieldTyped(const char*, uint32_t) {}
  virtual const char* accessName() const { return "View"; }
  virtual void prefsChanged() {}
  virtual void trayChanged();
  virtual bool wantsTray() { return !emptyPane; }
  virtual uint32_t commandState(const char*, const char**) const { return 0xFFFFFFFFu; }
  virtual void setPickerDock(bool) {}
  virtual const TVUTextInput* textInput() { return nullptr; }
  virtual void insertText(const char*, uint32_t) {}
  virtual void setMarkedText(const char*, uint32_t, uint32_t, uint32_t) {}
  virtual void unmarkText() {}
  virtual void setSelection(uint32_t, uint32_t) {}
  virtual uint32_t textInRange(uint32_t, uint32_t, char*, uint32_t) { return 0; }
  virtual const TVUPixels* pixels(uint32_t) { return nullptr; }
  virtual void attachGame(game::Session*) {}
  virtual game::Session* game() { return nullptr; }
  virtual void openAt(const char*, const char*) {}
  virtual game::Session* drawnGame() const { return const_cast<View*>(this)->game(); }
  // Called right after every `layout` that `ensureLayout` runs, before hovering again.
  virtual void laidOut() {}
  // The content size below which the view's controls would run into each other or its
  // canvas would be too small to work on; 0 when any size the window gives will do.
  virtual float leastWidth() const { return 0; }
  virtual float leastHeight() const { return 0; }

  // ---- lifecycle and host settings ----
  void init(uint32_t kind, const TVUPlatform* platform);
  void setSize(float width, float height);
  void setDark(bool hostDark);
  void setHostPlatform(uint32_t platformKind);
  void setTouch(bool touch);
  void setFocused(bool focused);
  void setTray(const Tray& tray);
  bool modalShown() const;
  // The next frame lays the view out again.
  void markLayout() {
    dirty = 1;
    needsLayout = 1;
  }

  // ---- frames ----
  bool needsFrame();
  void ensureLayout();
  TVUFrame* buildFrame(double now);
  // The command buffer of a retained layer; *fresh tells whether it must be drawn anew.
  CommandBuffer& retained(uint32_t id, uint64_t key, uint32_t flags, const float* clip, bool* fresh);
  // A layer rebuilt every frame and never cached by the renderer.
  CommandBuffer& volatileLayer(uint32_t id, uint32_t flags, const float* clip);
  // Pans a layer of this frame without a rebuild.
  void setLayerOffset(uint32_t id, float x, float y);

  // ---- requests ----
  void requestMenu(const TVUMenuItem* rows, uint32_t count, float x, float y);
  void requestField(const float rect[4], const char* text, const char* label, uint32_t flags, bool scrolls);
  void requestOpen(uint32_t kind, const char* name, const char* target);
  void menuSelect(uint32_t serial, uint32_t item);
  void fieldEnd(uint32_t serial, const char* text, uint32_t how);

  // ---- input ----
  bool handleEvent(const TVUEvent& ev);
  bool pointer(const TVUEvent& ev);
  bool tapEvent(const TVUEvent& ev);
  bool deferTap(const TVUEvent& ev, const float* rect, uint8_t holdThrough8);
  void panFrom(const TVUEvent& ev);
  bool scrollEvent(const TVUEvent& ev);
  void setScroll(float y);
  ScrollAxis scrollAxisY() const;
  void rehover();
  kit::State stateOf(const Target& t) const;
  uint64_t interactionKey(uint32_t layer) const;
  void moveFocus(int32_t direction);
  // Target indices in reading order (depth first, parents before their children).
  void readingOrder(Array<int32_t>* out) const;

  // ---- accessibility ----
  uint32_t accessBuild();
  bool accessDo(uint32_t id, uint32_t action);
  uint32_t accessText(char* buffer, uint32_t capacity);

  // ---- members ----
  uint32_t kind = 0;
  TVUPlatform platform{};
  Allocator* allocator = nullptr;
  const Theme* theme = nullptr;
  float width = 0;
  float height = 0;
  uint8_t dark = 0;
  uint8_t touch = 0;
  uint8_t focused = 0;
  uint8_t dirty = 0;
  uint8_t needsLayout = 0;
  uint32_t textMetricsSeen = 0;
  uint32_t prefsSeen = 0;
  uint8_t hostDark = 0;
  uint32_t themeSeen = 0;
  ProjectSession* project = nullptr;
  uint32_t paneId = 0;
  uint8_t inPane = 0;
  uint8_t emptyPane = 0;
  uint8_t sheetWindow = 0;
  Tray tray{};
  uint32_t instance = 0;
  uint32_t hostPlatform = kPlatformMac;
  Arena arena{};
  Array<RetainedLayer*> layers{};
  TVUFrame frame{};
  FrameLayer* frameLayers = nullptr;
  uint32_t frameLayerCount = 0;
  uint32_t frameLayerCapacity = 0;
  uint32_t frameCounter = 0;
  uint32_t cursor = TVU_CURSOR_ARROW;
  uint32_t background = 0;
  Targets targets{};
  float scrollY = 0;
  float contentHeight = 0;
  Scroller scroller{};

  // interaction state
  uint32_t hoveredId = 0;
  uint32_t pressedId = 0;
  uint32_t focusId = 0;
  uint8_t pressedInside = 0;
  uint8_t pointerKind = 0;
  uint8_t pointerInView = 0;
  float hoverPoint[2] = {};
  uint8_t tapPending = 0;
  uint8_t replaying = 0;
  uint8_t panning = 0;
  uint8_t holdThrough8 = 0;
  uint8_t panPhase = 1;
  float tapRect[4] = {};
  float lastPoint[2] = {};
  TVUEvent heldEvent{};

  uint32_t requestSerial = 0;
  uint32_t menuSerial = 0;
  uint32_t fieldSerial = 0;
  uint32_t openSerial = 0;
  // menu request
  Array<TVUMenuItem> menuRows{};
  Array<char> menuTitles{};
  float menuPoint[2] = {};
  // field request
  float fieldRect[4] = {};  // content coordinates when it scrolls
  uint8_t fieldScrolls = 0;
  Array<char> fieldText{};
  Array<char> fieldLabel{};
  uint32_t fieldFlags = 0;
  // open request
  uint32_t openKind = 0;
  Array<char> openName{};
  Array<char> openTarget{};
  // accessibility
  Array<TVUAccessNode> nodes{};
  uint64_t accessHash = 0;
  uint32_t accessGeneration = 0;

  uint8_t geometricOrder = 0;  // reading order by geometry (the window root)

 private:
  void dropVanishedIds();
  // Takes the offset the Scroller wrote: tells the view and hovers again when it moved.
  void scrollerMoved(float y);
  void setCursorFor(int32_t hit);
  int32_t hit(float x, float y, float slop) const;
  FrameLayer& appendFrameLayer();
};

}  // namespace tvu
