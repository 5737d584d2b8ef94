// tavlo-texts-runtime: prints the localisable strings of the command table, the
// menus and the pane kinds as the libraries hold them, one `key<TAB>English`
// line each, in sections headed "# <table>", for the texts extractor.
#include <cstdio>

#include "editor/base/l10n.h"
#include "editor/window/command_table.h"
#include "editor/window/menus.h"
#include "editor/window/pane_kinds.h"

namespace {

void print(const tvu::L10nString& string, void*) { std::printf("%s\t%s\n", string.key, string.text); }

}  // namespace

int main() {
  std::printf("# command table\n");
  tvu::commandsL10n(print, nullptr);
  std::printf("\n# menus\n");
  tvu::menusL10n(print, nullptr);
  std::printf("\n# pane kinds\n");
  tvu::paneKindsL10n(print, nullptr);
  return 0;
}
