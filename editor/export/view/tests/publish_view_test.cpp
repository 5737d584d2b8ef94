// The publish sheet: its word helpers, the signed-out and younger layouts over
// this build's empty publish state, its requests to the host, and the
// signed-in layouts reached through the test seam's project record.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/export/age.h"
#include "editor/export/service_addresses.h"
#include "editor/export/testing/publish_seam.h"
#include "editor/export/view/publish_view.h"
#include "editor/kit/view.h"

namespace {

using tvu::PublishView;
namespace publish = tvu::publish;

// Checks the publish sheet in layers: the static helpers that turn codes, titles and dates into
// words, then the sheet as a signed-out or younger person meets it, then the signed-in layouts.
// Those last need a project record, which the tests inject through the seam and follow with a
// frame before looking at targets, drawn lines or the mode. Requests to the host are read from the
// frame by serial, as name plus text. The age state lives outside the view, so the fixture saves
// it, sets a known one and puts it back. Expected addresses are put together from the service
// constants, so they follow a change of site.
std::string site(std::string_view rest) { return std::string(tvu::services::kPageSite) + std::string(rest); }

TEST(PublishWords, AddressBeforePublishing) {
  // With fifty letters, the 40th is the first to pass 39, so forty remain. With 39 letters and "
  // bc", the count is still 39 at the space, then the hyphen and the b bring it to 41, and the c
  // is dropped.
  const std::string fortyA(40, 'a');
  const struct {
    std::string title;
    std::string address;
  } cases[] = {
      {"My Game!", site("/my-game-\u2026")},
      {"", site("/game-\u2026")},
      {"!?", site("/game-\u2026")},
      {"\u00DCn\u00EFcode", site("/n-code-\u2026")},
      {"  Space  Hop 2 ", site("/space-hop-2-\u2026")},
      // The slug stops right after the letter that takes it past 39 characters.
      {std::string(50, 'a'), site("/" + fortyA + "-\u2026")},
      {std::string(39, 'a') + " bc", site("/" + std::string(39, 'a') + "-b-\u2026")},
  };
  for (const auto& c : cases) EXPECT_EQ(PublishView::addressBefore(c.title), c.address) << c.title;
}

TEST(PublishWords, ShownAddress) {
  const struct {
    const char* url;
    const char* shown;
  } cases[] = {
      {"https://play.example/hop-1a2b/", "play.example/hop-1a2b"},
      {"play.example/hop/", "play.example/hop"},
      {"https://", ""},
      {"https://a/b//", "a/b/"},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PublishView::shownAddress(c.url), c.shown) << c.url;
}

// An empty code gives no words, and a code that is not known gives a general sentence: "Offline"
// with a capital and "boring" stand for those.
TEST(PublishWords, ErrorAndReasonSentences) {
  const struct {
    const char* code;
    const char* words;
  } errors[] = {
      {"", ""},
      {"publication_limit",
       "This account has as many published games as it can keep. Unpublish one to publish this one."},
      {"upload_invalid", "Tavlo couldn't read this project to publish it. Save it, then try again."},
      {"author_required", "Say the name your games are by."},
      {"rate_limited", "Too many tries for now. Wait a few minutes, then try again."},
      {"Offline", "Tavlo couldn't do it this time. Try again in a moment."},
  };
  for (const auto& c : errors) EXPECT_EQ(PublishView::errorWords(c.code), c.words) << c.code;
  const struct {
    const char* code;
    const char* words;
  } reasons[] = {
      {"", ""},
      {"copied", "It uses work copied from someone else, without their permission."},
      {"illegal", "It breaks the law."},
      {"boring", "It breaks the rules for published games."},
  };
  for (const auto& c : reasons) EXPECT_EQ(PublishView::reasonWords(c.code), c.words) << c.code;
}

// The button depends on the page's number: a fresh page offers to ask, 2 means it has been asked
// and leaves no button, and 3 means asking failed and offers another try.
TEST(PublishWords, ReviewWordsAndDays) {
  publish::Page page;
  EXPECT_EQ(PublishView::reviewButton(page), "Ask for a Review\u2026");
  EXPECT_EQ(PublishView::reviewFailedWords(page), "");
  page.review = 2;
  EXPECT_EQ(PublishView::reviewButton(page), "");
  EXPECT_NE(PublishView::reviewSaid(page).find("Review asked"), std::string::npos);
  page.review = 3;
  page.reviewError = "offline";
  EXPECT_EQ(PublishView::reviewButton(page), "Try Again");
  EXPECT_NE(PublishView::reviewFailedWords(page).find("Asking for a review needs a connection."), std::string::npos);
  // Codes that are not special to asking can read the same as a publishing error, here the one
  // about size.
  page.reviewError = "too_large";
  EXPECT_EQ(PublishView::reviewFailedWords(page), "This project is too large to publish.");

  EXPECT_EQ(PublishView::dayOf("2026-03-01T12:00:00Z"), "1 March 2026");
  // This is one second before the Unix epoch. Like text that is not a date, it gives an empty
  // string.
  EXPECT_EQ(PublishView::dayOf("1969-12-31T23:59:59Z"), "") << "no date before 1970";
  EXPECT_EQ(PublishView::dayOf("yesterday"), "");
}

TEST(PublishWords, TheDescriptionKeepsWholeCharacters) {
  const std::string ascii(250, 'x');
  EXPECT_EQ(PublishView::cutToCharacters(ascii, 200), std::string(200, 'x'));
  std::string mixed;
  for (int i = 0; i < 125; ++i) mixed += "\u00E9\U0001F600";  // two and four bytes
  // The limit counts characters, not bytes. The 125 pairs are 250 characters; 200 of them are 100
  // pairs of 2 + 4 bytes, so the cut text is 600 bytes long.
  const std::string cut = PublishView::cutToCharacters(mixed, 200);
  EXPECT_EQ(PublishView::characterCount(cut), 200u);
  EXPECT_EQ(cut.size(), 100u * (2 + 4)) << "never inside a character";
  EXPECT_EQ(PublishView::cutToCharacters("short", 200), "short");
}

// Holds one publish view with the game named "Hop" and a fixed age state, signed out until a test
// injects a record. The view and the age state are both put back in TearDown.
class PublishSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    escape.kind = TVU_EVENT_KEY_DOWN;
    escape.key = TVU_KEY_ESCAPE;
    // Has to be read before the next line replaces it; TearDown restores this text, so later tests
    // in the same process find the state they would have had.
    kept = tvu::age::stateText();
    tvu::age::setState("country=DE");
    const TVUPlatform fixed{nullptr, nullptr};
    handle = tvu_view_create(TVU_VIEW_PUBLISH, &fixed);
    ASSERT_NE(handle, nullptr);
    tvu_view_set_size(handle, 560, 720);
    tvu_view_publish_set_game(handle, "Hop");
    frame();
    // Takes the serial after a first frame as the baseline, so requests() reports only what the
    // test itself causes.
    seen = frame()->open_serial;
  }
  void TearDown() override {
    tvu_view_destroy(handle);
    tvu::age::setState(kept.c_str());
  }

  PublishView& sheet() { return static_cast<PublishView&>(*tvu::viewOf(handle)); }
  // Tests also call this for its effect alone: after a change of age state, or a press that
  // changes the mode, they take a frame before they read the mode.
  const TVUFrame* frame() { return tvu_view_frame(handle, 0); }
  // Finds a target in a fresh layout, or gives null. The pointer leads into the view's array, so
  // do not hold it across a press, an injection or a resize.
  const tvu::Target* target(std::string_view name) {
    sheet().ensureLayout();
    const int32_t at = sheet().targets.find(tvu::targetId(std::string(name).c_str()));
    return at < 0 ? nullptr : &sheet().targets.targets[at];
  }
  std::string label(std::string_view name) {
    const tvu::Target* t = target(name);
    return t == nullptr ? "<none>" : sheet().targets.text(t->label);
  }
  // Fields, addresses and the list of changes carry their text as the value; titles and buttons
  // carry it as the label.
  std::string value(std::string_view name) {
    const tvu::Target* t = target(name);
    return t == nullptr ? "<none>" : sheet().targets.text(t->value);
  }
  // A missing target reads as false, the same as an enabled one.
  bool disabled(std::string_view name) {
    const tvu::Target* t = target(name);
    return t != nullptr && (t->flags & tvu::kTargetDisabled) != 0;
  }
  // Copies the target first, since activating may lay the sheet out again and replace the array.
  // True means the press was taken, not that anything changed or was asked.
  bool press(std::string_view name) {
    const tvu::Target* t = target(name);
    if (t == nullptr) return false;
    const tvu::Target copy = *t;
    return sheet().activate(copy, tvu::kActionPress);
  }
  // The request sent since the last call as "name" or "name text", or "".
  std::string requests() {
    const TVUFrame* f = frame();
    if (f->open_serial == seen) return "";
    seen = f->open_serial;
    EXPECT_EQ(f->open_kind, 17u);
    // Requests without a text may carry a null target, which is read here as empty so that only
    // the name is returned.
    const std::string text = f->open_target != nullptr ? f->open_target : "";
    return text.empty() ? std::string(f->open_name) : std::string(f->open_name) + " " + text;
  }
  // The names of the sheet's targets in layout order.
  std::vector<std::string> names() {
    sheet().ensureLayout();
    std::vector<std::string> out;
    for (uint32_t i = 0; i < sheet().targets.count; ++i) {
      out.push_back(sheet().targets.text(sheet().targets.targets[i].name));
    }
    return out;
  }
  // Whether some drawn line of text reads exactly `words`.
  bool showsLine(std::string_view words) {
    // Searches the drawn items and not the targets, for lines such as counters and notes. The
    // whole line has to match, not a part of it.
    sheet().ensureLayout();
    for (const PublishView::Item& item : sheet().items) {
      if (item.kind == PublishView::kItemText && item.text == words) return true;
    }
    return false;
  }
  void inject(const publish::Project& record) {
    // A fatal assertion in a helper leaves only the helper, so the calling test goes on even when
    // the injection was refused.
    ASSERT_TRUE(publish::testing::injectProject(handle, record));
    frame();
  }
  // A signed-in person's project without a page: the publish form.
  static publish::Project noPage() {
    publish::Project record;
    record.state = publish::kNoPage;
    return record;
  }
  // A listed page that is known here, with an address and a date. Tests pass the state and then
  // change single fields to reach the other cards.
  static publish::Project published(int32_t state) {
    publish::Project record;
    record.state = state;
    record.listed = true;
    record.known = true;
    record.page.id = "p1";
    record.page.url = "https://play.example/hop-1a2b/";
    record.page.title = "Hop";
    record.page.stateText = "live";
    record.page.publishedAt = "2026-03-01T12:00:00Z";
    return record;
  }

  std::string kept;
  TVUEvent escape{};
  TVUViewHandle* handle = nullptr;
  uint32_t seen = 0;
};

