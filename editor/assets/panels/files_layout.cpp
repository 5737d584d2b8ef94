// The files panel's layout, frames and drawing: headers with their disclosure,
// file rows with tags, wrapped download rows, the add-a-mechanic button, the
// refusal band under a refused rename, and the retained list layer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "editor/assets/panels/files_view.h"
#include "editor/assets/panels/panel_shared.h"
#include "editor/window/project_session.h"
#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/project/game_session.h"
#include "editor/settings/pack_library.h"

namespace tvu {
namespace {

// Turns the panel's rows into hit targets and paints them into one retained layer. build refreshes
// the rows when a source has moved, lays them out, then hashes what the picture depends on and
// calls drawList only when that key is new. layout stores each target's kind and row index in its
// data, and drawList uses them to find the row again, so rows and targets must come from the same
// pass. Measurements used by both have to agree, or the drawing drifts away from the areas that
// take presses.
L10nLiteral addMechanic = l10nLiteral("Add a Mechanic");
L10nLiteral noFiles = l10nLiteral("No Files");
L10nLiteral openAProject = l10nLiteral("Open a project to see its files.");
L10nLiteral noFilesYet = l10nLiteral("This project has no files yet.");

// Used for the targets, for the interaction key and for the retained buffer, so that hovering or
// pressing a target changes the key of the layer it is drawn in.
constexpr uint32_t kListLayer = 1;
// Shares data[0] with the header, row and add-button tags, so it must differ from them. drawList
// has no case for it, which is why list groups paint nothing themselves.
constexpr uint32_t kTagList = 3;
constexpr uint32_t kMaxDownloadLines = 4;
constexpr float kScrollBarWidth = 4;
constexpr float kScrollBarInset = 2;
constexpr float kTagGap = 12;
constexpr float kTagIconSide = 12;
constexpr float kHeaderRadius = 6;
constexpr float kDisclosureGap = 6;
// These numbers are cast to kit::Icon where they are drawn, so renumbering that enum would change
// the pictures without an error from the compiler.
constexpr uint8_t kIconDisclosureOpen = 31;
constexpr uint8_t kIconDisclosureShut = 32;
constexpr uint8_t kIconPlaceholder = 10;
constexpr uint8_t kIconEmpty = 25;
constexpr uint8_t kIconAdd = 14;

// layout measures header height with this type and drawList sets the titles in it, so both must
// take it from here.
kit::Type sectionType(const View& v) {
  kit::Type t = kit::labelBold(densityOf(v));
  t.size = pick(v, 13, 11);
  return t;
}

// The index counts rows, not targets: a header row alone makes two or three targets that all carry
// the same one.
void tag(Target& t, uint32_t kind, uint32_t index) {
  t.data[0] = kind;
  t.data[1] = index;
  t.layer = kListLayer;
}

}  // namespace

void FilesView::layout() {
  const kit::Painter p{nullptr, theme, platform, densityOf(*this)};  // measures only
  const float inset = pick(*this, 8, 6);
  const float rowHeight = kit::sizes(densityOf(*this)).rowHeight;
  const float gap = pick(*this, 8, 6);
  // "Ag" has both a tall letter and a descender, so the height fits a line of text whatever the
  // label says. Headers grow past the row height when the type needs it.
  const TVUTextMetrics titleBox = p.measure(sectionType(*this), "Ag");
  const float headerHeight = std::max(rowHeight, titleBox.ascent + titleBox.descent + pick(*this, 12, 8));
  const std::string current = chosen();
  const kit::Type label = kit::type(kit::TypeRole::Label, densityOf(*this));
  float y = pick(*this, 8, 6);
  // Holds the list target of the current section as an index. It is -1 until the first header, so
  // rows before any header get no parent.
  int32_t group = -1;
  char name[512];
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    if (row.kind == kHeaderRow) {
      if (i > 0) y += gap;
      // This only picks the header's action. The loop makes a target for every row it finds, so
      // files of a shut section must already be absent from rows.
      const bool open = !isCollapsed(row.key);
      float right = width - inset;
      if (row.key == "mechanics") {
        const float button = pick(*this, 44, headerHeight);
        const int32_t add = targets.add(-1, kRoleButton, "files.mechanics.add", addMechanic.text(), right - button, y,
                                        right, y + headerHeight, kActionPress);
        tag(targets.targets[add], kTagAddMechanic, static_cast<uint32_t>(i));
        // The header ends where the button begins, so the two never overlap. With a width of 300,
        // an inset of 8 and a button of 44, the button covers 248 to 292 and the header 8 to 248.
        right -= button;
      }
      std::snprintf(name, sizeof name, "files.section.%s", row.key.c_str());
      const int32_t header = targets.add(-1, kRoleButton, name, row.label.c_str(), inset, y, right, y + headerHeight,
                                         kActionPress | (open ? kActionCollapse : kActionExpand));
      tag(targets.targets[header], kTagHeader, static_cast<uint32_t>(i));
      y += headerHeight;
      std::snprintf(name, sizeof name, "files.list.%s", row.key.c_str());
      // Starts with no height, and each row below stretches it to its own bottom. A section
      // without rows keeps an empty list.
      group = targets.add(-1, kRoleList, name, row.label.c_str(), inset, y, width - inset, y, 0);
      tag(targets.targets[group], kTagList, static_cast<uint32_t>(i));
      continue;
    }
    float bottom = y + rowHeight;
    if (row.key.starts_with("download:")) {
      const float room = width - 2 * inset - kit::sizes(densityOf(*this)).iconSize - 3 * inset;
      const std::vector<std::string> lines = kit::wrapLines(p, label, row.label.c_str(), room, kMaxDownloadLines);
      const TVUTextMetrics box = p.measure(label, "Ag");
      // The row height already has room for the first line, so only the others add to it: three
      // lines of 16 make the row 32 taller.
      if (lines.size() > 1) bottom += static_cast<float>(lines.size() - 1) * (box.ascent + box.descent);
    }
    std::snprintf(name, sizeof name, "files.row.%s", row.key.c_str());
    const int32_t index = targets.add(group, kRoleListItem, name, row.label.c_str(), inset, y, width - inset, bottom,
                                      kActionPress);
    targets.setValue(index, row.tag.c_str());
    Target& t = targets.targets[index];
    tag(t, kTagRow, static_cast<uint32_t>(i));
    // The chosen name may come without its extension, so "hero" also selects the row "hero.py".
    // The check for empty keeps a lack of choice from matching any key.
    if (!current.empty() && (row.key == current || row.key == current + ".py")) t.flags |= kTargetSelected;
    y = bottom;
    // Leaves room for the refusal band under the row without enlarging the row's target, so the
    // band isn't part of the area that takes presses. The height must equal the one drawList uses
    // for the band.
    if (!renameMessage.empty() && row.key == renamingName) y += pick(*this, 24, 18);
    if (group >= 0) targets.targets[group].y1 = y;
  }
  contentHeight = rows.empty() ? 0 : y + pick(*this, 12, 8);
  // Records what this layout was made for; wantsFrame and build compare against it, and without
  // this they would ask for a new layout on every pass.
  if (project) sessionGeneration = project->assetGeneration;
}

