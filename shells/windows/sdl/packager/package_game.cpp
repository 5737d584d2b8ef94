// tavlo-package OUT DIR [DIR...]: packs a game's project folder into a game
// package for the player, so the build can put a sample game beside
// tavlo-player. Every regular file under each DIR is an entry named by its path
// below that DIR (with "/"), deflated, in name order; links and other special
// files are left out. Further folders add files the build made (a name found
// in two folders is refused).

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <system_error>
#include <vector>

#include "test-support/zip_writer.h"

namespace {

constexpr int kUsageExit = 2;
constexpr int kFailureExit = 1;

bool readFile(const std::filesystem::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  return !file.bad();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: tavlo-package OUT DIR [DIR...]\n");
    return kUsageExit;
  }
  const std::filesystem::path out = argv[1];
  std::error_code error;
  std::map<std::string, std::filesystem::path> files;  // entry name to the file, in name order
  for (int arg = 2; arg < argc; ++arg) {
    const std::filesystem::path root = argv[arg];
    for (std::filesystem::recursive_directory_iterator it(root, error), end; !error && it != end;
         it.increment(error)) {
      if (!it->is_regular_file(error) || it->is_symlink(error)) continue;
      const std::string name = it->path().lexically_relative(root).generic_string();
      if (!files.emplace(name, it->path()).second) {
        std::fprintf(stderr, "tavlo-package: %s is in more than one folder\n", name.c_str());
        return kFailureExit;
      }
    }
    if (error) {
      std::fprintf(stderr, "tavlo-package: cannot read %s: %s\n", root.c_str(), error.message().c_str());
      return kFailureExit;
    }
  }

  tavlo_test::ZipWriter zip;
  for (const auto& [name, path] : files) {
    tavlo_test::ZipWriterEntry entry;
    entry.name = name;
    entry.method = tavlo_test::ZipMethod::deflate;
    if (!readFile(path, entry.data)) {
      std::fprintf(stderr, "tavlo-package: cannot read %s\n", path.c_str());
      return kFailureExit;
    }
    zip.add(std::move(entry));
  }
  const std::vector<std::uint8_t> archive = zip.finish();
  // Written beside the target and renamed, so a failed write leaves no half package.
  const std::filesystem::path partial = out.string() + ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(archive.data()), static_cast<std::streamsize>(archive.size()));
    if (!file.flush()) {
      std::fprintf(stderr, "tavlo-package: cannot write %s\n", partial.c_str());
      return kFailureExit;
    }
  }
  std::filesystem::rename(partial, out, error);
  if (error) {
    std::fprintf(stderr, "tavlo-package: cannot write %s: %s\n", out.c_str(), error.message().c_str());
    return kFailureExit;
  }
  return 0;
}
