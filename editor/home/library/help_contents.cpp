// The contents built from "help-toc.json": the guide sections, then the
// reference sections whose items may have children.
#include "editor/base/arena.h"
#include "editor/base/json_tree.h"
#include "editor/base/l10n.h"
#include "editor/home/library/help_library.h"

namespace tvu::help {
namespace {

// Turns the contents file into sections of entries that point at pages the library can find. toc()
// rebuilds the list when the generation has moved, checking each slug with pageTitle(), which
// reads front matter but parses no page. Entries without a page are left out, and so are sections
// that end up empty. pages() flattens the same list, keeping its order.
constexpr const char* kContentsFile = "help-toc.json";
// The block size of the arena the contents file is read into.
constexpr uint32_t kContentsArenaBytes = 64 * 1024;

// tavlo-texts: every text (the help's section titles, through a variable)
constexpr std::string_view kKnownSections[] = {"Getting Started", "Game Engine",   "Graphics & Interaction",
                                               "Media & Output",  "Tavlo Modules", "Tavlo Types"};

// A missing key or a value of another type reads as empty. The text is copied, so the result
// outlives the arena.
std::string textOf(const JsonValue* object, const char* key) {
  const JsonValue* value = object ? object->get(key) : nullptr;
  return value && value->type == JsonType::String ? std::string(value->text) : std::string();
}

const JsonValue* arrayOf(const JsonValue* object, const char* key) {
  const JsonValue* value = object ? object->get(key) : nullptr;
  return value && value->type == JsonType::Array ? value : nullptr;
}

}  // namespace

std::string sectionTitle(std::string_view title, const std::string& locale) {
  // A title outside the table comes back as written, in every locale.
  for (const std::string_view known : kKnownSections) {
    if (title == known) {
      const std::string english(title);
      // tavlo-texts: from kKnownSections, marked above
      return l10nTextIn(locale.c_str(), english.c_str());
    }
  }
  return std::string(title);
}

const std::vector<TocSection>& Library::toc() {
  if (contentsGeneration_ == generation_) return contents_;
  // Noted before the file is read, so a missing or malformed file gives empty contents that are
  // kept until the generation moves again, not read anew at each call.
  contentsGeneration_ = generation_;
  contents_.clear();
  const std::string* bytes = file(kContentsFile);
  if (!bytes) return contents_;
  Arena arena;
  arena.init(kContentsArenaBytes);
  const JsonValue* root = jsonParse(bytes->data(), static_cast<uint32_t>(bytes->size()), &arena);
  if (root && root->type == JsonType::Object) {
    if (const JsonValue* docs = arrayOf(root, "docs")) {
      for (const JsonValue* s = docs->first; s; s = s->next) {
        TocSection section{sectionTitle(textOf(s, "title"), locale_), false, {}};
        if (const JsonValue* list = arrayOf(s, "pages")) {
          for (const JsonValue* p = list->first; p; p = p->next) {
            std::string slug = "docs/" + textOf(p, "slug");
            std::string title;
            // A guide's title comes from the page's own front matter and so follows the locale.
            // Reference entries below take the title written in the contents file.
            if (pageTitle(slug, &title)) section.entries.push_back({std::move(title), std::move(slug), false});
          }
        }
        if (!section.entries.empty()) contents_.push_back(std::move(section));
      }
    }
    if (const JsonValue* reference = arrayOf(root, "reference")) {
      for (const JsonValue* s = reference->first; s; s = s->next) {
        TocSection section{sectionTitle(textOf(s, "title"), locale_), true, {}};
        if (const JsonValue* items = arrayOf(s, "items")) {
          for (const JsonValue* item = items->first; item; item = item->next) {
            std::string slug = "reference/" + textOf(item, "slug");
            // Skipping a parent skips its children too, since a child is listed under the
            // top-level entry before it.
            if (hiddenSlug(slug) || !pageTitle(slug, nullptr)) continue;
            section.entries.push_back({textOf(item, "title"), std::move(slug), false});
            const JsonValue* children = arrayOf(item, "children");
            for (const JsonValue* c = children ? children->first : nullptr; c; c = c->next) {
              std::string childSlug = "reference/" + textOf(c, "slug");
              if (hiddenSlug(childSlug) || !pageTitle(childSlug, nullptr)) continue;
              section.entries.push_back({textOf(c, "title"), std::move(childSlug), true});
            }
          }
        }
        if (!section.entries.empty()) contents_.push_back(std::move(section));
      }
    }
  }
  arena.destroy();
  return contents_;
}

// The pointers reach into contents_ and hold only until toc() rebuilds it, so they must not be
// kept across a change of files or locale.
std::vector<const TocEntry*> Library::pages() {
  std::vector<const TocEntry*> out;
  for (const TocSection& section : toc()) {
    for (const TocEntry& entry : section.entries) out.push_back(&entry);
  }
  return out;
}

}  // namespace tvu::help
