// tvu::Layout: the split tree of a project window's panes. Inner nodes split
// their rectangle in two at a ratio; leaves are panes with a kind, open tabs, a
// lock text and the main flag; the Layout also knows the focused and the
// maximized pane. Plain data that draws nothing, with its compact JSON form.
// Every changing call refuses by its result and then changes nothing.
#pragma once

#include <cstdint>
#include <string_view>

#include "editor/base/allocator.h"
#include "editor/base/array.h"

namespace tvu {

struct JsonValue;

inline constexpr uint32_t kLayoutPanesMax = 16;
inline constexpr uint32_t kPaneTabsMax = 24;
// The deepest node a layout text may hold; the root is depth 0.
inline constexpr uint32_t kLayoutDepthMax = 16;
// Pane ids a layout text may hold, and so the ids a Layout hands out.
inline constexpr uint32_t kPaneIdMax = 999999999;
inline constexpr double kRatioMin = 0.05;
inline constexpr double kRatioMax = 0.95;
inline constexpr uint64_t kLayoutArenaBlockBytes = 16384;
inline constexpr uint32_t kLayoutVersion = 1;

// Split directions.
inline constexpr uint8_t kSplitSideBySide = 0;  // "h": a on the left
inline constexpr uint8_t kSplitStacked = 1;     // "v": a on top

// Dock zones.
inline constexpr uint32_t kDockLeft = 0;
inline constexpr uint32_t kDockRight = 1;
inline constexpr uint32_t kDockTop = 2;
inline constexpr uint32_t kDockBottom = 3;
inline constexpr uint32_t kDockCentre = 4;  // swaps two panes
inline constexpr uint32_t kDockZoneCount = 5;

struct Pane {
  uint32_t id;        // 1 or more, unique within its Layout
  uint8_t kind;       // pane kind 0 to 16
  uint8_t main;       // 1 for the pane in which files are opened
  uint32_t tab;       // index of the chosen tab
  uint32_t tabCount;  // at most kPaneTabsMax
  Array<char> tabs;   // the names one after another, each with its NUL
  Array<char> lock;   // one text with its NUL (an empty lock has count 1); an inspector's entity

  // The i-th tab name; "" past the end.
  const char* tabName(uint32_t i) const;
  // The chosen tab when it exists and fits the kind; tabCount when nothing is shown.
  uint32_t shownTab() const;
};

struct LayoutNode {
  LayoutNode* a;      // first child (left or top); null in a leaf
  LayoutNode* b;      // second child; null in a leaf
  Pane pane;          // a leaf's pane; zero in a split
  uint8_t direction;  // kSplitSideBySide or kSplitStacked
  double ratio;       // share of the extent that goes to a, within [kRatioMin, kRatioMax]

  bool isLeaf() const { return a == nullptr; }
};

// Frees a subtree: children first, then a leaf's arrays, then the node.
void freeLayoutNode(Allocator* allocator, LayoutNode* node);

struct Layout {
  Allocator* allocator;  // of every node and array
  LayoutNode* root;      // null only after destroy or clear
  uint32_t focused;      // pane id; 0 none
  uint32_t maximized;    // pane id; 0 none
  uint32_t nextId;       // above every id in the tree

  // One main code pane, id 1, focused.
  void init(Allocator* allocator);
  LayoutNode* newLeaf(uint8_t kind);
  LayoutNode* newSplit(uint8_t direction, double ratio, LayoutNode* a, LayoutNode* b);
  void destroy();
  void clear();
  void copyFrom(const Layout& other);

  uint32_t paneCount() const;
  Pane* paneAt(uint32_t index);
  const Pane* paneAt(uint32_t index) const;
  Pane* pane(uint32_t id);
  const Pane* pane(uint32_t id) const;
  int indexOf(uint32_t id) const;
  Pane* mainPane();
  LayoutNode* leaf(uint32_t id) const;
  LayoutNode* parentOf(const LayoutNode* node) const;
  bool sameShape(const Layout& other, double tolerance) const;

  void ensureMain();
  // The new pane's id, or 0.
  uint32_t split(uint32_t id, uint8_t direction, uint32_t kind);
  bool close(uint32_t id);
  bool dock(uint32_t id, uint32_t target, uint32_t zone);
  bool setKind(uint32_t id, uint32_t kind);
  bool setFocused(uint32_t id);
  bool setMaximized(uint32_t id);
  bool makeMain(uint32_t id);
  bool setShare(uint32_t id, uint8_t direction, double share);
  bool setLock(uint32_t id, const char* text);

  bool addTab(uint32_t id, const char* name);
  // Opens a file in the main pane; its id, or 0.
  uint32_t openTab(const char* name, uint32_t kind);
  bool chooseTab(uint32_t id, uint32_t index);
  bool closeTab(uint32_t id, uint32_t index);

  // Appends the JSON text and an uncounted NUL.
  void encode(Array<char>& out) const;
  void encodeNode(Array<char>& out, const LayoutNode* node) const;
  // All or nothing: a refused text leaves the Layout as it was.
  bool decode(const char* text, uint32_t length);
  bool decodeValue(const JsonValue* value);
};

// Whether a pane of the kind shows the file: tilemaps and pictures need their endings.
bool tabFits(uint32_t kind, const char* name);
// The pane kind for a tab name; -1 for none.
int tabKind(const char* name);
// The text shown on a tab: the name without a trailing ".font.json".
std::string_view tabLabel(const char* name);

}  // namespace tvu
