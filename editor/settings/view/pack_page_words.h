// The words of the Asset Packs pages, the Credits section and page, and the
// Art section and page, looked up in the current locale when asked.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

#include "editor/base/l10n.h"

namespace tvu::settings {

// A localised pattern filled with named arguments.
std::string formatWords(const char* pattern, std::initializer_list<L10nArg> arguments);

// The pattern's text in the interface language, filled.
inline std::string fill(L10nLiteral& pattern, std::initializer_list<L10nArg> arguments) {
  return formatWords(pattern.text(), arguments);
}

// A count's text in the locale's singular or plural form, filled.
inline std::string counted(const char* singular, const char* plural, int64_t count, std::initializer_list<L10nArg> arguments) {
  return formatWords(l10nLookupPlural(l10nHash(singular), singular, plural, count), arguments);
}
// A text argument and a number argument.
inline L10nArg textArg(const char* name, const char* text) { return L10nArg{name, 0, text, 0}; }
inline L10nArg numberArg(const char* name, int64_t value) { return L10nArg{name, 1, nullptr, value}; }

// ---- the Asset Packs pages ----
const char* packsIntroWords();
const char* noAssetPacksWords();
const char* filesNotHereWords();
const char* creditRequiredWords();
const char* tryAgainWords();
const char* addWords();
const char* inProjectWords();
const char* sourceWords();  // "Source ↗"
const char* copyCreditWords();
const char* whoMadeItWords();
// Page 2's "{size} · downloaded" or "{size} · in the app".
std::string packSizeWords(const std::string& size, bool downloaded);
std::string downloadPackWords(const std::string& pack);
std::string togglePackWords(const std::string& pack, bool linked);
std::string playWords(const std::string& sound, bool playing);
std::string creditExplanation(const std::string& author, bool creditNeeded);
// "Images", "Sounds", "Fonts", "Tilemaps", "Other Files" by asset kind.
const char* assetKindHeading(uint32_t kind);
std::string inYourCodeWords(const std::string& path);

// ---- the Credits section and page ----
const char* creditsHeadingWords();
std::string creditsIntroWords(const std::string& title);
const char* packsYourGameReadsWords();
const char* filesYouCopiedWords();
const char* mechanicsHeadingWords();
const char* nothingCreditedWords();
const char* alsoThanksWords();
const char* thanksPlaceholder();
const char* ownFilesWords();
const char* previewCreditsWords();
const char* creditsPageIntroWords();
const char* changedBadgeWords();
const char* unchangedBadgeWords();
const char* creditRequiredLowerWords();  // "credit required"
std::string byWords(const std::string& author);
std::string fromPackWords(const std::string& pack);
std::string fromPackFrameWords(const std::string& pack, int32_t width, int32_t height);
std::string yourDrawingWords(const std::string& pack);

// ---- art ----
const char* artHeadingWords();
// "Pixel", "Generated", "1-bit", "Flat", "Placeholders"; above 3, "Placeholders".
const char* styleNameWords(uint32_t style);
const char* styleRowWords();
const char* paletteRowWords();
const char* seedRowWords();
const char* picturesRowWords();
const char* changeStyleWords();
const char* changeStyleNoteWords();
std::string stillStylesWords(int64_t count);
std::string youMadeWords(int64_t count, const std::string& files);
std::string fromStyleWords(const std::string& file, const char* style);
std::string notInProjectWords(const std::string& files);
const char* nowBadgeWords();
const char* anotherWords();
const char* cancelWords();
const char* changeWords();
const char* keptBadgeWords();
std::string madeAgainHeading(const char* style, int64_t count);
std::string keptHeading(int64_t count);
std::string ownStyleNote(const char* style);
std::string renamedNote(const std::string& file);
const char* stillTheStylesWords();
const char* editedNote();
std::string cannotDrawNote(const char* style);
std::string nothingToMakeWords(const char* style);
std::string oneChangeWords(const char* palette);
std::string artChangedWords(const char* style, int64_t count);
std::string undoArtWords(const char* style);

}  // namespace tvu::settings
