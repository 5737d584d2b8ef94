// The words of the Asset Packs pages and of the art and credits sections and
// pages, as localised literals and filled patterns.
#include "editor/settings/view/pack_page_words.h"

#include <vector>

// The plain words, each written once: a literal and the function that looks it up.
// tavlo-texts: texts at 2
#define TVU_PAGE_WORDS(X) \
  X(packsIntroWords, "Ready-made assets for your games. A pack you add is listed in Files, under its title.") \
  X(noAssetPacksWords, "No asset packs are here yet.") \
  X(filesNotHereWords, "Its files are not here yet.") \
  X(creditRequiredWords, "Credit required") \
  X(tryAgainWords, "Try Again") \
  X(addWords, "Add") \
  X(inProjectWords, "In Project") \
  X(sourceWords, "Source \u2197") \
  X(copyCreditWords, "Copy the Credit") \
  X(whoMadeItWords, "Who made it, and how you may use it") \
  X(creditsHeadingWords, "Credits") \
  X(packsYourGameReadsWords, "Packs your game reads") \
  X(filesYouCopiedWords, "Files you copied from packs") \
  X(mechanicsHeadingWords, "Mechanics") \
  X(nothingCreditedWords, "Nothing in this project was made by someone else yet.") \
  X(alsoThanksWords, "Also thanks") \
  X(thanksPlaceholder, "Thank someone in your own words") \
  X(ownFilesWords, "Your own files aren't listed: they're yours.") \
  X(previewCreditsWords, "Preview CREDITS.txt") \
  X(creditsPageIntroWords, "What your exported game carries beside it, and at the end of its licenses.txt. In English, as the notices are.") \
  X(changedBadgeWords, "Changed") \
  X(unchangedBadgeWords, "Unchanged") \
  X(creditRequiredLowerWords, "credit required") \
  X(artHeadingWords, "Art") \
  X(styleRowWords, "Style") \
  X(paletteRowWords, "Palette") \
  X(seedRowWords, "Seed") \
  X(picturesRowWords, "Pictures") \
  X(changeStyleWords, "Change Style\u2026") \
  X(changeStyleNoteWords, "Change Style makes again only the pictures still the style\u2019s. Yours are kept.") \
  X(nowBadgeWords, "Now") \
  X(anotherWords, "Another") \
  X(cancelWords, "Cancel") \
  X(changeWords, "Change") \
  X(keptBadgeWords, "Kept") \
  X(stillTheStylesWords, "still the style\u2019s") \
  X(editedNote, "changed since it was made")

