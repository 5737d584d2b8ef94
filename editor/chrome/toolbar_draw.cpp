// Painting the toolbar from the targets its layout added, and the key of its
// retained layer.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/chrome/chrome.h"
#include "editor/chrome/control_drawing.h"
#include "editor/window/menus.h"
#include "editor/kit/glyph_icons.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

constexpr float kToolbarRadius = 8;
constexpr float kMenuRadius = 6;
constexpr float kAppMarkSize = 18;
constexpr float kAppMarkX = 26;
constexpr float kWindowGlyph = 14;
constexpr float kWindowRing = 4;  // the window controls' focus ring inset and radius
constexpr uint32_t kCloseHover = 0xE81123FF;
constexpr uint32_t kClosePressed = 0xC42B1CFF;
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr float kHomeTextGap = 14;
constexpr float kTitleChevronEnd = 6;
// For the compact workspace button: text starts 10 in from the left and must stop 18 short of the
// right edge, which leaves room for the chevron centred 12 from that edge.
constexpr float kCompactText = 10;
constexpr float kCompactTextEnd = 18;
constexpr float kCompactChevron = 12;
constexpr float kMenuText = 9;
// The status dot spans x 9 to 15 and reaches 3 above and below the centre, so with a corner radius
// of 3 it comes out as a circle 6 across.
constexpr float kDotFrom = 9;
constexpr float kDotTo = 15;
constexpr float kDotReach = 3;
constexpr float kStatusText = 19;
// The working assistant's pill and ink, dark then light.
constexpr uint32_t kWorkingFill[2] = {0x7FA8FF24, 0x2F62D61F};
constexpr uint32_t kWorkingInk[2] = {0xA9C3FFFF, 0x1F4FB8FF};

constexpr float kMnemonicGap = 2;  // from the baseline to the mnemonic's underline

L10nLiteral projects = l10nLiteral("Projects");

// The access letter of the n-th top-level menu, or 0.
uint8_t menuLetter(uint32_t platform, uint32_t index) {
  uint32_t count = 0;
  const MenuRow* rows = menuEntries(platform, &count);
  // Counts only the top-level rows, since items of each menu sit between them. For index 2 the
  // first two tops are passed over and the third one's letter is returned.
  uint32_t top = 0;
  for (uint32_t i = 0; i < count; ++i) {
    if (rows[i].kind != kMenuTop) continue;
    if (top++ == index) return rows[i].letter;
  }
  return 0;
}

// Underlines the first occurrence of the letter, or of its lower-case form, in a title.
void underlineMnemonic(const kit::Painter& p, const kit::Type& type, float x, float baseline, const char* title,
                       uint8_t letter, uint32_t colour) {
  if (letter == 0 || title == nullptr) return;
  // Only A to Z are lowered; any other letter is compared as it stands. For letter 'O' in "Format"
  // the match is the 'o' at offset 1.
  const char lower = static_cast<char>(letter >= 'A' && letter <= 'Z' ? letter - 'A' + 'a' : letter);
  const char* at = nullptr;
  for (const char* c = title; *c != 0; ++c) {
    if (*c == static_cast<char>(letter) || *c == lower) {
      at = c;
      break;
    }
  }
  if (at == nullptr) return;
  // The line starts after the measured width of the text before the match, so type and x must be
  // those the title was drawn with. One byte is measured for the letter itself, which suits ASCII
  // access letters.
  const float from = x + p.measure(type, title, static_cast<uint32_t>(at - title)).width;
  const float to = from + p.measure(type, at, 1).width;
  p.buffer->rect(from, baseline + kMnemonicGap, to, baseline + kMnemonicGap + 1, 0, colour);
}

}  // namespace

