// The hint cards' state and words: showing and closing a card, the teaching
// sequence that follows the first run (hint 1, then hint 3 once a script
// changed), the titles and texts of the four kinds, and the lit HERO line.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "editor/chrome/chrome.h"
#include "editor/project/game_handle.h"
#include "editor/window/pane_kinds.h"
#include "editor/kit/kit_text_fit.h"
#include "editor/kit/kit_words.h"
#include "editor/base/l10n.h"
#include "editor/base/text_hash.h"
#include "editor/project/version_stamp.h"
#include "script/values/utf8_form.h"

namespace tvu {
namespace {

// One card is shown at a time, named by hintKind, with 0 for none; the title, message and button
// label are worked out from it on demand. showHint(1) records a key of the scripts, and runHint
// compares against it later to decide when card 3 is due. hintDone is the common way out: it
// clears the card and queues an action carrying the kind that was shown. Card 3 also lights a line
// in the main script's code view, so the paths that show or close it must keep that light in step.
constexpr uint32_t kHintKindMax = 4;
constexpr uint32_t kHintTitleBytes = 192;
constexpr uint32_t kHintTextBytes = 512;
// The title may take at most this many lines less one.
constexpr uint32_t kTitleLineLimit = 3;
constexpr float kTitleMaxWidth = 360;
constexpr float kHintTitleInset = 40;
constexpr size_t kPackageSuffixBytes = 6;  // ".tavlo"
constexpr const char* kRunPlaceholder = "{run}";
constexpr const char* kMainModule = "main";
constexpr uint32_t kCodeViewKind = 1;

const char* local(const char* english) { return l10nLookup(l10nHash(english), english); }

// The text is built in a buffer of the given capacity, so the capacity includes the closing zero.
std::string formatted(const char* format, const L10nArg* args, uint32_t count, uint32_t capacity) {
  std::vector<char> out(capacity);
  l10nFormat(out.data(), capacity, format, args, count);
  return out.data();
}

std::string withName(const char* format, const std::string& name) {
  const L10nArg arg{"name", 0, name.c_str(), 0};
  return formatted(format, &arg, 1, kHintTitleBytes);
}

// The name's characters (whole UTF-8 sequences as their lead bytes announce them).
std::vector<std::string> characters(const std::string& name) {
  std::vector<std::string> out;
  for (size_t i = 0; i < name.size();) {
    // The clamp keeps a sequence cut off at the end of the name inside the string: a lead byte
    // announcing three bytes with two left yields two. The loop relies on the announced length
    // being at least 1, or it would not advance.
    const size_t n = std::min(tavlo_script::utf8_lead_length(static_cast<unsigned char>(name[i])), name.size() - i);
    out.push_back(name.substr(i, n));
    i += n;
  }
  return out;
}

// The title fits when it wraps into fewer than three lines none wider than the limit.
bool titleFits(const kit::Painter& p, const std::string& title, float limit) {
  const kit::Type t = kit::type(kit::TypeRole::Title, p.density);
  uint32_t starts[kTitleLineLimit];
  uint32_t lengths[kTitleLineLimit];
  const uint32_t lines = kit::wrap(p, t, title.c_str(), limit, starts, lengths, kTitleLineLimit);
  // The wrap is given room for three lines, so reaching three means the title needs more than two.
  if (lines >= kTitleLineLimit) return false;
  // Widths are checked as well because a single long word may leave a line wider than the limit.
  for (uint32_t i = 0; i < lines; ++i) {
    if (p.measure(t, title.c_str() + starts[i], lengths[i]).width > limit) return false;
  }
  return true;
}

}  // namespace

std::string projectBaseName(const char* text) {
  std::string s = text ? text : "";
  // At least one character must stand before the suffix: "Maze.tavlo" becomes "Maze", while
  // ".tavlo" alone is kept whole.
  if (s.size() >= kPackageSuffixBytes + 1 && s.ends_with(".tavlo")) s.resize(s.size() - kPackageSuffixBytes);
  return s;
}

// Acts only on a code view that shows the main module. With `on` false, or with no matching line,
// it passes -1, which leaves no line lit.
void lightHeroLine(View& view, int32_t viewKind, uint32_t key, bool on) {
  if (viewKind != static_cast<int32_t>(kCodeViewKind) || key != fileKey(kMainModule)) return;
  int32_t lit = -1;
  if (on) {
    const std::string text = paneServices().text(view);
    int32_t line = 0;
    for (size_t start = 0; start <= text.size(); ++line) {
      if (text.compare(start, 5, "HERO ") == 0 || text.compare(start, 5, "HERO=") == 0) {
        lit = line;
        break;
      }
      const size_t end = text.find('\n', start);
      if (end == std::string::npos) break;
      start = end + 1;
    }
  }
  paneServices().setLitLine(view, lit);
}

void Chrome::markHint() {
  top->dirty = 1;
  markLayout();
}

// Kind 0 takes the card away without queuing an action, unlike hintDone. Kinds above 4 are
// ignored.
void Chrome::showHint(uint32_t kind) {
  if (kind > kHintKindMax) return;
  hintKind = kind;
  if (kind == 3) watchScripts = 0;
  if (kind == 1) {
    watchScripts = 1;
    // This is the baseline runHint compares with, so it must be taken when card 1 appears, before
    // the scripts are edited.
    shownScriptsKey = scriptsKey();
  }
  lightHintLine(kind == 3);
  markHint();
}

void Chrome::showConverted(uint32_t kind, const char* name, const char* from) {
  // Any kind other than 1 is treated as 2, the folder form.
  convertedKind = kind == 1 ? 1 : 2;
  const auto copy = [](char (&to)[kConvertedNameBytes], const char* text) {
    std::string s = text ? text : "";
    // Cut on a whole character.
    size_t n = std::min(s.size(), size_t{kConvertedNameBytes - 1});
    while (n > 0 && n < s.size() && (static_cast<unsigned char>(s[n]) & 0xC0) == 0x80) --n;
    // n is at most one less than the buffer, so the zero below fits. If the cut fell inside a
    // character, n has moved back to that character's lead byte, and the whole character is
    // dropped.
    std::memcpy(to, s.data(), n);
    to[n] = 0;
  };
  copy(convertedName, name);
  copy(convertedFrom, from);
  hintKind = 4;
  lightHintLine(false);
  markHint();
}

void Chrome::hintDone(uint32_t action) {
  if (hintKind == 0) return;
  const uint32_t shown = hintKind;
  // Cleared before the action is queued; the kind is kept in `shown` to travel with it.
  hintKind = 0;
  if (shown == 3) lightHintLine(false);
  queue(action, 0, static_cast<int32_t>(shown), nullptr, nullptr);
  markHint();
}

void Chrome::runHint() {
  // Closing card 1 leaves hintKind at 0, so the same call can go on to show card 3 if the scripts
  // have already changed.
  if (hintKind == 1) hintDone(kActionHintClosed);
  if (watchScripts != 1 || hintKind != 0) return;
  // Unchanged scripts leave watchScripts set, so a later call can still show card 3.
  if (scriptsKey() == shownScriptsKey) return;
  for (uint32_t i = 0; i < layout_.paneCount(); ++i) {
    if (layout_.paneAt(i)->kind == kPaneGuide) {
      // With a guide pane already open, the sequence ends without card 3, whose button would only
      // open that pane.
      watchScripts = 0;
      return;
    }
  }
  hintKind = 3;
  watchScripts = 0;
  lightHintLine(true);
  markHint();
}

uint64_t Chrome::scriptsKey() const {
  if (!game) return 0;
  game::Session& g = *sessionOf(game);
  uint64_t k = kFnvOffsetBasis;
  for (const std::string& name : g.fileNames()) {
    if (!name.ends_with(".py")) continue;
    const std::vector<uint8_t>& bytes = *g.file(name);
    // The name goes in with its closing zero and the contents with their length, so moving bytes
    // from one file to the next changes what is hashed. The length is written low byte first,
    // independent of the machine's byte order.
    hashBytes(&k, name.c_str(), name.size() + 1);
    const auto n = static_cast<uint32_t>(bytes.size());
    const uint8_t length[4] = {static_cast<uint8_t>(n), static_cast<uint8_t>(n >> 8), static_cast<uint8_t>(n >> 16),
                               static_cast<uint8_t>(n >> 24)};
    hashBytes(&k, length, sizeof length);
    hashBytes(&k, bytes.data(), bytes.size());
  }
  return k;
}

void Chrome::lightHintLine(bool on) {
  for (uint32_t i = 0; i < slots.count; ++i) {
    if (slots[i].view) lightHeroLine(*slots[i].view, slots[i].viewKind, slots[i].fileKey, on);
  }
  // Parked views are included so that a main script out of sight does not come back with an
  // outdated light.
  for (uint32_t i = 0; i < parked.count; ++i) lightHeroLine(*parked[i].view, parked[i].viewKind, parked[i].fileKey, on);
}

std::string Chrome::hintTitle(const kit::Painter* painter) const {
  switch (hintKind) {
    case 1: return local("This is your game");
    case 2: return local("Made with a newer Tavlo");
    case 3: return local("Twice as fast");
    case 4: break;
    default: return {};
  }
  const char* format = local(convertedKind == 2 ? "Now a folder: {name}" : "Now a .tavlo file: {name}");
  const std::string name = projectBaseName(convertedName);
  std::string title = withName(format, name);
  const std::vector<std::string> chars = characters(name);
  // Without a painter nothing can be measured, so the full title is returned. A name of one
  // character cannot be shortened.
  if (!painter || chars.size() < 2) return title;
  const float w = std::min(width - 24, kHintWidthMax);
  // At a window width of 320 the card is at most 296 wide, leaving at most 256 for the title.
  const float limit = std::min(kTitleMaxWidth, w) - kHintTitleInset;
  // The name loses characters from its middle, one more each round.
  for (size_t n = chars.size();; --n) {
    if (titleFits(*painter, title, limit)) return title;
    std::string shorter;
    const size_t head = n / 2;
    for (size_t i = 0; i < head; ++i) shorter += chars[i];
    shorter += "\u2026";
    // With ten characters, the first round keeps five at the head and four at the tail, and the
    // next keeps four and four. The last round leaves one character and the ellipsis, returned
    // without another fit test so that the loop ends.
    for (size_t i = chars.size() - (n - head - 1); i < chars.size(); ++i) shorter += chars[i];
    title = withName(format, shorter);
    if (n - 1 < 2) return title;
  }
}

std::string Chrome::hintMessage() const {
  switch (hintKind) {
    case 1: return local("Press {run}, then walk with the arrow keys or your finger. Change SPEED and run it again.");
    case 2: {
      const char* needs = game ? tvu_game_newer_tavlo(game) : nullptr;
      const L10nArg args[] = {
          {"name", 0, title, 0}, {"version", 0, needs ? needs : "", 0}, {"this", 0, stamp::kWrote, 0}};
      return formatted(local("\u201c{name}\u201d was made with Tavlo {version}, and this is Tavlo {this}. It opens and "
                             "runs, but what\u2019s new in {version} may not show or work until you update."),
                       args, 3, kHintTextBytes);
    }
    case 3:
      return local("You changed SPEED and the game changed with it. Next, the Guide: pick another hero with HERO, then "
                   "more.");
    case 4: break;
    default: return {};
  }
  std::string line;
  if (convertedKind == 2) {
    const L10nArg from{"from", 0, convertedFrom, 0};
    line = formatted(local("Tavlo writes your changes into its files as you work. {from} stays beside it, as it was."),
                     &from, 1, kHintTextBytes);
  } else {
    line = local("The folder stays beside it, as it was.");
  }
  const std::string wanted = projectBaseName(convertedFrom);
  if (wanted == projectBaseName(convertedName)) return line;
  // Converting "Maze.tavlo" to a folder named "Maze 2" reports that "Maze" was taken. In the other
  // direction the suffix is added, so "Maze.tavlo" is reported.
  const std::string taken = convertedKind == 2 ? wanted : wanted + ".tavlo";
  const L10nArg args[] = {{"taken", 0, taken.c_str(), 0}, {"made", 0, convertedName, 0}};
  return formatted(local("{taken} was already there, so this one is {made}."), args, 2, kHintTextBytes) + " " + line;
}

std::string Chrome::hintValue() const {
  std::string text = hintMessage();
  const std::string run = kit::runWord();
  const size_t n = std::strlen(kRunPlaceholder);
  // The search resumes after the inserted word, so a run word that itself contained the
  // placeholder could not loop forever.
  for (size_t at = text.find(kRunPlaceholder); at != std::string::npos;
       at = text.find(kRunPlaceholder, at + run.size())) {
    text.replace(at, n, run);
  }
  return text;
}

const char* Chrome::hintActionLabel() const {
  switch (hintKind) {
    case 2: return local("Update Tavlo");
    case 3: return local("Open Guide");
    case 4:
      if (platformKind == kPlatformIpad) return local("Show in Files");
      return local(platformKind == kPlatformWindows ? "Show in File Manager" : "Show in Finder");
    default: return nullptr;
  }
}

void Chrome::hintAction() {
  // The kind is copied first because hintDone resets hintKind. The card is closed, and its line
  // unlit, before the guide or the command runs.
  const uint32_t kind = hintKind;
  if (kind == 4) {
    hintDone(kActionHintClosed);
    perform("file.show-in-finder");
  } else if (kind == 3) {
    hintDone(kActionHintClosed);
    showGuide(2);
  } else {
    hintDone(kActionHintPressed);
  }
}

}  // namespace tvu
