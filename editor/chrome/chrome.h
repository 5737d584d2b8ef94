// tvu::Chrome: the root view of one project window (view kind 192). It owns the
// window's layout and workspaces, the project session its panes share, one pane
// slot with its view per pane, a short list of parked document views, the
// overlay view tvu::ChromeTop (kind 193) and the queue of actions for the host.
// Which file holds which group of operations:
//   chrome.cpp            construction, set-up, host settings, lookups
//   chrome_slots.cpp      pane slots following the layout, parking and reuse
//   chrome_actions.cpp    the host action queue
//   chrome_commands.cpp   refusing and performing commands, pane-placing helpers
//   chrome_frame.cpp      frames, game sync and the panes' open requests
//   chrome_files.cpp      opening files and pushing changed files into editors
//   chrome_placement.cpp  placing panes, dividers and the window's targets
//   chrome_uses.cpp       the script lines that use a pane's asset
//   pane_bar_layout.cpp   the controls of a pane bar at its width
//   pane_bar_draw.cpp     painting a pane bar and its layer key
//   toolbar_layout.cpp    the toolbar's controls at the window's width, its texts
//   toolbar_draw.cpp      painting the toolbar and its layer key
//   chrome_activate.cpp   what pressing each of the window's own controls does
//   chrome_picker.cpp     the kind picker: opening, layout, keys and choosing
//   picker_draw.cpp       painting the kind picker into the overlay
//   chrome_menus.cpp      the bar menus' rows, own or native showing, choosing, keys
//   menu_layout.cpp       the own menu's boxes and row targets
//   menu_draw.cpp         painting the own menu into the overlay
//   chrome_popups.cpp     the More, pane, workspace and title menus, the used-in-code list
//   chrome_events.cpp     routing pointer and key events, Control-tap and keyboard focus
//   chrome_dividers.cpp   dragging, snapping and keying the dividers between panes
//   chrome_docking.cpp    docking a pane by dragging its bar, and its preview
//   compact_tabs.cpp      the compact arrangement's tabs and its tools tray
//   tray_draw.cpp         painting the compact tabs and the tray
//   keyboard_folding.cpp  the on-screen keyboard's folded arrangements
//   keyboard_peek.cpp     the live peek of the running game over the code
//   chrome_hints.cpp      the hint cards' state, words and teaching sequence
//   hint_placement.cpp    placing and drawing the hint card
//   chrome_guides.cpp     opening and closing the guide pane
//   chrome_news.cpp       the What's New note and panel
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/window/layout.h"
#include "editor/window/project_session.h"
#include "editor/chrome/chrome_parts.h"
#include "editor/window/pane_kinds.h"
#include "editor/window/workspaces.h"
#include "editor/window/pane_services.h"
#include "editor/capi/tvu.h"
#include "editor/capi/tvu_recents.h"
#include "editor/chrome/whats_new.h"
#include "editor/base/array.h"
#include "editor/kit/view.h"

struct TVUViewHandle;