TEST_F(PublishSheet, SignedOutShowsItsRowsInOrder) {
  EXPECT_EQ(tvu_view_publish_mode(handle), 0u);
  EXPECT_EQ(tvu_view_publish_younger(handle), 0u);
  const std::vector<std::string> expected = {
      "publish.sheet", "publish.title",     "publish.page",          "publish.signIn", "publish.or",
      "publish.link",  "publish.exportWeb", "publish.exportProject", "publish.footer", "publish.done"};
  // Compares the whole list, so a row that is added, lost or moved fails here.
  EXPECT_EQ(names(), expected);
  EXPECT_EQ(label("publish.title"), "Publish Hop");
  EXPECT_EQ(label("publish.sheet"), "Publish Hop");
  EXPECT_EQ(label("publish.page"), "A page on " + std::string(tvu::services::kPageSite) + " where anyone can play it.");
  EXPECT_EQ(label("publish.signIn"), "Sign In to Publish\u2026");
  EXPECT_EQ(label("publish.or"), "or, without an account");
  EXPECT_EQ(label("publish.link"), "Share a 7-Day Link");
  EXPECT_EQ(label("publish.exportWeb"), "Export a Web Build\u2026");
  EXPECT_EQ(label("publish.exportProject"), "Export the Project File\u2026");
  EXPECT_NE(label("publish.footer").find("The link works for 7 days"), std::string::npos);
  EXPECT_EQ(label("publish.done"), "Cancel");

  // The full-width buttons share one height and the content's width; the rows run down the sheet.
  const tvu::Target& signIn = *target("publish.signIn");
  for (const char* name : {"publish.link", "publish.exportWeb", "publish.exportProject"}) {
    const tvu::Target& t = *target(name);
    EXPECT_FLOAT_EQ(t.y1 - t.y0, signIn.y1 - signIn.y0) << name;
    EXPECT_FLOAT_EQ(t.x0, signIn.x0) << name;
    EXPECT_FLOAT_EQ(t.x1, signIn.x1) << name;
  }
  float last = -1;
  for (const std::string& name : names()) {
    // The first target is the card around all the rows, so it is left out of the descent. Each
    // remaining row has to start strictly lower than the one before, which also means no two share
    // a line.
    if (name == "publish.sheet") continue;
    EXPECT_GT(target(name)->y0, last) << name;
    last = target(name)->y0;
  }
  const tvu::Target& whole = *target("publish.sheet");
  // In a view 560 wide the card takes 460 points; the form further down is given other widths.
  EXPECT_FLOAT_EQ(whole.x1 - whole.x0, 460);

  // Without a game name the title is the bare word, with no trailing space.
  tvu_view_publish_set_game(handle, nullptr);
  EXPECT_EQ(label("publish.title"), "Publish");
}

