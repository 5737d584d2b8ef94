// Laying the settings view out: the frame (a centred card on a large iPad), the
// top bar, the section list, the list-only form of a narrow view and the page
// of the shown section with its rows in cards, the lit row and its reveal.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "editor/base/date_words.h"
#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/prefs/prefs.h"
#include "editor/prefs/settings_table.h"
#include "editor/prefs/view/app_settings_metrics.h"
#include "editor/prefs/view/settings_services.h"
#include "editor/prefs/view/settings_words.h"

namespace tvu::prefs {
namespace {

using kit::TypeRole;

// The iPad draws the view as a card once it has this much room.
constexpr float kCardMinWidth = 1000;
constexpr float kCardMinHeight = 640;
constexpr float kCardMarginX = 120;  // width less the card's, at least
constexpr float kCardMarginY = 80;
constexpr float kCardMaxWidth = 1000;
constexpr float kCardMaxHeight = 860;
// Narrower frames show the list or the page, not both.
constexpr float kNarrowRegular = 600;
constexpr float kNarrowTouch = 900;
constexpr float kSidebarRegular = 220;
constexpr float kSidebarTouch = 260;
constexpr float kEntryRegular = 30;
constexpr float kEntryTouch = 44;
constexpr float kHeaderRegular = 52;
constexpr float kHeaderTouch = 60;
constexpr float kMarginRegular = 28;
constexpr float kMarginTouch = 24;
constexpr float kColumnMin = 160;
constexpr float kColumnRegular = 640;
constexpr float kColumnTouch = 760;
constexpr float kTopPadRegular = 20;
constexpr float kTopPadTouch = 24;
constexpr float kInsetRegular = 14;
constexpr float kInsetTouch = 16;
constexpr float kPadRegular = 9;
constexpr float kPadTouch = 12;
constexpr float kListFieldRegular = 36;
constexpr float kListFieldTouch = 52;
// A segmented control wider than this share of its row becomes a menu.
constexpr float kSegmentedShare = 0.55f;
// A control takes at most this share of its row.
constexpr float kControlShare = 0.6f;
constexpr uint32_t kMaxSegmentTargets = 8;
constexpr uint32_t kParagraphLines = 24;

float ceilWidth(const kit::Painter& p, kit::Type t, const char* text) { return std::ceil(p.measure(t, text).width); }

}  // namespace

const char* AppSettingsView::rowLabel(uint32_t row) const { return searchLabel(row, hostPlatform); }

std::vector<std::string> AppSettingsView::displayChoices(uint32_t row) const {
  const RowDef& r = rowAt(row);
  const uint32_t n = choiceCount(row);
  std::vector<std::string> labels;
  for (uint32_t i = 0; i < n; ++i) labels.emplace_back(localised(r.choices[r.order ? r.order[i] : i]));
  return labels;
}

std::string AppSettingsView::choiceLabel(uint32_t row, int32_t v) const {
  const RowDef& r = rowAt(row);
  if (r.pref == static_cast<int32_t>(kRowLanguage) && v == 0) {
    const L10nLocaleInfo& locale = l10nLocaleAt(l10nResolve(systemLocaleTags()));
    return formatted(kLanguageBytes, "System ({language})", {textArg("language", locale.nativeName)});
  }
  if (v >= 0 && static_cast<uint32_t>(v) < choiceCount(row)) return localised(r.choices[v]);
  return {};
}

float AppSettingsView::paragraph(const kit::Painter& p, const char* text, TypeRole r, uint16_t tone, float left,
                                 float right, float top) {
  const kit::Type t = role(r);
  const TVUTextMetrics box = p.measure(t, "Ag");
  const float line = box.ascent + box.descent + 3;
  uint32_t starts[kParagraphLines];
  uint32_t lengths[kParagraphLines];
  const uint32_t n = kit::wrap(p, t, text, right - left, starts, lengths, kParagraphLines);
  // Body-size paragraphs are drawn as body lines, so they keep the size they were wrapped at.
  const uint8_t kind = r == TypeRole::Body ? kItemBody : kItemLine;
  for (uint32_t i = 0; i < n; ++i) {
    putText(kind, left, top + static_cast<float>(i) * line + box.ascent, right,
            std::string(text + starts[i], lengths[i]))
        .tone = tone;
  }
  return static_cast<float>(n) * line;
}

void AppSettingsView::layout() {
  const SettingsServices& services = settingsServices();
  accountGeneration = services.accountGeneration();
  publishGeneration = services.publishGeneration();
  layouts += 1;
  items.clear();
  CommandBuffer buffer;
  buffer.init(allocator);
  const kit::Painter p = kit::painter(buffer, *theme, platform, density());
  background = theme->surface;
  const bool t = touch != 0;

  // Frame.
  card = hostPlatform == kPlatformIPad && width >= kCardMinWidth && height >= kCardMinHeight;
  if (card) {
    const float w = std::min(width - kCardMarginX, kCardMaxWidth);
    const float h = std::min(height - kCardMarginY, kCardMaxHeight);
    frameLeft = std::floor((width - w) / 2);
    frameTop = std::floor((height - h) / 2);
    frameRight = frameLeft + w;
    frameBottom = frameTop + h;
  } else {
    frameLeft = frameTop = 0;
    frameRight = width;
    frameBottom = height;
  }
  narrow = frameRight - frameLeft < (t ? kNarrowTouch : kNarrowRegular);
  if (!sectionOn(section, hostPlatform)) section = sectionFind("general");

  // Search.
  if (searchReady(query.c_str())) {
    results = search(
        query.c_str(), hostPlatform,
        [](uint32_t row, void* user) { return static_cast<const AppSettingsView*>(user)->rowShown(row); }, this);
  } else {
    results.clear();
  }
  if (selected < 0 || static_cast<size_t>(selected) >= results.size()) {
    selected = results.empty() ? 0 : static_cast<int32_t>(results.size() - 1);
  }

  const bool listOnly = narrow && !pageOpen;
  const float m = t ? kMarginTouch : kMarginRegular;
  layoutTopBar(p);
  layoutSectionList();

  pageLeft = frameLeft + sidebarWidth;
  pageTop = frameTop + headerHeight;
  pageRight = frameRight;
  pageBottom = frameBottom;
  const TVUTextMetrics box3 = p.measure(role(TypeRole::Body), "Ag");
  Metrics metrics{};
  metrics.s0 = kit::sizes(density()).buttonHeight;
  metrics.s4 = kit::sizes(density()).segmentedHeight;
  metrics.inset = t ? kInsetTouch : kInsetRegular;
  metrics.pad = t ? kPadTouch : kPadRegular;
  metrics.L3 = box3.ascent + box3.descent;
  metrics.asc3 = box3.ascent;
  metrics.X = pageLeft + m;
  metrics.Y =
      std::max(metrics.X + kColumnMin, std::min(pageRight - m, metrics.X + (t ? kColumnTouch : kColumnRegular)));
  metrics.field = t ? kEntryTouch : kEntryRegular;
  const float topPad = t ? kTopPadTouch : kTopPadRegular;
  const float X = metrics.X;
  const float Y = metrics.Y;

  if (listOnly) {
    layoutListOnly(p, metrics);
  } else {
    float y = pageTop + topPad;
    if (searching()) {
      const float bottom = searchResults(p, y, X, Y, metrics.inset, metrics.pad);
      contentHeight = height - pageBottom + bottom;
    } else {
      const SectionDef& s = sectionAt(section);
      if (narrow && pageOpen && headerHeight == 0) {
        backButton(p, X - 8, y - 6, kZonePage, true);
        y += metrics.s0 + 4;
      }
      if (!(narrow && headerHeight > 0)) {
        const kit::Type t1 = role(TypeRole::Title);
        const TVUTextMetrics box1 = p.measure(t1, "Ag");
        putText(kItemTitle, X, y + box1.ascent, Y, localised(s.title));
        y += box1.ascent + box1.descent + 6;
      }
      if (s.subtitle) y += paragraph(p, localised(s.subtitle), TypeRole::Body, 1, X, Y, y) + 4;
      if (std::strcmp(s.key, "account") == 0) {
        if (services.accountBuilt() && !services.younger()) {
          if (signedIn(services.accountView())) {
            y += paragraph(p, localised("Your Tavlo Account publishes your games. Your projects stay on your devices."),
                           TypeRole::Body, 1, X, Y, y) +
                 4;
          }
          y = layoutAccount(p, X, Y, y + 14);
        } else {
          y += 14;
        }
      }
      y = layoutRows(p, metrics, y);
      contentHeight = height - pageBottom + y + 16;
    }
  }
  endLayout();
  buffer.destroy();
}

void AppSettingsView::layoutTopBar(const kit::Painter& p) {
  if (!headerShown()) {
    headerHeight = 0;
    return;
  }
  headerHeight = touch ? kHeaderTouch : kHeaderRegular;
  const float s0 = kit::sizes(density()).buttonHeight;
  const char* done = localised("Done");
  const float w = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Primary, done, kit::Icon::None, false));
  const float b = frameTop + std::floor((headerHeight - s0) / 2);
  add(kRoleButton, kActDone, 0, "settings.app.done", done, frameRight - 16 - w, b, frameRight - 16, b + s0,
      kActionPress, 0, kZoneTopBar, false);
  float titleX = frameLeft + 16;
  if (narrow && pageOpen) titleX = backButton(p, frameLeft + 8, b, kZoneTopBar, false) + 8;
  const kit::Type t1 = role(TypeRole::Title);
  const std::string title = narrow && pageOpen ? localised(sectionAt(section).title) : localised("Settings");
  const float titleWidth = ceilWidth(p, t1, title.c_str());
  putText(kItemTitle, titleX, p.baseline(t1, frameTop, frameTop + headerHeight), frameRight - 24 - w, title, 1);
  if (hostPlatform == kPlatformWeb && !narrow) {
    const kit::Type t5 = role(TypeRole::Caption);
    putText(kItemLine, titleX + titleWidth + 12, p.baseline(t5, frameTop, frameTop + headerHeight), frameRight - 24 - w,
            localised("Saved in this browser"), 1);
  }
}

