// tavlo-texts-runtime: prints the localisable texts of the tables that the
// interface reads through variables (the command table, the menus, the pane
// kinds, the settings view's sections and rows, screen sizes, snippet groups,
// palettes, sprite tools, the sentences built around a service's address and the
// engine interface's one-line docs shown by completion)
// as the libraries hold them, for the texts extractor. Each table is a section
// headed "# <table>"; each text a line `key<TAB>English`, with a third column
// naming the one platform it is shown on when Linux never shows it.
#include <cstdio>
#include <string>

#include "editor/base/l10n.h"
#include "editor/code/api_table.h"
#include "editor/export/service_sentences.h"
#include "editor/home/basics/home_tables.h"
#include "editor/picture/palette.h"
#include "editor/pixel/sprite_tools.h"
#include "editor/prefs/settings_table.h"
#include "editor/window/command_table.h"
#include "editor/window/menus.h"
#include "editor/window/pane_kinds.h"

namespace {

void print(const tvu::L10nString& string, void*) { std::printf("%s\t%s\n", string.key, string.text); }

// Linux shows what the Windows build shows; other rows name their first platform.
const char* otherPlatform(uint8_t platforms) {
  using namespace tvu::prefs;
  if (platforms & kOnWindows) return nullptr;
  if (platforms & kOnMac) return "mac";
  if (platforms & kOnIPad) return "ipad";
  return "web";
}

void text(const char* english, const char* platform = nullptr) {
  if (!english || !*english) return;
  if (platform) std::printf("%s\t%s\t%s\n", english, english, platform);
  else std::printf("%s\t%s\n", english, english);
}

void settings() {
  using namespace tvu::prefs;
  for (uint32_t i = 0; i < sectionCount(); ++i) {
    const SectionDef& s = sectionAt(i);
    text(s.title, otherPlatform(s.platforms));
    text(s.subtitle, otherPlatform(s.platforms));
  }
  for (uint32_t i = 0; i < rowCount(); ++i) {
    const RowDef& r = rowAt(i);
    const char* platform = otherPlatform(r.platforms & sectionAt(r.section).platforms);
    text(r.label, platform);
    text(r.note, platform);
    for (uint32_t c = 0; r.choices && c < choiceCount(i); ++c) text(r.choices[c], platform);
  }
}

}  // namespace

int main() {
  std::printf("# command table\n");
  tvu::commandsL10n(print, nullptr);
  std::printf("\n# menus\n");
  tvu::menusL10n(print, nullptr);
  std::printf("\n# pane kinds\n");
  tvu::paneKindsL10n(print, nullptr);
  std::printf("\n# settings\n");
  settings();
  uint32_t count = 0;
  std::printf("\n# screen sizes\n");
  const tvu::home::SizePreset* presets = tvu::home::sizePresets(&count);
  for (uint32_t i = 0; i < count; ++i) text(presets[i].title);
  std::printf("\n# snippet groups\n");
  const tvu::home::SnippetGroup* groups = tvu::home::snippetGroups(&count);
  for (uint32_t i = 0; i < count; ++i) text(groups[i].title);
  std::printf("\n# palettes\n");
  const tvu::pixel::Palette* palettes = tvu::pixel::palettes(&count);
  for (uint32_t i = 0; i < count; ++i) text(palettes[i].name);
  std::printf("\n# sprite tools\n");
  for (uint32_t i = 0; *tvu::pixel::toolName(static_cast<tvu::pixel::Tool>(i)); ++i)
    text(tvu::pixel::toolName(static_cast<tvu::pixel::Tool>(i)));
  std::printf("\n# service sentences\n");
  text(tvu::services::webBuildReady().english().c_str());
  text(tvu::services::webBuildDescription().english().c_str());
  text(tvu::services::pageLead().english().c_str());
  text(tvu::services::youngerFooter().english().c_str());
  std::printf("\n# engine interface docs\n");
  for (const tvu::code::ApiType& type : tvu::code::api_types()) {
    for (const tvu::code::ApiMember& member : type.members) text(std::string(member.doc).c_str());
  }
  for (const tvu::code::CompletionGlobal& row : tvu::code::completion_globals()) text(std::string(row.doc).c_str());
  return 0;
}
