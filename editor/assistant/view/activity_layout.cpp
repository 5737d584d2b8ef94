// The Assistant pane's layout: each client session's head, its recent steps,
// its waiting, rejected and recorded changes as a draw list with hit targets,
// and the reveal that scrolls a new waiting change into view once.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/assistant/client_names.h"
#include "editor/assistant/view/activity_view.h"
#include "editor/assistant/view/text_block.h"
#include "editor/base/l10n.h"
#include "editor/kit/kit_buttons.h"

namespace tvu::mcp {

namespace {

using kit::TypeRole;

// Everything starts this far from the pane's left and top edges.
constexpr float kEdge = 12;
// The right edge of everything is the view's width less this, and never left of kNarrowest.
constexpr float kRightMargin = 12;
// Applies once the view is under 144 wide: at 100 the right edge stays at 132 and the content runs
// past the view.
constexpr float kNarrowest = 132;
// Card texts run from kCardText to the right edge less kCardInset.
constexpr float kCardText = 22;
// Equals kCardText less kEdge (22 - 12), so a card's texts sit equally far from both of its sides.
constexpr float kCardInset = 10;
constexpr float kCardPad = 8;
// The name, the app line and a step's text start here.
constexpr float kNameLeft = 24;
constexpr float kGap = 8;
constexpr float kSessionDot = 6;
constexpr float kStepDot = 4;
// A step's dot spans 14 to 18 and a session's 12 to 18, so both end 6 short of kNameLeft.
constexpr float kStepDotLeft = 14;
// Only the latest steps of a session are shown.
constexpr size_t kShownSteps = 40;
// A waiting change's heading may wrap into this many lines.
constexpr uint32_t kHeadingLines = 4;
// The heading keeps at least this much room when the time is wide.
constexpr float kHeadingLeast = 40;
// The most lines of any block of the pane.
constexpr uint32_t kBlockLines = 32;
// The room kept below a revealed waiting change.
constexpr float kRevealRoom = 8;

// A localised text with {name} placeholders filled.
std::string formatted(const char* english, const L10nArg* args, uint32_t count) {
  // The result is read back as a C string, so no filled text of the pane is longer than 511 bytes.
  char out[512];
  l10nFormat(out, sizeof out, localised(english), args, count);
  return out;
}

std::string numbered(const char* english, uint32_t number) {
  // The second field says which value counts: 1 takes the number, and 0, as for the time below,
  // takes the text.
  const L10nArg arg{"number", 1, nullptr, number};
  return formatted(english, &arg, 1);
}

std::string numberedAt(const char* english, uint32_t number, const std::string& time) {
  const L10nArg args[] = {{"number", 1, nullptr, number}, {"time", 0, time.c_str(), 0}};
  return formatted(english, args, 2);
}

// The format must hold exactly one %u and no other conversion, since it goes straight to snprintf.
std::string named(const char* format, uint32_t number) {
  char name[64];
  std::snprintf(name, sizeof name, format, number);
  return name;
}

// A card's name holds its session too: every connection numbers its changes
// from 1, and a press reaches the first target of the name it was made on.
std::string named(const char* format, uint32_t session, uint32_t number) {
  // The longest name made here, an accept button's with two ten-digit numbers, takes 47
  // characters, so nothing is cut off and names stay distinct.
  char name[64];
  std::snprintf(name, sizeof name, format, session, number);
  return name;
}

// Builds a card's spoken label. Empty parts leave no stray comma: "Change 3", "" and "Adds a door"
// give "Change 3, Adds a door".
std::string joined(std::initializer_list<std::string> parts) {
  std::string out;
  for (const std::string& part : parts) {
    if (part.empty()) continue;
    if (!out.empty()) out += ", ";
    out += part;
  }
  return out;
}

float widthOf(const kit::Painter& p, kit::Type type, const std::string& text) {
  return p.measure(type, text.c_str(), static_cast<uint32_t>(text.size())).width;
}

// Rounded up to a whole number, so the box is never narrower than the kit asks for.
float buttonWidth(const kit::Painter& p, kit::ButtonKind kind, const char* label) {
  return std::ceil(kit::buttonWidth(p, kind, label, kit::Icon::None, false));
}

}  // namespace

// Measured once per layout and passed to every session, so all heads and cards share the same line
// heights. The two TextBlock members hold line metrics only and are filled after the types they
// are measured from.
struct ActivityView::Metrics {
  float right;          // W: the right edge of everything
  float buttonHeight;   // Hb: buttons and a session's head line
  kit::Type caption;    // TypeRole 5
  kit::Type bold;       // the bold label type
  TextBlock boldLine;   // a line of the bold label type
  TextBlock captionLine;  // a line of TypeRole 5
};

// Gives back an index by which callers finish the target later. Groups and cards are added with
// their bottom equal to their top, because their children need the parent's index before the
// height is known.
int32_t ActivityView::addTarget(int32_t parent, uint32_t role, const std::string& name, const std::string& label,
                                float x0, float y0, float x1, float y1, uint32_t acts) {
  const int32_t index = targets.add(parent, role, name.c_str(), label.c_str(), x0, y0, x1, y1, acts);
  targets.targets[index].layer = 1;
  return index;
}

// Keeps three lists in step: the target takes the press, the Press holds the whole numbers, and
// the item draws the button and points back at the target. activate() refuses a target whose
// data[1] has no entry in presses.
int32_t ActivityView::addButton(int32_t parent, const std::string& name, const std::string& label,
                                kit::ButtonKind kind, const char* text, float x0, float y0, float x1, float y1,
                                const Press& press) {
  const int32_t index = addTarget(parent, kRoleButton, name, label, x0, y0, x1, y1, kActionPress);
  targets.targets[index].data[0] = press.action;
  // Must be read before the push below: the first button gets 0, which is then the index of its
  // own entry.
  targets.targets[index].data[1] = static_cast<uint32_t>(presses.size());
  presses.push_back(press);
  Item item;
  item.kind = kItemButton;
  item.x0 = x0;
  item.y0 = y0;
  item.x1 = x1;
  item.y1 = y1;
  item.text = text;
  item.target = index;
  item.buttonKind = static_cast<uint8_t>(kind);
  items.push_back(std::move(item));
  return index;
}

// Only the height comes back, without any gap, so each caller adds its own spacing. The items keep
// x1 at 0 and are therefore not clipped; wrapping at right - left is what keeps them inside.
float ActivityView::block(const kit::Painter& p, TypeRole role, uint8_t ink, const std::string& text, float left,
                          float right, float top) {
  const TextBlock b = textBlock(p, kit::type(role, density()), text, right - left, kBlockLines);
  for (size_t i = 0; i < b.lines.size(); ++i) {
    Item item;
    item.role = static_cast<uint8_t>(role);
    item.ink = ink;
    item.x0 = left;
    item.y0 = b.baseline(top, i);
    item.text = b.lines[i];
    items.push_back(std::move(item));
  }
  return b.height();
}

void ActivityView::layout() {
  // The three lists are cleared together because they refer to each other by index: items to
  // targets, and targets to presses.
  items.clear();
  presses.clear();
  targets.clear();
  // Receives no drawing here. A Painter needs a buffer, and this one is used for measuring alone,
  // so every way out has to destroy it.
  CommandBuffer scratch;
  const kit::Painter p = kit::painter(scratch, *theme, platform, density());
  if (sessions.empty()) {
    layoutEmpty(p);
    // With no sessions there are no waiting cards, so the memory is emptied as reveal() would do.
    // A change that shows up again later is then scrolled to as new.
    waitingSeen.clear();
    scratch.destroy();
    return;
  }
  Metrics m{std::max(width - kRightMargin, kNarrowest), kit::sizes(density()).buttonHeight,
            kit::type(TypeRole::Caption, density()), kit::labelBold(density()), {}, {}};
  // Has to follow the initialiser above, as it measures with m.bold.
  m.boldLine = lineMetrics(p, m.bold);
  m.captionLine = lineMetrics(p, m.caption);
  std::vector<WaitingCard> cards;
  float y = kEdge;
  // Each session starts at the y the one before returned, which already includes the gap of kEdge.
  // The last value is thus the content's height with its bottom margin.
  for (size_t i = 0; i < sessions.size(); ++i) y = layoutSession(p, m, i, y, &cards);
  contentHeight = y;
  // Runs after all sessions, when every card's top and bottom is final.
  reveal(cards);
  scratch.destroy();
}

void ActivityView::layoutEmpty(const kit::Painter& p) {
  const float right = std::max(width - kRightMargin, kNarrowest);
  const std::string title = localised("No AI app is working in this project.");
  const float titleHeight = block(p, TypeRole::Label, kInkText, title, kEdge, right, kEdge);
  addTarget(-1, kRoleText, "assistant.empty", title, kEdge, kEdge, right, kEdge + titleHeight, 0);
  const float top = kEdge + titleHeight + 4;
  const float height = block(p, TypeRole::Caption, kInkSecondary,
                             localised("Connect one in Settings \u203A AI: what it reads, runs and changes shows "
                                       "here, and you can take back each change."),
                             kEdge, right, top);
  contentHeight = top + height + kEdge;
}

// Stacks one session downwards: head, steps, a divider if any card or notice follows, then waiting
// changes, rejected ones and recorded ones. Steps run oldest first and the rest newest first.
// Returns where the next session starts.
float ActivityView::layoutSession(const kit::Painter& p, const Metrics& m, size_t index, float y,
                                  std::vector<WaitingCard>* cards) {
  const Session& s = sessions[index];
  const float W = m.right;
  const int32_t group = addTarget(-1, kRoleGroup, named("assistant.%u", s.session), clientName(s.client), kEdge, y,
                                  W, y, 0);
  y = layoutHead(p, m, index, group, y);

  // The steps, oldest first.
  const size_t first = s.steps.size() > kShownSteps ? s.steps.size() - kShownSteps : 0;
  // With 45 steps the loop starts at 5 and shows 5 to 44; with 40 or fewer it starts at 0.
  for (size_t i = first; i < s.steps.size(); ++i) {
    const Step& step = s.steps[i];
    const uint8_t ink = step.refused ? kInkTertiary : kInkSecondary;
    // Remembers where the step's text begins, so that its dot can be put in front of it.
    const size_t firstItem = items.size();
    const float height = block(p, TypeRole::Caption, ink, step.text, kNameLeft, W, y);
    // Half of one line, not of the whole block, so the dot of a wrapped step stays beside its
    // first line.
    const float middle = y + m.captionLine.lineHeight / 2;
    Item dot;
    dot.kind = kItemDot;
    // A refusal outranks a change: a refused step gets the faint dot even if it carries a change
    // number.
    dot.ink = step.refused ? kInkTertiary : step.change != 0 ? kInkMark : kInkSecondary;
    dot.x0 = kStepDotLeft;
    dot.x1 = kStepDotLeft + kStepDot;
    dot.y0 = middle - kStepDot / 2;
    dot.y1 = middle + kStepDot / 2;
    // Inserting moves only this step's own text items. The card indices kept by the layout
    // functions are taken after the steps are done, so none goes stale.
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(firstItem), dot);
    addTarget(group, kRoleText, "assistant.step", step.text, kEdge, y, W, y + height, 0);
    y += height + 3;
  }

