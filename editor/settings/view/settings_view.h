// tvu::settings::ProjectSettingsView: the Project Settings pane (view kinds 41,
// 42 and 44). One frame shared by eight pages: the header with its back and
// Done buttons, the floating card or the whole view, the page's items and
// targets, two kinds of undo step, and the following of the project files'
// journal, so that settings edits made elsewhere reach the open document.
//
// Which file holds what:
//   settings_view.cpp         pages, navigation, loading, commits, undo, the journal
//   settings_view_layout.cpp  the frame's layout: card, header, the layout key
//   settings_view_draw.cpp    build: backdrop, content items and targets, header
//   settings_view_input.cpp   events and activation routed to the pages
//   main_page_layout.cpp      page 0's sections, rows and controls
//   main_page_input.cpp       page 0's activation, menus, fields and the slider drag
//   origin_page_layout.cpp    the origin section of page 0 and page 3, the comparison kept
//   origin_page_diff.cpp      page 3's diff, side by side or inline
//   origin_page_input.cpp     drawing and activating the origin targets
//   packs_page_layout.cpp     page 1, the library's packs, and page 2, one pack
//   packs_page_input.cpp      drawing and activating the pack targets, linking, downloads, sound previews
//   credits_section.cpp       the Credits section of page 0 and page 6, the CREDITS.txt preview
//   art_section.cpp           the Art section of page 0
//   art_page.cpp              page 7: style tiles, their covers, the plan and the change
//   mechanics_page_layout.cpp page 4, the library's mechanics with the filter and the search
//   mechanic_page_layout.cpp  page 5, one mechanic: status, add and remove, needs, tabs, offers
//   code_panel.cpp            the numbered, coloured code panels of page 5
//   mechanics_page_input.cpp  drawing and activating the mechanics targets; adding and removing
//   note_bar.cpp              the note bar with its Undo button
//   mechanics_section.cpp     page 0's mechanics section: tune rows, their drag, steps and switches
//   mechanic_demo.cpp         page 5's demo: a second, muted game with scripted input
//   mechanic_demo_area.cpp    the demo's area and settings on page 5, and their targets
//   settings_view_calls.cpp   the view factory and the project services' hooks
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "editor/kit/kit_painter.h"
#include "editor/kit/view.h"
#include "editor/settings/mechanic_add.h"
#include "editor/settings/origin.h"
#include "editor/settings/project_settings_doc.h"
#include "editor/settings/tunes.h"
#include "editor/settings/view/demo_inputs.h"

