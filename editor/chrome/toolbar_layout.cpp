// The toolbar's controls at the window's width: the widest arrangement that
// fits, dropping the subtitle, the settings button, the "Projects" label, the
// centred workspace segments (for a compact button), the menu bar (into More)
// and last the share button; then placed from both ends. Also the assistant's
// status text and the workspace labels the toolbar and its menus show.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/chrome/chrome.h"
#include "editor/window/command_table.h"
#include "editor/window/menus.h"
#include "editor/kit/kit_buttons.h"
#include "editor/base/l10n.h"
#include "engine/utf8_cut.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

// Measures the toolbar's parts, takes the first of a fixed series of reductions whose widths fit,
// and then records the parts as targets, the right-hand ones first and the left-hand ones in what
// remains. The measuring and the placing add up the same widths separately, so a gap or button
// changed in one needs the same change in the other. The outcome lives in toolbar, menuAnchors and
// targets, and the hit test reads those targets, so it answers for the last layout. The label
// helpers matter to the fit as well, since the texts they build are what gets measured.
constexpr float kWindowButton = 46;  // each of the Windows window controls
constexpr float kRightInset = 10;
constexpr float kTouchRightInset = 8;
constexpr float kMacLeftInset = 78;  // room for the window's own buttons
constexpr float kWebLeftInset = 12;
constexpr float kLeftInset = 14;
constexpr float kTouchLeftInset = 8;
constexpr float kIconButton = 28;
constexpr float kTouchIconButton = 44;
constexpr float kTextButton = 28;
constexpr float kTouchTextButton = 36;
constexpr float kGap = 6;
constexpr float kTouchGap = 4;
// A step is one icon button plus one gap: 28 + 6 = 34, by touch 44 + 4 = 48. The width sum adds
// button and gap for More while placement subtracts the step, so these constants must change
// together.
constexpr float kStep = 34;
constexpr float kTouchStep = 48;
constexpr float kAfterRun = 4;
constexpr float kStatusExtra = 24;  // the status pill's dot and padding
constexpr float kMenuItemExtra = 18;
constexpr float kMenuItemHeight = 28;
constexpr float kMenuBarEnd = 6;
constexpr float kHomeLabelExtra = 24;
constexpr float kHomeFitExtra = 10;
// Equals the literal 4 that placement adds after the home button, so the icon form is measured
// exactly; the labelled form reserves 10 and so asks for 6 points more than it takes up.
constexpr float kHomeIconFitExtra = 4;
constexpr float kTitleChevron = 14;
constexpr float kCompactExtra = 28;
constexpr float kTitleGap = 9;
// The narrowest width at which the title's menu button or the compact workspace button is kept; a
// title that is plain text may go below it.
constexpr float kTitleLeast = 24;
constexpr float kTouchTitleLeast = 44;
constexpr float kMiddleMargin = 12;
constexpr float kLevelsMac = 5;       // the last level on the Mac and the iPad
constexpr float kLevelsWindows = 6;   // on Windows and the web

L10nLiteral toolbarLabel = l10nLiteral("Toolbar");
L10nLiteral projectsLabel = l10nLiteral("Projects");
L10nLiteral workspacesLabel = l10nLiteral("Workspaces");
L10nLiteral workspaceNamed = l10nLiteral("Workspace: {name}");
L10nLiteral projectSettings = l10nLiteral("Project Settings");
L10nLiteral moreLabel = l10nLiteral("More");
L10nLiteral minimizeLabel = l10nLiteral("Minimize");
L10nLiteral maximizeLabel = l10nLiteral("Maximize");
L10nLiteral restoreLabel = l10nLiteral("Restore");
L10nLiteral closeLabel = l10nLiteral("Close");
L10nLiteral menuBarLabel = l10nLiteral("Menu Bar");
L10nLiteral showActivity = l10nLiteral("Show Activity");
L10nLiteral stopWork = l10nLiteral("Stop {name}\u2019s Work");
L10nLiteral changedLabel = l10nLiteral("Changed");
L10nLiteral working = l10nLiteral("{name} \u00b7 working");
L10nLiteral stoppedByYou = l10nLiteral("{name} \u00b7 stopped by you");
L10nLiteral changedMark = l10nLiteral("{name} \u2022");

