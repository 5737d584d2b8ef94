// Page 5, one mechanic: its title with Add (and what comes with it) or Open
// and Remove, its status, the refusal card, the remove confirmation, its
// description, what it needs, the How to Use, Code and Test Scene tabs, what
// it offers and its credit.
#include <algorithm>
#include <cmath>

#include "editor/code/lexer.h"
#include "editor/kit/kit_buttons.h"
#include "editor/project/game_session.h"
#include "editor/settings/mechanic_text.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/mechanics_words.h"
#include "editor/settings/view/pack_page_words.h"
#include "editor/settings/view/page_measure.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

// The usage example is passed to codePanel with this smaller limit; the module's code and the test
// scene both use kCodeLines.
constexpr uint32_t kExampleLines = 40;
constexpr uint32_t kCodeLines = 2000;
constexpr float kHeaderShare = 0.6f;  // an Add button wider than this share of the page gets its own row
constexpr float kButtonGap = 8;
constexpr float kCardInset = 14;
constexpr float kSectionIndent = 4;
constexpr float kDocIndent = 4;
constexpr uint32_t kCardLines = 16;

// Counts newlines plus one, then takes one off when the text ends in a newline, since that newline
// closes a line and starts none. Both "a\nb" and "a\nb\n" give 2. The empty check must come first,
// because back() needs at least one character.
uint32_t lineCount(const std::string& text) {
  if (text.empty()) return 0;
  auto count = static_cast<uint32_t>(1 + std::count(text.begin(), text.end(), '\n'));
  if (text.back() == '\n') --count;
  return count;
}

}  // namespace

// Keeps the plan for one mechanic only, so layout and activateMechanics can ask repeatedly without
// planning again. The reference leads into planCache: a later call for another id, or after the
// files or library changed, overwrites what it refers to.
const mechanics::AddPlan& ProjectSettingsView::planFor(std::string_view id) {
  const uint32_t files = session != nullptr ? session->filesGeneration : 0;
  const uint32_t identity = session != nullptr ? session->id : 0;
  const uint32_t library = packs::library().generation;
  PlanCache& c = planCache;
  // Every input of the plan is part of the key. The session's id is compared beside its file
  // generation because two sessions can have the same generation number. The made flag forces the
  // first call to plan even if the other fields happen to match.
  if (!c.made || c.id != id || c.files != files || c.library != library || c.session != identity) {
    c.id = std::string(id);
    c.files = files;
    c.library = library;
    c.session = identity;
    c.made = true;
    // With no session there is nothing to plan against, so a default AddPlan is cached under zero
    // for both session keys.
    c.plan = session != nullptr ? mechanics::planAdd(*session, id) : mechanics::AddPlan{};
  }
  return c.plan;
}

