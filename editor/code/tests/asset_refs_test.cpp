// Asset names in scripts: literals, file names, links, uses, colour literals,
// descriptions and warnings, against one small project.
#include "editor/code/asset_refs.h"
#include "test-support/test_paths.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

#include "editor/code/api_table.h"
#include "editor/code/tests/asset_project.h"
#include "editor/base/l10n.h"

namespace tvu::code {
namespace {

using assets::Kind;

// Each test gets a fresh fixture, so files changed in one test do not reach the next. The index is
// declared after the session it is synced from and is therefore destroyed first.
struct AssetRefs : ::testing::Test {
  game::Session session;
  assets::AssetIndex index;

  void SetUp() override {
    tvu_code_test::writeAssetProject(session);
    // Syncing has to follow the writing of the files, since the tests look the assets up in this
    // index. The test that rewrites scripts later hands the session itself to asset_uses and needs
    // no second sync.
    index.sync(&session);
  }

  // The text with its "|" taken out, in an editor, and the position it marked.
  static Pos load(Editor& editor, std::string text) {
    // The text must contain a bar: without one, find returns npos and erase throws.
    const size_t bar = text.find('|');
    text.erase(bar, 1);
    editor.set_text(text);
    const std::string before = text.substr(0, bar);
    const size_t newline = before.rfind('\n');
    const auto line = static_cast<int32_t>(std::count(before.begin(), before.end(), '\n'));
    return {line, static_cast<int32_t>(newline == std::string::npos ? bar : bar - newline - 1)};
  }

  // Runs the whole chain from caret to link: the call around the caret, the receiver's type, the
  // signature for that type and name, then the link for the argument under the caret.
  bool link(const std::string& text, AssetLink* out) {
    Editor editor;
    const Pos at = load(editor, text);
    const CallContext context = call_context(editor, at);
    Signature signature;
    // A call without a receiver keeps the empty type, which is the owner under which constructors
    // such as Sprite are listed.
    const std::string type = context.receiver.empty() ? "" : infer_type(editor, context.receiver, context.paren);
    // A call the table does not know ends here, with the link left untouched.
    if (!api_signature(type, context.name, signature, false)) return false;
    return asset_link(editor, at, context, signature, index, out);
  }