// The size comes from the array type, so a plain pointer does not compile here. The name goes in
// by placeholder, which lets a translation put it anywhere in the pattern.
template <uint32_t N>
void formatName(char (&out)[N], const char* pattern, const char* name) {
  const L10nArg arg{"name", 0, name, 0};
  l10nFormat(out, N, pattern, &arg, 1);
}

}  // namespace

// Only the active workspace can carry the mark, and an active index out of range marks none. The
// marked text is wider and is the one measured, so a change to the layout can by itself move the
// toolbar to another level.
void workspaceLabels(uint32_t active, bool changed, char (&labels)[kWorkspaceCount][kWorkspaceLabelBytes]) {
  for (uint32_t w = 0; w < kWorkspaceCount; ++w) {
    if (w == active && changed) {
      formatName(labels[w], changedMark.text(), workspaceName(w));
    } else {
      tvCopyUtf8Cut(labels[w], workspaceName(w));
    }
  }
}

// States other than working and stopped give the bare name, 0 included; whether a status is shown
// at all is decided by the caller.
void Chrome::aiLabel(char (&out)[kAiLabelBytes]) const {
  if (aiState == kAssistantWorking) {
    formatName(out, working.text(), aiName);
  } else if (aiState == kAssistantStopped) {
    formatName(out, stoppedByYou.text(), aiName);
  } else {
    tvCopyUtf8Cut(out, aiName);
  }
}

