// tvu::home::HomeView: the home screen (view kind 50) and the save-only pane the
// host shows as a sheet (view kind 51). It owns the home model, which sheet is
// open over the page, the starters strip's scroll, the converted-project
// notice, the What's New panel and the queue of actions the host drains.
// Main thread only.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "editor/chrome/whats_new.h"
#include "editor/home/basics/home_model.h"
#include "editor/home/basics/setup.h"
#include "editor/kit/view.h"

namespace tvu::home {

// Sheets that open over the page.
enum Sheet : uint8_t {
  kSheetNone = 0,
  kSheetSetup = 1,
  kSheetBrowser = 2,
  kSheetCantOpen = 3,
  kSheetReplace = 4,
  kSheetSave = 5,
};

// Project flag bits the view reads beyond the model's.
inline constexpr uint32_t kItemMissing = 4;
inline constexpr uint32_t kItemReplaced = 32;
inline constexpr uint32_t kItemCantOpenHere = 256;

class HomeView : public View {
 public:
  // Sizes that depend on the density.
  struct Metrics {
    float margin, top, headerHeight, cardWidth, gap, bandGap, bandHeader, titleLine, captionLine, sheetInset;
  };
  // One recorded drawing item, replayed into its layer by the drawing.
  struct Mark {
    uint8_t kind = 0;  // 0 filled rectangle, 1 outline, 2 text, 3 kit icon, 4 line, 5 picture
    uint8_t layer = 1;
    uint8_t icon = 0;
    uint32_t Theme::* color = nullptr;  // a colour token, or null for the literal colour in `data`
    float alpha = 1;
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    float radius = 0;
    kit::Type style{};
    uint32_t data = 0;
    std::string text;
  };
  struct Card {
    uint32_t target = 0;
    uint8_t kind = 0;  // 0 project, 1 game, 3 setup starter, 4 snippet group, 5 band starter
    std::string title;
    std::string caption;
    uint32_t cover = 0;
    uint32_t flags = 0;
    float coverHeight = 0;
    uint8_t wrapCaption = 0;
    uint8_t withLike = 0;
    float sideWidth = 0;
    uint32_t sideLines = 0;
  };

  struct Action {
    uint32_t kind = 0;
    uint32_t value = 0;
    std::string name;
    std::string text;
  };

  explicit HomeView(bool saveOnly);
  ~HomeView() override;

  float sheetHeight() override;
  void layout() override;
  bool wantsFrame() override { return model.generation != laidOutGeneration; }
  void revealTarget(const Target& target) override { revealInStrip(target.id); }
  void build(double now) override;
  bool event(const TVUEvent& ev) override;
  bool activate(const Target& target, uint32_t how) override;
  void menuChosen(uint32_t id) override;
  void fieldEnded(const char* text, uint32_t how) override;
  const char* accessName() const override;
  const TVUPixels* pixels(uint32_t id) override;

  // ---- sheets and actions ----
  void openSheet(uint8_t n);
  void closeSheet();
  // The host's close request: the save-only pane asks to be taken away instead.
  void dismissSheet();
  void queue(uint32_t kind, uint32_t value, const std::string& name, const std::string& text);
  bool nextAction(TVUHomeAction* out);

  // ---- flows ----
  void newProject();
  void chooseStarter(const Item& item);
  void create(uint32_t value, const Item& item, const std::string& text);
  void arrive(uint32_t value, const char* name, const char* opening);
  void openItem(uint32_t section, size_t index);
  void setQuery(const char* text);
  void beginSave(const char* name, const char* place);
  void showWhatsNew(bool atLaunch);
  // The setup sheet's Create: remembers the starter and asks for the project.
  void createFromSetup();

  // ---- input ----
  void projectMenu(const Item& item, float x, float y);
  // The URL a pressed documentation link of What's New opens ("docs/page#anchor").
  static std::string docsUrl(const std::string& link);
  // Relayout: a new layout and a new frame.
  void relayout() { markLayout(); }

  // ---- layout ----
  Metrics metrics() const;
  bool gamesGrid() const;
  bool startersGrid() const;
  float stripMax() const;
  float stripPitch() const;
  void stepStrip(int32_t direction);
  void scrollStrip(float offset);
  void revealInStrip(uint32_t targetId);
  uint32_t starterCover(const Item& item);
  // The open sheet's container target, or -1.
  int32_t sheetContainer() const;
  uint32_t artCover(const Starter& starter, uint32_t style, const std::string& palette, uint32_t seed);

  // ---- helpers of the layout ----
  std::string starterTitle(const Item& item) const;
  int32_t starterFor(const std::string& gameId) const;
  std::vector<size_t> homeStarters() const;
  std::string convertedWords() const;