namespace tvu::settings {
namespace {

// tavlo-texts: from the word list above, marked
#define TVU_WORDS_LITERAL(name, english) L10nLiteral name##Literal = l10nLiteral(english);
// Turns the word list and the patterns below into texts for the interface language. The list is
// expanded twice, here into one literal per entry and further down into the function that returns
// that literal's text, so the two cannot drift apart. Texts with {names} in them are filled
// through fill or counted, and both end in formatWords. The plain functions return a pointer to
// the text, while the filling ones build a new string on each call.
TVU_PAGE_WORDS(TVU_WORDS_LITERAL)
#undef TVU_WORDS_LITERAL

}  // namespace

// Fills in two passes: the first call has no buffer and just yields the length, the second writes
// into a string of that length. "Add {pack}" with the pack "Birds" measures 9, so the string gets
// 9 characters and the second call is told it has 10.
std::string formatWords(const char* pattern, std::initializer_list<L10nArg> arguments) {
  // The arguments hold bare pointers to their texts, so the strings behind them must live until
  // this function returns. The c_str() pointers passed by the functions below do, because their
  // owners outlive the call.
  const std::vector<L10nArg> list(arguments);
  const auto count = static_cast<uint32_t>(list.size());
  std::string out(l10nFormat(nullptr, 0, pattern, list.data(), count), '\0');
  // The extra 1 is room for the closing zero, which lands on the string's own terminator. Pattern
  // and arguments must be the same as in the measuring call, or the length would not fit.
  l10nFormat(out.data(), static_cast<uint32_t>(out.size()) + 1, pattern, list.data(), count);
  return out;
}

namespace {


// The names in braces here and in the patterns below must match the names given to textArg and
// numberArg where each pattern is filled. Renaming one side means renaming the other.
L10nLiteral downloadedSize = l10nLiteral("{size} \u00B7 downloaded");
L10nLiteral inAppSize = l10nLiteral("{size} \u00B7 in the app");
L10nLiteral downloadPack = l10nLiteral("Download {pack}");
L10nLiteral addPack = l10nLiteral("Add {pack}");
L10nLiteral removePack = l10nLiteral("Remove {pack}");
L10nLiteral playSound = l10nLiteral("Play {sound}");
L10nLiteral stopSound = l10nLiteral("Stop {sound}");
// This and the next pattern are the two answers of creditExplanation: one says that a credit is
// owed, the other that it is not.
L10nLiteral creditNeeded = l10nLiteral(
    "{author} made this. If your game uses it, it must give the credit below. Tavlo does that for you in the game's "
    "credits when you export it.");
L10nLiteral givenAway = l10nLiteral(
    "{author} made this and gave it to everyone (CC0). You can use it, change it and sell games with it. You don't "
    "have to credit it, but your game will say thanks for you.");
// The order is the asset kind's number, and assetKindHeading indexes it directly. The last entry
// also serves numbers past the end, so a new heading goes in before it, together with a new limit
// in that function.
L10nLiteral kindHeadings[5] = {l10nLiteral("Images"), l10nLiteral("Sounds"), l10nLiteral("Fonts"),
                               l10nLiteral("Tilemaps"), l10nLiteral("Other Files")};
L10nLiteral inYourCode = l10nLiteral("In your code: {path}");


// Used when the project has a title. The plain form after it says the same without a name to fill
// in.
L10nLiteral creditsIntroTitled = l10nLiteral(
    "Everything in {title} that someone else made. Tavlo keeps this list as you work, and puts it in your game when "
    "you export it.");
L10nLiteral creditsIntroPlain = l10nLiteral(
    "Everything in this game that someone else made. Tavlo keeps this list as you work, and puts it in your game when "
    "you export it.");
L10nLiteral byAuthor = l10nLiteral("by {author}");
L10nLiteral fromPack = l10nLiteral("from {pack}");
L10nLiteral fromPackFrame = l10nLiteral("from {pack} \u00B7 a {width} \u00D7 {height} frame");
L10nLiteral yourDrawing = l10nLiteral("your drawing, with a frame from {pack}");


// Indexed by style number, with the last entry as the fallback in styleNameWords.
L10nLiteral styleNames[5] = {l10nLiteral("Pixel"), l10nLiteral("Generated"), l10nLiteral("1-bit"),
                             l10nLiteral("Flat"), l10nLiteral("Placeholders")};
// The count stands beside words that read the same for one or many, so this pattern needs no
// separate plural form, unlike the one in artChangedWords.
L10nLiteral stillStyles = l10nLiteral("{count} still the style\u2019s");
L10nLiteral youMade = l10nLiteral("{count} you made ({files})");
L10nLiteral fromStyle = l10nLiteral("{file} from {style}");
L10nLiteral notInProject = l10nLiteral("Not in the project: {files}");
L10nLiteral madeAgain = l10nLiteral("Made again in {style} \u00B7 {count}");
L10nLiteral keptAs = l10nLiteral("Kept as you made them \u00B7 {count}");
L10nLiteral ownStyle = l10nLiteral("from {style} (Use From Another Style)");
L10nLiteral renamed = l10nLiteral("renamed from {file}, still the style\u2019s");
L10nLiteral cannotDraw = l10nLiteral("{style} can\u2019t draw it: it stays as it is");
L10nLiteral nothingToMake = l10nLiteral("Nothing to make again in {style}.");
L10nLiteral oneChange = l10nLiteral("One change: Undo puts every picture back. Drawn in {palette}.");
L10nLiteral undoArt = l10nLiteral("Undo Changing the Art to {style}");

}  // namespace

// The second expansion of the list. It sits outside the unnamed namespace because these functions
// are declared in the header, while the literals they read stay private to this file.
#define TVU_WORDS_LOOKUP(name, english) \
  const char* name() { return name##Literal.text(); }
TVU_PAGE_WORDS(TVU_WORDS_LOOKUP)
#undef TVU_WORDS_LOOKUP

std::string packSizeWords(const std::string& size, bool downloaded) {
  // The size arrives already worded, so it is filled in as text, not as a number.
  return fill(downloaded ? downloadedSize : inAppSize, {textArg("size", size.c_str())});
}
std::string downloadPackWords(const std::string& pack) { return fill(downloadPack, {textArg("pack", pack.c_str())}); }
// The words name what a press will do, not the present state: a linked pack reads "Remove", one
// that is not linked "Add".
std::string togglePackWords(const std::string& pack, bool linked) {
  return fill(linked ? removePack : addPack, {textArg("pack", pack.c_str())});
}
// As with the pack toggle, a sound that is playing gets the words for stopping it.
std::string playWords(const std::string& sound, bool playing) {
  return fill(playing ? stopSound : playSound, {textArg("sound", sound.c_str())});
}
std::string creditExplanation(const std::string& author, bool needed) {
  return fill(needed ? creditNeeded : givenAway, {textArg("author", author.c_str())});
}
// Kinds 0 to 3 pick their own heading, and 4 or more picks "Other Files": kind 9 becomes index 4,
// so the array is not read past its end.
const char* assetKindHeading(uint32_t kind) { return kindHeadings[kind < 5 ? kind : 4].text(); }
std::string inYourCodeWords(const std::string& path) { return fill(inYourCode, {textArg("path", path.c_str())}); }

std::string creditsIntroWords(const std::string& title) {
  // The plain text has nothing to fill, so it is returned without going through the formatter.
  if (title.empty()) return creditsIntroPlain.text();
  return fill(creditsIntroTitled, {textArg("title", title.c_str())});
}
std::string byWords(const std::string& author) { return fill(byAuthor, {textArg("author", author.c_str())}); }
std::string fromPackWords(const std::string& pack) { return fill(fromPack, {textArg("pack", pack.c_str())}); }
// The two sizes are widened to 64 bits by numberArg. A 16 by 32 frame of "Birds" reads "from Birds
// · a 16 × 32 frame" in English.
std::string fromPackFrameWords(const std::string& pack, int32_t width, int32_t height) {
  return fill(fromPackFrame, {textArg("pack", pack.c_str()), numberArg("width", width), numberArg("height", height)});
}
std::string yourDrawingWords(const std::string& pack) { return fill(yourDrawing, {textArg("pack", pack.c_str())}); }

// Style 4 and all higher numbers share the last name, so an unknown style still has a label.
const char* styleNameWords(uint32_t style) { return styleNames[style < 4 ? style : 4].text(); }
std::string stillStylesWords(int64_t count) { return fill(stillStyles, {numberArg("count", count)}); }
std::string youMadeWords(int64_t count, const std::string& files) {
  return fill(youMade, {numberArg("count", count), textArg("files", files.c_str())});
}
// The style is put in as it comes, with no lookup here. Pass a name that is already in the
// interface language, such as the result of styleNameWords.
std::string fromStyleWords(const std::string& file, const char* style) {
  return fill(fromStyle, {textArg("file", file.c_str()), textArg("style", style)});
}
std::string notInProjectWords(const std::string& files) {
  return fill(notInProject, {textArg("files", files.c_str())});
}
std::string madeAgainHeading(const char* style, int64_t count) {
  return fill(madeAgain, {textArg("style", style), numberArg("count", count)});
}
std::string keptHeading(int64_t count) { return fill(keptAs, {numberArg("count", count)}); }
std::string ownStyleNote(const char* style) { return fill(ownStyle, {textArg("style", style)}); }
std::string renamedNote(const std::string& file) { return fill(renamed, {textArg("file", file.c_str())}); }
std::string cannotDrawNote(const char* style) { return fill(cannotDraw, {textArg("style", style)}); }
std::string nothingToMakeWords(const char* style) { return fill(nothingToMake, {textArg("style", style)}); }
std::string oneChangeWords(const char* palette) { return fill(oneChange, {textArg("palette", palette)}); }
// The count goes in twice: once to choose between the singular and plural patterns, and once as
// the number shown. The singular English text is also hashed to make the lookup key, so editing it
// changes the key as well.
std::string artChangedWords(const char* style, int64_t count) {
  return counted("Art changed to {style} \u00B7 {count} picture made again",
                 "Art changed to {style} \u00B7 {count} pictures made again", count,
                 {textArg("style", style), numberArg("count", count)});
}
std::string undoArtWords(const char* style) { return fill(undoArt, {textArg("style", style)}); }

}  // namespace tvu::settings

#undef TVU_PAGE_WORDS
