// The sign-in sheet through its C calls and presses, over the dormant account
// layer and the process's age gate: the address check, code typing, the age
// box's outcomes, Escape, and the words of account errors.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "editor/capi/tvu.h"
#include "editor/capi/view_handle.h"
#include "editor/export/age.h"
#include "editor/export/view/sign_in_view.h"
#include "editor/kit/view.h"

namespace {

using tvu::SignInView;

// Checks the sign-in sheet's address test and error words directly, then drives a live sheet
// through its C handle. The fixture creates the handle under a fixed age state and finds targets
// by name to press them. An outcome reaches the tests through the frame, as a changed open_serial
// with its word in open_name, and the fixture remembers the last serial it read. The age state
// outlives a single sheet, so it is saved before each fixture test and restored afterwards.
TEST(SignInWords, AddressesThatLookLikeEmail) {
  // The good cases have one @, text before it and a dot inside the domain with text on both sides;
  // one letter after the dot is enough. Whitespace fails anywhere, even a trailing newline.
  const struct {
    const char* text;
    bool good;
  } cases[] = {
      {"a@b.cd", true},  {"first.last@mail.example.org", true},
      {"@b.cd", false},  {"a@b@c.de", false}, {"a@bcd", false}, {"a@.cd", false},
      {"a@b.", false},   {"a b@c.de", false}, {"a@b.c\td", false}, {"a@b.cd\n", false},
      {"", false},       {"a@b.c", true},
  };
  for (const auto& c : cases) EXPECT_EQ(SignInView::looksLikeEmail(c.text), c.good) << c.text;
}

// An empty result means the sheet has nothing to say for that code. The flag separates an expired
// code from a mistyped one under the same "code_invalid", and an unknown code such as "teapot"
// gets the general server message.
TEST(SignInWords, ErrorWords) {
  EXPECT_STREQ(SignInView::errorWords("", false), "");
  EXPECT_STREQ(SignInView::errorWords("session_ended", false), "");
  EXPECT_STREQ(SignInView::errorWords("terms_required", true), "");
  EXPECT_STREQ(SignInView::errorWords("bad_email", false), "That doesn't look like an email address.");
  EXPECT_STREQ(SignInView::errorWords("code_invalid", true), "This code has expired: codes work for 10 minutes.");
  EXPECT_STREQ(SignInView::errorWords("code_invalid", false),
               "That code doesn't match. Check the newest mail from Tavlo, or send a new code.");
  EXPECT_STREQ(SignInView::errorWords("code_attempts", false), "Too many wrong tries, so this code no longer works.");
  EXPECT_NE(std::string_view(SignInView::errorWords("offline", false)).find("You're offline."), std::string::npos);
  EXPECT_STREQ(SignInView::errorWords("teapot", false),
               "We can't reach Tavlo's server right now. Try again in a few minutes. Everything else in Tavlo works.");
}

class SignInSheet : public ::testing::Test {
 protected:
  void SetUp() override {
    escape.kind = TVU_EVENT_KEY_DOWN;
    escape.key = TVU_KEY_ESCAPE;
    // Must be read before setState below replaces the state, or TearDown would restore the test's
    // own value.
    kept = tvu::age::stateText();
    tvu::age::setState("country=DE");
    const TVUPlatform fixed{nullptr, nullptr};
    handle = tvu_view_create(TVU_VIEW_SIGN_IN, &fixed);
    ASSERT_NE(handle, nullptr);
    tvu_view_set_size(handle, 520, 640);
    frame();
  }
  void TearDown() override {
    tvu_view_destroy(handle);
    tvu::age::setState(kept.c_str());
  }

  SignInView& sheet() { return static_cast<SignInView&>(*tvu::viewOf(handle)); }
  const TVUFrame* frame() { return tvu_view_frame(handle, 0); }
  // Lays the sheet out before the lookup, so the targets match the current state. The pointer
  // leads into the sheet's own list, so use it before anything changes the layout.
  const tvu::Target* target(std::string_view name) {
    sheet().ensureLayout();
    const int32_t at = sheet().targets.find(tvu::targetId(std::string(name).c_str()));
    return at < 0 ? nullptr : &sheet().targets.targets[at];
  }
  bool press(std::string_view name) {
    const tvu::Target* t = target(name);
    if (t == nullptr) return false;
    // A copy stays valid even if the press changes the list that t points into.
    const tvu::Target copy = *t;
    return sheet().activate(copy, tvu::kActionPress);
  }
  // The outcome sent since the last call, or "".
  std::string outcomes() {
    const TVUFrame* f = frame();
    // An unchanged serial means nothing new was sent, even though open_name may still hold the
    // previous word.
    if (f->open_serial == seen) return "";
    seen = f->open_serial;
    EXPECT_EQ(f->open_kind, 18u);
    return f->open_name;
  }
  // Whether the sheet's texts, wrapped lines joined again by spaces, hold the words.
  bool shows(std::string_view words) {
    sheet().ensureLayout();
    std::string all;
    // The added space lets a phrase match across a line wrap; it also lets one match across two
    // neighbouring items.
    for (const SignInView::Item& item : sheet().items) all += item.text + " ";
    return all.find(words) != std::string::npos;
  }