namespace tvu::settings {

// The project's settings file.
inline constexpr std::string_view kSettingsFile = "settings.tavloproj";
// The art style "Generated", by its index.
inline constexpr uint32_t kGeneratedStyle = 1;

// Pages of the view.
enum Page : uint8_t {
  kPageMain = 0,
  kPagePacks = 1,
  kPagePack = 2,
  kPageOrigin = 3,
  kPageMechanics = 4,
  kPageMechanic = 5,
  kPageCredits = 6,
  kPageArt = 7,
};
inline constexpr uint32_t kPageCount = 8;

// What a page draws besides its targets.
enum ItemKind : uint8_t {
  kItemHeading = 0,
  kItemLine = 1,  // flag 1: faded
  kItemSmall = 2,  // flag 1: success colour
  kItemValue = 3,  // code type when it has a bottom
  kItemRule = 4,
  kItemCard = 5,
  kItemPicture = 6,
  kItemBody = 7,
  kItemBold = 8,
  kItemTint = 9,
  kItemCodeColour = 10,
  kItemChip = 11,
  kItemDanger = 12,
  kItemToken = 13,
  kItemIcon = 14,
};

struct PageItem {
  uint8_t kind = 0;
  float left = 0;
  float top = 0;
  float right = 0;
  float bottom = 0;  // view coordinates before scrolling; 0: a one-line item at `top`
  std::string text;
  uint8_t flag = 0;
  uint32_t value = 0;
};

// The number a target's activation dispatches on (its first data word).
enum ViewType : uint32_t {
  kTypeDone = 1,
  kTypeText = 2,  // index 0 name, 1 creator, 2 width, 3 height
  kTypeEntry = 3,
  kTypeResolution = 4,
  kTypeEffects = 5,
  kTypeEffect = 6,
  kTypeIntensity = 7,
  kTypePalette = 8,
  kTypeRemovePack = 9,
  kTypeAddPacks = 10,
  kTypeBack = 11,
  kTypeOrigin = 19,      // the main page's "What I Changed"
  kTypeOriginFile = 20,  // index: the row's place in the list
  kTypeOriginMode = 21,  // index 0 side by side, 1 inline
  kTypeOriginMore = 22,
  kTypePackRow = 12,       // index: the pack's place in the library
  kTypePackToggle = 13,    // Add or Remove
  kTypePackSource = 14,
  kTypePackPlay = 15,      // index: the asset's place in the pack
  kTypePackFile = 16,
  kTypePackDownload = 17,  // Download or Try Again
  kTypePackCredit = 18,    // Copy the Credit
  kTypeMechanicUnlink = 23,   // index: the mechanic link's place in the settings
  kTypeAddMechanics = 24,
  kTypeMechanicCard = 25,     // index: the mechanic's place in the library
  kTypeMechanicAdd = 26,      // page 4: index as the card's; page 5: 0
  kTypeMechanicFilter = 27,   // index: the filter number
  kTypeMechanicSearch = 28,
  kTypeMechanicOpen = 29,
  kTypeMechanicRemove = 30,
  kTypeMechanicTab = 31,      // index: the tab
  kTypeMechanicCopy = 32,
  kTypeDemoSetting = 33,     // index: the mechanic's setting
  kTypeDemoRestart = 34,
  kTypeRefusalOk = 35,
  kTypeRemoveChoice = 36,     // index 0 cancel, 1 only this one, 2 with what needs it
  kTypeNoteUndo = 37,
  kTypeDemo = 38,
  kTypeTuneSlider = 39,   // index: the tune row
  kTypeTuneSwitch = 40,   // index: the tune row
  kTypeAutomatic = 41,    // index: the group
  kTypeResetTunes = 42,   // index: the group
  kTypeOpenTuneFile = 43, // index: the group
  kTypeThanks = 44,
  kTypeCreditsPreview = 45,
  kTypeArtChange = 46,
  kTypeArtStyle = 47,  // index: the style
  kTypeArtAnother = 48,
  kTypeArtCancel = 49,
  kTypeArtApply = 50,
};

// Target layers: page content scrolls, the header does not.
enum TargetLayer : uint32_t { kLayerContent = 2, kLayerHeader = 3 };

// Undo step kinds.
enum StepKind : uint8_t { kStepDocument = 1, kStepFiles = 2 };

// Picture ids from here up name the view's own pictures; below, the pack library's.
inline constexpr uint32_t kOwnPictures = 0xA70000;

// Actions the host drains.
inline constexpr int32_t kActionClose = 1;

// Which host menu is open.
enum OpenMenu : uint8_t { kMenuNone = 0, kMenuEntry = 1, kMenuResolution = 2, kMenuPalette = 3 };

// Which host text field is open.
enum EditingField : uint8_t { kFieldName = 0, kFieldCreator = 1, kFieldWidth = 2, kFieldHeight = 3, kFieldSearch = 4,
                                     kFieldThanks = 5 };

// Open requests to the host.
inline constexpr uint32_t kOpenProjectFile = 4;
inline constexpr uint32_t kOpenAddress = 5;
inline constexpr uint32_t kOpenCopyText = 7;
inline constexpr uint32_t kOpenDownload = 12;

// One picture the view makes itself and hands the host by id.
struct OwnPicture {
  uint32_t generation = 0;
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBBAA, rows top to bottom
};

// What the Credits section shows, kept while the files it was read from stay as they were.
struct CreditsShown {
  uint64_t key = 0;  // 0: never read
  std::vector<std::string> packRows;     // title, then "by …"; two entries a row
  struct FileRow {
    std::string name;
    std::string subtitle;
    std::string detail;
    bool changed = false;
  };
  std::vector<FileRow> fileRows;
  std::string thanks;
};

// Frees a demo's game session, which the view owns.
struct DemoDelete {
  void operator()(game::Session* session) const;
};

class ProjectSettingsView : public View {
 public:
  explicit ProjectSettingsView(uint8_t startOn);
  ~ProjectSettingsView() override;