// Paints the bar from the rectangles the layout stored as targets, so layout must have run first.
// In each target data[0] names the part and data[1] holds its index where it has one. Anything new
// that is read here and can change the picture also has to feed toolbarKey, or the retained layer
// would go on showing the old one.
void Chrome::drawToolbar(CommandBuffer& cb) {
  const Theme& th = *theme;
  const kit::Density d = touch ? kit::Density::Touch : kit::Density::Regular;
  const kit::Painter p = kit::painter(cb, th, platform, d);
  const float h = toolbarHeight;
  const float cy = h / 2;
  const float I = kit::sizes(d).iconSize;
  const uint32_t tone = dark ? 0 : 1;
  const kit::Type label = kit::type(kit::TypeRole::Label, d);
  const kit::Type body = kit::type(kit::TypeRole::Body, d);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, d);
  const kit::Type bold = kit::labelBold(d);

  cb.rect(0, 0, width, h, 0, th.surface);
  // Drawn after the surface so that it covers the bar's bottom row.
  cb.rect(0, h - 1, width, h, 0, th.separator);
  if (platformKind == kPlatformWindows) drawGlyph(cb, Glyph::AppMark, kAppMarkX, cy, kAppMarkSize, th.accent);

  // The workspace segments are painted as one control after the loop, so their targets only record
  // which segment is hovered, pressed or focused; -1 means none.
  int hovered = -1;
  int pressed = -1;
  int focusedSegment = -1;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    // The target list is shared with other layers, whose targets are passed over.
    if (t.layer != kGroupToolbar) continue;
    const kit::State st = stateOf(t);
    const char* text = targets.text(t.label);
    const float tcy = (t.y0 + t.y1) / 2;
    switch (t.data[0]) {
      case kPartHome: {
        if (st.hovered || st.pressed) cb.rect(t.x0, t.y0, t.x1, t.y1, kToolbarRadius, st.pressed ? th.fillHover : th.fill);
        const bool labelled = toolbar.projectsLabel;
        // With a label the chevron sits 8 in from the left, otherwise it is centred. If the icon
        // size were 16, the chevron would span 8 to 24 and the label would start at 30.
        drawGlyph(cb, Glyph::ChevronLeft, labelled ? t.x0 + 8 + I / 2 : (t.x0 + t.x1) / 2, tcy, I, th.text);
        if (labelled) p.words(t.x0 + I + kHomeTextGap, p.baseline(label, t.y0, t.y1), label, 0, projects.text(), th.text);
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kToolbarRadius);
        upright(p, t.x1 + 8, cy);
        break;
      }
      case kPartWorkspace:
        if (st.hovered) hovered = static_cast<int>(t.data[1]);
        if (st.pressed) pressed = static_cast<int>(t.data[1]);
        if (st.focused) focusedSegment = static_cast<int>(t.data[1]);
        break;
      case kPartWorkspaceMenu: {
        cb.rect(t.x0, t.y0, t.x1, t.y1, kToolbarRadius, st.hovered || st.pressed ? th.fillHover : th.fill);
        char labels[kWorkspaceCount][kWorkspaceLabelBytes];
        workspaceLabels(workspaces.workspace, workspaces.changed(layout_), labels);
        // An out-of-range workspace falls back to 0 so that the label lookup stays inside the
        // array.
        const uint32_t active = workspaces.workspace < kWorkspaceCount ? workspaces.workspace : 0;
        p.wordsTo(t.x0 + kCompactText, p.baseline(label, t.y0, t.y1), label, labels[active], t.x1 - kCompactTextEnd,
                  th.text);
        drawGlyph(cb, Glyph::ChevronDown, t.x1 - kCompactChevron, tcy, kChevronSize, th.textSecondary);
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kToolbarRadius);
        break;
      }
      case kPartProjectSettings: glyphButton(p, t, st, Glyph::Gear, I, th.text, kToolbarRadius); break;
      case kPartShare: glyphButton(p, t, st, Glyph::Share, I, th.text, kToolbarRadius); break;
      case kPartMore: glyphButton(p, t, st, Glyph::More, I, th.text, kToolbarRadius); break;
      case kPartRun: {
        // Every run state other than stopped shows the Stop button, not just one running state.
        const bool stopped = session.runState == kRunStopped;
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Primary, stopped ? runLabel.text() : stopLabel.text(),
                    stopped ? kit::Icon::Run : kit::Icon::Stop, st, false);
        break;
      }
      case kPartMinimize:
      case kPartWindowMaximize:
      case kPartWindowClose: {
        const bool close = t.data[0] == kPartWindowClose;
        if (st.hovered || st.pressed) {
          // The close button uses fixed colours in place of the theme's, and its glyph turns white
          // over them.
          const uint32_t fill = close ? (st.pressed ? kClosePressed : kCloseHover) : (st.pressed ? th.fillHover : th.fill);
          cb.rect(t.x0, t.y0, t.x1, t.y1, 0, fill);
        }
        Glyph glyph = Glyph::Minus;
        if (t.data[0] == kPartWindowMaximize) glyph = windowState[0] ? Glyph::WindowRestore : Glyph::WindowMaximize;
        // Comes last so that it overrides the glyph chosen for the other two buttons.
        if (close) glyph = Glyph::WindowClose;
        drawGlyph(cb, glyph, (t.x0 + t.x1) / 2, tcy, kWindowGlyph, close && (st.hovered || st.pressed) ? kWhite : th.text);
        if (st.focused) {
          // The ring is drawn 4 inside the button because the window buttons fill their whole
          // rectangle with square corners.
          kit::focusRing(p, t.x0 + kWindowRing, t.y0 + kWindowRing, t.x1 - kWindowRing, t.y1 - kWindowRing, kWindowRing);
        }
        break;
      }
      case kPartMenuTitle: {
        // barMenuOpen already requires barMenu to be at least 0, so the cast never turns -1 into a
        // menu index.
        const bool open = barMenuOpen() && static_cast<uint32_t>(barMenu) == t.data[1];
        if (open || st.hovered || st.pressed || st.focused) {
          cb.rect(t.x0, t.y0, t.x1, t.y1, kMenuRadius, open || st.pressed ? th.fillHover : th.fill);
        }
        const float baseline = p.baseline(body, t.y0, t.y1);
        p.words(t.x0 + kMenuText, baseline, body, 0, text, th.text);
        // data[1] must be the title's position among the platform's top-level rows, because
        // menuLetter counts them the same way.
        if (keyboardMenuMode()) {
          underlineMnemonic(p, body, t.x0 + kMenuText, baseline, text, menuLetter(platformKind, t.data[1]), th.text);
        }
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, kMenuRadius);
        break;
      }
      case kPartAiStatus: {
        const bool isWorking = aiState == kAssistantWorking;
        const float r = (t.y1 - t.y0) / 2;
        if (isWorking) {
          cb.rect(t.x0, t.y0, t.x1, t.y1, r, kWorkingFill[tone]);
          // Hover is laid over the working tint so that the pill keeps its colour. The idle pill
          // below swaps its fill instead.
          if (st.hovered || st.pressed) cb.rect(t.x0, t.y0, t.x1, t.y1, r, th.fill);
        } else {
          cb.rect(t.x0, t.y0, t.x1, t.y1, r, st.hovered || st.pressed ? th.fillHover : th.fill);
        }
        const uint32_t ink = isWorking ? kWorkingInk[tone] : th.textSecondary;
        cb.rect(t.x0 + kDotFrom, tcy - kDotReach, t.x0 + kDotTo, tcy + kDotReach, kDotReach, ink);
        // Working text shares the dot's ink. Otherwise the dot is always secondary, and only the
        // stopped state dims the words to match it.
        const uint32_t words = isWorking ? ink : aiState == kAssistantStopped ? th.textSecondary : th.text;
        p.wordsTo(t.x0 + kStatusText, p.baseline(label, t.y0, t.y1), label, text, t.x1, words);
        if (st.focused) kit::focusRing(p, t.x0, t.y0, t.x1, t.y1, r);
        break;
      }
      case kPartAiStop:
        kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Plain, stopLabel.text(), kit::Icon::None, st, false);
        break;
      case kPartTitle:
      case kPartNone: {
        // The title is a menu button or plain text depending on its part. Other targets may also
        // have kPartNone, so the name decides whether this is the title.
        if (std::strcmp(targets.text(t.name), "chrome.title") != 0) break;
        const bool menu = t.data[0] == kPartTitle;
        // As a menu, the title must stop early to leave room for the chevron.
        const float end = menu ? t.x1 - kTitleEnd : t.x1;
        if (menu && (st.hovered || st.pressed)) {
          cb.rect(t.x0 - 6, t.y0, t.x1, t.y1, kToolbarRadius, st.pressed ? th.fillHover : th.fill);
        }
        const float baseline = p.baseline(bold, t.y0, t.y1);
        p.wordsTo(t.x0, baseline, bold, title, end, th.text);
        // This is the uncut width, so it can lie beyond end when the title is truncated. The
        // subtitle is then skipped by the check on sx, and the chevron is held back by the min
        // below. With x0 100, x1 300 and a title 250.4 wide, after is 351 and the chevron lands at
        // 294.
        float after = t.x0 + std::ceil(p.measure(bold, title).width);
        if (toolbar.subtitle && t.value) {
          const float sx = after + kSubtitleGap;
          if (sx < end) p.wordsTo(sx, baseline, caption, secondTitle, end, th.textSecondary);
          after = sx + std::ceil(p.measure(caption, secondTitle).width);
        }
        if (menu) {
          const float chevron = std::min(after + kSubtitleGap, t.x1 - kTitleChevronEnd);
          drawGlyph(cb, Glyph::ChevronDown, chevron, tcy, kChevronSize, th.textSecondary);
          if (st.focused) kit::focusRing(p, t.x0 - 6, t.y0, t.x1, t.y1, kToolbarRadius);
        }
        break;
      }
      default:
        break;
    }
  }
  if (toolbar.segments) {
    char labels[kWorkspaceCount][kWorkspaceLabelBytes];
    workspaceLabels(workspaces.workspace, workspaces.changed(layout_), labels);
    // Lists four labels by hand, so it has to change together with kWorkspaceCount; a larger count
    // would leave null entries at the end.
    const char* texts[kWorkspaceCount] = {labels[0], labels[1], labels[2], labels[3]};
    // Rounded so that the control starts on a whole unit: a bar 45 high with segments 28 high
    // gives 8.5, which becomes 9.
    const float segTop = std::round(h / 2 - kit::sizes(d).segmentedHeight / 2);
    kit::segmented(p, toolbar.segmentsLeft, segTop, texts, kWorkspaceCount, static_cast<int>(workspaces.workspace),
                   hovered, pressed, false, focusedSegment, 0);
  }
}