TEST_F(PublishSheet, AskingTheHost) {
  ASSERT_TRUE(press("publish.exportWeb"));
  EXPECT_EQ(requests(), "export-web");
  // Exporting is left to the host: the sheet stays in its mode and the button keeps its words,
  // with no working state of its own.
  EXPECT_EQ(tvu_view_publish_mode(handle), 0u);
  EXPECT_EQ(label("publish.exportWeb"), "Export a Web Build\u2026");
  ASSERT_TRUE(press("publish.exportProject"));
  EXPECT_EQ(requests(), "export-project");
  ASSERT_TRUE(press("publish.signIn"));
  EXPECT_EQ(requests(), "sign-in");

  // No link can be made in this build: nothing changes and nothing is asked.
  const std::vector<std::string> before = names();
  ASSERT_TRUE(press("publish.link"));
  EXPECT_EQ(requests(), "");
  EXPECT_EQ(names(), before);
  EXPECT_EQ(label("publish.link"), "Share a 7-Day Link");

  // Escape and the closing button send the same request, even though the button reads "Cancel"
  // here.
  EXPECT_TRUE(tvu_view_handle_event(handle, &escape));
  EXPECT_EQ(requests(), "done");
  ASSERT_TRUE(press("publish.done"));
  EXPECT_EQ(requests(), "done");
}