  // Another pane asks the next view made to open on "credits" or on "pack:" and
  // a pack id; the request lives for the process and the next view takes it.
  static void openNextOn(std::string_view text);
  // The request no view has taken yet.
  static const std::string& nextOn();

  void layout() override;
  void build(double now) override;
  bool wantsFrame() override;
  bool event(const TVUEvent& e) override;
  bool activate(const Target& target, uint32_t how) override;
  void menuChosen(uint32_t item) override;
  void fieldEnded(const char* text, uint32_t how) override;
  void fieldTyped(const char* text, uint32_t how) override;
  const char* accessName() const override;
  const TVUPixels* pixels(uint32_t id) override;
  void attachGame(game::Session* attached) override;
  game::Session* game() override { return session; }
  game::Session* drawnGame() const override;

  // ---- the frame ----
  void goTo(uint8_t to, std::string_view id);
  void back();
  std::string backWords() const;
  std::string pageTitle() const;
  void edited();
  bool journalMoved() const;
  // Brings the document up to the project's settings file: the journal's
  // settings edits, then whatever other writers stored since (takeOtherWrites).
  void followJournal();
  bool commit(const Op& op);
  bool canUndoStep(bool redo) const;
  bool undo(bool redo);
  // A target of the given kit role, view type and index; returns its index.
  int32_t add(uint32_t role, uint32_t type, uint32_t index, const char* id, const char* label, float left,
              float top, float right, float bottom, uint32_t flags, uint32_t layer);
  uint64_t layoutKey() const;
  bool playingHere() const;
  // The stored settings text as the view's base from now on.
  void followFile();
  // A settings file rewritten by another writer (the file set's ids, another
  // program in a folder project) is taken in, the view's own edits kept on it.
  void takeOtherWrites();
  // The host's settings text; false when it is not a settings object.
  bool load(const char* text, uint64_t length);
  void showMechanic(std::string_view id);
  // The document cannot be trusted to replace the stored file: its last load
  // failed on text that was there.
  bool unreadable() const { return unreadableText; }
  // The host holds its copy of the settings back.
  bool busy() const { return draggedEffect != -1 || unreadableText; }
  uint32_t voiceNumber();
  kit::Density density() const { return touch ? kit::Density::Touch : kit::Density::Regular; }

  // The colour of a tint kind (item kind 9): the diff bands of the origin page.
  uint32_t tintColor(uint32_t tint) const;

  // ---- the main page ----
  std::string sizeWords() const;
  void sliderTrack(const Target& target, float* start, float* end) const;
  void sliderAt(const Target& target, float x);
  void endDrag(bool keep);

  // ---- state of the frame ----
  uint8_t page = kPageMain;
  uint8_t startPage = kPageMain;
  std::string packId;
  std::string mechanicId;
  ProjectSettingsDoc doc;
  std::string projectName;
  game::Session* session = nullptr;
  uint64_t journalPosition = 0;
  std::vector<uint8_t> undoKinds;
  std::vector<uint8_t> redoKinds;
  std::deque<int32_t> actions;
  std::array<float, kPageCount> pageScroll{};
  std::vector<PageItem> items;
  uint64_t laidOutKey = 0;
  bool cardMode = false;
  float card[4] = {};  // left, top, right, bottom
  float headerBottom = 0;
  float columnLeft = 0;
  float columnRight = 0;
  uint32_t previewPlay = 0;  // the pack sound preview's play id; 0 none
  std::string previewSound;
  bool scrollToCredits = false;
  std::string noteText;
  bool noteUndoable = false;
  std::string noteUndo;  // the Undo button's spoken label
  bool unreadableText = false;
  // The stored settings text the document last caught up with, and the
  // document that text makes with the journal's settings edits since: what
  // the view's own edits are told apart from.
  std::string followedText;
  ProjectSettingsDoc followed;

