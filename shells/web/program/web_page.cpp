// The page's side of the calls, as JavaScript run in the page.
#include "shells/web/program/web_page.h"

#include <emscripten/emscripten.h>

#include <cinttypes>
#include <cstdio>

EM_JS(void, tavlo_page_problem, (const char* problem), {
  if (Module.tavloProblem) Module.tavloProblem(UTF8ToString(problem));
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

void showPageProblem(const char* problem) { tavlo_page_problem(problem); }

void reportTick(std::uint32_t tick, std::uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  tavlo_page_tick(tick, text);
}

void reportFinished(const std::string& summary) { tavlo_page_finished(summary.c_str()); }

void persistSaves() { tavlo_page_persist(); }
