// The registered pane services and their defaults: nothing done, empty answers,
// and the project's "README.md" as its read-me when the game holds one.
#include "editor/chrome/pane_services.h"

#include "editor/project/game_session.h"

namespace tvu {
namespace {

// Keeps one table of functions for the whole process, which starts as a copy of kDefaults.
// setPaneServices rewrites the listed entries, taking the default wherever the given table holds
// null, so callers of paneServices can call those entries without a check. An entry left null
// falls back to its default and does not keep what was registered before. To change a few entries,
// start from a copy of paneServices(), as registerPixelPaneServices does.
constexpr std::string_view kReadMe = "README.md";

void noText(View&, std::string_view) {}
std::string emptyText(View&) { return {}; }
void noLine(View&, int32_t) {}
std::string noCodeName(std::string_view, bool* bank) {
  if (bank) *bank = false;
  return {};
}
std::vector<AssetUse> noUses(game::Session&, std::string_view) { return {}; }
bool refuse(View&, const char*) { return false; }
void noFollow(View&, const std::vector<uint8_t>*, const std::vector<uint8_t>*) {}
void noOpen(View&, const char*) {}
void noReadMe(View&, const uint8_t*, uint32_t, game::Session*) {}
std::string readMeOf(game::Session* game, const char*) {
  if (game && game->file(kReadMe)) return std::string(kReadMe);
  return {};
}

// Entries are matched to the fields of PaneServices by position. Several share noText, so the
// compiler would not notice two of those swapped.
const PaneServices kDefaults = {noText,   noText,   emptyText, noText, noLine,   noText, noText,
                                noCodeName, noUses, noText,    refuse, noFollow, refuse, noOpen,
                                noReadMe, readMeOf, noOpen};

PaneServices registered = kDefaults;

// One type F for all three arguments makes an entry with another signature fail to compile.
template <typename F>
void keep(F& into, F given, F fallback) {
  into = given ? given : fallback;
}

}  // namespace

void setPaneServices(const PaneServices& s) {
  const PaneServices& d = kDefaults;
  PaneServices& r = registered;
  keep(r.setText, s.setText, d.setText);
  keep(r.replaceText, s.replaceText, d.replaceText);
  keep(r.text, s.text, d.text);
  keep(r.setModuleName, s.setModuleName, d.setModuleName);
  keep(r.setLitLine, s.setLitLine, d.setLitLine);
  keep(r.setFindQuery, s.setFindQuery, d.setFindQuery);
  keep(r.setFindReplacement, s.setFindReplacement, d.setFindReplacement);
  keep(r.codeNameForFile, s.codeNameForFile, d.codeNameForFile);
  keep(r.assetUses, s.assetUses, d.assetUses);
  keep(r.spriteSetFile, s.spriteSetFile, d.spriteSetFile);
  keep(r.spritePerform, s.spritePerform, d.spritePerform);
  keep(r.spriteFollowFile, s.spriteFollowFile, d.spriteFollowFile);
  keep(r.previewPerform, s.previewPerform, d.previewPerform);
  keep(r.helpOpen, s.helpOpen, d.helpOpen);
  keep(r.helpShowReadMe, s.helpShowReadMe, d.helpShowReadMe);
  keep(r.readMeName, s.readMeName, d.readMeName);
  keep(r.guideOpenAt, s.guideOpenAt, d.guideOpenAt);
}

// The reference is to the live table, so later registrations show through it.
const PaneServices& paneServices() { return registered; }

}  // namespace tvu
