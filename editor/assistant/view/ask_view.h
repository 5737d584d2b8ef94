// tvu::mcp::AskView, the ask sheet (view kind 81): asks the person to let an
// AI app in, or to open a project for it, and keeps the answer until the host
// reads it. The host shows it in a sheet window of its own and decides what
// the answer means. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/kit/view.h"

namespace tvu::mcp {

class AskView : public View {
 public:
  enum ItemKind : uint8_t { kItemText = 0, kItemIcon = 1, kItemButton = 2 };
  enum Answer : int32_t { kNoAnswer = 0, kAllow = 1, kDeny = 2 };
  // Action words of the sheet's targets (a target's data[0]).
  enum Action : uint32_t { kActAllow = 1, kActDeny = 2, kActSession = 3 };

  struct Item {
    uint8_t kind = kItemText;
    uint8_t role = 0;  // the kit TypeRole of a text line, or the kit icon of an icon
    uint8_t ink = 0;   // 0 the theme's text, 1 its textSecondary
    float x = 0;       // a line's start and baseline; an icon's centre
    float y = 0;
    float size = 0;    // an icon's size; 0 for text
    std::string text;  // the line, or a button's label
    int32_t target = -1;  // a button's target index
    uint8_t buttonKind = 0;
  };

  ~AskView() override;

  // A null client counts as empty. Clears the project, the switch and the answer.
  void open(const char* client);
  // The open form: an empty or null project asks to open "?".
  void openProject(const char* client, const char* project);
  std::string title() const;
  // The answer, cleared by the read.
  int32_t takeAnswer();

  // The host sizes its sheet window before the first frame: the card is laid out first.
  float sheetHeight() override {
    ensureLayout();
    return sheetRect[3] - sheetRect[1];
  }
  void layout() override;
  void build(double now) override;
  bool event(const TVUEvent& ev) override;
  bool activate(const Target& target, uint32_t how) override;
  const char* accessName() const override;

  kit::Density density() const { return touch ? kit::Density::Touch : kit::Density::Regular; }

  std::string client;   // the asking client's id
  std::string project;  // the project it wants opened; empty when it asks to be let in
  bool forSession = false;
  int32_t answer = kNoAnswer;
  std::vector<Item> items;
  float sheetRect[4] = {};  // the card: left, top, right, bottom

 private:
  // Adds a text block's lines as items and gives its height.
  float block(const kit::Painter& p, kit::TypeRole role, uint8_t ink, const std::string& text, float left,
              float right, float top);
  int32_t sessionRow = -1;  // the switch's target, when the open form shows it
};

}  // namespace tvu::mcp