TEST_F(PublishSheet, AYoungerPersonSeesTheNoteAndTheExports) {
  tvu::age::setState("box=younger@16;country=DE");
  // The new age state reaches the sheet with the next frame, so the mode is read only after it.
  frame();
  EXPECT_EQ(tvu_view_publish_mode(handle), 1u);
  EXPECT_EQ(tvu_view_publish_younger(handle), 1u);
  // Signing in and the seven-day link are both gone; the two exports stay, and the footer no
  // longer speaks of a link.
  const std::vector<std::string> expected = {"publish.sheet",     "publish.title",         "publish.younger",
                                             "publish.exportWeb", "publish.exportProject", "publish.footer",
                                             "publish.done"};
  EXPECT_EQ(names(), expected);
  EXPECT_EQ(label("publish.younger"),
            "A Tavlo Account is for people 16 and over. Everything else in Tavlo is yours.");
  EXPECT_EQ(label("publish.footer"), "A web build plays on any website: your own, a game jam's, " +
                                         std::string(tvu::services::kGameHostingSite) + ".");
  EXPECT_EQ(label("publish.done"), "Done");
  ASSERT_TRUE(press("publish.exportWeb"));
  EXPECT_EQ(requests(), "export-web");
  EXPECT_TRUE(tvu_view_handle_event(handle, &escape));
  EXPECT_EQ(requests(), "done");
}

TEST_F(PublishSheet, TheCallsAnswerOnlyForThePublishSheet) {
  const TVUPlatform fixed{nullptr, nullptr};
  TVUViewHandle* other = tvu_view_create(TVU_VIEW_SIGN_IN, &fixed);
  ASSERT_NE(other, nullptr);
  // With this state a publish sheet answers 1 to both questions, as the last line of the test
  // shows for the mode. The zeros from the sign-in view therefore come from the kind of view and
  // not from the age.
  tvu::age::setState("box=younger@16;country=DE");
  tvu_view_publish_set_game(other, "Hop");
  tvu_view_publish_set_project(other, nullptr);
  EXPECT_EQ(tvu_view_publish_mode(other), 0u);
  EXPECT_EQ(tvu_view_publish_younger(other), 0u);
  EXPECT_EQ(tvu_view_publish_mode(nullptr), 0u);
  // The seam refuses a view of another kind instead of casting it.
  EXPECT_FALSE(publish::testing::injectProject(other, noPage()));
  tvu_view_destroy(other);
  frame();
  EXPECT_EQ(tvu_view_publish_mode(handle), 1u);
}

TEST_F(PublishSheet, ALiveLinkShowsItsAddressAndButtons) {
  publish::Link live;
  live.url = "https://share.example/0123/";
  live.expiresAt = "2026-03-08T12:00:00Z";
  // A live link replaces the button that makes one with its address, a sentence and buttons of its
  // own.
  ASSERT_TRUE(publish::testing::injectLink(handle, PublishView::kLinkLive, live));
  EXPECT_EQ(target("publish.link"), nullptr);
  // The row shows the shortened address, but the requests below carry the full one, with scheme
  // and closing slash.
  EXPECT_EQ(value("publish.linkAddress"), "share.example/0123");
  EXPECT_EQ(label("publish.linkSaid"), "Anyone with the link can play until 8 March 2026. Then it's gone.");
  EXPECT_EQ(label("publish.done"), "Done");
  ASSERT_TRUE(press("publish.linkCopy"));
  EXPECT_EQ(requests(), "copy-link https://share.example/0123/");
  EXPECT_EQ(label("publish.linkCopy"), "Copied");
  ASSERT_TRUE(press("publish.linkOpen"));
  EXPECT_EQ(requests(), "open-page https://share.example/0123/");

  // While the link is being made the button is back under its old name, disabled and flagged as
  // working.
  ASSERT_TRUE(publish::testing::injectLink(handle, PublishView::kLinkMaking, publish::Link{}));
  EXPECT_EQ(label("publish.link"), "Making the Link\u2026");
  EXPECT_TRUE(disabled("publish.link"));
  EXPECT_NE(target("publish.link")->flags & PublishView::kTargetWorking, 0u);
}

