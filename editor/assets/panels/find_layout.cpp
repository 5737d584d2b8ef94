// The find pane's layout, input and drawing: the fixed header with the two
// fields, the option toggles, Replace All and the summary; the scrolling
// results of file rows, line rows and matching names; and the go-to request.
#include <algorithm>
#include <cstdio>
#include <string_view>

#include "editor/assets/panels/find_view.h"
#include "editor/assets/panels/panel_shared.h"
#include "editor/window/project_session.h"
#include "editor/kit/hint_cards.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/project/game_session.h"

namespace tvu {
namespace {

// Turns the find pane's search results into targets, draws them and acts on them. layout()
// refreshes the search first, then places the header rows and the result rows below, giving each
// target a kind, an index and one of two layers. activate() and the draw methods read those tags
// back, so an index is good only for the results it was laid out from. build() redraws a layer
// when the hash of what it shows changes, then copies the latest go-to request into the frame.
// Typed text goes to the query or the replacement by the value of editing: 0, 1, or -1 for
// neither.
L10nLiteral findLabel = l10nLiteral("Find in Project");
L10nLiteral replaceLabel = l10nLiteral("Replace With");
L10nLiteral findShort = l10nLiteral("Find");
L10nLiteral replaceShort = l10nLiteral("Replace");
L10nLiteral matchCaseLabel = l10nLiteral("Match Case");
L10nLiteral wholeWordsLabel = l10nLiteral("Whole Words");
L10nLiteral replaceAllLabel = l10nLiteral("Replace All");
L10nLiteral fileNamesTitle = l10nLiteral("File Names");
L10nLiteral noProject = l10nLiteral("No Project");
L10nLiteral openToSearch = l10nLiteral("Open a project to search it.");
L10nLiteral searchHint = l10nLiteral("Search every script, and the names of the project's files.");
L10nLiteral noResultsTitle = l10nLiteral("No Results");
L10nLiteral nothingMatches = l10nLiteral("Nothing in the scripts or the file names matches.");
L10nLiteral lineLabel = l10nLiteral("Line {line}");

constexpr uint32_t kHeaderLayer = 1;
constexpr uint32_t kContentLayer = 2;
constexpr uint32_t kFieldEditing = 32;
constexpr uint32_t kDisclosure = 8;
constexpr uint32_t kDisclosureOpen = 16;
constexpr uint32_t kActionsField = 5;
constexpr uint32_t kActionsButton = 3;
constexpr uint32_t kOpenFile = 4;
constexpr float kLeastFieldWidth = 150;
constexpr float kToggleGap = 4;
constexpr float kButtonGap = 6;
constexpr float kNamesGap = 6;
constexpr float kMaxSummaryLines = 4;
// A line row packs two indexes into one 32-bit number: the file's place in files in the upper 12
// bits, the line's place in that file's lines in the lower 20. File 2, line entry 5 becomes 2 *
// 1048576 + 5 = 2097157, and the shift and mask give back 2 and 5. layout() packs; activate() and
// drawResults() unpack, so all three must use the same shift.
constexpr uint32_t kLineIndexShift = 20;
constexpr uint32_t kExcerptLead = 6;
constexpr uint8_t kIconSearch = 16;
constexpr uint8_t kIconFile = 26;
constexpr uint8_t kIconOpen = 31;
constexpr uint8_t kIconShut = 32;
constexpr std::string_view kEllipsis = "\u2026";

// In UTF-8 a byte of the form 10xxxxxx continues a character, so text must not be cut just before
// one.
bool continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Counts the bytes that start a character, so a two-byte "é" counts once.
size_t characters(std::string_view text) {
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) { return !continuation(c); }));
}

// activate() and the draw methods switch on data[0]. Kind 0 goes to the file's list and the File
// Names heading, which have no action of their own.
void tagInLayer(Target& t, uint32_t kind, uint32_t index, uint32_t layer, bool scrolls) {
  t.data[0] = kind;
  t.data[1] = index;
  t.layer = layer;
  t.scrolls = scrolls ? 1 : 0;
}

}  // namespace

