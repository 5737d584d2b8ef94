// The help view's places: opening targets, the back and forward history, the
// search field and the actions of its targets.
#include "editor/home/help/help_view.h"

#include "editor/base/l10n.h"

namespace tvu::help {
namespace {

// Moves the view between places and keeps the stacks that Back and Forward walk. Targets reach
// open() as strings, and setQuery turns typed text into a "search:" target. A move saves scrollY
// into the place being left, sets the new place and marks the layout; scrollTarget or
// restoreOffset holds the scroll position wanted there. The live offset is scrollY, so scroll must
// be refreshed from it before a place is saved.
L10nLiteral helpName = l10nLiteral("Help");

constexpr std::string_view kReadMeTarget = "readme:";
constexpr std::string_view kSearchPrefix = "search:";
constexpr uint32_t kOpenOutside = 5;

bool outsideAddress(std::string_view target) {
  return target.starts_with("http://") || target.starts_with("https://") || target.starts_with("mailto:");
}

}  // namespace

HelpView::HelpView() = default;

HelpView::Place HelpView::place() const { return Place{mode, page, anchor, query, scroll}; }

void HelpView::setPlace(const Place& p) {
  mode = p.mode;
  page = p.page;
  anchor = p.anchor;
  query = p.query;
  scroll = p.scroll;
}

const char* HelpView::accessName() const { return helpName.text(); }

bool HelpView::wantsFrame() { return library().generation() != layoutGeneration; }

const TVUPixels* HelpView::pixels(uint32_t id) {
  for (const Picture& picture : pictures) {
    if (picture.pixels.id == id) return &picture.pixels;
  }
  return nullptr;
}

// Writes the place as a target open() can read back: page "intro" with anchor "setup" gives
// "intro#setup", and the contents give an empty string.
std::string HelpView::current() const {
  switch (mode) {
    case Mode::ReadMe: return std::string(kReadMeTarget);
    case Mode::Search: return std::string(kSearchPrefix) + query;
    case Mode::Page: return anchor.empty() ? page : page + "#" + anchor;
    case Mode::Contents: break;
  }
  return {};
}

void HelpView::open(std::string_view target) {
  if (outsideAddress(target)) {
    const std::string name(target);
    requestOpen(kOpenOutside, name.c_str(), "");
    return;
  }
  Place next;
  if (target == kReadMeTarget) {
    if (readMe.doc.blocks.empty()) return;
    next.mode = Mode::ReadMe;
  } else if (target.starts_with(kSearchPrefix)) {
    next.query = std::string(target.substr(kSearchPrefix.size()));
    next.mode = next.query.empty() ? Mode::Contents : Mode::Search;
  } else if (target.empty() || target == "contents") {
    next.mode = Mode::Contents;
  } else {
    next.mode = Mode::Page;
    // "intro#setup" splits into page "intro" and anchor "setup". Without a '#', substr takes the
    // whole target; "#setup" alone leaves the page empty, so the current page is kept.
    const size_t hash = target.find('#');
    next.page = std::string(target.substr(0, hash));
    if (hash != std::string_view::npos) next.anchor = std::string(target.substr(hash + 1));
    if (next.page.empty()) next.page = page;
    if (hiddenSlug(next.page)) return;
  }
  const std::string& wanted = next.anchor.empty() ? std::string("top") : next.anchor;
  // The anchor is not compared, so a jump within the same page only scrolls and leaves both
  // history stacks alone.
  if (next.mode == mode && next.page == page && next.query == query) {
    anchor = next.anchor;
    scrollTarget = wanted;
    markLayout();
    return;
  }
  if (next.mode == Mode::Search) {
    scroll = scrollY;
    // Only the step into search is recorded. Typing "a" and then "ab" changes the query in place
    // and leaves one history entry, not two.
    if (mode != Mode::Search) back.push_back(place());
  } else {
    closeBar();
    scroll = scrollY;
    back.push_back(place());
  }
  forward.clear();
  next.scroll = 0;
  scrollTarget = wanted;
  setPlace(next);
  restoreScroll = false;
  markLayout();
}

bool HelpView::go(int direction) {
  std::vector<Place>& from = direction < 0 ? back : forward;
  std::vector<Place>& to = direction < 0 ? forward : back;
  if (from.empty()) return false;
  scroll = scrollY;
  // The place being left goes onto the opposite stack with its scroll offset, so a step the other
  // way returns to it.
  to.push_back(place());
  const Place next = std::move(from.back());
  from.pop_back();
  setPlace(next);
  restoreScroll = true;
  restoreOffset = next.scroll;
  scrollTarget.clear();
  markLayout();
  return true;
}

void HelpView::setQuery(std::string_view text) {
  while (text.ends_with(' ')) text.remove_suffix(1);
  // Trailing spaces are already gone, so a query of spaces alone counts as cleared.
  if (!text.empty()) {
    if (mode != Mode::Search) {
      beforeSearch = place();
      beforeSearch.scroll = scrollY;
    }
    open(std::string(kSearchPrefix) + std::string(text));
    return;
  }
  if (mode != Mode::Search) return;
  setPlace(beforeSearch);
  restoreScroll = true;
  restoreOffset = beforeSearch.scroll;
  // When typing began the search, the top of back is the place open() pushed on the way in, the
  // same one just restored. Removing it keeps Back from leading to where the view already is.
  if (!back.empty()) back.pop_back();
  markLayout();
}

void HelpView::closeBar() {
  if (!barOpen) return;
  barOpen = false;
  if (editing) {
    editing = false;
    fieldSerial = 0;
  }
  markLayout();
}

void HelpView::fieldTyped(const char* text, uint32_t length) {
  if (!editing) return;
  setQuery(text ? std::string_view(text, length) : std::string_view());
}

void HelpView::fieldEnded(const char* text, uint32_t how) {
  // Cleared first, so closeBar() sees the field as already ended and leaves fieldSerial alone.
  editing = false;
  const std::string_view typed = text ? std::string_view(text) : std::string_view();
  if (how == kFieldReturn) {
    setQuery(typed);
    closeBar();
  } else if (how == kFieldLeft) {
    setQuery(typed);
  } else {
    // The final text is not applied here, but edits already reported through fieldTyped() stay in
    // the query.
    closeBar();
  }
  markLayout();
}

bool HelpView::activate(const Target& target, uint32_t) {
  switch (target.data[0]) {
    case Back: return go(-1);
    case Forward: return go(1);
    case Contents: open(""); return true;
    case Search: {
      float rect[4];
      if (compact && !barOpen) {
        barOpen = true;
        float cancel[4];
        // The bar has only just opened and is not laid out yet, so the field's rectangle is
        // computed here instead of being read from a target.
        openBarRects(measurer(), rect, cancel);
      } else {
        const Rect r = targets.viewRect(target, scrollY);
        rect[0] = r.x0;
        rect[1] = r.y0;
        rect[2] = r.x1;
        rect[3] = r.y1;
      }
      editing = true;
      requestField(rect, mode == Mode::Search ? query.c_str() : "", searchHelp.text(), 0, false);
      markLayout();
      return true;
    }
    case ClearSearch: setQuery(""); return true;
    case Link:
      if (target.data[1] < links.size()) {
        const std::string link = links[target.data[1]];  // opening lays out again
        open(link);
      }
      return true;
    case Cancel: closeBar(); return true;
    default: return false;
  }
}

}  // namespace tvu::help