TEST_F(PublishSheet, TheFormNeedsATitleAndAnAuthor) {
  inject(noPage());
  EXPECT_EQ(tvu_view_publish_mode(handle), 2u);
  // The record has no title of its own, so the form takes the game's name, and the address preview
  // follows from it.
  EXPECT_EQ(value("publish.form.title"), "Hop") << "the form starts from the game's name";
  EXPECT_EQ(value("publish.form.address"), site("/hop-\u2026"));
  // No page of the account names an author yet, so the form asks for one.
  ASSERT_NE(target("publish.form.author"), nullptr);
  EXPECT_TRUE(disabled("publish.go"));
  ASSERT_TRUE(press("publish.form.author"));
  // Pressing a field opens an editor through the frame. The tests then play the host by calling
  // fieldTyped and fieldEnded on the sheet themselves.
  EXPECT_NE(frame()->field_serial, 0u);
  // Ending the field trims the author on both sides, and a name was the last thing missing, so the
  // button becomes enabled.
  sheet().fieldEnded("  Kim ", tvu::kFieldReturn);
  EXPECT_EQ(sheet().formAuthor, "Kim");
  EXPECT_TRUE(showsLine("The page says \"by Kim\". Never your email."));
  EXPECT_FALSE(disabled("publish.go"));

  ASSERT_TRUE(press("publish.form.title"));
  // The second argument is the length in bytes: three letters and two spaces make 5.
  sheet().fieldTyped("Sky  ", 5);
  EXPECT_EQ(sheet().formTitle, "Sky  ") << "typing keeps what is typed";
  // Spaces alone trim to nothing, which counts as no title: the button is disabled again and the
  // address preview falls back to "game".
  sheet().fieldEnded("   ", tvu::kFieldReturn);
  EXPECT_EQ(sheet().formTitle, "");
  EXPECT_TRUE(disabled("publish.go"));
  EXPECT_EQ(value("publish.form.address"), site("/game-\u2026"));
  ASSERT_TRUE(press("publish.form.title"));
  sheet().fieldTyped("Sky", 3);
  // A cancelled field may pass a null text. The title then stays at the last typed text and does
  // not return to what it was before the field opened.
  sheet().fieldEnded(nullptr, tvu::kFieldCancelled);
  EXPECT_EQ(sheet().formTitle, "Sky") << "a cancelled field keeps what typing left";
  EXPECT_FALSE(disabled("publish.go"));

  // Publishing is not built: the sheet stays as it was, nothing flagged working.
  ASSERT_TRUE(press("publish.go"));
  EXPECT_FALSE(sheet().sent);
  EXPECT_EQ(label("publish.go"), "Publish");
  EXPECT_EQ(target("publish.sheet")->flags & PublishView::kTargetWorking, 0u);
  // The form for a new page has no card to go back to, so Escape asks the host to close. When
  // editing, it goes back to the card.
  EXPECT_TRUE(tvu_view_handle_event(handle, &escape));
  EXPECT_EQ(requests(), "done");
}

TEST_F(PublishSheet, TheFormWhileWorking) {
  publish::Project record = noPage();
  // A busy record locks the form: the button changes its words, the fields and ticks are disabled,
  // and both the button and the card carry the working flag.
  record.busy = true;
  inject(record);
  EXPECT_EQ(label("publish.go"), "Publishing\u2026");
  EXPECT_TRUE(disabled("publish.go"));
  EXPECT_NE(target("publish.go")->flags & PublishView::kTargetWorking, 0u);
  EXPECT_NE(target("publish.sheet")->flags & PublishView::kTargetWorking, 0u);
  EXPECT_TRUE(disabled("publish.form.title"));
  EXPECT_TRUE(disabled("publish.form.showCode"));
}

