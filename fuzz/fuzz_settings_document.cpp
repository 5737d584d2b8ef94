// Any bytes as "settings.tavloproj" and as a settings edit's text form: the
// document loads and writes them, a document loaded from its own text writes
// the same text, and an edit that decodes is applied, committed, undone and
// redone, and encodes to a text that decodes to an equal edit. An edit that
// does not apply changes nothing.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "editor/settings/project_settings_doc.h"

using tvu::settings::Op;
using tvu::settings::ProjectSettingsDoc;

namespace {

void writesItsOwnText(const ProjectSettingsDoc& doc) {
  const std::string text = doc.json();
  ProjectSettingsDoc again;
  if (!again.load(text.data(), text.size())) std::abort();
  if (again.json() != text || again.hash() != doc.hash()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // A copy of exactly the input's size, so a read past its end is reported.
  std::unique_ptr<char[]> bytes(new char[size]);
  if (size) std::memcpy(bytes.get(), data, size);
  ProjectSettingsDoc doc;
  const bool loaded = doc.load(bytes.get(), size);
  if (loaded != doc.loaded) std::abort();
  writesItsOwnText(doc);

  Op op;
  if (!tvu::settings::decodeOp(std::string_view(bytes.get(), size), &op)) return 0;
  Op again;
  if (!tvu::settings::decodeOp(tvu::settings::encodeOp(op), &again) || !(again == op)) std::abort();
  // An edit that does not apply changes nothing at all.
  ProjectSettingsDoc applied = doc;
  if (!applied.apply(op) && (applied.json() != doc.json() || applied.generation != doc.generation)) std::abort();
  if (doc.commit({op})) {
    if (!doc.undo() || !doc.redo() || !doc.undo() || doc.undo()) std::abort();
  } else if (!doc.undoSteps.empty()) {
    std::abort();
  }
  return 0;
}
