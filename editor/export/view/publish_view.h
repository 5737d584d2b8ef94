// tvu::PublishView, the publish sheet (view kind 83): three ways to share a
// game (a page on the public page site for people with an account, a 7-day
// play link, and the two exports that need no account) and, once signed in,
// the publish form, the page card, the unpublish confirmation and the
// taken-down card. It reads the account, the age gate and the publish state,
// and asks the host for everything outside the core through open requests of
// kind 17. This build offers no account and publishes nothing, so the project
// record is always empty and the sheet shows its signed-out layout, or its
// younger layout when the age gate judges the person younger; nothing opens it
// but tests and tavlo-view.
//
// Which file holds what:
//   publish_view.cpp         state: refresh, the mode, presses, fields, keys
//   publish_words.cpp        the word helpers (errors, reasons, addresses, dates)
//   publish_layout.cpp       the shared row builders and the signed-out and younger layouts
//   publish_signed_in.cpp    the form, page card, confirmation and taken-down layouts
//   publish_draw.cpp         build: the one retained layer
//   export_view_calls.cpp    registration and the C calls
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editor/export/publish.h"
#include "editor/kit/kit_painter.h"
#include "editor/kit/view.h"

struct TVUGame;

namespace tvu {

namespace publish::testing {
struct Seam;
}

class PublishView : public View {
 public:
  enum Mode : uint32_t {
    kModeSignedOut = 0,
    kModeYounger = 1,
    kModeForm = 2,
    kModePage = 3,
    kModeConfirm = 4,
    kModeTakenDown = 5,
  };
  // What activating a target does (its first data word); a segment's index is the second.
  enum Action : uint32_t {
    kSignIn = 1,
    kLink = 2,
    kExportWeb = 3,
    kExportProject = 4,
    kDone = 5,
    kLinkCopy = 6,
    kLinkOpen = 7,
    kFieldTitle = 8,
    kFieldDescription = 9,
    kFieldAuthor = 10,
    kCover = 11,
    kWho = 12,
    kShowCode = 13,
    kAllowOpen = 14,
    kPrivate = 15,
    kGo = 16,
    kCopyLink = 17,
    kOpenPage = 18,
    kEdit = 19,
    kUnpublish = 20,
    kRepublish = 21,
    kReview = 22,
    kConfirm = 23,
  };
  // Link states as the publish state reports them; 1 is shown like 0.
  enum LinkState : int32_t { kLinkNone = 0, kLinkMaking = 2, kLinkLive = 3, kLinkEnded = 4, kLinkFailed = 5 };
  enum ItemKind : uint8_t {
    kItemText = 0,
    kItemButton = 1,
    kItemField = 2,     // a text field box, its target's value shown
    kItemBox = 3,       // an address in a framed box
    kItemSwitch = 4,    // a switch at x, y
    kItemSegments = 5,  // count segments from the target `target`; chosen selected
    kItemLine = 6,      // a divider from x to x1 at y
    kItemBadge = 7,     // a framed tag
  };
  enum Ink : uint8_t { kInkText = 0, kInkSecondary = 1, kInkError = 2, kInkWarning = 3 };

  // Every host request of the sheet is an open request of this kind.
  static constexpr uint32_t kHostRequest = 17;
  // A target whose work is under way (beside the disabled flag).
  static constexpr uint32_t kTargetWorking = 0x100;
  // The description keeps this many characters.
  static constexpr uint32_t kDescriptionLimit = 200;
  // A page card lists this many changes, then how many more.
  static constexpr uint32_t kChangesShown = 6;

  struct Item {
    uint8_t kind = kItemText;
    uint8_t role = 0;  // a text's or badge's kit TypeRole; a button's kit ButtonKind
    uint8_t ink = kInkText;
    uint8_t on = 0;  // a switch's state
    float x = 0;     // a text's start and baseline; a box's, line's or badge's rectangle
    float y = 0;
    float x1 = 0;
    float y1 = 0;
    std::string text;
    std::string placeholder;  // a field's
    int32_t target = -1;
    uint32_t count = 0;   // segments: how many
    int32_t chosen = -1;  // segments: the selected one
  };

  PublishView();
  ~PublishView() override;

  // ---- word helpers (localised) ----
  static std::string errorWords(std::string_view code);
  static std::string reasonWords(std::string_view code);
  static std::string reviewSaid(const publish::Page& page);
  static std::string reviewFailedWords(const publish::Page& page);
  // The review button's label, or "" when it has none.
  static std::string reviewButton(const publish::Page& page);
  static std::string dayOf(const std::string& isoTime);
  static std::string shownAddress(std::string_view url);
  static std::string addressBefore(std::string_view title);
  // Characters as the description counter counts them: UTF-8 lead bytes and ASCII bytes.
  static uint32_t characterCount(std::string_view text);
  // The text cut after `limit` characters, never inside one.
  static std::string cutToCharacters(std::string_view text, uint32_t limit);
  static uint32_t titleLines(const kit::Painter& p, kit::Type type, const std::string& title, float width);
  std::string lead() const;
  std::string footer() const;
  publish::Details detailsNow() const;

