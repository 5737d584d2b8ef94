// The words of the Project Settings main page, each localised when asked.
#pragma once

#include <string>

#include "editor/home/basics/home_tables.h"
#include "editor/picture/palette.h"

namespace tvu::settings {

const char* generalWords();
const char* gameNameWords();
const char* creatorWords();
const char* gameNamePlaceholder();
const char* creatorPlaceholder();
const char* playerWords();
const char* entryScriptWords();
const char* scriptRuntimeWords();
const char* tavloScriptWords();
const char* everyProjectWords();
const char* displayWords();
const char* resolutionWords();
const char* customWords();
const char* widthWords();
const char* heightWords();
const char* pixelsUnitWords();
const char* renderEffectsWords();
const char* enableEffectsWords();
const char* playersSeeWords();
const char* spriteEditorWords();
const char* defaultPaletteWords();
const char* assetPacksWords();
const char* noPacksWords();
const char* removeWords();
const char* addPacksWords();
const char* unreadableWords();
const char* untitledWords();
// A screen preset's and a palette's shown titles.
const char* presetTitle(const home::SizePreset& preset);
const char* paletteTitle(const pixel::Palette& palette);

}  // namespace tvu::settings
