// Localisation of the editor core: the seven interface locales, choosing one
// from the system's preferred languages, lookup of English texts by hash (plain,
// plural and into a named locale), cached literals, formatting with named
// arguments, and the word-end rule for breaking Chinese and Japanese lines.
// Main thread only.
#pragma once

#include <cstdint>

#include "editor/base/l10n_table.h"

namespace tvu {

inline constexpr uint32_t kL10nLocaleCount = 7;

struct L10nLocaleInfo {
  const char* code;
  const char* nativeName;
  const char* englishName;
};

uint32_t l10nLocaleCount();
// Index 7 or more gives record 0 (English).
const L10nLocaleInfo& l10nLocaleAt(uint32_t index);
// Codes compare case-blind with '_' taken as '-'; -1 when none matches or the code is null.
int l10nLocaleFind(const char* code);
// The locale for a list of language tags, most preferred first; 0 when nothing fits.
uint32_t l10nResolve(const char* list);

uint32_t l10nLocale();
const char* l10nLocaleCode();
// Starts at 1; raised by every change of locale.
uint32_t l10nGeneration();
// An index above 6 or the current one changes nothing; a change also raises the text-metrics generation.
void l10nSetLocale(uint32_t index);

// The table of locale 1 to 6; null with count 0 for any other index.
const L10nRow* l10nEntries(uint32_t index, uint32_t* count);

const char* l10nLookup(uint64_t hash, const char* english);
// A text with a count, keyed by the hash of its English singular form.
const char* l10nLookupPlural(uint64_t hash, const char* singular, const char* plural, int64_t count);
// The text translated into the locale with the given code; the text itself for English, an unknown code or a miss.
const char* l10nTextIn(const char* code, const char* text);
bool l10nPluralOf(uint32_t locale, int64_t count);

// A static literal of the code, looked up again only after the locale changed.
struct L10nLiteral {
  uint64_t hash;
  const char* english;
  uint32_t generation;
  const char* cached;

  const char* text();
};

constexpr L10nLiteral l10nLiteral(const char* english) { return {l10nHash(english), english, 0, nullptr}; }

struct L10nArg {
  const char* name;
  uint8_t isInteger;
  const char* text;  // when isInteger is 0
  int64_t integer;   // when isInteger is 1
};

// Fills {name} placeholders ("{{" and "}}" are single braces). Returns the full
// result length even when it did not fit; a cut never leaves part of a UTF-8 sequence.
uint32_t l10nFormat(char* out, uint32_t capacity, const char* format, const L10nArg* arguments, uint32_t count);

// Where the word that starts at `position` ends, for line breaking.
uint32_t l10nWordEnd(const char* text, uint32_t position);

// One localisable text reported by the table enumerators {key, English text}.
struct L10nString {
  const char* key;
  const char* text;
};
using L10nStringCallback = void (*)(const L10nString& string, void* user);
using L10nEnumerator = void (*)(L10nStringCallback callback, void* user);

// The window root's enumerators, which it registers at start-up (it sits above
// this library); missing ones report nothing.
struct L10nTableSources {
  L10nEnumerator commands;
  L10nEnumerator menus;
  L10nEnumerator paneKinds;
};
void setL10nTableSources(const L10nTableSources& sources);
// Every localisable string of the command table, the menus and the pane kinds, in that order.
void l10nTableStrings(L10nStringCallback callback, void* user);

}  // namespace tvu
