// The publish sheet's layouts for a person who is signed in: the publish form
// (one column, or two on a wide view), the page card with its changes since
// publishing, the unpublish confirmation and the taken-down card. What each
// shows follows from the project record, its page and the form.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/base/l10n.h"
#include "editor/export/view/publish_view.h"
#include "editor/export/view/sheet_drawing.h"
#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"

namespace tvu {
namespace {

using sheet_drawing::localised;
using sheet_drawing::kWordsBytes;

using kit::ButtonKind;
using kit::TypeRole;

constexpr float kColumnGap = 16;  // each column keeps this much from the middle
constexpr float kLabelGap = 4;    // between a field's label and its box
constexpr float kSwitchGap = 12;  // between a switch row's words and its switch
constexpr float kBadgePad = 6;
constexpr float kStackGap = 2;  // between the stacked "Who can play" rows
constexpr float kErrorBesideLeast = 200;
constexpr uint32_t kCounterBytes = 32;

std::string withText(const char* english, const char* name, const std::string& value) {
  const L10nArg arg{name, 0, value.c_str(), 0};
  char out[kWordsBytes];
  l10nFormat(out, sizeof out, localised(english), &arg, 1);
  return out;
}

// The singular's hash is the lookup key, and count serves twice: to pick the form and to fill
// {count}.
std::string withCount(const char* singular, const char* plural, int64_t count) {
  const L10nArg arg{"count", 1, nullptr, count};
  char out[kWordsBytes];
  l10nFormat(out, sizeof out, l10nLookupPlural(l10nHash(singular), singular, plural, count), &arg, 1);
  return out;
}

// Line counts are shown just for a changed file that has them: 12 lines added and 3 removed in a
// file named level give "level  +12 −3", which holds no words to translate. An added or removed
// file, or one without counts, gets a sentence instead.
std::string changeLine(const publish::Change& change) {
  if (change.kind == 1) return withText("{file} added", "file", change.file);
  if (change.kind == 2) return withText("{file} removed", "file", change.file);
  if (change.counted && change.added >= 0) {
    return change.file + "  +" + std::to_string(change.added) + " \u2212" + std::to_string(change.removed);
  }
  return withText("{file} changed", "file", change.file);
}

}  // namespace

// Builds from top to bottom with a running y. The left part holds the texts and the cover, the
// right part the choice of players, the switches and the address, and the buttons span both. In
// one column leftR equals R and rightL equals L, so the same code puts the right part under the
// left.
float PublishView::layoutForm(const kit::Painter& p, float L, float R, bool wide) {
  const float top = layoutTitle(p, L, R, 16);
  const bool busyNow = working();
  const uint32_t busyFlag = busyNow ? static_cast<uint32_t>(kTargetDisabled) : 0u;
  // On a sheet 820 wide at x 0, L is 24 and R is 796: the middle is 410 and the columns run from
  // 24 to 394 and from 426 to 796, each 370 wide.
  const float middle = std::floor((L + R) / 2);
  const float leftR = wide ? middle - kColumnGap : R;
  const float rightL = wide ? middle + kColumnGap : L;
  const float fieldH = kit::sizes(density()).fieldHeight;
  const float labelH = lineHeight(p, TypeRole::Label);

  // A labelled text field; the label line may carry a counter at its right end.
  auto field = [&](const char* id, const std::string& words, const std::string& value, uint32_t action,
                   const std::string& placeholder, const std::string& counter, float y) {
    text(p, TypeRole::Label, kInkText, words, L, leftR, y);
    if (!counter.empty()) {
      const float w = std::ceil(p.measure(kit::type(TypeRole::Label, density()), counter.c_str()).width);
      text(p, TypeRole::Label, kInkSecondary, counter, leftR - w, leftR, y);
    }
    y += labelH + kLabelGap;
    Item box;
    box.kind = kItemField;
    box.text = value;
    box.placeholder = placeholder;
    box.target = addTarget(kRoleTextField, id, words, L, y, leftR, y + fieldH, action, 0, busyFlag);
    targets.setValue(box.target, value.c_str());
    items.push_back(std::move(box));
    return labelH + kLabelGap + fieldH;
  };

  float y = top;
  y += field("publish.form.title", localised("Title"), formTitle, kFieldTitle, "", "", y) + 12;
  char counter[kCounterBytes];
  // Two 10-digit numbers, the separator and the closing zero take 24 bytes, so the buffer's 32 are
  // enough.
  std::snprintf(counter, sizeof counter, "%u / %u", characterCount(formDescription), kDescriptionLimit);
  y += field("publish.form.description", localised("Description"), formDescription, kFieldDescription,
             localised("Jump from ledge to ledge\u2026"), counter, y) +
       4;
  y += text(p, TypeRole::Caption, kInkSecondary,
            localised("What it is, and the keys to play it. Plain words, no links."), L, leftR, y) +
       14;
  // The Publish button applies the same condition: an empty name blocks it just while this row is
  // asked for.
  if (authorNeeded) {
    y += field("publish.form.author", localised("Your name on your games"), formAuthor, kFieldAuthor, "", "", y) + 4;
    const std::string hint = formAuthor.empty()
                                 ? std::string(localised("The page says your games are by this name. Never your email."))
                                 : withText("The page says \"by {name}\". Never your email.", "name", formAuthor);
    y += text(p, TypeRole::Caption, kInkSecondary, hint, L, leftR, y) + 14;
  }
  y += text(p, TypeRole::Label, kInkText, localised("Cover"), L, leftR, y) + 3;
  y += text(p, TypeRole::Caption, kInkSecondary,
            localised(hasCover ? "The project's cover.png, a frame of the game."
                               : "A frame of the game, picked from the last run. No pictures from elsewhere."),
            L, leftR, y) +
       8;
  const std::string capture = localised("Capture from the Running Game");
  y += button(p, "publish.form.cover", capture, kCover, ButtonKind::Secondary, L,
              std::min(leftR, L + labelWidth(p, ButtonKind::Secondary, capture)), y, 0, busyFlag) +
       16;
  // Kept for the wide form, where the right column starts again from the top and the bottom row
  // needs the lower end of the two.
  const float leftEnd = y;

  // The right column, or the rest of the one column.
  y = wide ? top : leftEnd;
  y += text(p, TypeRole::Label, kInkText, localised("Who can play"), rightL, R, y) + kLabelGap;
  const std::string who[2] = {localised("Anyone with the link"), localised("Only me")};
  const char* whoLabels[2] = {who[0].c_str(), who[1].c_str()};
  float rects[8] = {};
  // Fills four numbers per segment, of which the loop reads the left, top and right. The returned
  // width can exceed the room; the choices are then stacked, one under the other, across the whole
  // column.
  const float controlWidth = kit::segmentedLayout(p, rightL, y, whoLabels, 2, rects, R - rightL);
  const int32_t chosen = anyoneWithLink ? 0 : 1;
  const bool stacked = controlWidth > R - rightL;
  const float segmentH = kit::sizes(density()).segmentedHeight;
  for (uint32_t i = 0; i < 2; ++i) {
    char id[32];
    std::snprintf(id, sizeof id, "publish.form.who.%u", i);
    const uint32_t flags = (static_cast<int32_t>(i) == chosen ? kTargetSelected | kTargetChecked : 0u) | busyFlag;
    const float* r = rects + i * 4;
    const float x0 = stacked ? rightL : r[0];
    const float x1 = stacked ? R : r[2];
    const float y0 = stacked ? y + static_cast<float>(i) * (segmentH + kStackGap) : r[1];
    const int32_t at = addTarget(kRoleRadio, id, who[i], x0, y0, x1, y0 + segmentH, kWho, i, flags);
    // Side by side, one item draws both segments and finds the second at target + 1, so the two
    // targets have to be added in a row with nothing between them. Stacked, each choice is an item
    // with one segment.
    if (stacked || i == 0) {
      Item segments;
      segments.kind = kItemSegments;
      segments.x = x0;
      segments.y = y0;
      // For this kind x1 is a width, not an edge, and drawing hands it to kit::segmented() as it
      // is. It survives the shift in layout() because that touches the y values alone.
      segments.x1 = stacked ? R - rightL : R - rightL;
      segments.count = stacked ? 1 : 2;
      // An index within the item, with -1 for none. When "Only me" is chosen, the stacked items
      // get -1 and 0, while the single item gets 1.
      segments.chosen = stacked ? (static_cast<int32_t>(i) == chosen ? 0 : -1) : chosen;
      segments.target = at;
      items.push_back(std::move(segments));
    }
  }
  y += (stacked ? 2 * segmentH + kStackGap : segmentH) + 16;

  // Switch rows: the words at the left, the switch at the right, the whole row one check box.
  float switchW = 0;
  float switchH = 0;
  form::switchSize(density(), &switchW, &switchH);
  // Reads y from the enclosing function when called and leaves it unchanged; the caller adds the
  // returned height. Each row is built in the order words, tag, explanation, because the
  // explanation starts below whatever h has reached.
  auto switchRow = [&](const char* id, const std::string& words, const std::string& explanation, uint32_t action,
                       bool on, uint32_t flags, const std::string& tag) {
    const float wordsR = R - switchW - kSwitchGap;
    const float bodyH = lineHeight(p, TypeRole::Body);
    float h = text(p, TypeRole::Body, kInkText, words, rightL, wordsR, y);
    if (!tag.empty()) {
      const kit::Type small = kit::type(TypeRole::Caption, density());
      const float tagW = std::ceil(p.measure(small, tag.c_str()).width) + 2 * kBadgePad;
      const float wordsW = std::ceil(p.measure(kit::type(TypeRole::Body, density()), words.c_str()).width);
      Item b;
      b.kind = kItemBadge;
      b.role = static_cast<uint8_t>(TypeRole::Caption);
      b.text = tag;
      // The tag goes beside the words if they take one line and leave room for it. With rightL 0,
      // words 150 wide, a tag of 50 and wordsR 200, the end would be 206, so the tag takes a line
      // of its own and the row grows by one.
      if (h <= bodyH && rightL + wordsW + kBadgePad + tagW <= wordsR) {
        b.x = rightL + wordsW + kBadgePad;
        b.y = y + 1;
        b.y1 = y + bodyH - 1;
      } else {
        b.x = rightL;
        b.y = y + h;
        b.y1 = y + h + bodyH - 2;
        h += bodyH;
      }
      b.x1 = b.x + tagW;
      items.push_back(std::move(b));
    }
    Item sw;
    sw.kind = kItemSwitch;
    sw.on = on ? 1 : 0;
    sw.x = R - switchW;
    // Centred on the first line of words, not on the row: a line of 20 and a switch of 16 put it 2
    // below y.
    sw.y = y + std::floor((bodyH - switchH) / 2);
    h += text(p, TypeRole::Caption, kInkSecondary, explanation, rightL, wordsR, y + h);
    // Added once h covers the words, the tag and the explanation, so that the target spans the
    // full height of the row.
    sw.target = addTarget(kRoleCheckbox, id, words, rightL, y, R, y + h, action, 0,
                          kTargetTogglePresses | (on ? static_cast<uint32_t>(kTargetChecked) : 0u) | flags);
    items.push_back(std::move(sw));
    return h;
  };
  y += switchRow("publish.form.showCode", localised("Show the code"),
                 localised("A Code tab beside Play: the scripts, sprites and sounds, read-only."), kShowCode, showCode,
                 busyFlag, "") +
       12;
  // With the code hidden this switch is shown off and disabled, but allowOpen itself is not
  // written here: the layout masks the setting and leaves it as it was.
  y += switchRow("publish.form.allowOpen", localised("Allow Open in Tavlo"),
                 localised(showCode ? "Anyone can open a copy in Tavlo to change it. Yours stays as it is."
                                    : "Open in Tavlo needs the code, so it goes off with it."),
                 kAllowOpen, showCode && allowOpen, busyFlag | (showCode ? 0u : static_cast<uint32_t>(kTargetDisabled)),
                 "") +
       12;
  y += switchRow("publish.form.private", localised("Keep the code private"),
                 localised("Publishes the game only, with no way to read it."), kPrivate, false, kTargetDisabled,
                 localised("Later")) +
       16;

  const std::string address = hasPage() ? shownAddress(record.page.url) : addressBefore(formTitle);
  y += addressBox(p, "publish.form.address", kRoleText, localised("Address"), address, rightL, R, y) + 6;
  std::string said;
  // Withdrawn is tested before hasPage(), so its sentence appears whether or not a page is there.
  // A page that is not withdrawn gets neither sentence, and said then holds the last one alone,
  // with no leading space.
  if (record.state == publish::kWithdrawn) {
    said = localised("Unpublished. Publishing it again brings the page back at this address.");
  } else if (!hasPage()) {
    said = localised("Made when you publish, and kept when you republish.");
  }
  if (!said.empty()) said += " ";
  said += localised(anyoneWithLink ? "Anyone with the link can play. Not listed anywhere, not in search engines."
                                   : "A draft: the page works only for you, signed in. Try it on a phone before sending the link.");
  y += textRow(p, "publish.form.addressSaid", kRoleText, TypeRole::Caption, kInkSecondary, said, rightL, R, y) + 16;

  // The bottom row spans both columns, below the taller one.
  y = std::max(y, wide ? leftEnd : y);
  if (!wide) divider(L, R, y - 8);
  std::string go = localised("Publish");
  // editing is tested first, so the label stays Save even while working; the busy state then shows
  // through the flags alone.
  if (editing) {
    go = localised("Save");
  } else if (busyNow) {
    go = localised("Publishing\u2026");
  }
  uint32_t goFlags = 0;
  if (busyNow) {
    goFlags = kTargetDisabled | kTargetWorking;
  } else if (formTitle.empty() || (authorNeeded && formAuthor.empty())) {
    goFlags = kTargetDisabled;
  }
  const std::string cancel = localised("Cancel");
  const float goW = labelWidth(p, ButtonKind::Primary, go);
  const float cancelW = labelWidth(p, ButtonKind::Plain, cancel);
  // The error goes beside the buttons when at least 200 is left. With L 24, R 496, a Publish
  // button of 90 and a Cancel of 70, buttonsL is 328 and 292 is left. With R 300 just 96 is left,
  // so the error gets a row above them.
  const float buttonsL = R - goW - 8 - cancelW;
  const std::string error = errorNow();
  const bool beside = buttonsL - 12 - L >= kErrorBesideLeast;
  float errorH = 0;
  // Needs the test for words because a gap of 12 is added here; the call for the place beside the
  // buttons adds no gap, and errorH simply stays 0.
  if (!errorWords(error).empty() && !beside) y += errorRow(p, error, L, R, y) + 12;
  if (beside) errorH = errorRow(p, error, L, buttonsL - 12, y);
  const float buttonH = button(p, "publish.go", go, kGo, ButtonKind::Primary, R - goW, R, y, 0, goFlags);
  button(p, "publish.done", cancel, kDone, ButtonKind::Plain, buttonsL, buttonsL + cancelW, y, 0);
  y += std::max(buttonH, errorH);
  // The same 24 as kPad in publish_layout.cpp, which is local to that file; the other layouts here
  // end with it too, so they have to change together.
  return y + 24;
}

// Runs from the address and facts, through what the record's state calls for, to the row of
// buttons. making is set while the page is rendering or has no address; it holds back some of the
// messages below and disables Edit Details and Unpublish.
float PublishView::layoutPageCard(const kit::Painter& p, float L, float R) {
  float y = layoutTitle(p, L, R, 16);
  const publish::Page& page = record.page;
  const bool busyNow = working();
  bool making = false;
  if (record.state != publish::kRendering && hasPage() && !page.url.empty()) {
    y += addressBox(p, "publish.address", kRoleText, localised("Address"), shownAddress(page.url), L, R, y) + 8;
    const std::string copy = localised(copied ? "Copied" : "Copy Link");
    const std::string open = localised("Open Page");
    const float copyW = labelWidth(p, ButtonKind::Primary, copy);
    const float openW = labelWidth(p, ButtonKind::Secondary, open);
    button(p, "publish.copyLink", copy, kCopyLink, ButtonKind::Primary, L, L + copyW, y, 0);
    y += button(p, "publish.openPage", open, kOpenPage, ButtonKind::Secondary, L + copyW + 8, L + copyW + 8 + openW, y,
                0) +
         12;
  } else {
    y += textRow(p, "publish.making", kRoleText, TypeRole::Body, kInkSecondary,
                 localised("Making the page. It takes a few seconds."), L, R, y) +
         16;
    making = true;
  }

  // The parts are joined by a middle dot. A missing date drops its part, and Open in Tavlo is
  // mentioned just when the code is shown as well, as with the form's switch.
  std::string facts = localised(page.visibility == "private" ? "Only me" : "Anyone with the link");
  const std::string published = dayOf(page.publishedAt);
  if (!published.empty()) facts += " \u00B7 " + withText("Published {date}", "date", published);
  facts += " \u00B7 ";
  facts += localised(page.showCode ? "the code readable" : "the code hidden");
  if (page.showCode && page.allowOpen) facts += " \u00B7 " + std::string(localised("Open in Tavlo allowed"));
  y += textRow(p, "publish.facts", kRoleText, TypeRole::Caption, kInkSecondary, facts, L, R, y) + 16;

  if (!making && record.drawing) {
    y += textRow(p, "publish.drawing", kRoleText, TypeRole::Caption, kInkSecondary,
                 localised("Updating the page. People see the version they had until it's ready."), L, R, y) +
         12;
  }

  // Stays true for a page published elsewhere, a failed one and a changed one. The last branch
  // clears it, also for a live page from elsewhere while making is set, since that misses the
  // first test.
  bool republish = true;
  if (record.state == publish::kLive && !record.known && !making) {
    y += textRow(p, "publish.elsewhere", kRoleText, TypeRole::Body, kInkSecondary,
                 localised("Published from another device: Republish sends the project as it is here."), L, R, y) +
         12;
  } else if (record.state == publish::kFailed) {
    y += textRow(p, "publish.failed", kRoleText, TypeRole::Body, kInkError,
                 localised("The page couldn't be made. Republish tries again."), L, R, y) +
         12;
  } else if (record.state == publish::kChanged) {
    divider(L, R, y);
    y += 12;
    const std::string heading = localised("Changed since publishing");
    const float headingH = textRow(p, "publish.changed", kRoleHeading, TypeRole::Label, kInkText, heading, L, R, y);
    const std::string tag = localised("Not on the page yet");
    const float tagW = std::ceil(p.measure(kit::type(TypeRole::Caption, density()), tag.c_str()).width) + 2 * kBadgePad;
    Item badge;
    badge.kind = kItemBadge;
    badge.role = static_cast<uint8_t>(TypeRole::Caption);
    badge.text = tag;
    badge.x = R - tagW;
    badge.x1 = R;
    badge.y = y;
    badge.y1 = y + headingH;
    items.push_back(std::move(badge));
    y += headingH + 8;
    const std::string since = dayOf(page.updatedAt.empty() ? page.publishedAt : page.updatedAt);
    y += text(p, TypeRole::Caption, kInkSecondary,
              withText("The page still shows the version of {date}. Since then:", "date", since), L, R, y);
    // The file lines are drawn without targets of their own; from here to the last of them one
    // list target covers them, with the lines joined by commas as its value.
    const float listTop = y;
    std::string shownLines;
    const size_t shown = std::min<size_t>(record.changes.size(), kChangesShown);
    for (size_t i = 0; i < shown; ++i) {
      const std::string line = changeLine(record.changes[i]);
      y += text(p, TypeRole::Caption, kInkText, line, L, R, y);
      shownLines += (i > 0 ? ", " : "") + line;
    }
    if (record.changes.size() > kChangesShown) {
      // The test above keeps this unsigned subtraction from wrapping. With a limit of 5, 8 changes
      // would give "and 3 more files".
      const auto more = static_cast<int64_t>(record.changes.size() - kChangesShown);
      const std::string line = withCount("and {count} more file", "and {count} more files", more);
      y += text(p, TypeRole::Caption, kInkSecondary, line, L, R, y);
      shownLines += ", " + line;
    }
    const int32_t list = addTarget(kRoleList, "publish.changes", heading, L, listTop, R, y, 0);
    targets.setValue(list, shownLines.c_str());
    y += 8;
    y += text(p, TypeRole::Body, kInkSecondary,
              localised("Republish keeps the address. People see the new version the next time they open the page."),
              L, R, y) +
         12;
  } else {
    if (!making) {
      y += textRow(p, "publish.snapshot", kRoleText, TypeRole::Body, kInkSecondary,
                   localised("The page shows this version. Keep working: nothing changes on the page until you "
                             "republish."),
                   L, R, y) +
           12;
    }
    republish = false;
  }
  if (republish) {
    const std::string label = localised(busyNow ? "Republishing\u2026" : "Republish");
    const float w = labelWidth(p, ButtonKind::Primary, label);
    y += button(p, "publish.republish", label, kRepublish, ButtonKind::Primary, R - w, R, y, 0,
                busyNow ? kTargetDisabled | kTargetWorking : 0u) +
         12;
  }
  const float errorH = errorRow(p, errorNow(), L, R, y);
  if (errorH > 0) y += errorH + 12;

  divider(L, R, y);
  y += 12;
  const std::string done = localised("Done");
  const std::string edit = localised("Edit Details\u2026");
  const std::string unpublish = localised("Unpublish\u2026");
  const float doneW = labelWidth(p, ButtonKind::Primary, done);
  const float editW = labelWidth(p, ButtonKind::Secondary, edit);
  const float unpublishW = labelWidth(p, ButtonKind::Plain, unpublish);
  const uint32_t pageFlags = busyNow || making ? static_cast<uint32_t>(kTargetDisabled) : 0u;
  const float h = button(p, "publish.done", done, kDone, ButtonKind::Primary, R - doneW, R, y, 0);
  button(p, "publish.edit", edit, kEdit, ButtonKind::Secondary, L, L + editW, y, 0, pageFlags);
  // With L 24, R 456 and widths of 110, 90 and 60 for Edit Details, Unpublish and Done, 232 is
  // within 388 and one row holds them. With R 276 the limit is 208, so Unpublish moves below.
  if (L + editW + 8 + unpublishW <= R - doneW - 8) {
    button(p, "publish.unpublish", unpublish, kUnpublish, ButtonKind::Plain, L + editW + 8, L + editW + 8 + unpublishW,
           y, 0, pageFlags);
  } else {
    // y moves to the second row, so the return adds the height of the last row in either case.
    y += h + 8;
    button(p, "publish.unpublish", unpublish, kUnpublish, ButtonKind::Plain, L, L + unpublishW, y, 0, pageFlags);
  }
  return y + h + 24;
}

// Cancel sends the kDone action and stays enabled while work is under way, when the confirming
// button is disabled.
float PublishView::layoutConfirm(const kit::Painter& p, float L, float R) {
  float y = layoutTitle(p, L, R, 16);
  y += textRow(p, "publish.unpublishSaid", kRoleText, TypeRole::Body, kInkText,
               localised("The page stops working for everyone who has the link. Your project stays as it is, and "
                         "publishing it again brings the page back at the same address."),
               L, R, y) +
       20;
  const std::string confirm = localised("Unpublish");
  const std::string cancel = localised("Cancel");
  const float confirmW = labelWidth(p, ButtonKind::Destructive, confirm);
  const float cancelW = labelWidth(p, ButtonKind::Secondary, cancel);
  const uint32_t flags = working() ? static_cast<uint32_t>(kTargetDisabled) : 0u;
  float h = 0;
  // An exact fit stays side by side: widths of 120 and 100 need 228. With less room both take the
  // full width, the confirming button first.
  if (R - L < confirmW + cancelW + 8) {
    h = button(p, "publish.confirm", confirm, kConfirm, ButtonKind::Destructive, L, R, y, 0, flags);
    y += h + 8;
    button(p, "publish.cancel", cancel, kDone, ButtonKind::Secondary, L, R, y, 0);
  } else {
    h = button(p, "publish.confirm", confirm, kConfirm, ButtonKind::Destructive, R - confirmW, R, y, 0, flags);
    button(p, "publish.cancel", cancel, kDone, ButtonKind::Secondary, R - confirmW - 8 - cancelW, R - confirmW - 8, y,
           0);
  }
  return y + h + 24;
}

// The day, the failure and the review button are left out when they have no words. The reason
// keeps its row and falls back to a fixed sentence.
float PublishView::layoutTakenDown(const kit::Painter& p, float L, float R) {
  float y = layoutTitle(p, L, R, 16);
  const publish::Page& page = record.page;
  const std::string day = dayOf(page.updatedAt);
  if (!day.empty()) {
    y += textRow(p, "publish.takenDownDay", kRoleText, TypeRole::Caption, kInkSecondary, day, L, R, y) + 12;
  }
  y += text(p, TypeRole::Body, kInkText, localised("The page was reported and checked by the studio."), L, R, y) + 8;
  const std::string reason = reasonWords(page.reason);
  y += textRow(p, "publish.reason", kRoleText, TypeRole::Body, kInkText,
               reason.empty() ? std::string(localised("Why: the email we sent to your account's address says it."))
                              : withText("Why: {reason}", "reason", reason),
               L, R, y) +
       8;
  y += text(p, TypeRole::Body, kInkText, localised("Your project is untouched on your devices."), L, R, y) + 8;
  y += textRow(p, "publish.reviewSaid", kRoleText, TypeRole::Caption, kInkSecondary, reviewSaid(page), L, R, y) + 8;
  const std::string failed = reviewFailedWords(page);
  if (!failed.empty()) y += textRow(p, "publish.error", kRoleText, TypeRole::Body, kInkError, failed, L, R, y) + 8;
  y += 12;

  const std::string done = localised("Done");
  const std::string review = reviewButton(page);
  const float doneW = labelWidth(p, ButtonKind::Primary, done);
  // Taken from the kit because the review button may be absent; it equals what button() uses for a
  // height of 0.
  const float h = kit::sizes(density()).buttonHeight;
  if (!review.empty()) {
    const float reviewW = labelWidth(p, ButtonKind::Secondary, review);
    const uint32_t flags = page.review == 1 ? static_cast<uint32_t>(kTargetDisabled) : 0u;
    if (reviewW + 8 + doneW <= R - L) {
      button(p, "publish.review", review, kReview, ButtonKind::Secondary, R - doneW - 8 - reviewW, R - doneW - 8, y,
             0, flags);
    } else {
      // Too narrow for both: the review button takes the full width and y moves down, leaving Done
      // a row of its own.
      button(p, "publish.review", review, kReview, ButtonKind::Secondary, L, R, y, 0, flags);
      y += h + 8;
    }
  }
  button(p, "publish.done", done, kDone, ButtonKind::Primary, R - doneW, R, y, 0);
  return y + h + 24;
}

}  // namespace tvu