// Gives the text to show for a result line so that its first match can be seen in the given room.
// The byte offset in line.text where the shown part starts goes to from, which may be null; it is
// 0 when nothing was cut, and the ellipsis is not counted in it. Callers that place highlights
// need both the offset and the ellipsis length.
std::string findLineShown(const kit::Painter& p, kit::Type type, const FindLineResult& line, float room,
                          size_t* from) {
  if (from) *from = 0;
  if (line.matches.empty()) return line.text;
  const code::Range& first = line.matches.front();
  // Match columns are byte offsets in the whole line, while line.text has lost its first lead
  // bytes. With lead 4, column 30 becomes 26; a column inside the removed indentation becomes 0,
  // and one past the end stops at the end.
  const auto inText = [&line](int32_t column) {
    const auto at = static_cast<size_t>(std::max<int32_t>(0, column));
    return at > line.lead ? std::min(line.text.size(), at - line.lead) : size_t{0};
  };
  const size_t matchStart = inText(first.start.column);
  const size_t matchEnd = inText(first.end.column);
  // Only the part up to the end of the first match has to fit; what follows may run off the right
  // edge.
  if (p.measure(type, line.text.c_str(), static_cast<uint32_t>(matchEnd)).width <= room) return line.text;
  size_t start = matchStart;
  // Steps back over bytes but counts only character starts, so the cut falls between characters.
  // With a match at byte 26 of plain ASCII text, six steps give a start of 20.
  for (uint32_t back = 0; back < kExcerptLead && start > 0;) {
    --start;
    if (!continuation(line.text[start])) ++back;
  }
  if (start == 0) return line.text;
  if (from) *from = start;
  return std::string(kEllipsis) + line.text.substr(start);
}

// Collapsed files are remembered by name, not by index, so the choice holds when a new search puts
// the file at another place in the list.
bool FindView::isCollapsed(const std::string& name) const {
  return std::find(collapsed.begin(), collapsed.end(), name) != collapsed.end();
}

// Clearing the key makes the next refresh() search the new session. Attaching the same session
// again changes nothing and keeps the results.
void FindView::attachGame(game::Session* game) {
  if (game == session) return;
  session = game;
  searchedKey = 0;
  markLayout();
}

// The field cannot be opened here because its rectangle is known only during layout, so a flag
// carries the wish to the next layout(). Other targets, and null, are ignored.
void FindView::openAt(const char*, const char* target) {
  if (target == nullptr || std::string_view(target) != "find.query") return;
  queryFieldWanted = true;
  markLayout();
}

