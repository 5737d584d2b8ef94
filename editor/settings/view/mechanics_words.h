// The words of the Mechanics pages and their note, looked up in the current
// locale when asked.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvu::settings {

// Titles joined for a message: "A", "A and B", "A, B and C".
std::string joinNames(const std::vector<std::string>& titles);

// The functions from here to addMechanicsWords are defined by the word list in
// mechanics_words.cpp, in the same order. A new entry there needs its declaration here before
// other files can call it, and the names must match exactly.
const char* mechanicsIntroWords();
const char* noMechanicsWords();
const char* allWords();
const char* searchMechanicsWords();
const char* addedWords();
const char* noMechanicMatchesWords();
const char* moreMechanicsWords();
const char* addToProjectWords();
const char* removeEllipsisWords();
const char* okWords();
const char* removeOnlyBodyWords();
const char* removeBothWords();
const char* removeWord();
const char* needsWords();
const char* inThisProjectWords();
const char* addedWithItWords();
const char* howToUseWords();
const char* codeWords();
const char* testSceneWords();
const char* copyWords();
const char* whatItOffersWords();
const char* readFromCodeWords();
const char* itsComponentWords();
const char* versionLicenceWords();
const char* openAProjectWords();
const char* resetAllWords();
const char* runAutomaticallyWords();
const char* updateFirstWords();
const char* updateLastWords();
const char* noMechanicsInProjectWords();
const char* sliderChangesWords();
const char* addMechanicsWords();
// From here on the texts are filled with names or numbers, so they come back as strings that the
// caller owns.
std::string runNamedAutomaticallyWords(const std::string& mechanic);
std::string runsWhenCalledWords(const std::string& mechanic);
std::string resetNamedWords(const std::string& mechanic);
std::string addMechanicWords(const std::string& mechanic);
std::string openMechanicWords(const std::string& mechanic);
std::string inThisProjectCount(int64_t count);
// Takes the other titles as one string, already joined for reading.
std::string addToProjectAndWords(const std::string& others);
std::string openFileWords(const std::string& file);
std::string removeMechanicWords(const std::string& mechanic);
std::string addsFilesWords(const std::string& files);
std::string cannotAddWords(const std::string& mechanic);
std::string removeQuestionWords(const std::string& mechanic);
// The count must be how many titles names holds, since it decides the verb and is not shown
// itself.
std::string needItWords(const std::string& names, int64_t count);
std::string removeOnlyWords(const std::string& mechanic);
std::string removeAllWords(int64_t count);
// The count is the number of lines; it is shown and also decides between "line" and "lines".
std::string linesInYourLanguage(const std::string& file, int64_t count);
std::string addedNamesWords(const std::string& names);
std::string undoAddingWords(const std::string& names);
std::string removedNamesWords(const std::string& names);
std::string undoRemovingWords(const std::string& names);

}  // namespace tvu::settings