namespace tvu {

class Chrome;

inline constexpr uint32_t kChromeViewKind = 192;
inline constexpr uint32_t kChromeTopViewKind = 193;
// A fully transparent colour (RGBA) that is not 0, which would mean the theme's ground.
inline constexpr uint32_t kClearGround = 0xFFFFFF00;
inline constexpr uint32_t kPlaceholderViewKindBase = 208;  // + pane kind
inline constexpr int32_t kPlaceholderSlotKind = -1;
inline constexpr uint32_t kParkedMax = 24;
inline constexpr uint32_t kPaneTextBytes = 64;
inline constexpr uint32_t kTitleBytes = 96;
inline constexpr uint32_t kSecondTitleBytes = 48;
inline constexpr uint32_t kPlaceBytes = 256;
inline constexpr uint32_t kActionNameBytes = 64;
inline constexpr uint32_t kActionTextBytes = 160;
inline constexpr uint32_t kRequestNameBytes = 160;
inline constexpr uint32_t kRequestTargetBytes = 96;
inline constexpr uint32_t kAssistantNameBytes = 64;
inline constexpr uint32_t kAssistantStateMax = 3;
inline constexpr uint32_t kAssistantWorking = 2;
inline constexpr uint32_t kAssistantStopped = 3;  // stopped by the person
inline constexpr uint32_t kAiLabelBytes = 160;
inline constexpr uint32_t kWorkspaceLabelBytes = 64;
// Bar texts are cut to these buffers.
inline constexpr uint32_t kControlIdBytes = 48;
inline constexpr uint32_t kControlLabelBytes = 96;
inline constexpr uint32_t kBarNoteBytes = 64;  // the used-in-code and debug labels
inline constexpr uint32_t kConvertedNameBytes = 128;
// Hint cards are never wider than this.
inline constexpr float kHintWidthMax = 340;

// Pixel constants of the window (points).
inline constexpr float kToolbarHeight = 44;
inline constexpr float kTouchToolbarHeight = 52;
inline constexpr float kPaneBarHeight = 32;
inline constexpr float kTouchPaneBarHeight = 44;
inline constexpr float kDividerGrab = 4;
inline constexpr float kTouchDividerGrab = 10;
inline constexpr float kPaneMinWidth = 200;
inline constexpr float kTouchPaneMinWidth = 240;
inline constexpr float kPaneMinHeight = 120;
inline constexpr float kTouchPaneMinHeight = 150;
// What a pane that names no size of its own is squeezed to when the window cannot
// give every pane its minimum: its bar's kind button and close button still fit.
inline constexpr float kPaneFloorWidth = 120;
inline constexpr float kTouchPaneFloorWidth = 150;
inline constexpr float kPaneFloorHeight = 80;
inline constexpr float kTouchPaneFloorHeight = 100;
inline constexpr float kCompactBelow = 900;
inline constexpr float kSplitFrom = 924;
inline constexpr float kKeyboardRoomMin = 200;

// Host action kinds.
enum ChromeAction : uint32_t {
  kActionCommand = 1,
  kActionLayoutChanged = 2,
  kActionWorkspacesChanged = 3,
  kActionPanesChanged = 4,
  kActionShowsFile = 5,
  kActionMinimize = 6,
  kActionZoom = 7,
  kActionCloseWindow = 8,
  kActionLeaveChrome = 9,
  kActionHintClosed = 10,
  kActionFilesChanged = 11,
  kActionHintPressed = 12,
  kActionOpenUrl = 13,
};

// Open-request kinds the window root takes from its panes.
enum PaneRequest : uint32_t {
  kRequestHelp = 3,
  kRequestFile = 4,
  kRequestNewAsset = 6,
  kRequestGameWindow = 11,
  kRequestMechanics = 13,
  kRequestCommand = 14,
  // A sound just made in a bank, to be shaped: the name is the bank's file,
  // the target "sound:" and the sound's name.
  kRequestSoundEffect = 20,
};

// FNV-1a 64 of the name with its NUL, folded to 32 bits; never 0.
uint32_t fileKey(const char* name);
// The name less a trailing ".py".
std::string moduleNameOf(const char* name);
// Views of these kinds show the running game and are attached to it.
bool showsGame(int32_t viewKind);
bool isDocumentViewKind(int32_t viewKind);
// Renames (or, with an empty new name, closes) every tab named `name`.
bool renameTabs(Layout& layout, const char* name, const char* newName);

struct PaneSlot {
  uint32_t id;
  uint8_t kind;
  uint8_t placed;
  uint8_t folded;
  uint8_t usesHidden;
  int32_t viewKind;  // kPlaceholderSlotKind for a placeholder
  int32_t madeFor;   // the table's view kind when the view was made; a placeholder stands for it
  View* view;
  TVUViewHandle* handle;
  float bar[4];
  float content[4];
  uint32_t generation;
  char chip[kPaneTextBytes];
  char changed[kPaneTextBytes];
  uint32_t fileKey;
  char fileName[kRequestNameBytes];  // the name `fileKey` was made from, compared beside it
};

struct ParkedView {
  View* view;
  TVUViewHandle* handle;
  int32_t viewKind;
  uint32_t fileKey;
  uint32_t serial;
  char fileName[kRequestNameBytes];
};

struct DividerRecord {
  LayoutNode* split;
  float line[4];
  float grab[4];
  float area[4];
  uint32_t firstPane;
  uint8_t fixed;
};

struct ActionRecord {
  uint32_t kind;
  int32_t pane;
  int32_t value;
  uint32_t nameOffset;
  uint32_t textOffset;
};

// What the toolbar's layout kept at the window's width; drawing, its key and
// the menus read it.
struct ToolbarOutcome {
  uint8_t segments;        // the centred workspace segments
  uint8_t compactButton;   // the "Workspace: {name}" button in their place
  uint8_t settings;        // the project settings button
  uint8_t share;           // the share button
  uint8_t projectsLabel;   // home shows "Projects" beside its chevron
  uint8_t subtitle;        // the second title beside the title
  uint8_t menuCollapsed;   // the menu bar folded into More
  uint8_t compactDropped;  // the compact button left out for lack of room
  float segmentsLeft;      // the left edge of the segments
};

// The modifier bits (TVU_MOD_*) of the last event passed to any window root;
// one value for the whole process.
uint32_t lastEventModifiers();

// The kind picker's state; the query, highlight and split mode are set afresh at each opening.
inline constexpr uint32_t kPickerQueryBytes = 32;
inline constexpr uint32_t kPickerGroupCount = 5;
struct PickerState {
  uint8_t open;
  uint8_t splitMode;
  uint32_t pane;
  float anchor[2];
  float size[2];
  char query[kPickerQueryBytes];
  int32_t highlight;  // a pane kind; -1 none
  uint8_t wide;
  float headerHeight;
};

// Whether `query` matches `text` at a word start (after a space or at the
// start), or with `anywhere` at any position; ASCII letters compare without case.
// An empty text never matches; an empty query matches any other text.
bool matchesAt(const char* text, const char* query, bool anywhere);
// The listed kinds of a picker group in table order; their number.
uint32_t pickerGroupKinds(uint32_t group, uint8_t (&out)[kPaneKindCount]);

// One row of the open menu.
inline constexpr uint32_t kMenuTitleBytes = 128;
inline constexpr uint32_t kMenuKeysBytes = 32;
enum MenuRowKind : uint8_t { kRowItem = 1, kRowHeader = 2, kRowSeparator = 4 };
enum MenuRowAction : int32_t {
  kRowPerform = 0,
  kRowMove = 1,
  kRowNothing = 2,
  kRowBarMenu = 3,
  kRowUsedEntry = 4,
  kRowUsedList = 5,
  kRowRecent = 6,        // data: the recent project's number, newest first from 0
  kRowClearRecents = 7,
};
struct ChromeMenuRow {
  uint8_t kind;
  uint8_t depth;
  uint8_t enabled;
  uint8_t checked;
  int32_t command;
  int32_t action;
  int32_t data;
  char title[kMenuTitleBytes];
  char keys[kMenuKeysBytes];
};
// Where the open menu came from: a popup number below this, or these.
inline constexpr uint32_t kMenuSourceBar = 4;
inline constexpr uint32_t kMenuSourceUsed = 256;

// Appends a row; a null title or keys counts as empty; longer texts are cut on a whole character.
void addMenuRow(Array<ChromeMenuRow>& rows, uint8_t kind, uint8_t depth, int32_t command, int32_t action, int32_t data,
                const char* title, const char* keys, bool enabled, bool checked);
// Whether choosing the row opens another menu.
bool rowOpensMenu(const ChromeMenuRow& row);

// Where a guide pane came from: the pane's kind before it became a guide, -1 when made by a split.
struct GuideOrigin {
  uint32_t pane;
  int32_t kind;
};

// The four workspace names; the active one followed by " •" when the layout
// differs from what it stands for.
void workspaceLabels(uint32_t active, bool changed, char (&labels)[kWorkspaceCount][kWorkspaceLabelBytes]);

// One pane's used-in-code list, kept until its asset or the project's files change.
struct UsesEntry {
  uint32_t pane;
  std::string name;
  uint32_t generation;
  std::vector<AssetUse> rows;
};

class ChromeTop : public View {
 public:
  ~ChromeTop() override;
  void layout() override {}
  void build(double now) override;
  const char* accessName() const override { return "View"; }

