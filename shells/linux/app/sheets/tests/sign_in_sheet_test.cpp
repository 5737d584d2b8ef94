// The sign-in sheet and the account's start: in this build asking for the
// sheet only beeps and the launch starts no driver; shown as it would be with
// the account built, the sheet is one for the program, prefilled with the
// remembered address, and ends once with the view's outcome. The person's
// data is saved as JSON where they choose, and a failed write is said.
#include <gtest/gtest.h>

#include "platform/files/whole_file.h"
#include "shells/linux/app/sheets/account_start.h"
#include "shells/linux/app/sheets/sign_in_sheet.h"
#include "shells/linux/app/sheets/tests/sheet_fixture.h"
#include "shells/linux/host/user_defaults.h"

namespace {

using tavlo_sheets::SignInSheet;

// Adds a defaults store and a list of sheet results to the sheet fixture. No sheet is made in
// SetUp, since the tests differ in how they ask for one and in what the store holds beforehand.
class SignInSheetTest : public tavlo_sheets_test::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    if (HasFatalFailure()) return;
    // The store's file lies in the test's scratch folder, so an address remembered by one test
    // does not reach another.
    defaults = std::make_unique<tavlo_host::UserDefaults>(scratch("defaults.json"), loop);
  }
  void TearDown() override {
    // The context holds on to the sign-in sheet while it is up. A test that stops early would
    // leave it there, so it is dropped before the defaults, which the sheet was given as a plain
    // pointer.
    context->signIn = nullptr;
    defaults.reset();
    SheetTest::TearDown();
  }
  // The label of the view's element with this key; none when it has none.
  static std::optional<std::string> valueOf(TVUViewHandle* view, const std::string& key) {
    tvu_view_access_build(view);
    for (std::uint32_t i = 0; i < tvu_view_access_count(view); ++i) {
      TVUAccessNode node{};
      if (tvu_view_access_node(view, i, &node) && node.key != nullptr && key == node.key) {
        // A matching element without a value gives an empty string, so nullopt means only that no
        // element has the key.
        return std::string(node.value != nullptr ? node.value : "");
      }
    }
    return std::nullopt;
  }

  std::unique_ptr<tavlo_host::UserDefaults> defaults;
  std::vector<std::string> results;
};

TEST_F(SignInSheetTest, WithoutTheAccountAskingForTheSheetOnlyBeeps) {
  // The expectations below hold only for a build without the account, so the test stops here in
  // any other.
  ASSERT_FALSE(tavlo_host::HostAccount::built());
  auto* parent = projectWindow(project("Game"));
  ASSERT_NE(parent, nullptr);
  const auto shown = SignInSheet::show(*context, parentOf(parent), std::string("Game"), defaults.get(),
                                       [this](const std::string& result) { results.push_back(result); });
  EXPECT_EQ(shown, nullptr);
  EXPECT_EQ(beeps, 1);
  EXPECT_TRUE(context->open.empty()) << "no window was made";
  EXPECT_EQ(context->signIn, nullptr);
  EXPECT_EQ(parent->sheet, nullptr);
}