  // Proposals in other states, such as "accepted", get no card and no notice, and must not bring
  // up the divider by themselves.
  bool waiting = false;
  bool rejected = false;
  for (const Proposal& proposal : s.proposals) {
    waiting = waiting || proposal.state == "waiting";
    rejected = rejected || proposal.state == "rejected";
  }
  if (waiting || rejected || !s.changes.empty()) {
    Item divider;
    divider.kind = kItemDivider;
    divider.x0 = kEdge;
    divider.x1 = W;
    divider.y0 = y + 8;
    divider.y1 = y + 9;
    items.push_back(divider);
    y += 16;
  }
  // Counts down with an unsigned index: three proposals give 2, 1, 0, and an empty list ends at
  // once, because the test comes before the decrement takes effect in the body.
  for (size_t i = s.proposals.size(); i-- > 0;) {
    if (s.proposals[i].state == "waiting") y = layoutWaiting(p, m, s, s.proposals[i], group, y, cards);
  }
  for (size_t i = s.proposals.size(); i-- > 0;) {
    if (s.proposals[i].state != "rejected") continue;
    const std::string time = clockText(s.proposals[i].at);
    const L10nArg arg{"time", 0, time.c_str(), 0};
    const std::string notice = formatted("You rejected a change \u00B7 {time}", &arg, 1);
    const float height = block(p, TypeRole::Caption, kInkSecondary, notice, kEdge, W, y);
    addTarget(group, kRoleText, "assistant.rejected", notice, kEdge, y, W, y + height, 0);
    y += height + 8;
  }
  for (size_t i = s.changes.size(); i-- > 0;) y = layoutChange(p, m, s, s.changes[i], group, y);
  // Closes the group opened with no height above, so that it spans all its children but not the
  // gap to the next session.
  targets.targets[group].y1 = y;
  return y + kEdge;
}