  Chrome* chrome = nullptr;
};

class Chrome : public View {
 public:
  Chrome();
  ~Chrome() override;
  void setup(const TVUPlatform* platform);

  // View slots.
  void layout() override;
  void build(double now) override;
  bool wantsFrame() override;
  const char* accessName() const override;

  // Slots (chrome_slots.cpp) and host settings (chrome.cpp).
  void syncPanes();
  void setPlatformKind(uint32_t kind);
  void updateDevice();
  void setChromeSize(float width, float height);
  void applySize();
  void setChromeDark(uint32_t appearance);
  void setChromeTouch(bool touch);
  void layoutChanged(bool keep);
  // The host's demo window: a fixed title, tabs and chips, and an empty queue (chrome_demo.cpp).
  void setDemo();
  int32_t slotOf(uint32_t id) const;
  View* paneView(uint32_t id) const;
  int32_t slotAt(float x, float y) const;
  void setPaneViewKind(uint32_t paneKind, int32_t viewKind);

  // Host actions (chrome_actions.cpp).
  void queue(uint32_t kind, int32_t pane, int32_t value, const char* name, const char* text);
  bool nextAction(TVUChromeAction* out);
  void clearActions();

  // Commands (chrome_commands.cpp).
  const char* refusal(int32_t row) const;
  bool canPerform(int32_t row) const { return refusal(row) == nullptr; }
  bool commandChecked(int32_t row) const;
  // Whether the row is Undo while the host has an undo of its own.
  bool hostUndoes(int32_t row) const;
  bool perform(const char* name);
  bool performRow(int32_t row);
  bool gameCommand(const char* name);
  void run();
  void applyWorkspace(uint32_t index);
  void focusPane(uint32_t id);
  uint32_t ensurePane(uint32_t kind, uint32_t side, double share);
  uint32_t ensureBesideMain(uint32_t kind, float width);