void FindView::layout() {
  // Must come first: the rows, the summary height and the Replace All state below are all read
  // from the search results.
  refresh();
  const kit::Density density = densityOf(*this);
  // There is no command buffer during layout; this painter serves only to measure text.
  const kit::Painter p{nullptr, theme, platform, density};
  const float pad = pick(*this, 12, 8);
  const float c = kit::sizes(density).fieldHeight;
  const float buttonWidth = kit::buttonWidth(p, kit::ButtonKind::Secondary, replaceAllLabel.text(), kit::Icon::None, true);
  // The pane goes narrow as soon as either row would leave its field less than 150 wide. At width
  // 270 with a pad of 8 and a 100 wide button, the replacement field would get 270 - 16 - 100 - 6
  // = 148, so the toggles and the button both move to rows of their own.
  const bool narrow = width - 2 * pad - buttonWidth - kButtonGap < kLeastFieldWidth ||
                      width - 2 * pad - 2 * (c + kToggleGap) < kLeastFieldWidth;
  float y = kit::sizes(density).fieldHeight + pad;

  const float queryRight = narrow ? width - 8 : width - pad - 2 * (c + kToggleGap);
  int32_t at = targets.add(-1, kRoleTextField, "find.query", findLabel.text(), pad, y, queryRight, y + c, kActionsField);
  targets.setValue(at, query.c_str());
  tagInLayer(targets.targets[at], kTagQuery, 0, kHeaderLayer, false);
  // The flag is dropped at once so that later layouts do not reopen the field. editing is set
  // before the flags are worked out below, so this same layout already marks the field as being
  // edited.
  if (queryFieldWanted) {
    queryFieldWanted = false;
    editing = 0;
    const float rect[4] = {pad, y, queryRight, y + c};
    requestField(rect, query.c_str(), findLabel.text(), 0, false);
  }
  targets.targets[at].flags |= editing == 0 ? kFieldEditing : 0;
  float toggleX = queryRight + kToggleGap;
  if (narrow) {
    y += c + kToggleGap;
    toggleX = pad;
  }
  at = targets.add(-1, kRoleCheckbox, "find.case", matchCaseLabel.text(), toggleX, y, toggleX + c, y + c, kActionsButton);
  targets.targets[at].flags |= matchCase ? uint32_t{kTargetChecked} : 0u;
  tagInLayer(targets.targets[at], kTagCase, 0, kHeaderLayer, false);
  toggleX += c + kToggleGap;
  at = targets.add(-1, kRoleCheckbox, "find.word", wholeWordsLabel.text(), toggleX, y, toggleX + c, y + c,
                   kActionsButton);
  targets.targets[at].flags |= wholeWord ? uint32_t{kTargetChecked} : 0u;
  tagInLayer(targets.targets[at], kTagWord, 0, kHeaderLayer, false);
  y += c + kToggleGap;

  const float replaceRight = narrow ? width - pad : width - pad - buttonWidth - kButtonGap;
  at = targets.add(-1, kRoleTextField, "find.replacement", replaceLabel.text(), pad, y, replaceRight, y + c,
                   kActionsField);
  targets.setValue(at, replacement.c_str());
  targets.targets[at].flags |= editing == 1 ? kFieldEditing : 0;
  tagInLayer(targets.targets[at], kTagReplacement, 0, kHeaderLayer, false);
  float buttonX = replaceRight + kButtonGap;
  if (narrow) {
    y += c + kToggleGap;
    buttonX = pad;
  }
  at = targets.add(-1, kRoleButton, "find.replace-all", replaceAllLabel.text(), buttonX, y, buttonX + buttonWidth, y + c,
                   kActionPress);
  // total counts matches in script text only, so a query that matches just file names leaves the
  // button disabled.
  if (!canReplace() || total == 0) targets.targets[at].flags |= kTargetDisabled;
  tagInLayer(targets.targets[at], kTagReplaceAll, 0, kHeaderLayer, false);
  y += c;

  summaryLines = 1;
  if (session && !query.empty()) {
    const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
    const std::vector<std::string> lines =
        kit::wrapLines(p, caption, summary.c_str(), width - pick(*this, 24, 16), kMaxSummaryLines);
    summaryLines = std::max<uint32_t>(1, static_cast<uint32_t>(lines.size()));
    const TVUTextMetrics box = p.measure(caption, "Ag");
    y += kToggleGap + static_cast<float>(summaryLines) * (box.ascent + box.descent);
  }
  headerHeight = y + 12;
  targets.bandTop = headerHeight;

  const float fileHeight = touch ? kit::sizes(density).rowHeight : 26;
  const float lineHeight = touch ? kit::sizes(density).rowHeight : 24;
  y = headerHeight + 4;
  char name[600];
  for (size_t i = 0; i < files.size(); ++i) {
    const FindFileResult& file = files[i];
    const bool open = !isCollapsed(file.name);
    std::snprintf(name, sizeof name, "find.file.%s", file.name.c_str());
    // The row offers collapse or expand to match its present state, besides the plain press that
    // toggles it.
    at = targets.add(-1, kRoleButton, name, file.name.c_str(), pad, y, width - pad, y + fileHeight,
                     open ? kActionPress | kActionCollapse : kActionPress | kActionExpand);
    targets.targets[at].flags |= kDisclosure | (open ? kDisclosureOpen : 0);
    tagInLayer(targets.targets[at], kTagFile, static_cast<uint32_t>(i), kContentLayer, true);
    y += fileHeight;
    // A collapsed file adds no list and no line targets, so its lines take up no height.
    if (!open) continue;
    std::snprintf(name, sizeof name, "find.list.%s", file.name.c_str());
    // The list is added with no height because its end is not known yet. Its index is kept as the
    // parent of the line rows, and its bottom edge is set once they are placed.
    const int32_t list = targets.add(-1, kRoleList, name, file.name.c_str(), pad, y, width - pad, y, 0);
    tagInLayer(targets.targets[list], 0, 0, kContentLayer, true);
    for (size_t j = 0; j < file.lines.size(); ++j) {
      const FindLineResult& line = file.lines[j];
      std::snprintf(name, sizeof name, "find.line.%s.%u", file.name.c_str(), line.line + 1);
      const std::string number = std::to_string(line.line + 1);
      const L10nArg arguments[] = {{"line", 0, number.c_str(), 0}};
      char label[64];
      l10nFormat(label, sizeof label, lineLabel.text(), arguments, 1);
      at = targets.add(list, kRoleListItem, name, label, pad, y, width - pad, y + lineHeight, kActionPress);
      targets.setValue(at, line.text.c_str());
      tagInLayer(targets.targets[at], kTagLine, static_cast<uint32_t>(i << kLineIndexShift | j), kContentLayer, true);
      y += lineHeight;
    }
    targets.targets[list].y1 = y;
  }
  if (!names.empty()) {
    y += kNamesGap;
    at = targets.add(-1, kRoleHeading, "find.names", fileNamesTitle.text(), pad, y, width - pad, y + lineHeight, 0);
    tagInLayer(targets.targets[at], 0, 0, kContentLayer, true);
    y += lineHeight;
    for (size_t k = 0; k < names.size(); ++k) {
      std::snprintf(name, sizeof name, "find.name.%s", names[k].c_str());
      at = targets.add(-1, kRoleListItem, name, names[k].c_str(), pad, y, width - pad, y + lineHeight, kActionPress);
      tagInLayer(targets.targets[at], kTagName, static_cast<uint32_t>(k), kContentLayer, true);
      y += lineHeight;
    }
  }
  // One row of empty space is left below the last result.
  contentHeight = y + lineHeight;
}