  // ---- state of the main page ----
  uint8_t openMenu = kMenuNone;
  uint8_t editingField = kFieldName;
  bool customSize = false;
  int32_t draggedEffect = -1;
  double dragStart = 0;
  uint32_t dragTarget = 0;  // the dragged slider's target id; 0 none
  // The names the entry-script menu showed, item n at n - 1.
  std::vector<std::string> menuNames;

  // ---- the Asset Packs pages ----
  float layoutPacks(const kit::Painter& p, float left, float right, float top);
  float layoutPack(const kit::Painter& p, float left, float right, float top);
  void drawPackTarget(const kit::Painter& p, const Target& target);
  bool activatePacks(const Target& target, uint32_t how);
  bool togglePack(std::string_view id);
  bool downloadPack(std::string_view id);
  void playSound(std::string_view pack, std::string_view file);
  // The assets of the pack page 2 shows.
  uint32_t packAssetCount() const;
  std::string shownAssetName(uint32_t index) const;

  // ---- the Mechanics pages ----
  std::string mechanicTitleOf(std::string_view id) const;
  void openMechanic(std::string_view id);
  bool addMechanic(std::string_view id);
  void askRemove(std::string_view id);
  bool removeMechanic(std::string_view id, bool withDependents);
  float layoutMechanics(const kit::Painter& p, float left, float right, float top);
  float layoutMechanic(const kit::Painter& p, float left, float right, float top);
  void drawMechanicTarget(const kit::Painter& p, const Target& target);
  bool activateMechanics(const Target& target, uint32_t how);
  // The plan of adding the mechanic, made again only when the files or the library moved.
  const mechanics::AddPlan& planFor(std::string_view id);
  // A numbered, coloured panel of the text's first `maxLines` lines; returns its bottom.
  float codePanel(const kit::Painter& p, const std::string& text, uint32_t maxLines, float left, float top,
                  float right);

  uint32_t filter = 0;  // 0 all, n the n-th category
  std::string search;
  uint8_t tab = 0;  // 0 How to Use, 1 Code, 2 Test Scene
  std::string refusal;
  bool confirmRemove = false;
  struct PlanCache {
    std::string id;
    uint32_t files = 0;
    uint32_t library = 0;
    uint32_t session = 0;
    bool made = false;
    mechanics::AddPlan plan;
  } planCache;

  // ---- the mechanics section of page 0 ----
  float layoutMechanicsSection(const kit::Painter& p, float left, float right, float top);
  double tuneValue(uint32_t row) const;
  void tuneAt(const Target& target, float x, double now);
  void tuneStep(uint32_t row, int direction);
  void tuneCommitted();
  // A press on a tune slider begins its drag; a release or cancel ends it.
  void tunePress(int32_t hit, float x, double now);
  void tuneRelease(bool commit);

  std::vector<mechanics::TuneGroup> groups;
  std::vector<std::pair<uint32_t, uint32_t>> rows;  // (group, tune) per tune row, in layout order
  mechanics::TuneDrag tuneDrag;
  uint32_t dragRow = 0;
  uint32_t tuneDragTarget = 0;  // the dragged slider's target id; 0 none

  // ---- the mechanic demo ----
  void startDemo();
  void stopDemo();
  void tickDemo(double now);
  void applyDemoInputs(uint32_t frame);
  bool demoEvent(const TVUEvent& e);
  std::string demoKeys() const;
  bool demoDraws();
  void mechanicSettingAt(const Target& target, float x);
  // The demo's area and its settings on page 5; returns the bottom.
  float layoutDemo(const kit::Painter& p, float left, float right, float top);
  float layoutDemoSettings(const kit::Painter& p, float left, float right, float top);
  // Where the frame's game placement puts the demo's picture; false when it shows none.
  bool placeDemo();
  void drawDemoTarget(const kit::Painter& p, const Target& target);
  bool activateDemo(const Target& target, uint32_t how);

