#pragma once
// The compiled-module file: a Module stored as bytes and read back without compiling.
//
// Layout (little-endian, no padding): a 20-byte header {"TVLS", u16 version 6,
// u16 reserved 0, u64 FNV-1a 64 checksum of the plain body, u32 body length}, then the
// body scrambled with a keystream keyed by the checksum. Diagnostics are not stored.
//
// Files may come from anywhere: the reader bounds every count, length and nesting depth
// before it allocates, checks every index, and verifies the bytecode before it returns
// a Module.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "script/front/module.h"

namespace tavlo_script {

enum class ModuleError : std::uint8_t {
  ok = 0,
  not_a_module = 1,
  wrong_version = 2,
  truncated = 3,
  checksum_mismatch = 4,
  inconsistent = 5,
  implausible_size = 6,
};

inline constexpr std::uint16_t kModuleFileVersion = 6;
inline constexpr std::size_t kModuleHeaderSize = 20;

struct ModuleReadResult {
  Module module;  // meaningful only when error is ok
  ModuleError error = ModuleError::ok;
};

std::vector<std::uint8_t> write_module(const Module& module);
ModuleReadResult read_module(const std::uint8_t* bytes, std::size_t length);

// The body's checksum (FNV-1a 64) and its keystream scrambling, which undoes itself when
// applied twice with the same key. Exposed for tools that build files by hand.
std::uint64_t module_checksum(const std::uint8_t* bytes, std::size_t length);
void scramble_module_body(std::uint8_t* bytes, std::size_t length, std::uint64_t key);

// "ok", "module file is truncated", ...; "unknown module error" past the end.
std::string_view module_error_message(ModuleError error);

}  // namespace tavlo_script