  // ---- View ----
  float sheetHeight() override {
    ensureLayout();
    return sheet[3] - sheet[1];
  }
  void layout() override;
  void build(double now) override;
  bool wantsFrame() override;
  bool event(const TVUEvent& ev) override;
  bool activate(const Target& target, uint32_t how) override;
  void fieldEnded(const char* text, uint32_t how) override;
  void fieldTyped(const char* text, uint32_t length) override;
  const char* accessName() const override { return title.c_str(); }
  void prefsChanged() override {}

  // ---- the host's calls ----
  void setGame(const char* name);
  void setProject(TVUGame* game);
  void refresh();

  bool hasPage() const { return record.listed; }
  bool working() const { return record.busy || sent; }
  // The error the signed-in layouts show: the record's, else the publish state's.
  std::string errorNow() const;
  kit::Density density() const { return touch ? kit::Density::Touch : kit::Density::Regular; }

  std::string gameName;
  std::string title;
  std::string note;
  bool younger = false;
  unsigned seenAccount = 0;
  uint32_t seenPublish = 0;
  unsigned seenAge = 0;
  bool projectRead = false;
  TVUGame* game = nullptr;
  publish::Project record;
  int32_t linkState = kLinkNone;
  publish::Link link;
  uint32_t mode = kModeSignedOut;
  std::string formTitle;
  std::string formDescription;
  std::string formAuthor;
  bool anyoneWithLink = true;
  bool showCode = true;
  bool allowOpen = true;
  bool formFilled = false;
  bool editing = false;
  bool sent = false;
  bool confirming = false;
  bool copied = false;
  bool hasCover = false;
  bool authorNeeded = false;
  uint32_t openField = 0;  // the action (8, 9 or 10) of the field the host shows, 0 when none

  // Layout results kept for drawing.
  float sheet[4] = {};  // left, top, right, bottom
  bool twoColumns = false;
  uint32_t layoutCount = 0;  // advanced by every layout, so the layer is drawn again
  std::vector<Item> items;

 private:
  friend struct publish::testing::Seam;

  void readProject();
  void chooseMode();
  void fillForm();
  void openTextField(uint32_t action);
  void ask(const char* name, const char* text = nullptr);
  std::string& fieldText(uint32_t action);

  // Row builders (publish_layout.cpp): each returns the height it took.
  float text(const kit::Painter& p, kit::TypeRole role, uint8_t ink, const std::string& words, float left,
             float right, float top, bool centred = false);
  float textRow(const kit::Painter& p, const char* id, uint32_t role, kit::TypeRole type, uint8_t ink,
                const std::string& words, float left, float right, float top);
  int32_t addTarget(uint32_t role, const char* id, const std::string& label, float x0, float y0, float x1, float y1,
                    uint32_t action, uint32_t tag = 0, uint32_t flags = 0);
  float button(const kit::Painter& p, const char* id, const std::string& label, uint32_t action,
               kit::ButtonKind kind, float x0, float x1, float top, float height, uint32_t flags = 0);
  float labelWidth(const kit::Painter& p, kit::ButtonKind kind, const std::string& label) const;
  // A framed box showing an address, one target of the role labelled "Address" or `label`.
  float addressBox(const kit::Painter& p, const char* id, uint32_t targetRole, const std::string& label,
                   const std::string& address, float left, float right, float top);
  void divider(float left, float right, float y);
  float lineHeight(const kit::Painter& p, kit::TypeRole role) const;
  // The error row: "publish.limit" for a limit, "publish.error" for the rest; 0 when the words are empty.
  float errorRow(const kit::Painter& p, const std::string& code, float left, float right, float top);

  float layoutSignedOut(const kit::Painter& p, float left, float right);
  float layoutForm(const kit::Painter& p, float left, float right, bool wide);
  float layoutPageCard(const kit::Painter& p, float left, float right);
  float layoutConfirm(const kit::Painter& p, float left, float right);
  float layoutTakenDown(const kit::Painter& p, float left, float right);
  float layoutTitle(const kit::Painter& p, float left, float right, float gapBelow);
  // Lays one mode out at a sheet width and returns its height.
  float layoutAt(const kit::Painter& p, float sheetWidth, bool wide);

  // A test's project record and link, read in place of the publish state's.
  std::optional<publish::Project> injectedRecord;
  std::optional<publish::Link> injectedLink;
  int32_t injectedLinkState = kLinkNone;
  int32_t sheetTarget = -1;
};

}  // namespace tvu
