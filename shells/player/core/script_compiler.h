// The player's compile seam filled with the script compiler. The player runs no
// mechanics, so the settings are not read for them.
#pragma once

#include <string_view>

#include "shells/player/core/script_setup.h"

CompiledScripts compileGameScripts(const ScriptSources& sources, std::string_view settings);