  std::vector<AssetWarning> warnings(std::string_view text) {
    Editor editor;
    editor.set_text(text);
    return asset_warnings(editor, index);
  }
};

// A literal is accepted when its first and last quotes match and neither that quote nor a
// backslash lies between them; the other kind of quote may. The raw string holding a\\nb contains
// a backslash and an "n", not a line break. A lone quote is both first and last character and
// still has to fail.
TEST(StringLiteral, AcceptsOnlyPlainOneLineLiterals) {
  struct Case {
    std::string_view text;
    bool ok;
    std::string_view content;
  };
  for (const Case& c : {Case{R"("ab")", true, "ab"}, Case{R"("")", true, ""}, Case{"'ab'", true, "ab"},
                        Case{R"("it's")", true, "it's"}, Case{R"('say "hi"')", true, R"(say "hi")"},
                        Case{R"("""ab""")", false, ""}, Case{R"('''x''')", false, ""}, Case{R"("a\nb")", false, ""},
                        Case{R"("a"b")", false, ""}, Case{R"("ab')", false, ""}, Case{R"(")", false, ""},
                        Case{"ab", false, ""}}) {
    std::string out = "unchanged";
    EXPECT_EQ(string_literal(c.text, &out), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, c.content) << c.text;
    }
  }
}

// Suffixes match without regard to case, but the name keeps its own. Longer suffixes have to win:
// "tiles.font.png" gives "tiles", where cutting ".png" first would leave "tiles.font". A bank
// gives a prefix ending in "/", to which the sound's name is added.
TEST(CodeNameForFile, CutsTheFirstMatchingSuffixKeepingCase) {
  struct Case {
    std::string_view file;
    std::string_view name;
    bool bank;
  };
  for (const Case& c : {Case{"Hero.PNG", "Hero", false}, Case{"tiles.font.png", "tiles", false},
                        Case{"pixel.font.json", "pixel", false}, Case{"Music.S3M", "Music", false},
                        Case{"art/sky.png", "art/sky", false}, Case{"song.mid", "song", false},
                        Case{"sfx.soundbank", "sfx/", true}, Case{"notes.txt", "", false}, Case{"main.py", "", false}}) {
    // Starts as the opposite of the expected value, so the function must write the flag in every
    // row, including those where no suffix matches.
    bool bank = !c.bank;
    EXPECT_EQ(code_name_for_file(c.file, &bank), c.name) << c.file;
    EXPECT_EQ(bank, c.bank) << c.file;
  }
}

// The target depends on the other arguments too: with the caret on the image name, a known
// animation gives "clip:", and a four-number tile gives "rect:" when there is no known animation.
// Numbers are normalised as decimals, so "016" becomes 16, and a tuple of three gives no target.
// The kind is 0 for an image, 1 for a sound, 2 for music and 3 for a font.
TEST_F(AssetRefs, LinksAStringToItsFileAndThePlaceInside) {
  struct Case {
    std::string text;
    std::string file;
    std::string target;
    uint8_t kind;
  };
  for (const Case& c : {Case{R"(Sound("sfx/ju|mp"))", "sfx.soundbank", "sound:jump", 1},
                        Case{R"(Sprite("he|ro", animation="run"))", "hero.png", "clip:run", 0},
                        Case{R"(Sprite("hero", animation="r|un"))", "hero.png", "clip:run", 0},
                        Case{R"(Sprite("|hero", tile=(0, 16, 16, 16)))", "hero.png", "rect:0,16,16,16", 0},
                        Case{R"(Sprite("hero|", tile=( 00, 016 ,16, 16)))", "hero.png", "rect:0,16,16,16", 0},
                        Case{R"(Sprite("hero|", tile=(0, 16, 16)))", "hero.png", "", 0},
                        Case{R"(Sprite("hero|", animation="nope", tile=(0, 1, 2, 3)))", "hero.png", "rect:0,1,2,3", 0},
                        Case{R"(Text("hi", font="pi|xel"))", "pixel.font.json", "", 3},
                        Case{R"(Music("the|me"))", "theme.ogg", "", 2}}) {
    AssetLink out;
    ASSERT_TRUE(link(c.text, &out)) << c.text;
    EXPECT_EQ(out.file, c.file) << c.text;
    EXPECT_EQ(out.target, c.target) << c.text;
    EXPECT_EQ(out.kind, c.kind) << c.text;
  }
  AssetLink out;
  ASSERT_TRUE(link(R"(x = Sprite("he|ro"))", &out));
  // The range covers the quotes as well: the opening one is at column 11 and the closing one at
  // 16, so the exclusive end is 17.
  EXPECT_EQ(out.range.start, (Pos{0, 11}));
  EXPECT_EQ(out.range.end, (Pos{0, 17}));
}

// An unknown animation under the caret gives no link even though its image exists. The built-in
// font is a valid name but has no file to open, and a string inside a list is not itself the
// argument.
TEST_F(AssetRefs, LinksNothingForUnknownBuiltInOrNonAssetStrings) {
  for (const std::string text : {R"(Sprite("her|p"))", R"(Sprite("hero", animation="wa|lk"))",
                                 R"(Text("hi", font="_def|ault"))", R"(Text("he|ro"))", R"(Sprite("|"))",
                                 R"(Sprite(["he|ro"]))", R"(print("he|ro"))"}) {
    AssetLink out;
    EXPECT_FALSE(link(text, &out)) << text;
  }
}

TEST_F(AssetRefs, UsesAreOneRowPerLineOfAFittingCall) {
  tvu_code_test::putText(session, "main.py",
                         "# \"hero\" in a comment\n"
                         "hero = Sprite(\"hero\", animation=\"run\"); b = Sprite(\"hero\")  \r\n"
                         "Sound(\"hero\")\n"
                         "\tc = Sprite('hero')\n");
  tvu_code_test::putText(session, "enemies.py", "def make():\n    return Sprite(\"hero\")\n");
  // This call would fit, but a script whose name starts with a dot adds no row below.
  tvu_code_test::putText(session, ".draft.py", "Sprite(\"hero\")\n");
  tvu_code_test::putText(session, "level.py", "x = 1  # no quotes: \"her\" o\n");
  EXPECT_EQ(asset_uses(session, "hero.png"),
            (std::vector<AssetUse>{{"enemies", 1, "return Sprite(\"hero\")"},
                                   {"main", 1, "hero = Sprite(\"hero\", animation=\"run\"); b = Sprite(\"hero\")"},
                                   {"main", 3, "c = Sprite('hero')"}}));
  // "sfx/" alone names no sound in the bank, so it does not count as a use of the bank's file.
  tvu_code_test::putText(session, "level.py", "a = Sound(\"sfx/jump\")\nb = Sound(\"sfx/\")\n");
  EXPECT_EQ(asset_uses(session, "sfx.soundbank"), (std::vector<AssetUse>{{"level", 0, "a = Sound(\"sfx/jump\")"}}));
  EXPECT_TRUE(asset_uses(session, "notes.txt").empty());
}

// Colours are packed as red, green, blue, alpha from the highest byte down, with alpha FF when it
// is left out. A channel of 0.5 is 127.5 of 255 and rounds up to 80 hex. Zero also means "not a
// colour", so a fully transparent black cannot be told from a failed read.
TEST(LiteralColour, ReadsTuplesAndColorCallsOfUnitChannels) {
  struct Case {
    std::string_view text;
    uint32_t colour;
  };
  for (const Case& c : {Case{"(1, 0.5, 0)", 0xFF8000FFu}, Case{"Color(0,0,1,0.5)", 0x0000FF80u},
                        Case{" Color ( 1 , 1 , 1 ) ", 0xFFFFFFFFu}, Case{"(1, 2, 0)", 0}, Case{"(1, 0)", 0},
                        Case{"(1, 0, 0, 1, 1)", 0}, Case{"()", 0}, Case{"(1, , 0)", 0}, Case{"(1, 0x1, 0)", 0},
                        Case{"Color", 0}, Case{"", 0}, Case{"(-0.5, 0, 0)", 0}}) {
    EXPECT_EQ(literal_colour(c.text), c.colour) << c.text;
  }
}

TEST_F(AssetRefs, DetailsDescribeEveryKind) {
  // The hero image has a grid size as well, but its animations take that place in the description;
  // "tiles" has no animations and shows its grid.
  EXPECT_EQ(asset_detail(*index.find(Kind::Image, "hero")), "32 \u00D7 24 \u00B7 2 animations");
  EXPECT_EQ(asset_detail(*index.find(Kind::Image, "tiles")), "16 \u00D7 16 \u00B7 grid 8");
  // The bank's sound has 33075 samples at 22050 a second, which is 1.5 seconds, shown with two
  // decimals.
  EXPECT_EQ(asset_detail(*index.find(Kind::Sound, "sfx/jump")), "1.50 s");
  EXPECT_EQ(asset_detail(*index.find(Kind::Music, "song")), "MIDI");
  EXPECT_EQ(asset_detail(*index.find(Kind::Music, "theme")), "OGG");
  EXPECT_EQ(asset_detail(*index.find(Kind::Tilemap, "world")), "40 \u00D7 23 tiles");
  EXPECT_EQ(asset_detail(*index.find(Kind::Font, "pixel")), "8 px");
  const assets::Asset* hero = index.find(Kind::Image, "hero");
  EXPECT_EQ(clip_detail(hero->clips[0]), "4 frames \u00B7 12 fps");
  EXPECT_EQ(clip_detail(hero->clips[1]), "2 frames \u00B7 7.5 fps");
  // A count of one takes the singular "frame".
  EXPECT_EQ(clip_detail(assets::Clip{"one", 1, {0}}), "1 frame \u00B7 1 fps");
}

TEST_F(AssetRefs, DecimalsFollowTheInterfaceLanguageOnly) {
  // The interface language is shared by the whole process, so the old one is kept and put back
  // before anything is checked; otherwise later tests would format in French.
  const uint32_t english = l10nLocale();
  l10nSetLocale(static_cast<uint32_t>(l10nLocaleFind("fr")));
  const std::string french = asset_detail(*index.find(Kind::Sound, "sfx/jump"));
  l10nSetLocale(english);
  EXPECT_EQ(french, "1,50 s");
  // The first argument is the number of decimals. 7.25 is exact in binary, so it is a true tie,
  // and it goes to the even digit 2.
  EXPECT_EQ(decimal_text(1, 7.25), "7.2");

  // The process's own number locale has no say.
  ASSERT_EQ(setenv("LOCPATH", TAVLO_TEST_LOCALE_DIR, 1), 0);
  // LOCPATH has to be set before this call, because that is where the C library looks for the
  // built locale. German writes a decimal comma, so formatting that followed the process locale
  // would give "1,50 s".
  ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
      << "the build makes this locale with localedef into " << TAVLO_TEST_LOCALE_DIR;
  const std::string under_comma = asset_detail(*index.find(Kind::Sound, "sfx/jump"));
  const std::string clip = clip_detail(index.find(Kind::Image, "hero")->clips[1]);
  // Both texts were made while the comma locale was active. The plain "C" locale returns before
  // they are compared, so the rest of the process is not left with decimal commas.
  std::setlocale(LC_ALL, "C");
  unsetenv("LOCPATH");
  EXPECT_EQ(under_comma, "1.50 s");
  EXPECT_EQ(clip, "2 frames \u00B7 7.5 fps");
}

TEST_F(AssetRefs, CompletionValuesListAssetsWithTheBuiltInFontLast) {
  // Label and hint are joined with a space even when the hint is empty, hence the trailing space
  // after "pixel" below.
  const auto labels = [](const std::vector<CompletionItem>& rows) {
    std::vector<std::string> out;
    for (const CompletionItem& r : rows) out.push_back(r.label + " " + r.hint);
    return out;
  };
  EXPECT_EQ(labels(asset_values(ValueSource::font, index, "")),
            (std::vector<std::string>{"\"pixel\" ", "\"_default\" Built-in"}));
  EXPECT_EQ(labels(asset_values(ValueSource::image, index, "")),
            (std::vector<std::string>{"\"hero\" 32 \u00D7 24 \u00B7 2 animations", "\"tiles\" 16 \u00D7 16 \u00B7 grid 8"}));
  const auto clips = asset_values(ValueSource::animation, index, "hero");
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[1].insert, "\"idle\"");
  // Completion rows number the asset kinds one higher than AssetLink does: an image is 1 here and
  // 0 there, a sound 2 here and 1 there.
  EXPECT_EQ(clips[1].asset_kind, 1);
  EXPECT_EQ(clips[1].asset_name, "hero");
  EXPECT_EQ(clips[1].asset_part, "idle");
  EXPECT_EQ(clips[1].kind, CompletionKind::value);
  // The third argument names the image whose animations are listed, so an unknown image gives no
  // rows, and neither does a source that is not an asset.
  EXPECT_TRUE(asset_values(ValueSource::animation, index, "nothing").empty());
  EXPECT_TRUE(asset_values(ValueSource::ease, index, "").empty());
  EXPECT_EQ(asset_values(ValueSource::sound, index, "")[0].asset_kind, 2);
}

TEST_F(AssetRefs, UnknownNamesWarnWithTheClosestNameAndWhatToCreate) {
  const auto found = warnings("a = Sprite(\"herp\")\nb = Sprite(\"a/b\")\nc = Sound(\"bank/x\")\n"
                              "d = Sound(\"sfx/jmp\")\ne = Sprite(\"hero\", animation=\"rnu\")\nf = Sprite(\"hero\")\n");
  // Six lines give five warnings, as the last names an existing image. The count is asserted first
  // because the elements are indexed below.
  ASSERT_EQ(found.size(), 5u);
  EXPECT_EQ(found[0].kind, kUnknownAsset);
  EXPECT_EQ(found[0].name, "herp");
  EXPECT_EQ(found[0].suggestion, "hero");
  EXPECT_EQ(found[0].new_kind, "image");
  EXPECT_EQ(found[0].new_name, "herp");
  EXPECT_EQ(found[0].range.start, (Pos{0, 11}));
  EXPECT_EQ(found[0].range.end, (Pos{0, 17}));
  // A name with a slash gets no offer to create an image.
  EXPECT_EQ(found[1].new_kind, "");
  EXPECT_EQ(found[2].new_kind, "sound-bank");
  // For a missing bank the offer is the bank itself, so the new name is the part before the slash,
  // "bank" from "bank/x".
  EXPECT_EQ(found[2].new_name, "bank");
  EXPECT_EQ(found[3].new_kind, "") << "the bank exists";
  EXPECT_EQ(found[3].suggestion, "sfx/jump");
  EXPECT_EQ(found[4].kind, kUnknownAnimation);
  EXPECT_EQ(found[4].image, "hero");
  EXPECT_EQ(found[4].suggestion, "run");
}

// The first line warns once, over the animation argument from its keyword at column 38 to just
// past the closing quote at 52. In the second line tile=None counts as no tile, so the pair does
// not conflict.
TEST_F(AssetRefs, ATileAndAnAnimationTogetherWarnOnceFromTheKeyword) {
  const auto found = warnings("s = Sprite(\"hero\", tile=(0, 0, 8, 8), animation=\"run\")\n"
                              "t = Sprite(\"hero\", tile=None, animation=\"run\")\n");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].kind, kTileAndAnimation);
  EXPECT_EQ(found[0].range.start, (Pos{0, 38}));
  EXPECT_EQ(found[0].range.end, (Pos{0, 53}));
}

TEST_F(AssetRefs, DiagnosticsCarryTheSentenceAndFixes) {
  Editor editor;
  editor.set_text("Sprite(\"hero\", animation=\"rnu\")\nSprite(\"herp\")\n");
  const auto found = asset_diagnostics(editor, index);
  ASSERT_EQ(found.size(), 2u);
  EXPECT_EQ(found[0].code, kAssetNoAnimation);
  EXPECT_FALSE(found[0].error);
  EXPECT_EQ(found[1].code, kAssetUnknownName);
  EXPECT_EQ(found[1].english, "Nothing in the project is called \u201Cherp\u201D.");
  EXPECT_EQ(found[1].suggestion, "hero");
  EXPECT_EQ(found[1].new_kind, "image");
}

// Later colons stay in the rest, so "main:12:3" keeps line and column together as "12:3". An empty
// module or a missing colon is refused.
TEST(ParseOpenTarget, SplitsAtTheFirstColon) {
  std::string module;
  std::string rest;
  EXPECT_TRUE(parse_open_target("main:12:3", &module, &rest));
  EXPECT_EQ(module, "main");
  EXPECT_EQ(rest, "12:3");
  EXPECT_FALSE(parse_open_target(":12", &module, &rest));
  EXPECT_FALSE(parse_open_target("main", &module, &rest));
}

}  // namespace
}  // namespace tvu::code
