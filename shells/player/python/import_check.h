// Whether a module path names a package, a file or nothing in the running game's package.
#pragma once

#include <string_view>

#include "engine/engine_delegate.h"

enum class ImportCheck { missing = 0, package = 1, file = 2 };

// `path` is "/"-separated with no leading slash, with or without ".py" or ".mpy".
// A folder holding "__init__.py" is a package; `path` + ".py" or `path` itself is a
// file. The delegate's own built-in names count as present. Missing without a delegate.
ImportCheck checkImportPath(EngineDelegate* delegate, std::string_view path);
