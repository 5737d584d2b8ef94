// Reading a sound bank's manifest and naming its sounds' game files.
#include "formats/bank_manifest.h"

#include "formats/json_loops.h"

namespace tvu {
namespace {

// Walks the manifest with one cursor shared by nested object and array loops, and separately
// builds a sound's path under its bank's folder. A round that moves the cursor nowhere ends its
// loop, so unwanted values are skipped, not ignored. Names are kept as read; bankSoundGameFile
// does the checking.
constexpr std::string_view kWavExtension = ".wav";
constexpr unsigned char kFirstPrintable = 0x20;

// A text member read once: a repeated key keeps the first, as the sound editor does.
void readFirstText(JsonCursor& cursor, std::string& into, bool& read) {
  cursor.skipSpace();
  // A value that is not a string leaves `read` false, so a later string under the same key still
  // counts.
  if (read || cursor.atEnd() || cursor.peek() != '"') {
    cursor.skipValue();
    return;
  }
  into = cursor.readString();
  read = true;
}

}  // namespace

std::vector<BankManifestSound> readBankManifest(std::string_view manifest) {
  std::vector<BankManifestSound> sounds;
  JsonCursor cursor = JsonCursor::over(manifest);
  JsonObjectLoop root(cursor, &JsonCursor::readString);
  std::string key;
  while (root.next(key)) {
    cursor.skipSpace();
    if (key != "sounds" || cursor.atEnd() || cursor.peek() != '[') {
      cursor.skipValue();
      root.closeRound();
      continue;
    }
    JsonArrayLoop list(cursor);
    while (list.next()) {
      cursor.skipSpace();
      if (cursor.atEnd() || cursor.peek() != '{') {
        cursor.skipValue();
        list.closeRound();
        continue;
      }
      BankManifestSound sound;
      bool named = false;
      bool filed = false;
      JsonObjectLoop entry(cursor, &JsonCursor::readString);
      std::string field;
      while (entry.next(field)) {
        if (field == "name") {
          readFirstText(cursor, sound.name, named);
        } else if (field == "file") {
          readFirstText(cursor, sound.file, filed);
        } else {
          cursor.skipValue();
        }
        entry.closeRound();
      }
      // closeRound comes first so that the comma is taken even for a rejected entry. An empty name
      // passes here, an empty file does not.
      if (list.closeRound() && named && !sound.file.empty()) sounds.push_back(std::move(sound));
    }
    root.closeRound();
  }
  return sounds;
}

std::optional<std::string> bankSoundGameFile(std::string_view folder, std::string_view name) {
  if (name.empty()) return std::nullopt;
  for (const char c : name) {
    // Without the cast, UTF-8 bytes above 0x7F would compare as negative where char is signed and
    // be refused.
    if (c == '\\' || static_cast<unsigned char>(c) < kFirstPrintable) return std::nullopt;
  }
  // "fx/hit" gives "fx", then "hit"; "/a", "a//b" and "a/" each give an empty part and are
  // refused.
  for (std::size_t start = 0;;) {
    const std::size_t slash = name.find('/', start);
    const std::string_view part =
        name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
    if (part.empty() || part == "." || part == "..") return std::nullopt;
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  std::string file(folder);
  file += '/';
  file += name;
  file += kWavExtension;
  return file;
}

}  // namespace tvu
