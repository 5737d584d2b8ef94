// The "What's New" panel: a floating card (or, in a narrow window, a bottom
// sheet) with one release's notes in full, the other releases as rows that open
// them, a close button and a footer with the link to every release's notes and
// an optional "Got It". Layout records every clickable element as a NewsHit;
// the owner turns hits into targets, answers each hit's state and draws.
// Also the one-line note shown after an update.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "editor/kit/kit_painter.h"

namespace tvu::kit {

// One release.
struct NewsEntry {
  std::string title;               // the heading, such as the version
  std::string summary;             // one paragraph; also the row text among the other releases
  std::vector<std::string> items;  // the notes, drawn as bullet paragraphs
  std::vector<std::string> links;  // titles of help pages about the release
  bool isNew = false;              // shows the "NEW" badge
  bool inEnglish = false;          // untranslated notes: says so
  bool fixes = false;              // as a row, described as "Fixes" instead of by its summary
};

enum class NewsHitKind : uint8_t { Close = 0, Row = 1, Link = 2, Site = 3, GotIt = 4 };

// One clickable element of the panel.
struct NewsHit {
  NewsHitKind kind;
  uint32_t index;  // the entry of a row, the link of a link, else 0
  float x0;
  float y0;
  float x1;
  float y1;
  uint8_t inBody;  // 1 for rows and links, which scroll with the body
};

// The state a hit has now; an empty function means every state is at rest.
using NewsStateFn = std::function<State(NewsHitKind kind, uint32_t index)>;

struct NewsPanel {
  std::vector<NewsEntry> entries;  // set by the owner
  uint32_t open = 0;               // the entry shown in full; out of range shows entry 0
  bool gotIt = false;              // shows the "Got It" footer button
  bool sheet = false;              // docked as a bottom sheet: whole height, square bottom corners, a grabber
  float scroll = 0;                // the body's scroll offset, clamped by layout
  float frame[4] = {};             // x0, y0, x1, y1 of the panel (written by layout)
  float body[4] = {};              // x0, top, x1, bottom of the scrolling body (written by layout)
  float contentHeight = 0;         // height of the body's content (written by layout)
  std::vector<NewsHit> hits;       // written by layout

  // Computes the frame, clamps the scroll offset and records the hits.
  void layout(const Painter& p, float x, float y, float width, float maxHeight);
  float height(const Painter& p, float width, float maxHeight) const;
  float bodyHeight(const Painter& p, float width) const;
  // The body's one routine for measuring, collecting hits (when `out` is not
  // null) and drawing (when `draw` is set); returns the content height.
  float layoutBody(const Painter& p, float x, float y, float width, std::vector<NewsHit>* out, bool draw,
                   const NewsStateFn& states) const;
  // The card, header, title, close button, footer buttons and dividers.
  void drawFrame(const Painter& p, const NewsStateFn& states) const;
  // The body at its scroll offset; the owner's layer clips it to `body`.
  void drawBody(const Painter& p, const NewsStateFn& states) const;
};

float newsNoteWidth(const Painter& p, const char* message, const char* actionLabel);
// A banner floating on a shadow; either rectangle may be null.
void newsNote(const Painter& p, float x, float y, const char* message, const char* actionLabel,
              const State& actionState, const State& closeState, float* actionRect, float* closeRect);

}  // namespace tvu::kit
