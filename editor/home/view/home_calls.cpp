// The home family's calls on a view handle: each does nothing, or answers 0 or
// false, unless the handle holds a home view.
#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/home/basics/starters.h"
#include "editor/home/view/home_view.h"

namespace {

// Both home kinds pass the kind test. The dynamic_cast gives null if the object is of another
// class after all, so a caller needs one null test for a missing view, a wrong kind and a wrong
// class.
tvu::home::HomeView* homeOf(TVUViewHandle* handle) {
  tvu::View* view = tvu::viewOf(handle);
  if (!view || (view->kind != TVU_VIEW_HOME && view->kind != TVU_VIEW_HOME_PLACES)) return nullptr;
  return dynamic_cast<tvu::home::HomeView*>(view);
}

// Keeps null pointers out of the converted fields: a null argument is stored as empty text.
const char* orEmpty(const char* text) { return text ? text : ""; }

}  // namespace

extern "C" {

void tvu_home_clear(TVUViewHandle* view, uint32_t section) {
  if (tvu::home::HomeView* home = homeOf(view)) {
    home->model.clear(section);
    home->relayout();
  }
}

void tvu_home_add(TVUViewHandle* view, uint32_t section, const TVUHomeItem* item) {
  if (tvu::home::HomeView* home = homeOf(view)) {
    // A null item adds nothing, but the layout still runs again.
    if (item) home->model.add(section, *item);
    home->relayout();
  }
}

uint32_t tvu_home_set_starters(TVUViewHandle* view, const char* text, uint64_t length) {
  tvu::home::HomeView* home = homeOf(view);
  if (!home) return 0;
  std::vector<tvu::home::Starter> parsed;
  // Parsing fills a local list, so text that fails to parse leaves the model's starters as they
  // were. A return of 0 can therefore mean a wrong handle, a failed parse, or a parse that
  // succeeded with no starters in it.
  if (!tvu::home::parseStarters(text, length, &parsed)) return 0;
  home->model.setStarters(parsed);
  home->relayout();
  return static_cast<uint32_t>(parsed.size());
}

void tvu_home_set_cover(TVUViewHandle* view, uint32_t section, const char* id, const uint8_t* png, uint64_t length) {
  if (tvu::home::HomeView* home = homeOf(view)) {
    home->model.setCover(section, id, png, length);
    home->relayout();
  }
}

void tvu_home_set_app_icon(TVUViewHandle* view, const uint8_t* png, uint64_t length) {
  if (tvu::home::HomeView* home = homeOf(view)) {
    home->model.setAppIcon(png, length);
    home->relayout();
  }
}

uint8_t tvu_home_has_cover(TVUViewHandle* view, uint32_t section, const char* id) {
  tvu::home::HomeView* home = homeOf(view);
  // TVU_HOME_STARTERS is itself accepted as a section and anything above it is refused. The id is
  // tested for null before the lookup uses it.
  if (!home || section > TVU_HOME_STARTERS || !id) return 0;
  const tvu::home::Item* item = home->model.find(section, id);
  return item && item->cover != 0 ? 1 : 0;
}

void tvu_home_set_storage_line(TVUViewHandle* view, uint8_t on) {
  tvu::home::HomeView* home = homeOf(view);
  // Compares truth values rather than raw bytes, so passing 2 while the line is already on counts
  // as no change and skips the layout.
  if (!home || home->storageLine == (on != 0)) return;
  home->storageLine = on != 0;
  home->relayout();
}

void tvu_home_show_converted(TVUViewHandle* view, uint32_t kind, const char* path, const char* made, const char* from) {
  if (tvu::home::HomeView* home = homeOf(view)) {
    // Only 1 and 2 are ever stored: 1 stays 1, while 0, 2 or 7 all become 2.
    home->convertedKind = kind == 1 ? 1 : 2;
    home->convertedPath = orEmpty(path);
    home->convertedMade = orEmpty(made);
    home->convertedFrom = orEmpty(from);
    home->relayout();
  }
}

void tvu_home_show_whats_new(TVUViewHandle* view) {
  if (tvu::home::HomeView* home = homeOf(view)) home->showWhatsNew(false);
}

uint8_t tvu_home_whats_new_shown(TVUViewHandle* view) {
  const tvu::home::HomeView* home = homeOf(view);
  // Tests the same three conditions as `HomeView::build`, so the answer is whether the panel is
  // drawn and not merely open: with a sheet over it this returns 0.
  return home && home->whatsNew.shown && home->sheet == tvu::home::kSheetNone && !home->saveOnly ? 1 : 0;
}

void tvu_home_set_platform(TVUViewHandle* view, uint32_t platform) {
  if (tvu::home::HomeView* home = homeOf(view)) {
    // `takeLaunchOffer` hands this value to What's New when it opens, so a host should set it
    // before that offer is taken.
    home->platformKind = platform;
    home->relayout();
  }
}

void tvu_home_set_query(TVUViewHandle* view, const char* text) {
  if (tvu::home::HomeView* home = homeOf(view)) home->setQuery(text);
}

void tvu_home_new_project(TVUViewHandle* view) {
  if (tvu::home::HomeView* home = homeOf(view)) home->newProject();
}

uint32_t tvu_home_sheet(TVUViewHandle* view) {
  const tvu::home::HomeView* home = homeOf(view);
  return home ? home->sheet : 0;
}

void tvu_home_close_sheet(TVUViewHandle* view) {
  if (tvu::home::HomeView* home = homeOf(view)) home->dismissSheet();
}

void tvu_home_arrive(TVUViewHandle* view, uint32_t value, const char* name, const char* opening) {
  if (tvu::home::HomeView* home = homeOf(view)) home->arrive(value, name, opening);
}

void tvu_save_begin(TVUViewHandle* view, const char* name, const char* place) {
  if (tvu::home::HomeView* home = homeOf(view)) home->beginSave(name, place);
}

void tvu_save_set_folder_choice(TVUViewHandle* view, uint8_t offered, uint8_t as_folder) {
  if (tvu::home::HomeView* home = homeOf(view)) {
    home->folderOffered = offered != 0;
    // The folder choice counts only while it is offered: offered 0 with as_folder 1 stores false,
    // so the keep-as control can't show Folder as chosen when there is no choice.
    home->saveAsFolder = offered != 0 && as_folder != 0;
    home->relayout();
  }
}

uint8_t tvu_home_next_action(TVUViewHandle* view, TVUHomeAction* action) {
  tvu::home::HomeView* home = homeOf(view);
  // The tests run left to right, so `nextAction` is never called with a null action to fill.
  return home && action && home->nextAction(action) ? 1 : 0;
}

}  // extern "C"