  std::string kept;
  TVUEvent escape{};
  TVUViewHandle* handle = nullptr;
  uint32_t seen = 0;
};

TEST_F(SignInSheet, OpensOnTheEmailStepWithItsField) {
  tvu_view_sign_in_set_game(handle, "Hop");
  tvu_view_sign_in_set_email(handle, "me@example.org");
  const TVUFrame* f = frame();
  EXPECT_NE(f->field_serial, 0u) << "the e-mail field opens by itself";
  EXPECT_EQ(f->field_flags, static_cast<uint32_t>(TVU_FIELD_EMAIL));
  EXPECT_EQ(sheet().title(), "Sign in to publish Hop");
  EXPECT_STREQ(sheet().accessName(), "Sign in to Tavlo");
  EXPECT_STREQ(sheet().targets.text(target("signIn.email")->value), "me@example.org");
  EXPECT_NE(target("signIn.terms"), nullptr);
  EXPECT_TRUE(shows("I'm 16 or older and I accept the "));
  EXPECT_FALSE(shows("[Terms]")) << "the link's brackets are not shown";
  EXPECT_NE(target("signIn.continue"), nullptr);
  EXPECT_NE(target("signIn.cancel"), nullptr);
  // A press on the terms link also goes out through the frame's open fields, but with kind 5, so
  // outcomes() would fail here because it expects 18.
  ASSERT_TRUE(press("signIn.terms"));
  EXPECT_EQ(frame()->open_kind, 5u);
  seen = frame()->open_serial;
}

TEST_F(SignInSheet, ContinueTwiceWithoutTheBoxMeansYounger) {
  tvu_view_sign_in_set_email(handle, "me@example.org");
  // The first press without the tick only shows the prompt; the second one counts as the answer
  // and also changes the age gate.
  ASSERT_TRUE(press("signIn.continue"));
  EXPECT_EQ(outcomes(), "");
  EXPECT_TRUE(shows("Tick the box to go on. A Tavlo Account is for people 16 and over."));
  ASSERT_TRUE(press("signIn.continue"));
  EXPECT_EQ(outcomes(), "younger");
  EXPECT_TRUE(tvu::age::younger());
  // The press is still accepted after the sheet has sent its outcome, but it adds no second one.
  EXPECT_TRUE(press("signIn.cancel"));
  EXPECT_EQ(outcomes(), "") << "only the first outcome is sent";
}

TEST_F(SignInSheet, TickedWithAGoodAddressRecordsOverAndNothingElse) {
  tvu_view_sign_in_set_email(handle, "not an address");
  ASSERT_TRUE(press("signIn.age"));
  EXPECT_TRUE(sheet().ageTicked);
  ASSERT_TRUE(press("signIn.continue"));
  EXPECT_TRUE(sheet().badEmail);
  EXPECT_TRUE(shows("That doesn't look like an email address."));
  // The address is checked before the age answer is recorded, so a typing mistake leaves the gate
  // untouched although the box is ticked.
  EXPECT_EQ(tvu::age::state().box.kind, 0) << "a bad address records nothing";

  // Typing clears the error at once, without waiting for another press of Continue.
  sheet().fieldTyped("me@example.org", 14);
  EXPECT_FALSE(sheet().badEmail);
  ASSERT_TRUE(press("signIn.continue"));
  EXPECT_EQ(tvu::age::state().box.kind, 2);
  EXPECT_EQ(outcomes(), "");
  EXPECT_EQ(sheet().step, SignInView::kStepEmail);
  EXPECT_FALSE(shows("That doesn't look like an email address."));
}

TEST_F(SignInSheet, AYoungerSignalSendsYoungerWithoutACode) {
  // Replaces the state after the sheet was created, so the next frame has to notice the signal
  // without any press.
  tvu::age::setState("signal=apple:younger@16;country=DE");
  frame();
  EXPECT_EQ(outcomes(), "younger") << "a younger person is told as soon as the gate knows";
}

TEST_F(SignInSheet, EscapeSendsDoneOnce) {
  EXPECT_TRUE(tvu_view_handle_event(handle, &escape));
  EXPECT_EQ(outcomes(), "done");
  // The second Escape is still handled, but the serial stays the same and no outcome follows.
  EXPECT_TRUE(tvu_view_handle_event(handle, &escape));
  EXPECT_EQ(outcomes(), "");
}

TEST_F(SignInSheet, TheCodeKeepsSixDigits) {
  // Set directly, so the digit filter is tested without sending an address first.
  sheet().step = SignInView::kStepCode;
  sheet().fieldTyped("12-34-56", 8);
  EXPECT_EQ(sheet().code, "123456");
  // A seventh digit is dropped and the first six stay.
  sheet().fieldTyped("1234567", 7);
  EXPECT_EQ(sheet().code, "123456");
  // Ending the field filters the text in the same way and replaces the old code, even when fewer
  // than six digits remain.
  sheet().fieldEnded("9 9 x", tvu::kFieldReturn);
  EXPECT_EQ(sheet().code, "99");
}

}  // namespace
