// The main page's words as localised literals; preset and palette titles are
// looked up by the hash of their English names.
#include "editor/settings/view/main_page_words.h"

#include "editor/base/l10n.h"

namespace tvu::settings {
namespace {

// Pairs each file-local literal with one accessor that returns its text(), so callers hold plain C
// strings and don't touch the literal objects. text() is called afresh on each request, and no
// accessor caches the pointer. Preset and palette titles have no literal here: presetTitle and
// paletteTitle hash the English title they are given and hand both hash and title to the lookup.
// Rewording a title in its table therefore changes the key it is looked up by.
L10nLiteral general = l10nLiteral("General");
L10nLiteral gameName = l10nLiteral("Game Name");
L10nLiteral creator = l10nLiteral("Creator");
L10nLiteral myGame = l10nLiteral("My Game");
L10nLiteral yourName = l10nLiteral("Your name");
L10nLiteral player = l10nLiteral("Player");
L10nLiteral entryScript = l10nLiteral("Entry Script");
L10nLiteral scriptRuntime = l10nLiteral("Script Runtime");
L10nLiteral tavloScript = l10nLiteral("Tavlo Script");
L10nLiteral everyProject = l10nLiteral("Every project runs on Tavlo Script.");
L10nLiteral display = l10nLiteral("Display");
L10nLiteral resolution = l10nLiteral("Resolution");
L10nLiteral custom = l10nLiteral("Custom");
// The literal and its accessor need different names, widthWord against widthWords: names in the
// unnamed namespace are visible in tvu::settings too, so using one name for both would be
// ambiguous.
L10nLiteral widthWord = l10nLiteral("Width");
L10nLiteral heightWord = l10nLiteral("Height");
L10nLiteral pixelsUnit = l10nLiteral("px");
L10nLiteral renderEffects = l10nLiteral("Render Effects");
L10nLiteral enableEffects = l10nLiteral("Enable Effects");
L10nLiteral playersSee = l10nLiteral("Players see this. Saved with the game.");
L10nLiteral spriteEditor = l10nLiteral("Sprite Editor");
L10nLiteral defaultPalette = l10nLiteral("Default Palette");
L10nLiteral assetPacks = l10nLiteral("Asset Packs");
L10nLiteral noPacks = l10nLiteral("No packs in this project.");
L10nLiteral removeLiteral = l10nLiteral("Remove");
// The escape is the single ellipsis character, not three full stops, so a key made from this text
// must contain that same character.
L10nLiteral addPacks = l10nLiteral("Add More Packs\u2026");
L10nLiteral unreadable = l10nLiteral("This project's settings file can't be read. Changes made here aren't saved.");
L10nLiteral untitled = l10nLiteral("Untitled");

}  // namespace

const char* generalWords() { return general.text(); }
const char* gameNameWords() { return gameName.text(); }
const char* creatorWords() { return creator.text(); }
// A placeholder has its own literal, separate from the field's label: the label reads "Game Name"
// while this returns "My Game". Changing one leaves the other alone.
const char* gameNamePlaceholder() { return myGame.text(); }
const char* creatorPlaceholder() { return yourName.text(); }
const char* playerWords() { return player.text(); }
const char* entryScriptWords() { return entryScript.text(); }
const char* scriptRuntimeWords() { return scriptRuntime.text(); }
const char* tavloScriptWords() { return tavloScript.text(); }
const char* everyProjectWords() { return everyProject.text(); }
const char* displayWords() { return display.text(); }
const char* resolutionWords() { return resolution.text(); }
const char* customWords() { return custom.text(); }
const char* widthWords() { return widthWord.text(); }
const char* heightWords() { return heightWord.text(); }
const char* pixelsUnitWords() { return pixelsUnit.text(); }
const char* renderEffectsWords() { return renderEffects.text(); }
const char* enableEffectsWords() { return enableEffects.text(); }
const char* playersSeeWords() { return playersSee.text(); }
const char* spriteEditorWords() { return spriteEditor.text(); }
const char* defaultPaletteWords() { return defaultPalette.text(); }
const char* assetPacksWords() { return assetPacks.text(); }
const char* noPacksWords() { return noPacks.text(); }
const char* removeWords() { return removeLiteral.text(); }
const char* addPacksWords() { return addPacks.text(); }
// Unlike the labels around it this is a full two-sentence message, so whoever shows it needs room
// for more than a single short line.
const char* unreadableWords() { return unreadable.text(); }
const char* untitledWords() { return untitled.text(); }

// tavlo-texts: from the screen sizes, listed at run time
const char* presetTitle(const home::SizePreset& preset) { return l10nLookup(l10nHash(preset.title), preset.title); }

// tavlo-texts: from the palettes, listed at run time
const char* paletteTitle(const pixel::Palette& palette) { return l10nLookup(l10nHash(palette.name), palette.name); }

}  // namespace tvu::settings
