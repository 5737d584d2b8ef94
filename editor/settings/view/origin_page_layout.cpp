// The origin section of page 0 and page 3, the Origin page: where the project
// came from, the files the person changed grouped by state, and the script
// whose lines are compared. The comparison is kept until its inputs move.
#include <algorithm>
#include <cmath>

#include "editor/base/text_hash.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/project/game_session.h"
#include "editor/settings/view/origin_page.h"
#include "editor/settings/view/origin_words.h"
#include "editor/settings/view/page_measure.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

// Lays out the origin section and the Origin page, and keeps the comparison both are built from.
// changes() refreshes originRecord and originChanges when the document or the session's files have
// moved, so it has to run before either is read. The page then places the origin lines, the
// summary, the grouped file list and, for the script picked by shownScript, the diff. Measuring
// goes through a scratch painter that lives as long as the layout call.
constexpr uint32_t kSectionLines = 6;
constexpr uint32_t kPageLines = 16;
constexpr float kChangedHeadingGap = 18;      // above "What I changed"
constexpr float kSummaryGap = 10;      // from the heading to the summary
constexpr float kSummaryRoom = 40;     // the summary needs this much before the right edge
constexpr float kTwoColumns = 760;     // the width from which the list takes a left column
constexpr float kListColumn[2] = {250, 280};  // regular, touch
constexpr float kDiffGap = 20;         // from the list column to the diff
constexpr uint32_t kUnchangedShown = 3;

}  // namespace

// Gives a reference to the kept result, which a later call may rebuild in place. Pointers into its
// list, such as the one from shownScript, hold only until then.
const origin::Changes& ProjectSettingsView::changes() {
  // The key mixes what the comparison depends on: the document's generation, whether it is loaded,
  // the session's id and its files' generation. A change in one of them leads to a rebuild.
  uint64_t key = kFnvOffsetBasis;
  const uint32_t generation = doc.generation;
  const uint32_t files = session != nullptr ? session->filesGeneration : 0;
  const uint64_t identity = session != nullptr ? uint64_t{session->id} : 0;
  const uint8_t loaded = doc.loaded ? 1 : 0;
  mix(&key, generation);
  mix(&key, files);
  mix(&key, identity);
  mix(&key, loaded);
  // A key of 0 is not accepted as a match, so changesKey at 0 forces a fresh comparison.
  if (key == changesKey && changesKey != 0) return originChanges;
  changesKey = key;
  origin::read(doc.keptJson, &originRecord);
  // Without a session the record is compared with an empty set of files, and the hashes are
  // dropped because they belonged to a session.
  if (session == nullptr) {
    originHashes = origin::HashCache();
    originChanges = origin::compare(originRecord, FileMap());
    return originChanges;
  }
  // Hashes are kept across rebuilds for the same session, but another session may have different
  // contents under the same names, so its first comparison starts with an empty cache.
  if (originHashes.owner != identity) {
    originHashes = origin::HashCache();
    originHashes.owner = identity;
  }
  game::Session* s = session;
  // The lambda holds a copy of the session pointer rather than the view, and is set again at each
  // rebuild with a session.
  originHashes.changeOf = [s](std::string_view name) { return s->fileChange(name); };
  originChanges = origin::compare(originRecord, session->files, &originHashes);
  return originChanges;
}

std::string ProjectSettingsView::originSummary() { return summaryWords(changes()); }

namespace {

// The buffer is initialised before a painter is made over it; the caller owns it and has to
// destroy it.
kit::Painter scratchPainter(CommandBuffer& buffer, const ProjectSettingsView& view) {
  buffer.init(view.allocator);
  return kit::painter(buffer, *view.theme, view.platform, view.density());
}

}  // namespace

// Members are built in the order they are declared, so buffer exists before scratchPainter uses
// it. Declaring painter first would break this.
OriginPainter::OriginPainter(const ProjectSettingsView& view) : painter(scratchPainter(buffer, view)) {}

OriginPainter::~OriginPainter() { buffer.destroy(); }