  // Frames and the game (chrome_frame.cpp).
  void buildTop(ChromeTop& overlay);
  void setGame(TVUGame* handle);
  void syncGame();
  void takeRequests(uint32_t slotIndex);

  // Files (chrome_files.cpp).
  bool openFile(const char* name, const char* at);
  uint32_t openAsset(const char* name, uint32_t kind);
  // Shows a bank in the sound-effect pane, splitting one off beside the pane
  // `asking` when the window has none; the asking pane stays as it is.
  bool showSoundEffect(const char* bank, const char* target, uint32_t asking);
  void showHelp(const char* name, bool focus);
  bool showReadMe(bool focus, const char* name);
  void showAssistant();
  bool drawKind(uint32_t id, uint32_t kind);
  View* scriptView(const char* name);
  void syncFiles();
  // Closes every document tab of the layout that names no file of the game (a
  // layout stored for another copy of the project); whether any closed.
  bool dropTabsWithoutFiles();
  // Tabs and editors of the file `name` now show `newName`; an empty new name
  // closes its tabs. Whether a tab changed.
  bool followFile(const std::string& name, const std::string& newName);

  // Placement (chrome_placement.cpp).
  float minSize(const LayoutNode* node, uint8_t direction) const;
  // The least a subtree is squeezed to along a direction when its minimum does not fit:
  // panes whose views name a size of their own keep it, the others give way first.
  float floorSize(const LayoutNode* node, uint8_t direction) const;
  // A leaf's view's own least extent along a direction, with the pane bar when stacked; 0 for none.
  float viewLeast(const LayoutNode* leaf, uint8_t direction) const;
  float splitFirst(const LayoutNode* split, float extent) const;
  void placeTree(LayoutNode* node, float left, float top, float right, float bottom);
  void pushDivider(LayoutNode* split, bool fixedDivider, float position, float left, float top, float right,
                   float bottom);
  int32_t control(int32_t parent, uint32_t group, uint32_t role, uint32_t part, uint32_t value, const char* id,
                  const char* label, const float* rect, uint32_t stateFlags, uint32_t actionFlags);
  float paneBarHeight() const { return touch ? kTouchPaneBarHeight : kPaneBarHeight; }

  // Used in code (chrome_uses.cpp).
  const std::vector<AssetUse>* usesFor(uint32_t slotIndex);

  // Pane bars (pane_bar_layout.cpp, pane_bar_draw.cpp).
  void layoutPaneBar(const kit::Painter& p, uint32_t slot, int32_t parent);
  void drawPaneBar(CommandBuffer& cb, uint32_t slot);
  uint64_t paneBarKey(uint32_t slot) const;

