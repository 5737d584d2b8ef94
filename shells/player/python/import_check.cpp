// The package lookup behind every game import.
#include "shells/player/python/import_check.h"

#include <string>

// Probes the game's assets for an import path in a fixed order, so a package folder wins over a
// ".py" file of the same name.
ImportCheck checkImportPath(EngineDelegate* delegate, std::string_view path) {
  if (!delegate) return ImportCheck::missing;
  const std::string name(path);
  if (delegate->hasAsset(name + "/__init__.py")) return ImportCheck::package;
  if (delegate->hasAsset(name + ".py")) return ImportCheck::file;
  return delegate->hasAsset(name) ? ImportCheck::file : ImportCheck::missing;
}