bool FilesView::wantsFrame() {
  if (project && project->assetGeneration != sessionGeneration) return true;
  // Without a session there is no files generation to compare, so only the stale flag can ask for
  // a frame from here on.
  if (!session) return stale;
  return stale || session->filesGeneration != filesGeneration || packs::library().generation != packCount ||
         l10nGeneration() != localeGeneration;
}

void FilesView::build(double) {
  // With no session, rows left over from an earlier one count as a change, so list() runs again.
  const bool moved = session ? (session->filesGeneration != filesGeneration ||
                                packs::library().generation != packCount || l10nGeneration() != localeGeneration)
                             : !rows.empty();
  if (stale || moved) list();
  // A project change alone needs no new list. A new layout is enough, since it reads chosen()
  // again and sets the selected flags.
  if (project && project->assetGeneration != sessionGeneration) markLayout();
  // This comes after list(), because layout indexes the rows, and before drawList, which reads the
  // targets.
  ensureLayout();

  // Whatever drawList reads has to enter this key. A value left out could change without a redraw,
  // and the retained commands would go on showing the old picture.
  uint64_t key = kFnvOffsetBasis;
  const float size[2] = {width, height};
  hashBytes(&key, size, sizeof size);
  hashBytes(&key, &filesGeneration, sizeof filesGeneration);
  hashBytes(&key, &packCount, sizeof packCount);
  hashBytes(&key, &localeGeneration, sizeof localeGeneration);
  const uint64_t interaction = interactionKey(kListLayer);
  hashBytes(&key, &interaction, sizeof interaction);
  const std::string current = chosen();
  // The extra byte is the string's terminating zero. It keeps neighbouring strings apart, so "ab"
  // then "c" doesn't hash like "a" then "bc".
  hashBytes(&key, current.data(), current.size() + 1);
  for (const std::string& c : collapsed) hashBytes(&key, c.data(), c.size() + 1);
  // An empty panel shows a different text with and without a session, so its presence is part of
  // the key.
  const uint8_t attached = session != nullptr;
  hashBytes(&key, &attached, 1);
  hashBytes(&key, renameMessage.data(), renameMessage.size() + 1);
  hashBytes(&key, renamingName.data(), renamingName.size() + 1);
  // Rows are drawn at their scrolled positions, so each scroll step needs a new drawing.
  hashBytes(&key, &scrollY, sizeof scrollY);
  // This hashes the pointer and not the colours behind it, so a redraw follows when another theme
  // object is set.
  hashBytes(&key, &theme, sizeof theme);
  hashBytes(&key, &touch, 1);
  bool fresh = false;
  CommandBuffer& list = retained(kListLayer, key, 0, nullptr, &fresh);
  if (fresh) drawList(list);
}

