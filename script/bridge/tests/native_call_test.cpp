/*
 * Checks how NativeArgs looks up a keyword argument: by its whole, case-sensitive name, over
 * parallel name and value arrays of which the first keyword_count entries count.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "script/bridge/native_call.h"

namespace tavlo_script {
namespace {

TEST(NativeArgs, KeywordIsTheFirstExactMatch) {
  // "color" stands twice, with 1 and 3, so a look-up that kept the last match would fail here.
  const std::string_view names[] = {"color", "width", "color"};
  const Value values[] = {Value::integer(1), Value::integer(2), Value::integer(3)};
  NativeArgs args;
  args.keyword_names = names;
  args.keyword_values = values;
  args.keyword_count = 3;
  ASSERT_NE(args.keyword("color"), nullptr);
  EXPECT_EQ(args.keyword("color")->i, 1);
  EXPECT_EQ(args.keyword("width")->i, 2);
  EXPECT_EQ(args.keyword("Width"), nullptr);
  EXPECT_EQ(args.keyword("colo"), nullptr);
  // Only the first keyword_count names count.
  args.keyword_count = 1;
  EXPECT_EQ(args.keyword("width"), nullptr);
  EXPECT_EQ(NativeArgs{}.keyword("color"), nullptr);
}

}  // namespace
}  // namespace tavlo_script
