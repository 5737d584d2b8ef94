// The object and array loops every format reader walks its text with. A loop
// tolerates a missing opening bracket, colon or comma, stops at its closing
// bracket or the end of the text, and ends after any round that consumed
// nothing, so it finishes on any input; what was read in such a round is not
// kept (callers that append ask `closeRound`).
#pragma once

#include <string>

#include "formats/json_cursor.h"

namespace tvu {

// Whether the loop still has to accept its optional opening bracket.
enum class JsonOpening { optional, consumed };

class JsonObjectLoop {
 public:
  JsonObjectLoop(JsonCursor& cursor, JsonStringReader readKey, JsonOpening opening = JsonOpening::optional);

  // Starts the next member: reads its key (empty when no string is there) and
  // an optional colon, leaving the cursor on the value for the caller to read
  // or skip. False once the object has ended.
  bool next(std::string& key);
  // Ends the current member with an optional comma; true when its round
  // consumed something, so what the caller read of it may be kept.
  bool closeRound();
  // Whether the current member's key was written as a string (rather than read
  // as empty because none was there).
  bool keyWritten() const { return roundStart_ && *roundStart_ == '"'; }

 private:
  JsonCursor& cursor_;
  JsonStringReader readKey_;
  const char* roundStart_ = nullptr;  // where the open round began; null when none is open
  bool finished_ = false;
};

class JsonArrayLoop {
 public:
  explicit JsonArrayLoop(JsonCursor& cursor);

  // Starts the next element, leaving the cursor on it. False once the array has ended.
  bool next();
  // As JsonObjectLoop::closeRound.
  bool closeRound();

 private:
  JsonCursor& cursor_;
  const char* roundStart_ = nullptr;
  bool finished_ = false;
};

}  // namespace tvu
