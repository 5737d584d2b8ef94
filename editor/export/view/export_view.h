// tvu::ExportView, the export sheet (view kind 60): the person chooses a web
// build, a Windows build or an instant share, starts the work and sees its
// progress and result, with what can be done with it (show the written file;
// copy, open or share the link). The sheet does no work itself: each button
// asks the host through an open request of kind 2, and the host, which runs
// the exporter and the share upload, reports the state back. A second layout,
// the download sheet, serves hosts that deliver exports as browser downloads.
//
// Which file holds what:
//   export_view.cpp        state, words, presses and keys
//   export_layout.cpp      both layouts into targets and draw items
//   export_draw.cpp        build: the one retained layer
//   export_view_calls.cpp  the view's registration and its C calls
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/kit/kit_painter.h"
#include "editor/kit/view.h"

namespace tvu {

class ExportView : public View {
 public:
  // The chosen target; the project is offered by the download sheet only.
  enum Kind : uint32_t { kWeb = 0, kWindows = 1, kShare = 2, kProject = 3 };
  enum State : uint32_t { kIdle = 0, kBuilding = 1, kReady = 2, kFailed = 3, kUploading = 4, kShared = 5 };
  // What activating a target does (its first data word); a mode's number is the second.
  enum Type : uint32_t {
    kTypeMode = 1,
    kTypeAction = 2,
    kTypeReveal = 4,
    kTypeDone = 5,
    kTypeCopyLink = 6,
    kTypeOpenLink = 7,
    kTypeShareLink = 8,
    kTypeRow = 9,
    kTypeShareInstead = 10,
  };
  // What a draw item is.
  enum ItemKind : uint8_t { kItemText = 0, kItemButton = 1, kItemSegments = 2, kItemBox = 3, kItemIcon = 4 };
  // A text item's ink.
  enum Ink : uint8_t { kInkText = 0, kInkSecondary = 1, kInkError = 2 };
  // The open request's kind for every host request of the sheet.
  static constexpr uint32_t kHostRequest = 2;
  static constexpr uint32_t kNotListed = 0xFFFFFFFFu;

  struct Item {
    uint8_t kind = kItemText;
    uint8_t role = 0;  // a text's kit TypeRole; a button's kit ButtonKind; an icon's kit Icon
    uint8_t ink = kInkText;
    uint8_t centred = 0;
    float x = 0;  // a text's start (its centre when centred) and baseline; a box's or icon's rectangle
    float y = 0;
    float x1 = 0;
    float y1 = 0;
    std::string text;
    int32_t target = -1;  // a button's target; the first segment's for segments
    uint32_t count = 0;   // segments: how many
    int32_t chosen = -1;  // segments: the selected one
  };

  ~ExportView() override;

  // The host sizes its sheet window before the first frame: the card is laid out first.
  float sheetHeight() override {
    ensureLayout();
    return sheet[3] - sheet[1];
  }
  void layout() override;
  void build(double now) override;
  bool event(const TVUEvent& ev) override;
  bool activate(const Target& target, uint32_t how) override;
  const char* accessName() const override;
  void prefsChanged() override {}

  void setup(uint32_t chosen);
  void setShare(bool flag);
  void setDownload(bool flag, const char* name);
  void setState(uint32_t reported, const char* text);
  void setGame(const char* name);
  void setWarning(const char* text);
  // The download sheet's title and ready line.
  void refreshWords();
  // The modes offered, in order.
  std::vector<uint32_t> modeList() const;
  // A mode's index in modeList, or kNotListed.
  uint32_t position(uint32_t mode) const;
  bool busy() const { return state == kBuilding || state == kUploading; }
  // The title, the action button's label and the footer as the sheet shows them.
  std::string title() const;
  std::string actionLabel() const;
  std::string footer() const;

  kit::Density density() const { return touch ? kit::Density::Touch : kit::Density::Regular; }

  uint32_t kind = kWeb;
  bool shareOffered = false;
  bool copied = false;
  uint32_t state = kIdle;
  std::string message;  // the written file when ready, the error words when failed, the link when shared
  std::string warning;  // what the built game's code names that it lacks, shown once it is ready or shared
  bool download = false;
  std::string downloadName;
  std::string titleWords;
  std::string fileWords;
  std::string game;  // the game's name as the host gives it; no text of the sheet shows it

  // Layout results kept for drawing.
  float sheet[4] = {};  // the card: left, top, right, bottom
  std::vector<Item> items;

 private:
  void changed();
  void startWork();
  void ask(const char* what);
  float layoutSheet(const kit::Painter& p, float left, float right);
  float layoutDownload(const kit::Painter& p, float left, float right);
  float text(const kit::Painter& p, kit::TypeRole role, uint8_t ink, const std::string& words, float left,
             float right, float top, bool centred = false);
  int32_t addTarget(uint32_t role, const char* id, const std::string& label, float x0, float y0, float x1, float y1,
                    uint32_t type, uint32_t value = 0, uint32_t flags = 0);
  float buttonRow(const kit::Painter& p, float left, float right, float top, const char* const* ids,
                  const std::string* labels, const uint32_t* types, const kit::ButtonKind* kinds, uint32_t count,
                  bool equalWidths, uint32_t flags);
  int32_t sheetTarget = -1;
};

// Hands the export sheet (kind 60), the publish sheet (kind 83) and the sign-in sheet (kind 84) to the view
// factory. Calling it again changes nothing.
void registerExportViews();

}  // namespace tvu
