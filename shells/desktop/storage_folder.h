// Where the player keeps the game's saved data ("game.sav"). Each platform has its
// own answer: storage_folder.cpp beside the program (Linux), windows/ the user's
// application data folder, since a program's own folder is often not writable there.
#pragma once

#include <string>

// The folder of the game with `projectId` (empty when its package names none),
// ending in a separator; empty for the folder that holds the program.
std::string playerStorageDirectory(const std::string& projectId);
