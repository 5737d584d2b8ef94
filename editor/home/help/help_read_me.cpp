// The project's read-me: which file suits the interface language, and showing
// it in a help view with the pictures it names taken from the project.
#include <algorithm>

#include "editor/base/l10n.h"
#include "editor/home/help/help_view.h"
#include "editor/home/library/help_front_matter.h"
#include "editor/project/game_session.h"

namespace tvu::help {
namespace {

// Turns a project's stored files into a read-me page. readMeName tries the names from
// readMeCandidates in order, and findProjectFile compares each with the session's file names,
// ignoring ASCII case, and returns the stored spelling. HelpView::showReadMe parses the text into
// readMe, copies its pictures into readMePictures, then moves the view there.
L10nLiteral readMeTitle = l10nLiteral("Read Me");

// Anchors never hold control bytes, so this names none and the layout scrolls to the top.
constexpr std::string_view kTopOfReadMe = "\x01top";

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return lower(x) == lower(y);
         });
}

}  // namespace

std::vector<std::string> readMeCandidates(const char* locale) {
  const std::string_view code = locale ? std::string_view(locale) : std::string_view();
  std::vector<std::string> names;
  // A locale "de" gives README.de.md, then README.md; "en", an empty code or null gives README.md
  // alone.
  if (!code.empty() && code != "en") names.push_back("README." + std::string(code) + ".md");
  names.emplace_back("README.md");
  return names;
}

std::string findProjectFile(game::Session* game, std::string_view wanted) {
  if (game == nullptr) return {};
  for (const std::string& name : game->fileNames()) {
    if (sameNoCase(name, wanted)) return name;
  }
  return {};
}

std::string readMeName(game::Session* game, const char* locale) {
  for (const std::string& candidate : readMeCandidates(locale)) {
    std::string found = findProjectFile(game, candidate);
    if (!found.empty()) return found;
  }
  return {};
}

void HelpView::showReadMe(std::string_view text, game::Session* game) {
  readMe = Page{};
  readMe.slug = "readme";
  readMe.locale = l10nLocaleCode();
  std::string_view body;
  readMe.title = frontMatter(text, "title", &body);
  readMe.doc = parse(body);
  // The front matter's title wins, then the first heading's plain text, then the localized
  // default.
  if (readMe.title.empty()) {
    const auto heading = std::find_if(readMe.doc.blocks.begin(), readMe.doc.blocks.end(),
                                      [](const Block& b) { return b.kind == BlockKind::Heading; });
    if (heading != readMe.doc.blocks.end()) readMe.title = plainText(heading->runs);
  }
  if (readMe.title.empty()) readMe.title = readMeTitle.text();

  readMePictures.clear();
  if (game != nullptr) {
    for (const Block& block : readMe.doc.blocks) {
      if (block.kind != BlockKind::Image || block.src.empty()) continue;
      // Leading dots and slashes all go, so "./art/a.png" and "../art/a.png" both look up
      // "art/a.png".
      std::string_view path = block.src;
      while (!path.empty() && (path.front() == '.' || path.front() == '/')) path.remove_prefix(1);
      const std::string stored = findProjectFile(game, path);
      if (stored.empty()) continue;
      // The key is the stripped path as the read-me spells it, which may differ in case from the
      // stored name.
      if (const std::vector<uint8_t>* bytes = game->file(stored)) readMePictures.insert_or_assign(std::string(path), *bytes);
    }
  }
  contentCounter += 1;
  // A read-me already on show is replaced without a history entry. Otherwise open() records the
  // place being left, and it stays put if the read-me has no blocks.
  if (mode == Mode::ReadMe) {
    scrollTarget = std::string(kTopOfReadMe);
    restoreScroll = false;
    markLayout();
  } else {
    open("readme:");
  }
}

}  // namespace tvu::help