// Lays the page out from the top down with y as the running edge, and returns the bottom of what
// was placed. Blocks that don't apply add no height. The targets added here carry the types and
// indexes that drawMechanicTarget and activateMechanics switch on, so the three have to change
// together.
float ProjectSettingsView::layoutMechanic(const kit::Painter& p, float left, float right, float top) {
  const kit::Sizes& s = kit::sizes(density());
  const PageFonts fonts = pageFonts(p, density());
  const float boldLine = lineHeight(p, fonts.bold);
  const packs::Mechanic* found = packs::findMechanic(mechanicId);
  // An id the library doesn't know gives one line of text and its bottom edge, so nothing below
  // has to deal with a missing mechanic.
  if (found == nullptr) return wrapped(p, kItemLine, fonts.body, noMechanicsWords(), "mechanic.none", left, top, right, 1);
  const packs::Mechanic& m = *found;
  const std::string title = mechanics::title(m);
  const bool inProject = doc.mechanicIndex(m.id) != kNoLink;
  // A plan exists only for a mechanic that could still be added to an open project; the code below
  // tests the pointer for null. It points into planCache, so it is good only until planFor makes
  // another plan.
  const mechanics::AddPlan* plan = session != nullptr && !inProject ? &planFor(m.id) : nullptr;
  float y = top;

  // Header: the title, and Add or Open and Remove at the right.
  const float headerHeight = std::max(boldLine, s.buttonHeight);
  float titleRight = right;
  if (!inProject) {
    std::vector<std::string> others;
    if (plan != nullptr) {
      // The plan lists this mechanic among those it adds, so it is filtered out. What is left is
      // named on the button, and an empty list gives the plain label.
      for (const std::string& id : plan->added) {
        if (id != m.id) others.push_back(mechanicTitleOf(id));
      }
    }
    const std::string label = others.empty() ? std::string(addToProjectWords()) : addToProjectAndWords(joinNames(others));
    const float width = kit::buttonWidth(p, kit::ButtonKind::Primary, label.c_str(), kit::Icon::None, false);
    // Without a project the button keeps its place but carries the disabled flag, which
    // drawMechanicTarget turns into the disabled look.
    const uint32_t disabled = session == nullptr ? uint32_t{kTargetDisabled} : 0u;
    // On a page 500 wide the limit is 300. A button 320 wide goes below the title over the full
    // width, with a height worked out for that width; one 300 wide still shares the title's row.
    if (width > kHeaderShare * (right - left)) {
      putItem(kItemBold, left, y, right, y + headerHeight, title);
      y += headerHeight + kRowGap;
      const float h = kit::buttonHeight(p, kit::ButtonKind::Primary, label.c_str(), right - left, 4, false);
      const int32_t t =
          add(kRoleButton, kTypeMechanicAdd, 0, "mechanic.add", label.c_str(), left, y, right, y + h, disabled, kLayerContent);
      // The label is stored as the target's value too, because drawMechanicTarget reads the Add
      // button's text from the value.
      targets.setValue(t, label.c_str());
      y += h;
    } else {
      // Centres the button in the header, rounded down to a whole offset: a header of 33 and a
      // button of 28 give 2, not 2.5. The header is at least as high as the button, so the offset
      // can't be negative.
      const float buttonTop = y + std::floor((headerHeight - s.buttonHeight) / 2);
      const int32_t t = add(kRoleButton, kTypeMechanicAdd, 0, "mechanic.add", label.c_str(), right - width, buttonTop,
                            right, buttonTop + s.buttonHeight, disabled, kLayerContent);
      targets.setValue(t, label.c_str());
      titleRight = right - width - kButtonGap;
      putItem(kItemBold, left, y, titleRight, y + headerHeight, title);
      y += headerHeight;
    }
  } else {
    // This row is placed from the right: Remove at the edge, Open a gap to its left, and the title
    // gets what remains. Both widths are therefore needed before the title can be put.
    const float removeWidth = kit::buttonWidth(p, kit::ButtonKind::Plain, removeEllipsisWords(), kit::Icon::None, false);
    const std::string file = m.module + ".py";
    const std::string open = openFileWords(file);
    const float openWidth = kit::buttonWidth(p, kit::ButtonKind::Secondary, open.c_str(), kit::Icon::None, false);
    const float buttonTop = y + std::floor((headerHeight - s.buttonHeight) / 2);
    // The target's label names the mechanic, while the button draws only the short
    // removeEllipsisWords text. The width is measured from that short text.
    add(kRoleButton, kTypeMechanicRemove, 0, "mechanic.remove", removeMechanicWords(title).c_str(), right - removeWidth,
        buttonTop, right, buttonTop + s.buttonHeight, 0, kLayerContent);
    const float openRight = right - removeWidth - kButtonGap;
    const int32_t t = add(kRoleButton, kTypeMechanicOpen, 0, "mechanic.open", open.c_str(), openRight - openWidth,
                          buttonTop, openRight, buttonTop + s.buttonHeight, 0, kLayerContent);
    // Here the value is the bare file name and differs from the label, which is the text drawn on
    // the button.
    targets.setValue(t, file.c_str());
    putItem(kItemBold, left, y, openRight - openWidth - kButtonGap, y + headerHeight, title);
    y += headerHeight;
  }

  // Status.
  std::string status;
  const char* category = mechanics::categoryName(m.category);
  // Each optional part brings its own separator, so a missing one leaves no stray dot. A category
  // "Movement", version "1.0", licence "MIT" and no author read "Movement · 1.0 · MIT".
  if (category[0] != '\0') status = std::string(category) + " \u00B7 ";
  status += m.version;
  if (!m.licence.empty()) status += " \u00B7 " + m.licence;
  if (!m.author.empty()) status += " \u00B7 " + m.author;
  if (inProject) {
    const float icon = kit::sizes(density()).iconSize;
    putItem(kItemIcon, left, y + 2, left + icon, y + 2 + icon, "", 0, static_cast<uint32_t>(kit::Icon::Success));
    const std::string line = std::string(addedWords()) + " \u00B7 " + status;
    putItem(kItemSmall, left + icon + 4, y, right, y + std::max(fonts.smallLine, icon + 4), line, 1);
    add(kRoleText, 0, 0, "mechanic.status", line.c_str(), left, y, right, y + fonts.smallLine, 0, kLayerContent);
    // The row must hold the icon with 2 above and 2 below: an icon of 16 beside text 15 high makes
    // a row of 20.
    y += std::max(fonts.smallLine, icon + 4);
  } else {
    y = wrapped(p, kItemSmall, fonts.caption, status.c_str(), "mechanic.status", left, y, right, 2);
    if (plan != nullptr && plan->refusal == mechanics::kCanAdd) {
      std::vector<std::string> own;
      std::vector<std::string> others;
      // Only operations that add a file are named; other kinds in the plan are passed over. This
      // mechanic's own files come first, then those of the mechanics it brings. If the plan adds
      // base.py and then door.py, and only door.py is in m.files, the line names door.py first.
      for (const FileOp& op : plan->ops) {
        if (op.type != kFileAdd) continue;
        const bool mine = std::find(m.files.begin(), m.files.end(), op.name) != m.files.end();
        (mine ? own : others).push_back(op.name);
      }
      own.insert(own.end(), others.begin(), others.end());
      if (!own.empty()) {
        const std::string adds = addsFilesWords(joinNames(own));
        y = wrapped(p, kItemSmall, fonts.caption, adds.c_str(), "mechanic.adds", left, y, right, 4);
      }
    }
  }
  y += kRowGap;

  // A card with a warning: the refusal, or the remove confirmation.
  const auto warningCard = [&](const std::string& heading, const std::string& text, const char* id) {
    // The card is put before its contents with no height yet, since its bottom depends on how the
    // text wraps and where the buttons end. Its index is kept because it stays good while more
    // items are added.
    const size_t cardItem = items.size();
    putItem(kItemCard, left, y, right, y, "");
    const float icon = kit::sizes(density()).iconSize;
    float cy = y + kCardInset;
    putItem(kItemIcon, left + kCardInset, cy, left + kCardInset + icon, cy + icon, "", 0,
            static_cast<uint32_t>(kit::Icon::Warning));
    const float textLeft = left + kCardInset + icon + kButtonGap;
    cy = wrapped(p, kItemBold, fonts.bold, heading.c_str(), (std::string(id) + ".title").c_str(), textLeft, cy,
                 right - kCardInset, 4);
    cy = wrapped(p, kItemBody, fonts.body, text.c_str(), (std::string(id) + ".text").c_str(), textLeft, cy,
                 right - kCardInset, kCardLines);
    // Hands back the card's index and the top of the first button row. The caller places its
    // buttons and must then set the card's bottom, or the card stays flat.
    return std::pair<size_t, float>(cardItem, cy + kRowGap);
  };
  // The text is set by addMechanic when adding fails, and the card stays until the OK button or
  // another step clears it.
  if (!refusal.empty()) {
    auto [cardItem, cy] = warningCard(cannotAddWords(title), refusal, "mechanic.refusal");
    const float w = kit::buttonWidth(p, kit::ButtonKind::Secondary, okWords(), kit::Icon::None, false);
    add(kRoleButton, kTypeRefusalOk, 0, "mechanic.refusal.ok", okWords(), right - kCardInset - w, cy,
        right - kCardInset, cy + s.buttonHeight, 0, kLayerContent);
    cy += s.buttonHeight + kCardInset;
    items[cardItem].bottom = cy;
    y = cy + kRowGap;
  }
  if (confirmRemove && session != nullptr) {
    // The dependents are looked up at each layout, so the question follows the project's present
    // files and not those at the time Remove was pressed.
    const std::vector<std::string> dependents = mechanics::dependents(*session, m.id);
    std::vector<std::string> names;
    for (const std::string& id : dependents) names.push_back(mechanicTitleOf(id));
    const std::string text = dependents.empty() ? std::string(removeOnlyBodyWords())
                                                : needItWords(joinNames(names), static_cast<int64_t>(dependents.size()));
    auto [cardItem, cy] = warningCard(removeQuestionWords(title), text, "mechanic.confirm");
    // The index becomes the target's second data word, which activateMechanics reads: 0 cancels, 1
    // removes this mechanic alone, 2 removes its dependents with it.
    struct Choice {
      uint32_t index;
      std::string label;
      kit::ButtonKind kind;
      const char* id;
    };
    std::vector<Choice> choices;
    if (!dependents.empty()) {
      // The number in the label includes this mechanic: two dependents give 3. With a single
      // dependent the wording for both is used instead of a number.
      choices.push_back({2,
                         dependents.size() == 1 ? std::string(removeBothWords())
                                                : removeAllWords(static_cast<int64_t>(dependents.size()) + 1),
                         kit::ButtonKind::Destructive, "mechanic.remove.all"});
      choices.push_back({1, removeOnlyWords(title), kit::ButtonKind::Secondary, "mechanic.remove.only"});
    } else {
      // With no dependents this is the main choice and gets the destructive look.
      // drawMechanicTarget recognises the case by comparing the label with removeWord, so the two
      // must use the same words.
      choices.push_back({1, removeWord(), kit::ButtonKind::Destructive, "mechanic.remove.only"});
    }
    choices.push_back({0, cancelWords(), kit::ButtonKind::Plain, "mechanic.remove.cancel"});
    float x = right - kCardInset;
    for (const Choice& choice : choices) {
      const float w = kit::buttonWidth(p, choice.kind, choice.label.c_str(), kit::Icon::None, false);
      // Buttons run from right to left, and one that would cross the left inset starts a new row.
      // With the card from 0 to 300, a first button of 150 leaves x at 128, so a next one of 120
      // would start at 8, short of 14, and moves down. The second test keeps a too wide button
      // from leaving an empty row when it is already first.
      if (x - w < left + kCardInset && x < right - kCardInset) {
        x = right - kCardInset;
        cy += s.buttonHeight + kButtonGap;
      }
      const int32_t t = add(kRoleButton, kTypeRemoveChoice, choice.index, choice.id, choice.label.c_str(), x - w, cy, x,
                            cy + s.buttonHeight, 0, kLayerContent);
      targets.setValue(t, choice.label.c_str());
      x -= w + kButtonGap;
    }
    cy += s.buttonHeight + kCardInset;
    items[cardItem].bottom = cy;
    y = cy + kRowGap;
  }

  y = layoutDemo(p, left, right, y);

  // The description.
  const std::string about = mechanics::about(m);
  if (!about.empty()) y = wrapped(p, kItemBody, fonts.body, about.c_str(), "mechanic.about", left, y, right, kLongLines) + kRowGap;
  y = layoutDemoSettings(p, left, right, y);

  // Moves y itself, so callers go straight on with their content. kSectionBelow is counted from
  // the heading's top edge, not from its bottom, and so has to cover the line's height as well.
  const auto heading = [&](const char* words, const char* note, const char* id) {
    y += kSectionAbove;
    const float w = std::ceil(p.measure(fonts.bold, words).width);
    putItem(kItemBold, left + kSectionIndent, y, right, y + boldLine, words);
    if (note != nullptr) putItem(kItemSmall, left + kSectionIndent + w + 6, y, right, y + boldLine, std::string("\u00B7 ") + note);
    add(kRoleHeading, 0, 0, id, words, left, y, right, y + boldLine, 0, kLayerContent);
    y += kSectionBelow;
  };

  // Needs.
  if (!m.requiresMechanics.empty() || !m.requiresPacks.empty() || !m.requiresGame.empty()) {
    heading(needsWords(), nullptr, "mechanic.needs");
    for (const std::string& id : m.requiresMechanics) {
      // A required mechanic already in the project is marked as present; otherwise the line says
      // it is added along with this one.
      const bool has = doc.mechanicIndex(id) != kNoLink;
      const std::string line =
          mechanicTitleOf(id) + " \u00B7 " + (has ? inThisProjectWords() : addedWithItWords());
      y = wrapped(p, kItemLine, fonts.body, line.c_str(), ("mechanic.needs." + id).c_str(), left, y, right, 2);
    }
    for (const std::string& id : m.requiresPacks) {
      const packs::Pack* pack = packs::find(id);
      // A pack the library can't find is still listed, under its id.
      y = wrapped(p, kItemLine, fonts.body, (pack != nullptr ? pack->title : id).c_str(), ("mechanic.needs.pack." + id).c_str(),
                  left, y, right, 2);
    }
    for (const std::string& call : m.requiresGame) {
      // Drops everything up to the first dot: "game.spawn" shows as "spawn()", and a name without
      // a dot is kept whole. The target's id uses the full call, so two calls with the same ending
      // stay apart.
      const size_t dot = call.find('.');
      const std::string name = (dot == std::string::npos ? call : call.substr(dot + 1)) + "()";
      putItem(kItemCodeColour, left, y, right, y + fonts.bodyLine, name);
      add(kRoleText, 0, 0, ("mechanic.needs.game." + call).c_str(), name.c_str(), left, y, right, y + fonts.bodyLine, 0,
          kLayerContent);
      y += fonts.bodyLine;
    }
    y += kRowGap;
  }

  // The tabs, and the chosen one's panel.
  y += kSectionAbove;
  // The order fixes what each tab value means in the panel choice below, and must match the labels
  // in drawMechanicTarget, which draws the whole control.
  const char* tabLabels[3] = {howToUseWords(), codeWords(), testSceneWords()};
  // Four numbers for each tab, left, top, right and bottom, so the third tab's start at index 8.
  float rects[12] = {};
  const float tabsWidth = kit::segmentedLayout(p, left, y, tabLabels, 3, rects, right - left);
  for (uint32_t i = 0; i < 3; ++i) {
    add(kRoleTab, kTypeMechanicTab, i, ("mechanic.tab." + std::to_string(i)).c_str(), tabLabels[i], rects[i * 4],
        rects[i * 4 + 1], rects[i * 4 + 2], rects[i * 4 + 3], i == tab ? uint32_t{kTargetSelected} : 0u, kLayerContent);
  }
  float rowBottom = y + std::max(s.buttonHeight, rects[3] - rects[1]);
  if (tab == 0 && !m.example.empty()) {
    const float w = kit::buttonWidth(p, kit::ButtonKind::Plain, copyWords(), kit::Icon::None, false);
    float cx = right - w;
    float cyTop = y;
    // If the tabs would come within a gap of the Copy button, it drops to a row of its own. Tabs
    // 260 wide and a button starting at 265 need 268, so the button moves and rowBottom grows to
    // include it.
    if (left + tabsWidth + kButtonGap > cx) {
      cyTop = rowBottom + kRowGap;
      rowBottom = cyTop + s.buttonHeight;
    }
    add(kRoleButton, kTypeMechanicCopy, 0, "mechanic.copy", copyWords(), cx, cyTop, right, cyTop + s.buttonHeight, 0,
        kLayerContent);
  }
  y = rowBottom + kRowGap;
  if (tab == 0) {
    if (!m.example.empty()) y = codePanel(p, m.example, kExampleLines, left, y, right);
  } else if (tab == 1) {
    const std::string code = mechanics::code(m);
    // The caption counts the lines of the whole code text, apart from the kCodeLines limit given
    // to the panel.
    const std::string caption1 = linesInYourLanguage(m.module + ".py", lineCount(code));
    y = wrapped(p, kItemSmall, fonts.caption, caption1.c_str(), "mechanic.code.caption", left, y, right, 2) + kRowGap;
    y = codePanel(p, code, kCodeLines, left, y, right);
  } else {
    y = codePanel(p, mechanics::testScene(m), kCodeLines, left, y, right);
  }
  y += kRowGap;

  // What it offers.
  if (!m.functions.empty() || !m.components.empty()) {
    heading(whatItOffersWords(), readFromCodeWords(), "mechanic.offers");
    for (const packs::MechanicFunction& f : m.functions) {
      // A function without a signature is shown by its bare name. The target's id is built from
      // the name in both cases.
      const std::string signature = f.signature.empty() ? f.name : f.signature;
      putItem(kItemToken, left, y, right, y + fonts.bodyLine, signature, 0, static_cast<uint32_t>(code::TokenKind::function));
      add(kRoleText, 0, 0, ("mechanic.function." + f.name).c_str(), signature.c_str(), left, y, right, y + fonts.bodyLine, 0,
          kLayerContent);
      y += fonts.bodyLine;
      // This local doc hides the member of the same name until the end of the loop body, so the
      // project document can't be reached by that name here.
      const std::string doc = mechanics::docstring(m, f.doc);
      if (!doc.empty()) {
        y = wrapped(p, kItemSmall, fonts.caption, doc.c_str(), ("mechanic.function." + f.name + ".doc").c_str(),
                    left + kDocIndent, y, right, kLongLines);
      }
      y += kRowGap;
    }
    for (const packs::MechanicComponent& c : m.components) {
      std::string line = c.name + ": ";
      // The comma goes before each field but the first: a component Health with fields hp and max
      // reads "Health: hp, max".
      for (size_t i = 0; i < c.fields.size(); ++i) line += (i == 0 ? "" : ", ") + c.fields[i];
      putItem(kItemCodeColour, left, y, right, y + fonts.bodyLine, line);
      add(kRoleText, 0, 0, ("mechanic.component." + c.name).c_str(), line.c_str(), left, y, right, y + fonts.bodyLine, 0,
          kLayerContent);
      y += fonts.bodyLine;
      putItem(kItemSmall, left, y, right, y + fonts.smallLine, itsComponentWords());
      y += fonts.smallLine + kRowGap;
    }
  }

  // The credit.
  if (!m.credit.empty()) {
    heading(versionLicenceWords(), nullptr, "mechanic.credit");
    y = wrapped(p, kItemBody, fonts.body, m.credit.c_str(), "mechanic.credit.text", left, y, right, kLongLines);
  }
  return y;
}

}  // namespace tvu::settings
