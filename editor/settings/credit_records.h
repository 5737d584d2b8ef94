// Stand-in for the project's credits model until the settings library owns it:
// ".credits.json" read into one record per file id, changed by the project's
// tools and written back as one file operation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/project/project_files.h"
#include "editor/settings/credits.h"

namespace tvu {
namespace game {
class Session;
}

namespace credits {

struct Record {
  std::string id;  // the file's id, the record's key
  std::string name;
  Source from;
  sound::Json contains;  // null when absent
  std::string author;
  std::string licence;
  std::string source;
  std::string credit;
  std::string arrived;  // the content hash the file arrived with
  std::string at;
  std::string duplicatedFrom;
  sound::Json kept;  // the record as read, so members not modelled here stay
};

struct Credits {
  std::vector<Record> files;  // in the order read, new records appended

  Record* byId(std::string_view id);
  const Record* byId(std::string_view id) const;
};

// The project's credits; empty when there is no ".credits.json" or it does not read.
Credits read(game::Session& session);
// False when the text would not change, when there are no credits and no file,
// or when the existing file is not listed; else the replace or add that writes it.
bool writeOp(game::Session& session, ProjectFiles& files, const Credits& credits, FileOp* out);
// The current UTC time as "%Y-%m-%dT%H:%M:%SZ" (the host clock's).
std::string now();
// Whether the bytes differ from what the record says the file arrived as.
bool changed(const Record& record, const std::vector<uint8_t>& bytes);

}  // namespace credits
}  // namespace tvu
