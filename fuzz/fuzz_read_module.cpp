// Any bytes as a compiled-module file. The input is read twice: as it is, which
// tries the header checks, and sealed, with its body taken as plain bytes and its
// checksum, length and scrambling made right, so that mutations reach the body
// reader and the verifier instead of stopping at the checksum. The seeds are
// stored unscrambled for that reason (see write_module_seeds.cpp).

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "script/front/module_file.h"
#include "script/front/verifier.h"

using namespace tavlo_script;

namespace {

void put_le(std::uint8_t* at, std::uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// What the reader accepts must be sound and must write back to a file that reads the same.
void check_read(const std::uint8_t* bytes, std::size_t length) {
  const ModuleReadResult read = read_module(bytes, length);
  if (read.error != ModuleError::ok) return;
  if (!verify_module(read.module).ok()) std::abort();
  const std::vector<std::uint8_t> written = write_module(read.module);
  const ModuleReadResult again = read_module(written.data(), written.size());
  if (again.error != ModuleError::ok) std::abort();
  if (write_module(again.module) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  check_read(data, size);
  if (size < kModuleHeaderSize) return 0;
  std::vector<std::uint8_t> sealed(data, data + size);
  std::uint8_t* body = sealed.data() + kModuleHeaderSize;
  const std::size_t body_length = size - kModuleHeaderSize;
  const std::uint64_t checksum = module_checksum(body, body_length);
  put_le(sealed.data() + 8, checksum, 8);
  put_le(sealed.data() + 16, body_length, 4);
  scramble_module_body(body, body_length, checksum);
  check_read(sealed.data(), sealed.size());
  return 0;
}