void FilesView::drawList(CommandBuffer& commands) {
  const kit::Painter p = kit::painter(commands, *theme, platform, densityOf(*this));
  if (!session || rows.empty()) {
    kit::emptyState(p, 0, 0, width, height, static_cast<kit::Icon>(kIconEmpty), noFiles.text(),
                    session ? noFilesYet.text() : openAProject.text(), nullptr, kit::State{}, nullptr, 0);
    return;
  }
  const kit::Type title = sectionType(*this);
  const kit::Type small = kit::type(kit::TypeRole::Caption, densityOf(*this));
  const kit::Type label = kit::type(kit::TypeRole::Label, densityOf(*this));
  const float inset = pick(*this, 8, 6);
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    // Skips a target whose row index no longer exists, before it is used to reach into rows.
    if (t.data[1] >= rows.size()) continue;
    const Row& row = rows[t.data[1]];
    // Targets are stored in content coordinates; this moves them by the scroll offset, and those
    // wholly above or below the view are then skipped.
    const Rect r = targets.viewRect(t, scrollY);
    if (r.y1 < 0 || r.y0 > height) continue;
    const kit::State state = stateOf(t);
    switch (t.data[0]) {
      case kTagHeader: {
        if (state.pressed || state.hovered) {
          commands.rect(r.x0, r.y0, r.x1, r.y1, kHeaderRadius, state.pressed ? theme->fillPressed : theme->fill);
        }
        const float side = pick(*this, 11, 9);
        const float cy = (r.y0 + r.y1) / 2;
        const bool open = !isCollapsed(row.key);
        // The icon is placed by its centre, hence half its side. With an inset of 8, a side of 11
        // and the header at 8, it is centred at 21.5 and the title starts at 33.
        kit::drawIcon(commands, static_cast<kit::Icon>(open ? kIconDisclosureOpen : kIconDisclosureShut),
                      r.x0 + inset + side / 2, cy, side, theme->textSecondary);
        p.wordsTo(r.x0 + inset + side + kDisclosureGap, p.baseline(title, r.y0, r.y1), title, row.label.c_str(),
                  r.x1 - inset, theme->textSecondary);
        if (state.focused) kit::focusRing(p, r.x0, r.y0, r.x1, r.y1, kHeaderRadius);
        break;
      }
      case kTagAddMechanic:
        kit::button(p, r.x0, r.y0, r.x1, r.y1, kit::ButtonKind::IconOnly, nullptr, static_cast<kit::Icon>(kIconAdd),
                    state, true);
        break;
      case kTagRow: {
        // The bottom of a plain one-line row. Centring the first line in this height keeps it
        // level with other rows when a download row is taller.
        const float rowBottom = r.y0 + kit::sizes(densityOf(*this)).rowHeight;
        if (row.key.starts_with("download:")) {
          // The empty label leaves only the row and its icon to the kit; the wrapped lines are
          // drawn one by one below.
          kit::listRow(p, r.x0, r.y0, r.x1, r.y1, "", static_cast<kit::Icon>(row.icon), false, state);
          const float textX = r.x0 + 3 * inset + kit::sizes(densityOf(*this)).iconSize;
          const std::vector<std::string> lines =
              kit::wrapLines(p, label, row.label.c_str(), r.x1 - inset - textX, kMaxDownloadLines);
          const TVUTextMetrics box = p.measure(label, "Ag");
          float baseline = p.baseline(label, r.y0, rowBottom);
          for (const std::string& line : lines) {
            p.words(textX, baseline, label, 0, line.c_str(), theme->textSecondary);
            baseline += box.ascent + box.descent;
          }
          break;
        }
        const float bottom = std::min(r.y1, rowBottom);
        kit::listRow(p, r.x0, r.y0, r.x1, bottom, row.label.c_str(), static_cast<kit::Icon>(row.icon), row.changed,
                     state);
        if (!row.tag.empty()) {
          const float labelWidth = p.measure(label, row.label.c_str()).width;
          // A placeholder's tag includes its icon: 12 for the icon and 4 between it and the words.
          const float tagWidth = p.measure(small, row.tag.c_str()).width + (row.placeholder ? kTagIconSide + 4 : 0);
          // A changed row gives up space on the right for its dot, so the tag ends further left.
          const float right = r.x1 - inset - (row.changed ? 2 * inset + kit::sizes(densityOf(*this)).dotSize : 0);
          const float needed = 3 * inset + kit::sizes(densityOf(*this)).iconSize + labelWidth + kTagGap + tagWidth;
          // The tag is left out whole when it doesn't fit beside the label. With an inset of 8, an
          // icon of 20, a label of 100 and a tag of 40, 196 is needed, so a row starting at 8
          // shows the tag only if right is at least 204.
          if (r.x0 + needed <= right) {
            const uint32_t colour = state.selected ? theme->accentInk : theme->textTertiary;
            const float baseline = p.baseline(small, r.y0, bottom);
            p.words(right, baseline, small, TVU_TEXT_END, row.tag.c_str(), colour);
            if (row.placeholder) {
              // Centres the icon at the left end of the tag. For words 40 wide the tag takes 56,
              // so the icon spans 56 to 44 left of the right edge and the words start at 40.
              kit::drawIcon(commands, static_cast<kit::Icon>(kIconPlaceholder), right - tagWidth + kTagIconSide / 2,
                            (r.y0 + bottom) / 2, kTagIconSide, colour);
            }
          }
        }
        if (!renameMessage.empty() && row.key == renamingName) {
          const float band = pick(*this, 24, 18);
          // Fills the gap that layout left below this row, so the next row isn't covered.
          commands.rect(r.x0, bottom, r.x1, bottom + band, 4, theme->dangerTint);
          p.wordsTo(r.x0 + inset, p.baseline(small, bottom, bottom + band), small, renameMessage.c_str(), r.x1 - inset,
                    theme->danger);
        }
        break;
      }
      default:
        break;
    }
  }
  // Drawn last, over the rows, and only when the content overflows. For a height of 400, content
  // of 1000 and a scroll of 300, the bar starts at 120 and is 160 long; at the full scroll of 600
  // it ends exactly at 400.
  if (contentHeight > height && contentHeight > 0) {
    const float shown = height / contentHeight;
    const float top = scrollY / contentHeight * height;
    const float x1 = width - kScrollBarInset;
    commands.rect(x1 - kScrollBarWidth, top, x1, top + shown * height, kScrollBarWidth / 2, theme->textTertiary);
  }
}

}  // namespace tvu
