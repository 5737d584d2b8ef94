// The starters file, the new-project request and the settings a new project
// gets from its starter's.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "editor/base/heap_json.h"
#include "editor/capi/tvu_home.h"
#include "editor/home/basics/home_model.h"
#include "editor/home/basics/project_settings.h"
#include "editor/home/basics/setup.h"
#include "editor/project/version_stamp.h"

namespace tvu::home {
namespace {

// Whatever the parser left in the list comes back even when it fails, so a test can check that
// refused text yields no starters. The outcome itself goes to `ok`, which may be null.
std::vector<Starter> starters(const std::string& text, bool* ok = nullptr) {
  std::vector<Starter> out;
  const bool parsed = parseStarters(text.data(), text.size(), &out);
  if (ok) *ok = parsed;
  return out;
}

// The id and time have defaults so that tests about sizes and palettes need not name them. The
// request stays a raw pointer because null is one of the inputs under test.
std::string settings(const std::string& from, const char* request, const char* id = "ID",
                     const char* created = "2024-05-01T10:20:30Z") {
  return projectSettings(from.data(), from.size(), request, id, created);
}

// A gtest ASSERT can only be used in a function returning void, so this helper uses EXPECT: the
// text is printed on failure and the test goes on with whatever `j` holds.
sound::Json parsed(const std::string& text) {
  sound::Json j;
  EXPECT_TRUE(sound::parseJson(text.data(), text.size(), j)) << text;
  return j;
}

// Keys come back in document order, which lets tests tell members that kept their place from those
// appended at the end.
std::vector<std::string> keys(const sound::Json& object) {
  std::vector<std::string> out;
  for (const sound::JsonMember& m : object.members) out.push_back(m.key);
  return out;
}

TEST(Starters, EntriesAreReadLenientlyAndThoseWithoutAnIdDropped) {
  bool ok = false;
  // Of the seven entries three survive: the one without an id, the one with an empty id, the
  // number and the string are dropped. A field of the wrong type costs only that field, so B stays
  // although its lines, art, goodFirst and verb are all unusable.
  const std::vector<Starter> list = starters(R"([
      {"id":"A","description":"d","verb":"jump","controls":"keys","counterpart":"GameA","lines":41.9,
       "goodFirst":true,"mechanics":["score",3,"health"],"include":["follow"],"guideSteps":["Run"],
       "art":[{"role":"hero"}],"title":"ignored"},
      {"id":"B","lines":-3,"art":{"role":"hero"},"goodFirst":"yes","verb":7},
      {"title":"no id"}, {"id":""}, 5, "text",
      {"id":"C","lines":1e300}])",
                                             &ok);
  ASSERT_TRUE(ok);
  // This has to be an ASSERT, since the lines below index the list up to 2.
  ASSERT_EQ(list.size(), 3u);
  const Starter& a = list[0];
  EXPECT_EQ(a.verb, "jump");
  EXPECT_EQ(a.counterpart, "GameA");
  // Fractions are cut off, not rounded: 41.9 gives 41.
  EXPECT_EQ(a.lines, 41);
  EXPECT_TRUE(a.goodFirst);
  // The 3 between the two names is skipped and the strings around it keep their order.
  EXPECT_EQ(a.mechanics, (std::vector<std::string>{"score", "health"}));
  // The roles stay as JSON text, which is the form the request later places under "roles".
  EXPECT_EQ(a.art, R"([{"role":"hero"}])");
  const Starter& b = list[1];
  EXPECT_EQ(b.lines, 0);
  // Only an array counts as art. B's single object leaves the text empty, which is how a starter
  // without roles looks.
  EXPECT_EQ(b.art, "");
  EXPECT_FALSE(b.goodFirst);
  EXPECT_EQ(b.verb, "");
  EXPECT_EQ(list[2].lines, 0);  // not a count a starter can have