  // The toolbar (toolbar_layout.cpp, toolbar_draw.cpp).
  void layoutToolbar(const kit::Painter& p);
  void drawToolbar(CommandBuffer& cb);
  uint64_t toolbarKey() const;
  // The assistant's status text, cut to kAiLabelBytes less the NUL.
  void aiLabel(char (&out)[kAiLabelBytes]) const;
  // Whether the host may drag the window at a point: 1 on empty toolbar, else 0.
  int toolbarHit(float x, float y) const;

  // The kind picker (chrome_picker.cpp).
  void openPicker(uint32_t paneId, bool split);
  void closePicker();
  void pick(uint32_t kind, bool split);
  bool pickerMatches(uint32_t kind) const;
  void layoutPicker(const kit::Painter& p);
  void drawPicker(CommandBuffer& cb);
  bool pickerKey(const TVUEvent& e);
  void pickerTileRect(uint32_t kind, float (&out)[4]) const;
  void guideCameFrom(uint32_t paneId, int32_t kind);

  // The bar menus and popups (chrome_menus.cpp, menu_layout.cpp).
  void closeMenu();
  void openBarMenu(int32_t index, bool byKeys);
  // The Open Recent submenu's rows: the title, the host's recent projects, then "Clear Menu".
  void recentRows(uint8_t depth, const char* title);
  void addRecentRow(const char* title, bool enabled);
  // One of the toolbar's menus is open (the own menu, not the host's).
  bool barMenuOpen() const;
  // The menu titles underline their access letters.
  bool keyboardMenuMode() const;
  void showRows(float x, float y, bool byKeys);
  void menuChosen(uint32_t item) override;
  void chooseRow(int32_t row);
  void commandRow(Array<ChromeMenuRow>& rows, uint8_t depth, int32_t command, const char* title);
  void layoutMenu(const kit::Painter& p);
  int32_t layoutMenuRows(const kit::Painter& p, int32_t parent, const char* name, const char* label, int32_t first,
                         uint8_t depth, float x, float y, float flipX, float (&out)[4]);
  bool menuKey(const TVUEvent& e);
  void drawMenu(CommandBuffer& cb);
  void menuRect(int32_t row, float (&out)[4]) const;
  // The id of the own menu's current row: the hovered row, else the keyboard's; 0 when none.
  uint32_t menuFocusId() const;

  // The popups (chrome_popups.cpp).
  void openPopup(uint32_t popup, uint32_t paneId, float x, float y, bool byKeys);
  void openProjectMenu(float x, float y, bool byKeys);
  void openUsedInCode(uint32_t paneId, float x, float y, bool byKeys);
  void openMoveTo(uint32_t paneId, float x, float y);

  // Pressing the window's own controls (chrome_activate.cpp).
  bool activate(const Target& t, uint32_t how) override;

  // Events and keyboard focus (chrome_events.cpp).
  bool event(const TVUEvent& e) override;
  bool chromeKey(const TVUEvent& e);
  bool slotEvent(int32_t index, const TVUEvent& e);
  // Keyboard focus to the first control of the next (+1), previous (-1) or first (0) group of controls.
  bool cycle(int32_t direction);
  // Keyboard focus back to the focused pane.
  void leaveChrome();

  // Dividers and docking (chrome_dividers.cpp, chrome_docking.cpp).
  void layoutDividers(int32_t parent);
  void drawDividers(CommandBuffer& cb);
  void setDividerRatio(uint32_t index, float position);
  bool dividerEvent(const TVUEvent& e);
  void dockZone(float x, float y);
  bool dockEvent(const TVUEvent& e);
  void cancelDock();
  // The chip's words for the chosen zone: "Swap with Code", "Dock Along the Left"...; "" without a zone.
  void dockChipText(char* out, uint32_t capacity);
  void drawDock(CommandBuffer& cb);

  // Compact tabs and tray (compact_tabs.cpp, tray_draw.cpp).
  void layoutCompact(const kit::Painter& p, int32_t parent);
  void drawCompact(CommandBuffer& cb);
  void drawTray(CommandBuffer& cb);
  bool trayEvent(const TVUEvent& e);
  const PaneKindRow* trayTools();
  bool trayHidden();
  // Whether the compact pane's view has shown or hidden a modal since the tray was laid out.
  bool trayHiddenChanged();