  std::unique_ptr<game::Session, DemoDelete> demo;
  std::string demoMechanicId;
  std::vector<DemoInput> inputs;
  std::vector<std::string> keyNames;
  uint32_t frameLimit = 0;
  float demoRect[4] = {};  // left, top, right, bottom in page coordinates; all 0 when none
  double demoClock = 0;
  double startTime = -1;  // the wall clock of the demo's first tick; -1 before it
  uint32_t framesDone = 0;
  float mouseX = 0;
  float mouseY = 0;
  bool mouseLeft = false;
  std::vector<std::pair<float, float>> lastTouches;
  bool demoFocused = false;
  bool drawn = false;
  std::vector<double> wanted;   // the demo settings chosen on page 5
  std::vector<double> applied;  // the values last written into the demo
  int32_t settingDrag = -1;     // the demo setting being dragged
  uint32_t settingDragTarget = 0;

  // ---- the note bar ----
  // The bar's rectangle; false while there is no note.
  bool noteRect(float* left, float* top, float* right, float* bottom);
  void layoutNote();
  void drawNote(const kit::Painter& p);

  // ---- art and credits ----
  float layoutArtSection(const kit::Painter& p, float left, float top, float right, float valueLeft);
  float layoutCreditsSection(const kit::Painter& p, float left, float top, float right);
  float layoutArt(const kit::Painter& p, float left, float top, float right);
  float layoutCredits(const kit::Painter& p, float left, float top, float right);
  void drawArtTarget(const kit::Painter& p, const Target& target);
  void drawCreditsTarget(const kit::Painter& p, const Target& target);
  bool activateArt(const Target& target);
  bool activateCredits(const Target& target);
  void openArt();
  bool changeArt();
  // The credits section's rows, read again only when a file they come from changed.
  const CreditsShown& creditsShown();
  // A picture of the view's own list; returns its id.
  uint32_t ownPicture(std::vector<uint32_t> pixels, int32_t width, int32_t height);

  uint8_t artStyle = 0;
  uint32_t artSeed = 0;
  uint64_t artKey = 0;  // of the style, seed and files the art page's pictures were made for
  uint32_t artPictureCount = 0;  // pictures the art page laid out so far in this layout
  std::vector<OwnPicture> pictures;
  CreditsShown credits;
  float creditsTop = -1;  // the Credits heading in the last layout of page 0

  // ---- the origin ----
  // The project against its origin, computed again only when the settings, the
  // files or the game changed.
  const origin::Changes& changes();
  std::string originSummary();
  float layoutOriginSection(float left, float top, float right);
  float layoutOrigin(float left, float top, float right);
  void drawOriginTarget(const kit::Painter& p, const Target& target);
  bool activateOrigin(const Target& target);
  // The script whose lines page 3 compares; null when none may be shown.
  const origin::Change* shownScript();
  // Text wrapped into items and read out as one; returns the bottom.
  float wrapped(const kit::Painter& p, uint8_t kind, kit::Type type, const char* text, const char* id, float left,
                float y, float right, uint32_t maxLines);
  float originLines(const kit::Painter& p, float left, float y, float right);
  // The mode control, the diff and the footnote; returns the bottom.
  float layoutOriginDiff(const kit::Painter& p, const origin::Change& shown, float left, float top, float right);

  origin::Origin originRecord;
  origin::Changes originChanges;
  uint64_t changesKey = 0;          // of the inputs `originChanges` came from; 0 never computed
  origin::HashCache originHashes;   // per-file hashes, so an untracked write hashes nothing again
  std::string shownFile;            // the script chosen in the file list
  bool modeChosen = false;          // the person picked a diff mode
  bool inlineChosen = false;        // and it was inline
  bool showAllUnchanged = false;    // the person asked for every unchanged file

 private:
  float layoutMain(const kit::Painter& p, float top);
  bool activateMain(const Target& target, uint32_t how);
  void putItem(uint8_t kind, float left, float top, float right, float bottom, std::string text, uint8_t flag = 0,
               uint32_t value = 0);
  void drawBackdrop();
  void drawContent();
  void drawHeader();
  void drawItems(const kit::Painter& p);
  void drawTarget(const kit::Painter& p, const Target& t);
  void effectPress(int32_t hit, float x);
  TVUPixels shown{};
};

// Hands kinds 41, 42 and 44 to the view factory and the view to the project
// services (undo, loading, the host's settings calls). Main thread only.
void registerSettingsViews();

}  // namespace tvu::settings
