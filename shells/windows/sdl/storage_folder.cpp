// The saved data on Linux: beside the program and its "game.tavlo".
#include "shells/windows/sdl/storage_folder.h"

std::string playerStorageDirectory() { return {}; }