void AppSettingsView::layoutSectionList() {
  if (narrow) {
    sidebarWidth = 0;
    return;
  }
  sidebarWidth = touch ? kSidebarTouch : kSidebarRegular;
  const float h = touch ? kEntryTouch : kEntryRegular;
  const float left = frameLeft + 10;
  const float right = frameLeft + sidebarWidth - 10;
  float y = searchField(left, right, frameTop + headerHeight + 12, h, kZoneList, false) + 12;
  const bool shownAsSelected = !searching();
  int32_t previousGroup = -1;
  for (uint32_t i = 0; i < sectionCount(); ++i) {
    if (!sectionOn(i, hostPlatform)) continue;
    const SectionDef& s = sectionAt(i);
    if (previousGroup >= 0 && s.group != previousGroup) y += 12;
    previousGroup = s.group;
    char name[kSectionNameBytes];
    std::snprintf(name, sizeof name, "settings.app.section.%s", s.key);
    add(kRoleTab, kActSection, i, name, localised(s.title), left, y, right, y + h, kActionPress,
        i == section && shownAsSelected ? uint32_t{kTargetSelected} : 0u, kZoneList, false);
    y += h + 2;
  }
}

float AppSettingsView::layoutListOnly(const kit::Painter& p, const Metrics& m) {
  const float X = m.X;
  const float Y = m.Y;
  float y = searchField(X, Y, pageTop + (touch ? kTopPadTouch : kTopPadRegular),
                        touch ? kListFieldTouch : kListFieldRegular, kZonePage, true) +
            16;
  if (searching()) {
    const float bottom = searchResults(p, y, X, Y, m.inset, m.pad);
    contentHeight = height - pageBottom + bottom + 24;
    return bottom;
  }
  size_t cardItem = items.size();
  items.push_back(box(kItemCard, X, y, Y, y));
  int32_t previousGroup = -1;
  for (uint32_t i = 0; i < sectionCount(); ++i) {
    if (!sectionOn(i, hostPlatform)) continue;
    const SectionDef& s = sectionAt(i);
    if (previousGroup >= 0) {
      if (s.group == previousGroup) {
        items.push_back(box(kItemSeparator, X + m.inset, y, Y, y));
      } else {
        items[cardItem].y1 = y;
        y += 16;
        cardItem = items.size();
        items.push_back(box(kItemCard, X, y, Y, y));
      }
    }
    previousGroup = s.group;
    char name[kSectionNameBytes];
    std::snprintf(name, sizeof name, "settings.app.section.%s", s.key);
    add(kRoleButton, kActSection, i, name, localised(s.title), X, y, Y, y + m.field, kActionPress, 0, kZonePage, true);
    y += m.field;
  }
  items[cardItem].y1 = y;
  y += 24;
  if (!version.empty()) {
    const std::string line =
        formatted(kSentenceBytes, "Tavlo {version} \u00B7 Made by Brennock, an independent studio in France",
                  {textArg("version", version)});
    y += paragraph(p, line.c_str(), TypeRole::Caption, 0, X, Y, y);
  }
  contentHeight = height - pageBottom + y + 24;
  return y;
}