  bool saveOnly = false;
  Model model;
  uint32_t platformKind = kPlatformMac;  // TVUPlatformKind: the wording and which alerts apply
  bool storageLine = false;
  uint32_t convertedKind = 2;
  std::string convertedPath;
  std::string convertedMade;
  std::string convertedFrom;
  news::WhatsNew whatsNew;
  uint8_t sheet = kSheetNone;
  uint8_t focusedSheet = 0;
  float pageScroll = 0;
  uint32_t browserList = 1;
  int32_t browserGroup = -1;
  std::string query;
  float stripOffset = 0;
  std::array<float, 4> stripRect{};
  bool stripLatched = false;
  Setup setup;
  std::string alertItem;
  uint32_t alertFlags = 0;
  Action pendingAction;
  std::string pendingOpening;
  std::string saveName;
  std::string savePlace;
  bool folderOffered = false;
  bool saveAsFolder = false;
  uint32_t editing = 0;
  std::string renaming;
  std::string menuItem;
  std::deque<Action> actions;
  Action current;
  TVUPixels pictureOut{};
  std::map<std::string, uint32_t> artCovers;
  std::vector<Card> cards;
  std::vector<Mark> marks;
  std::array<float, 4> sheetRect{};
  std::array<float, 4> listRect{};
  uint32_t layoutCount = 0;
  uint32_t laidOutGeneration = 0;
  bool headerIcons = true;

 // ---- drawing ----
  void drawLayer(CommandBuffer& buffer, uint32_t layer);
  void drawControl(const kit::Painter& p, const Target& target);
  void drawCard(const kit::Painter& p, const Target& target);
  static uint32_t initialsInk(const Theme& theme);
  // The panel's frame (body false) or its scrolling body, with the states of its controls' targets.
  void drawWhatsNew(CommandBuffer& buffer, bool body);

 private:
  int32_t control(int32_t parent, uint32_t layer, uint32_t role, uint32_t type, uint32_t value, const std::string& name,
                  const std::string& label, float x0, float y0, float x1, float y1, bool scrolls, uint32_t state,
                  uint32_t actions);
  void words(uint32_t layer, float x, float y, kit::Type type, uint32_t flags, const std::string& text, uint32_t Theme::* color,
             float rightEdge, float alpha);
  void rect(uint32_t layer, float x0, float y0, float x1, float y1, float radius, uint32_t Theme::* color, float alpha,
            bool outline);
  float para(const kit::Painter& p, uint32_t layer, float x, float y, float width, kit::Type type,
             const std::string& text, uint32_t Theme::* color, uint32_t* lines);
  void layoutPage(const kit::Painter& p);
  float layoutHeader(const kit::Painter& p);
  float layoutBanner(const kit::Painter& p, float y, bool storage);
  // The title row of a band: its target index; *y advances when the link takes a row of its own.
  int32_t layoutBand(const kit::Painter& p, float y, uint32_t band, const std::string& name, const std::string& title,
                     const std::string& subtitle, const std::string& more, uint32_t moreValue, float* rowTop);
  float layoutStarters(const kit::Painter& p, float y);
  float layoutCard(const kit::Painter& p, uint8_t cardKind, uint32_t band, uint32_t index, uint32_t layer, bool scrolls,
                   float x, float y, float width, const std::string& title, const std::string& caption,
                   uint32_t cover, uint32_t flags, const std::string& name, int32_t parent, float sideWidth);
  // ---- sheets ----
  // The frame of a sheet centred across the view, built at the top and placed later: the body's top.
  float sheetFrame(const kit::Painter& p, const std::string& title, bool withClose, int32_t* container, float sheetWidth);
  float labelBlock(const kit::Painter& p, const std::string& label, const char* paragraph, float x, float y,
                   float blockWidth);
  void placeSheet(uint32_t firstTarget, size_t firstMark, int32_t container, bool browser, float sheetHeight);
  // Right to left from the sheet's inner right edge: the control height.
  float footButtons(const kit::Painter& p, float y, const uint32_t* types, const std::string* labels,
                    const kit::ButtonKind* kinds, uint32_t count);
  void layoutSetup(const kit::Painter& p);
  float layoutSetupDetail(const kit::Painter& p, int32_t container, float x0, float x1, float y);
  float layoutSetupArt(const kit::Painter& p, int32_t container, float x0, float x1, float y);
  float layoutSetupLook(const kit::Painter& p, int32_t container, float x0, float x1, float y);
  float layoutSetupInclude(const kit::Painter& p, int32_t container, float x0, float x1, float y);
  void layoutBrowser(const kit::Painter& p);
  // One heading's items (or the whole list) from *y; the number laid out.
  uint32_t layoutBrowserItems(const kit::Painter& p, const char* heading, int32_t group, int32_t list, float* y,
                              uint32_t columns, float cardW);
  void layoutAlert(const kit::Painter& p);
  void layoutSave(const kit::Painter& p);
  // The setup style shown as current: the index of its key, 0 for none.
  uint32_t currentStyle() const;
  int32_t effectivePreset() const;
  // ---- input ----
  void requestTextField(const Target& target);
  void startRename(const std::string& id);
  void screenMenu(const Target& target);
  void paletteMenu(const Target& target);
  bool pressType(uint32_t type);
  void pressWhatsNew(uint32_t value);
  void drawSheetControl(const kit::Painter& p, const Target& target);
  // Forgets the hovered, pressed and focused targets.
  void resetInteraction();
  // Releases covers nothing refers to any more.
  void releaseUnusedCovers();
  void takeLaunchOffer();
  // The panel's place and its controls' targets, on the home page with no sheet open.
  void layoutWhatsNew(const kit::Painter& p);
  // The panel's two layers, keyed on top of the base key of every layer.
  void buildWhatsNew(uint64_t base);
};

}  // namespace tvu::home