// True only for a menu drawn by the chrome itself and opened from the bar. Hosted menus and menus
// from other sources do not light up a title.
bool Chrome::barMenuOpen() const { return menuOpen && !menuHosted && menuSource == kMenuSourceBar && barMenu >= 0; }

// Control tapped for the keys, or a bar menu opened by them: the access letters show.
bool Chrome::keyboardMenuMode() const { return keyboardNav || (barMenuOpen() && menuByKeys); }

// Folds the toolbar's inputs into one FNV hash, each call updating k in place. The key has to
// differ whenever drawToolbar would paint something different, so a missing input means a stale
// toolbar, while an extra one only costs a repaint.
uint64_t Chrome::toolbarKey() const {
  uint64_t k = kFnvOffsetBasis;
  // Values that come from calls or conditions are copied into locals first because hashBytes needs
  // an address. The sizes passed below must match these types.
  const uint32_t workspace = workspaces.workspace;
  const uint8_t changed = workspaces.changed(layout_);
  const uint8_t keyboardMenus = keyboardMenuMode();
  const uint8_t barOpen = barMenuOpen();
  // A closed bar always hashes as -1, so a leftover barMenu value does not cause a repaint.
  const int32_t openTop = barOpen ? barMenu : -1;
  const uint8_t projectMenu = projectGiven && platformKind != kPlatformWeb;
  hashBytes(&k, &width, 4);
  hashBytes(&k, &toolbarHeight, 4);
  hashBytes(&k, &platformKind, 4);
  hashBytes(&k, &session.runState, 4);
  hashBytes(&k, &workspace, 4);
  hashBytes(&k, &changed, 1);
  // Gathers the layout's decisions as single bytes so that one call covers them; a new flag needs
  // a larger array, and sizeof then follows.
  const uint8_t outcome[8] = {toolbar.segments, toolbar.compactButton, toolbar.settings, toolbar.share,
                              toolbar.projectsLabel, toolbar.subtitle, toolbar.menuCollapsed, toolbar.compactDropped};
  hashBytes(&k, outcome, sizeof outcome);
  hashBytes(&k, windowState, sizeof windowState);
  hashBytes(&k, &keyboardMenus, 1);
  hashBytes(&k, &barOpen, 1);
  hashBytes(&k, &openTop, 4);
  hashBytes(&k, &firstLaunch, 1);
  hashBytes(&k, &hasRun, 1);
  hashText(&k, title);
  hashText(&k, secondTitle);
  hashBytes(&k, &projectMenu, 1);
  // Covers hover, press and focus changes within the toolbar group, which alter the drawing
  // without moving a target.
  const uint64_t interaction = interactionKey(kGroupToolbar);
  hashBytes(&k, &interaction, 8);
  hashBytes(&k, &aiState, 4);
  hashText(&k, aiName);
  hashBytes(&k, &dark, 1);
  // Beyond what the toolbar shows directly: where its layout put each control.
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kGroupToolbar) continue;
    // Reads four floats starting at x0, so the rectangle's fields must stay next to each other in
    // Target.
    hashBytes(&k, &t.x0, 4 * sizeof(float));
    hashBytes(&k, &t.flags, 4);
  }
  // Labels such as Projects, Run and Stop are looked up while drawing and are not hashed as text,
  // so a language change reaches the key through this counter.
  const uint32_t locale = l10nGeneration();
  hashBytes(&k, &locale, 4);
  return k;
}

}  // namespace tvu
