// The sign-in sheet's layout and drawing: a card with the title and, by step,
// the address with its boxes and Continue, the code with its links, or the
// changed terms; Not Now at the bottom right. Centred over the dimmed view, or
// filling a sheet window of its own from the top.
#include <algorithm>
#include <cmath>
#include <string>

#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/export/account_state.h"
#include "editor/export/age.h"
#include "editor/export/view/sheet_drawing.h"
#include "editor/export/view/sign_in_view.h"
#include "editor/kit/form_widgets.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_rows.h"
#include "editor/kit/kit_text_fit.h"

namespace tvu {
namespace {

using sheet_drawing::localised;
using sheet_drawing::kLayer;
using sheet_drawing::kCardMargin;
using sheet_drawing::kCardNarrowest;
using sheet_drawing::kCardPad;
using sheet_drawing::kLeastTop;
using sheet_drawing::kLineLeading;
using sheet_drawing::kMostLines;

using sheet_drawing::mix;
using sheet_drawing::mixText;

using kit::ButtonKind;
using kit::TypeRole;

constexpr float kSignInCardWidest = 440;
constexpr float kGap = 12;
constexpr float kBoxGap = 10;
constexpr uint32_t kSignInWordsBytes = 400;
// The age line marks its link with brackets, which are not shown.
constexpr std::string_view kLinkOpen = "[";
constexpr std::string_view kLinkClose = "]";

// The second field of L10nArg picks how the value is passed: 0 for text, as here, and 1 for a
// number, as in withNumber. The argument points into value, so value has to outlive the l10nFormat
// call. The result is copied out of the stack buffer into a std::string on return.
std::string withArg(const char* english, const char* name, const std::string& value) {
  const L10nArg arg{name, 0, value.c_str(), 0};
  char out[kSignInWordsBytes];
  l10nFormat(out, sizeof out, localised(english), &arg, 1);
  return out;
}

std::string withNumber(const char* english, const char* name, int64_t value) {
  L10nArg arg{name, 1, nullptr, value};
  char out[kSignInWordsBytes];
  l10nFormat(out, sizeof out, localised(english), &arg, 1);
  return out;
}

// Which place an account error shows in: 1 the e-mail field, 2 the code field, 0 the sheet.
int placeOf(std::string_view code) {
  // The two code errors show under the code field and bad_email under the address. Any other code,
  // the empty one included, gives 0; layout still calls errorLine for those, which adds nothing
  // when the code has no words.
  if (code == "bad_email") return 1;
  if (code == "code_invalid" || code == "code_attempts") return 2;
  return 0;
}

}  // namespace

// Wraps the text between left and right and adds one item per line, then returns the height used
// so that the caller can move y on. Item y is a baseline, not a top. With an ascent of 11 and a
// descent of 3.5 the step is ceil(11 + 3.5 + 4) = 19, so three lines have their baselines at top +
// 11, + 30 and + 49, and the call returns 57.
float SignInView::words(const kit::Painter& p, TypeRole role, uint8_t ink, const std::string& text, float left,
                        float right, float top) {
  const kit::Type type = kit::type(role, density());
  const TVUTextMetrics box = p.measure(type, "Ag");
  const float step = std::ceil(box.ascent + box.descent + kLineLeading);
  const std::vector<std::string> lines = kit::wrapLines(p, type, text.c_str(), right - left, kMostLines);
  for (size_t i = 0; i < lines.size(); ++i) {
    Item item;
    item.role = static_cast<uint8_t>(role);
    item.ink = ink;
    item.x = left;
    item.y = top + static_cast<float>(i) * step + box.ascent;
    item.text = lines[i];
    items.push_back(std::move(item));
  }
  return step * static_cast<float>(lines.size());
}

// Adds a target under the sheet's own, so layout has to set sheetTarget first. A type of 0 makes
// it plain reading matter with no press action. Otherwise the type goes into data[0], which
// activate switches on and openField searches by.
int32_t SignInView::addTarget(uint32_t role, const char* id, const std::string& label, float x0, float y0, float x1,
                              float y1, uint32_t type, uint32_t flags) {
  const int32_t index =
      targets.add(sheetTarget, role, id, label.c_str(), x0, y0, x1, y1, type != 0 ? static_cast<uint32_t>(kActionPress) : 0u);
  Target& t = targets.targets[index];
  t.data[0] = type;
  t.flags |= flags;
  t.scrolls = 0;
  t.layer = kLayer;
  return index;
}

// A plain button is only as wide as its label needs, and so is any right-aligned one; the others
// fill left to right. The item carries no place of its own: build draws the button in its target's
// rectangle, so what is seen and what is pressed can't drift apart.
float SignInView::button(const kit::Painter& p, const char* id, const std::string& label, uint32_t type,
                         ButtonKind kind, float left, float right, float top, bool alignRight) {
  const float h = kit::sizes(density()).buttonHeight;
  float x0 = left;
  float x1 = right;
  if (kind == ButtonKind::Plain || alignRight) {
    const float w = std::ceil(kit::buttonWidth(p, kind, label.c_str(), kit::Icon::None, false));
    if (alignRight) {
      x0 = right - w;
    } else {
      x1 = left + w;
    }
  }
  Item item;
  item.kind = kItemButton;
  item.role = static_cast<uint8_t>(kind);
  item.text = label;
  item.target = addTarget(kind == ButtonKind::Plain ? kRoleLink : kRoleButton, id, label, x0, top, x1, top + h, type);
  items.push_back(std::move(item));
  return h;
}

// The kit's text field is drawn here into the scratch buffer only to learn its height. The real
// drawing comes in build, which reads the value back from the target, so setValue has to follow
// addTarget.
float SignInView::field(const kit::Painter& p, const char* id, const std::string& label, const std::string& value,
                        uint32_t type, float left, float right, float top) {
  const float h = kit::textField(p, left, top, right, value.c_str(), label.c_str(), nullptr, kit::State{});
  Item item;
  item.kind = kItemField;
  item.text = label;
  item.target = addTarget(kRoleTextField, id, label, left, top, right, top + h, type);
  targets.setValue(item.target, value.c_str());
  items.push_back(std::move(item));
  return h;
}

// Returns 0 when the code has no words, so a sheet without an error keeps no empty gap. Otherwise
// the height includes the gap below the line. Being rate limited or offline is shown in the
// warning ink, other errors in the danger ink.
float SignInView::errorLine(const kit::Painter& p, const char* id, std::string_view errorCode, float left,
                            float right, float top) {
  const std::string text = errorWords(errorCode, account::codeExpired(clock()));
  if (text.empty()) return 0;
  const uint8_t ink = errorCode == "rate_limited" || errorCode == "offline" ? kInkWarning : kInkDanger;
  const float h = words(p, TypeRole::Caption, ink, text, left, right, top);
  addTarget(kRoleText, id, text, left, top, right, top + h, 0);
  return h + kGap;
}

void SignInView::layout() {
  items.clear();
  targets.clear();
  // The step is set before anything else because title() and the branches below read it. The two
  // seen values record what this layout shows, and build and wantsFrame compare them with the
  // present ones to notice a countdown tick or a code running out.
  step = stepNow();
  seenSeconds = secondsLeft();
  seenSpent = spent();
  // Layout needs a painter for measuring, but nothing it draws is kept: the buffer is destroyed at
  // the end.
  CommandBuffer scratch;
  const kit::Painter p = kit::painter(scratch, *theme, platform, density());
  // A view 400 wide gets a card of 400 - 32 = 368, from 16 to 384, with its content from 40 to
  // 360. From 472 upwards the card stays at 440.
  const float c = sheetWindow ? width : std::clamp(width - kCardMargin, kCardNarrowest, kSignInCardWidest);
  const float x0 = std::floor((width - c) / 2);
  const float x1 = x0 + c;
  const float L = x0 + kCardPad;
  const float R = x1 - kCardPad;
  const std::string heading = title();
  // The sheet's target goes in first because the others name it as their parent. Its height isn't
  // known yet, so top and bottom stay 0 until the content has been laid out.
  sheetTarget = targets.add(-1, kRoleDialog, "signIn.sheet", heading.c_str(), x0, 0, x1, 0, 0);
  targets.targets[sheetTarget].flags |= kTargetModal;
  targets.targets[sheetTarget].scrolls = 0;
  targets.targets[sheetTarget].layer = kLayer;
  const std::string_view errorCode = account::errorCode();
  const int place = placeOf(errorCode);

  float y = kCardPad;
  float h = words(p, TypeRole::Title, kInkText, heading, L, R, y);
  addTarget(kRoleHeading, "signIn.title", heading, L, y, R, y + h, 0);
  y += h + kGap;

  if (step == kStepEmail) {
    const std::string lead =
        localised("Sign in, or make a free Tavlo Account. There is no password: we email you a code.");
    h = words(p, TypeRole::Body, kInkSecondary, lead, L, R, y);
    addTarget(kRoleText, "signIn.lead", lead, L, y, R, y + h, 0);
    y += h + kGap;
    const std::string label = localised("Email");
    y += words(p, TypeRole::Label, kInkText, label, L, R, y) + 4;
    y += field(p, "signIn.email", label, email, kTypeEmail, L, R, y) + 6;
    // badEmail is the sheet's own check and comes before the account's answer. With no error, the
    // 6 added after the field and the 6 added here make up one kGap of 12.
    if (badEmail) {
      y += errorLine(p, "signIn.error", "bad_email", L, R, y);
    } else if (place == 1) {
      y += errorLine(p, "signIn.error", errorCode, L, R, y);
    } else {
      y += kGap - 6;
    }

    // The age box: its text holds the Terms link, marked by brackets.
    const float side = form::checkboxSize(density());
    const float textLeft = L + side + kBoxGap;
    // The brackets are part of the translated sentence, so a translation can put the link anywhere
    // in it. In "accept the [Terms]" open is 11 and close is 17, so the link is the 17 - 11 - 1 =
    // 5 letters "Terms". If either bracket is missing, the sentence is shown as it stands and link
    // stays empty, which also keeps the loop below from running.
    const std::string marked = withNumber("I'm {n} or older and I accept the [Terms]", "n", age::threshold());
    const size_t open = marked.find(kLinkOpen);
    const size_t close = open == std::string::npos ? open : marked.find(kLinkClose, open);
    std::string shown = marked;
    std::string link;
    if (close != std::string::npos) {
      link = marked.substr(open + 1, close - open - 1);
      shown = marked.substr(0, open) + link + marked.substr(close + 1);
    }
    // Remembers where the sentence's lines begin, so that the search for the link starts there and
    // passes over the lead and label items before them.
    const size_t firstItem = items.size();
    h = words(p, TypeRole::Body, kInkText, shown, textLeft, R, y);
    // The box and its text share a row, which is as tall as the taller of the two.
    const float rowH = std::max(h, side);
    addTarget(kRoleCheckbox, "signIn.age", shown, L, y, L + side, y + side, kTypeAge,
              kTargetTogglePresses | (ageTicked ? kTargetChecked : 0u));
    Item box;
    box.kind = kItemCheck;
    // The box belongs to the target added just before, so this has to come before the next
    // addTarget.
    box.target = static_cast<int32_t>(targets.count) - 1;
    items.push_back(box);
    addTarget(kRoleText, "signIn.ageLine", shown, textLeft, y, R, y + h, 0);
    // The link covers its word where the wrapped text shows it.
    const kit::Type body = kit::type(TypeRole::Body, density());
    // Splits the line that holds the link into up to three items on one baseline: the words before
    // it, the link in its own ink, and the rest if there is any. Each starts where the measured
    // width of the one before ends.
    for (size_t i = firstItem; !link.empty() && i < items.size(); ++i) {
      const size_t at = items[i].kind == kItemText ? items[i].text.find(link) : std::string::npos;
      if (at == std::string::npos) continue;
      const float lx = items[i].x + p.measure(body, items[i].text.substr(0, at).c_str()).width;
      const float lw = p.measure(body, link.c_str()).width;
      const TVUTextMetrics m = p.measure(body, "Ag");
      addTarget(kRoleLink, "signIn.terms", link, lx, items[i].y - m.ascent, lx + lw, items[i].y + m.descent,
                kTypeTerms);
      // These are copies, not references: items[i].text is cut on the next lines, and push_back
      // may move the vector's storage.
      const std::string line = items[i].text;
      Item linkItem = items[i];
      Item afterItem = items[i];
      items[i].text = line.substr(0, at);
      linkItem.x = lx;
      linkItem.text = link;
      linkItem.ink = kInkLink;
      afterItem.x = lx + lw;
      afterItem.text = line.substr(at + link.size());
      items.push_back(std::move(linkItem));
      if (!afterItem.text.empty()) items.push_back(std::move(afterItem));
      break;
    }
    y += rowH + kGap;
    // Shows only after Continue was pressed with the box unticked, and goes again once it is
    // ticked.
    if (continuePressed && !ageTicked) {
      y += words(p, TypeRole::Caption, kInkWarning,
                 withNumber("Tick the box to go on. A Tavlo Account is for people {n} and over.", "n",
                            age::threshold()),
                 L, R, y) +
           kGap;
    }
    const std::string news = localised("Send me news about Tavlo now and then");
    h = words(p, TypeRole::Body, kInkText, news, textLeft, R, y);
    addTarget(kRoleCheckbox, "signIn.news", news, L, y, L + side, y + side, kTypeNews,
              kTargetTogglePresses | (newsTicked ? kTargetChecked : 0u));
    // The same item is used again for the second box. The vector holds its own copy of the first,
    // so changing the target here doesn't touch it.
    box.target = static_cast<int32_t>(targets.count) - 1;
    items.push_back(box);
    y += std::max(h, side) + kGap * 2;
    y += button(p, "signIn.continue", localised("Continue"), kTypeContinue, ButtonKind::Primary, L, R, y, false) + kGap;
    if (place == 0) y += errorLine(p, "signIn.error", errorCode, L, R, y);
  } else if (step == kStepCode) {
    // The address the account layer holds is preferred to the typed one, which stands in when the
    // former is null or empty.
    const char* sentTo = account::state().client.email;
    const std::string to = sentTo != nullptr && sentTo[0] != '\0' ? std::string(sentTo) : email;
    const std::string lead = withArg("It works for 10 minutes. We sent it to {email}.", "email", to);
    h = words(p, TypeRole::Body, kInkSecondary, lead, L, R, y);
    addTarget(kRoleText, "signIn.lead", lead, L, y, R, y + h, 0);
    y += h + kGap;
    y += field(p, "signIn.code", localised("Code"), code, kTypeCode, L, R, y) + 6;
    // A code can run out while the sheet is open without the account reporting an error. Expiry is
    // therefore tested here by the clock and passed on as code_invalid, for which errorWords then
    // picks the expired wording.
    const bool expired = account::codeExpired(clock());
    if (place == 2 || expired) {
      y += errorLine(p, "signIn.error", expired ? "code_invalid" : errorCode, L, R, y);
    } else {
      y += kGap - 6;
    }
    // A spent code can't be signed in with, so the main button turns into the way to get a new
    // one. The separate resend link is then left out below, as it would do the same.
    const bool isSpent = spent();
    y += button(p, "signIn.signIn", localised(isSpent ? "Send a New Code" : "Sign In"),
                isSpent ? kTypeNewCode : kTypeSignIn, ButtonKind::Primary, L, R, y, false) +
         kGap;
    // This link and the countdown or resend link share one row, so y moves on only after both are
    // placed.
    const float linkH = button(p, "signIn.another", localised("Use Another Email"), kTypeAnother, ButtonKind::Plain,
                               L, R, y, false);
    if (!isSpent) {
      const uint32_t seconds = secondsLeft();
      if (seconds >= 1) {
        const std::string wait = withNumber("Send a new code in {s} s", "s", seconds);
        const kit::Type caption = kit::type(TypeRole::Caption, density());
        const float w = p.measure(caption, wait.c_str()).width;
        words(p, TypeRole::Caption, kInkSecondary, wait, R - w, R, y);
        addTarget(kRoleText, "signIn.resendIn", wait, R - w, y, R, y + linkH, 0);
      } else {
        button(p, "signIn.resend", localised("Send a New Code"), kTypeResend, ButtonKind::Plain, L, R, y, true);
      }
    }
    y += linkH + kGap;
    const std::string hint = localised("Type the code or paste it. The sixth digit signs you in.");
    h = words(p, TypeRole::Caption, kInkSecondary, hint, L, R, y);
    addTarget(kRoleText, "signIn.hint", hint, L, y, R, y + h, 0);
    y += h + kGap;
    if (place == 0) y += errorLine(p, "signIn.error", errorCode, L, R, y);
  } else {
    const std::string lead =
        localised("Tavlo's Terms changed since this account last accepted them. Accept them to sign in.");
    h = words(p, TypeRole::Body, kInkSecondary, lead, L, R, y);
    addTarget(kRoleText, "signIn.lead", lead, L, y, R, y + h, 0);
    y += h + kGap;
    y += button(p, "signIn.termsLink", localised("Read the Terms"), kTypeTermsLink, ButtonKind::Plain, L, R, y,
                false) +
         kGap;
    y += button(p, "signIn.accept", localised("Accept and Sign In"), kTypeAccept, ButtonKind::Primary, L, R, y,
                false) +
         kGap;
    // This step has no field to put an error beside, so whatever code there is shows here.
    // terms_required has no words and adds nothing, since the lead already says it.
    y += errorLine(p, "signIn.error", errorCode, L, R, y);
  }
  y += kGap;
  y += button(p, "signIn.cancel", localised("Not Now"), kTypeCancel, ButtonKind::Secondary, L, R, y, true);
  const float bottom = y + kCardPad;

  // Everything above was laid out from y = 0, because the card can be centred only once its height
  // is known. In a view 800 high, a card of 400 moves down by 200. One of 400 in a view 300 high
  // would get -50 and is held at 16, so its top stays in view.
  const float offset = sheetWindow ? 0 : std::max(std::floor((height - bottom) / 2), kLeastTop);
  for (uint32_t i = 0; i < targets.count; ++i) {
    targets.targets[i].y0 += offset;
    targets.targets[i].y1 += offset;
  }
  for (Item& item : items) item.y += offset;
  // Comes after the loop, which has moved the sheet's own target too; these lines replace that
  // with the card's real top and bottom.
  targets.targets[sheetTarget].y0 = offset;
  targets.targets[sheetTarget].y1 = offset + bottom;
  sheetRect[0] = x0;
  sheetRect[1] = offset;
  sheetRect[2] = x1;
  sheetRect[3] = offset + bottom;
  contentHeight = 0;
  scratch.destroy();
}

void SignInView::build(double) {
  // Each layer's generation number tells that it changed since the last build. The numbers are
  // stored at once, so the outcome below is looked at once per change.
  if (account::generation() != seenAccount || age::generation() != seenAge) {
    seenAccount = account::generation();
    seenAge = age::generation();
    // step is still the one last laid out, so this is true only on arriving at the code step. A
    // code typed for an earlier mail is dropped, while a wrong code on the same step stays for
    // correcting.
    if (stepNow() == kStepCode && step != kStepCode) code.clear();
    markLayout();
    const int v = account::view();
    if (v == kViewSignedIn || v == kViewSignedInNews) {
      ask("signed-in");
    } else if (age::younger()) {
      ask("younger");
    }
  }
  if (step == kStepCode && (secondsLeft() != seenSeconds || spent() != seenSpent)) markLayout();
  // Read before ensureLayout, which does the pending layout and brings step up to date for the
  // test below.
  const bool fresh = needsLayout != 0;
  ensureLayout();
  // Opens each step's field by itself on arrival but not again on later layouts, so a field the
  // person closed stays closed. The starting value of fieldOpenedFor matches no step, so the first
  // one opens too.
  if (fresh && fieldOpenedFor != step && step != kStepTerms) {
    fieldOpenedFor = step;
    openField(step == kStepEmail ? kTypeEmail : kTypeCode);
  }

  const Theme& t = *theme;
  background = t.overlay;
  uint64_t key = kFnvOffsetBasis;
  mix(&key, width);
  mix(&key, height);
  mix(&key, touch);
  mix(&key, dark);
  mix(&key, sheetWindow);
  mix(&key, step);
  mix(&key, ageTicked);
  mix(&key, newsTicked);
  mix(&key, focusedField);
  // The size + 1 takes in the closing zero byte, which marks where one string ends and the next
  // begins: "ab" then "c" hashes other bytes than "a" then "bc".
  hashBytes(&key, email.data(), email.size() + 1);
  hashBytes(&key, code.data(), code.size() + 1);
  mix(&key, interactionKey(kLayer));
  mix(&key, items.size());
  mix(&key, sheetRect[1]);
  mix(&key, sheetRect[3]);
  bool fresh2 = false;
  CommandBuffer& buffer = retained(kLayer, key, 0, nullptr, &fresh2);
  // The layer still holds its drawing for this key, so nothing is drawn again.
  if (!fresh2) return;
  const kit::Painter p = kit::painter(buffer, t, platform, density());
  sheet_drawing::backdrop(p, buffer, t, width, height, sheetRect, sheetWindow, dark);
  for (const Item& item : items) {
    const bool hasTarget = item.target >= 0 && static_cast<uint32_t>(item.target) < targets.count;
    switch (item.kind) {
      case kItemText: {
        // The order has to match the Ink enum, which is the index. An ink outside the table falls
        // back to the plain text colour.
        const uint32_t inks[] = {t.text, t.textSecondary, t.warning, t.danger, t.accent};
        p.words(item.x, item.y, kit::type(static_cast<TypeRole>(item.role), density()), 0, item.text.c_str(),
                inks[item.ink < 5 ? item.ink : 0]);
        break;
      }
      case kItemButton:
        if (hasTarget) {
          const Target& target = targets.targets[item.target];
          kit::button(p, target.x0, target.y0, target.x1, target.y1, static_cast<ButtonKind>(item.role),
                      item.text.c_str(), kit::Icon::None, stateOf(target), false);
        }
        break;
      case kItemField:
        if (hasTarget) {
          const Target& target = targets.targets[item.target];
          kit::State s = stateOf(target);
          // focusedField keeps the last field opened even after editing ends, so it counts only
          // while fieldSerial isn't 0.
          s.selected = fieldSerial != 0 && ((focusedField == 1 && target.data[0] == kTypeEmail) ||
                                            (focusedField == 2 && target.data[0] == kTypeCode));
          kit::textField(p, target.x0, target.y0, target.x1, targets.text(target.value), item.text.c_str(), nullptr,
                         s);
        }
        break;
      case kItemCheck:
        if (hasTarget) {
          const Target& target = targets.targets[item.target];
          form::drawCheckbox(p, target.x0, target.y0, (target.flags & kTargetChecked) != 0, stateOf(target));
        }
        break;
      default: break;
    }
  }
}

}  // namespace tvu
