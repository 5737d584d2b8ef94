// The console pane's frame: the bar with the filter, then the runs' headers,
// lines, details and problem buttons in the area under the bar.
#include <algorithm>
#include <cmath>

#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/panes/console_view.h"
#include "editor/panes/console_words.h"
#include "editor/project/game_session.h"
#include "editor/panes/pane_shared.h"

namespace tvu {
namespace {

// Records the pane into two retained layers, bar and content, and redraws a layer only when the
// hash of what it shows has changed. A build first ticks the session and settles layout, following
// and button states, because those feed the hashes, and then draws whichever layer is fresh.
// Drawing makes no layout decisions of its own: rows give the content's positions, and targets
// give those of the filter and buttons. Whatever a draw method reads must therefore also reach its
// layer's key, or the old picture stays up.
L10nLiteral emptyText = l10nLiteral("What the game prints shows here, by frame.");
L10nLiteral goToLineLabel = l10nLiteral("Go to Line");

constexpr uint32_t kEmptyLines = 6;
constexpr float kEmptyTop = 40;
constexpr float kChevronX = 14;
constexpr float kChevronSize = 10;
constexpr float kTitleX = 26;
constexpr float kRightEdge = 10;
constexpr float kFrameRight = 44;
constexpr float kIconX = 58;
constexpr float kIconSize = 12;
constexpr float kTextX = 70;
constexpr float kBadgeGap = 8;
constexpr float kDangerBar = 3;
constexpr float kTintShare = 0.6f;

// The theme's danger tint at 0.6 of its alpha.
uint32_t softTint(uint32_t colour) {
  // The colour's alpha is its lowest byte, so only that byte is scaled: 0x26 is 38, times 0.6 is
  // 22.8, which rounds to 23 or 0x17.
  const auto alpha = static_cast<uint32_t>(std::min(255.0f, std::round((colour & 0xFF) * kTintShare)));
  return (colour & 0xFFFFFF00u) | alpha;
}

}  // namespace

// Hashes the filter, the bar's interaction state and the place and words of each bar target.
// Content targets are skipped, so scrolling or new lines alone do not redraw the bar.
uint64_t ConsoleView::barKey() const {
  uint64_t h = kFnvOffsetBasis;
  hashBytes(&h, &filter, sizeof filter);
  const uint64_t interaction = interactionKey(kGroupBar);
  hashBytes(&h, &interaction, sizeof interaction);
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (groupOf(t) != kGroupBar) continue;
    // Reads four floats starting at x0, so the target's four edges must stay next to each other in
    // memory.
    hashBytes(&h, &t.x0, 4 * sizeof(float));
    hashText(&h, targets.text(t.name));
    hashText(&h, targets.text(t.label));
    hashText(&h, targets.text(t.value));
  }
  return h;
}

// The order matters: begin may tick the session and lay out again, following and button states
// come next, and both layers are keyed only after that.
void ConsoleView::build(double now) {
  begin(now);
  if (session) {
    // A new run is shown at its newest lines, wherever the person had scrolled the last one.
    const uint32_t newest = session->consoleRuns.empty() ? 0 : session->consoleRuns.back().number;
    // An emptied console counts as run 0, so going from run 3 to no runs also turns following back
    // on.
    if (newest != newestRun) follow = true;
    newestRun = newest;
  }
  if (session && follow) followEnd();
  // Must run before the content key is built, since its result is part of that key and the buttons
  // are drawn from the flags it sets.
  const uint64_t recorded = refreshShowFrame();

  bool fresh = false;
  CommandBuffer& bar = retained(kBarLayer, barKey(), 0, nullptr, &fresh);
  if (fresh) {
    drawBar(bar);
    drawFilter(bar);
  }

  // The layout key alone would miss hover and press, a resized pane, a bar of another height and a
  // "Show Frame" button that changed state, so each is added.
  uint64_t key = layoutKey();
  const uint64_t interaction = interactionKey(kGroupContent);
  hashBytes(&key, &interaction, sizeof interaction);
  hashBytes(&key, &width, sizeof width);
  hashBytes(&key, &height, sizeof height);
  hashBytes(&key, &barSize, sizeof barSize);
  hashBytes(&key, &recorded, sizeof recorded);
  // The content is clipped to the area under the bar. The height is held at 0 for a pane shorter
  // than its bar: 20 high with a bar of 32 would otherwise give -12.
  const float clip[4] = {0, barSize, width, std::max(0.0f, height - barSize)};
  CommandBuffer& content = retained(kContentLayer, key, 0, clip, &fresh);
  if (fresh && session) drawContent(content);
  // Runs even when neither layer was redrawn, because it hands the go-to request to the frame.
  finish();
}