// Cases that change what is laid out break to the markLayout() at the end. Those that return true
// early either did nothing, set dirty for the go-to or open request, or, for Replace All, had the
// layout marked by replaceAll() itself.
bool FindView::activate(const Target& target, uint32_t action) {
  switch (target.data[0]) {
    case kTagQuery:
    case kTagReplacement: {
      // Set before the field is requested, since applyField() uses it to tell which string the
      // typed text belongs to.
      editing = target.data[0] == kTagQuery ? 0 : 1;
      const Rect r = targets.viewRect(target, scrollY);
      const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
      requestField(rect, editing == 0 ? query.c_str() : replacement.c_str(),
                   editing == 0 ? findLabel.text() : replaceLabel.text(), 0, false);
      break;
    }
    case kTagCase:
      matchCase = !matchCase;
      break;
    case kTagWord:
      wholeWord = !wholeWord;
      break;
    case kTagReplaceAll:
      replaceAll();
      return true;
    case kTagFile: {
      // The target may come from an earlier layout than the current results, so its index is
      // checked before use.
      if (target.data[1] >= files.size()) return true;
      const std::string& name = files[target.data[1]].name;
      const auto at = std::find(collapsed.begin(), collapsed.end(), name);
      // Expand and collapse can be repeated without harm: each changes the list only if the file
      // is not in that state yet. A plain press toggles.
      if (action == kActionExpand) {
        if (at != collapsed.end()) collapsed.erase(at);
      } else if (action == kActionCollapse) {
        if (at == collapsed.end()) collapsed.push_back(name);
      } else if (at != collapsed.end()) {
        collapsed.erase(at);
      } else {
        collapsed.push_back(name);
      }
      break;
    }
    case kTagLine: {
      const uint32_t i = target.data[1] >> kLineIndexShift;
      const uint32_t j = target.data[1] & ((1u << kLineIndexShift) - 1);
      if (i >= files.size() || j >= files[i].lines.size()) return true;
      const FindFileResult& file = files[i];
      const FindLineResult& line = file.lines[j];
      // The go-to column counts characters, while match columns count bytes. The indentation is
      // spaces and tabs, one byte each, so lead can be used as it is. With lead 4, a match at byte
      // 10 and two "é" between them, the 6 bytes are 4 characters and the column is 8.
      uint32_t column = line.lead;
      if (!line.matches.empty()) {
        const auto start = static_cast<size_t>(std::max<int32_t>(0, line.matches.front().start.column));
        const size_t inText = start > line.lead ? std::min(line.text.size(), start - line.lead) : 0;
        column += static_cast<uint32_t>(characters(std::string_view(line.text).substr(0, inText)));
      }
      // The request names the module, which is the file name without the script extension; a name
      // without that ending is passed whole.
      goTo.module = file.name.ends_with(kScriptExtension)
                        ? file.name.substr(0, file.name.size() - kScriptExtension.size())
                        : file.name;
      goTo.line = line.line;
      goTo.column = column;
      // The serial rises on every activation, so choosing the same line twice still reads as a new
      // request.
      goTo.serial = ++requestSerial;
      if (project) project->selectAsset(file.name.c_str());
      dirty = 1;
      return true;
    }
    case kTagName:
      if (target.data[1] >= names.size()) return true;
      if (project) project->selectAsset(names[target.data[1]].c_str());
      requestOpen(kOpenFile, names[target.data[1]].c_str(), nullptr);
      dirty = 1;
      return true;
    default:
      return false;
  }
  markLayout();
  return true;
}

