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

EM_JS(void, tavlo_page_persist, (), {
  FS.syncfs(false, function(error) {
    if (error) console.warn("Saving the game's data in the browser failed: " + error);
  });
});

// A closing page runs no callback after its pagehide, and hiding it may be the last
// chance a phone gives it; either one writes what the game saved since the loop last did.
EM_JS(void, tavlo_page_on_hide, (void* player), {
  function hidden() { _tavlo_write_saves(player); }
  document.addEventListener("visibilitychange", function() {
    if (document.visibilityState === "hidden") hidden();
  });
  window.addEventListener("pagehide", hidden);
});

// The page keeps the save folder in a store that takes a write made in its last moment.
EM_JS(void, tavlo_page_keep, (), {
  if (Module.tavloKeepSaves) Module.tavloKeepSaves();
});

void showPageProblem(const char* problem) { tavlo_page_problem(problem, ""); }

void showGameStopped(const std::string& why) { tavlo_page_problem("stopped", why.c_str()); }

void reportTick(std::uint32_t tick, std::uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  tavlo_page_tick(tick, text);
}

void reportFinished(const std::string& summary) { tavlo_page_finished(summary.c_str()); }

void persistSaves() { tavlo_page_persist(); }

void keepSavesNow() { tavlo_page_keep(); }

void writeSavesWhenHidden(void* player) { tavlo_page_on_hide(player); }