// Sets or clears the disabled flag on each "Show Frame" button and returns a hash of the resulting
// flags. With no such button the hash is the same constant every time.
uint64_t ConsoleView::refreshShowFrame() {
  // Frames leave the history while the game runs, with no change of the console.
  uint64_t h = kFnvOffsetBasis;
  for (uint32_t i = 0; i < targets.count; ++i) {
    Target& t = targets.targets[i];
    if (tagOf(t) != kTagShowFrame) continue;
    // The line can be gone while its target remains; the null then counts as not recorded and
    // disables the button.
    const game::ConsoleLine* line = lineAt(indexOf(t));
    const bool recorded = line && session->worldAt(line->firstFrame) != nullptr;
    t.flags = recorded ? t.flags & ~static_cast<uint32_t>(kTargetDisabled) : t.flags | kTargetDisabled;
    hashBytes(&h, &t.flags, sizeof t.flags);
  }
  return h;
}

// Draws whichever form the layout made targets for: one menu button, or a row of segments. With
// neither there is nothing to draw.
void ConsoleView::drawFilter(CommandBuffer& commands) {
  const kit::Painter p = kit::painter(commands, *theme, platform, density());
  char buffer[kLabelBuffer];
  const char* labels[kConsoleFilterCount];
  filterLabels(buffer, sizeof buffer, labels);
  if (const Target* menu = findTag(kTagFilterMenu, 0)) {
    // The index is held to the last label, so a filter value past the end cannot read outside the
    // array.
    form::drawMenuButton(p, menu->x0, menu->y0, menu->x1, menu->y1, labels[std::min(filter, kConsoleFilterCount - 1)],
                         stateOf(*menu));
    return;
  }
  const Target* first = findTag(kTagFilterSegment, 0);
  if (!first) return;
  // -1 stands for no segment in that state.
  int hovered = -1;
  int pressed = -1;
  int focused = -1;
  for (uint32_t i = 0; i < kConsoleFilterCount; ++i) {
    const Target* t = findTag(kTagFilterSegment, i);
    if (!t) continue;
    const kit::State s = stateOf(*t);
    if (s.hovered) hovered = static_cast<int>(i);
    if (s.pressed) pressed = static_cast<int>(i);
    if (s.focused) focused = static_cast<int>(i);
  }
  // Centres the control in the bar on a whole coordinate: a control 23 high in a bar of 32 gives
  // 4.5, which becomes 4.
  const float y = std::floor((barSize - kit::sizes(density()).segmentedHeight) / 2);
  kit::segmented(p, first->x0 - 2, y, labels, kConsoleFilterCount, static_cast<int>(filter), hovered, pressed, false,
                 focused, filterWidth);
}

// Needs a session, which build checks before calling.
void ConsoleView::drawContent(CommandBuffer& commands) {
  const kit::Painter p = kit::painter(commands, *theme, platform, density());
  if (session->consoleRuns.empty()) {
    drawEmpty(p, barSize + kEmptyTop);
    return;
  }
  // This pass covers rows outside the visible area too, since the words for an empty console
  // depend on all rows and on where the last one ends.
  bool anyLine = false;
  float rowsBottom = rowsTop;
  for (const Row& row : rows) {
    anyLine = anyLine || row.kind != Row::kHeader;
    rowsBottom = std::max(rowsBottom, rowTop(row) + row.height);
  }
  // A cleared console still running says so under its header.
  if (!anyLine) drawEmpty(p, std::max(rowsBottom, barSize) + kEmptyTop);
  for (const Row& row : rows) {
    const float top = rowTop(row);
    // Skips rows wholly outside the area. With a bar of 32, a row at 20 that is 12 high ends at 32
    // and is skipped, while one 20 high is drawn and the layer's clip cuts its top.
    if (top + row.height <= barSize || top >= height) continue;
    switch (row.kind) {
      case Row::kHeader:
        drawHeader(p, row, top);
        break;
      case Row::kLine:
        drawLine(p, row, top);
        break;
      case Row::kDetail:
        drawDetail(p, row, top);
        break;
      default:
        // The remaining row kind gets only its strip here; its buttons are drawn from the targets
        // afterwards, on top of the rows.
        drawDangerBar(p, top, top + row.height);
        break;
    }
  }
  drawButtons(p);
}

