// Edits reach the game's files: each pass compares what a view holds with
// what it was last loaded from or synced to, and stores whole files only where
// they differ. What it stores it records, so reconcile finds nothing to load back.
#include <algorithm>

#include "editor/base/kept_bytes.h"
#include "script/values/utf8_form.h"
#include "shells/linux/host/core_bytes.h"
#include "shells/linux/host/host_session.h"
#include "shells/linux/host/user_defaults.h"

namespace tavlo_host {
namespace {

// Reads the progress just as reconcileGuide does for its baseline, so an unchanged guide compares
// equal.
std::string guideProgress(TVUViewHandle* view) {
  return CoreBytes::string([view](std::uint8_t* buffer, std::uint32_t capacity) {
    return tvu_guide_progress(view, reinterpret_cast<char*>(buffer), capacity);
  });
}

std::vector<std::uint8_t> bytesOf(const std::string& text) {
  return {text.begin(), text.end()};
}

// The result borrows the vector's bytes and must not outlive them or a change to them.
std::string_view asText(const std::vector<std::uint8_t>& bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// The byte of a code view's text (UTF-8) where its selection ends: where the last edit there ended.
std::size_t caretByte(TVUViewHandle* view, std::string_view text) {
  const TVUTextInput* input = tvu_view_text_input(view);
  // The selection counts UTF-16 units, so they are turned into bytes by walking the text from its
  // start.
  std::size_t units = std::size_t{input->selection_start} + input->selection_length;
  std::size_t at = 0;
  while (at < text.size() && units > 0) {
    const std::size_t length = tavlo_script::utf8_lead_length(static_cast<unsigned char>(text[at]));
    // A four-byte character takes two units. With "a", such a character and "b", a selection
    // ending at 3 goes 3, 2, 0 while the byte goes 0, 1, 5. An end inside a pair lands after the
    // whole character.
    units -= std::min<std::size_t>(units, length == 4 ? 2 : 1);
    // A character cut off at the end of the text would step past it, so the position is held to
    // the size.
    at = std::min(text.size(), at + length);
  }
  return at;
}

}  // namespace

// Stores one code view's text as its file and brings the other panes on that file along. A view
// without a record has no known file, so it is skipped.
void HostSession::syncCode(const Pane& pane, const std::string& text) {
  const auto record = loaded.find(pane.view);
  if (record == loaded.end()) return;
  // A copy, because the record it comes from is replaced below while the name is still needed.
  const std::string name = record->second.name;
  // Measured against what the view last showed, so each pass compares only what changed since.
  const std::vector<std::uint8_t> bytes =
      tvu::keptBytes(asText(record->second.source), text, caretByte(pane.view, text));
  // The record takes the new text and bytes before the file is stored, so a comparison from then
  // on finds view, record and file in agreement.
  record->second = Loaded{pane.view, name, text, record->second.generation, bytes};
  setFile(name, bytes);
  // Other panes on the same file show what was just stored, with the history
  // that made it: Undo in any of them takes back the file's newest edit.
  for (const Pane& other : panes) {
    if (other.id() == pane.id() || !other.isCode()) continue;
    const auto mirror = loaded.find(other.view);
    if (mirror == loaded.end() || mirror->second.name != name) continue;
    tvu_view_follow_text(other.view, pane.view);
    // Without this the mirror would look edited on the next full pass, and the same text would be
    // stored again.
    mirror->second = Loaded{other.view, name, text, mirror->second.generation, bytes};
  }
  shareModule(name);
}

// The light pass: only the focused code pane is read, and only after typing. Edits in other code
// panes wait for syncAllEdits, while documents, banks and guides are covered by both.
void HostSession::syncEdits() {
  if (typed) {
    typed = false;
    const std::optional<Pane> focused = focusedPane();
    if (focused && focused->isCode()) {
      const auto record = loaded.find(focused->view);
      if (record != loaded.end()) {
        const std::string text = viewText(focused->view);
        if (text != record->second.text) syncCode(*focused, text);
      }
    }
  }
  syncDocuments();
}

// The full pass, for callers that need all code panes stored, such as save. Panes are read again
// first, so the loop works on current views. When two panes share a file, syncing the first
// updates the second's record too.
void HostSession::syncAllEdits() {
  typed = false;
  readPanes();
  for (const Pane& pane : panes) {
    if (!pane.isCode()) continue;
    const auto record = loaded.find(pane.view);
    if (record == loaded.end()) continue;
    const std::string text = viewText(pane.view);
    if (text != record->second.text) syncCode(pane, text);
  }
  syncDocuments();
}

// Pictures, fonts and banks are compared by generation, a cheap number, and written out only when
// it has moved. Guides have none and are compared by their text.
void HostSession::syncDocuments() {
  for (const Pane& pane : panes) {
    const std::int32_t kind = pane.info.view_kind;
    if (kind != kSpriteView && kind != kTilemapView && kind != kFontView) continue;
    const auto record = loaded.find(pane.view);
    // A busy view is passed over with its record untouched, so its generation still differs and a
    // later pass stores it.
    if (record == loaded.end() || tvu_view_pixel_busy(pane.view)) continue;
    const std::uint32_t generation = tvu_view_document_generation(pane.view);
    if (generation == record->second.generation) continue;
    Loaded& stored = record->second;
    TVUViewHandle* view = pane.view;
    if (kind == kSpriteView) {
      setFile(stored.name, CoreBytes::data([view](std::uint8_t* buffer, std::uint32_t capacity) {
                return tvu_view_image_png(view, buffer, capacity);
              }));
      setFile(metaName(stored.name), bytesOf(CoreBytes::string([view](std::uint8_t* buffer, std::uint32_t capacity) {
                return tvu_view_image_meta(view, reinterpret_cast<char*>(buffer), capacity);
              })));
      // The source is read back after both files are stored. Taken earlier it would hold the old
      // bytes, and reconcile would load the view again over its undo.
      stored = Loaded{view, stored.name, stored.text, generation, pictureSource(stored.name, true)};
    } else if (kind == kTilemapView) {
      setFile(stored.name, bytesOf(CoreBytes::string([view](std::uint8_t* buffer, std::uint32_t capacity) {
                return tvu_view_tilemap(view, reinterpret_cast<char*>(buffer), capacity);
              })));
      stored = Loaded{view, stored.name, stored.text, generation, pictureSource(stored.name, false)};
    } else {
      const std::string base = fontBase(stored.name);
      setFile(stored.name, bytesOf(CoreBytes::string([view](std::uint8_t* buffer, std::uint32_t capacity) {
                return tvu_view_font_json(view, reinterpret_cast<char*>(buffer), capacity);
              })));
      setFile(base + ".font.png", CoreBytes::data([view](std::uint8_t* buffer, std::uint32_t capacity) {
                return tvu_view_font_png(view, buffer, capacity);
              }));
      const char* ext = tvu_view_font_file_ext(view);
      // A font without a font file of its own stores just its JSON and picture.
      if (ext != nullptr && *ext != '\0') {
        setFile(base + "." + ext, CoreBytes::data([view](std::uint8_t* buffer, std::uint32_t capacity) {
                  return tvu_view_font_file(view, buffer, capacity);
                }));
      }
      stored = Loaded{view, stored.name, stored.text, generation, fontSource(stored.name)};
    }
  }

  // This goes over the open banks, not the panes, so a changed bank is stored even when no pane
  // shows it.
  for (auto& [name, entry] : banks) {
    const std::uint32_t generation = tvu_sound_bank_generation(entry.bank);
    if (generation == entry.generation) continue;
    entry.generation = generation;
    TVUSoundBank* bank = entry.bank;
    setFile(name, CoreBytes::data([bank](std::uint8_t* buffer, std::uint32_t capacity) {
              return tvu_sound_bank_data(bank, buffer, capacity);
            }));
  }

  for (const Pane& pane : panes) {
    if (pane.info.view_kind != kGuideView) continue;
    const auto entry = guides.find(pane.view);
    // Until reconcileGuide has handed over the stored progress there is no entry, and a fresh
    // view's progress must not overwrite what was stored.
    if (entry == guides.end()) continue;
    std::string progress = guideProgress(pane.view);
    if (progress == entry->second) continue;
    // Progress goes to the user's defaults, not into the project's files. Without defaults the
    // baseline still moves on.
    if (defaults != nullptr) defaults->set(guideKey(), progress);
    entry->second = std::move(progress);
  }
}

}  // namespace tavlo_host