  // The on-screen keyboard (keyboard_folding.cpp, keyboard_peek.cpp).
  void setKeyboard(float height, bool shown);
  uint32_t keyboardMode() const;
  bool keyboardFolds() const;
  float foldedHeight(const LayoutNode* node) const;
  void placeFolded(LayoutNode* node, float left, float top, float right, float bottom);
  void placeKeyboard(LayoutNode* node, float left, float top, float right, float bottom);
  void layoutPeek(int32_t parent);
  bool peekLive();
  void drawPeek(ChromeTop& overlay);

  // Hints and guides (chrome_hints.cpp, hint_placement.cpp, chrome_guides.cpp).
  void showHint(uint32_t kind);
  void showConverted(uint32_t kind, const char* name, const char* from);
  // Closes the card and queues `action` (closed or pressed) with the kind that was shown.
  void hintDone(uint32_t action);
  void runHint();
  uint64_t scriptsKey() const;
  void lightHintLine(bool on);
  // With a painter the converted title's name is shortened in its middle until the title fits.
  std::string hintTitle(const kit::Painter* painter) const;
  std::string hintMessage() const;
  // The text as read aloud: "{run}" becomes the word.
  std::string hintValue() const;
  const char* hintActionLabel() const;  // null for a card without an action button
  void hintAction();
  void insetForHint(const kit::Painter& p);
  void layoutHint(const kit::Painter& p);
  void drawHint(CommandBuffer& cb);
  uint64_t hintKey() const;
  uint64_t paneViewsKey() const;
  void showGuide(uint32_t step);
  void closeGuide(uint32_t id);

  // What's New (chrome_news.cpp).
  void showWhatsNew();
  void layoutNews(const kit::Painter& p);
  bool newsActivate(const Target& t);
  bool newsScroll(const TVUEvent& e);
  kit::State newsState(kit::NewsHitKind kind, uint32_t index) const;
  void drawNews(ChromeTop& overlay);