// Places the right side first, the Stop button or the state note, because its left edge decides
// where the name and the app line are clipped. Returns the y under the head, which is one caption
// line lower when the app needs its own line.
float ActivityView::layoutHead(const kit::Painter& p, const Metrics& m, size_t index, int32_t group, float y) {
  const Session& s = sessions[index];
  const float W = m.right;
  const float Hb = m.buttonHeight;
  const std::string name = clientName(s.client);
  const std::string app = clientApp(s.client);
  float clip = W;
  const bool working = s.state == "working";
  if (working) {
    const char* label = localised("Stop");
    // Right-aligned: with W at 300 and a button 50 wide it starts at 250, and the name is clipped
    // at 242.
    const float x0 = W - buttonWidth(p, kit::ButtonKind::Plain, label);
    const L10nArg arg{"name", 0, name.c_str(), 0};
    addButton(group, named("assistant.%u.stop", s.session), formatted("Stop {name}\u2019s Work", &arg, 1),
              kit::ButtonKind::Plain, label, x0, y, W, y + Hb, Press{kActStop, s.session, 0});
    clip = x0 - kGap;
  } else if (s.state == "stopped" || s.state == "gone") {
    const std::string said = localised(s.state == "stopped" ? "Stopped by you" : "Disconnected");
    const float x0 = W - widthOf(p, m.caption, said);
    Item item;
    item.role = static_cast<uint8_t>(TypeRole::Caption);
    item.ink = kInkSecondary;
    item.x0 = x0;
    item.y0 = p.baseline(m.caption, y, y + Hb);
    item.text = said;
    items.push_back(std::move(item));
    clip = x0 - kGap;
  }
  Item dot;
  dot.kind = kItemDot;
  dot.ink = working ? kInkMark : kInkTertiary;
  dot.x0 = kEdge;
  dot.x1 = kEdge + kSessionDot;
  dot.y0 = y + (Hb - kSessionDot) / 2;
  dot.y1 = dot.y0 + kSessionDot;
  items.push_back(dot);

  // The name and an app text on the same line share this baseline, so the two type sizes line up.
  const float baseline = p.baseline(m.bold, y, y + Hb);
  Item nameItem;
  nameItem.role = kRoleBold;
  nameItem.x0 = kNameLeft;
  nameItem.y0 = baseline;
  nameItem.x1 = clip;
  nameItem.text = name;
  items.push_back(std::move(nameItem));
  float added = 0;
  std::string label = name;
  // An app text equal to the name would only repeat it, so it is left out of both the drawing and
  // the label.
  if (app != name) {
    const float after = kNameLeft + std::ceil(widthOf(p, m.bold, name));
    const std::string tail = " \u00B7 " + app;
    Item appItem;
    appItem.role = static_cast<uint8_t>(TypeRole::Caption);
    appItem.ink = kInkSecondary;
    appItem.x1 = clip;
    // Tested with the separator included, as that is drawn too. The other branch drops the
    // separator, because the app then starts a line.
    if (after + widthOf(p, m.caption, tail) <= clip) {
      appItem.x0 = after;
      appItem.y0 = baseline;
      appItem.text = tail;
    } else {
      // Too narrow for both on one line: the app goes on a line of its own.
      added = m.captionLine.lineHeight;
      appItem.x0 = kNameLeft;
      appItem.y0 = baseline + added;
      appItem.text = app;
    }
    items.push_back(std::move(appItem));
    label = name + " \u00B7 " + app;
  }
  // Grows by the extra line, so the target also covers an app text placed below the name.
  addTarget(group, kRoleHeading, "assistant.name", label, kEdge, y, clip, y + Hb + added, 0);
  return y + Hb + added + 6;
}