TEST_F(PublishSheet, ShowTheCodeCarriesAllowOpen) {
  inject(noPage());
  // Looks the target up again at each use, because every press below changes the layout.
  const auto checked = [&](const char* name) { return (target(name)->flags & tvu::kTargetChecked) != 0; };
  EXPECT_TRUE(checked("publish.form.showCode"));
  EXPECT_TRUE(checked("publish.form.allowOpen"));
  EXPECT_FALSE(checked("publish.form.private"));
  EXPECT_TRUE(disabled("publish.form.private"));
  // Opening in the editor depends on showing the code. Unticking the code also unticks and
  // disables the second box, and a line says why.
  ASSERT_TRUE(press("publish.form.showCode"));
  EXPECT_FALSE(checked("publish.form.showCode"));
  EXPECT_FALSE(checked("publish.form.allowOpen"));
  EXPECT_TRUE(disabled("publish.form.allowOpen"));
  EXPECT_TRUE(showsLine("Open in Tavlo needs the code, so it goes off with it."));
  // detailsNow gathers what the form holds, so the coupling has to show there too and not only in
  // the drawn boxes.
  EXPECT_EQ(sheet().detailsNow().allowOpen, 0);
  // The tick comes back with the code, so the earlier choice is not lost by turning the code off
  // and on again.
  ASSERT_TRUE(press("publish.form.showCode"));
  EXPECT_TRUE(checked("publish.form.allowOpen"));
  // The coupling runs one way: unticking this box leaves the code shown.
  ASSERT_TRUE(press("publish.form.allowOpen"));
  EXPECT_FALSE(checked("publish.form.allowOpen"));
  EXPECT_TRUE(checked("publish.form.showCode"));

  // The choices act as a radio pair: selecting the second clears the first, and it makes the page
  // private.
  ASSERT_TRUE(press("publish.form.who.1"));
  EXPECT_NE(target("publish.form.who.1")->flags & tvu::kTargetSelected, 0u);
  EXPECT_EQ(target("publish.form.who.0")->flags & tvu::kTargetSelected, 0u);
  EXPECT_EQ(sheet().detailsNow().visibility, "private");
  EXPECT_NE(label("publish.form.addressSaid").find("A draft: the page works only for you"), std::string::npos);
}

TEST_F(PublishSheet, TheDescriptionCounter) {
  inject(noPage());
  ASSERT_TRUE(press("publish.form.description"));
  std::string typed = "\u00E9";  // one character of two bytes
  // That makes 250 characters in 251 bytes. The limit keeps 200 characters: the two-byte one and
  // 199 others, so 201 bytes.
  typed += std::string(249, 'x');
  sheet().fieldTyped(typed.c_str(), static_cast<uint32_t>(typed.size()));
  EXPECT_EQ(PublishView::characterCount(sheet().formDescription), 200u);
  EXPECT_EQ(sheet().formDescription.size(), 201u);
  EXPECT_TRUE(showsLine("200 / 200"));
  // The ended text replaces the typed one. Unlike the title and the author, it keeps its spaces,
  // and the counter includes them: one, three letters and two make 6.
  sheet().fieldEnded(" two  ", tvu::kFieldReturn);
  EXPECT_EQ(sheet().formDescription, " two  ") << "the description is not trimmed";
  EXPECT_TRUE(showsLine("6 / 200"));
}

// Each change gives a file, a number for what happened, whether lines were counted, and the lines
// added and removed. The number is 0 for changed, 1 for added and 2 for removed.
TEST_F(PublishSheet, ThePageCardListsChanges) {
  publish::Project record = published(publish::kChanged);
  for (int i = 0; i < 9; ++i) record.changes.push_back({"f" + std::to_string(i) + ".py", 1, false, 0, 0});
  record.changes[1] = {"main.py", 0, true, 12, 3};
  record.changes[2] = {"old.png", 2, false, 0, 0};
  // A negative count cannot be shown, so the row falls back to the plain word "changed".
  record.changes[3] = {"odd.py", 0, true, -1, 0};
  inject(record);
  EXPECT_EQ(tvu_view_publish_mode(handle), 3u);
  EXPECT_EQ(label("publish.title"), "Hop is published");
  EXPECT_EQ(value("publish.address"), "play.example/hop-1a2b");
  // Nine changes are more than the card lists: the first six are named and the other three are
  // summed up in the last line.
  EXPECT_EQ(value("publish.changes"),
            "f0.py added, main.py  +12 \u22123, old.png removed, odd.py changed, f4.py added, f5.py added, "
            "and 3 more files");
  EXPECT_NE(target("publish.republish"), nullptr);
  EXPECT_TRUE(showsLine("and 3 more files"));
  // This is the seventh file, the first one past the six that are named.
  EXPECT_FALSE(showsLine("f6.py added"));

  // Seven changes leave one beyond the six, which checks the singular "file".
  record.changes.resize(7);
  inject(record);
  EXPECT_TRUE(showsLine("and 1 more file"));

  ASSERT_TRUE(press("publish.copyLink"));
  // The request carries the address from the record, not the shortened one shown on the card.
  EXPECT_EQ(requests(), "copy-link https://play.example/hop-1a2b/");
  EXPECT_EQ(label("publish.copyLink"), "Copied");
}