  // An empty array is a valid file with no starters, so success cannot be judged by the list being
  // empty.
  EXPECT_TRUE(starters("[]", &ok).empty());
  EXPECT_TRUE(ok);
  // Empty text, an object, an unclosed array and a bare string are refused as a whole, unlike a
  // bad entry inside a good array.
  for (const char* bad : {"", "{}", "[", "\"x\""}) {
    EXPECT_TRUE(starters(bad, &ok).empty());
    EXPECT_FALSE(ok) << bad;
  }
  Model m;
  m.setStarters(list);
  EXPECT_EQ(m.starter("B")->id, "B");
  // An unknown id gives null, so callers have to test the pointer before using it.
  EXPECT_EQ(m.starter("Z"), nullptr);
}

TEST(NewProjectRequest, SaysTheScreenAndAsksForArtWheneverTheStarterHasRoles) {
  Starter withArt;
  withArt.id = kBlankStarter;
  withArt.art = R"([{"role":"hero"}])";
  Starter plain;
  plain.id = kBlankStarter;

  home::Setup s;
  // The whole text is compared, so this fixes the defaults and the member order as well as the
  // values. An untouched setup draws in "pixel" with seed 0.
  EXPECT_EQ(s.json(&withArt),
            R"({"name":"My Game","starter":"StarterBlank","screen":"default","sceneSize":{"width":320,"height":180},)"
            R"("palette":"tavlo16","include":[],"art":{"style":"pixel","seed":0,"roles":[{"role":"hero"}]}})");
  // Without roles the "art" member is left out entirely; it is not written as null or as an empty
  // object.
  EXPECT_EQ(s.json(&plain),
            R"({"name":"My Game","starter":"StarterBlank","screen":"default","sceneSize":{"width":320,"height":180},)"
            R"("palette":"tavlo16","include":[]})");
  // The screen name depends on the preset: 0 gives "pico8", 13 gives "custom", and -1, 6 and 14
  // give "default". An empty style is written as "pixel", and a chosen style is dropped when the
  // starter has no roles or is null.
  const struct {
    int32_t preset;
    const char* palette;
    const char* style;
    const Starter* starter;
    const char* screen;
    const char* art;  // null: no "art" member
  } cases[] = {
      // The look left as the sheet opens is the starter's own: "Pixel", drawn too.
      {-1, "tavlo16", "", &withArt, "default", R"({"style":"pixel","seed":7,"roles":[{"role":"hero"}]})"},
      {13, "tavlo16", "flat", &withArt, "custom", R"({"style":"flat","seed":7,"roles":[{"role":"hero"}]})"},
      {0, "pico8", "", &withArt, "pico8", R"({"style":"pixel","seed":7,"roles":[{"role":"hero"}]})"},
      {14, "tavlo16", "ink", &withArt, "default", R"({"style":"ink","seed":7,"roles":[{"role":"hero"}]})"},
      {6, "pico8", "ink", &plain, "default", nullptr},
      {6, "pico8", "ink", nullptr, "default", nullptr},
  };
  for (const auto& c : cases) {
    home::Setup setup;
    setup.preset = c.preset;
    // Only the width is changed, which is enough to show that the size comes from the fields and
    // not from the preset.
    setup.width = 640;
    setup.palette = c.palette;
    setup.style = c.style;
    setup.seed = 7;
    // The quote inside the second name checks escaping: unescaped, it would end the string early
    // and the request would not parse.
    setup.include = {"score", "a\"b"};
    const sound::Json j = parsed(setup.json(c.starter));
    EXPECT_EQ(j.str("screen", ""), c.screen) << c.preset;
    EXPECT_EQ(sound::jsonWrite(*j.get("include")), R"(["score","a\"b"])");
    EXPECT_EQ(j.get("sceneSize")->num("width", 0), 640);
    const sound::Json* art = j.get("art");
    // "none" stands for a missing member on both sides, so a case expecting no art fails if one is
    // written.
    EXPECT_EQ(art ? sound::jsonWrite(*art) : std::string("none"), c.art ? c.art : "none") << c.preset;
  }
}

