// The dormant account page: out of reach with the services as this build has
// them, and laid out, when a test's hooks report a person signed in, with its
// targets and its confirmation panel on the fifth layer.
#include <string>
#include <vector>

#include "editor/kit/kit_painter.h"
#include "editor/prefs/settings_table.h"
#include "editor/prefs/view/tests/settings_view_fixture.h"

namespace tvu::prefs {
namespace {

// Exercises the account page by calling its layout directly, because showing its section falls
// back to General. A test swaps in service hooks, makes a view, runs the ordinary layout once,
// then replaces the result with the account page and looks up targets and items by name. The hooks
// live in one shared record, while the view holds the confirmation state. That state becomes a
// panel at the next layout, so a test lays the page out again after activating a button.
const AccountState& signedInState() {
  // Static because the accountState hook returns a reference, so the record must outlive the call.
  // The lambda fills it once, on first use.
  static const AccountState state = [] {
    AccountState s;
    s.name = "ada";
    s.email = "ada@example.org";
    s.devicesLoaded = true;
    s.devices.push_back(AccountDevice{"d1", "Studio PC", "windows", "2024-06-10T12:00:00Z", false});
    return s;
  }();
  return state;
}

class AccountPage : public SettingsViewTest {
 protected:
  // Starts from the defaults so that the hooks not replaced here still answer. A bare record would
  // hold nulls.
  void signIn() {
    SettingsServices s = defaultSettingsServices();
    // A lambda without captures converts to the plain function pointer, but only if its return
    // type matches exactly, hence the uint32_t around the enumerator.
    s.accountView = [] { return uint32_t{kAccountSignedIn}; };
    s.accountState = signedInState;
    setSettingsServices(s);
  }
  // Lays the page out afresh, as the account section's layout would.
  void layOut() {
    // Without clearing, entries of the earlier layout would still be found by name, and checks
    // that a target is absent would fail.
    view->targets.clear();
    view->items.clear();
    // Layout needs a painter, so it draws into a throwaway buffer. The targets and items left on
    // the view are what the tests read.
    CommandBuffer buffer;
    buffer.init(view->allocator);
    const kit::Painter p = kit::painter(buffer, *view->theme, view->platform, kit::Density::Regular);
    view->layoutAccount(p, 28, view->width - 28, 20);
    buffer.destroy();
    view->needsLayout = 0;  // the frame draws this page, not the one layout would make
    view->dirty = 1;
  }
};

TEST_F(AccountPage, OutOfReachWithTheDefaultServices) {
  for (uint32_t platform = 0; platform < kPlatformCount; ++platform) {
    EXPECT_FALSE(sectionOn(sectionFind("account"), platform));
    AppSettingsView& v = make(platform, 1200, 2000);
    v.show(sectionFind("account"), true);
    EXPECT_EQ(v.section, sectionFind("general"));
    // Showing other sections must not bring out account targets either. The prefix ends in a dot,
    // so it matches the page's own targets.
    for (uint32_t s = 0; s < sectionCount(); ++s) {
      v.show(s, true);
      EXPECT_TRUE(targetNames("settings.app.account.").empty()) << platform << " " << sectionAt(s).key;
    }
  }
}

TEST_F(AccountPage, SignedInTargets) {
  signIn();
  make(kPlatformMac, 600, 700).ensureLayout();
  layOut();
  for (const char* name :
       {"settings.app.account.email", "settings.app.account.device.0", "settings.app.account.device.0.sign-out",
        "settings.app.account.download", "settings.app.account.sign-out", "settings.app.account.news"}) {
    EXPECT_NE(target(name), nullptr) << name;
  }
  EXPECT_STREQ(view->targets.text(target("settings.app.account.device.0.sign-out")->label), "Sign Out\u2026 Studio PC");
  const Target* del = target("settings.app.account.delete");
  ASSERT_NE(del, nullptr);
  EXPECT_EQ(del->data[1], 1u);
  EXPECT_EQ(del->data[0], AppSettingsView::kActDelete);
  EXPECT_EQ(target("settings.app.account.sign-in"), nullptr);
  EXPECT_EQ(target("settings.app.account.confirm"), nullptr);
}

TEST_F(AccountPage, DeletingAsksInAPanelOnTheFifthLayer) {
  signIn();
  AppSettingsView& v = make(kPlatformMac, 600, 700);
  v.ensureLayout();
  layOut();
  // Copied, because the next layOut clears the list this target lives in.
  const Target del = *target("settings.app.account.delete");
  ASSERT_TRUE(v.activate(del, 1));
  EXPECT_EQ(v.confirm, AppSettingsView::kConfirmDelete);
  EXPECT_TRUE(v.confirmDestructive);
  EXPECT_EQ(v.lastAccountAction, AppSettingsView::kActDelete);
  layOut();

  const AppSettingsView::Item* panel = item(AppSettingsView::kItemPanel, "");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->layer, 2);
  EXPECT_EQ(panel->x0, 80);
  // Centred in the 600 wide view: (600 - 440) / 2 = 80 on the left, so the panel ends at 520.
  EXPECT_EQ(panel->x1 - panel->x0, 440);
  // An index, not a pointer, because the buttons below name their parent by its place in the list.
  const int32_t dialog = v.targets.find(targetId("settings.app.account.confirm"));
  ASSERT_GE(dialog, 0);
  EXPECT_EQ(v.targets.targets[dialog].flags, kTargetModal);
  EXPECT_EQ(v.targets.targets[dialog].role, static_cast<uint32_t>(kRoleDialog));
  for (const char* name : {"settings.app.account.confirm.ok", "settings.app.account.confirm.cancel"}) {
    const Target* t = target(name);
    ASSERT_NE(t, nullptr) << name;
    EXPECT_EQ(t->parent, dialog);
    EXPECT_EQ(t->layer, AppSettingsView::kZoneConfirm);
    EXPECT_GE(t->y0, panel->y0);
    EXPECT_LE(t->y1, panel->y1);
  }
  EXPECT_STREQ(v.targets.text(target("settings.app.account.confirm.ok")->label), "Delete Account");

