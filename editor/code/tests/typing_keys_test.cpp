// The typing-key tables as the host reads them: the sets and their sizes, the
// variants lists, the keyboard key, and records fetched before a change of
// locale staying readable while the new ones carry the new titles.
#include <gtest/gtest.h>

#include <string>

#include "editor/capi/tvu.h"
#include "editor/code/registry/register_code_editor.h"
#include "editor/code/typing_keys.h"
#include "editor/base/l10n.h"
#include "editor/base/l10n_test_table.h"

namespace tvu::code {
namespace {

// Returns a pointer into the table itself, or null when no label matches. Labels follow the
// locale, so the English ones used here need the default locale.
const TVUTypingKey* find_key(uint32_t layout, const char* label) {
  const TVUTypingKey* keys = nullptr;
  const uint32_t count = typingKeys(layout, &keys);
  for (uint32_t i = 0; i < count; ++i) {
    if (std::string(keys[i].label) == label) return &keys[i];
  }
  return nullptr;
}

// Reads one level only, which is enough because a variant has no variants of its own.
std::vector<std::string> labels_of_variants(const TVUTypingKey& key) {
  std::vector<std::string> out;
  for (uint32_t i = 0; i < key.alternative_count; ++i) out.push_back(key.alternatives[i].label);
  return out;
}

TEST(TypingKeys, TheHostGetsBothSetsAndNothingElse) {
  // Registration comes before the calls through the C interface; the other tests call typingKeys
  // directly.
  registerCodeEditor();
  const TVUTypingKey* keys = nullptr;
  EXPECT_EQ(tvu_typing_keys(0, &keys), 18u);
  ASSERT_NE(keys, nullptr);
  EXPECT_EQ(keys[0].type, kKeyIndent);
  EXPECT_EQ(keys[17].type, kKeyHideKeyboard);
  EXPECT_EQ(tvu_typing_keys(1, &keys), 35u);
  EXPECT_EQ(keys[0].type, kKeyCaretPad);
  EXPECT_EQ(keys[34].type, kKeyPaste);
  // A null out pointer is allowed when the caller wants only the count.
  EXPECT_EQ(tvu_typing_keys(1, nullptr), 35u);
  EXPECT_EQ(tvu_typing_keys(2, &keys), 0u);
  // keys still held the tray's table from the earlier call, so null here shows that an unknown
  // layout clears the pointer instead of leaving it alone.
  EXPECT_EQ(keys, nullptr);

  const TVUTypingKey* keyboard = tvu_typing_keyboard_key();
  ASSERT_NE(keyboard, nullptr);
  EXPECT_EQ(keyboard->type, kKeyKeyboard);
  EXPECT_STREQ(keyboard->title, "Keyboard");
  EXPECT_STREQ(keyboard->symbol, "keyboard");
  EXPECT_STREQ(keyboard->text, "");
  EXPECT_EQ(keyboard->alternatives, nullptr);
}

TEST(TypingKeys, EveryRecordHasTextsAndItsMenuStartsWithItself) {
  for (uint32_t layout : {kBarLayout, kTrayLayout}) {
    const TVUTypingKey* keys = nullptr;
    const uint32_t count = typingKeys(layout, &keys);
    for (uint32_t i = 0; i < count; ++i) {
      const TVUTypingKey& k = keys[i];
      SCOPED_TRACE(std::to_string(layout) + ":" + std::to_string(i));
      // An assertion rather than an expectation, because the string comparisons below read through
      // these pointers. A text that a key does not use is "" and not null, so the host can read
      // each field without a check.
      ASSERT_TRUE(k.label && k.text && k.second && k.title && k.symbol);
      EXPECT_STRNE(k.title, "");
      // The pointer is null exactly when the count is 0, so either one tells whether a key has a
      // menu.
      EXPECT_EQ(k.alternatives == nullptr, k.alternative_count == 0);
      for (uint32_t v = 0; v < k.alternative_count; ++v) {
        const TVUTypingKey& alt = k.alternatives[v];
        ASSERT_TRUE(alt.label && alt.text && alt.second && alt.title && alt.symbol);
        EXPECT_EQ(alt.alternatives, nullptr);
      }
      // The first variant repeats the key's own type, label and text. A change to a key in the
      // tables must therefore be made in its first variant too.
      if (k.alternative_count > 0) {
        EXPECT_EQ(k.alternatives[0].type, k.type);
        EXPECT_STREQ(k.alternatives[0].label, k.label);
        EXPECT_STREQ(k.alternatives[0].text, k.text);
      }
    }
  }
}

TEST(TypingKeys, VariantsCarryTheirOwnTextsAndTitles) {
  const TVUTypingKey* equals = find_key(kTrayLayout, "=");
  ASSERT_NE(equals, nullptr);
  EXPECT_EQ(labels_of_variants(*equals), (std::vector<std::string>{"=", "==", "!="}));
  EXPECT_STREQ(equals->alternatives[1].text, "==");
  EXPECT_STREQ(equals->alternatives[1].title, "==");

  const TVUTypingKey* brackets = find_key(kBarLayout, "[ ]");
  ASSERT_NE(brackets, nullptr);
  EXPECT_EQ(labels_of_variants(*brackets), (std::vector<std::string>{"[ ]", "]", "{ }", "}"}));
  // A wrapping key carries its opening text in text and its closing text in second, while label
  // shows both with a space between them.
  const TVUTypingKey& braces = brackets->alternatives[2];
  EXPECT_EQ(braces.type, kKeyWrap);
  EXPECT_STREQ(braces.text, "{");
  EXPECT_STREQ(braces.second, "}");
  EXPECT_STREQ(braces.title, "Braces");

  const TVUTypingKey* indent = find_key(kTrayLayout, "\u21E5 Tab");
  ASSERT_NE(indent, nullptr);
  ASSERT_EQ(indent->alternative_count, 2u);
  // A variant may have another type than its key: the menu of the indent key also offers outdent.
  EXPECT_EQ(indent->alternatives[1].type, kKeyOutdent);
  EXPECT_STREQ(indent->alternatives[1].title, "Outdent");
  EXPECT_STREQ(indent->alternatives[1].symbol, "arrow.left.to.line");

  const TVUTypingKey* quotes = find_key(kBarLayout, "\" \"");
  ASSERT_NE(quotes, nullptr);
  ASSERT_EQ(quotes->alternative_count, 3u);
  EXPECT_STREQ(quotes->alternatives[2].text, "\"\"\"");
  EXPECT_STREQ(quotes->alternatives[2].second, "\"\"\"");
  EXPECT_STREQ(quotes->alternatives[2].title, "Triple Quotes");
}

// Only these two texts are translated, so the test sees both a translated title and a text that
// falls back to English.
constexpr L10nSource kFrenchKeys[] = {
    {"Indent", "Indenter", nullptr},
    {"Keyboard", "Clavier", nullptr},
};
// The rows have static storage, so the pointer handed to l10nSetTestTable stays valid for as long
// as the table is installed.
constexpr auto kFrenchKeyRows = l10nSortedTable(kFrenchKeys);

TEST(TypingKeys, ALocaleChangeLooksTitlesUpAgainAndKeepsEarlierRecords) {
  const TVUTypingKey* before = nullptr;
  // Keeps the pointer from before the change of locale; the checks near the end read through it
  // again after the tables have been built anew.
  typingKeys(kBarLayout, &before);
  ASSERT_STREQ(before[0].title, "Indent");
  const uint32_t french = static_cast<uint32_t>(l10nLocaleFind("fr"));
  // The table is in place before the locale is switched, so the first lookup in French already
  // finds it.
  l10nSetTestTable(french, kFrenchKeyRows.data(), static_cast<uint32_t>(kFrenchKeyRows.size()));
  l10nSetLocale(french);

  const TVUTypingKey* after = nullptr;
  typingKeys(kBarLayout, &after);
  EXPECT_STREQ(after[0].title, "Indenter");
  EXPECT_STREQ(after[0].label, "\u21E5 Tab");  // no translation: the English label
  EXPECT_STREQ(typingKeyboardKey()->label, "Clavier");
  // The host's earlier records still read (the sanitiser sees a freed table).
  EXPECT_STREQ(before[0].title, "Indent");
  // The variant lists of the earlier table have to stay alive as well, not just its top-level
  // records.
  EXPECT_STREQ(before[3].alternatives[2].title, "Braces");

  // The locale and the test table outlive this test, so both are put back; otherwise later tests
  // in the same process would read French titles. The last check shows that English returns
  // without registering anything again.
  l10nSetLocale(0);
  l10nSetTestTable(0, nullptr, 0);
  typingKeys(kBarLayout, &after);
  EXPECT_STREQ(after[0].title, "Indent");
}

}  // namespace
}  // namespace tvu::code
