// Linked into test programs whose tests drive the editor through its C calls:
// the editor is wired before the first test, as every program wires it at start.
#include <gtest/gtest.h>

#include "editor/compose/register_editor.h"

namespace {

class WiredEditor : public ::testing::Environment {
 public:
  void SetUp() override { tvu::registerEditor(); }
};

const ::testing::Environment* const kWired = ::testing::AddGlobalTestEnvironment(new WiredEditor);

}  // namespace