  const TVUFrame& f = frame();
  bool fifth = false;
  for (uint32_t i = 0; i < f.layer_count; ++i) fifth = fifth || (f.layers[i].id == 5 && f.layers[i].command_count > 0);
  EXPECT_TRUE(fifth);

  // While it is open, the page's own buttons do nothing.
  EXPECT_FALSE(v.activate(*target("settings.app.account.sign-out"), 1));
  EXPECT_EQ(v.confirm, AppSettingsView::kConfirmDelete);
  send(key(TVU_KEY_ESCAPE));
  EXPECT_EQ(v.confirm, AppSettingsView::kConfirmNone);
  const TVUFrame& after = frame();
  // Once closed, the layer is missing from the frame altogether, not merely empty.
  for (uint32_t i = 0; i < after.layer_count; ++i) EXPECT_NE(after.layers[i].id, 5u);
}

TEST_F(AccountPage, AnUnknownPageClosesItsConfirmation) {
  signIn();
  AppSettingsView& v = make(kPlatformMac, 600, 700);
  v.ensureLayout();
  // Set by hand: the default publishing services list no pages, so "gone" matches none and the
  // layout itself has to drop the confirmation.
  v.confirm = AppSettingsView::kConfirmUnpublish;
  v.pageId = "gone";
  layOut();
  EXPECT_EQ(v.confirm, AppSettingsView::kConfirmNone);
  EXPECT_EQ(item(AppSettingsView::kItemPanel, ""), nullptr);
  EXPECT_EQ(target("settings.app.account.confirm"), nullptr);
}

TEST_F(AccountPage, SignedOutOffersSignIn) {
  AppSettingsView& v = make(kPlatformWindows, 600, 700);
  v.ensureLayout();
  layOut();
  const Target* state = target("settings.app.account.state");
  ASSERT_NE(state, nullptr);
  EXPECT_STREQ(v.targets.text(state->label), "Not signed in");
  EXPECT_NE(target("settings.app.account.sign-in"), nullptr);
  EXPECT_NE(item(AppSettingsView::kItemLine, "Free, for people 13 and over."), nullptr);
  EXPECT_EQ(target("settings.app.account.delete"), nullptr);
}

}  // namespace
}  // namespace tvu::prefs