// Puts one item for each wrapped line, then a single text target with the whole text over all of
// them, so the text can be found as one piece. Returns the y below the last line, which callers
// use as the next top.
float ProjectSettingsView::wrapped(const kit::Painter& p, uint8_t kind, kit::Type type, const char* text,
                                   const char* id, float left, float y, float right, uint32_t maxLines) {
  const float line = lineHeight(p, type);
  const float top = y;
  for (const std::string& piece : kit::wrapLines(p, type, text, right - left, maxLines)) {
    putItem(kind, left, y, right, y + line, piece);
    y += line;
  }
  add(kRoleText, 0, 0, id, text, left, top, right, y, 0, kLayerContent);
  return y;
}

// Reads originRecord as it stands, so callers run changes() first.
float ProjectSettingsView::originLines(const kit::Painter& p, float left, float y, float right) {
  const kit::Type body = kit::type(TypeRole::Body, density());
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  y = wrapped(p, kItemBody, body, originLine(originRecord).c_str(), "settings.origin.line", left, y, right,
              kSectionLines);
  const std::string detail = originDetail(originRecord);
  if (!detail.empty())
    y = wrapped(p, kItemSmall, caption, detail.c_str(), "settings.origin.detail", left, y, right, kSectionLines);
  return y;
}

// Returns the height used, unlike wrapped and originLines, which return a y.
float ProjectSettingsView::layoutOriginSection(float left, float top, float right) {
  OriginPainter scratch(*this);
  const kit::Painter& p = scratch.painter;
  const kit::Sizes& s = kit::sizes(density());
  // Called for its effect: it brings originRecord up to date before the check below.
  changes();
  float y = top;
  if (!originRecord.present) {
    y = wrapped(p, kItemLine, kit::type(TypeRole::Body, density()), noOriginWords(), "settings.origin.none", left, y,
                right, kSectionLines);
    return y - top;
  }
  y = originLines(p, left, y, right) + kRowGap;
  const char* label = whatIChangedButtonWords();
  // The button is as wide as its label needs, but no wider than the section.
  const float width = std::min(right - left, kit::buttonWidth(p, kit::ButtonKind::Secondary, label, kit::Icon::None,
                                                              false));
  const int32_t t = add(kRoleButton, kTypeOrigin, 0, "settings.origin", label, left, y, left + width,
                        y + s.buttonHeight, 0, kLayerContent);
  targets.setValue(t, originSummary().c_str());
  y += s.buttonHeight;
  return y - top;
}

// Keeps the chosen file while it is still a script with changes; if it has been put back to the
// original or is gone, the first changed script in the list takes its place. Null means that there
// is no script to compare.
const origin::Change* ProjectSettingsView::shownScript() {
  const origin::Changes& c = changes();
  const origin::Change* chosen = shownFile.empty() ? nullptr : c.find(shownFile);
  if (chosen != nullptr && chosen->script && chosen->state != origin::kUnchanged) return chosen;
  for (const origin::Change& change : c.list)
    if (change.script && change.state != origin::kUnchanged) return &change;
  return nullptr;
}

