// What's New as the window root uses it: whether a note is due, the note's
// words, and the panel state with the release notes, presses, scrolling and the
// names of its controls. The release notes themselves come from a news source
// registered for the whole process (the news service registers itself); the
// default source offers no note and no releases, so its panel never opens.
// Without releases there is no panel. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "editor/kit/news_panel.h"

namespace tvu::news {

// One release as the panel shows it, with the help slugs of its links.
struct Release {
  kit::NewsEntry entry;
  std::vector<std::string> help;  // one per link of the entry, "page" or "page#anchor"
  std::string version;            // the release-notes anchor
};

struct Source {
  bool (*take)();     // true once per pending update
  void (*seenNow)();  // the person opened What's New
  std::string (*noteMessage)();
  std::string (*noteAction)();
  std::vector<Release> (*releases)(uint32_t platform);
  std::string (*siteUrl)(const std::string& anchor);
};

// Registering replaces every member; a null member falls back to its default.
void setSource(const Source& source);

bool take();
void seenNow();
std::string noteMessage();
std::string noteAction();

// What a press asks the panel's owner to do.
enum Press : uint8_t { kPressNothing = 0, kPressRedraw = 1, kPressClosed = 2, kPressLink = 3, kPressHelp = 4 };

class WhatsNew {
 public:
  bool shown = false;
  std::vector<Release> releases;
  kit::NewsPanel panel;
  std::string siteLink;  // set by a press of the release-notes link
  std::string helpLink;  // set by a press of a help link

  void open(uint32_t platform, bool atLaunch);
  uint8_t press(uint32_t kind, uint32_t index);
  bool scrollBy(float dy);
  // "whats-new.close", "whats-new.row.2"...
  static std::string targetKey(uint32_t kind, uint32_t index);
  std::string targetName(uint32_t kind, uint32_t index) const;
  // Changes with the notes, the release shown and the scroll offset.
  uint64_t key() const;
};

}  // namespace tvu::news