TEST_F(PublishSheet, ThePageCardByState) {
  publish::Project record = published(publish::kLive);
  inject(record);
  // A live page with nothing changed offers a snapshot and no republishing.
  EXPECT_NE(target("publish.snapshot"), nullptr);
  EXPECT_EQ(target("publish.republish"), nullptr);
  EXPECT_EQ(label("publish.facts"),
            "Anyone with the link \u00B7 Published 1 March 2026 \u00B7 the code readable \u00B7 Open in Tavlo allowed");

  // The state is still live, but a page that is not known here gets a note and the republish
  // button.
  record.known = false;
  inject(record);
  EXPECT_NE(target("publish.elsewhere"), nullptr);
  EXPECT_NE(target("publish.republish"), nullptr);

  record = published(publish::kFailed);
  record.page.visibility = "private";
  record.page.showCode = false;
  inject(record);
  EXPECT_NE(target("publish.failed"), nullptr);
  // With the code hidden, the part about opening it in the editor is left out of the facts, not
  // shown as refused.
  EXPECT_EQ(label("publish.facts"), "Only me \u00B7 Published 1 March 2026 \u00B7 the code hidden");

  // While the page is being made there is no address yet, and nothing to edit.
  record = published(publish::kRendering);
  inject(record);
  EXPECT_EQ(label("publish.title"), "Publishing Hop\u2026");
  EXPECT_NE(target("publish.making"), nullptr);
  EXPECT_EQ(target("publish.address"), nullptr);
  EXPECT_TRUE(disabled("publish.edit"));
  EXPECT_TRUE(disabled("publish.unpublish"));
  // Closing stays possible while the page is being made; only editing and unpublishing have to
  // wait.
  EXPECT_FALSE(disabled("publish.done"));
}

TEST_F(PublishSheet, ErrorRowsAreNamedByKind) {
  publish::Project record = noPage();
  record.error = "publication_limit";
  inject(record);
  // The account limit has a row name of its own. Other errors share the general row, and the two
  // do not appear together here.
  EXPECT_EQ(label("publish.limit"),
            "This account has as many published games as it can keep. Unpublish one to publish this one.");
  EXPECT_EQ(target("publish.error"), nullptr);
  record.error = "offline";
  inject(record);
  EXPECT_EQ(target("publish.limit"), nullptr);
  EXPECT_NE(target("publish.error"), nullptr);
}

TEST_F(PublishSheet, EditingAndUnpublishingComeBack) {
  inject(published(publish::kLive));
  ASSERT_TRUE(press("publish.edit"));
  frame();
  EXPECT_EQ(tvu_view_publish_mode(handle), 2u);
  EXPECT_EQ(label("publish.title"), "Edit Details");
  EXPECT_EQ(label("publish.go"), "Save");
  EXPECT_EQ(target("publish.form.author"), nullptr) << "editing never asks for the author";
  // While editing, the form shows the page's real address instead of a preview built from the
  // title.
  EXPECT_EQ(value("publish.form.address"), "play.example/hop-1a2b");
  EXPECT_TRUE(tvu_view_handle_event(handle, &escape));
  // Escape stays within the sheet here: it goes back to the card and asks the host for nothing.
  EXPECT_EQ(requests(), "");
  EXPECT_EQ(tvu_view_publish_mode(handle), 3u);

  ASSERT_TRUE(press("publish.unpublish"));
  frame();
  EXPECT_EQ(tvu_view_publish_mode(handle), 4u);
  EXPECT_EQ(label("publish.title"), "Unpublish Hop?");
  // Cancelling the confirmation returns to the card; it does not close the sheet.
  ASSERT_TRUE(press("publish.cancel"));
  frame();
  EXPECT_EQ(tvu_view_publish_mode(handle), 3u);
  ASSERT_TRUE(press("publish.unpublish"));
  // No frame is taken after the press above: looking up the target lays the sheet out, and that is
  // enough to find the confirm button.
  ASSERT_TRUE(press("publish.confirm"));
  frame();
  EXPECT_EQ(tvu_view_publish_mode(handle), 3u) << "withdrawing is not built: the card stays";
  EXPECT_EQ(requests(), "");
}