TEST(NewProjectSettings, TheStartersSettingsGetTheProjectsIdentityAndChoices) {
  const std::string starter =
      R"({"title":"Blank","meta":{"author":"me","projectID":"old","revision":9},"sceneSize":{"width":320,"height":180},)"
      R"("defaultPalette":"tavlo16","experimental":{"flag":1}})";
  const sound::Json j = parsed(settings(starter, R"({"sceneSize":{"width":640,"height":360},"palette":"pico8"})"));
  // Members the starter already had keep their places, even when their values are replaced, and
  // "tavlo" is appended. Unknown members such as "flag" survive.
  EXPECT_EQ(keys(j), (std::vector<std::string>{"title", "meta", "sceneSize", "defaultPalette", "experimental", "tavlo"}));
  // The author is kept, while the project gets its own id and starts again at revision 1 instead
  // of the starter's 9. Both times are the creation time.
  EXPECT_EQ(sound::jsonWrite(*j.get("meta")),
            R"({"author":"me","projectID":"ID","revision":1,"createdAt":"2024-05-01T10:20:30.000Z",)"
            R"("modifiedAt":"2024-05-01T10:20:30.000Z"})");
  // A size taken from the request is written height first, whatever order the request used. The
  // next test relies on this to tell a replaced size from a kept one.
  EXPECT_EQ(sound::jsonWrite(*j.get("sceneSize")), R"({"height":360,"width":640})");
  EXPECT_EQ(j.str("defaultPalette", ""), "pico8");
  EXPECT_EQ(sound::jsonWrite(*j.get("experimental")), R"({"flag":1,"runtime":"tavlo-script"})");
  EXPECT_EQ(j.get("tavlo")->str("wrote", ""), stamp::kWrote);
}

TEST(NewProjectSettings, SizesAndPalettesOutsideWhatTheEngineTakesKeepTheStarters) {
  const std::string starter = R"({"sceneSize":{"width":320,"height":180},"defaultPalette":"tavlo16"})";
  // The edges are tried from both sides: width 63 is refused and 64 taken, height 1081 is refused
  // and 1080 taken, and 1920 by 64 passes. A size is taken whole or not at all: in 15 by 200 the
  // height alone would do, yet 320 by 180 stays. Palette names are case-sensitive, so "PICO8"
  // changes nothing.
  const struct {
    const char* request;
    const char* size;
    const char* palette;
  } cases[] = {
      {R"({"sceneSize":{"width":63,"height":180}})", R"({"width":320,"height":180})", "tavlo16"},
      {R"({"sceneSize":{"width":320,"height":1081}})", R"({"width":320,"height":180})", "tavlo16"},
      {R"({"sceneSize":{"width":2560,"height":1440}})", R"({"width":320,"height":180})", "tavlo16"},
      {R"({"sceneSize":{"width":15,"height":200}})", R"({"width":320,"height":180})", "tavlo16"},
      {R"({"sceneSize":{"width":64,"height":1080}})", R"({"height":1080,"width":64})", "tavlo16"},
      {R"({"sceneSize":{"width":1920,"height":64}})", R"({"height":64,"width":1920})", "tavlo16"},
      {R"({"sceneSize":{"width":"640","height":360}})", R"({"width":320,"height":180})", "tavlo16"},
      {R"({"sceneSize":[640,360]})", R"({"width":320,"height":180})", "tavlo16"},
      {R"({"palette":"PICO8"})", R"({"width":320,"height":180})", "tavlo16"},
      {R"({"palette":"nothing"})", R"({"width":320,"height":180})", "tavlo16"},
      {R"({"palette":3})", R"({"width":320,"height":180})", "tavlo16"},
      {R"(["not an object"])", R"({"width":320,"height":180})", "tavlo16"},
      {"not json", R"({"width":320,"height":180})", "tavlo16"},
      {nullptr, R"({"width":320,"height":180})", "tavlo16"},
  };
  for (const auto& c : cases) {
    const sound::Json j = parsed(settings(starter, c.request));
    EXPECT_EQ(sound::jsonWrite(*j.get("sceneSize")), c.size) << (c.request ? c.request : "null");
    EXPECT_EQ(j.str("defaultPalette", ""), c.palette) << (c.request ? c.request : "null");
  }
}

