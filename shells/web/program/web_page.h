// What the program tells the page (index.html) around it: a load failure in words
// the page shows, each tick's hash and the end of a counted test run, and when the
// saved data should be written to the browser's storage.
#pragma once

#include <cstdint>
#include <string>

// The page's sentence for the problem named: "broken" (the package is not a game),
// "webgl" (no WebGL 2 context), "failed" (the game stopped at start-up).
void showPageProblem(const char* problem);
// The page's sentence for a game that stopped on an error while it ran, with `why`
// (the error's kind and message) after it.
void showGameStopped(const std::string& why);
// A counted run's tick: its number from 0 and its draw list's hash.
void reportTick(std::uint32_t tick, std::uint64_t hash);
// A counted run is over; `summary` is a JSON object the page keeps for the test.
void reportFinished(const std::string& summary);
// Copies each file of the save folder into localStorage unless its copy there holds
// that save or a newer one; the write is done before this returns, which a page
// going away needs: it runs no callback of IndexedDB's again.
void writeLocalStorage();
// Writes each file of the save folder to IndexedDB unless its record there holds that
// save or a newer one (the write finishes later), then drops the localStorage copies
// IndexedDB then holds.
void writeIndexedDb();
// From now on the page calls tavlo_write_saves(player) when it is hidden or closed.
void writeSavesWhenHidden(void* player);
