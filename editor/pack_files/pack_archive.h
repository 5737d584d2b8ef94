// A pack or mechanic archive (".tavlopack") read into its files. The archive is
// outside input: the declared sizes are summed before anything is extracted, so
// a small hostile archive cannot make a reader take gigabytes, and names that
// could not be project file names are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvu::packs {

// One file of an archive.
struct PackFile {
  std::string name;  // the entry's name with its folders
  std::vector<uint8_t> bytes;
};

// The archive's files, sorted by name, one per name (the first in the
// archive); false, with none, when it cannot be opened or declares more than
// a reader takes.
bool readPackArchive(const uint8_t* bytes, uint32_t length, std::vector<PackFile>* out);

}  // namespace tvu::packs