float AppSettingsView::layoutRows(const kit::Painter& p, const Metrics& m, float y) {
  const float X = m.X;
  const float Y = m.Y;
  int64_t cardItem = -1;
  const auto closeCard = [&] {
    if (cardItem < 0) return;
    items[static_cast<size_t>(cardItem)].y1 = y;
    y += 20;
    cardItem = -1;
  };
  const auto openOrSeparate = [&] {
    if (cardItem < 0) {
      cardItem = static_cast<int64_t>(items.size());
      items.push_back(box(kItemCard, X, y, Y, y));
    } else {
      items.push_back(box(kItemSeparator, X + m.inset, y, Y, y));
    }
  };
  bool litLaid = false;
  float litTop = 0;
  float litBottom = 0;
  for (uint32_t row = 0; row < rowCount(); ++row) {
    const RowDef& r = rowAt(row);
    if (r.section != section || !rowOn(row, hostPlatform) || !rowShown(row)) continue;
    if (r.kind == kRowKindHeading) {
      closeCard();
      putText(kItemHeading, X + 4, y + 12, Y, localised(r.label));
      y += 22;
      if (std::strcmp(r.id, "ai.allowed") == 0) {
        for (uint32_t i = 0; i < aiAllowed.size(); ++i) {
          openOrSeparate();
          y = layoutAllowed(p, m, i, y);
        }
        closeCard();
      }
      continue;
    }
    if (r.kind == kRowKindNote && !r.label) {
      closeCard();
      const std::string note = formatted(kNoteBytes, r.note, {numberArg("n", settingsServices().accountAge())});
      y += paragraph(p, note.c_str(), TypeRole::Caption, 0, X + 4, Y, y) + 16;
      continue;
    }
    openOrSeparate();
    const float top = y;
    size_t litItem = 0;
    const bool lit = !litRow.empty() && litRow == r.id;
    if (lit) {
      litItem = items.size();
      items.push_back(box(kItemHighlight, X, top, Y, top));
    }
    y = layoutCardRow(p, m, row, y);
    if (lit) {
      items[litItem].y1 = y;
      litLaid = true;
      litTop = top;
      litBottom = y;
    }
  }
  closeCard();
  if (revealPending && litLaid) {
    // The content height is known once the rows are; the reveal scrolls within it.
    contentHeight = height - pageBottom + y + 16;
    reveal(litTop, litBottom);
  }
  return y;
}