TEST_F(SignInSheetTest, TheSheetIsOneForTheProgramAndEscapeEndsItOnce) {
  // The address is stored before the sheet is made, so that the sheet can start out with it in its
  // email field.
  defaults->set(tavlo_sheets::kAccountEmailKey, std::string("kim@example.test"));
  auto* parent = projectWindow(project("Game"));
  ASSERT_NE(parent, nullptr);
  // In this same build show returns null and beeps, as the test above checks, while showAlways
  // makes the sheet, which is what lets the tests reach it.
  const auto sheet = SignInSheet::showAlways(*context, parentOf(parent), std::string("Game"), defaults.get(),
                                             [this](const std::string& result) { results.push_back(result); });
  ASSERT_NE(sheet, nullptr);
  EXPECT_EQ(context->signIn, sheet);
  EXPECT_EQ(parent->sheet, &sheet->window().window());
  EXPECT_EQ(valueOf(sheet->view(), "signIn.email"), "kim@example.test");
  const float reported = tvu_view_sheet_height(sheet->view());
  ASSERT_GE(reported, 160.0f);
  EXPECT_EQ(heightOf(sheet->window().sdlWindow()), static_cast<int>(std::ceil(reported)));

  // The second request has no parent, no title and a callback of its own. It gets the first sheet
  // back, and since "the second" never turns up in results, its callback is not run.
  const auto again = SignInSheet::showAlways(*context, {}, std::nullopt, defaults.get(),
                                             [this](const std::string&) { results.push_back("the second"); });
  EXPECT_EQ(again, sheet) << "asking again brings the shown sheet forward";
  EXPECT_EQ(context->open.size(), 1u);

  // xdotool sends the key to whichever window has the input focus, so the test waits until the
  // sheet is drawn and holds it. Sent earlier, Escape could land in another window.
  ASSERT_TRUE(pumpUntil([&] {
    return !sheet->window().pane().unshownFrame &&
           (SDL_GetWindowFlags(sheet->window().sdlWindow()) & SDL_WINDOW_INPUT_FOCUS) != 0;
  })) << "the sheet never took the keys";
  picture(*parent, sheet->window(), pictureFile("sign-in-sheet.png"));
  ASSERT_TRUE(xdotool("key Escape"));
  ASSERT_TRUE(pollUntil([&] { return !results.empty(); })) << "Escape did not end the sheet";
  EXPECT_EQ(results, std::vector<std::string>{"done"});
  EXPECT_EQ(sheet->ended(), "done");
  EXPECT_FALSE(sheet->window().shown());
  EXPECT_EQ(parent->sheet, nullptr);
  EXPECT_EQ(context->signIn, nullptr);

  // Ending a sheet that Escape has already ended adds no result and leaves the stored address as
  // it was.
  sheet->end("signed-in");
  EXPECT_EQ(results.size(), 1u) << "only the first result counts";
  EXPECT_EQ(defaults->text(tavlo_sheets::kAccountEmailKey), "kim@example.test");
}

TEST_F(SignInSheetTest, SigningInWithoutAnAddressKeepsTheRememberedOne) {
  defaults->set(tavlo_sheets::kAccountEmailKey, std::string("kim@example.test"));
  const auto sheet = SignInSheet::showAlways(*context, {}, std::nullopt, defaults.get(),
                                             [this](const std::string& result) { results.push_back(result); });
  ASSERT_NE(sheet, nullptr);
  sheet->end("signed-in");
  EXPECT_EQ(results, std::vector<std::string>{"signed-in"});
  EXPECT_EQ(defaults->text(tavlo_sheets::kAccountEmailKey), "kim@example.test")
      << "this build's core has no signed-in address to remember";
}

TEST_F(SignInSheetTest, TheLaunchStartsNoDriverAndTheDataIsSavedAsJsonWhereChosen) {
  tavlo_host::HostAccount account(loop, defaults.get());
  bool saveCalled = false;
  tavlo_sheets::startAccount(account, "en",
                             [&](const std::string&, const std::vector<std::uint8_t>&) { saveCalled = true; });
  EXPECT_FALSE(account.started());
  // An empty save function shows that the callback was never handed over. saveCalled alone could
  // not tell that from a callback stored but not yet used.
  EXPECT_FALSE(static_cast<bool>(account.save)) << "the driver was given nothing";
  EXPECT_FALSE(saveCalled);
  EXPECT_TRUE(suggested.empty()) << "no save chooser at launch";

  std::vector<std::string> logged;
  const auto log = [&logged](const std::string& line) { logged.push_back(line); };
  const std::string data = R"({"games":[]})";
  const std::vector<std::uint8_t> bytes(data.begin(), data.end());
  // Each round of the loop takes one answer: a good path, a cancel, then a path in a folder that
  // does not exist. Three names are suggested, but only the last round logs a line and beeps.
  answers = {scratch("My Data.json"), std::nullopt, scratch("missing folder/My Data.json")};
  for (int i = 0; i < 3; ++i) tavlo_sheets::saveAccountData(context->desktop, nullptr, "My Data.json", bytes, log);
  EXPECT_EQ(suggested, std::vector<std::string>(3, "My Data.json"));
  EXPECT_EQ(offered, std::vector<std::string>{"json"});
  // The data is 12 bytes long, well under the limit of 1024, so the comparison covers the whole
  // file.
  EXPECT_EQ(tavlo_files::readWholeFile(scratch("My Data.json"), 1024), bytes);
  ASSERT_EQ(logged.size(), 1u);
  // rfind with position 0 can match only at the very start, so this checks that the logged line
  // begins with the fixed text. The next check wants something after it.
  EXPECT_EQ(logged[0].rfind(tavlo_sheets::kAccountDataNotWritten, 0), 0u) << logged[0];
  EXPECT_GT(logged[0].size(), std::string(tavlo_sheets::kAccountDataNotWritten).size()) << "the reason follows";
  EXPECT_EQ(beeps, 1);
}

}  // namespace
