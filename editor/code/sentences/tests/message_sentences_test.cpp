// A compile error in the front end's words becomes the code view's sentence.
#include <gtest/gtest.h>

#include "editor/code/sentences/diagnostic_sentences.h"

namespace tvu::code {
namespace {

TEST(MessageSentences, TheFrontEndsWordsBecomeTheCodeViewsSentence) {
  struct Case {
    const char* message;
    const char* sentence;
  } cases[] = {
      {"expected ':'", "A colon is missing at the end of this line."},
      {"expected ':' - newline", "A colon is missing at the end of this line."},
      {"expected an expression - indent/dedent", "A value is missing here."},
      {"name is not defined - speed", "speed isn't defined here."},
      {"bracket is never closed", "This bracket is never closed."},
      {"invalid character - \xc3\xa9 (U+00E9)", "\xc3\xa9 (U+00E9) can\u2019t be used outside a text or a comment."},
      // No diagnostic's words: kept as they are.
      {"the project has no script modules", "the project has no script modules"},
      {"expected ':'x", "expected ':'x"},
      {"", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(diagnostic_sentence_of_message(c.message, true), c.sentence) << c.message;
  }
}

}  // namespace
}  // namespace tvu::code
