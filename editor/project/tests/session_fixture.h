// Helpers the project model's tests share: text as bytes, and sound banks and
// archives built with the fixture ZIP writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/project/game_session.h"
#include "test-support/zip_writer.h"

namespace tvu_project_test {

// The pointer refers to the view's own bytes and no terminator is promised, so pass the size with
// it and keep the text alive while it is in use.
inline const uint8_t* bytesOf(std::string_view text) { return reinterpret_cast<const uint8_t*>(text.data()); }

inline void setText(tvu::game::Session& session, std::string_view name, std::string_view text) {
  session.setFile(name, bytesOf(text), text.size());
}

// A null pointer becomes "<missing>", so a failed lookup shows up as a readable mismatch instead
// of a crash; empty bytes give an empty string.
inline std::string textOf(const std::vector<uint8_t>* bytes) {
  return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
}

using NamedTexts = std::vector<std::pair<std::string, std::string>>;

// Entries are added in list order, each one deflated.
inline std::vector<uint8_t> zipOf(const NamedTexts& entries) {
  tavlo_test::ZipWriter writer;
  for (const auto& [name, text] : entries) writer.add(name, text, tavlo_test::ZipMethod::deflate);
  return writer.finish();
}

inline void setBytes(tvu::game::Session& session, std::string_view name, const std::vector<uint8_t>& bytes) {
  session.setFile(name, bytes.data(), bytes.size());
}

// Without a prefix the session is handed a null pointer, not an empty string.
inline uint32_t addZip(tvu::game::Session& session, const std::vector<uint8_t>& zip, const char* prefix = nullptr) {
  return session.addArchive(prefix, zip.data(), zip.size());
}

}  // namespace tvu_project_test
