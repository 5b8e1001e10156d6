// SmallVector: at sizes inside, at and past its inline room, every copy, move, swap and
// erase gives the elements a std::vector would hold, and each vector stays independent.
#include "sill/small_vector.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr size_t kInline = 3;
using Small = sill_detail::SmallVector<std::string, kInline>;
const size_t kSizes[] = {0, 1, kInline - 1, kInline, kInline + 1, 3 * kInline + 2};

// Long enough that each string owns a heap block, so a lost or doubled element shows in ASan.
std::vector<std::string> Elements(size_t count, char seed) {
  std::vector<std::string> elements;
  for (size_t i = 0; i < count; ++i) elements.push_back(std::string(24, seed) + std::to_string(i));
  return elements;
}

Small Filled(const std::vector<std::string>& elements) {
  Small small;
  for (const std::string& element : elements) small.emplace_back(element);
  return small;
}

std::vector<std::string> Held(const Small& small) {
  return std::vector<std::string>(small.begin(), small.end());
}

class SmallVectorSizes : public testing::TestWithParam<std::tuple<size_t, size_t>> {};

TEST_P(SmallVectorSizes, CopyMoveAndSwapCarryTheElements) {
  const auto [left_size, right_size] = GetParam();
  const std::vector<std::string> left = Elements(left_size, 'a');
  const std::vector<std::string> right = Elements(right_size, 'b');

  Small a = Filled(left);
  Small b = Filled(right);
  a.swap(b);
  EXPECT_EQ(Held(a), right);
  EXPECT_EQ(Held(b), left);

  Small copy(a);
  a.emplace_back("after the copy");
  EXPECT_EQ(Held(copy), right);

  copy = b;
  EXPECT_EQ(Held(copy), left);
  EXPECT_EQ(Held(b), left);

  Small moved(std::move(copy));
  EXPECT_EQ(Held(moved), left);
  EXPECT_EQ(copy.size(), 0u);  // NOLINT: a moved-from vector is empty
  moved = std::move(a);
  std::vector<std::string> expected = right;
  expected.push_back("after the copy");
  EXPECT_EQ(Held(moved), expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallVectorSizes,
                         testing::Combine(testing::ValuesIn(kSizes), testing::ValuesIn(kSizes)));

TEST(SmallVector, EraseReserveAndClearAtEachSize) {
  for (const size_t size : kSizes) {
    SCOPED_TRACE(size);
    std::vector<std::string> expected = Elements(size, 'c');
    Small small = Filled(expected);
    small.reserve(size + kInline);
    EXPECT_GE(small.capacity(), size + kInline);
    if (size > 0) {
      small.erase(small.begin() + size / 2);
      expected.erase(expected.begin() + size / 2);
    }
    EXPECT_EQ(Held(small), expected);
    small.erase(small.begin(), small.begin() + small.size() / 2);
    expected.erase(expected.begin(), expected.begin() + expected.size() / 2);
    EXPECT_EQ(Held(small), expected);
    small.clear();
    EXPECT_EQ(small.size(), 0u);
    small.emplace_back("again");
    EXPECT_EQ(Held(small), std::vector<std::string>{"again"});
  }
}

TEST(SmallVector, AnElementMayBeAppendedFromItsOwnVector) {
  for (const size_t size : kSizes) {
    if (size == 0) continue;
    SCOPED_TRACE(size);
    Small small = Filled(Elements(size, 'd'));
    const std::string first = small[0];
    small.emplace_back(small[0]);  // grows when the room is full: the source moves after
    EXPECT_EQ(small[size], first);
  }
}

// Size and room are counted in 32 bits: asking for more throws before anything changes.
TEST(SmallVector, RoomPastTheLargestSizeIsRefused) {
  Small small = Filled(Elements(kInline + 1, 'e'));
  const std::vector<std::string> held = Held(small);
  EXPECT_THROW(small.reserve(size_t(Small::kMaxSize) + 1), std::length_error);
  EXPECT_EQ(Held(small), held);
}

}  // namespace
