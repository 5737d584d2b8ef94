// The settings view's services as this build answers them, and the record the
// owners of the real ones register into.
#include "editor/prefs/view/settings_services.h"

#include <cmath>
#include <cstring>

#include "editor/kit/kit_buttons.h"
#include "editor/base/l10n.h"

namespace tvu::prefs {
namespace {

// The stand-in slider: a thin track, its filled part and a round knob.
constexpr float kTrackHeight = 4;
// Knob diameters; standInSlider picks one by the painter's density.
constexpr float kKnobRegular = 16;
constexpr float kKnobTouch = 26;
// The account age where no country tells another.
constexpr uint32_t kDefaultAccountAge = 13;

L10nLiteral anAiApp = l10nLiteral("An AI app");

// Leaves the string untouched, so a caller must hand in an empty one to read "no keys", as
// infoValue does.
void noCommandKeys(const char*, uint32_t, std::string*) {}

// Draws from back to front: the track, its filled part, the knob's shadow, the knob, its outline,
// and the focus ring round the whole rectangle. The unnamed bool is not used.
void standInSlider(const kit::Painter& p, float x0, float y0, float x1, float y1, float fraction, bool,
                   const kit::State& state) {
  const Theme& theme = *p.theme;
  const float knob = p.density == kit::Density::Touch ? kKnobTouch : kKnobRegular;
  // A fraction that is not finite counts as 0, and others are held to 0 to 1, so the knob can't
  // leave the track.
  const float f = std::isfinite(fraction) ? std::fmin(1.0f, std::fmax(0.0f, fraction)) : 0.0f;
  const float cy = (y0 + y1) / 2;
  // The knob's centre runs half a knob inside each end, so the knob stays within the rectangle.
  // From 0 to 116 with a knob of 16 it runs from 8 to 108, and a fraction of 0.25 puts it at 33.
  const float left = x0 + knob / 2;
  // In a rectangle narrower than the knob, the right end would fall before the left; the track
  // then shrinks to a point.
  const float right = std::fmax(left, x1 - knob / 2);
  const float at = left + (right - left) * f;
  p.buffer->rect(left, cy - kTrackHeight / 2, right, cy + kTrackHeight / 2, kTrackHeight / 2,
                 kit::faded(theme.fill, state));
  p.buffer->rect(left, cy - kTrackHeight / 2, at, cy + kTrackHeight / 2, kTrackHeight / 2,
                 kit::faded(theme.accent, state));
  kit::floatingShadow(p, at - knob / 2, cy - knob / 2, at + knob / 2, cy + knob / 2, knob / 2);
  const uint32_t face = state.pressed ? theme.fillPressed : state.hovered ? theme.fillHover : theme.raised;
  p.buffer->rect(at - knob / 2, cy - knob / 2, at + knob / 2, cy + knob / 2, knob / 2, kit::faded(face, state));
  p.buffer->stroke(at - knob / 2, cy - knob / 2, at + knob / 2, cy + knob / 2, knob / 2, theme.hairline);
  if (state.focused) kit::focusRing(p, x0, y0, x1, y1, (y1 - y0) / 2);
}

// Turns the name a client gives itself into the one shown. A null or empty name gets the localised
// general words, and names not listed here are shown unchanged.
std::string clientApp(const char* name) {
  if (!name || !*name) return anAiApp.text();
  if (std::strcmp(name, "claude-ai") == 0) return "Claude Desktop";
  if (std::strcmp(name, "claude-code") == 0) return "Claude Code";
  return name;
}

bool no() { return false; }
uint32_t zero() { return 0; }
void nothing() {}
const char* empty() { return ""; }
// Returns a reference, so the state is a static that lasts as long as the program; noPages does
// the same.
const AccountState& noAccount() {
  static const AccountState state;
  return state;
}
const std::vector<PublishedPage>& noPages() {
  static const std::vector<PublishedPage> pages;
  return pages;
}
uint32_t defaultAge() { return kDefaultAccountAge; }
std::string noWords(const char*) { return {}; }
std::string noPageWords(const PublishedPage&) { return {}; }

// The one record behind settingsServices. It starts with the defaults, so callers can use the
// services before anyone has registered.
SettingsServices current = defaultSettingsServices();

// Both arguments must have exactly the same type, which holds when the fallback is the same member
// of a default record. A member that is set is left alone.
template <typename F>
void fill(F& member, F fallback) {
  if (!member) member = fallback;
}

}  // namespace

// Builds a new record in which each service does nothing or gives a neutral answer, so the view
// can call it without testing for null. A member added to the record needs a default here and a
// fill line in setSettingsServices.
SettingsServices defaultSettingsServices() {
  SettingsServices s{};
  s.commandKeys = noCommandKeys;
  s.drawSlider = standInSlider;
  s.clientApp = clientApp;
  s.accountBuilt = no;
  // Zero matches the generations a new view starts with, so accountMoved stays false while these
  // defaults are in place.
  s.accountGeneration = zero;
  s.accountView = zero;
  s.accountState = noAccount;
  s.accountError = empty;
  s.askDevices = nothing;
  s.signOut = nothing;
  s.signOutDevice = [](const char*) {};
  s.setNews = [](bool) {};
  s.deleteAccount = nothing;
  s.keepAccount = nothing;
  s.downloadData = nothing;
  s.accountAge = defaultAge;
  s.younger = no;
  s.signInErrorWords = [](const char*, bool) { return std::string(); };
  s.publishBuilt = no;
  s.publishGeneration = zero;
  s.pages = noPages;
  s.listed = no;
  s.refresh = nothing;
  s.publishError = empty;
  s.busy = no;
  // These three answer false, as nothing here carries out the request.
  s.edit = [](const char*, const char*) { return false; };
  s.withdraw = [](const char*) { return false; };
  s.review = [](const char*) { return false; };
  // Shows the page's own state unchanged.
  s.pageShown = [](const PublishedPage& page) { return page.state; };
  s.publishErrorWords = noWords;
  s.reasonWords = noWords;
  // A null address becomes an empty string, because a std::string can't be built from null.
  s.shownAddress = [](const char* address) { return std::string(address ? address : ""); };
  s.reviewSaid = noPageWords;
  s.reviewFailedWords = noPageWords;
  s.reviewButton = noPageWords;
  s.dayOf = noWords;
  return s;
}

// Replaces the whole record instead of merging it: a member left null goes back to its default,
// even if an earlier call had set it. An owner of a few services should therefore start from a
// copy of settingsServices().
void setSettingsServices(const SettingsServices& services) {
  const SettingsServices d = defaultSettingsServices();
  SettingsServices s = services;
  fill(s.commandKeys, d.commandKeys);
  fill(s.drawSlider, d.drawSlider);
  fill(s.clientApp, d.clientApp);
  fill(s.accountBuilt, d.accountBuilt);
  fill(s.accountGeneration, d.accountGeneration);
  fill(s.accountView, d.accountView);
  fill(s.accountState, d.accountState);
  fill(s.accountError, d.accountError);
  fill(s.askDevices, d.askDevices);
  fill(s.signOut, d.signOut);
  fill(s.signOutDevice, d.signOutDevice);
  fill(s.setNews, d.setNews);
  fill(s.deleteAccount, d.deleteAccount);
  fill(s.keepAccount, d.keepAccount);
  fill(s.downloadData, d.downloadData);
  fill(s.accountAge, d.accountAge);
  fill(s.younger, d.younger);
  fill(s.signInErrorWords, d.signInErrorWords);
  fill(s.publishBuilt, d.publishBuilt);
  fill(s.publishGeneration, d.publishGeneration);
  fill(s.pages, d.pages);
  fill(s.listed, d.listed);
  fill(s.refresh, d.refresh);
  fill(s.publishError, d.publishError);
  fill(s.busy, d.busy);
  fill(s.edit, d.edit);
  fill(s.withdraw, d.withdraw);
  fill(s.review, d.review);
  fill(s.pageShown, d.pageShown);
  fill(s.publishErrorWords, d.publishErrorWords);
  fill(s.reasonWords, d.reasonWords);
  fill(s.shownAddress, d.shownAddress);
  fill(s.reviewSaid, d.reviewSaid);
  fill(s.reviewFailedWords, d.reviewFailedWords);
  fill(s.reviewButton, d.reviewButton);
  fill(s.dayOf, d.dayOf);
  // Assigned once every gap is filled, so `current` never holds a null taken from the caller. It
  // is a copy, so the caller's record need not outlive the call.
  current = s;
}

// The reference is to the shared record itself, so one that is held on to shows the services of
// any later setSettingsServices call.
const SettingsServices& settingsServices() { return current; }

}  // namespace tvu::prefs
