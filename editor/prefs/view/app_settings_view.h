// tvu::prefs::AppSettingsView: the application settings view (view kind 80).
// A list of sections beside the shown section's page of rows in cards (or, when
// narrow, one of the two), a search field whose results replace the page, a
// top bar with "Done" on iPad and web, and the dormant account page with its
// confirmations. `layout` turns the state into draw items and hit targets;
// `build` draws them into five retained layers; the host shows sections and
// rows, hands in information values and drains the queued actions through the
// C calls of the editor window's library.
//
// Which file holds what:
//   app_settings_state.cpp   construction, showing, search state, values
//   app_settings_layout.cpp  the frame, the section list and the page rows
//   app_settings_search.cpp  back button, search field, results, end of layout
//   app_settings_account.cpp the dormant account page and confirmation panels
//   app_settings_draw.cpp    build: the five layers
//   app_settings_input.cpp   events, activation, menus, stepping, sliders
//   settings_dates.cpp       ISO 8601 times, dates and the stepper words
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "editor/kit/kit_painter.h"
#include "editor/kit/view.h"
#include "editor/prefs/settings_search.h"

namespace tvu::prefs {

// Seconds a revealed row stays lit, from when it is first drawn.
inline constexpr double kLitEnd = 3.0;

// The words of a stepper row: "{size} MB" of the history memory, else "{size} pt".
std::string stepperWords(uint32_t row, bool touch);
// Seconds since 1970 (UTC) of an ISO 8601 time; 0 when it does not read.
double isoSeconds(const char* text);
// The localised date of an ISO 8601 time; "" when its seconds are 0 or less.
std::string dateText(const char* text);
// The localised "{size} MB".
std::string megabytesWords(uint32_t size);

class AppSettingsView : public View {
 public:
  // Zones: which part of the view a target belongs to (the target's layer word).
  enum Zone : uint32_t { kZoneList = 2, kZonePage = 3, kZoneTopBar = 4, kZoneConfirm = 5 };

  // What activating a target does (its first data word).
  enum Act : uint32_t {
    kActNone = 0,
    kActDone = 1,
    kActBack = 2,
    kActSection = 3,
    kActSwitch = 4,
    kActSegment = 5,
    kActMenu = 6,
    kActMinus = 7,
    kActPlus = 8,
    kActSlider = 9,
    kActButton = 10,
    kActLink = 11,
    kActForget = 12,
    kActCancelConfirm = 18,
    kActSearchField = 20,
    kActClearSearch = 21,
    kActHit = 22,
    kActSearchHelp = 23,
    kActClearAll = 24,
    kActSignIn = 25,
    kActNews = 26,
    kActSignOutDevice = 27,
    kActDownload = 28,
    kActSignOut = 29,
    kActDelete = 30,
    kActKeep = 31,
    kActConfirmOk = 32,
    kActGame = 33,
    kActGameMenu = 34,
  };

  // Item kinds.
  enum ItemKind : uint8_t {
    kItemCard = 0,
    kItemHeading = 1,
    kItemTitle = 2,
    kItemLabel = 3,
    kItemLine = 4,
    kItemValue = 5,
    kItemSeparator = 6,
    kItemSegmented = 7,
    kItemBody = 8,
    kItemIcon = 9,
    kItemMono = 10,
    kItemChip = 11,
    kItemBox = 12,
    kItemPanel = 13,
    kItemHighlight = 14,
    kItemBadge = 15,
  };

  // Kinds of the actions queued for the host.
  enum ActionKind : uint32_t {
    kClose = 1,
    kCommand = 2,
    kOpenAddress = 3,
    kSectionShown = 4,
    kCopyLink = 5,
    kRowRevealed = 6,
  };

  // Open menu requests.
  enum MenuKind : uint32_t { kMenuNone = 0, kMenuChoice = 1, kMenuReset = 2, kMenuGame = 3 };

  // Open confirmations of the account page.
  enum Confirm : uint32_t {
    kConfirmNone = 0,
    kConfirmSignOut = 1,
    kConfirmSignOutDevice = 2,
    kConfirmDelete = 3,
    kConfirmUnpublish = 4,
    kConfirmTakenDown = 5,
  };

  struct Item {
    uint8_t kind = 0;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // a text: start x, baseline, right limit (0: none)
    std::string text;
    uint32_t arg = 0;             // segmented row, icon, search hit
    uint16_t flags = 0;           // text placement, chip shape, icon colour, highlight kind
    uint16_t tone = 0;            // 0 secondary, 1 text, 2 danger, 3 warning
    uint8_t layer = 0;            // 0 the page, 1 the top bar, 2 the confirmation
    std::vector<uint32_t> marks;  // byte ranges of `text` drawn as search matches
  };

  // A rectangle item of a kind; every other field at its default.
  static Item box(uint8_t kind, float x0, float y0, float x1, float y1) {
    Item item;
    item.kind = kind;
    item.x0 = x0;
    item.y0 = y0;
    item.x1 = x1;
    item.y1 = y1;
    return item;
  }

  // Appends a text item (start x, baseline, right limit, 0 for none) and returns it
  // for its other fields; the reference lasts until the next item is added.
  Item& putText(uint8_t kind, float x0, float baseline, float x1, std::string text, uint8_t layer = 0) {
    Item item;
    item.kind = kind;
    item.x0 = x0;
    item.y0 = baseline;
    item.x1 = x1;
    item.text = std::move(text);
    item.layer = layer;
    items.push_back(std::move(item));
    return items.back();
  }

  struct Action {
    uint32_t kind;
    std::string text;
  };

