// The outliner pane: listing when the session moved, the filter field, the rows
// that can be seen, picking, and its frame.
#include "editor/panes/outliner_view.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/project/game_session.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

// Shows the session's entities as a scrolling list that can be filtered. build ticks the session,
// lists the rows again when its generation has moved, and redraws a layer when it is reported
// fresh. layout turns the filter field and the rows in sight into targets tagged with their row
// index. Drawing and activation work from those targets, so a row index is checked against the
// current rows before use.
L10nLiteral outlinerTitle = l10nLiteral("Outliner");
L10nLiteral filterEntitiesLabel = l10nLiteral("Filter entities");
L10nLiteral noGame = l10nLiteral("No game running");

// rowsTop in the header writes this 8 out as a number, so the two have to change together.
constexpr float kOutlinerMargin = 8;
constexpr float kRowInset = 4;
constexpr float kHeaderX = 10;
constexpr float kRowRadius = 8;
constexpr float kLeastDetailRoom = 24;
constexpr uint32_t kActionsField = kActionPress | kActionFocus;
constexpr uint32_t kSelectedRow = kTargetSelected;

}  // namespace

const char* OutlinerView::title() const { return outlinerTitle.text(); }

void OutlinerView::list() {
  rows.clear();
  const World* world = session ? session->shownWorld() : nullptr;
  if (world) listEntities(*world, filterText, rows);
  // Noted even when there is no World to show, so build does not list again until the generation
  // moves.
  listedGeneration = session ? session->generation : 0;
}

uint64_t OutlinerView::layoutKey() const {
  uint64_t h = kFnvOffsetBasis;
  const float scroll = scrollY;
  hashBytes(&h, &scroll, sizeof scroll);
  hashBytes(&h, filterText.data(), filterText.size());
  if (session) {
    // A negative shownFrame means that the live frame is shown.
    const int32_t shown = session->shownFrame >= 0 ? session->shownFrame : static_cast<int32_t>(session->frame);
    hashBytes(&h, &shown, sizeof shown);
    hashBytes(&h, &session->pickedEntity, sizeof session->pickedEntity);
    hashBytes(&h, &session->state, sizeof session->state);
  }
  // Ids are mixed in list order, so a row added, removed or moved changes the key.
  for (const Row& row : rows) {
    const uint64_t id = game::keyOf(row.id);
    hashBytes(&h, &id, sizeof id);
  }
  return h;
}

void OutlinerView::layout() {
  layoutBar(nullptr);
  const float fieldTop = barSize + kOutlinerMargin;
  const int32_t field = targets.add(-1, kRoleTextField, "outliner.filter", filterEntitiesLabel.text(), kOutlinerMargin, fieldTop,
                                    width - kOutlinerMargin, fieldTop + fieldHeight(), kActionsField);
  targets.setValue(field, filterText.c_str());
  setTag(targets.targets[field], kGroupContent, kTagFilter, 0);

  const float top = rowsTop();
  const float r = rowHeight();
  contentHeight = static_cast<float>(rows.size()) * r + top + kOutlinerMargin;
  const uint64_t picked = session ? session->pickedEntity : 0;
  // Only the rows that can be seen get targets.
  const auto from = static_cast<size_t>(std::max(0.0f, std::floor(scrollY / r)));
  for (size_t i = from; i < rows.size(); ++i) {
    const float y0 = top + static_cast<float>(i) * r - scrollY;
    if (y0 >= height) break;
    if (y0 + r <= top) continue;
    char name[48];
    // Named by entity rather than by position, so the name stays with the entity when filtering
    // moves its row.
    const uint64_t key = game::keyOf(rows[i].id);
    std::snprintf(name, sizeof name, "outliner.row.%" PRIu64, key);
    const int32_t index = targets.add(-1, kRoleListItem, name, rows[i].name.c_str(), kRowInset, y0,
                                      width - kRowInset, y0 + r, kActionPress);
    targets.setValue(index, rows[i].detail.c_str());
    Target& t = targets.targets[index];
    t.flags = key == picked && picked != 0 ? kSelectedRow : 0;
    setTag(t, kGroupContent, kTagRow, static_cast<uint32_t>(i));
  }
}

bool OutlinerView::activate(const Target& target, uint32_t action) {
  switch (tagOf(target)) {
    case kTagFilter: {
      const float rect[4] = {target.x0, target.y0, target.x1, target.y1};
      requestField(rect, filterText.c_str(), filterEntitiesLabel.text(), 0, false);
      return true;
    }
    case kTagRow:
      if (session && indexOf(target) < rows.size()) session->pick(game::keyOf(rows[indexOf(target)].id));
      dirty = 1;
      return true;
    default:
      return GamePane::activate(target, action);
  }
}

void OutlinerView::fieldEnded(const char* text, uint32_t how) {
  // Cancelling keeps the old filter, while a null text clears it.
  if (how != kFieldCancelled) filterText = text ? text : "";
  listedGeneration = 0;
  dirty = 1;
}

