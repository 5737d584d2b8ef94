// The object and array loops of the format readers.
#include "formats/json_loops.h"

namespace tvu {
namespace {

// Accepts the comma after a round and tells whether the round consumed anything.
bool closeOpenRound(JsonCursor& cursor, const char*& roundStart, bool& finished) {
  if (!roundStart) return false;
  cursor.accept(',');
  const bool progressed = cursor.current != roundStart;
  roundStart = nullptr;
  if (!progressed) finished = true;
  return progressed;
}

// Starts a round unless the text or the container has ended.
bool openRound(JsonCursor& cursor, char closing, const char*& roundStart, bool& finished) {
  closeOpenRound(cursor, roundStart, finished);
  if (finished) return false;
  cursor.skipSpace();
  if (cursor.atEnd()) {
    finished = true;
    return false;
  }
  if (cursor.peek() == closing) {
    ++cursor.current;
    finished = true;
    return false;
  }
  roundStart = cursor.current;
  return true;
}

}  // namespace

JsonObjectLoop::JsonObjectLoop(JsonCursor& cursor, JsonStringReader readKey, JsonOpening opening)
    : cursor_(cursor), readKey_(readKey) {
  if (opening == JsonOpening::optional) cursor_.accept('{');
}

bool JsonObjectLoop::next(std::string& key) {
  if (!openRound(cursor_, '}', roundStart_, finished_)) return false;
  key = (cursor_.*readKey_)();
  cursor_.accept(':');
  return true;
}

bool JsonObjectLoop::closeRound() { return closeOpenRound(cursor_, roundStart_, finished_); }

JsonArrayLoop::JsonArrayLoop(JsonCursor& cursor) : cursor_(cursor) { cursor_.accept('['); }

bool JsonArrayLoop::next() { return openRound(cursor_, ']', roundStart_, finished_); }

bool JsonArrayLoop::closeRound() { return closeOpenRound(cursor_, roundStart_, finished_); }

}  // namespace tvu