// With editing at -1 the text is dropped. Null text empties the field's string.
void FindView::applyField(const char* text, uint32_t length) {
  const std::string value = text ? std::string(text, length) : std::string();
  if (editing == 0) query = value;
  if (editing == 1) replacement = value;
}

void FindView::fieldTyped(const char* text, uint32_t length) {
  applyField(text, length);
  markLayout();
}

// Cancelling skips the final text but does not bring back the old value: what fieldTyped() stored
// while typing stays. editing is reset only after applyField(), which needs it to pick the string.
void FindView::fieldEnded(const char* text, uint32_t how) {
  if (how != kFieldCancelled) applyField(text, text ? static_cast<uint32_t>(std::string_view(text).size()) : 0);
  editing = -1;
  markLayout();
}

void FindView::build(double) {
  // If the query, options, session or files changed since the last search, the layout is redone
  // here and the list goes back to the top. This has to happen before the keys are built, as they
  // take in searchedKey and the target count.
  if (searchKey() != searchedKey) {
    markLayout();
    ensureLayout();
    setScroll(0);
  }
  const kit::Density density = densityOf(*this);
  // The key has to cover what drawResults() depends on; an input left out would let the old
  // picture stay. searchedKey stands for the results themselves, which saves hashing every row.
  uint64_t key = kFnvOffsetBasis;
  const float size[2] = {width, height};
  hashBytes(&key, size, sizeof size);
  hashBytes(&key, &theme, sizeof theme);
  hashBytes(&key, &density, sizeof density);
  hashBytes(&key, &searchedKey, sizeof searchedKey);
  hashBytes(&key, &targets.count, sizeof targets.count);
  const uint64_t interaction = interactionKey(kContentLayer);
  hashBytes(&key, &interaction, sizeof interaction);
  hashBytes(&key, &scrollY, sizeof scrollY);
  // The closing zero byte is hashed too, so that "ab", "c" and "a", "bc" give different keys.
  for (const std::string& c : collapsed) hashBytes(&key, c.data(), c.size() + 1);
  bool fresh = false;
  // The results are clipped to the area below the header. In a pane 100 high with a 130 high
  // header the height becomes 0 instead of -30.
  const float clip[4] = {0, headerHeight, width, std::max(0.0f, height - headerHeight)};
  CommandBuffer& content = retained(kContentLayer, key, 0, clip, &fresh);
  if (fresh) drawResults(content);

  uint64_t headerKey = kFnvOffsetBasis;
  hashBytes(&headerKey, size, sizeof size);
  hashBytes(&headerKey, &theme, sizeof theme);
  hashBytes(&headerKey, &density, sizeof density);
  hashBytes(&headerKey, query.data(), query.size() + 1);
  hashBytes(&headerKey, replacement.data(), replacement.size() + 1);
  hashBytes(&headerKey, summary.data(), summary.size() + 1);
  // The last entry repeats the test that disables Replace All in layout(), so the header is
  // redrawn when the button changes state.
  const int8_t state[4] = {static_cast<int8_t>(editing), static_cast<int8_t>(matchCase), static_cast<int8_t>(wholeWord),
                           static_cast<int8_t>(canReplace() && total > 0)};
  hashBytes(&headerKey, state, sizeof state);
  const uint64_t headerInteraction = interactionKey(kHeaderLayer);
  hashBytes(&headerKey, &headerInteraction, sizeof headerInteraction);
  CommandBuffer& header = retained(kHeaderLayer, headerKey, 0, nullptr, &fresh);
  if (fresh) drawHeader(header);

  frame.goto_serial = goTo.serial;
  frame.goto_line = goTo.line;
  frame.goto_column = goTo.column;
  // The frame borrows the string's storage; the pointer holds only until goTo.module is next
  // changed.
  frame.goto_module = goTo.module.c_str();
}

