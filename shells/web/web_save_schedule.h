// When the page writes what the game saved to the browser's two stores. localStorage
// takes a write at once, even in a page's last moment, but each write stops the page
// while it copies the save, so a game that saves on every tick is copied there at
// most every kLocalStorageIntervalMs, and a copy that took long keeps the next one
// further off (its time, kLocalStorageSpacing times over); IndexedDB, which writes in
// the background, at most every kIndexedDbIntervalMs. A save made after a quiet
// stretch goes to both at once, and a page that is hidden or closed writes what is
// still waiting. Nothing is written that the game did not save since the last write.
// The program writes the save folder, which both are written from, only when one of
// them is due.
#pragma once

inline constexpr double kLocalStorageIntervalMs = 500.0;
// A game saving much still runs at full speed: copying takes at most a twentieth of its time.
inline constexpr double kLocalStorageSpacing = 20.0;
inline constexpr double kIndexedDbIntervalMs = 2000.0;

struct SaveWrites {
  bool localStorage = false;
  bool indexedDb = false;
};

class WebSaveSchedule {
 public:
  // The game changed its saved data.
  void saved();
  // The writes due at `nowMs` (the page's clock in milliseconds), counted as done.
  SaveWrites due(double nowMs);
  // The page is hidden or closed: every write still waiting, counted as done.
  SaveWrites leaving();
  // localStorage's last write, with the save folder's before it, took `ms` milliseconds.
  void localStorageTook(double ms);

 private:
  bool unwrittenLocal_ = false;     // saved since localStorage's last write
  bool unwrittenIndexed_ = false;   // saved since IndexedDB's last write
  bool localWritten_ = false;       // localStorage written once, at localAt_
  bool indexedWritten_ = false;     // IndexedDB written once, at indexedAt_
  double localAt_ = 0;
  double indexedAt_ = 0;
  double localInterval_ = kLocalStorageIntervalMs;  // from the last write's duration
};