  struct AllowedApp {
    std::string name;
    double time;  // seconds since 1970
  };

  AppSettingsView();
  ~AppSettingsView() override;

  void layout() override;
  void build(double now) override;
  bool wantsFrame() override;
  bool event(const TVUEvent& e) override;
  bool activate(const Target& target, uint32_t how) override;
  void menuChosen(uint32_t item) override;
  void fieldEnded(const char* text, uint32_t reason) override;
  void fieldTyped(const char* text, uint32_t length) override;
  const char* accessName() const override;

  bool accountMoved() const;
  bool headerShown() const;
  int32_t add(uint32_t kind, uint32_t action, uint32_t arg, const char* name, const char* label, float x0, float y0,
              float x1, float y1, uint32_t flags, uint32_t state, uint32_t zone, bool scrolls);
  void push(uint32_t kind, const std::string& text);
  void show(uint32_t index, bool open);
  void step(int32_t direction);
  bool showRow(const char* id);
  bool rowShown(uint32_t row) const;
  bool searching() const;
  void setQuery(const std::string& text);
  void openSearch();
  void openResult(uint32_t index);
  float litAlpha() const;
  std::string valueWords(uint32_t row) const;
  std::string infoValue(const char* key) const;
  // Stores one information value the host hands in; false for an unknown name.
  bool setInfo(const char* name, const char* value);
  void sliderAt(const Target& target, float x);

  float layoutAccount(const kit::Painter& p, float left, float right, float y);
  void layoutDialog(const kit::Painter& p, const std::string& title, const std::vector<std::string>& texts,
                    const char* ok, const char* name, bool leadIns, uint32_t okState);

  // ---- state ----
  uint32_t section;
  bool pageOpen = false;
  bool narrow = false;
  float headerHeight = 0;
  float sidebarWidth = 0;
  bool card = false;
  float frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
  float pageLeft = 0, pageTop = 0, pageRight = 0, pageBottom = 0;
  std::vector<Item> items;
  std::string version;
  uint32_t confirm = kConfirmNone;
  std::string confirmDevice;
  std::string confirmDeviceName;
  bool confirmDestructive = false;
  std::string confirmCancelLabel;
  std::string pageId;
  uint32_t publishGeneration = 0;
  uint32_t accountGeneration = 0;
  bool refreshAsked = false;
  bool unpublishing = false;
  bool devicesAsked = false;
  uint8_t lastAccountAction = 0;
  uint32_t accountSerial = 0;
  std::string projectsFolder;
  std::string aiStatus = "off";
  std::string aiAddress;
  std::vector<AllowedApp> aiAllowed;
  std::deque<Action> actions;
  std::string actionText;  // the text of the action last handed to the host
  uint32_t menuKind = kMenuNone;
  uint32_t menuRow = 0;
  int32_t dragRow = -1;
  std::string query;
  bool fieldOpen = false;
  bool searchShown = false;
  bool searchFocus = false;
  std::vector<SearchHit> results;
  int32_t selected = 0;
  bool revealSelected = false;
  std::string litRow;
  double litStart = -1;
  double now = 0;
  bool revealPending = false;

  // Laid out by the last layout: the number of layouts so far (part of every
  // layer key) and the selected hit's rows for the end-of-layout step.
  uint32_t layouts = 0;
  float selectedTop = 0;
  float selectedBottom = 0;

 private:
  struct Metrics;
  kit::Density density() const { return touch ? kit::Density::Touch : kit::Density::Regular; }
  kit::Type role(kit::TypeRole r) const { return kit::type(r, density()); }
  // Lays a wrapped text out as lines; returns its height.
  float paragraph(const kit::Painter& p, const char* text, kit::TypeRole r, uint16_t tone, float left, float right,
                  float top);
  float backButton(const kit::Painter& p, float x, float y, uint32_t zone, bool scrolls);
  float searchField(float left, float right, float top, float height, uint32_t zone, bool scrolls);
  float searchResults(const kit::Painter& p, float y, float X, float Y, float inset, float padding);
  void endLayout();
  float layoutRows(const kit::Painter& p, const Metrics& m, float y);
  float layoutCardRow(const kit::Painter& p, const Metrics& m, uint32_t row, float y);
  float layoutAllowed(const kit::Painter& p, const Metrics& m, uint32_t index, float y);
  void layoutTopBar(const kit::Painter& p);
  void layoutSectionList();
  float layoutListOnly(const kit::Painter& p, const Metrics& m);
  void reveal(float litTop, float litBottom);
  // The label of a row as shown: its localised label or the platform's.
  const char* rowLabel(uint32_t row) const;
  // A choice row's localised labels in display order.
  std::vector<std::string> displayChoices(uint32_t row) const;
  // The present choice's label of a menu row ("System (…)" for the system language).
  std::string choiceLabel(uint32_t row, int32_t value) const;
  void openChoiceMenu(const Target& target, uint32_t row);
  void stepRow(uint32_t row, int32_t direction);
  void openConfirm(uint32_t which, bool destructive);
  bool activateAccount(const Target& target);
  void drawFrameLayer();
  void drawListLayer();
  void drawPageLayer();
  void drawTopBarLayer();
  void drawConfirmLayer();
  void drawItem(const kit::Painter& p, const Item& item);
  void drawMarked(const kit::Painter& p, const Item& item, kit::Type type, uint32_t colour);
  void drawControl(const kit::Painter& p, const Target& t);
  void drawSearchField(const kit::Painter& p, const Target& t);
};

}  // namespace tvu::prefs