float ProjectSettingsView::layoutOrigin(float left, float top, float right) {
  OriginPainter scratch(*this);
  const kit::Painter& p = scratch.painter;
  const kit::Sizes& s = kit::sizes(density());
  const kit::Type body = kit::type(TypeRole::Body, density());
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  const kit::Type bold = kit::labelBold(density());
  const origin::Changes& c = changes();
  float y = top;
  if (!originRecord.present) {
    y = wrapped(p, kItemLine, body, noOriginWords(), "settings.origin.none", left, y, right, kPageLines);
    return y - top;
  }
  y = originLines(p, left, y, right) + kChangedHeadingGap;

  const char* heading = whatIChangedHeadingWords();
  const float headingLine = lineHeight(p, bold);
  const float headingEnd = left + std::ceil(p.measure(bold, heading).width);
  putItem(kItemBold, left, y, headingEnd, y + headingLine, heading);
  add(kRoleHeading, 0, 0, "settings.origin.heading", heading, left, y, headingEnd, y + headingLine, 0, kLayerContent);
  const std::string summary = originSummary();
  const float summaryLeft = headingEnd + kSummaryGap;
  // With right at 600 the summary is shown if it starts left of 560; otherwise it is left out
  // rather than squeezed in.
  if (!summary.empty() && summaryLeft < right - kSummaryRoom) {
    putItem(kItemSmall, summaryLeft, y, right, y + headingLine, summary);
    add(kRoleText, 0, 0, "settings.origin.summary", summary.c_str(), summaryLeft, y, right, y + headingLine, 0,
        kLayerContent);
  }
  y += headingLine + kRowGap;
  // Unchanged files don't count here, so the list below can still show them after this line.
  if (c.counters[origin::kChanged] == 0 && c.counters[origin::kNew] == 0 && c.counters[origin::kRemoved] == 0)
    y = wrapped(p, kItemLine, body, nothingChangedWords(), "settings.origin.nothing", left, y, right, kPageLines) +
        kRowGap;

  const origin::Change* shown = shownScript();
  // At exactly 760 the regular list takes 250 and the gap 20, which leaves 490 for the diff. That
  // is under kSideBySideWidth, so the diff starts inline until the page is 890 wide.
  const bool twoColumns = right - left >= kTwoColumns;
  const float listRight = twoColumns ? left + kListColumn[touch ? 1 : 0] : right;
  const float listTop = y;

  // The file list, in groups.
  const float groupLine = lineHeight(p, caption);
  uint32_t unchangedListed = 0;
  for (size_t i = 0; i < c.list.size(); ++i) {
    const origin::Change& change = c.list[i];
    // A heading is put where the state differs from the previous file's. This needs the list
    // ordered by state; otherwise a group's heading and its id would appear twice.
    if (i == 0 || c.list[i - 1].state != change.state) {
      std::string group = groupWords(change.state);
      if (change.state == origin::kUnchanged)
        group += " \u00B7 " + std::to_string(c.counters[origin::kUnchanged]);
      putItem(kItemSmall, left, y + kRowGap, listRight, y + kRowGap + groupLine, group);
      add(kRoleHeading, 0, 0, (std::string("settings.origin.group.") + std::to_string(change.state)).c_str(),
          group.c_str(), left, y + kRowGap, listRight, y + kRowGap + groupLine, 0, kLayerContent);
      y += kRowGap + groupLine;
    }
    // Stops at the fourth unchanged file: with 10 of them, three rows are shown and the button
    // says "7 more"; with exactly three there is no button. The break ends the whole list, so it
    // relies on unchanged files coming last.
    if (change.state == origin::kUnchanged && !showAllUnchanged && unchangedListed == kUnchangedShown) {
      const std::string more = moreWords(int64_t{c.counters[origin::kUnchanged]} - kUnchangedShown);
      const float width = std::min(listRight - left,
                                   kit::buttonWidth(p, kit::ButtonKind::Plain, more.c_str(), kit::Icon::None, false));
      add(kRoleButton, kTypeOriginMore, 0, "settings.origin.more", more.c_str(), left, y, left + width,
          y + s.buttonHeight, 0, kLayerContent);
      y += s.buttonHeight;
      break;
    }
    if (change.state == origin::kUnchanged) ++unchangedListed;
    const std::string id = "settings.origin.file." + change.name;
    // Compares addresses, which works because shown points into this same list.
    const uint32_t flags = shown == &change ? uint32_t{kTargetSelected} : 0u;
    const int32_t t = add(kRoleButton, kTypeOriginFile, static_cast<uint32_t>(i), id.c_str(), change.name.c_str(),
                          left, y, listRight, y + s.rowHeight, flags, kLayerContent);
    targets.setValue(t, rowWords(change).c_str());
    y += s.rowHeight;
  }
  const float listBottom = y;

  float bottom = listBottom;
  if (shown != nullptr) {
    const float diffLeft = twoColumns ? listRight + kDiffGap : left;
    // Beside the list, the diff starts level with the first group heading; in one column it goes
    // below the list.
    const float diffTop = twoColumns ? listTop + kRowGap : listBottom + kSectionGap;
    // Both values are bottom edges, so the taller of list and diff sets the page's height.
    bottom = std::max(bottom, layoutOriginDiff(p, *shown, diffLeft, diffTop, right));
  }
  return bottom - top;
}

}  // namespace tvu::settings
