// The account page of the settings view and its confirmation panels. The page
// is dormant in this build: the account section is never shown, and only the
// account hooks of settings_services.h, set by a test, bring it to life.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "editor/kit/form_widgets.h"
#include "editor/base/host_clock.h"
#include "editor/kit/kit_buttons.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/prefs/prefs.h"
#include "editor/prefs/view/app_settings_view.h"
#include "editor/prefs/view/settings_services.h"
#include "editor/prefs/view/settings_words.h"

namespace tvu::prefs {
namespace {

using kit::ButtonKind;
using kit::TypeRole;

constexpr float kBadgeRegular = 32;
constexpr float kBadgeTouch = 40;
constexpr float kPanelMaxWidth = 440;
constexpr float kPanelMargin = 16;  // each side of a panel on a narrow view
constexpr float kPanelInset = 24;
constexpr uint32_t kTitleLines = 4;
// Also the size of the line arrays in layoutDialog, which the title shares, so kTitleLines must
// not grow beyond it.
constexpr uint32_t kBodyLines = 24;
constexpr float kChipGap = 6;
constexpr float kChipPadding = 14;
// Ages are in seconds: below 900, a quarter of an hour, a device counts as seen now.
constexpr double kJustNow = 900;
constexpr double kDay = 86400;
// From this many days on, a device's last visit is written as a date instead of a count of days.
constexpr int64_t kDaysAsDays = 30;

// tavlo-texts: texts at 2, 3, 4, 5 in calls
const char* platformWords(uint32_t platform, const char* mac, const char* pc, const char* ipad, const char* web) {
  // Returns the English text, which the callers still pass through localised(). A platform number
  // without a branch of its own gets the Mac wording.
  if (platform == kPlatformWindows) return pc;
  if (platform == kPlatformIPad) return ipad;
  if (platform == kPlatformWeb) return web;
  return mac;
}

// The words of a device's platform text.
std::string devicePlatform(const std::string& word) {
  if (word == "mac") return "Mac";
  if (word == "ipad") return "iPad";
  if (word == "windows") return "Windows";
  if (word == "web") return "tavlo.app";
  // A platform word without a branch above is shown as it came, so a new kind of device still has
  // some text.
  return word;
}

// Cards of one page: a card opens at its first row; later rows get a separator.
struct CardFlow {
  AppSettingsView& view;
  float X, Y, inset;
  // A reference to the layout's running height, so opening and closing cards and the code placing
  // their contents move the same position.
  float& y;
  // An index and not a pointer, because items grows while the card is open and may move in memory;
  // -1 means that no card is open.
  int64_t card = -1;

