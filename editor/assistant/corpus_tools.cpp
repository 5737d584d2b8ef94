// The docs tools: the fixed rules page, search over the reference, the manual
// and the snippets, one help page read as Markdown, and one snippet or the
// list of them. They read the help library in its state at the call and never
// touch the project.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "editor/assistant/arguments.h"
#include "editor/assistant/file_facts.h"
#include "editor/assistant/json_text.h"
#include "editor/assistant/server.h"
#include "editor/assistant/snippet_views.h"
#include "editor/home/library/help_fold.h"
#include "editor/home/library/help_library.h"

namespace tvu::mcp {
namespace {

// The page is one raw string literal delimited by the word rules, so the quotes, backticks and
// parentheses inside need no escapes. An edit must keep the closing delimiter out of the text,
// since the literal would end there.
constexpr std::string_view kRules =
    R"rules(Tavlo Script is Python without classes, exceptions (try/except/raise), generators, `with`, `*args`/`**kwargs` or `nonlocal`, and with no imports to write: every name of the engine (world, Entity, Sprite, GridBody, GridMap, input, draw, time, storage, sound, music, camera...) is already there, and another file of the project is used by its name (`enemy.update()` for enemy.py). The engine runs at a fixed 30 frames a second. It calls main.py's start() once, then each frame: input is read, main.py's update() runs, the collision step moves grid bodies and calls main.py's on_hit_tile(entity, tile) and on_hit_body(entity, other) when it defines them, then the frame is drawn. Another script's start() or update() runs only when main.py calls it; the mechanics a project lists (settings.tavloproj's "mechanics") have their hooks called by the engine around main's. Module bodies run in file-name order, so a module's top level may only read a module whose name sorts before its own; inside a def every module is there. A game is entities with components: world.spawn(name=..., x=..., y=..., sprite=Sprite(...), body=GridBody(...)) makes one; built-in components are set as properties (e.x, e.sprite, e.body); your own components are dicts (`e.health = {"value": 3}`, then `e.health.value -= 1`) or markers (`e.enemy = True`); world.all("health", "enemy") finds the entities that have them, e.has("body") tests one by name. An entity's state lives in its components: queries find it, and Play Again clears it with the world. draw (draw.circle, draw.rect, draw.line...) is for per-frame pictures derived from that state, called from update() each frame: trails, overlays, HUD bars; the debugger keeps and replays what each frame drew. A thing that is a game object is an entity (a Shape component, a Sprite), not a draw call. Positions are pixels; a sprite is drawn from its top-left unless its pivot says otherwise. A setting the person tunes is `SPEED: tune(1, 6) = 2` at a module's top level. When unsure of a name, search the reference: the check refuses names the engine doesn't have. Check what people see by looking: a run's `capture` (or capture_frame) gives the frame as the Preview draws it; a number in the world is not a picture. The debugger keeps the last 300 frames of the person's game and of your runs: read_world goes to a frame and steps from it, world_history follows a field, compare sets the same frame of two runs side by side (runs are deterministic: the same inputs give the same frames).)rules";

// The help search is asked for this many hits, of which at most kMaxDocHits are
// given; at most kMaxSnippetHits snippets follow them.
constexpr size_t kAskedHits = 40;
// This cap counts rows after the filter on kind, while kAskedHits counts hits before it. Asking
// for 40 leaves room for hits of the other kind to be dropped, though a filtered search can still
// end below 20.
constexpr size_t kMaxDocHits = 20;
constexpr size_t kMaxSnippetHits = 10;
// A word found in a snippet's id, title or description outweighs one found only in its source or
// explanation, so snippets about a subject rank above those that merely use it.
constexpr int kHeadScore = 3;
constexpr int kBodyScore = 1;

// A missing argument and an empty one both come back as an empty string, so callers need only test
// empty().
std::string textArgument(const JsonValue* arguments, const char* name) {
  return std::string(textValue(arguments, name).value_or(std::string_view()));
}

// The words of a folded query, cut at spaces; empty pieces dropped, repeats kept.
std::vector<std::string> wordsOf(std::string_view folded) {
  std::vector<std::string> words;
  size_t start = 0;
  // The bound includes size() itself, where find and substr are still valid and give an empty
  // piece. With two spaces between "tile" and "map", the pieces are 0 to 4, an empty one at 5, and
  // 6 to 9; start then becomes 10 and the loop ends.
  while (start <= folded.size()) {
    size_t end = folded.find(' ', start);
    if (end == std::string_view::npos) end = folded.size();
    if (end > start) words.emplace_back(folded.substr(start, end - start));
    start = end + 1;
  }
  return words;
}

// A page's Markdown without its front matter; the whole text when the front
// matter is never closed.
std::string withoutFrontMatter(const std::string& text) {
  if (!text.starts_with("---\n")) return text;
  // The search starts at the newline that ends the opening line, so front matter with nothing in
  // it, where the closing dashes follow at once, is still found closed.
  const size_t closing = text.find("\n---", 3);
  if (closing == std::string::npos) return text;
  // Searching from closing + 1 steps over the newline before the dashes and finds the one that
  // ends the closing line. For "---\ntitle: A\n---\nBody", closing is 12, lineEnd is 16 and the
  // result starts at 17 with "Body". When the closing line is the last and has no newline, nothing
  // follows it and the page is empty.
  const size_t lineEnd = text.find('\n', closing + 1);
  return lineEnd == std::string::npos ? std::string() : text.substr(lineEnd + 1);
}

}  // namespace

// Each tool's branch returns its own answer, and whatever matches no earlier name falls through to
// the snippet code at the end. Refusals hand error on to refused; the other paths don't touch it.
std::string Server::corpus(std::string_view tool, const JsonValue* arguments, bool& error) {
  help::Library& library = help::library();
  const std::string locale = library.locale();
  // The pages a snippet shows are taken from the links in its explanation, in the locale read at
  // the start of the call. The lambda holds that local string by reference, so it must not outlive
  // this call.
  const auto shows = [&locale](const Snippet& snippet) {
    return linkedPages(snippetExplanation(snippet, locale));
  };

  if (tool == "rules") {
    std::string answer = "{";
    addText(answer, "rules", kRules);
    return closeObject(answer);
  }

  if (tool == "search") {
    const std::string query = textArgument(arguments, "query");
    const std::string kind = textArgument(arguments, "kind");
    const std::string subject = textArgument(arguments, "subject");
    // Only a query with no bytes is refused here. One made of spaces alone passes and is caught by
    // the test for no words in the snippet part.
    if (query.empty()) {
      return refused(error, "query: the words to look for", "search {\"query\":\"tilemap collision\"}");
    }
    std::vector<std::string> results;
    // An empty kind searches everything. A kind that is none of the three names enters neither
    // block, so the answer is an empty result list and not a refusal.
    if (kind.empty() || kind == "manual" || kind == "reference") {
      for (const help::SearchHit& hit : library.search(query, kAskedHits)) {
        // The slug's prefix alone decides the kind: a page outside "reference/" counts as manual.
        const bool reference = hit.slug.starts_with("reference/");
        // The filter comes before the cap, so hits of the unwanted kind don't use up any of the 20
        // places. The order in which the library returned the hits is kept.
        if ((kind == "manual" && reference) || (kind == "reference" && !reference)) continue;
        if (results.size() >= kMaxDocHits) break;
        std::string row = "{";
        addText(row, "kind", reference ? "reference" : "manual");
        addText(row, "slug", hit.slug);
        addText(row, "title", hit.title);
        addText(row, "line", hit.snippet);
        results.push_back(closeObject(row));
      }
    }
    if (kind.empty() || kind == "snippet") {
      // The query is folded in the same way as the snippet texts below, since the comparison is a
      // plain substring search that would otherwise miss words differing only in what folding
      // evens out.
      const std::vector<std::string> words = wordsOf(help::fold(query));
      struct Scored {
        const Snippet* snippet;
        int score;
      };
      std::vector<Scored> matches;
      for (const Snippet& snippet : snippets) {
        // With no words the inner loop would find nothing missing, and each snippet would match
        // with a score of 0.
        if (words.empty()) break;
        // The subject narrows snippets only; the help pages found above are not filtered by it.
        if (!subject.empty() && snippet.category != subject) continue;
        const std::string head = help::fold(snippet.id + " " + snippet.title + " " + snippet.description);
        const std::string body = help::fold(snippetSource(snippet) + " " + snippetExplanation(snippet, locale));
        int score = 0;
        bool every = true;
        // Each word must occur somewhere, or the snippet is dropped. A word counts once, in the
        // head if it is there, else in the body. For "tilemap collision", a snippet with the first
        // word in its title and the second only in its source scores 3 + 1 = 4, and one with both
        // in its head scores 6. Matching is by substring, so "tile" also finds "tilemap".
        for (const std::string& word : words) {
          if (head.find(word) != std::string::npos) {
            score += kHeadScore;
          } else if (body.find(word) != std::string::npos) {
            score += kBodyScore;
          } else {
            every = false;
            break;
          }
        }
        // The match keeps a pointer into snippets, which stays valid because the list isn't
        // changed before the rows are built.
        if (every) matches.push_back(Scored{&snippet, score});
      }
      // A stable sort leaves snippets with equal scores in their listed order, so the same query
      // gives the same ranking each time the list is the same.
      std::stable_sort(matches.begin(), matches.end(),
                       [](const Scored& a, const Scored& b) { return a.score > b.score; });
      // The cut must follow the sort, or the best matches could be among those dropped. It also
      // means linked pages are worked out for ten snippets at most.
      if (matches.size() > kMaxSnippetHits) matches.resize(kMaxSnippetHits);
      for (const Scored& match : matches) {
        const Snippet& snippet = *match.snippet;
        std::string row = "{";
        addText(row, "kind", "snippet");
        addText(row, "id", snippet.id);
        addText(row, "title", snippet.title);
        addText(row, "line", snippet.description);
        addText(row, "subject", snippet.category);
        addRaw(row, "shows", arrayJson(stringsJson(shows(snippet))));
        results.push_back(closeObject(row));
      }
    }
    std::string answer = "{";
    addRaw(answer, "results", arrayJson(results));
    return closeObject(answer);
  }

  if (tool == "read_doc") {
    std::string slug = textArgument(arguments, "slug");
    // Links copied from a page are accepted too: "/reference/tavlo/world/spawn#use" becomes
    // "reference/tavlo/world/spawn". Without a "#", find gives npos and substr keeps the whole
    // slug.
    if (slug.starts_with('/')) slug.erase(0, 1);
    slug = slug.substr(0, slug.find('#'));
    // A hidden page gets the same refusal as one that doesn't exist.
    const help::Page* page = help::hiddenSlug(slug) ? nullptr : library.page(slug);
    if (!page) {
      return refused(error, "no page " + slug, "search gives the slugs (\"reference/tavlo/world/spawn\")");
    }
    // The path uses the locale of the page that was found, which the answer also reports as its
    // language, and not the library's current one. A slug may stand for a file of its own or for a
    // folder's index.md, so the second path is tried when the first has no file.
    const std::string* bytes = library.file(page->locale + "/" + slug + ".md");
    if (!bytes) bytes = library.file(page->locale + "/" + slug + "/index.md");
    std::vector<std::string> showing;
    // Snippets link to pages and not the other way round, so the ones that show this page are
    // found by going through them all. The comparison is exact, which is why the slug had to be
    // trimmed first.
    for (const Snippet& snippet : snippets) {
      const std::vector<std::string> pages = shows(snippet);
      if (std::find(pages.begin(), pages.end(), slug) != pages.end()) showing.push_back(snippet.id);
    }
    std::string answer = "{";
    addText(answer, "slug", slug);
    addText(answer, "title", page->title);
    addText(answer, "language", page->locale);
    // A page known to the library but without a Markdown file still answers, with its title and an
    // empty text.
    addText(answer, "text", bytes ? withoutFrontMatter(*bytes) : std::string());
    addRaw(answer, "snippets", arrayJson(stringsJson(showing)));
    return closeObject(answer);
  }

  // snippet, and any name the dispatcher did not route elsewhere.
  const std::string id = textArgument(arguments, "id");
  const std::string subject = textArgument(arguments, "subject");
  // An id takes precedence: when one is given, the subject is ignored.
  if (!id.empty()) {
    for (const Snippet& snippet : snippets) {
      if (snippet.id != id) continue;
      std::string answer = "{";
      addText(answer, "id", snippet.id);
      addText(answer, "title", snippet.title);
      addText(answer, "line", snippet.description);
      addText(answer, "subject", snippet.category);
      addText(answer, "source", snippetSource(snippet));
      addText(answer, "explanation", snippetExplanation(snippet, locale));
      addRaw(answer, "assets", arrayJson(stringsJson(snippetAssets(snippet))));
      addRaw(answer, "shows", arrayJson(stringsJson(shows(snippet))));
      return closeObject(answer);
    }
    return refused(error, "no snippet " + id, "snippet {} lists them");
  }
  // The list carries only what is needed to choose a snippet. Source, explanation and assets come
  // from a second call with the id.
  std::vector<std::string> rows;
  for (const Snippet& snippet : snippets) {
    if (!subject.empty() && snippet.category != subject) continue;
    std::string row = "{";
    addText(row, "id", snippet.id);
    addText(row, "title", snippet.title);
    addText(row, "line", snippet.description);
    addText(row, "subject", snippet.category);
    rows.push_back(closeObject(row));
  }
  std::string answer = "{";
  // The count is taken after the subject filter, so it equals the number of rows given.
  addNumber(answer, "count", static_cast<double>(rows.size()));
  addRaw(answer, "snippets", arrayJson(rows));
  return closeObject(answer);
}

}  // namespace tvu::mcp
