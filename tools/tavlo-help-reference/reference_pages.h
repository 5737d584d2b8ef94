// The engine reference as help files: a page per module, per module function
// and per type, and the contents file that lists them after the hand-written
// guide sections. Built from the engine interface table, the code editor's
// signature table and the hand-written parameter meanings.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavlo_help_reference {

struct ParameterNote {
  std::string name;           // as written in the signature, stars included
  std::string defaultValue;   // empty for a required parameter
  std::string meaning;
};

// Parameter meanings by symbol ("world.spawn", "Camera.shake", "Sprite"),
// read from tab-separated lines: symbol, parameter, default, meaning. Blank
// lines and lines starting with '#' are skipped; a line with fewer than four
// fields is an error named in `error`.
bool readParameterNotes(std::string_view text, std::map<std::string, std::vector<ParameterNote>>& out,
                        std::string& error);

// Every generated help file by its path below the help root ("en/reference/…"
// and "help-toc.json"); `docsJson` is the hand-written contents' "docs" array
// as JSON text, copied in front of the reference sections.
std::map<std::string, std::string> referenceFiles(const std::map<std::string, std::vector<ParameterNote>>& notes,
                                                  std::string_view docsJson);

}  // namespace tavlo_help_reference