// Three passes: widths, the choice of level, placement. While placing, x moves left from the right
// inset until it becomes E, and left moves right past the menu bar to the home button. The
// right-hand controls must come first, because the title and the compact button are cut against E.
void Chrome::layoutToolbar(const kit::Painter& p) {
  const kit::Density d = p.density;
  const float w = width;
  const float h = toolbarHeight;
  const bool windows = platformKind == kPlatformWindows;
  const bool web = platformKind == kPlatformWeb;
  const bool hasMenuBar = windows || web;
  const bool labelledHome = platformKind == kPlatformMac || platformKind == kPlatformIpad;
  const float B = touch ? kTouchIconButton : kIconButton;
  const float Bh = touch ? kTouchTextButton : kTextButton;
  const float G = touch ? kTouchGap : kGap;
  const float S = touch ? kTouchStep : kStep;
  const float I = kit::sizes(d).iconSize;
  const float iconTop = nearest(h / 2 - B / 2);
  const float textTop = nearest(h / 2 - Bh / 2);
  const kit::Type label = kit::type(kit::TypeRole::Label, d);
  const kit::Type body = kit::type(kit::TypeRole::Body, d);
  const kit::Type caption = kit::type(kit::TypeRole::Caption, d);
  const kit::Type bold = kit::labelBold(d);
  // Rounded up, so that a sum of fractional widths never falls short of the texts: 24.3 counts as
  // 25.
  auto measure = [&p](kit::Type t, const char* text) { return std::ceil(p.measure(t, text).width); };
  const bool running = session.runState != kRunStopped;
  const bool projectMenu = projectGiven && !web;
  const bool changed = workspaces.changed(layout_);
  // An index out of range falls back to the first workspace, since active indexes labels below.
  const uint32_t active = workspaces.workspace < kWorkspaceCount ? workspaces.workspace : 0;

  toolbar = ToolbarOutcome{};
  // The anchors are only appended to further down; without this reset each layout would add
  // another set of pairs after the old ones.
  menuAnchors.count = 0;

  // Widths first.
  const float rightInset = windows ? 3 * kWindowButton : (touch ? kTouchRightInset : kRightInset);
  float leftInset = touch ? kTouchLeftInset : kLeftInset;
  if (windows) leftInset = kWindowButton;
  if (web) leftInset = kWebLeftInset;
  // Must follow the general inset, which it overrides. With the second window-state flag set, the
  // Mac keeps the plain inset.
  if (platformKind == kPlatformMac && !windowState[1]) leftInset = kMacLeftInset;
  const char* runText = running ? stopLabel.text() : runLabel.text();
  const kit::Icon runIcon = running ? kit::Icon::Stop : kit::Icon::Run;
  const float runWidth = kit::buttonWidth(p, kit::ButtonKind::Primary, runText, runIcon, false);
  // F is the part of the right-hand side that no level drops, up to the gap beyond More. On a Mac
  // without touch, a run button 70 wide gives 10 + 70 + 4 + 28 + 6 = 118.
  const float F = rightInset + runWidth + kAfterRun + B + G;
  const bool assistant = aiState != 0 && aiName[0] != 0;
  char status[kAiLabelBytes] = {};
  float T = 0;
  float aiStopWidth = 0;
  float A = 0;
  if (assistant) {
    aiLabel(status);
    T = measure(label, status) + kStatusExtra;
    A = T + G;
    if (aiState == kAssistantWorking) {
      aiStopWidth = kit::buttonWidth(p, kit::ButtonKind::Plain, stopLabel.text(), kit::Icon::None, false);
      // The 2 is the gap between the status and its stop button, and is repeated where the two are
      // placed.
      A += aiStopWidth + 2;
    }
  }
  const float settingsSlot = web ? 0 : S;
  uint32_t menuCount = 0;
  const MenuRow* menuRows = hasMenuBar ? menuEntries(platformKind, &menuCount) : nullptr;
  float M = 0;
  if (hasMenuBar) {
    M = kMenuBarEnd;
    for (uint32_t i = 0; i < menuCount; ++i) {
      if (menuRows[i].kind != kMenuTop) continue;
      M += measure(body, l10nLookup(l10nHash(menuRows[i].text), menuRows[i].text)) + kMenuItemExtra;
    }
  }
  const float homeLabelled = measure(label, projectsLabel.text()) + I + kHomeLabelExtra;
  const float titleWidth = measure(bold, title) + (projectMenu ? kTitleChevron : 0);
  const float subtitleWidth = secondTitle[0] ? measure(caption, secondTitle) + kSubtitleGap : 0;
  char labels[kWorkspaceCount][kWorkspaceLabelBytes];
  workspaceLabels(active, changed, labels);
  // Lists the labels by hand, so it must grow with kWorkspaceCount: a larger count would leave
  // null texts at the end, a smaller one does not compile.
  const char* labelTexts[kWorkspaceCount] = {labels[0], labels[1], labels[2], labels[3]};
  float segmentRects[4 * kWorkspaceCount];
  // Laid out at the origin only to learn the width K; the rectangles are written again at their
  // real place if the segments stay.
  const float K = kit::segmentedLayout(p, 0, 0, labelTexts, kWorkspaceCount, segmentRects, 0);
  const float N = measure(label, labels[active]) + kCompactExtra;

  // The first level that fits.
  const auto last = static_cast<uint32_t>(hasMenuBar ? kLevelsWindows : kLevelsMac);
  uint32_t level = 0;
  bool segments = false;
  bool menuBar = false;
  // Levels add up: each keeps the reductions of those before it. Level 5 drops the share button on
  // the Mac and the iPad, but collapses the menu bar on Windows and the web, where sharing goes at
  // level 6. A level whose item the platform lacks measures the same as the one before, as level 3
  // does on Windows.
  for (;; ++level) {
    toolbar.subtitle = level < 1 && secondTitle[0];
    toolbar.settings = level < 2 && !web;
    toolbar.projectsLabel = level < 3 && labelledHome;
    segments = level < 4 && !compact;
    menuBar = hasMenuBar && level < 5;
    toolbar.share = level < last;
    const float home = toolbar.projectsLabel ? homeLabelled + kHomeFitExtra : B + kHomeIconFitExtra;
    const float left = leftInset + (menuBar ? M : 0) + home + kTitleGap + titleWidth +
                       (toolbar.subtitle ? subtitleWidth : 0);
    const float right = F + A + (toolbar.settings ? settingsSlot : 0) + (toolbar.share ? S : 0);
    // The segments are centred on the window, not on the free space, so each side must clear them
    // by itself. With w = 1200 and K = 320 they span 440 to 760, and left and right may each be at
    // most 428.
    const bool fits = segments ? (w - K) / 2 >= left + kMiddleMargin && w - right - kMiddleMargin >= (w + K) / 2
                               : w - right >= left + 8 + N + kMiddleMargin;
    // The last level is taken even when it does not fit; the cuts to the title and the compact
    // button below absorb the rest.
    if (fits || level >= last) break;
  }
  toolbar.segments = segments;
  toolbar.compactButton = !segments;
  toolbar.menuCollapsed = hasMenuBar && !menuBar;

  char id[kControlIdBytes];
  char text[kControlLabelBytes];
  const float whole[4] = {0, 0, w, h};
  // The parent of the controls that follow. It covers the whole toolbar but has no actions, which
  // keeps it from counting as a control in toolbarHit.
  const int32_t bar = control(-1, kGroupToolbar, windows ? kRoleTitleBar : kRoleGroup, kPartNone, 0, "chrome.toolbar",
                              toolbarLabel.text(), whole, 0, 0);

  // From the right.
  if (windows) {
    const float close[4] = {w - kWindowButton, 0, w, h};
    const float maximize[4] = {w - 2 * kWindowButton, 0, w - kWindowButton, h};
    const float minimize[4] = {w - 3 * kWindowButton, 0, w - 2 * kWindowButton, h};
    control(bar, kGroupToolbar, kRoleButton, kPartWindowClose, 0, "window.close", closeLabel.text(), close, 0,
            kActionPress);
    control(bar, kGroupToolbar, kRoleButton, kPartWindowMaximize, 0, "window.maximize",
            windowState[0] ? restoreLabel.text() : maximizeLabel.text(), maximize, 0, kActionPress);
    control(bar, kGroupToolbar, kRoleButton, kPartMinimize, 0, "window.minimize", minimizeLabel.text(), minimize, 0,
            kActionPress);
  }
  float x = w - rightInset;
  const float run[4] = {x - runWidth, textTop, x, textTop + Bh};
  control(bar, kGroupToolbar, kRoleButton, kPartRun, 0, running ? "run.stop" : "run.run", runText, run, 0,
          kActionPress);
  x = run[0] - kAfterRun;
  const float more[4] = {x - B, iconTop, x, iconTop + B};
  // True only for a menu opened from a button; a menu of the menu bar has barMenu at 0 or more and
  // is marked on its own title instead.
  const bool ownMenu = menuOpen && !menuHosted && barMenu < 0;
  control(bar, kGroupToolbar, kRoleButton, kPartMore, 0, "chrome.more", moreLabel.text(), more,
          kTargetOpensMenu | (ownMenu && menuSource == 0 ? kTargetMenuOpen : 0u), kActionPress | kActionShowMenu);
  x -= S;
  if (toolbar.share) {
    const int row = commandFind(shareCommand());
    // Without a row in the command table, the command's id stands in as the label.
    const char* shareTitle = row >= 0 ? commandLabel(static_cast<uint32_t>(row), platformKind) : shareCommand();
    const float rect[4] = {x - B, iconTop, x, iconTop + B};
    control(bar, kGroupToolbar, kRoleButton, kPartShare, 0, shareCommand(), shareTitle, rect, 0, kActionPress);
    x -= S;
  }
  if (toolbar.settings) {
    const float rect[4] = {x - B, iconTop, x, iconTop + B};
    control(bar, kGroupToolbar, kRoleButton, kPartProjectSettings, 0, "file.project-settings",
            projectSettings.text(), rect, 0, kActionPress);
    x -= S;
  }
  if (assistant) {
    if (aiState == kAssistantWorking) {
      formatName(text, stopWork.text(), aiName);
      const float rect[4] = {x - aiStopWidth, textTop, x, textTop + Bh};
      control(bar, kGroupToolbar, kRoleButton, kPartAiStop, 0, "ai.stop", text, rect, 0, kActionPress);
      x -= aiStopWidth + 2;
    }
    const float rect[4] = {x - T, textTop, x, textTop + Bh};
    const int32_t t = control(bar, kGroupToolbar, kRoleButton, kPartAiStatus, 0, "ai.show-activity", status, rect, 0,
                              kActionPress);
    targets.setValue(t, showActivity.text());
    x -= T + G;
  }
  // Equals w - right for the chosen level, as long as the steps above match the sums of the first
  // pass.
  const float E = x;

  // From the left.
  float left = leftInset;
  if (hasMenuBar && menuBar) {
    const float rect[4] = {leftInset, 0, leftInset + M, h};
    const int32_t menus = control(bar, kGroupToolbar, kRoleMenuBar, kPartNone, 0, "chrome.menubar",
                                  menuBarLabel.text(), rect, 0, 0);
    const float itemTop = nearest(h / 2 - kMenuItemHeight / 2);
    uint32_t index = 0;
    for (uint32_t i = 0; i < menuCount; ++i) {
      if (menuRows[i].kind != kMenuTop) continue;
      // tavlo-texts: from the menus, listed at run time
      const char* english = menuRows[i].text;
      const float itemWidth = measure(body, l10nLookup(l10nHash(english), english)) + kMenuItemExtra;
      char full[kControlIdBytes * 2];
      // Built from the English text, so the id stays the same in every language while the label is
      // translated.
      std::snprintf(full, sizeof full, "menu.%s", english);
      tvCopyUtf8Cut(id, full);
      const float item[4] = {left, itemTop, left + itemWidth, itemTop + kMenuItemHeight};
      // Compares with index, which counts top menus only; i also counts the rows inside them.
      const bool open = menuOpen && !menuHosted && barMenu == static_cast<int32_t>(index);
      control(menus, kGroupToolbar, kRoleMenuItem, kPartMenuTitle, index++, id,
              l10nLookup(l10nHash(english), english), item, kTargetOpensMenu | (open ? kTargetMenuOpen : 0u),
              kActionPress | kActionShowMenu);
      menuAnchors.push(item[0]);
      menuAnchors.push(item[2]);
      left += itemWidth;
    }
    left += kMenuBarEnd;
  } else if (hasMenuBar) {
    for (uint32_t i = 0; i < menuCount; ++i) {
      if (menuRows[i].kind != kMenuTop) continue;
      // Each top menu still gets its pair of left and right edges, here those of More, so a menu's
      // number finds its anchor at twice that number in both arrangements.
      menuAnchors.push(more[0]);
      menuAnchors.push(more[2]);
    }
  }
  const float homeWidth = toolbar.projectsLabel ? homeLabelled : B;
  const float homeTop = toolbar.projectsLabel ? textTop : iconTop;
  const float home[4] = {left, homeTop, left + homeWidth, homeTop + (toolbar.projectsLabel ? Bh : B)};
  control(bar, kGroupToolbar, kRoleButton, kPartHome, 0, "app.home", projectsLabel.text(), home, 0, kActionPress);

  const float t = home[2] + 4 + kTitleGap;
  const float least = touch ? kTouchTitleLeast : kTitleLeast;
  // Tests the width the button would have with no title at all. With E = 300, t = 240 and N = 90
  // that is min(90, 300 - 12 - 248) = 40: enough for the pointer's 24, too little for the 44 of
  // touch.
  if (toolbar.compactButton && std::min(N, E - kMiddleMargin - (t + 8)) < least) {
    toolbar.compactButton = 0;
    toolbar.compactDropped = 1;
  }
  float limit = (segments ? (w - K) / 2 : E) - kMiddleMargin;
  // Takes the button's full width from the title's room, so the title is shortened before the
  // button is.
  if (toolbar.compactButton) limit -= N + 8;
  const float f = titleWidth + (toolbar.subtitle ? subtitleWidth : 0);
  float titleW = f;
  // With t = 100 and limit = 300, a natural width of 180 becomes 188, 195 stays as it is because
  // the 8 extra points would not fit, and 220 is cut to 200.
  if (t + f + 8 <= limit) {
    titleW = f + 8;
  } else if (t + f > limit) {
    titleW = std::max(0.0f, limit - t);
  }
  // The target is still recorded, but with no width no point falls inside it, and the compact
  // button then starts at t + 8.
  if (projectMenu && titleW < least) titleW = 0;
  const float titleRect[4] = {t, textTop, t + titleW, textTop + Bh};
  const int32_t titleTarget =
      projectMenu ? control(bar, kGroupToolbar, kRoleButton, kPartTitle, 0, "chrome.title", title, titleRect,
                            kTargetOpensMenu | (ownMenu && menuSource == 3 ? kTargetMenuOpen : 0u),
                            kActionPress | kActionShowMenu)
                  : control(bar, kGroupToolbar, kRoleText, kPartNone, 0, "chrome.title", title, titleRect, 0, 0);
  if (toolbar.subtitle) targets.setValue(titleTarget, secondTitle);

  if (toolbar.compactButton) {
    const float start = titleRect[2] + 8;
    // After a title cut to its limit, start is E - 12 - N and the full N remains; only when the
    // title has no width left to give does the button itself narrow.
    const float width_ = std::max(0.0f, std::min(N, E - kMiddleMargin - start));
    formatName(text, workspaceNamed.text(), workspaceName(active));
    const float rect[4] = {start, textTop, start + width_, textTop + Bh};
    control(bar, kGroupToolbar, kRoleButton, kPartWorkspaceMenu, 0, "chrome.workspace", text, rect, kTargetOpensMenu,
            kActionPress | kActionShowMenu);
  }
  if (segments) {
    // Rounded to whole points here, while the fit and the title's limit use the exact half, so the
    // margin can differ by up to half a point.
    toolbar.segmentsLeft = std::round((w - K) / 2);
    const float segTop = std::round(h / 2 - kit::sizes(d).segmentedHeight / 2);
    kit::segmentedLayout(p, toolbar.segmentsLeft, segTop, labelTexts, kWorkspaceCount, segmentRects, 0);
    const float groupRect[4] = {toolbar.segmentsLeft, segTop, toolbar.segmentsLeft + K,
                                segTop + kit::sizes(d).segmentedHeight};
    const int32_t group = control(bar, kGroupToolbar, kRoleGroup, kPartNone, 0, "chrome.workspaces",
                                  workspacesLabel.text(), groupRect, 0, 0);
    for (uint32_t ws = 0; ws < kWorkspaceCount; ++ws) {
      char full[kControlIdBytes * 2];
      std::snprintf(full, sizeof full, "workspace.%s", workspaceKey(ws));
      tvCopyUtf8Cut(id, full);
      const uint32_t state = kTargetTogglePresses | (ws == active ? uint32_t{kTargetChecked} : 0u);
      const int32_t r = control(group, kGroupToolbar, kRoleRadio, kPartWorkspace, ws, id, workspaceName(ws),
                                &segmentRects[4 * ws], state, kActionPress);
      // The target's label is the bare name, so the change that the drawn label shows as a mark is
      // given here as the value.
      if (ws == active && changed) targets.setValue(r, changedLabel.text());
    }
  }
}

// Works by exclusion: a point in the toolbar that lies on no target with actions counts as empty.
// It needs a layout made at the current size.
int Chrome::toolbarHit(float x, float y) const {
  if (platformKind == kPlatformIpad || platformKind == kPlatformWeb) return 0;
  // Written as a negated test so that a NaN coordinate also gives 0.
  if (!(y >= 0 && y < toolbarHeight && x >= 0 && x < width)) return 0;
  for (uint32_t i = 0; i < targets.count; ++i) {
    const Target& t = targets.targets[i];
    if (t.layer != kGroupToolbar || t.actions == 0) continue;
    if (x >= t.x0 && x < t.x1 && y >= t.y0 && y < t.y1) return 0;
  }
  return 1;
}

}  // namespace tvu
