// The player's compile seam filled with the script compiler. The settings name
// the game's mechanics, whose hooks the player runs as the editor does.
#pragma once

#include <string_view>

#include "shells/player/core/script_setup.h"

CompiledScripts compileGameScripts(const ScriptSources& sources, std::string_view settings);