// Draws one waiting change as a card: heading and time, summary, a note on its state, and the
// answers. The card's bottom depends on wrapping and on whether the buttons fit side by side, so
// it is filled in last, and the finished span is recorded for reveal().
float ActivityView::layoutWaiting(const kit::Painter& p, const Metrics& m, const Session& s,
                                  const Proposal& proposal, int32_t group, float y, std::vector<WaitingCard>* cards) {
  const float W = m.right;
  const float Hb = m.buttonHeight;
  const float top = y;
  // An index rather than a reference, since later pushes can move the vector's storage. The card
  // goes in ahead of its texts and gets its bottom at the end.
  const size_t cardItem = items.size();
  Item card;
  card.kind = kItemCard;
  card.ink = kInkMark;
  card.x0 = kEdge;
  card.x1 = W;
  card.y0 = top;
  items.push_back(card);
  const float t = top + kCardPad;

  const std::string time = clockText(proposal.at);
  const float timeWidth = widthOf(p, m.caption, time);
  // Stops the heading short of the time: with W at 300 and a time 40 wide this is 242, leaving 220
  // for the heading to wrap in.
  const float headingClip = W - kCardInset - timeWidth - kGap;
  const std::string heading = localised("A change waiting for you");
  const TextBlock lines =
      textBlock(p, m.bold, heading, std::max(headingClip - kCardText, kHeadingLeast), kHeadingLines, true);
  for (size_t i = 0; i < lines.lines.size(); ++i) {
    Item line;
    line.role = kRoleBold;
    line.x0 = kCardText;
    line.y0 = lines.baseline(t, i);
    line.x1 = headingClip;
    line.text = lines.lines[i];
    items.push_back(std::move(line));
  }
  Item timeItem;
  timeItem.role = static_cast<uint8_t>(TypeRole::Caption);
  timeItem.ink = kInkSecondary;
  timeItem.x0 = W - kCardInset - timeWidth;
  // Sits on the heading's first line, however many lines the heading takes.
  timeItem.y0 = lines.baseline(t, 0);
  timeItem.text = time;
  items.push_back(std::move(timeItem));

  y = t + lines.height() + 2;
  y += block(p, TypeRole::Caption, kInkSecondary, proposal.summary, kCardText, W - kCardInset, y) + 4;
  const std::string note = localised(proposal.stale ? "You changed one of its files since: it no longer applies as it is."
                                                    : "Nothing in your project changes until you accept it.");
  y += block(p, TypeRole::Caption, proposal.stale ? kInkSecondary : kInkTertiary, note, kCardText, W - kCardInset,
             y) + 6;

  // Added before the buttons, which need its index as their parent.
  const int32_t cardTarget =
      addTarget(group, kRoleGroup, named("assistant.%u.proposal.%u", s.session, proposal.proposal),
                joined({heading, time, proposal.summary, note}), kEdge, top, W, top, 0);
  const float end = W - kCardInset;
  const char* rejectLabel = localised("Reject");
  const float rejectWidth = buttonWidth(p, kit::ButtonKind::Secondary, rejectLabel);
  const std::string acceptName = named("assistant.%u.proposal.%u.accept", s.session, proposal.proposal);
  const std::string rejectName = named("assistant.%u.proposal.%u.reject", s.session, proposal.proposal);
  const std::string acceptSays = localised("Accept the change");
  const std::string rejectSays = localised("Reject the change");
  // A stale proposal can only be rejected, so Reject takes the right-hand place that Accept has
  // otherwise.
  if (proposal.stale) {
    addButton(cardTarget, rejectName, rejectSays, kit::ButtonKind::Secondary, rejectLabel, end - rejectWidth, y, end,
              y + Hb, Press{kActReject, s.session, proposal.proposal});
  } else {
    const char* acceptLabel = localised("Accept");
    const float acceptWidth = buttonWidth(p, kit::ButtonKind::Primary, acceptLabel);
    addButton(cardTarget, acceptName, acceptSays, kit::ButtonKind::Primary, acceptLabel, end - acceptWidth, y, end,
              y + Hb, Press{kActAccept, s.session, proposal.proposal});
    float rejectEnd = end - acceptWidth - kGap;
    // At W 300 the room is 290 - 22 = 268, so two buttons of 60 with their gap, 128, fit. At W 132
    // the room is 100 and Reject moves down, aligned to the same right edge.
    if (acceptWidth + kGap + rejectWidth > end - kCardText) {
      // Too narrow for the two side by side: Reject goes on a row of its own.
      y += Hb + 6;
      rejectEnd = end;
    }
    addButton(cardTarget, rejectName, rejectSays, kit::ButtonKind::Secondary, rejectLabel, rejectEnd - rejectWidth,
              y, rejectEnd, y + Hb, Press{kActReject, s.session, proposal.proposal});
  }
  // Here y is the top of the last button row in all three arrangements, so one sum serves them
  // all.
  const float bottom = y + Hb + kCardPad;
  items[cardItem].y1 = bottom;
  targets.targets[cardTarget].y1 = bottom;
  cards->push_back({waitingKey(s.session, proposal.proposal), top, bottom});
  return bottom + kCardPad;
}

