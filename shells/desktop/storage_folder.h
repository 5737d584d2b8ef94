// Where the player keeps the game's saved data ("game.sav"). Each platform has its
// own answer: storage_folder.cpp on Linux, windows/ on Windows, where a program's
// own folder is often not writable; both find a game's folder by its project id
// (game_save_folder.h) in the person's own place for a program's data.
#pragma once

#include <string>

// What the choice goes by.
struct SavedGame {
  std::string projectId;      // empty when its package names none
  std::string packagePath;    // as the command line names it; empty for "game.tavlo" beside the program
  std::string programFolder;  // the program's own folder, ending in a separator; empty for the working folder
};

// The folder of the game's saved data, ending in a separator; empty for the
// folder that holds the program.
std::string playerStorageDirectory(const SavedGame& game);
