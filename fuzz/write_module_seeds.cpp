// Writes seeds for fuzz_read_module: each script given is compiled as a package of
// one module and written as a module file whose body is left unscrambled (the fuzz
// target seals its inputs itself).
//   write_module_seeds OUT_DIR SCRIPT...

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "script/front/compiler.h"
#include "script/front/module_file.h"
#include "script/front/parser.h"

using namespace tavlo_script;

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fputs("usage: write_module_seeds OUT_DIR SCRIPT...\n", stderr);
    return 1;
  }
  int written = 0;
  for (int i = 2; i < argc; ++i) {
    std::ifstream in(argv[i], std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    SymbolTable symbols(4096);
    Arena arena(1 << 16, ArenaGrowth::growable);
    const ParseResult parsed = parse(source, symbols, arena);
    const Module module = compile_package({PackageModule{"main", parsed.module}}, symbols);
    if (!parsed.diagnostics.empty() || !module.diagnostics.empty()) {
      std::fprintf(stderr, "skipped %s: it has diagnostics\n", argv[i]);
      continue;
    }
    std::vector<std::uint8_t> bytes = write_module(module);
    std::uint64_t checksum = 0;
    for (int b = 0; b < 8; ++b) checksum |= std::uint64_t{bytes[8 + b]} << (8 * b);
    scramble_module_body(bytes.data() + kModuleHeaderSize, bytes.size() - kModuleHeaderSize, checksum);
    std::string name = argv[i];
    name = name.substr(name.find_last_of('/') + 1);
    name = name.substr(0, name.rfind('.'));
    std::ofstream out(std::string(argv[1]) + "/" + name + ".tvls", std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ++written;
  }
  std::printf("%d seeds written\n", written);
  return 0;
}