TEST(NewProjectSettings, SettingsThatAreNotAnObjectStartEmpty) {
  const char* request = R"({"sceneSize":{"width":640,"height":360},"palette":"pico8"})";
  // Unreadable text and JSON that is not an object both act as an empty object, so the keys appear
  // in the order the function adds them, "meta" first.
  for (const char* from : {"not json", "[1,2]", "", "\"text\""}) {
    const sound::Json j = parsed(settings(from, request));
    EXPECT_EQ(keys(j), (std::vector<std::string>{"meta", "sceneSize", "defaultPalette", "experimental", "tavlo"}))
        << from;
    EXPECT_EQ(sound::jsonWrite(*j.get("experimental")), R"({"runtime":"tavlo-script"})");
  }
  // Null text counts as no text even with a length of 5. With neither id nor time, "meta" holds
  // only the revision; position 1 is right after the opening brace.
  EXPECT_EQ(projectSettings(nullptr, 5, nullptr, nullptr, nullptr).find("\"meta\":{\"revision\":1}"), 1u);
  // A "meta" that is not an object is replaced.
  EXPECT_EQ(sound::jsonWrite(*parsed(settings(R"({"meta":[1]})", nullptr, "", "")).get("meta")), R"({"revision":1})");
}

TEST(NewProjectSettings, TimesGainMillisecondsOnlyWhenPlainUtc) {
  // Only a full date, a "T", a time to the second and a closing "Z" gain ".000". The variant with
  // a space has the same length, so length alone cannot decide; the rest pass through unchanged.
  const std::pair<const char*, const char*> cases[] = {
      {"2024-05-01T10:20:30Z", "2024-05-01T10:20:30.000Z"},
      {"2024-05-01T10:20:30.5Z", "2024-05-01T10:20:30.5Z"},
      {"2024-05-01 10:20:30Z", "2024-05-01 10:20:30Z"},
      {"2024-05-01T10:20:30+01", "2024-05-01T10:20:30+01"},
      {"T10:20Z", "T10:20Z"},
      {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(dateFor266(in), out) << in;
  EXPECT_EQ(dateFor266(nullptr), "");
}

TEST(NewProjectSettings, TheCallCopiesWhatFitsAndAlwaysSaysTheFullLength) {
  const std::string from = R"({"sceneSize":{"width":320,"height":180}})";
  const std::string whole = settings(from, nullptr, "ID", "2024-05-01T10:20:30Z");
  char one[1] = {'x'};
  // With room for one byte only the terminator fits, yet the result is still the full length, not
  // counting that terminator.
  EXPECT_EQ(tvu_project_settings(from.data(), static_cast<uint32_t>(from.size()), nullptr, "ID", "2024-05-01T10:20:30Z",
                                 one, 1),
            whole.size());
  EXPECT_EQ(one[0], '\0');
  // Eleven bytes hold ten characters and the terminator.
  std::vector<char> small(11, 'x');
  tvu_project_settings(from.data(), static_cast<uint32_t>(from.size()), nullptr, "ID", "2024-05-01T10:20:30Z",
                       small.data(), 11);
  EXPECT_EQ(std::string(small.data()), whole.substr(0, 10));
  std::vector<char> full(whole.size() + 1);
  EXPECT_EQ(tvu_project_settings(from.data(), static_cast<uint32_t>(from.size()), nullptr, "ID",
                                 "2024-05-01T10:20:30Z", full.data(), static_cast<uint32_t>(full.size())),
            whole.size());
  EXPECT_EQ(std::string(full.data()), whole);
  // A null buffer with no capacity is a pure size query, so a caller can ask first and then
  // allocate the result plus one.
  EXPECT_EQ(tvu_project_settings(nullptr, 0, nullptr, nullptr, nullptr, nullptr, 0),
            projectSettings(nullptr, 0, nullptr, nullptr, nullptr).size());
}

}  // namespace
}  // namespace tvu::home
