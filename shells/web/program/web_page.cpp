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

// A page being closed runs none of the callbacks that FS.syncfs waits on between its
// reads and its writes, so the save folder's files are put into its database, which
// the start opened, in one transaction made and committed here and now.
EM_JS(void, tavlo_page_persist_now, (const char* folder), {
  let mount = UTF8ToString(folder);
  while (mount.endsWith("/")) mount = mount.slice(0, -1);
  const database = IDBFS.dbs[mount];
  if (!database) return FS.syncfs(false, function() {});
  try {
    const transaction = database.transaction([IDBFS.DB_STORE_NAME], "readwrite");
    const store = transaction.objectStore(IDBFS.DB_STORE_NAME);
    FS.readdir(mount).forEach(function(name) {
      const path = mount + "/" + name;
      const stat = FS.stat(path);
      if (FS.isFile(stat.mode)) {
        store.put({timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path)}, path);
      }
    });
    if (transaction.commit) transaction.commit();
  } catch (error) {
    console.warn("Saving the game's data in the browser failed: " + error);
  }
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

void persistSavesNow(const std::string& folder) { tavlo_page_persist_now(folder.c_str()); }

void writeSavesWhenHidden(void* player) { tavlo_page_on_hide(player); }
