// HandlerNameFilter: a name stays "maybe" while any handler counted under it is bound.
#include "handler_name_filter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HandlerNameFilter, AnswersMaybeUntilEveryAddIsRemoved) {
  HandlerNameFilter filter;
  EXPECT_FALSE(filter.MayHave("video_width"));
  filter.Add("video_width");
  filter.Add("video_width");
  EXPECT_TRUE(filter.MayHave("video_width"));
  filter.Remove("video_width");
  EXPECT_TRUE(filter.MayHave("video_width"));  // one handler is still counted
  filter.Remove("video_width");
  EXPECT_FALSE(filter.MayHave("video_width"));
}

TEST(HandlerNameFilter, ClearForgetsEveryName) {
  HandlerNameFilter filter;
  for (int i = 0; i < 300; ++i) filter.Add("view_" + std::to_string(i));
  EXPECT_TRUE(filter.MayHave("view_7"));
  filter.Clear();
  for (int i = 0; i < 300; ++i) EXPECT_FALSE(filter.MayHave("view_" + std::to_string(i))) << i;
}

}  // namespace
