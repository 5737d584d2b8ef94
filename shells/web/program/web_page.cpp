// The page's side of the calls, as JavaScript run in the page.
#include "shells/web/program/web_page.h"

#include <emscripten/emscripten.h>

#include <cinttypes>
#include <cstdio>

EM_JS(void, tavlo_page_problem, (const char* problem, const char* detail), {
  if (Module.tavloProblem) Module.tavloProblem(UTF8ToString(problem), UTF8ToString(detail));
});

EM_JS(void, tavlo_page_tick, (std::uint32_t tick, const char* hash), {
  if (Module.tavloTick) Module.tavloTick(tick >>> 0, UTF8ToString(hash));
});

EM_JS(void, tavlo_page_finished, (const char* summary), {
  if (Module.tavloFinished) Module.tavloFinished(JSON.parse(UTF8ToString(summary)));
});

// A closing page runs no callback after its pagehide, and hiding it may be the last
// chance a phone gives it; either one writes what the game saved since the loop last did,
// with a copy of what localStorage cannot hold.
EM_JS(void, tavlo_page_on_hide, (void* player), {
  function hidden() {
    _tavlo_write_saves(player);
    if (Module.tavloWriteLeavingCopies) Module.tavloWriteLeavingCopies();
  }
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState === "hidden") hidden();
  });
  window.addEventListener("pagehide", hidden);
});

// The page's save steps (web_saves.js), there once it has opened the game's store.
EM_JS(void, tavlo_page_write_local_storage, (), {
  if (Module.tavloWriteLocalStorage) Module.tavloWriteLocalStorage();
});

EM_JS(void, tavlo_page_write_indexed_db, (), {
  if (Module.tavloWriteIndexedDb) Module.tavloWriteIndexedDb();
});

void showPageProblem(const char* problem) { tavlo_page_problem(problem, ""); }

void showGameStopped(const std::string& why) { tavlo_page_problem("stopped", why.c_str()); }

void reportTick(std::uint32_t tick, std::uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  tavlo_page_tick(tick, text);
}

void reportFinished(const std::string& summary) { tavlo_page_finished(summary.c_str()); }

void writeLocalStorage() { tavlo_page_write_local_storage(); }

void writeIndexedDb() { tavlo_page_write_indexed_db(); }

void writeSavesWhenHidden(void* player) { tavlo_page_on_hide(player); }
