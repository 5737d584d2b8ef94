// The Credits section of page 0 (who made what the project borrows: linked
// packs, files copied from packs, mechanics, and the person's own thanks) and
// page 6, the CREDITS.txt an export carries. The rows are read again only when
// a file they come from changed, so a write to an untracked file hashes nothing.
#include <algorithm>
#include <cmath>

#include "editor/base/text_hash.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_rows.h"
#include "editor/project/game_session.h"
#include "editor/settings/credits.h"
#include "editor/settings/pack_library.h"
#include "editor/settings/view/pack_page_words.h"
#include "editor/settings/view/page_measure.h"
#include "editor/settings/view/settings_metrics.h"
#include "editor/settings/view/settings_view.h"

namespace tvu::settings {
namespace {

using kit::TypeRole;

// The intro paragraphs of both the section and the credits page stop at this many wrapped lines.
constexpr uint32_t kParagraphLines = 8;
constexpr float kSubtitleGap = 8;
constexpr float kSubtitleRoom = 40;  // a subtitle shows only when it starts this far before the badge
constexpr float kBadgeRoom = 16;
constexpr float kBoxInset = 12;
constexpr float kBoxTop = 10;
constexpr float kHeadingGap = 10;
// This value goes to putItem as the chip's flag. Only a changed file's badge gets it, and an
// unchanged one passes 0.
constexpr uint8_t kBadgeStandsOut = 1;

// "Author · CC BY 4.0 · credit required": who made a source and on what terms.
std::string termsOf(const std::string& author, const std::string& licence) {
  // The separator is added only between parts that exist, so an empty author with a licence gives
  // the licence name alone, without a leading dot. An empty licence leaves just the author and
  // skips the question of required credit.
  std::string words = author;
  if (!licence.empty()) {
    if (!words.empty()) words += " \u00B7 ";
    words += credits::licenceName(licence);
    if (credits::creditRequired(licence)) words += std::string(" \u00B7 ") + creditRequiredLowerWords();
  }
  return words;
}

// A source without a title is still named, by its id.
std::string packOf(const credits::Source& source) { return !source.title.empty() ? source.title : source.id; }

}  // namespace

// Returns the view's own `credits` member, so the reference shows whatever the latest call built.
// The credits files are read on each call, but the rows are rebuilt only when the key differs from
// the one stored with them.
const CreditsShown& ProjectSettingsView::creditsShown() {
  if (session == nullptr) {
    // Resetting here keeps the rows and thanks of a closed project from staying on the page.
    credits = CreditsShown{};
    return credits;
  }
  game::Session& s = *session;
  // The files the rows are made of: the credits, the settings, the library and each credited file.
  const credits::Credits read = credits::read(s);
  // The view below points into the session's bytes and copies nothing, so it must be used up
  // before that file changes. A project without a settings file gives an empty view.
  const std::vector<uint8_t>* settingsBytes = s.file(kSettingsFile);
  const std::string_view settingsText =
      settingsBytes != nullptr
          ? std::string_view(reinterpret_cast<const char*>(settingsBytes->data()), settingsBytes->size())
          : std::string_view();
  // The starter art a project folder credits through its settings shows as an archive's does.
  const credits::Credits shown = credits::withStarterArt(read, settingsText);
  // The list is refreshed before any lookup, because both the key and the rows depend on finding
  // each record's present entry.
  ProjectFiles& list = s.projectFiles();
  list.refresh();
  // A record with an id is looked up by that id alone, and its name counts only when the id is
  // empty. A file may therefore carry another name than its record, which is why the rows use
  // entry->name and not record.name.
  const auto entryOf = [&list](const credits::Record& record) {
    return record.id.empty() ? list.byName(record.name) : list.byId(record.id);
  };
  // The key folds together everything the rows depend on. If a row comes to use a new input, that
  // input must be mixed in here too, or the page keeps showing old rows after it changes.
  uint64_t key = kFnvOffsetBasis;
  mix(&key, s.fileChange(credits::kCreditsFile));
  mix(&key, s.fileChange(kSettingsFile));
  // Pack titles and licences can change with the library while no project file does, so its
  // generation is part of the key.
  mix(&key, packs::library().generation);
  // The session's id keeps two projects whose change counts happen to agree from sharing one set
  // of rows.
  const uint32_t identity = s.id;
  mix(&key, identity);
  for (const credits::Record& record : shown.files) {
    const ProjectFiles::Entry* entry = entryOf(record);
    // A record whose file is missing mixes in 0 instead of being skipped, so each record adds one
    // value to the key.
    const uint64_t change = entry != nullptr ? s.fileChange(entry->name) : 0;
    mix(&key, change);
  }
  // This return comes before the credited files' bytes are fetched and compared, which is the work
  // the key is there to save.
  if (key == credits.key) return credits;
  // The rows below are appended, so the old ones must go first or they would show twice.
  credits = CreditsShown{};
  credits.key = key;
  // The thanks come from the credits file as read, not from the copy with the starter art added.
  credits.thanks = read.thanks;
  // packRows is a flat list of pairs, with the title at 2i and the author and licence at 2i + 1.
  // Each pass must push exactly two strings, because layoutCreditsSection walks the list in steps
  // of two.
  for (const credits::Line& line : credits::projectLines(s)) {
    if (!line.linked) continue;
    credits.packRows.push_back(line.title);
    credits.packRows.push_back(line.licence.empty() ? byWords(line.author)
                                                    : byWords(line.author) + " \u00B7 " + credits::licenceName(line.licence));
  }
  for (const credits::Record& record : shown.files) {
    const ProjectFiles::Entry* entry = entryOf(record);
    // A record whose file is no longer in the project stays in the credits but gets no row.
    if (entry == nullptr) continue;
    const std::vector<uint8_t>* bytes = s.file(entry->name);
    // Past this line a record has either a source of its own or at least one contained source,
    // which is what makes contains.front() below valid.
    if (bytes == nullptr || (!record.hasFrom && record.contains.empty())) continue;
    CreditsShown::FileRow row;
    row.name = entry->name;
    if (record.hasFrom) {
      const credits::Source& from = record.from;
      row.subtitle = from.hasFrame ? fromPackFrameWords(packOf(from), from.frame.w, from.frame.h)
                                   : fromPackWords(packOf(from));
      // The record's own author and licence win over the source's, each by itself. A record with
      // no author but the licence "CC0" shows the source's author next to its own "CC0".
      row.detail = termsOf(!record.author.empty() ? record.author : from.author,
                           !record.licence.empty() ? record.licence : from.licence);
      // The file's present bytes are checked against the record here, and the answer picks the
      // badge on the row.
      row.changed = credits::changed(record, bytes);
    } else {
      // A drawing may contain pieces from several sources, but the row names only the first.
      const credits::Source& first = record.contains.front();
      row.subtitle = yourDrawingWords(packOf(first));
      row.detail = termsOf(first.author, first.licence);
      // A drawing of the person's own that contains borrowed pieces counts as changed without any
      // comparison of bytes.
      row.changed = true;
    }
    credits.fileRows.push_back(std::move(row));
  }
  return credits;
}

// Returns the height used, not the new y, so layoutMain adds the result to its own y. The local
// `y` is shared by the lambdas below, and the order of their calls is the order on the page.
float ProjectSettingsView::layoutCreditsSection(const kit::Painter& p, float left, float top, float right) {
  const kit::Sizes& s = kit::sizes(density());
  const PageFonts fonts = pageFonts(p, density());
  float y = top;
  const std::string intro = creditsIntroWords(doc.title);
  y = wrapped(p, kItemSmall, fonts.caption, intro.c_str(), "settings.credits.intro", left, y, right, kParagraphLines);
  y += kRowGap;
  // Set by the first row of any kind. While it stays false the section shows the "nothing
  // credited" line instead.
  bool any = false;
  // One row: the title, a subtitle after it when there is room, a badge at the right end, a detail line under it.
  const auto row = [&](const std::string& id, const std::string& title, const std::string& subtitle,
                       const std::string& detail, const char* badge, bool standsOut) {
    const float rowTop = y;
    // Without a badge this stays at the right edge, so the title may use the full width.
    float badgeLeft = right;
    if (badge != nullptr) {
      const float badgeWidth = std::ceil(p.measure(fonts.caption, badge).width) + 2 * kBadgePad;
      badgeLeft = right - badgeWidth;
      putItem(kItemChip, badgeLeft, y + 2, right, y + fonts.bodyLine, badge, standsOut ? kBadgeStandsOut : 0);
    }
    // The title is measured but held to the space left of the badge, so a long file name cannot
    // run under it.
    const float titleWidth = std::min(std::ceil(p.measure(fonts.body, title.c_str()).width), badgeLeft - kBadgePad - left);
    putItem(kItemLine, left, y, left + titleWidth, y + fonts.bodyLine, title);
    const float subtitleLeft = left + titleWidth + kSubtitleGap;
    const float badgePlace = badge != nullptr ? badgeLeft - kBadgeRoom : right;
    // With right at 500 and no badge, the subtitle must start before 460. With a badge that starts
    // at 430, its place ends at 414 and it must start before 374. A subtitle that would start
    // later is not drawn at all.
    if (!subtitle.empty() && subtitleLeft < badgePlace - kSubtitleRoom) {
      putItem(kItemSmall, subtitleLeft, y, badgePlace, y + fonts.bodyLine, subtitle);
    }
    y += fonts.bodyLine;
    if (!detail.empty()) {
      putItem(kItemSmall, left, y, right, y + fonts.smallLine, detail);
      y += fonts.smallLine;
    }
    // The spoken text joins every part that is not empty, including a subtitle that found no room
    // on screen, so a screen reader gets the whole row in one piece.
    std::string said = title;
    for (const std::string* part : {&subtitle, &detail}) {
      if (!part->empty()) said += ", " + *part;
    }
    if (badge != nullptr) said += std::string(", ") + badge;
    // The target is added before the row gap, so it covers the title and detail lines but not the
    // space under them.
    add(kRoleText, 0, 0, id.c_str(), said.c_str(), left, rowTop, right, y, 0, kLayerContent);
    y += kRowGap;
    any = true;
  };
  // Each group calls this from its first pass only, so a group without rows leaves no heading
  // behind.
  const auto heading = [&](const char* words, const char* id) {
    y += kRowGap;
    putItem(kItemBold, left, y, right, y + lineHeight(p, fonts.bold), words);
    add(kRoleHeading, 0, 0, id, words, left, y, right, y + lineHeight(p, fonts.bold), 0, kLayerContent);
    y += lineHeight(p, fonts.bold) + kRowGap;
  };

  if (session != nullptr) {
    const CreditsShown& shown = creditsShown();
    // The test on i + 1 keeps the read of the second string inside the list. The id uses i / 2, so
    // entries 0, 2 and 4 become packs 0, 1 and 2.
    for (size_t i = 0; i + 1 < shown.packRows.size(); i += 2) {
      if (i == 0) heading(packsYourGameReadsWords(), "settings.credits.packs");
      row("settings.credits.pack." + std::to_string(i / 2), shown.packRows[i], "", shown.packRows[i + 1], nullptr,
          false);
    }
    for (size_t i = 0; i < shown.fileRows.size(); ++i) {
      if (i == 0) heading(filesYouCopiedWords(), "settings.credits.files");
      const CreditsShown::FileRow& file = shown.fileRows[i];
      // The id is built from the file's name and not its position, so it stays the same when rows
      // above come or go.
      row("settings.credits.file." + file.name, file.name, file.subtitle, file.detail,
          file.changed ? changedBadgeWords() : unchangedBadgeWords(), file.changed);
    }
  }
  // Mechanics come from the document and not the session, so they are listed even when no session
  // is open.
  for (size_t i = 0; i < doc.mechanics.size(); ++i) {
    if (i == 0) heading(mechanicsHeadingWords(), "settings.credits.mechanics");
    const std::string& id = doc.mechanics[i].id;
    const packs::Mechanic* mechanic = packs::findMechanic(id);
    // A mechanic the library does not know is shown by its id, with no detail line.
    std::string title = id;
    std::string detail;
    if (mechanic != nullptr) {
      // "Dash" with version "1.2" becomes "Dash 1.2", and without a version no space is left at
      // the end.
      title = mechanic->title + (mechanic->version.empty() ? "" : " " + mechanic->version);
      if (!mechanic->author.empty()) {
        detail = byWords(mechanic->author);
        if (!mechanic->licence.empty()) detail += " \u00B7 " + credits::licenceName(mechanic->licence);
      }
    }
    row("settings.credits.mechanic." + id, title, "", detail, nullptr, false);
  }
  if (!any) y = wrapped(p, kItemLine, fonts.body, nothingCreditedWords(), "settings.credits.none", left, y, right, 4);

  // The thanks field.
  y += kRowGap;
  const float rowH = std::max(s.rowHeight, s.fieldHeight);
  // The label is measured, not given a fixed column, so the field starts clear of it in any
  // language.
  const float labelWidth = std::ceil(p.measure(fonts.body, alsoThanksWords()).width) + kCardPad;
  putItem(kItemLine, left, y, left + labelWidth, y + rowH, alsoThanksWords());
  // The field is centred in the row and rounded down to a whole unit. A row of 33 with a field of
  // 28 puts it 2 below the row's top.
  const float fieldTop = y + std::floor((rowH - s.fieldHeight) / 2);
  // The thanks are stored through the session, so without one the field is shown but disabled.
  const uint32_t disabled = session == nullptr ? uint32_t{kTargetDisabled} : 0u;
  const int32_t field = add(kRoleTextField, kTypeThanks, kFieldThanks, "settings.credits.thanks", alsoThanksWords(),
                            left + labelWidth, fieldTop, right, fieldTop + s.fieldHeight, disabled, kLayerContent);
  // credits.thanks is current because creditsShown() ran earlier in this same layout under the
  // same test for a session. Reading it before that call could show the text from an earlier
  // layout.
  targets.setValue(field, session != nullptr ? credits.thanks.c_str() : "");
  y += rowH + kRowGap;
  y = wrapped(p, kItemSmall, fonts.caption, ownFilesWords(), "settings.credits.own", left, y, right, 4) + kRowGap;
  const char* preview = previewCreditsWords();
  const float w = kit::buttonWidth(p, kit::ButtonKind::Secondary, preview, kit::Icon::None, false);
  add(kRoleButton, kTypeCreditsPreview, 0, "settings.credits.preview", preview, left, y, left + w, y + s.buttonHeight,
      0, kLayerContent);
  y += s.buttonHeight;
  return y - top;
}

// Unlike layoutCreditsSection, this returns the y below the last thing laid out and not a height.
float ProjectSettingsView::layoutCredits(const kit::Painter& p, float left, float top, float right) {
  const kit::Type body = kit::type(TypeRole::Body, density());
  const kit::Type caption = kit::type(TypeRole::Caption, density());
  const kit::Type mono = kit::type(TypeRole::MonoSmall, density());
  float y = wrapped(p, kItemSmall, caption, creditsPageIntroWords(), "settings.credits.page.intro", left, top, right,
                    kParagraphLines);
  y += kHeadingGap;
  const std::string text = session != nullptr ? credits::projectText(*session) : std::string();
  if (text.empty()) return wrapped(p, kItemLine, body, nothingCreditedWords(), "settings.credits.none", left, y, right, 4);
  // The box's texts are the export's own, in English like the notices.
  std::vector<std::string> lines = {"Credits", ""};
  // Splits the text at line breaks. "a\n\nb\n" gives "a", an empty line and "b": blank lines
  // inside are kept, while the final break adds no line because start then equals the size.
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  const float line = lineHeight(p, mono);
  // The box's position in the list is kept as an index, since the lines placed after it make the
  // list grow.
  const size_t boxItem = items.size();
  // The box goes in with no height, because where it ends is known only once all lines are placed.
  putItem(kItemTint, left, y, right, y, "", 0, 4);
  float ty = y + kBoxTop;
  for (const std::string& row : lines) {
    // Addresses and licence lines stand back.
    const bool secondary = row.starts_with("  ");
    putItem(kItemCodeColour, left + kBoxInset, ty, right - kBoxInset, ty + line, row, 0, secondary ? 4 : 0);
    ty += line;
  }
  // The same inset as at the top, so five lines give a box of 10 + 5 × line + 10.
  ty += kBoxTop;
  items[boxItem].bottom = ty;
  // The spoken text is the credits text itself, without the "Credits" title line added for the
  // box.
  add(kRoleText, 0, 0, "settings.credits.text", text.c_str(), left, y, right, ty, 0, kLayerContent);
  return ty;
}

void ProjectSettingsView::drawCreditsTarget(const kit::Painter& p, const Target& t) {
  kit::State state = stateOf(t);
  switch (t.data[0]) {
    case kTypeThanks: {
      // While the host's text field lies over this one, the text here is drawn empty so it does
      // not show twice. Both tests are needed, because fieldEnded does not clear editingField.
      const bool covered = fieldSerial != 0 && editingField == kFieldThanks;
      state.selected = covered ? 1 : 0;
      kit::textField(p, t.x0, t.y0, t.x1, covered ? "" : targets.text(t.value), thanksPlaceholder(), nullptr, state);
      break;
    }
    case kTypeCreditsPreview:
      kit::button(p, t.x0, t.y0, t.x1, t.y1, kit::ButtonKind::Secondary, previewCreditsWords(), kit::Icon::None, state,
                  false);
      break;
    default:
      break;
  }
}

// Returns whether the target was one of this section's and could act; a thanks field without a
// session gives false.
bool ProjectSettingsView::activateCredits(const Target& target) {
  switch (target.data[0]) {
    case kTypeThanks: {
      if (session == nullptr) return false;
      // Targets are stored in page coordinates, and the host's field needs the place where the
      // target shows after scrolling.
      const Rect r = targets.viewRect(target, scrollY);
      const float rect[4] = {r.x0, r.y0, r.x1, r.y1};
      requestField(rect, targets.text(target.value), targets.text(target.label), 0, target.scrolls != 0);
      // fieldEnded looks at this to decide where the typed text goes, so it must be set whenever a
      // field is requested.
      editingField = kFieldThanks;
      return true;
    }
    case kTypeCreditsPreview:
      goTo(kPageCredits, "");
      return true;
    default:
      return false;
  }
}

}  // namespace tvu::settings