  void row() {
    // The card is pushed before the contents of its first row, when its height isn't known yet. It
    // starts with both edges at y, and close() writes the bottom one.
    if (card < 0) {
      card = static_cast<int64_t>(view.items.size());
      view.items.push_back(AppSettingsView::box(AppSettingsView::kItemCard, X, y, Y, y));
    } else {
      view.items.push_back(AppSettingsView::box(AppSettingsView::kItemSeparator, X + inset, y, Y, y));
    }
  }
  void close() {
    // Closing with no open card does nothing, not even adding the 20 gap, so callers may close
    // without knowing whether a row was added.
    if (card < 0) return;
    view.items[static_cast<size_t>(card)].y1 = y;
    y += 20;
    card = -1;
  }
};

}  // namespace

// Lays the page out downwards from top and returns the height where it ends. A signed-out state
// gets a single card and returns early; otherwise the person, an error or deletion notice, the
// published games, the devices and the account actions follow in turn. An open confirmation is
// added last and doesn't change the returned height.
float AppSettingsView::layoutAccount(const kit::Painter& p, float left, float right, float top) {
  const SettingsServices& s = settingsServices();
  const AccountState& account = s.accountState();
  const uint32_t state = s.accountView();
  const std::string error = s.accountError();
  const float s0 = kit::sizes(density()).buttonHeight;
  const float i = touch ? 16 : 14;
  const float pad = touch ? 12 : 9;
  const kit::Type t3 = role(TypeRole::Body);
  const kit::Type t5 = role(TypeRole::Caption);
  const TVUTextMetrics box3 = p.measure(t3, "Ag");
  const TVUTextMetrics box5 = p.measure(t5, "Ag");
  const float L3 = box3.ascent + box3.descent;
  // X and Y are the left and right edges of the page, not a point; the vertical position is the
  // lower-case y, which the helpers below capture by reference and advance.
  const float X = left;
  const float Y = right;
  float y = top;
  CardFlow flow{*this, X, Y, i, y};

  const auto label = [&](float x, float v, const std::string& text, float limit, uint16_t flags) {
    // Callers give the top of the line, while putText takes the baseline, hence the added ascent.
    Item& item = putText(kItemLabel, x, v + box3.ascent, limit, text);
    item.flags = flags;
  };
  // A card row of a label and a note under it, with a text target carrying the note.
  const auto textRow = [&](const std::string& title, const std::string& note, uint16_t tone, const char* name) {
    flow.row();
    const float v = y + pad;
    float d = 0;
    if (!title.empty()) {
      label(X + i, v, title, Y - i, 0);
      d = L3;
    }
    // The gap of 3 exists only below a title, and it goes into both the paragraph's position and
    // the row's height. A title 20 high with a note 30 high makes d 53; a note alone makes it 30.
    if (!note.empty())
      d += (d > 0 ? 3 : 0) + paragraph(p, note.c_str(), TypeRole::Caption, tone, X + i, Y - i, v + d + (d > 0 ? 3 : 0));
    if (name) {
      // Without a title the note serves as the target's label too, so the target never goes
      // unnamed when there is text to read.
      const int32_t t = add(kRoleText, kActNone, 0, name, title.empty() ? note.c_str() : title.c_str(), X + i, v, Y - i,
                            v + d, 0, 0, kZonePage, true);
      targets.setValue(t, note.c_str());
    }
    y = v + d + pad;
  };
  const auto noteUnder = [&](const char* english) {
    // Expects the card to be closed already: close() has added 20, and taking back 16 puts the
    // note 4 below the card. Another 20 then follows the note.
    y -= 16;
    y += paragraph(p, localised(english), TypeRole::Caption, 0, X + 4, Y, y) + 20;
  };
  const auto buttonRow = [&](const char* name, const char* english, ButtonKind kind, uint32_t action,
                             const std::string& note, const std::string& errorText, uint16_t errorTone) {
    flow.row();
    const float rowTop = y;
    const char* text = localised(english);
    // The width is capped at the card's inner width, so a long translation can't push the button
    // past the right edge.
    const float w = std::min(std::ceil(kit::buttonWidth(p, kind, text, kit::Icon::None, false)), Y - X - 2 * i);
    add(kRoleButton, action, kind == ButtonKind::Destructive ? 1 : 0, name, text, X + i, y + pad, X + i + w,
        y + pad + s0, kActionPress, 0, kZonePage, true);
    // Grows with each part placed below the button, so that the next one knows its top. A button
    // 28 high with a note of 16 gives 28 + 6 + 16 = 50, and an error of 16 makes it 70.
    float content = s0;
    if (!note.empty())
      content += 6 + paragraph(p, note.c_str(), TypeRole::Caption, 0, X + i, Y - i, y + pad + content + 6);
    if (!errorText.empty()) {
      content += 4 + paragraph(p, errorText.c_str(), TypeRole::Caption, errorTone, X + i, Y - i, y + pad + content + 4);
    }
    y = rowTop + pad + content + pad;
  };
  const auto errorAfter = [&](uint8_t action, const std::string& text) {
    // The service reports a single error for the whole account. Tying it to the last action used
    // shows it beside that control instead of under each button.
    return lastAccountAction == action ? text : std::string();
  };

  if (!signedIn(state)) {
    // Forgets the request so that the next sign-in asks for the device list again.
    devicesAsked = false;
    const bool pending = state == kAccountGoneDeleting;
    const bool ended = error == "session_ended";
    const std::string title =
        ended ? localised(platformWords(hostPlatform, "This Mac was signed out", "This PC was signed out",
                                        "This iPad was signed out", "This browser was signed out"))
              : localised("Not signed in");
    std::string note;
    // The deletion date takes precedence in the note, even when the title says that this device
    // was signed out.
    if (pending) {
      note = formatted(kSentenceBytes * 2,
                       "Your account will be deleted on {date}. Every device was signed out. To keep it, sign in "
                       "before then.",
                       {textArg("date", dateText(account.deletionTime.c_str()))});
    } else if (ended) {
      note = localised(
          "From another device, or after six months without using the account here. Everything here is "
          "where it was.");
    } else {
      note = localised(
          "A Tavlo Account gives your games pages of their own on tavlo.app. Everything else in Tavlo "
          "works without one.");
    }
    textRow(title, note, 0, "settings.app.account.state");
    // The invitation for newcomers is dropped when a deletion is pending or there is an error,
    // because the card then speaks to someone who already had an account.
    const std::string signInNote =
        pending || !error.empty()
            ? std::string()
            : formatted(kNoteBytes, "Free, for people {n} and over. No password: we email you a code.",
                        {numberArg("n", s.accountAge())});
    buttonRow("settings.app.account.sign-in", "Sign In\u2026", ButtonKind::Secondary, kActSignIn, signInNote, {}, 2);
    flow.close();
    return y;
  }

  // The request is made from within the layout, so the flag is what keeps later layouts from
  // sending it again.
  if (state == kAccountActive && !devicesAsked) {
    s.askDevices();
    devicesAsked = true;
  }
  // Until the devices have been asked for, the remembered serial follows the account's. The two
  // are then equal, and the "Saved as" note of the download row stays away.
  if (!devicesAsked) accountSerial = account.serial;
  const bool deleting = state == kAccountDeleting;

  // The person's card.
  {
    flow.row();
    const float v = y + pad;
    const float b = touch ? kBadgeTouch : kBadgeRegular;
    // An account without a name is shown by its email, which then also supplies the badge's
    // initial.
    const std::string& shown = account.name.empty() ? account.email : account.name;
    std::string initial;
    if (!shown.empty()) {
      const auto first = static_cast<unsigned char>(shown[0]);
      // The first byte of a UTF-8 character tells its length: "É" begins with 0xC3 and takes two
      // bytes. The min() below keeps a text cut short from being read past its end.
      size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
      initial = shown.substr(0, std::min(length, shown.size()));
      // toupper works on single bytes here, so a longer character is left as it is. The byte is
      // held as unsigned char because toupper must not be given a negative value.
      if (length == 1) initial[0] = static_cast<char>(std::toupper(first));
    }
    Item badge = box(kItemBadge, X + i, v, X + i + b, v + b);
    badge.text = initial;
    items.push_back(std::move(badge));
    const float tx = X + i + b + 12;
    label(tx, v, shown, Y - i, 0);
    std::string where = localised(platformWords(hostPlatform, "Signed in on this Mac", "Signed in on this PC",
                                                "Signed in on this iPad", "Signed in in this browser"));
    if (error == "offline") where += std::string(" \u00B7 ") + localised("offline");
    putText(kItemLine, tx, v + L3 + 3 + box5.ascent, Y - i, where);
    // The row is as high as the badge or the two lines of text, whichever is taller.
    const float h = std::max(b, L3 + 3 + box5.ascent + box5.descent);
    const int32_t t = add(kRoleText, kActNone, 0, "settings.app.account.email", shown.c_str(), X + i, v, Y - i, v + h,
                          0, 0, kZonePage, true);
    // The label may be the person's name, so the value carries the email and both can be read from
    // the target.
    targets.setValue(t, account.email.c_str());
    y = v + h + pad;
    flow.close();
    if (!deleting) noteUnder("Your email is never shown on your games.");
  }

  std::string errorText;
  // Being offline gets a box of its own and leaves errorText empty, so no button below repeats it.
  // An ended session gets no words here either; other errors are worded and shown by the control
  // that caused them.
  if (error == "offline") {
    const float inner = 12;
    // The box goes in before its text, and its bottom is filled in once the paragraph's height is
    // known. The index stays valid while the paragraph adds items.
    const size_t boxItem = items.size();
    items.push_back(box(kItemBox, X, y, Y, y));
    const char* offline = localised(
        "You're offline. You're still signed in here. Devices, Download My Data and Delete "
        "need the internet. Everything else in Tavlo works.");
    const float h = paragraph(p, offline, TypeRole::Caption, 1, X + inner, Y - inner, y + 10);
    items[boxItem].y1 = y + 10 + h + 10;
    const int32_t t = add(kRoleText, kActNone, 0, "settings.app.account.offline", offline, X, y, Y, y + h + 20, 0, 0,
                          kZonePage, true);
    targets.setValue(t, offline);
    // The text has 10 above and below it, and 20 separates the box from what follows: a paragraph
    // 32 high makes a box of 52 and moves y by 72.
    y += h + 20 + 20;
  } else if (!error.empty() && error != "session_ended") {
    errorText = s.signInErrorWords(error.c_str(), false);
  }

  if (deleting) {
    const std::string pendingText = formatted(kSentenceBytes,
                                              account.closed ? "This account was closed and will be deleted on {date}."
                                                             : "This account will be deleted on {date}.",
                                              {textArg("date", dateText(account.deletionTime.c_str()))});
    textRow("", pendingText, 3, "settings.app.account.pending");
    // A closed account can't be kept any more, so it gets the date without the button.
    if (!account.closed) {
      buttonRow("settings.app.account.keep", "Keep My Account", ButtonKind::Primary, kActKeep,
                localised("Cancels the deletion."), errorAfter(kActKeep, errorText), 2);
    }
    flow.close();
  } else if (s.publishBuilt()) {
    // Asks for the list of pages once and remembers it, so that laying out again doesn't start
    // another refresh.
    if (state == kAccountActive && !refreshAsked) {
      s.refresh();
      refreshAsked = true;
    }
    putText(kItemHeading, X + 4, y + 12, Y, localised("Published Games"));
    y += 22;
    const std::vector<PublishedPage>& pages = s.pages();
    // Hidden pages stay in the list, so an empty page area has to be detected by looking for a
    // visible one, not by the list's size.
    bool any = false;
    for (const PublishedPage& page : pages) any = any || !page.hidden;
    if (!any) {
      // An empty list means "none" only after the service has received one; until then the row
      // says that it is still checking.
      textRow(s.listed()
                  ? localised("No published games yet. File \u203A Publish\u2026 gives a game a page of its own.")
                  : localised("Checking\u2026"),
              "", 0, "settings.app.account.published");
    }
    // n counts hidden pages too. It goes into the target names and action arguments, so it stays
    // an index into the service's list and not a position on the screen.
    for (uint32_t n = 0; n < pages.size(); ++n) {
      const PublishedPage& page = pages[n];
      if (page.hidden) continue;
      const uint32_t shownState = s.pageShown(page);
      const bool unpublished = shownState == kPageUnpublished;
      const bool takenDown = shownState == kPageTakenDown;
      flow.row();
      const float v = y + pad;
      // The buttons at the right.
      float buttonsLeft = Y - i;
      // Stays empty when there is nothing to press: for an unpublished page, one still being made
      // or one without an address. An empty label means that no button is added.
      std::string actionLabel;
      if (takenDown)
        actionLabel = localised("Read Why");
      else if (!page.address.empty() && !unpublished && shownState != kPageBeingMade)
        actionLabel = localised(page.visibility == "private" ? "Open Page" : "Copy Link");
      char name[kLongNameBytes];
      if (!unpublished && !takenDown) {
        std::snprintf(name, sizeof name, "settings.app.account.published.%u.menu", n);
        const std::string more = formatted(kSentenceBytes, "More for {game}", {textArg("game", page.title)});
        add(kRoleButton, kActGameMenu, n, name, more.c_str(), buttonsLeft - s0, v, buttonsLeft, v + s0, kActionPress,
            kActionShowMenu, kZonePage, true);
        // Buttons are placed from the right, and buttonsLeft ends as the limit for the text. From
        // an edge of 400, a menu button of 28 leaves 364, and an action button of 80 then leaves
        // 268.
        buttonsLeft -= s0 + 8;
      }
      if (!actionLabel.empty()) {
        const float w =
            std::ceil(kit::buttonWidth(p, ButtonKind::Secondary, actionLabel.c_str(), kit::Icon::None, false));
        std::snprintf(name, sizeof name, "settings.app.account.published.%u.action", n);
        add(kRoleButton, kActGame, n, name, actionLabel.c_str(), buttonsLeft - w, v, buttonsLeft, v + s0, kActionPress,
            0, kZonePage, true);
        buttonsLeft -= w + 16;
      }
      // The title and its chips.
      label(X + i, v, page.title, buttonsLeft, 1);
      // Each chip is its text and the flags it is drawn with.
      std::vector<std::pair<std::string, uint16_t>> chips;
      if (unpublished)
        chips.emplace_back(localised("Unpublished"), 2);
      else if (takenDown)
        chips.emplace_back(localised("Taken down"), 4);
      else {
        // A page that is neither unpublished nor taken down first says who can open it; a second
        // chip follows while it is being made or after that failed.
        chips.emplace_back(localised(page.visibility == "private" ? "Only me" : "Anyone with the link"), 2);
        if (shownState == kPageBeingMade) chips.emplace_back(localised("Being made"), 2);
        if (shownState == kPageFailed) chips.emplace_back(localised("Couldn't be made"), 4);
      }
      const kit::Type bold = kit::labelBold(density());
      // The chips start after the title's width as measured in the bold type; measuring in another
      // type would let them overlap the title or drift away from it.
      float cx = X + i + std::ceil(p.measure(bold, page.title.c_str()).width) + kChipGap;
      std::string accessible = page.title;
      for (const auto& [text, shape] : chips) {
        // Added before the room is checked, so the target's label names a chip that didn't fit on
        // the row.
        accessible += ", " + text;
        const float w = std::ceil(p.measure(t5, text.c_str()).width) + kChipPadding;
        // A chip without room is skipped and doesn't move cx, so a narrower one after it may still
        // be placed.
        if (cx + w > buttonsLeft) continue;
        Item chip = box(kItemChip, cx, v + 1, cx + w, v + L3 - 1);
        chip.text = text;
        chip.flags = shape;
        items.push_back(std::move(chip));
        cx += w + kChipGap;
      }
      float line = v + L3 + 3;
      putText(kItemMono, X + i, line + box3.ascent, buttonsLeft, s.shownAddress(page.address.c_str()));
      line += L3 + 3;
      std::string detail;
      if (takenDown) {
        const std::string reason = s.reasonWords(page.reason.c_str());
        detail = formatted(kSentenceBytes, "{date}: {reason}",
                           {textArg("date", s.dayOf(page.takenDown.c_str())),
                            textArg("reason", reason.empty() ? localised("Taken down by the studio.") : reason)});
      } else if (unpublished) {
        detail = localised("Publishing the project again brings it back at this address.");
      } else {
        detail = formatted(kSentenceBytes, "Published {date}, {code}",
                           {textArg("date", s.dayOf(page.published.c_str())),
                            textArg("code", localised(page.codeReadable ? "the code readable" : "the code hidden"))});
        if (shownState == kPageFailed)
          detail += std::string(" ") + localised("Republish it from the project to try again.");
      }
      // The detail uses the card's full inner width, while the title and the address stop at the
      // buttons.
      line += paragraph(p, detail.c_str(), TypeRole::Caption, 0, X + i, Y - i, line);
      std::snprintf(name, sizeof name, "settings.app.account.published.%u", n);
      const int32_t t =
          add(kRoleText, kActNone, n, name, accessible.c_str(), X + i, v, Y - i, line, 0, 0, kZonePage, true);
      targets.setValue(t, detail.c_str());
      // Whichever reaches lower, the text or the buttons, ends the row, so a short text can't let
      // the next row run into a button.
      y = std::max(line, v + s0) + pad;
    }
    // Publishing errors are worded here only while the view is unpublishing a page. The row must
    // come before close() to stay inside the games' card.
    if (unpublishing) {
      const std::string words = s.publishErrorWords(s.publishError());
      if (!words.empty()) textRow("", words, 2, nullptr);
    }
    flow.close();
    noteUnder(
        "Published games are reached by their link only: there is no public list of them, and search engines "
        "are asked to leave them out.");
  } else {
    flow.close();
  }

  // Devices.
  {
    putText(kItemHeading, X + 4, y + 12, Y, localised("Devices signed in"));
    y += 22;
    if (!account.devicesLoaded) textRow(localised("Checking\u2026"), "", 0, "settings.app.account.devices");
    // Read once, so the ages of the devices are measured from the same moment.
    const double wall = hostWallClock();
    for (uint32_t n = 0; n < account.devices.size(); ++n) {
      const AccountDevice& device = account.devices[n];
      flow.row();
      const float v = y + pad;
      float limit = Y - i;
      char name[kLongNameBytes];
      // The device in use has no button in its row; it is signed out with the page's own Sign Out
      // button further down.
      if (!device.current) {
        // The device's name is added to the target's label, because the buttons would otherwise
        // read alike. The width is measured from the plain text without it.
        const std::string signOut = std::string(localised("Sign Out\u2026")) + " " + device.name;
        const char* text = localised("Sign Out\u2026");
        const float w = std::ceil(kit::buttonWidth(p, ButtonKind::Secondary, text, kit::Icon::None, false));
        std::snprintf(name, sizeof name, "settings.app.account.device.%u.sign-out", n);
        add(kRoleButton, kActSignOutDevice, n, name, signOut.c_str(), Y - i - w, v, Y - i, v + s0, kActionPress, 0,
            kZonePage, true);
        limit = Y - i - w - 16;
      }
      std::string title = device.name;
      if (device.current) {
        title += std::string("  \u00B7  ") +
                 localised(platformWords(hostPlatform, "This Mac", "This PC", "This iPad", "This browser"));
      }
      label(X + i, v, title, limit, 0);
      std::string seen = devicePlatform(device.platform);
      const double then = isoSeconds(device.lastSeen.c_str());
      // A time of 0 is taken as unknown, and the row then shows the platform alone.
      if (then != 0) {
        const double ago = wall - then;
        std::string when;
        // The words follow elapsed time, not the calendar: 5000 seconds is "today" and 100000 is
        // "yesterday", whatever the hour. A time slightly ahead of this clock gives a negative age
        // and reads as "now".
        if (ago < kJustNow)
          when = localised("now");
        else if (ago < kDay)
          when = localised("today");
        else if (ago < 2 * kDay)
          when = localised("yesterday");
        else if (ago < kDaysAsDays * kDay) {
          // Whole days, rounded down: 200000 seconds is 2.3 days and reads as 2. The branches
          // above have taken anything below two days.
          const auto days = static_cast<int64_t>(ago / kDay);
          // The plural lookup is still needed although the count is at least 2 here, since some
          // languages have more than one plural form.
          const char* pattern = l10nLookupPlural(l10nHash("{n} day ago"), "{n} day ago", "{n} days ago", days);
          char buffer[kDateBytes] = {};
          const L10nArg arg = numberArg("n", days);
          l10nFormat(buffer, sizeof buffer, pattern, &arg, 1);
          when = buffer;
        } else {
          when = dateText(device.lastSeen.c_str());
        }
        seen += " \u00B7 " + when;
      }
      putText(kItemLine, X + i, v + L3 + 3 + box5.ascent, limit, seen);
      const float h = std::max(s0, L3 + 3 + box5.ascent + box5.descent);
      std::snprintf(name, sizeof name, "settings.app.account.device.%u", n);
      const int32_t t = add(kRoleText, kActNone, n, name, title.c_str(), X + i, v, limit, v + h, 0, 0, kZonePage, true);
      targets.setValue(t, seen.c_str());
      y = v + h + pad;
    }
    const std::string deviceError = errorAfter(kActSignOutDevice, errorText);
    if (!deviceError.empty()) textRow("", deviceError, 2, nullptr);
    flow.close();
    noteUnder("A device you sign out keeps its projects. Signing in there again takes a new code.");
  }

  // News, the data, signing out and deleting.
  {
    flow.row();
    const float v = y + pad;
    float sw = 0;
    float sh = 0;
    form::switchSize(density(), &sw, &sh);
    // The text stops 16 short of the switch, so the label, the note and an error wrap beside it,
    // not under it.
    const float limit = Y - i - sw - 16;
    label(X + i, v, localised("News about Tavlo"), limit, 0);
    float d = L3 + 3 +
              paragraph(p, localised("Now and then, a mail about what's new. Every one has a link to stop them."),
                        TypeRole::Caption, 0, X + i, limit, v + L3 + 3);
    const std::string newsError = errorAfter(kActNews, errorText);
    if (!newsError.empty()) d += 4 + paragraph(p, newsError.c_str(), TypeRole::Caption, 2, X + i, limit, v + d + 4);
    // The switch is centred on the full height of the text, including an error, so this has to
    // follow the last change to d. Rounding down gives the centre a whole coordinate.
    const float c = std::floor(v + d / 2);
    add(kRoleCheckbox, kActNews, 0, "settings.app.account.news", localised("News about Tavlo"), Y - i - sw, c - sh / 2,
        Y - i, c + sh / 2, kActionPress | kActionToggle,
        account.news ? uint32_t{kTargetTogglePresses | kTargetChecked} : uint32_t{kTargetTogglePresses}, kZonePage,
        true);
    y = v + d + pad;
  }
  std::string downloadNote = errorAfter(kActDownload, errorText);
  uint16_t downloadTone = 2;
  // A serial that differs from the remembered one is what tells that the data was saved. An error
  // takes precedence, and the confirmation has the plain tone 0 instead of the error's 2.
  if (downloadNote.empty() && account.serial != accountSerial) {
    downloadNote = formatted(kSentenceBytes, "Saved as {file}.", {textArg("file", "tavlo-account.json")});
    downloadTone = 0;
  }
  buttonRow("settings.app.account.download", "Download My Data\u2026", ButtonKind::Secondary, kActDownload,
            localised("Your account, its devices and what you agreed to, in one file."), downloadNote, downloadTone);
  buttonRow("settings.app.account.sign-out", "Sign Out\u2026", ButtonKind::Secondary, kActSignOut,
            localised("Nothing on this device is lost."), errorAfter(kActSignOut, errorText), 2);
  // While a deletion is pending, the button is left out; Keep My Account stands further up
  // instead, unless the account is closed.
  if (!deleting) {
    buttonRow("settings.app.account.delete", "Delete Account\u2026", ButtonKind::Destructive, kActDelete,
              localised("Every device is signed out, and the account goes after 30 days."),
              errorAfter(kActDelete, errorText), 2);
  }
  flow.close();

  // The open confirmation.
  const char* dialog = "settings.app.account.confirm";
  // The page is looked up by its id at each layout, because the list may have changed since the
  // panel was opened and an index could then point to another game.
  const auto page = [&]() -> const PublishedPage* {
    for (const PublishedPage& candidate : s.pages()) {
      if (candidate.id == pageId) return &candidate;
    }
    return nullptr;
  };
  // Has to come after the rest of the page: layoutDialog moves each item behind its panel when it
  // centres itself, so nothing else may be added after that panel.
  switch (confirm) {
    case kConfirmSignOut:
      layoutDialog(p,
                   localised(platformWords(hostPlatform, "Sign out on this Mac?", "Sign out on this PC?",
                                           "Sign out on this iPad?", "Sign out in this browser?")),
                   {localised("Nothing on this device is lost: your projects stay where they are.")},
                   localised("Sign Out"), dialog, false, 0);
      break;
    case kConfirmSignOutDevice:
      layoutDialog(p, formatted(kSentenceBytes, "Sign out {device}?", {textArg("device", confirmDeviceName)}),
                   {localised("That device keeps its projects. Signing in there again takes a new code.")},
                   localised("Sign Out"), dialog, false, 0);
      break;
    case kConfirmDelete:
      layoutDialog(p, localised("Delete your Tavlo Account?"),
                   {localised("Now: every device is signed out, this one too."),
                    localised("In 30 days: the account, its email and its devices are deleted for good."),
                    localised("What stays: your projects, on your devices. They were never in the account."),
                    formatted(kSentenceBytes * 2,
                              "Until then, sign in and choose Keep My Account to cancel. We'll send the date to "
                              "{email}.",
                              {textArg("email", account.email)})},
                   localised("Delete Account"), dialog, true, 0);
      break;
    case kConfirmUnpublish:
    case kConfirmTakenDown: {
      const PublishedPage* found = page();
      // The game has left the list while its panel was open, so the confirmation is dropped and no
      // panel is laid out.
      if (!found) {
        confirm = kConfirmNone;
        break;
      }
      if (confirm == kConfirmUnpublish) {
        layoutDialog(p, formatted(kSentenceBytes, "Unpublish {game}?", {textArg("game", found->title)}),
                     {localised("The page stops working for everyone who has the link. Your project stays as it is, "
                                "and publishing it again brings the page back at the same address.")},
                     localised("Unpublish"), dialog, false, 0);
        break;
      }
      std::vector<std::string> texts;
      const std::string day = s.dayOf(found->takenDown.c_str());
      // Parts that may be missing are left out of the list, so that no blank paragraph, with its
      // gap, appears in the panel.
      if (!day.empty()) texts.push_back(day);
      texts.emplace_back(localised("The page was reported and checked by the studio."));
      const std::string reason = s.reasonWords(found->reason.c_str());
      texts.push_back(reason.empty() ? localised("Why: the email we sent to your account's address says it.")
                                     : formatted(kSentenceBytes * 2, "Why: {reason}", {textArg("reason", reason)}));
      texts.emplace_back(localised("Your project is untouched on your devices."));
      for (const std::string& more : {s.reviewSaid(*found), s.reviewFailedWords(*found)}) {
        if (!more.empty()) texts.push_back(more);
      }
      // An empty label means that no review can be asked for now. It is passed as null, which
      // leaves the panel with its cancel button alone; while the service is busy, the button is
      // shown disabled.
      const std::string ok = s.reviewButton(*found);
      layoutDialog(p, formatted(kSentenceBytes, "{game} was taken down", {textArg("game", found->title)}), texts,
                   ok.empty() ? nullptr : ok.c_str(), dialog, false, s.busy() ? uint32_t{kTargetDisabled} : 0u);
      break;
    }
    default:
      break;
  }
  return y;
}

// Builds the panel from height 0, because its place depends on its final height. The text is
// wrapped first, the buttons are placed below it, and then the whole is moved to the middle of the
// view. The targets are added last, with the offset already in their rectangles. A null ok gives a
// panel with just a cancel button.
void AppSettingsView::layoutDialog(const kit::Painter& p, const std::string& title,
                                   const std::vector<std::string>& texts, const char* ok, const char* name,
                                   bool leadIns, uint32_t okState) {
  // A view 375 wide gives a panel of 343, with 16 on each side; from 472 on the panel keeps its
  // 440.
  const float w = std::min(width - 2 * kPanelMargin, kPanelMaxWidth);
  const float left = std::floor((width - w) / 2);
  const float s0 = kit::sizes(density()).buttonHeight;
  // The panel is pushed before its contents with no height. Its index serves later both to set the
  // edges and to find the items that belong to it.
  const size_t panel = items.size();
  Item panelItem = box(kItemPanel, left, 0, left + w, 0);
  panelItem.layer = 2;
  items.push_back(std::move(panelItem));

  const kit::Type t1 = role(TypeRole::Title);
  const kit::Type t3 = role(TypeRole::Body);
  const TVUTextMetrics box1 = p.measure(t1, "Ag");
  const TVUTextMetrics box3 = p.measure(t3, "Ag");
  float y = kPanelInset;
  uint32_t starts[kBodyLines];
  uint32_t lengths[kBodyLines];
  const uint32_t titleLines = kit::wrap(p, t1, title.c_str(), w - 2 * kPanelInset, starts, lengths, kTitleLines);
  for (uint32_t n = 0; n < titleLines; ++n) {
    // wrap reports each line as a start and a length within the text, so a line is cut out by
    // bytes and not by words.
    putText(kItemTitle, left + kPanelInset, y + box1.ascent, left + w - kPanelInset,
            std::string(title.c_str() + starts[n], lengths[n]), 2);
    // Lines of the title are 2 apart, and the last one leaves 8 before the body.
    y += box1.ascent + box1.descent + (n + 1 == titleLines ? 8 : 2);
  }
  std::string accessible = title;
  // Lead-in texts wrap 8 earlier, which leaves room for their first line to be drawn wider than it
  // was measured.
  const float bodyWidth = w - 2 * kPanelInset - (leadIns ? 8 : 0);
  const float lineHeight = box3.ascent + box3.descent + 3;
  for (const std::string& text : texts) {
    accessible += " " + text;
    const uint32_t n = kit::wrap(p, t3, text.c_str(), bodyWidth, starts, lengths, kBodyLines);
    for (uint32_t k = 0; k < n; ++k) {
      // With lead-ins, the first line of each paragraph is flagged for its own style; the lines
      // after it stay plain.
      putText(kItemBody, left + kPanelInset, y + static_cast<float>(k) * lineHeight + box3.ascent,
              left + w - kPanelInset, std::string(text.c_str() + starts[k], lengths[k]), 2)
          .flags = leadIns && k == 0 ? 1 : 0;
    }
    y += static_cast<float>(n) * lineHeight + 8;
  }

  // The button's kind and the cancel label are read from the view and not passed in, so they must
  // be set before the panel is laid out.
  const ButtonKind okKind = confirmDestructive ? ButtonKind::Destructive : ButtonKind::Primary;
  const float o = ok ? std::ceil(kit::buttonWidth(p, okKind, ok, kit::Icon::None, false)) : 0;
  const std::string cancel = confirmCancelLabel.empty() ? std::string(localised("Cancel")) : confirmCancelLabel;
  const float c = std::ceil(kit::buttonWidth(p, ButtonKind::Secondary, cancel.c_str(), kit::Icon::None, false));
  // Takes back the gap of 8 after the last paragraph and puts 10 above the buttons instead.
  const float by = y - 8 + 10;
  const float right = left + w - kPanelInset;
  float okRect[4] = {};
  float cancelRect[4] = {};
  // Three arrangements: cancel alone at the right, both side by side with cancel on the left, or
  // stacked at full width with cancel below. In a panel of 440 there are 392 for the buttons, so
  // widths of 120 and 80 need 208 and fit side by side.
  if (!ok) {
    const float x = std::max(left + kPanelInset, right - c);
    cancelRect[0] = x, cancelRect[1] = by, cancelRect[2] = right, cancelRect[3] = by + s0;
  } else if (o + 8 + c <= w - 2 * kPanelInset) {
    okRect[0] = right - o, okRect[1] = by, okRect[2] = right, okRect[3] = by + s0;
    cancelRect[0] = right - o - 8 - c, cancelRect[1] = by, cancelRect[2] = right - o - 8, cancelRect[3] = by + s0;
  } else {
    okRect[0] = left + kPanelInset, okRect[1] = by, okRect[2] = right, okRect[3] = by + s0;
    cancelRect[0] = left + kPanelInset, cancelRect[1] = by + s0 + 8, cancelRect[2] = right,
    cancelRect[3] = by + 2 * s0 + 8;
  }
  // The cancel button reaches the lowest edge in each arrangement, so its bottom decides the
  // panel's height.
  const float panelHeight = cancelRect[3] + kPanelInset;
  const float top = std::floor((height - panelHeight) / 2);
  // Starts after the panel, whose edges are set separately below. The items moved are lines of
  // text, placed by y0 alone.
  for (size_t k = panel + 1; k < items.size(); ++k) items[k].y0 += top;
  items[panel].y0 = top;
  items[panel].y1 = top + panelHeight;

  const int32_t dialogTarget = add(kRoleDialog, kActNone, 0, name, title.c_str(), left, top, left + w,
                                   top + panelHeight, 0, kTargetModal, kZoneConfirm, false);
  // The dialog's value is the title followed by the full texts, so it can be read as one piece,
  // independent of how the lines were wrapped.
  targets.setValue(dialogTarget, accessible.c_str());
  if (ok) {
    const std::string okName = cut(kLongNameBytes, std::string(name) + ".ok");
    const int32_t t = add(kRoleButton, kActConfirmOk, 0, okName.c_str(), ok, okRect[0], okRect[1] + top, okRect[2],
                          okRect[3] + top, kActionPress, okState, kZoneConfirm, false);
    // Makes the button a child of the dialog's target, which therefore has to be added first.
    targets.targets[t].parent = dialogTarget;
  }
  const std::string cancelName = cut(kLongNameBytes, std::string(name) + ".cancel");
  const int32_t t = add(kRoleButton, kActCancelConfirm, 0, cancelName.c_str(), cancel.c_str(), cancelRect[0],
                        cancelRect[1] + top, cancelRect[2], cancelRect[3] + top, kActionPress, 0, kZoneConfirm, false);
  // The cancel button is added in each arrangement, so the modal panel can be left even when there
  // is nothing to confirm.
  targets.targets[t].parent = dialogTarget;
}

}  // namespace tvu::prefs