void FindView::drawHeader(CommandBuffer& commands) {
  const kit::Density density = densityOf(*this);
  const kit::Painter p = kit::painter(commands, *theme, platform, density);
  commands.rect(0, 0, width, headerHeight, 0, theme->surface);
  commands.line(0, headerHeight, width, headerHeight, 1, theme->separator);
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kHeaderLayer) continue;
    kit::State state = stateOf(t);
    switch (t.data[0]) {
      case kTagQuery:
      case kTagReplacement: {
        const bool isQuery = t.data[0] == kTagQuery;
        const bool edited = editing == (isQuery ? 0 : 1);
        const char* full = isQuery ? findLabel.text() : replaceLabel.text();
        const kit::Type body = kit::type(kit::TypeRole::Label, density);
        // The full label serves as the placeholder only if the field is at least 28 wider than it;
        // otherwise the short form is used.
        const bool roomy = t.x1 - t.x0 >= p.measure(body, full).width + 28;
        const char* placeholder = roomy ? full : (isQuery ? findShort.text() : replaceShort.text());
        state.selected = edited ? 1 : 0;
        // The stored text is left out while the field is edited, so that it does not show behind
        // the field requested over the same rectangle.
        kit::textField(p, t.x0, t.y0, t.x1, edited ? "" : (isQuery ? query : replacement).c_str(), placeholder, nullptr,
                       state);
        break;
      }
      case kTagCase:
      case kTagWord: {
        const bool on = (t.flags & kTargetChecked) != 0;
        state.selected = on ? 1 : 0;
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, nullptr, kit::Icon::None, state, true);
        const kit::Type glyphs = kit::type(kit::TypeRole::Label, density);
        const uint32_t ink = on ? theme->accentInk : theme->textSecondary;
        p.words((t.x0 + t.x1) / 2, p.baseline(glyphs, t.y0, t.y1), glyphs, TVU_TEXT_CENTER,
                t.data[0] == kTagCase ? "Aa" : "ab|", ink);
        if (t.data[0] == kTagWord) commands.line(t.x0 + 7, t.y1 - 8, t.x1 - 7, t.y1 - 8, 1, ink);
        break;
      }
      case kTagReplaceAll:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, replaceAllLabel.text(), kit::Icon::None,
                    state, true);
        break;
      default:
        break;
    }
  }
  if (session && !query.empty()) {
    const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
    const float pad = pick(*this, 12, 8);
    const std::vector<std::string> lines =
        kit::wrapLines(p, caption, summary.c_str(), width - pick(*this, 24, 16), kMaxSummaryLines);
    const TVUTextMetrics box = p.measure(caption, "Ag");
    // Starts from the bottom of the header, takes off the 12 of space and the height of all lines,
    // then adds the ascent to reach the first baseline.
    float baseline = headerHeight - 12 - static_cast<float>(lines.size()) * (box.ascent + box.descent) + box.ascent;
    for (const std::string& line : lines) {
      p.words(pad, baseline, caption, 0, line.c_str(), theme->textSecondary);
      baseline += box.ascent + box.descent;
    }
  }
}

