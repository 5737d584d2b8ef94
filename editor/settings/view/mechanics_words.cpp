// The Mechanics pages' words as localised literals and filled patterns, and
// the joining of mechanic titles for a message.
#include "editor/settings/view/mechanics_words.h"

#include "editor/base/l10n.h"
#include "editor/settings/view/pack_page_words.h"

// The plain words, each written once: a literal and the function that looks it up.
// tavlo-texts: texts at 2
#define TVU_MECHANICS_WORDS(X)                                                                                        \
  X(mechanicsIntroWords,                                                                                              \
    "Ready-made game pieces in Tavlo Script. Each one is copied into your project as code you can read and change.") \
  X(noMechanicsWords, "No mechanics are here yet.")                                                                   \
  X(allWords, "All")                                                                                                  \
  X(searchMechanicsWords, "Search mechanics")                                                                         \
  X(addedWords, "Added")                                                                                              \
  X(noMechanicMatchesWords, "No mechanic matches.")                                                                   \
  X(moreMechanicsWords, "More mechanics arrive with Tavlo updates.")                                                  \
  X(addToProjectWords, "Add to Project")                                                                              \
  X(removeEllipsisWords, "Remove\u2026")                                                                              \
  X(okWords, "OK")                                                                                                    \
  X(removeOnlyBodyWords,                                                                                              \
    "Its files leave the project. Your own lines that use it will show errors until you change them.")               \
  X(removeBothWords, "Remove Both")                                                                                   \
  X(removeWord, "Remove")                                                                                             \
  X(needsWords, "Needs")                                                                                              \
  X(inThisProjectWords, "in this project")                                                                            \
  X(addedWithItWords, "added with it")                                                                                \
  X(howToUseWords, "How to Use")                                                                                      \
  X(codeWords, "Code")                                                                                                \
  X(testSceneWords, "Test Scene")                                                                                     \
  X(copyWords, "Copy")                                                                                                \
  X(whatItOffersWords, "What it offers")                                                                              \
  X(readFromCodeWords, "read from its code, as completion shows it")                                                 \
  X(itsComponentWords, "Its component")                                                                               \
  X(versionLicenceWords, "Version, licence and provider")                                                             \
  X(openAProjectWords, "Open a project to add a mechanic.")                                                           \
  X(resetAllWords, "Reset All")                                                                                       \
  X(runAutomaticallyWords, "Run automatically")                                                                       \
  X(updateFirstWords, "in your update(), first")                                                                      \
  X(updateLastWords, "in your update(), last")                                                                        \
  X(noMechanicsInProjectWords, "No mechanics in this project.")                                                       \
  X(sliderChangesWords, "A slider changes the number in the mechanic's file.")                                       \
  X(addMechanicsWords, "Add Mechanics\u2026")