void OutlinerView::build(double now) {
  if (session) {
    // Ticked before the comparison, so that a generation moved by it is listed in this build,
    // before the layout key below is taken over the rows.
    session->tick(now);
    if (listedGeneration != session->generation) list();
  } else if (!rows.empty()) {
    rows.clear();
  }
  begin(now);

  bool fresh = false;
  CommandBuffer& bar = retained(kBarLayer, interactionKey(kGroupBar), 0, nullptr, &fresh);
  if (fresh) drawBar(bar);

  // Content is drawn again when this key changes, so what drawContent shows has to be reflected in
  // it; the size and the bar's height are added here because layoutKey leaves them out.
  uint64_t key = layoutKey();
  const uint64_t interaction = interactionKey(kGroupContent);
  hashBytes(&key, &interaction, sizeof interaction);
  hashBytes(&key, &width, sizeof width);
  hashBytes(&key, &height, sizeof height);
  hashBytes(&key, &barSize, sizeof barSize);
  // Keeps scrolled rows from covering the bar; the height stays at zero when the pane is shorter
  // than the bar.
  const float clip[4] = {0, barSize, width, std::max(0.0f, height - barSize)};
  CommandBuffer& content = retained(kContentLayer, key, 0, clip, &fresh);
  if (fresh) drawContent(content);
  finish();
}

void OutlinerView::drawContent(CommandBuffer& commands) {
  const kit::Painter p = kit::painter(commands, *theme, platform, density());
  if (const Target* field = findTag(kTagFilter, 0)) {
    kit::textField(p, field->x0, field->y0, field->x1, filterText.c_str(), filterEntitiesLabel.text(), nullptr,
                   stateOf(*field));
  }
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  // A fixed sample gives the same ascent whatever the header says. The header starts 8 below the
  // field and the rows 30 below it, which leaves 22 for this line.
  const TVUTextMetrics box = p.measure(caption, "Ag");
  const float headerBaseline = barSize + kOutlinerMargin + fieldHeight() + kOutlinerMargin + box.ascent;
  const World* world = session ? session->shownWorld() : nullptr;
  if (world) {
    const std::string frame =
        frameWords(session->shownFrame >= 0 ? static_cast<uint32_t>(session->shownFrame) : session->frame);
    // The frame goes in as ready text, the count as a number. It counts the rows listed, after the
    // filter and the row limit.
    const L10nArg arguments[] = {{"frame", 0, frame.c_str(), 0}, {"count", 1, nullptr, static_cast<int64_t>(rows.size())}};
    char header[128];
    l10nFormat(header, sizeof header,
               l10nLookupPlural(l10nHash("Frame {frame} \u00B7 {count} entity"), "Frame {frame} \u00B7 {count} entity",
                                "Frame {frame} \u00B7 {count} entities", static_cast<int64_t>(rows.size())),
               arguments, 2);
    p.words(kHeaderX, headerBaseline, caption, 0, header, theme->textSecondary);
  } else {
    p.words(kHeaderX, headerBaseline, caption, 0, noGame.text(), theme->textSecondary);
  }
  for (uint32_t i = 0; i < targets.count; ++i) {
    if (tagOf(targets.targets[i]) == kTagRow) drawRow(p, targets.targets[i]);
  }
}

void OutlinerView::drawRow(const kit::Painter& p, const Target& t) {
  if (indexOf(t) >= rows.size()) return;
  const Row& row = rows[indexOf(t)];
  const kit::State state = stateOf(t);
  const bool picked = (t.flags & kSelectedRow) != 0;
  if (picked) {
    kit::selected(p, t.x0, t.y0, t.x1, t.y1, kRowRadius, false, state);
  } else if (state.hovered) {
    p.buffer->rect(t.x0, t.y0, t.x1, t.y1, kRowRadius, theme->fill);
  }
  const kit::Type label = kit::type(kit::TypeRole::Label, density());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const float x = t.x0 + 8 + kIndent * static_cast<float>(row.depth);
  const uint32_t nameColour = picked ? theme->accentInk : theme->text;
  const uint32_t detailColour = picked ? theme->textSecondary : theme->textTertiary;
  const float middle = (t.y0 + t.y1) / 2;
  if (!touch) {
    // Name and detail get two bands that overlap slightly: in a row of 36 the name's runs from 0
    // to 21 and the detail's from 17 to 36.
    p.wordsTo(x, p.baseline(label, t.y0, middle + 3), label, row.name.c_str(), t.x1 - 8, nameColour);
    p.wordsTo(x, p.baseline(caption, middle - 1, t.y1), caption, row.detail.c_str(), t.x1 - 8, detailColour);
    return;
  }
  p.wordsTo(x, p.baseline(label, t.y0, t.y1), label, row.name.c_str(), t.x1 - 8, nameColour);
  // Touch rows put the detail on the name's line, at least 12 after the name. With x at 12, a name
  // 100 wide and x1 at 300, 168 remain; a long name makes this negative and the detail is left
  // out.
  const float room = t.x1 - 8 - (x + p.measure(label, row.name.c_str()).width + 12);
  if (room < kLeastDetailRoom) return;
  // A detail stays under 160 bytes, so the 8 more leave space for an ellipsis.
  char buffer[kOutlinerDetailBuffer + 8];
  const char* shown = kit::ellipsized(p, caption, row.detail.c_str(), room, buffer, sizeof buffer);
  p.words(t.x1 - 8, p.baseline(caption, t.y0, t.y1), caption, TVU_TEXT_END, shown, detailColour);
}

}  // namespace tvu