  // ---- state ----
  uint32_t platformKind = 0;
  uint8_t windowState[2] = {};
  uint8_t firstLaunch = 0;
  uint8_t hasRun = 0;
  uint8_t demo = 0;
  uint32_t aiState = 0;  // 0 none, 1 the name alone, kAssistantWorking, kAssistantStopped
  char aiName[kAssistantNameBytes] = {};
  // The host's own Undo while it has something of its own to take back (an
  // assistant's change): the Undo row shows it and Undo's keys reach the host.
  char hostUndoTitle[kMenuTitleBytes] = {};
  uint8_t canCheckUpdates = 0;
  uint8_t canInstall = 0;
  // The host's filler of the Open Recent submenu, run each time its menu is built.
  TVURecentsFiller recentsFiller = nullptr;
  void* recentsContext = nullptr;
  int32_t recentsDepth = -1;  // while the filler runs: the depth its rows go at; else -1
  int32_t recentsAdded = 0;
  char title[kTitleBytes] = {};
  char secondTitle[kSecondTitleBytes] = {};
  uint32_t projectKind = 0;
  uint8_t projectGiven = 0;
  char place[kPlaceBytes] = {};
  uint32_t convertedKind = 2;
  int32_t viewKinds[17] = {};
  TVUGame* game = nullptr;
  uint64_t barRefusals = 0;
  uint64_t fileOpCursor = 0;
  // How many of the game's bank-sound renames the tabs have followed.
  uint64_t derivedRenameCursor = 0;
  uint32_t sessionWrites = 0;
  uint8_t windowed = 0;
  std::vector<UsesEntry> usesCache;
  uint32_t fileGeneration = 0;
  Layout layout_{};
  Workspaces workspaces{};
  ProjectSession session{};
  Array<PaneSlot> slots{};
  Array<DividerRecord> dividers{};
  Array<ParkedView> parked{};
  uint32_t parkSerial = 0;
  ChromeTop* top = nullptr;
  float toolbarHeight = kToolbarHeight;
  float panesArea[4] = {};
  uint8_t compact = 0;
  uint32_t compactPane = 0;
  float keyboardHeight = 0;
  uint8_t keyboardShown = 0;
  float requestedWidth = 0;
  float requestedHeight = 0;
  int32_t pressSlot = -1;
  int32_t hoverSlot = -1;
  uint8_t chromeKeys = 0;   // keyboard focus is on the window's own controls
  uint8_t ctrlDown = 0;     // the Control key is down
  uint8_t ctrlUsed = 0;     // another key went down while Control was held
  uint8_t keyboardNav = 0;  // a Control tap turned keyboard navigation of the controls on
  int32_t chromeStop = -1;  // the group of controls holding keyboard focus
  // Dividers and docking.
  int32_t dividerDrag = -1;
  float dividerGrabOffset = 0;
  int32_t dividerHover = -1;
  int32_t dockSlot = -1;
  uint8_t dockStarted = 0;
  float dockPress[2] = {};
  float dockPoint[2] = {};
  uint32_t dockTarget = 0;
  int32_t dockZoneId = -1;  // 0 left, 1 right, 2 top, 3 bottom, 4 centre
  float dockPreview[4] = {};
  // Compact tabs and tray.
  float tabsRect[4] = {};
  float trayRect[4] = {};
  uint32_t trayMode = 1;  // 0 closed, 1 compact, 2 full
  uint32_t trayTool = 0;
  uint32_t trayKinds = (1u << kPaneCode) | (1u << kPaneSprite) | (1u << kPaneTilemap) | (1u << kPaneSfx);
  float trayUserHeight = 0;
  float trayGrab = -1;
  float trayGrabHeight = 0;
  uint8_t trayMoved = 0;
  uint8_t trayIsHidden = 0;
  // The peek of the running game while the on-screen keyboard is up.
  float peek[4] = {};
  uint32_t peekPane = 0;
  float peekScale = 0;
  Array<ActionRecord> actions{};
  Array<char> actionText{};
  char actionName[kActionNameBytes] = {};
  char actionTextOut[kActionTextBytes] = {};
  const char* lastReason = "";  // tvu_chrome_command_reason's answer
  ToolbarOutcome toolbar{};
  Array<float> menuAnchors{};  // left and right of each top-level menu, in menu order
  PickerState picker{0, 0, 0, {}, {}, {}, -1, 0, 24};
  std::vector<GuideOrigin> guidesCameFrom;
  uint8_t menuOpen = 0;
  uint8_t menuHosted = 0;
  int32_t barMenu = -1;
  uint32_t menuSource = 0;
  uint32_t menuPane = 0;
  Array<ChromeMenuRow> menuRowList{};  // the open menu's rows (the view's own menuRows are the host's items)
  Array<float> menuSeparators{};       // left, right, y per separator line of the own menu
  float menuBox[4] = {};
  int32_t menuHighlight = -1;
  int32_t subRow = -1;
  float subBox[4] = {};
  int32_t subHighlight = -1;
  uint8_t menuByKeys = 0;
  std::vector<AssetUse> usedShown;  // the entries of the open used-in-code list
  // The hint card.
  uint32_t hintKind = 0;  // 0 none
  uint8_t watchScripts = 0;
  uint64_t shownScriptsKey = 0;  // the scripts when hint 1 was shown
  float hintCard[4] = {};
  uint8_t hintInset = 0;
  uint64_t hintPanesKey = 0;
  char convertedName[kConvertedNameBytes] = {};
  char convertedFrom[kConvertedNameBytes] = {};
  // What's New.
  news::WhatsNew whatsNew;
  uint8_t noteShown = 0;
  float noteBox[4] = {};

 private:
  void releaseSlot(PaneSlot& slot);
  void destroyView(View*& view, TVUViewHandle*& handle);
  void evictParked();
  void flushEdits(const ParkedView& parkedView);
  void handOverScript(const PaneSlot& slot);
  void dressView(View& view, uint32_t paneId) const;
  TVUViewHandle* newHandle(View* view) const;
  void attachToGame(View* view, int32_t viewKind) const;
  int32_t focusedSlot() const;
  void markHint();
};

// A project's name without a trailing ".tavlo" (when the text is at least 7 bytes); null counts as empty.
std::string projectBaseName(const char* text);
// Lights the first "HERO " or "HERO=" line of a code view of the main module, or clears it.
void lightHeroLine(View& view, int32_t viewKind, uint32_t key, bool on);
// How many focusable controls of the placed pane views a card at (x, y, w, h) would cover.
uint32_t hintOverlaps(Chrome& c, float x, float y, float w, float h);

// The 580-byte sample game that tvu_chrome_demo puts into code panes.
extern const char* const kDemoScript;

}  // namespace tvu