namespace tvu::settings {
namespace {

// tavlo-texts: from the word list above, marked
#define TVU_WORDS_LITERAL(name, english) L10nLiteral name##Literal = l10nLiteral(english);
// Holds the texts as localised literals and hands them out through small functions. The word list
// is expanded twice, here into one literal for each entry and further down into the function that
// returns its text, so the two cannot drift apart: addedWords gives addedWordsLiteral and
// addedWords(). Texts with a name or number in them are patterns with braces, filled by a function
// of their own. Where the wording depends on a number, counted is given a singular and a plural
// form instead.
TVU_MECHANICS_WORDS(TVU_WORDS_LITERAL)
#undef TVU_WORDS_LITERAL

L10nLiteral addMechanic = l10nLiteral("Add {mechanic}");
// The name in braces is the key that the filling function passes to textArg, so a change to one
// must be made to the other.
L10nLiteral openMechanic = l10nLiteral("Open {mechanic}");
// {others} takes one finished string, so several titles have to be joined beforehand, as joinNames
// does.
L10nLiteral addToProjectAnd = l10nLiteral("Add to Project (and {others})");
L10nLiteral openFile = l10nLiteral("Open {file}");
L10nLiteral removeMechanic = l10nLiteral("Remove {mechanic}");
L10nLiteral addsFiles = l10nLiteral("Adds {files}");
L10nLiteral cannotAdd = l10nLiteral("Can't add {mechanic}");
// A literal of its own rather than the one above with a question mark added, since a translation
// may need another word order for a question.
L10nLiteral removeQuestion = l10nLiteral("Remove {mechanic}?");
L10nLiteral removeOnly = l10nLiteral("Remove {mechanic} Only");
// {count} is a number, so it is filled with numberArg where the names use textArg.
L10nLiteral removeAll = l10nLiteral("Remove All {count}");
// {names} may hold one title or several joined ones; the wording does not change with how many
// there are.
L10nLiteral addedNames = l10nLiteral("Added {names}");
L10nLiteral undoAdding = l10nLiteral("Undo Adding {names}");
L10nLiteral removedNames = l10nLiteral("Removed {names}");
L10nLiteral undoRemoving = l10nLiteral("Undo Removing {names}");
// Used by joinNames for the last joint. As a pattern it lets a translation choose both the joining
// word and the order.
L10nLiteral firstAndLast = l10nLiteral("{first} and {last}");
// The settings section uses this form as the label of a mechanic's switch and draws the shorter
// runAutomaticallyWords beside it.
L10nLiteral runNamedAutomatically = l10nLiteral("Run {mechanic} automatically");
L10nLiteral runsWhenCalled = l10nLiteral("{mechanic} runs when you call it:");
L10nLiteral resetNamed = l10nLiteral("Reset the settings of {mechanic}");

}  // namespace

// Expanded outside the unnamed namespace, because these functions are declared in the header and
// must be visible to other files, while the literals stay private to this one. The text is looked
// up on each call and not kept here.
#define TVU_WORDS_LOOKUP(name, english) \
  const char* name() { return name##Literal.text(); }
TVU_MECHANICS_WORDS(TVU_WORDS_LOOKUP)
#undef TVU_WORDS_LOOKUP

std::string joinNames(const std::vector<std::string>& titles) {
  // No titles give an empty string, and a single title is returned as it is, without the pattern.
  if (titles.empty()) return {};
  if (titles.size() == 1) return titles.front();
  std::string first;
  // Joins all titles but the last with commas, and the pattern then adds the last. For A, B and C,
  // first becomes "A, B" and the result in English is "A, B and C"; for two titles, first is just
  // "A".
  for (size_t i = 0; i + 1 < titles.size(); ++i) first += (i == 0 ? "" : ", ") + titles[i];
  return fill(firstAndLast, {textArg("first", first.c_str()), textArg("last", titles.back().c_str())});
}

// Like the other filled texts, this returns a new string. A caller that needs a char pointer
// beyond one expression must keep the string in a variable, as the page layout does with its
// label.
std::string addMechanicWords(const std::string& m) { return fill(addMechanic, {textArg("mechanic", m.c_str())}); }
std::string openMechanicWords(const std::string& m) { return fill(openMechanic, {textArg("mechanic", m.c_str())}); }
// The English forms are the same, but both are passed because another language may word one and
// many differently. The count goes in twice: once to choose the form and once to fill {count}.
std::string inThisProjectCount(int64_t count) {
  return counted("{count} in this project", "{count} in this project", count, {numberArg("count", count)});
}
std::string addToProjectAndWords(const std::string& others) {
  return fill(addToProjectAnd, {textArg("others", others.c_str())});
}
std::string openFileWords(const std::string& file) { return fill(openFile, {textArg("file", file.c_str())}); }
// The settings section uses this as the label of a group's Remove button, so that each one names
// its mechanic.
std::string removeMechanicWords(const std::string& m) {
  return fill(removeMechanic, {textArg("mechanic", m.c_str())});
}
std::string addsFilesWords(const std::string& files) { return fill(addsFiles, {textArg("files", files.c_str())}); }
std::string cannotAddWords(const std::string& m) { return fill(cannotAdd, {textArg("mechanic", m.c_str())}); }
std::string removeQuestionWords(const std::string& m) {
  return fill(removeQuestion, {textArg("mechanic", m.c_str())});
}
// The count never appears in the text; it only chooses between "needs" and "need". It must
// therefore be the number of titles joined in names: "A and B" with 2 gives "A and B need it."
std::string needItWords(const std::string& names, int64_t count) {
  return counted("{names} needs it. Your own lines that use it will show errors until you change them.",
                 "{names} need it. Your own lines that use it will show errors until you change them.", count,
                 {textArg("names", names.c_str())});
}
std::string removeOnlyWords(const std::string& m) { return fill(removeOnly, {textArg("mechanic", m.c_str())}); }
std::string removeAllWords(int64_t count) { return fill(removeAll, {numberArg("count", count)}); }
// Here the count both chooses the form and is shown: 1 gives "1 line" and 3 gives "3 lines", after
// the file's name.
std::string linesInYourLanguage(const std::string& file, int64_t count) {
  return counted("{file}, {count} line, in your language", "{file}, {count} lines, in your language", count,
                 {textArg("file", file.c_str()), numberArg("count", count)});
}
std::string addedNamesWords(const std::string& names) { return fill(addedNames, {textArg("names", names.c_str())}); }
std::string undoAddingWords(const std::string& names) { return fill(undoAdding, {textArg("names", names.c_str())}); }
std::string removedNamesWords(const std::string& names) {
  return fill(removedNames, {textArg("names", names.c_str())});
}
std::string runNamedAutomaticallyWords(const std::string& m) {
  return fill(runNamedAutomatically, {textArg("mechanic", m.c_str())});
}
// The text ends in a colon because the settings section puts the line to call directly below it.
std::string runsWhenCalledWords(const std::string& m) {
  return fill(runsWhenCalled, {textArg("mechanic", m.c_str())});
}
std::string resetNamedWords(const std::string& m) { return fill(resetNamed, {textArg("mechanic", m.c_str())}); }
// Goes with removedNamesWords as undoAddingWords goes with addedNamesWords; given the same names,
// the two texts of a pair agree.
std::string undoRemovingWords(const std::string& names) {
  return fill(undoRemoving, {textArg("names", names.c_str())});
}

}  // namespace tvu::settings

#undef TVU_MECHANICS_WORDS
