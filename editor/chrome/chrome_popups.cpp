// The window's popup menus: the toolbar's More menu, a pane bar's menu with its
// Move To rows, the workspace menu, the project title menu and the list of
// script lines that use a pane's asset. Each gathers its rows from the popup
// tables and the window's state, then shows them as the window's own menu or
// hands them to the host (showRows).
#include <cstdio>
#include <cstring>
#include <string>

#include "editor/chrome/chrome.h"
#include "editor/window/command_table.h"
#include "editor/window/menu_tables.h"
#include "editor/window/menus.h"
#include "editor/base/l10n.h"
#include "engine/utf8_cut.h"
#include "editor/chrome/chrome_shared.h"

namespace tvu {
namespace {

// Every opener here works in the same order: it closes whatever menu or picker is up, refills the
// shared menuRowList, records in menuSource and barMenu where the rows came from, and calls
// showRows last. Rows carry a kind and an integer value, so a later choice can be understood
// without the title. Separators are added loosely while rows gather and trimmed at the end, and a
// list left empty shows nothing. openMoveTo builds no rows itself; it opens the pane menu through
// openPopup and then moves the highlight.
enum Popup : uint32_t { kPopupMore = 0, kPopupPane = 1, kPopupWorkspace = 2, kPopupTitle = 3 };

// The names in braces must match the L10nArg names given to l10nFormat below. An argument's second
// field is 0 for text and 1 for a number.
L10nLiteral updateWorkspace = l10nLiteral("Update \"{workspace}\" to This Layout");
L10nLiteral resetWorkspace = l10nLiteral("Reset \"{workspace}\"");
L10nLiteral usedInCodeCount = l10nLiteral("Used in Code \u00b7 {count}");
L10nLiteral notSavedYet = l10nLiteral("Not saved yet");
L10nLiteral saveEllipsis = l10nLiteral("Save\u2026");
L10nLiteral usedLine = l10nLiteral("{file}, line {line}");
// The five places a pane can move to beside another, in dock-zone order.
L10nLiteral moveTitles[5] = {
    l10nLiteral("Left of {pane}"),  l10nLiteral("Right of {pane}"),   l10nLiteral("Above {pane}"),
    l10nLiteral("Below {pane}"),    l10nLiteral("Swap with {pane}"),
};
// Must equal the length of moveTitles: the zone number both picks the title and travels in the
// row's value.
constexpr uint32_t kDockZones = 5;
// Holds only the file and line part. The script text is joined on afterwards, outside this buffer.
constexpr uint32_t kUsedLabelBytes = 96;

const char* const kWorkspaceCommands[] = {"workspace.code", "workspace.pixel-art", "workspace.sound", "workspace.debug"};

void separator(Array<ChromeMenuRow>& rows, uint8_t depth) {
  addMenuRow(rows, kRowSeparator, depth, -1, kRowNothing, 0, nullptr, nullptr, false, false);
}

// A separator only after a row that is not one.
void separatorAfterRows(Array<ChromeMenuRow>& rows) {
  // This keeps a table separator from opening the menu or doubling one that a group above has
  // already added.
  if (rows.count > 0 && rows[rows.count - 1].kind != kRowSeparator) separator(rows, 0);
}

// Groups end with a separator before it is known whether anything follows. A list of nothing but
// separators shrinks to zero, which the openers' empty check then catches.
void dropTrailingSeparators(Array<ChromeMenuRow>& rows) {
  while (rows.count > 0 && rows[rows.count - 1].kind == kRowSeparator) rows.count -= 1;
}

}  // namespace

void Chrome::openPopup(uint32_t popup, uint32_t paneId, float x, float y, bool byKeys) {
  closeMenu();
  closePicker();
  menuRowList.count = 0;
  menuPane = paneId;
  if (paneId != 0) focusPane(paneId);
  Array<ChromeMenuRow>& rows = menuRowList;

  // Read after focusPane, so the comparison sees the layout as the focus change left it.
  const bool changed = workspaces.changed(layout_);
  // One buffer serves every formatted title in turn, which works only because a row keeps its own
  // copy of the text.
  char text[kMenuTitleBytes];
  auto workspaceRow = [&](const char* command) {
    const L10nArg arg{"workspace", 0, workspaceName(workspaces.workspace), 0};
    l10nFormat(text, sizeof text, is(command, "workspace.update") ? updateWorkspace.text() : resetWorkspace.text(),
               &arg, 1);
    commandRow(rows, 0, commandFind(command), text);
  };
  // Leaves out a command that the table lacks (negative index) or that this platform does not
  // have. The sign test must come before the cast to unsigned.
  auto hereRow = [&](const char* command) {
    const int index = commandFind(command);
    if (index >= 0 && commandHere(static_cast<uint32_t>(index), platformKind)) commandRow(rows, 0, index, nullptr);
  };

  if (popup == kPopupMore && toolbar.compactDropped) {
    for (const char* command : kWorkspaceCommands) hereRow(command);
    if (changed) {
      workspaceRow("workspace.update");
      workspaceRow("workspace.reset");
    }
    separator(rows, 0);
  }
  // With the menu bar collapsed, its top titles become rows here. The row's value counts top
  // entries only, not table positions: for top, item, item, top the two rows carry 0 and 1.
  if (popup == kPopupMore && toolbar.menuCollapsed) {
    uint32_t count = 0;
    const MenuRow* bar = menuEntries(platformKind, &count);
    int32_t index = 0;
    for (uint32_t i = 0; i < count; ++i) {
      if (bar[i].kind != kMenuTop) continue;
      addMenuRow(rows, kRowItem, 0, -1, kRowBarMenu, index++, l10nLookup(l10nHash(bar[i].text), bar[i].text), nullptr,
                 true, false);
    }
    separator(rows, 0);
  }
  if (popup == kPopupPane) {
    const int32_t s = slotOf(paneId);
    if (s >= 0 && slots[static_cast<uint32_t>(s)].kind == kPanePreview) {
      for (const char* command : {"preview.view-settings", "preview.screenshot", "run.open-game-window"}) hereRow(command);
      separator(rows, 0);
    }
    // The pane's uses are hidden from its bar, so the menu offers them as one row with their
    // number. usesFor may answer null, and an empty list adds no row.
    if (s >= 0 && slots[static_cast<uint32_t>(s)].usesHidden) {
      const std::vector<AssetUse>* uses = usesFor(static_cast<uint32_t>(s));
      if (uses && !uses->empty()) {
        const L10nArg arg{"count", 1, nullptr, static_cast<int64_t>(uses->size())};
        l10nFormat(text, sizeof text, usedInCodeCount.text(), &arg, 1);
        addMenuRow(rows, kRowItem, 0, -1, kRowUsedList, 0, text, nullptr, true, false);
        separator(rows, 0);
      }
    }
  }
  // A changed layout puts these two rows first. The table loop below then skips its own copies in
  // this menu.
  if (popup == kPopupWorkspace && changed) {
    workspaceRow("workspace.update");
    workspaceRow("workspace.reset");
    separator(rows, 0);
  }

  const MenuTable table = popupTable(popup);
  for (uint32_t i = 0; i < table.count; ++i) {
    MenuInfo info{};
    if (!popupInfo(popup, platformKind, i, &info)) break;
    if (info.kind == kMenuSeparator) {
      if (info.shown) separatorAfterRows(rows);
      continue;
    }
    if (info.kind != kMenuItem) continue;
    bool shown = info.shown != 0;
    // The table may hide these two commands, but the More menu brings them back when the toolbar
    // has dropped their buttons. This only ever turns a row on, and only for a command the
    // platform has.
    if (popup == kPopupMore && info.command >= 0 && commandHere(static_cast<uint32_t>(info.command), platformKind)) {
      if (is(info.id, "file.project-settings") && !toolbar.settings) shown = true;
      if (is(info.id, shareCommand()) && !toolbar.share) shown = true;
    }
    if (!shown) continue;
    if (is(info.id, "workspace.update") || is(info.id, "workspace.reset")) {
      if (popup != kPopupWorkspace || !changed) workspaceRow(info.id);
    } else if (is(info.id, "pane.move-to")) {
      // The header sits at depth 0 and its choices follow directly at depth 1. openMoveTo relies
      // on that order to find the first choice.
      addMenuRow(rows, kRowHeader, 0, info.command, kRowNothing, 0, commandLabel(static_cast<uint32_t>(info.command), platformKind),
                 nullptr, canPerform(info.command), false);
      bool first = true;
      for (uint32_t p = 0; p < layout_.paneCount(); ++p) {
        const Pane* other = layout_.paneAt(p);
        if (other->id == paneId) continue;
        // Divides the groups without leading them: with three panes open, the two others give five
        // rows, a separator and five rows.
        if (!first) separator(rows, 1);
        first = false;
        const L10nArg arg{"pane", 0, paneKindName(other->kind), 0};
        for (uint32_t zone = 0; zone < kDockZones; ++zone) {
          l10nFormat(text, sizeof text, moveTitles[zone].text(), &arg, 1);
          // The value packs the pane's id above the low byte and the zone inside it: pane 3 with
          // zone 4 gives 3 * 256 + 4 = 772.
          addMenuRow(rows, kRowItem, 1, -1, kRowMove, static_cast<int32_t>(other->id * 256 + zone), text, nullptr, true,
                     false);
        }
      }
    } else {
      commandRow(rows, 0, info.command, nullptr);
    }
  }
  dropTrailingSeparators(rows);
  // The previous menu is already closed by now, so an empty list leaves no menu open.
  if (rows.count == 0) return;
  menuSource = popup;
  barMenu = -1;
  showRows(x, y, byKeys);
}

void Chrome::openProjectMenu(float x, float y, bool byKeys) {
  closeMenu();
  closePicker();
  menuRowList.count = 0;
  menuPane = 0;
  Array<ChromeMenuRow>& rows = menuRowList;
  const char* where = projectKind != 0 ? place : notSavedYet.text();
  // The first row only tells where the project is, so it is disabled and does nothing. An empty
  // place gets no row.
  if (where[0]) addMenuRow(rows, kRowItem, 0, -1, kRowNothing, 0, where, nullptr, false, false);
  const MenuTable table = popupTable(kPopupTitle);
  bool dropSeparator = false;
  for (uint32_t i = 0; i < table.count; ++i) {
    MenuInfo info{};
    if (!popupInfo(kPopupTitle, platformKind, i, &info)) break;
    if (!info.shown) continue;
    if (info.kind == kMenuSeparator) {
      // The separator after the Save row is swallowed once, so Save joins the group that follows.
      // The flag is cleared by the next shown entry of whatever kind, so it cannot reach a later
      // separator.
      if (!dropSeparator) separatorAfterRows(rows);
      dropSeparator = false;
      continue;
    }
    dropSeparator = false;
    if (info.kind != kMenuItem) continue;
    if (projectKind == 0 && is(info.id, "file.show-in-finder")) {
      // A project never saved has no place to show yet: saving it comes first.
      commandRow(rows, 0, commandFind("file.save"), saveEllipsis.text());
      dropSeparator = true;
    } else if (is(info.id, "file.convert")) {
      // The English title is both the lookup key and the fallback, so rewording it here also
      // changes the key its translations are found by.
      const char* title = projectKind == 1 ? "Convert to Folder"
                          : projectKind == 2 ? "Convert to .tavlo File"
                                             : "Save as Folder\u2026";
      commandRow(rows, 0, info.command, l10nLookup(l10nHash(title), title));
    } else {
      commandRow(rows, 0, info.command, nullptr);
    }
  }
  dropTrailingSeparators(rows);
  if (rows.count == 0) return;
  menuSource = kPopupTitle;
  barMenu = -1;
  showRows(x, y, byKeys);
}

void Chrome::openUsedInCode(uint32_t paneId, float x, float y, bool byKeys) {
  const int32_t s = slotOf(paneId);
  const std::vector<AssetUse>* uses = s >= 0 ? usesFor(static_cast<uint32_t>(s)) : nullptr;
  closeMenu();
  closePicker();
  if (!uses || uses->empty()) return;
  menuPane = paneId;
  // usesFor answers with a pointer into its cache, whose rows are replaced when the project's
  // files change. The copy keeps the indexes stored in the rows matched to what the menu shows.
  usedShown = *uses;
  menuRowList.count = 0;
  for (uint32_t i = 0; i < usedShown.size(); ++i) {
    const AssetUse& use = usedShown[i];
    const std::string module = moduleNameOf(use.file.c_str());
    const L10nArg args[2] = {{"file", 0, module.c_str(), 0}, {"line", 1, nullptr, int64_t{use.line} + 1}};
    char label[kUsedLabelBytes];
    l10nFormat(label, sizeof label, usedLine.text(), args, 2);
    // addMenuRow cuts the row to its field on a whole character.
    const std::string title = std::string(label) + "   " + use.text;
    addMenuRow(menuRowList, kRowItem, 0, -1, kRowUsedEntry, static_cast<int32_t>(i), title.c_str(), nullptr, true,
               false);
  }
  barMenu = -1;
  menuSource = kMenuSourceUsed;
  showRows(x, y, byKeys);
}

void Chrome::openMoveTo(uint32_t paneId, float x, float y) {
  openPopup(kPopupPane, paneId, x, y, true);
  // A menu the host shows has no highlight of ours to move, and openPopup may have opened nothing.
  if (!menuOpen || menuHosted) return;
  for (uint32_t i = 0; i < menuRowList.count; ++i) {
    if (menuRowList[i].kind != kRowHeader) continue;
    menuHighlight = subRow = static_cast<int32_t>(i);
    // Only a deeper row right after the header counts as its choice. With a header at 4 the
    // highlight goes to 5; with a single pane there is no such row and it becomes -1.
    const bool hasRows = i + 1 < menuRowList.count && menuRowList[i + 1].depth > menuRowList[i].depth;
    subHighlight = hasRows ? static_cast<int32_t>(i + 1) : -1;
    // showRows has already run with the old highlight, so the window must be laid out and drawn
    // again.
    top->dirty = 1;
    markLayout();
    return;
  }
}

}  // namespace tvu