void ConsoleView::drawEmpty(const kit::Painter& p, float top) {
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const char* text = emptyText.text();
  uint32_t starts[kEmptyLines];
  uint32_t lengths[kEmptyLines];
  // The wrap width leaves 12 on each side and never falls below 1, however narrow the pane is.
  const uint32_t n = std::max(1u, kit::wrap(p, caption, text, std::max(1.0f, width - 24), starts, lengths, kEmptyLines));
  const TVUTextMetrics box = p.measure(caption, "Ag");
  const float step = box.ascent + box.descent + 2;
  for (uint32_t i = 0; i < n; ++i) {
    const float y = top + static_cast<float>(i) * step;
    const float w = p.measure(caption, text + starts[i], lengths[i]).width;
    // A line that fits is centred. One still too wide after wrapping starts at the left margin
    // instead, so that its beginning stays visible.
    if (w <= width - 24) {
      p.buffer->textAt(width / 2, y, caption.font, caption.size, TVU_TEXT_CENTER, text + starts[i], lengths[i],
                       theme->textTertiary);
    } else {
      p.wordsTo(12, y, caption, text + starts[i], lengths[i], width - 12, theme->textTertiary);
    }
  }
}

void ConsoleView::drawHeader(const kit::Painter& p, const Row& row, float top) {
  const game::ConsoleRun& run = session->consoleRuns[row.run];
  const bool open = !runFolded(run.number, row.run + 1 == session->consoleRuns.size());
  const float bottom = top + row.height;
  if (const Target* t = findTag(kTagRun, row.run); t && stateOf(*t).hovered) {
    p.buffer->rect(0, top, width, bottom, 0, theme->fill);
  }
  p.buffer->rect(0, bottom - 1, width, bottom, 0, theme->separator);
  kit::drawIcon(*p.buffer, open ? kit::Icon::ShowMenu : kit::Icon::Expand, kChevronX, (top + bottom) / 2,
                kChevronSize, theme->textSecondary);
  const Header h = header(p, row.run, open);
  const kit::Type bold = kit::labelBold(density());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const TVUTextMetrics box = p.measure(bold, "Ag");
  const float lineHeight = box.ascent + box.descent + 2;
  const uint32_t lines = h.lines + (h.countOwnLine ? 1 : 0);
  // Centres the title lines, plus the count when it has a line to itself, as one block: three
  // lines of 16 in a row 60 high start 6 below its top.
  const float blockTop = top + (row.height - static_cast<float>(lines) * lineHeight) / 2;
  const float countWidth = h.count.empty() ? 0 : p.measure(caption, h.count.c_str()).width + 8;
  for (uint32_t i = 0; i < h.lines; ++i) {
    const float lineTop = blockTop + static_cast<float>(i) * lineHeight;
    float right = width - kRightEdge;
    // Only the last title line shares its space with the count, so the lines above it keep the
    // full width.
    if (i + 1 == h.lines && !h.count.empty() && !h.countOwnLine) right -= countWidth;
    p.wordsTo(kTitleX, p.baseline(bold, lineTop, lineTop + lineHeight), bold, h.title.c_str() + h.starts[i],
              h.lengths[i], right, theme->text);
  }
  if (!h.count.empty()) {
    const uint32_t at = h.countOwnLine ? h.lines : h.lines - 1;
    const float lineTop = blockTop + static_cast<float>(at) * lineHeight;
    // The count is in the smaller type but uses the bold type's baseline, so it sits level with
    // the title.
    p.words(width - kRightEdge, p.baseline(bold, lineTop, lineTop + lineHeight), caption, TVU_TEXT_END,
            h.count.c_str(), theme->textTertiary);
  }
}

void ConsoleView::drawDangerBar(const kit::Painter& p, float top, float bottom) {
  p.buffer->rect(0, top, kDangerBar, bottom, 0, theme->danger);
}