TEST_F(PublishSheet, TheTakenDownCard) {
  publish::Project record = published(publish::kTakenDown);
  record.page.reason = "spam";
  record.page.updatedAt = "2026-03-05T08:00:00Z";
  // With 2 the request has already been made, so the card offers no button for it.
  record.page.review = 2;
  inject(record);
  EXPECT_EQ(tvu_view_publish_mode(handle), 5u);
  EXPECT_EQ(label("publish.title"), "Hop was taken down");
  EXPECT_EQ(label("publish.takenDownDay"), "5 March 2026");
  EXPECT_EQ(label("publish.reason"), "Why: It is spam, or it misleads the people who play it.");
  EXPECT_EQ(target("publish.review"), nullptr);
  // A failed request brings the button back as a retry, together with an error row.
  record.page.review = 3;
  record.page.reviewError = "offline";
  // Without a reason code the card points to the email instead of showing an empty "Why:".
  record.page.reason.clear();
  inject(record);
  EXPECT_EQ(label("publish.review"), "Try Again");
  EXPECT_NE(target("publish.error"), nullptr);
  EXPECT_EQ(label("publish.reason"), "Why: the email we sent to your account's address says it.");
}

TEST_F(PublishSheet, TheFormTakesTwoColumnsOnAWideView) {
  inject(noPage());
  // The view has to be wide enough for both columns; at 1100 points the card grows to 820.
  tvu_view_set_size(handle, 1100, 600);
  frame();
  ASSERT_TRUE(sheet().twoColumns);
  const tvu::Target& whole = *target("publish.sheet");
  EXPECT_FLOAT_EQ(whole.x1 - whole.x0, 820);
  const tvu::Target& who = *target("publish.form.who.0");
  const tvu::Target& title = *target("publish.form.title");
  EXPECT_GT(who.x0, title.x1) << "who can play stands in the right column";
  EXPECT_LT(who.y0, title.y1) << "and the right column starts as high as the left";
  // The button stands below the cover in the left column, so it is not pulled up beside the form.
  EXPECT_GT(target("publish.go")->y0, target("publish.form.cover")->y1);

  // At 740 the columns stack again: who can play moves below the cover, and the card narrows to
  // 520.
  tvu_view_set_size(handle, 740, 600);
  frame();
  EXPECT_FALSE(sheet().twoColumns) << "below 760 points the form keeps one column";
  EXPECT_GT(target("publish.form.who.0")->y0, target("publish.form.cover")->y1);
  EXPECT_FLOAT_EQ(target("publish.sheet")->x1 - target("publish.sheet")->x0, 520);
}

// Every row of every signed-in layout lies inside the sheet and clear of the others.
TEST_F(PublishSheet, SignedInRowsStayApart) {
  publish::Project changed = published(publish::kChanged);
  // Eight changes fill the six named rows and also bring the line that sums up the rest.
  for (int i = 0; i < 8; ++i) changed.changes.push_back({"level" + std::to_string(i) + ".tmj", 0, true, 4, 1});
  changed.error = "publication_storage_limit";
  changed.drawing = true;
  publish::Project taken = published(publish::kTakenDown);
  taken.page.review = 3;
  taken.page.reviewError = "rate_limited";
  publish::Project form = noPage();
  form.error = "author_required";
  const struct {
    const char* what;
    publish::Project record;
    float width;
    float height;
    bool confirm;
  } cases[] = {
      {"form", form, 560, 720, false},         {"wide form", form, 1100, 600, false},
      {"narrow form", form, 300, 700, false},  {"page card", changed, 560, 720, false},
      {"confirmation", changed, 300, 500, true}, {"taken down", taken, 560, 720, false},
  };
  for (const auto& c : cases) {
    tvu_view_set_size(handle, c.width, c.height);
    // Injected after the resize, so the frame taken there already has the new width.
    inject(c.record);
    // The confirmation has no record of its own: it is reached from the published card by a press,
    // and the mode is checked so that the right layout is measured.
    if (c.confirm) {
      ASSERT_TRUE(press("publish.unpublish")) << c.what;
      frame();
      ASSERT_EQ(tvu_view_publish_mode(handle), 4u) << c.what;
    }
    const tvu::Targets& all = sheet().targets;
    const tvu::Target& whole = *target("publish.sheet");
    // Starts at 1 because target 0 is the card itself, which encloses the rest and would overlap
    // every one of them.
    for (uint32_t i = 1; i < all.count; ++i) {
      const tvu::Target& a = all.targets[i];
      const std::string an = all.text(a.name);
      EXPECT_TRUE(a.x0 >= whole.x0 && a.x1 <= whole.x1 && a.y0 >= whole.y0 && a.y1 <= whole.y1)
          << c.what << ": " << an << " leaves the sheet";
      // Starting at i + 1 compares each pair once and keeps a target from being compared with
      // itself.
      for (uint32_t j = i + 1; j < all.count; ++j) {
        const tvu::Target& b = all.targets[j];
        // The comparisons are strict, so rows may touch: one that ends at 100 and one that starts
        // at 100 count as apart.
        const bool overlap = a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
        EXPECT_FALSE(overlap) << c.what << ": " << an << " and " << all.text(b.name);
      }
    }
  }
}

}  // namespace
