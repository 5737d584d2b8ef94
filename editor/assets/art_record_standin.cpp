// Stand-ins for the art record's reading and the generator's redraws until the
// project settings carry the record: a session's record is the one handed to
// setRecordFor, roles are drawn by the generator at their sheet size, and a
// restyle commits the file's new bytes while the record's own update waits.
#include <map>

#include "editor/assets/art_list.h"
#include "editor/assets/art_record.h"
#include "editor/project/game_session.h"
#include "editor/project/project_files.h"

namespace tvu::art {
namespace {

std::map<uint32_t, Record>& givenRecords() {
  static std::map<uint32_t, Record> records;
  return records;
}

}  // namespace

void setRecordFor(const game::Session* session, const Record& record) {
  if (session != nullptr) givenRecords()[session->id] = record;
}

void forgetRecordFor(const game::Session* session) {
  if (session != nullptr) givenRecords().erase(session->id);
}

bool givenRecord(const game::Session* session, Record* out) {
  *out = Record{};
  if (session == nullptr) return false;
  const auto found = givenRecords().find(session->id);
  if (found == givenRecords().end() || !found->second.valid) return false;
  *out = found->second;
  return true;
}

}  // namespace tvu::art
