// A project window as one accessibility tree, against the real window root and
// the arena sample's views: uids, where each pane's nodes hang, which node has
// the focus, and actions routed to the view they came from.
#include <gtest/gtest.h>

#include "editor/capi/view_handle.h"
#include "editor/kit/hit_targets.h"
#include "editor/kit/view.h"
#include "shells/linux/host/access_node.h"
#include "shells/linux/host/tests/window_session.h"

namespace {

using tavlo_host::AccessNode;

// Runs against the session of WindowSession; the helpers find nodes by key and uid, so the tests
// don't depend on fixed indices except where order itself is the point.
class AccessTree : public tavlo_host_test::WindowSession {
 protected:
  // The index of the content node of a pane, or -1.
  static int contentOf(const AccessNode::Tree& tree, std::uint32_t pane) {
    for (std::size_t index = 0; index < tree.nodes.size(); ++index) {
      if (tree.nodes[index].key == "pane." + std::to_string(pane) + ".content") return static_cast<int>(index);
    }
    return -1;
  }
  // Callers pass the prefix with its closing dot, as in "v3.", so that pane 3 doesn't also collect
  // the nodes of pane 30. The uids come back in tree order.
  static std::vector<std::string> uidsOf(const AccessNode::Tree& tree, const std::string& prefix) {
    std::vector<std::string> uids;
    for (const AccessNode& node : tree.nodes) {
      if (node.uid.starts_with(prefix)) uids.push_back(node.uid);
    }
    return uids;
  }
};

// Checks the tree's shape pane by pane, then that uids survive both a repeated read and a new
// window size.
TEST_F(AccessTree, EachPaneHangsUnderItsContentNodeWithStableUids) {
  const AccessNode::Tree tree = session->accessTree();
  ASSERT_FALSE(tree.nodes.empty());
  for (std::size_t index = 0; index < tree.nodes.size(); ++index) {
    const AccessNode& node = tree.nodes[index];
    // A parent stands before its children, so one forward pass can resolve every parent index; a
    // node without a parent has a negative one.
    EXPECT_LT(node.parent, static_cast<int>(index)) << node.uid;
    // A null view marks a node of the window root itself, whose uid is "c" and its id; pane nodes
    // get "v", the pane's id, a dot and their own id.
    if (node.view == nullptr) {
      EXPECT_EQ(node.uid, "c" + std::to_string(node.id));
    }
  }
  for (const auto& pane : session->panes) {
    SCOPED_TRACE(pane.id());
    const int content = contentOf(tree, pane.id());
    ASSERT_GE(content, 0);
    // The next lines read the entry after the content node, so that index has to exist first.
    ASSERT_LT(static_cast<std::size_t>(content + 1), tree.nodes.size());
    // The view's own entry 0 comes right after the content node, under it.
    const AccessNode& own = tree.nodes[static_cast<std::size_t>(content + 1)];
    EXPECT_EQ(own.role, 14u);
    EXPECT_EQ(own.parent, content);
    EXPECT_EQ(own.view, pane.view);
    EXPECT_EQ(own.uid, "v" + std::to_string(pane.id()) + "." + std::to_string(own.id));
    // Rects are in window coordinates: the view's own entry starts at 0 within the view, which
    // leaves just the pane's x.
    EXPECT_DOUBLE_EQ(own.rect.x, pane.info.x + 0.0);
    for (const AccessNode& node : tree.nodes) {
      if (node.view == pane.view) {
        EXPECT_TRUE(node.uid.starts_with("v" + std::to_string(pane.id()) + ".")) << node.uid;
      }
    }
  }

  // Nothing changed: the same dump; a pane moved: its nodes keep their uids.
  const std::string dump = tavlo_host::dumpAccessTree(tree);
  EXPECT_EQ(tavlo_host::dumpAccessTree(session->accessTree()), dump);
  const auto& console = *paneOfKind(TVU_VIEW_CONSOLE);
  const std::string prefix = "v" + std::to_string(console.id()) + ".";
  const auto before = uidsOf(tree, prefix);
  ASSERT_FALSE(before.empty());
  // The new size takes effect through the frame that follows. Uids are built from pane and node
  // ids, not positions, so the console's list must match in content and order.
  tvu_chrome_set_size(session->chrome(), 1000, 700);
  ASSERT_NE(tvu_chrome_frame(session->chrome(), 2.0), nullptr);
  const AccessNode::Tree moved = session->accessTree();
  EXPECT_EQ(uidsOf(moved, prefix), before);
  EXPECT_NE(tavlo_host::dumpAccessTree(moved).find(prefix), std::string::npos);
}

TEST_F(AccessTree, HiddenPanesHangNothingAndTheFocusComesFromOnePlace) {
  const auto* code = paneOfKind(TVU_VIEW_CODE);
  ASSERT_NE(code, nullptr);
  // Maximising the code pane is how the test gets hidden panes; the layout is marked and a frame
  // run before the tree is read.
  ASSERT_NE(tvu_layout_set_maximized(tvu_chrome_layout(session->chrome()), code->id()), 0);
  chrome_().markLayout();
  ASSERT_NE(tvu_chrome_frame(session->chrome(), 1.0), nullptr);
  const AccessNode::Tree tree = session->accessTree();
  for (const auto& pane : session->panes) {
    if (pane.info.visible != 0) continue;
    EXPECT_TRUE(uidsOf(tree, "v" + std::to_string(pane.id()) + ".").empty()) << pane.id();
  }

  // The focus, when there is one, is a node of the window root or of the focused pane.
  if (!tree.focus.empty()) {
    const auto focused = session->focusedPane();
    const bool ofRoot = tree.focus.starts_with("c");
    // With no focused pane this is false, so only a uid of the window root can pass.
    const bool ofFocusedPane = focused && tree.focus.starts_with("v" + std::to_string(focused->id()) + ".");
    EXPECT_TRUE(ofRoot || ofFocusedPane) << tree.focus;
  }
}

TEST_F(AccessTree, ActionsGoBackToTheirViewAndDrain) {
  std::vector<std::uint32_t> windowActions;
  std::vector<std::string> commands;
  session->onWindowAction = [&windowActions](std::uint32_t kind) { windowActions.push_back(kind); };
  session->onCommand = [&commands](const std::string& command, const std::optional<tavlo_host::HostSession::Pane>&) {
    commands.push_back(command);
  };
  const AccessNode::Tree tree = session->accessTree();
  // Points into tree.nodes, so the tree must stay alive and unchanged while this is used.
  const AccessNode* minimise = nullptr;
  for (const AccessNode& node : tree.nodes) {
    if (node.view == nullptr && node.id == tvu::targetId("window.minimize")) minimise = &node;
  }
  ASSERT_NE(minimise, nullptr);
  // Cleared first, so that the check after the press shows that a window root node leaves the flag
  // alone, unlike the pane node at the end.
  session->typed = false;
  EXPECT_TRUE(session->accessDo(*minimise, tvu::kActionPress));
  EXPECT_EQ(windowActions, std::vector<std::uint32_t>{6});
  EXPECT_FALSE(session->typed);

  // A node that no longer exists: false, and what is queued is still drained.
  AccessNode gone = *minimise;
  gone.id = 0xFFFFFFF0u;
  // Queued before the failing action: the command can reach onCommand only if accessDo drains even
  // when it returns false.
  chrome_().queue(1, 0, 0, "view.x", nullptr);
  EXPECT_FALSE(session->accessDo(gone, tvu::kActionPress));
  EXPECT_EQ(commands, std::vector<std::string>{"view.x"});

  // A pane node marks the session as typed.
  const auto* console = paneOfKind(TVU_VIEW_CONSOLE);
  // A copy whose view stays null when the console has no pressable node, which the assertion after
  // the loop catches. With several such nodes the last one is used.
  AccessNode paneNode;
  for (const AccessNode& node : tree.nodes) {
    if (node.view == console->view && node.takes(tvu::kActionPress)) paneNode = node;
  }
  ASSERT_NE(paneNode.view, nullptr);
  session->accessDo(paneNode, tvu::kActionPress);
  EXPECT_TRUE(session->typed);
}

// Sets the focus ids by hand, one source at a time, to show which of them the tree reports.
TEST_F(AccessTree, TheWindowRootsFocusWinsAndAnUnfocusedPaneGivesNone) {
  ASSERT_NE(tvu_layout_set_focused(tvu_chrome_layout(session->chrome()), firstPaneId()), 0);
  chrome_().markLayout();
  ASSERT_NE(tvu_chrome_frame(session->chrome(), 1.0), nullptr);
  // Read again after the frame, so that focusedPane and the pane records reflect the focus just
  // set in the layout.
  session->readPanes();
  const auto focused = session->focusedPane();
  ASSERT_TRUE(focused);
  const tavlo_host::HostSession::Pane* unfocused = paneOfKind(TVU_VIEW_CONSOLE);
  ASSERT_NE(unfocused, nullptr);
  ASSERT_NE(unfocused->id(), focused->id());
  // Every focus id starts at 0, meaning none, so each later result comes from the ids set below.
  chrome_().focusId = 0;
  for (const auto& pane : session->panes) pane.view->view->focusId = 0;
  // A node of a pane, to put the pane's focus on.
  const auto nodeOf = [this](TVUViewHandle* view) -> std::uint32_t {
    // Builds a fresh tree on each call and takes the first node of the view; 0 stands for not
    // found, which is why both results are checked against it.
    for (const AccessNode& node : session->accessTree().nodes) {
      if (node.view == view) return node.id;
    }
    return 0;
  };
  const std::uint32_t inFocused = nodeOf(focused->view);
  const std::uint32_t inUnfocused = nodeOf(unfocused->view);
  ASSERT_NE(inFocused, 0u);
  ASSERT_NE(inUnfocused, 0u);

  unfocused->view->view->focusId = inUnfocused;
  EXPECT_EQ(session->accessTree().focus, "");
  // The unfocused pane still has its focus id here, so this also shows that the focused pane's is
  // the one chosen.
  focused->view->view->focusId = inFocused;
  EXPECT_EQ(session->accessTree().focus, "v" + std::to_string(focused->id()) + "." + std::to_string(inFocused));
  // The window root's focus beats the pane's even when it names no node.
  chrome_().focusId = 0xFFFFFFF1u;
  // The pane's focus is still set, yet the result is empty: a nonzero id in the window root stops
  // the search even if no node matches it.
  EXPECT_EQ(session->accessTree().focus, "");
  chrome_().focusId = 0;
}

TEST(PaneAccessNodes, OnlyAWellFormedContentKeyNamesAPane) {
  const struct {
    std::uint32_t role;
    const char* key;
    std::optional<std::uint32_t> pane;
  } cases[] = {
      {14, "pane.3.content", 3u},
      {14, "pane.0.content", 0u},
      {14, "pane..content", std::nullopt},
      {14, "pane.x.content", std::nullopt},
      {14, "pane.3x.content", std::nullopt},
      {14, "pane.-1.content", std::nullopt},
      {14, "pane.4294967296.content", std::nullopt},
      {14, "pane.3.contents", std::nullopt},
      {2, "pane.3.content", std::nullopt},
  };
  // Both role and key must fit: a good key with role 2 gives nothing. The number must be all
  // digits and fit 32 bits; 4294967296 is one past the largest value and must be refused, not
  // wrapped to pane 0.
  for (const auto& c : cases) EXPECT_EQ(tavlo_host::contentPaneId(c.role, c.key), c.pane) << c.key;
}

// Hangs the same three records twice. A root of role 1 is dropped and its children go to the
// content node; a root of role 14 stays as a node of its own.
TEST(PaneAccessNodes, AWindowLikeRootGivesWayToTheContentNode) {
  // Each record sits at (1, 2) in its view, and its parent is an index into the records, not into
  // the tree.
  const auto record = [](std::uint32_t id, std::int32_t parent, std::uint32_t role) {
    TVUAccessNode made{};
    made.id = id;
    made.parent = parent;
    made.role = role;
    made.x = 1;
    made.y = 2;
    return made;
  };
  for (const std::uint32_t rootRole : {1u, 14u}) {
    SCOPED_TRACE(rootRole);
    AccessNode::Tree tree;
    tree.nodes.resize(2);  // the window root and the pane's content node
    const std::vector<std::optional<TVUAccessNode>> records = {record(10, -1, rootRole), record(11, 0, 2),
                                                               record(12, 1, 3)};
    // Content node at index 1, pane id 4, pane origin (100, 50), focused id 12; the returned focus
    // is the uid made from the last record.
    const std::string focus = tavlo_host::hangPaneNodes(tree, 1, records, nullptr, 4, 100, 50, 12);
    EXPECT_EQ(focus, "v4.12");
    const bool merged = rootRole == 1;
    // Two nodes were there before. Merged, the button is at 2 under 1 and the label at 3 under 2;
    // otherwise the root takes 2, the button is at 3 under 2 and the label at 4 under 3.
    ASSERT_EQ(tree.nodes.size(), merged ? 4u : 5u);
    const AccessNode& button = tree.nodes[merged ? 2 : 3];
    const AccessNode& label = tree.nodes.back();
    EXPECT_EQ(button.uid, "v4.11");
    EXPECT_EQ(button.parent, merged ? 1 : 2);
    EXPECT_EQ(label.parent, merged ? 2 : 3);
    // The pane's origin plus the record's own place: 100 + 1 and 50 + 2.
    EXPECT_DOUBLE_EQ(label.rect.x, 101);
    EXPECT_DOUBLE_EQ(label.rect.y, 52);
    if (!merged) {
      EXPECT_EQ(tree.nodes[2].parent, 1);
    }
  }
}

TEST(PaneAccessNodes, ARecordTheCoreCouldNotGiveLeavesItsChildrenUnderTheContentNode) {
  TVUAccessNode root{};
  root.parent = -1;
  root.role = 14;
  TVUAccessNode child{};
  child.id = 7;
  child.parent = 1;  // the record that could not be read
  AccessNode::Tree tree;
  tree.nodes.resize(1);
  const std::vector<std::optional<TVUAccessNode>> records = {root, std::nullopt, child};
  tavlo_host::hangPaneNodes(tree, 0, records, nullptr, 2, 0, 0, 0);
  // The content node, the root and the child: the unread record adds no node, so the child lands
  // at index 2. Its parent is the content node at 0, not the view's root at 1.
  ASSERT_EQ(tree.nodes.size(), 3u);
  EXPECT_EQ(tree.nodes[2].uid, "v2.7");
  EXPECT_EQ(tree.nodes[2].parent, 0);
}

TEST(AccessNodeDump, OneLinePerNodeWithRoleParentValueAndFocus) {
  AccessNode::Tree tree;
  AccessNode root;
  root.uid = "c1";
  root.role = 1;
  root.name = "Arena";
  AccessNode field;
  field.uid = "v3.7";
  field.parent = 0;
  field.role = 10;
  field.name = "Name";
  field.value = "hero";
  AccessNode unknown;
  unknown.uid = "c9";
  // There are only three nodes, so index 5 names none and the dump prints "-" for the parent, as
  // it does for role 40, which has no word.
  unknown.parent = 5;
  unknown.role = 40;
  tree.nodes = {root, field, unknown};
  // Matched by uid: the field's line ends in " *". Only the field has a value, so only its line
  // has the "=" part.
  tree.focus = "v3.7";
  EXPECT_EQ(tavlo_host::dumpAccessTree(tree),
            "c1 window - \"Arena\"\n"
            "v3.7 text-field c1 \"Name\" = \"hero\" *\n"
            "c9 - - \"\"\n");

  AccessNode flags;
  flags.state = TVU_ACCESS_FOCUSED;
  flags.actions = 0x6;
  // One shared bit is enough for has: the state holds only the focused flag, yet asking for
  // focused or offscreen succeeds.
  EXPECT_TRUE(flags.has(TVU_ACCESS_FOCUSED | TVU_ACCESS_OFFSCREEN));
  EXPECT_FALSE(flags.has(TVU_ACCESS_OFFSCREEN));
  // 0x6 is the bits 0x2 and 0x4, so 0x4 is offered and 0x1 is not.
  EXPECT_TRUE(flags.takes(0x4));
  EXPECT_FALSE(flags.takes(0x1));
}

}  // namespace