void ConsoleView::drawLine(const kit::Painter& p, const Row& row, float top) {
  const game::ConsoleLine& line = session->consoleRuns[row.run].lines[row.line];
  const float bottom = top + row.height;
  const bool problem = line.kind == game::ConsoleLine::kProblem;
  // A line that is neither a problem nor printed output takes the warning icon and colour.
  const bool plain = line.kind == game::ConsoleLine::kPrint;
  if (problem) {
    p.buffer->rect(0, top, width, bottom, 0, softTint(theme->dangerTint));
    drawDangerBar(p, top, bottom);
  }
  const float lineHeight = consoleLineHeight(density());
  const kit::Type mono = kit::type(kit::TypeRole::Mono, density());
  const kit::Type small = kit::type(kit::TypeRole::MonoSmall, density());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const ConsoleLineText text = consoleLineText(p, width, line);
  const float blockTop = top + (row.height - static_cast<float>(text.lines) * lineHeight) / 2;
  const float firstBaseline = p.baseline(mono, blockTop, blockTop + lineHeight);

  const std::string frame = frameWords(line.firstFrame);
  p.words(kFrameRight, firstBaseline, small, TVU_TEXT_END, frame.c_str(), problem ? theme->danger : theme->textTertiary);
  if (!plain) {
    kit::drawIcon(*p.buffer, problem ? kit::Icon::Error : kit::Icon::Warning, kIconX,
                  (blockTop + blockTop + lineHeight) / 2, kIconSize, problem ? theme->danger : theme->warning);
  }
  // Tracks the right edge of the widest text line, limited to x1, because the badge goes beyond
  // it. Lines ending at 180 and 300 with x1 at 260 give 260, so the badge starts at 268.
  float textEnd = text.x0;
  for (uint32_t i = 0; i < text.lines; ++i) {
    const float lineTop = blockTop + static_cast<float>(i) * lineHeight;
    const char* start = line.text.c_str() + text.starts[i];
    p.wordsTo(text.x0, p.baseline(mono, lineTop, lineTop + lineHeight), mono, start, text.lengths[i], text.x1,
              theme->text);
    textEnd = std::max(textEnd, std::min(text.x0 + p.measure(mono, start, text.lengths[i]).width, text.x1));
  }
  if (line.count > 1) {
    const std::string badge = repeatBadge(line.count);
    const float pillHeight = repeatBadgeHeight(density());
    const float x0 = textEnd + kBadgeGap;
    const float x1 = x0 + repeatBadgeWidth(p, line);
    // The badge is level with the first text line, even when the text wraps to several.
    const float middle = (blockTop + blockTop + lineHeight) / 2;
    p.buffer->rect(x0, middle - pillHeight / 2, x1, middle + pillHeight / 2, pillHeight / 2, theme->fill);
    p.words(x0 + kConsoleBadgePad, p.baseline(caption, middle - pillHeight / 2, middle + pillHeight / 2), caption, 0,
            badge.c_str(), theme->textSecondary);
  }
  // A line number of 0 means there is no source location, so no link is drawn.
  if (!line.module.empty() && line.line > 0) {
    const std::string source = sourceWords(line);
    p.words(width - kConsoleSourceRight, firstBaseline, caption, TVU_TEXT_END, source.c_str(), theme->accentInk);
  }
}

void ConsoleView::drawDetail(const kit::Painter& p, const Row& row, float top) {
  const game::ConsoleLine& line = session->consoleRuns[row.run].lines[row.line];
  drawDangerBar(p, top, top + row.height);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density());
  const float lineHeight = consoleLineHeight(density());
  uint32_t starts[kConsoleWrapLines];
  uint32_t lengths[kConsoleWrapLines];
  // Gives offsets into the detail text, at most kConsoleWrapLines of them. The lines run down from
  // the row's top and are not centred as in drawLine.
  const uint32_t lines = detailLines(p, width, line.detail, starts, lengths);
  for (uint32_t i = 0; i < lines; ++i) {
    const float lineTop = top + static_cast<float>(i) * lineHeight;
    p.wordsTo(kTextX, p.baseline(caption, lineTop, lineTop + lineHeight), caption, line.detail.c_str() + starts[i],
              lengths[i], width - 8, theme->textSecondary);
  }
}

// Goes through the targets rather than the rows, so a button is drawn exactly where it can be
// pressed.
void ConsoleView::drawButtons(const kit::Painter& p) {
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    const uint32_t tag = tagOf(t);
    if (tag != kTagGoToLine && tag != kTagShowFrame) continue;
    const char* label = tag == kTagGoToLine ? goToLineLabel.text() : targets.text(t.label);
    kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, label, kit::Icon::None, stateOf(t), false);
  }
}

}  // namespace tvu