// Draws one entry of the record. A revert made by the person becomes a plain line without card or
// button; anything else becomes a card that ends in either a Revert button or the word "Reverted".
float ActivityView::layoutChange(const kit::Painter& p, const Metrics& m, const Session& s, const Change& change,
                                 int32_t group, float y) {
  const float W = m.right;
  const float Hb = m.buttonHeight;
  const std::string time = clockText(change.at);
  if (change.byPerson) {
    const std::string notice = numberedAt("You reverted change {number} \u00B7 {time}", change.reverts, time);
    const float height = block(p, TypeRole::Caption, kInkSecondary, notice, kEdge, W, y);
    addTarget(group, kRoleText, "assistant.reverted", notice, kEdge, y, W, y + height, 0);
    return y + height + 8;
  }
  const float top = y;
  const size_t cardItem = items.size();
  Item card;
  card.kind = kItemCard;
  card.ink = kInkText;
  card.x0 = kEdge;
  card.x1 = W;
  card.y0 = top;
  items.push_back(card);
  const float t = top + kCardPad;

  // A take-back is named after the change it undid, not by its own number. The names and the press
  // below still use change.change, the entry's own.
  const std::string heading = change.reverts != 0 ? numbered("Took back change {number}", change.reverts)
                                                  : numbered("Change {number}", change.change);
  const float timeWidth = widthOf(p, m.caption, time);
  const float headingClip = W - kCardInset - timeWidth - kGap;
  // The heading keeps to one line here and is clipped before the time, unlike the wrapping one of
  // a waiting card.
  const float baseline = m.boldLine.baseline(t, 0);
  Item timeItem;
  timeItem.role = static_cast<uint8_t>(TypeRole::Caption);
  timeItem.ink = kInkSecondary;
  timeItem.x0 = W - kCardInset - timeWidth;
  timeItem.y0 = baseline;
  timeItem.text = time;
  items.push_back(std::move(timeItem));
  Item headingItem;
  headingItem.role = kRoleBold;
  headingItem.ink = change.reverted ? kInkSecondary : kInkText;
  headingItem.x0 = kCardText;
  headingItem.y0 = baseline;
  headingItem.x1 = headingClip;
  headingItem.text = heading;
  items.push_back(std::move(headingItem));
  if (change.reverted) {
    Item strike;
    strike.kind = kItemStrike;
    strike.x0 = kCardText;
    // Covers only the visible part of the heading: one 90 wide with room for 60 is struck for 60.
    // The inner limit keeps the length from going negative when the time leaves no room.
    strike.x1 = kCardText + std::min(widthOf(p, m.bold, heading), std::max(headingClip - kCardText, 0.0f));
    strike.y0 = t + m.boldLine.lineHeight / 2;
    strike.y1 = strike.y0 + 1;
    items.push_back(strike);
  }
  y = t + m.boldLine.lineHeight + 2;
  y += block(p, TypeRole::Caption, kInkSecondary, change.summary, kCardText, W - kCardInset, y) + 6;
  const int32_t cardTarget = addTarget(group, kRoleGroup, named("assistant.%u.change.%u", s.session, change.change),
                                       joined({heading, time, change.summary}), kEdge, top, W, top, 0);
  // The height of the card's last row: a button's, unless the "Reverted" text takes its place and
  // gives its own.
  float below = Hb;
  if (change.reverted) {
    below = block(p, TypeRole::Caption, kInkSecondary, localised("Reverted"), kCardText, W - kCardInset, y);
  } else {
    const char* label = localised("Revert");
    const float x0 = W - kCardInset - buttonWidth(p, kit::ButtonKind::Secondary, label);
    // The button is labelled with the card's heading, as in Revert “Change 3”, which tells apart
    // the many buttons that all show the same word.
    const L10nArg arg{"title", 0, heading.c_str(), 0};
    addButton(cardTarget, named("assistant.%u.change.%u.revert", s.session, change.change),
              formatted("Revert \u201C{title}\u201D", &arg, 1), kit::ButtonKind::Secondary, label, x0, y,
              W - kCardInset, y + Hb, Press{kActRevert, s.session, change.change});
  }
  const float bottom = y + below + kCardPad;
  items[cardItem].y1 = bottom;
  targets.targets[cardTarget].y1 = bottom;
  return bottom + kCardPad;
}

// Scrolls just far enough to show each card whose key was not in the layout before. Known cards
// are passed over, so the person can scroll away from one without being pulled back by the next
// layout.
void ActivityView::reveal(const std::vector<WaitingCard>& cards) {
  for (const WaitingCard& card : cards) {
    if (std::find(waitingSeen.begin(), waitingSeen.end(), card.key) != waitingSeen.end()) continue;
    const float top = card.top - kRevealRoom;
    const float bottom = card.bottom + kRevealRoom;
    if (bottom > scrollY + height) {
      // In a view 400 high, a card from 500 to 600 scrolls to 608 - 400 = 208. One from 500 to
      // 1000 would need 608, but the lesser 492 wins, so a card taller than the view shows its
      // beginning.
      setScroll(std::min(bottom - height, top));
    } else if (scrollY > top) {
      setScroll(top);
    }
  }
  // Replaced, not added to: the list holds just the cards now present, including those that needed
  // no scrolling.
  waitingSeen.clear();
  for (const WaitingCard& card : cards) waitingSeen.push_back(card.key);
}

}  // namespace tvu::mcp
