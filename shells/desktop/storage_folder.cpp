// The saved data on Linux: beside the program and its "game.tavlo".
#include "shells/desktop/storage_folder.h"

std::string playerStorageDirectory(const std::string&) { return {}; }