float AppSettingsView::layoutAllowed(const kit::Painter& p, const Metrics& m, uint32_t index, float y) {
  const AllowedApp& app = aiAllowed[index];
  const float X = m.X;
  const float Y = m.Y;
  const float v = y + m.pad;
  const std::string shown = settingsServices().clientApp(app.name.c_str());
  const char* forget = localised("Forget");
  const float f = std::ceil(kit::buttonWidth(p, kit::ButtonKind::Secondary, forget, kit::Icon::None, false));
  const float e = Y - m.inset - f - 16;
  putText(kItemLabel, X + m.inset, v + m.asc3, e, shown);
  char date[kDateBytes] = {};
  dateWords(app.time, date, sizeof date);
  const std::string allowed = formatted(kSentenceBytes, "Allowed on {date}", {textArg("date", date)});
  const float ph = paragraph(p, allowed.c_str(), TypeRole::Caption, 0, X + m.inset, e, v + m.L3 + 3);
  const float r = std::max(m.s0, m.L3 + 3 + ph);
  const float c = std::floor(v + r / 2);
  const std::string targetName = cut(kLongNameBytes, "settings.app.ai.forget." + app.name);
  const std::string label = std::string(forget) + ": " + shown;
  add(kRoleButton, kActForget, index, targetName.c_str(), label.c_str(), Y - m.inset - f, c - m.s0 / 2, Y - m.inset,
      c + m.s0 / 2, kActionPress, 0, kZonePage, true);
  const int32_t text =
      add(kRoleText, kActNone, index, "", shown.c_str(), X + m.inset, v, e, v + r, 0, 0, kZonePage, true);
  targets.setValue(text, allowed.c_str());
  return v + r + m.pad;
}

