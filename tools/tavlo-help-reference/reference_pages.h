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

// Examples by symbol ("world.spawn", "Sprite", "Entity.tween", "input.keyboard"),
// read from a Markdown text in which a line "## SYMBOL" opens each example and
// everything up to the next such line (trimmed) is its text. Text before the
// first such line is a note to the reader and is skipped. A symbol given twice
// or an example without text is an error named in `error`.
bool readExamples(std::string_view text, std::map<std::string, std::string>& out, std::string& error);

// Every generated help file by its path below the help root ("en/reference/…"
// and "help-toc.json"); `docsJson` is the hand-written contents' "docs" array
// as JSON text, copied in front of the reference sections. Each example is
// placed after the call, constructor or method it shows, or after the intro of
// the page of its symbol; the symbols that name none of these go to `unplaced`.
std::map<std::string, std::string> referenceFiles(const std::map<std::string, std::vector<ParameterNote>>& notes,
                                                  const std::map<std::string, std::string>& examples,
                                                  std::string_view docsJson, std::vector<std::string>* unplaced);
std::map<std::string, std::string> referenceFiles(const std::map<std::string, std::vector<ParameterNote>>& notes,
                                                  std::string_view docsJson);

}  // namespace tavlo_help_reference
