// The interface records checked by the C++ compiler, and compared with the layout the C compiler produced.
#include <gtest/gtest.h>

#include <cstddef>

#include "editor/capi/tests/tvu_layout_checks.h"
#include "editor/capi/tvu.h"

#define TVU_LAYOUT_CHECK(condition, what) static_assert(condition, what)
TVU_LAYOUT_CHECKS

extern "C" size_t tvuFrameOffsetInC(int which);

namespace {

TEST(InterfaceRecords, CAndCxxAgreeOnTheLayout) {
  EXPECT_EQ(tvuFrameOffsetInC(0), sizeof(TVUFrame));
  EXPECT_EQ(tvuFrameOffsetInC(1), offsetof(TVUFrame, game_handle));
  EXPECT_EQ(tvuFrameOffsetInC(2), offsetof(TVUFrame, open_target));
  EXPECT_EQ(tvuFrameOffsetInC(3), offsetof(TVUEvent, phase));
  EXPECT_EQ(tvuFrameOffsetInC(4), offsetof(TVULayer, offset_y));
}

}  // namespace
