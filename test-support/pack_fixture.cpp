// Manifests and archives of fixture packs and mechanics.
#include "test-support/pack_fixture.h"

#include "test-support/zip_writer.h"

namespace tavlo_test {

// Names are not checked for duplicates here; entries are added just as listed.
std::vector<std::uint8_t> packArchive(const PackFiles& files) {
  ZipWriter zip;
  for (const auto& [name, data] : files) {
    ZipWriterEntry entry;
    entry.name = name;
    entry.data = data;
    zip.add(std::move(entry));
  }
  return zip.finish();
}

std::vector<std::uint8_t> packArchive(const PackTexts& files) {
  ZipWriter zip;
  for (const auto& [name, text] : files) zip.add(name, text);
  return zip.finish();
}

// The id and title are pasted in unescaped, so they must hold no quotes, backslashes or control
// characters. Id a, title B and members "x": 1 give {"kind": "mechanic", "id": "a", "title": "B",
// "x": 1}.
PackFixture mechanicFixture(std::string_view id, std::string_view title, std::string_view members,
                            const PackTexts& files) {
  PackFixture fixture;
  fixture.manifest = R"({"kind": "mechanic", "id": ")";
  fixture.manifest.append(id);
  fixture.manifest += R"(", "title": ")";
  fixture.manifest.append(title);
  fixture.manifest += '"';
  // The comma is added only with members, as a trailing one would be invalid JSON.
  if (!members.empty()) {
    fixture.manifest += ", ";
    fixture.manifest.append(members);
  }
  fixture.manifest += '}';
  fixture.archive = packArchive(files);
  return fixture;
}

}  // namespace tavlo_test