float AppSettingsView::layoutCardRow(const kit::Painter& p, const Metrics& m, uint32_t row, float y) {
  const RowDef& r = rowAt(row);
  const kit::Type t3 = role(TypeRole::Body);
  const kit::Type t5 = role(TypeRole::Caption);
  const float v = y + m.pad;
  const float l = m.X + m.inset;
  const float R = m.Y - m.inset;
  const char* label = rowLabel(row);
  char name[kRowNameBytes];
  std::snprintf(name, sizeof name, "settings.app.%s", r.id);
  const int32_t present = r.pref >= 0 ? value(static_cast<uint32_t>(r.pref)) : 0;

  float k = m.s0;
  float w = 0;
  uint8_t control = r.kind;
  std::vector<std::string> choices;
  std::vector<const char*> choicePointers;
  std::string menuTitle;
  std::string text;                                      // a stepper's, slider's or value's words
  if (control == kRowKindNote) control = kRowKindValue;  // a note with a label: a value row without a value
  switch (control) {
    case kRowKindSwitch:
      form::switchSize(density(), &w, &k);
      break;
    case kRowKindSegmented: {
      choices = displayChoices(row);
      for (const std::string& c : choices) choicePointers.push_back(c.c_str());
      float rects[4 * kit::kMaxSegments];
      w = std::ceil(
          kit::segmentedLayout(p, 0, 0, choicePointers.data(), static_cast<uint32_t>(choicePointers.size()), rects, 0));
      if (w > kSegmentedShare * (R - l)) {
        control = kRowKindMenu;
      } else {
        k = m.s4;
        break;
      }
      [[fallthrough]];
    }
    case kRowKindMenu:
      menuTitle = choiceLabel(row, present);
      w = std::min((R - l) / 2, std::ceil(form::menuButtonWidth(p, menuTitle.c_str())));
      break;
    case kRowKindStepper:
      text = valueWords(row);
      w = ceilWidth(p, t3, text.c_str()) + (touch ? 92 : 60) + 10;
      break;
    case kRowKindSlider:
      w = touch ? 240 : 200;
      k = touch ? 44 : 22;
      break;
    case kRowKindValue:
      text = r.kind == kRowKindValue ? infoValue(r.target) : std::string();
      w = ceilWidth(p, t3, text.c_str());
      k = m.L3;
      break;
    default:
      w = 0;
      break;
  }
  w = std::min(w, kControlShare * (R - l));
  const float a = R - w;
  float e = w > 0 ? a - 16 : R;
  if (control == kRowKindSlider) e = a - 10 - ceilWidth(p, t5, "100 %") - 12;

  if (control == kRowKindButton || control == kRowKindLink) {
    const bool button = control == kRowKindButton;
    const kit::ButtonKind kind = button ? kit::ButtonKind::Secondary : kit::ButtonKind::Plain;
    const float b = std::ceil(kit::buttonWidth(p, kind, label, kit::Icon::None, false));
    const float x = button ? l : l - kit::buttonPadding(kit::ButtonKind::Plain, density(), false);
    add(button ? kRoleButton : kRoleLink, button ? kActButton : kActLink, row, name, label, x, v, x + b, v + m.s0,
        kActionPress, 0, kZonePage, true);
    float u = m.s0;
    if (r.note) {
      const std::string note = formatted(kNoteBytes, r.note, {numberArg("n", settingsServices().accountAge())});
      if (button) {
        u = m.s0 + 6 + paragraph(p, note.c_str(), TypeRole::Caption, 0, l, R, v + m.s0 + 6);
      } else {
        Item& side = putText(kItemLine, R, p.baseline(t5, v, v + m.s0), 0, note);
        side.flags = 4;
      }
    }
    return v + u + m.pad;
  }

  const size_t rowItems = items.size();
  putText(kItemLabel, l, v + m.asc3, e, label);
  std::string note;
  if (r.pref == static_cast<int32_t>(kRowHistoryMemory)) {
    const char* recommended = hostPlatform == kPlatformWindows ? "Recommended for this PC: {size}."
                              : hostPlatform == kPlatformIPad  ? "Recommended for this iPad: {size}."
                              : hostPlatform == kPlatformWeb   ? "Recommended in this browser: {size}."
                                                               : "Recommended for this Mac: {size}.";
    note = formatted(kSentenceBytes, recommended, {textArg("size", megabytesWords(recommendedHistoryMB()))}) + " " +
           localised("The debugger keeps up to 300 frames in it; a busy game keeps fewer.");
  } else if (r.note) {
    note = formatted(kNoteBytes, r.note, {numberArg("n", settingsServices().accountAge())});
  }
  float d = m.L3;
  if (!note.empty()) d = m.L3 + 3 + paragraph(p, note.c_str(), TypeRole::Caption, 0, l, e, v + m.L3 + 3);
  const float u = std::max(k, d);
  if (d < k) {
    const float shift = std::floor((k - d) / 2);
    for (size_t i = rowItems; i < items.size(); ++i) items[i].y0 += shift;
  }
  const float c = std::floor(v + u / 2);

  switch (control) {
    case kRowKindSwitch:
      add(kRoleCheckbox, kActSwitch, row, name, label, a, c - k / 2, R, c + k / 2, kActionPress | kActionToggle,
          present ? uint32_t{kTargetTogglePresses | kTargetChecked} : uint32_t{kTargetTogglePresses}, kZonePage, true);
      break;
    case kRowKindSegmented: {
      const float top = c - m.s4 / 2;
      Item segmented = box(kItemSegmented, a, top, R, c + m.s4 / 2);
      segmented.arg = row;
      items.push_back(std::move(segmented));
      float rects[4 * kit::kMaxSegments];
      const auto n = static_cast<uint32_t>(choicePointers.size());
      kit::segmentedLayout(p, a, top, choicePointers.data(), n, rects, 0);
      for (uint32_t i = 0; i < n && i < kMaxSegmentTargets; ++i) {
        char part[kPartNameBytes];
        std::snprintf(part, sizeof part, "%s.%u", name, i);
        const std::string partLabel = std::string(label) + ": " + choices[i];
        const int32_t choice = r.order ? r.order[i] : static_cast<int32_t>(i);
        add(kRoleRadio, kActSegment, row * 16 + i, part, partLabel.c_str(), rects[4 * i], rects[4 * i + 1],
            rects[4 * i + 2], rects[4 * i + 3], kActionPress, choice == present ? uint32_t{kTargetSelected} : 0u,
            kZonePage, true);
      }
      break;
    }
    case kRowKindMenu: {
      const int32_t index = add(kRoleButton, kActMenu, row, name, label, a, c - m.s0 / 2, R, c + m.s0 / 2, kActionPress,
                                kActionShowMenu, kZonePage, true);
      targets.setValue(index, menuTitle.c_str());
      break;
    }
    case kRowKindStepper: {
      const float q = touch ? 44 : 28;
      const float g = touch ? 18 : 11;
      const bool history = r.pref == static_cast<int32_t>(kRowHistoryMemory);
      const std::string minusLabel = std::string(localised(history ? "Decrease" : "Smaller")) + ": " + label;
      const std::string plusLabel = std::string(localised(history ? "Increase" : "Larger")) + ": " + label;
      bool low = false;
      bool high = false;
      if (history) {
        low = historyMB() < 17;
        high = historyMB() >= historyCeilingMB();
      } else {
        const int32_t size = codeFontSize(touch);
        low = size <= 10;
        high = size >= 32;
      }
      char part[kPartNameBytes];
      std::snprintf(part, sizeof part, "%s.minus", name);
      add(kRoleButton, kActMinus, row, part, minusLabel.c_str(), R - 2 * q - 4, c - g, R - q - 4, c + g, kActionPress,
          low ? uint32_t{kTargetDisabled} : 0u, kZonePage, true);
      std::snprintf(part, sizeof part, "%s.plus", name);
      add(kRoleButton, kActPlus, row, part, plusLabel.c_str(), R - q, c - g, R, c + g, kActionPress,
          high ? uint32_t{kTargetDisabled} : 0u, kZonePage, true);
      Item& words = putText(kItemValue, R - 2 * q - 14, p.baseline(t3, c - 10, c + 10), 0, text);
      words.flags = 4;
      break;
    }
    case kRowKindSlider: {
      const float g = touch ? 22 : 11;
      char percent[kPercentBytes];
      std::snprintf(percent, sizeof percent, "%d %%", present);
      const int32_t index = add(kRoleSlider, kActSlider, row, name, label, a, c - g, R, c + g,
                                kActionIncrement | kActionDecrement, 0, kZonePage, true);
      targets.setValue(index, percent);
      targets.setRange(index, 0, 100, static_cast<float>(present), 5);
      Item& words = putText(kItemValue, a - 10, p.baseline(t5, c - 10, c + 10), 0, percent);
      words.flags = 4;
      break;
    }
    case kRowKindValue: {
      const bool note = r.kind == kRowKindNote;
      const int32_t index = add(kRoleText, kActNone, row, name, label, l, v, R, v + u, 0, 0, kZonePage, true);
      targets.setValue(index, note ? localised(r.note) : text.c_str());
      if (!note) {
        Item& words = putText(kItemValue, R, p.baseline(t3, c - m.L3 / 2, c + m.L3 / 2), 0, text);
        words.flags = 4;
      }
      break;
    }
    default:
      break;
  }
  return v + u + m.pad;
}

void AppSettingsView::reveal(float litTop, float litBottom) {
  revealPending = false;
  if (litTop - scrollY < pageTop || litBottom - scrollY > pageBottom) {
    setScroll(litTop - pageTop - std::floor((pageBottom - pageTop) / 3));
  }
  const std::string name = "settings.app." + litRow;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const char* n = targets.text(targets.targets[i].name);
    if (std::strncmp(n, name.c_str(), name.size()) == 0 && (n[name.size()] == '\0' || n[name.size()] == '.')) {
      focusId = targets.targets[i].id;
      dirty = 1;
      break;
    }
  }
}

}  // namespace tvu::prefs
