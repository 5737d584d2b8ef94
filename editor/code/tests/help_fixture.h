// A small help library for the tests: a reference section listing "world" and
// its child "world.spawn()", and a page whose headings, code runs and two- and
// three-column parameter tables the reference readers look into. Installing it
// moves the library's generation; the fixture empties the library afterwards.
#pragma once

#include <gtest/gtest.h>

#include "editor/home/library/help_library.h"

namespace tvu::code::test {

inline help::Run text_run(std::string text) { return {std::move(text), 0}; }
inline help::Run code_run(std::string text) { return {std::move(text), help::kRunCode}; }

inline help::Block heading(int32_t level, std::vector<help::Run> runs, std::string anchor) {
  help::Block b;
  b.kind = help::BlockKind::heading;
  b.level = level;
  b.runs = std::move(runs);
  b.anchor = std::move(anchor);
  return b;
}

inline help::Block paragraph(std::string text) {
  help::Block b;
  b.kind = help::BlockKind::paragraph;
  b.runs = {text_run(std::move(text))};
  return b;
}

inline help::Block table(std::vector<std::vector<help::Cell>> rows) {
  help::Block b;
  b.kind = help::BlockKind::table;
  b.rows = std::move(rows);
  return b;
}

inline help::LibraryContent fixture_library() {
  help::LibraryContent c;
  help::TocSection docs{"Guides", help::SectionKind::documents, {{"Start", "guides/start", false}}};
  help::TocSection reference{"Reference",
                             help::SectionKind::reference,
                             {{"world", "reference/tavlo/world", false},
                              {"world.spawn()", "reference/tavlo/world#worldspawn", true},
                              {"Secret", "reference/net/secret", false}}};
  c.toc = {docs, reference};
  help::Page page;
  page.blocks = {
      heading(1, {text_run("World")}, "world"),
      heading(2, {code_run("world.spawn(**components)")}, "worldspawn"),
      paragraph("Makes an entity."),
      table({{{text_run("Name")}, {text_run("Description")}},
             {{code_run("name")}, {text_run("The entity's name.")}},
             {{code_run("*components")}, {text_run("Components by name.")}}}),
      heading(2, {code_run("tween(property)")}, "tween"),
      table({{{text_run("Name")}, {text_run("Type")}, {text_run("Description")}},
             {{code_run("property")}, {text_run("str")}, {text_run("The field to move.")}}}),
      heading(3, {code_run("duration")}, "duration"),
      paragraph("How long it takes. Counted in seconds."),
  };
  c.pages["reference/tavlo/world"] = page;
  c.references[{"World", "spawn"}] = "reference/tavlo/world#worldspawn";
  return c;
}

class HelpLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { help::library().install(fixture_library()); }
  void TearDown() override { help::library().install({}); }
};

}  // namespace tvu::code::test
