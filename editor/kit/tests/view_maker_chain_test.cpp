// View makers put in front of the window's one: each kind reaches its own maker
// whatever the order and however often the makers are registered, a kind no
// maker knows answers null, and registering again never turns the chain into a loop.
#include <gtest/gtest.h>

#include <memory>

#include "editor/kit/chrome_services.h"
#include "editor/kit/view_factory.h"

namespace tvu {
namespace {

constexpr uint32_t kWindowKind = 80;
constexpr uint32_t kUnknownKind = 4000;

class Made : public View {
 public:
  Made(uint32_t kind, int maker) : maker(maker) { init(kind, nullptr); }
  void build(double) override {}
  int maker;
};

// A maker of one kind; `tag` tells which maker made a view.
template <uint32_t own, int tag>
View* makeOne(uint32_t kind) {
  return kind == own ? new Made(kind, tag) : nullptr;
}

View* makeWindowView(uint32_t kind) { return kind == kWindowKind ? new Made(kind, 0) : nullptr; }

// The maker a kind reaches through the view factory, or -1 for none.
int makerOf(uint32_t kind) {
  std::unique_ptr<View> view(createView(kind));
  if (!view) return -1;
  EXPECT_EQ(view->kind, kind);
  return static_cast<Made&>(*view).maker;
}

class ViewMakerChain : public ::testing::Test {
 protected:
  void SetUp() override {
    ChromeServices services = saved;
    services.makeView = makeWindowView;
    setChromeServices(services);
  }
  void TearDown() override { setChromeServices(saved); }

  const ChromeServices saved = chromeServices();
};

// Each test chains makers of its own: a maker is chained once per process.
TEST_F(ViewMakerChain, EveryKindReachesItsMakerInEitherOrderAndRegisteringAgainChangesNothing) {
  using Register = void (*)();
  struct Order {
    Register a, b;
    uint32_t kindA, kindB;
  };
  const Order orders[] = {
      {putViewMakerInFront<makeOne<101, 1>>, putViewMakerInFront<makeOne<102, 2>>, 101, 102},
      {putViewMakerInFront<makeOne<202, 2>>, putViewMakerInFront<makeOne<201, 1>>, 202, 201},
  };
  for (const Order& order : orders) {
    SCOPED_TRACE(order.kindA);
    SetUp();
    order.a();
    order.b();
    // Again in both orders: a maker already in the chain stays where it is.
    order.a();
    order.b();
    order.b();
    order.a();
    EXPECT_EQ(makerOf(order.kindA), order.kindA % 100);
    EXPECT_EQ(makerOf(order.kindB), order.kindB % 100);
    EXPECT_EQ(makerOf(kWindowKind), 0) << "the window's maker stands behind";
    EXPECT_EQ(makerOf(kUnknownKind), -1);
  }
}

// With no maker behind it, a chained maker answers null for every other kind.
TEST_F(ViewMakerChain, AMakerWithNothingBehindItAnswersOnlyItsOwnKinds) {
  ChromeServices empty = saved;
  empty.makeView = nullptr;
  setChromeServices(empty);
  putViewMakerInFront<makeOne<301, 3>>();
  EXPECT_EQ(makerOf(301), 3);
  EXPECT_EQ(makerOf(kWindowKind), -1);
  EXPECT_EQ(makerOf(kUnknownKind), -1);
}

}  // namespace
}  // namespace tvu