void FindView::drawResults(CommandBuffer& commands) {
  const kit::Density density = densityOf(*this);
  const kit::Painter p = kit::painter(commands, *theme, platform, density);
  const float top = headerHeight;
  const auto empty = [&](const char* title, const char* body) {
    kit::emptyState(p, 0, top, width, height, static_cast<kit::Icon>(kIconSearch), title, body, nullptr, kit::State{},
                    nullptr, 0);
  };
  // The order matters: without a session or a query the result lists are empty as well, and would
  // otherwise read as a search that found nothing.
  if (!session) return empty(noProject.text(), openToSearch.text());
  if (query.empty()) return empty(findLabel.text(), searchHint.text());
  if (files.empty() && names.empty()) return empty(noResultsTitle.text(), nothingMatches.text());
  const kit::Type caption = kit::type(kit::TypeRole::Caption, density);
  const kit::Type label = kit::type(kit::TypeRole::Label, density);
  const kit::Type mono{10, pick(*this, 14, 12)};
  const float chevron = pick(*this, 11, 9);
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kContentLayer) continue;
    const Rect r = targets.viewRect(t, scrollY);
    // Rows wholly above the results area or below the pane are skipped, so a long list costs
    // little text measuring.
    if (r.y1 < top || r.y0 > height) continue;
    const kit::State state = stateOf(t);
    switch (t.data[0]) {
      case kTagFile: {
        if (t.data[1] >= files.size()) break;
        const FindFileResult& file = files[t.data[1]];
        if (state.hovered || state.pressed) {
          commands.rect(r.x0, r.y0, r.x1, r.y1, 8, state.pressed ? theme->fillPressed : theme->fill);
        }
        const float cy = (r.y0 + r.y1) / 2;
        const bool open = !isCollapsed(file.name);
        kit::drawIcon(commands, static_cast<kit::Icon>(open ? kIconOpen : kIconShut), r.x0 + 4 + chevron / 2, cy,
                      chevron, theme->textTertiary);
        const float iconX = r.x0 + 8 + chevron;
        kit::drawIcon(commands, static_cast<kit::Icon>(kIconFile), iconX + 6.5f, cy, 13, theme->textSecondary);
        char count[16];
        // This is the number of matches in the file, which can be more than the listed lines show.
        std::snprintf(count, sizeof count, "%u", file.count);
        const float countWidth = p.measure(caption, count).width + 12;
        const float pillRight = r.x1 - 6;
        commands.rect(pillRight - countWidth, cy - 9, pillRight, cy + 9, 9, theme->fill);
        p.words(pillRight - countWidth / 2, p.baseline(caption, r.y0, r.y1), caption, TVU_TEXT_CENTER, count,
                theme->textSecondary);
        p.wordsTo(iconX + 19, p.baseline(label, r.y0, r.y1), label, file.name.c_str(), pillRight - countWidth - 6,
                  theme->text);
        if (state.focused) kit::focusRing(p, r.x0, r.y0, r.x1, r.y1, 8);
        break;
      }
      case kTagLine: {
        const uint32_t fi = t.data[1] >> kLineIndexShift;
        const uint32_t li = t.data[1] & ((1u << kLineIndexShift) - 1);
        if (fi >= files.size() || li >= files[fi].lines.size()) break;
        const FindLineResult& line = files[fi].lines[li];
        if (state.hovered || state.pressed) {
          commands.rect(r.x0, r.y0, r.x1, r.y1, 6, state.pressed ? theme->fillPressed : theme->fill);
        }
        const float textX = r.x0 + pick(*this, 48, 40);
        const float baseline = p.baseline(mono, r.y0, r.y1);
        const TVUTextMetrics box = p.measure(mono, "Ag");
        char number[16];
        std::snprintf(number, sizeof number, "%d", static_cast<int>(line.line + 1));
        p.words(textX - 8, baseline, mono, TVU_TEXT_END, number, theme->textTertiary);
        size_t from = 0;
        const std::string shown = findLineShown(p, mono, line, r.x1 - 16 - textX, &from);
        // When the text was cut, the ellipsis comes first in shown, and its bytes shift each
        // highlight to the right.
        const size_t prefix = from > 0 ? std::string_view(kEllipsis).size() : 0;
        for (const code::Range& match : line.matches) {
          const auto start = static_cast<size_t>(std::max<int32_t>(0, match.start.column));
          const auto end = static_cast<size_t>(std::max<int32_t>(0, match.end.column));
          // Skips a match that starts in the removed indentation or the cut part, or ends past the
          // text. It also keeps the unsigned subtractions below from wrapping.
          if (start < line.lead + from || end > line.lead + line.text.size()) continue;
          // With lead 4, from 20 and a three-byte ellipsis, a match at columns 30 to 35 covers
          // bytes 3 + 30 - 4 - 20 = 9 to 14 of shown.
          const size_t a = prefix + start - line.lead - from;
          const size_t b = prefix + end - line.lead - from;
          const float x0 = textX + p.measure(mono, shown.c_str(), static_cast<uint32_t>(a)).width;
          const float x1 = textX + p.measure(mono, shown.c_str(), static_cast<uint32_t>(b)).width;
          // A highlight that would start past the text's right limit is dropped; one that only
          // crosses it is shortened.
          if (x0 >= r.x1 - 8) continue;
          commands.rect(x0, baseline - box.ascent - 1, std::min(x1, r.x1 - 8), baseline + box.descent + 1, 2,
                        theme->accentTint);
        }
        p.wordsTo(textX, baseline, mono, shown.c_str(), r.x1 - 8, theme->text);
        if (state.focused) kit::focusRing(p, r.x0, r.y0, r.x1, r.y1, 6);
        break;
      }
      case kTagName:
        if (t.data[1] < names.size()) {
          kit::listRow(p, r.x0, r.y0, r.x1, r.y1, names[t.data[1]].c_str(), static_cast<kit::Icon>(kIconFile), false,
                       state);
        }
        break;
      default:
        if (t.role == kRoleHeading) {
          p.words(r.x0 + 6, p.baseline(caption, r.y0, r.y1), caption, 0, fileNamesTitle.text(), theme->textSecondary);
        }
        break;
    }
  }
}

}  // namespace tvu
