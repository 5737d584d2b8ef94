// A small help library for the tests, handed in as help files: contents with a
// reference section listing "world" and its child "world.spawn()" (and a
// hidden page the contents leave out), and a "world" page whose headings, code
// spans and two- and three-column parameter tables the reference readers look
// into. Loading moves the library's generation; the fixture empties it after.
#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "editor/home/library/help_library.h"

namespace tvu::code::test {

inline void put_help_file(std::string_view path, std::string_view text) {
  help::library().setFile(path, text.data(), text.size());
}

inline void load_fixture_library() {
  help::library().clear();
  put_help_file("help-toc.json", R"json({
  "docs": [{"title": "Guides", "pages": [{"slug": "start"}]}],
  "reference": [{"title": "Reference", "items": [
    {"slug": "tavlo/world", "title": "world", "children": [{"slug": "tavlo/world#worldspawn", "title": "world.spawn()"}]},
    {"slug": "net/secret", "title": "Secret"}]}]})json");
  put_help_file("en/docs/start.md", "---\ntitle: Start\n---\nHello.\n");
  put_help_file("en/reference/net/secret.md", "---\nsymbol: tavlo.secret\n---\n# Secret\n");
  put_help_file("en/reference/tavlo/world.md", R"md(---
title: World
symbol: tavlo.world
---
# World

## `world.spawn()`

Makes an entity.

| Name | Description |
|---|---|
| `name` | The entity's name. |
| `*components` | Components by name. |

## `tween(property)`

| Name | Type | Description |
|---|---|---|
| `property` | str | The field to move. |

### `duration`

How long it takes. Counted in seconds.
)md");
}

class HelpLibraryTest : public ::testing::Test {
 protected:
  void SetUp() override { load_fixture_library(); }
  void TearDown() override { help::library().clear(); }
};

}  // namespace tvu::code::test
