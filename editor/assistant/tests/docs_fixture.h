// The docs fixture: a small help tree loaded into the process-wide help
// library and the host's snippets handed to a server, both read from
// tests/docs, and the library emptied again after each test.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "editor/assistant/tests/tool_session.h"
#include "editor/home/library/help_library.h"
#include "test-support/test_paths.h"
#include "test-support/zip_writer.h"

#ifndef TAVLO_MCP_DOCS
#define TAVLO_MCP_DOCS ""
#endif

namespace tvu::mcp::test {

inline std::vector<uint8_t> readBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A project archive of the named texts.
inline std::vector<uint8_t> zipOf(const std::vector<std::pair<std::string, std::string>>& files) {
  tavlo_test::ZipWriter zip;
  for (const auto& [name, text] : files) {
    tavlo_test::ZipWriterEntry entry;
    entry.name = name;
    entry.data.assign(text.begin(), text.end());
    zip.add(std::move(entry));
  }
  return zip.finish();
}

class DocsSession : public ToolSession {
 protected:
  void SetUp() override {
    ToolSession::SetUp();
    help::Library& library = help::library();
    library.clear();
    library.setLocale("en");
    const std::filesystem::path root = std::filesystem::path(TAVLO_MCP_DOCS) / "help";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (!entry.is_regular_file()) continue;
      const std::vector<uint8_t> bytes = readBytes(entry.path());
      library.setFile(entry.path().lexically_relative(root).generic_string(), bytes.data(), bytes.size());
    }
    ASSERT_GE(library.fileCount(), 8u);
  }
  void TearDown() override {
    help::library().clear();
    help::library().setLocale("en");
  }

  // The fixture's snippets as the host hands them in: its list, then each
  // archive beside it; a missing archive is skipped.
  void addFixtureSnippets() {
    const std::filesystem::path dir(TAVLO_MCP_DOCS);
    sound::Json list;
    const std::vector<uint8_t> text = readBytes(dir / "snippets.json");
    ASSERT_TRUE(sound::parseJson(reinterpret_cast<const char*>(text.data()), text.size(), list));
    for (const sound::Json& item : list.elements) {
      const std::string id = item.str("id", "");
      const std::filesystem::path archive = dir / "Snippets" / (id + ".tavlo");
      if (!std::filesystem::exists(archive)) continue;
      const std::vector<uint8_t> bytes = readBytes(archive);
      Server::Snippet snippet{id, item.str("title", ""), item.str("category", ""), item.str("description", ""), {}};
      ASSERT_TRUE(server.addSnippet(std::move(snippet), bytes.data(), bytes.size())) << id;
    }
  }

  // A snippet made here, its files stored as a project archive.
  bool addMade(const char* id, const char* title, const char* description,
               const std::vector<std::pair<std::string, std::string>>& files, const char* category = "") {
    Server::Snippet snippet;
    snippet.id = id;
    snippet.title = title;
    snippet.category = category;
    snippet.description = description;
    const std::vector<uint8_t> archive = zipOf(files);
    return server.addSnippet(std::move(snippet), archive.data(), archive.size());
  }
};

}  // namespace tvu::mcp::test
