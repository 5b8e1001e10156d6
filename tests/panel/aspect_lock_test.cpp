// The aspect lock: a typed width or height sets the other size field while "lock_aspect" is on.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "aspect_factors.h"
#include "panel_test_host.h"
#include "sill/fourcc.h"

namespace {

// Types sizes into a panel and reads what the aspect lock writes into the other size field. Most
// checks go through a PanelTestHost: set "lock_aspect", type into one field, then read the other
// with TextOf. The remaining ones call the size handlers or ApplyAspectLock directly, to pass null
// records, unknown targets and factors that typing cannot produce. A panel starts at 320 by 240,
// which is how the tests see that nothing was written.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// A field without text reads as -1, a value that no case here expects.
int32_t TextOf(PanelTestHost& host, const char* field) {
  return host.RequireView(field).AsInt32(FourCC("text"), -1);
}

struct AspectCase {
  int32_t aspectMode;
  const char* typedField;
  // Kept as text because its conversion is part of the test: "abc" counts as 0.
  const char* typed;
  int32_t written;  // into the other size field
};

// Mode 1 is 4:3 and mode 2 is 16:9. The product is cut toward zero, then an odd width moves one
// away from zero: 481 * 4 / 3 = 641.3 gives 641, then 642, and -100 gives -133, then -134. A
// height stays odd: 1279 * 9 / 16 = 719.4 gives 719.
const AspectCase kAspectCases[] = {
    // The worked values.
    {1, "video_height", "480", 640},
    {1, "video_height", "481", 642},
    {1, "video_width", "641", 480},
    {1, "video_height", "-100", -134},
    {2, "video_height", "720", 1280},
    {2, "video_height", "240", 426},
    {2, "video_height", "241", 428},
    {2, "video_width", "1279", 719},
    {2, "video_width", "1920", 1080},
    // Zero, negatives, odd results kept for the height.
    {1, "video_height", "0", 0},
    {2, "video_width", "0", 0},
    {1, "video_width", "-641", -480},
    {2, "video_width", "-1279", -719},
    {2, "video_height", "-241", -428},
    {1, "video_width", "abc", 0},
    // Products beyond int32 saturate; the even step at the top goes toward zero.
    {2, "video_height", "1500000000", kMax - 1},
    {2, "video_height", "-1500000000", kMin},
    {1, "video_height", "2147483647", kMax - 1},
    {1, "video_height", "-2147483648", kMin},
    {2, "video_height", "2147483647", kMax - 1},
    {2, "video_height", "-2147483648", kMin},
    {1, "video_width", "2147483647", 1610612735},
    {1, "video_width", "-2147483648", -1610612736},
    {2, "video_width", "2147483647", 1207959551},
    {2, "video_width", "-2147483648", -1207959552},
};

TEST(AspectLock, TypedSizeSetsTheOtherFieldInBothModes) {
  for (const AspectCase& c : kAspectCases) {
    SCOPED_TRACE(std::to_string(c.aspectMode) + " " + c.typedField + " " + c.typed);
    PanelOptions options;
    options.aspectMode = c.aspectMode;
    PanelTestHost host(MakeMovie(nullptr, nullptr), options);
    // The lock goes on first, because it is the typing that sets the other field.
    host.Check("lock_aspect", 1);
    host.Type(c.typedField, c.typed);

    const bool typedWidth = std::string(c.typedField) == "video_width";
    EXPECT_EQ(TextOf(host, typedWidth ? "video_height" : "video_width"), c.written);
    // The computed write is silent: the typed field keeps what was typed.
    EXPECT_STREQ(host.RequireView(c.typedField).AsCString(FourCC("text"), "", nullptr), c.typed);
  }
}

TEST(AspectLock, OnlyValueOneTurnsTheLockOn) {
  for (int32_t lockValue : {0, 2, -1}) {
    SCOPED_TRACE(lockValue);
    PanelTestHost host(MakeMovie(nullptr, nullptr));
    host.Check("lock_aspect", lockValue);
    // The height is typed first so that a working lock would show: the 1000 typed next would
    // replace the 480.
    host.Type("video_height", "480");
    host.Type("video_width", "1000");
    EXPECT_EQ(TextOf(host, "video_width"), 1000);
    EXPECT_EQ(TextOf(host, "video_height"), 480);
  }
}

TEST(AspectLock, SizeHandlersIgnoreANullRecord) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  host.Check("lock_aspect", 1);
  // With a null record there is no size to read, yet the handler still answers true and both
  // fields keep their starting sizes.
  EXPECT_TRUE(host.Panel().OnWidthChanged(nullptr, FourCC("text"), nullptr));
  EXPECT_TRUE(host.Panel().OnHeightChanged(nullptr, FourCC("text"), nullptr));
  EXPECT_EQ(TextOf(host, "video_width"), 320);
  EXPECT_EQ(TextOf(host, "video_height"), 240);
}

TEST(AspectLock, MissingTargetOrNonFiniteFactorIsHarmless) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  host.Check("lock_aspect", 1);
  host.Panel().ApplyAspectLock(480, WidthPerHeight(1), "no_such_view", false);
  host.Panel().ApplyAspectLock(480, WidthPerHeight(1), nullptr, false);
  EXPECT_EQ(TextOf(host, "video_width"), 320);

  struct FactorCase {
    double factor;
    int32_t written;
  };
  // A double that is NaN or out of range has no defined conversion to int32_t, so these must be
  // settled before the cast. Infinity ends at kMax - 1, not kMax: the even step follows the
  // saturation.
  const FactorCase factors[] = {
      {std::nan(""), 0},
      {std::numeric_limits<double>::infinity(), kMax - 1},
      {-std::numeric_limits<double>::infinity(), kMin},
  };
  for (const FactorCase& f : factors) {
    SCOPED_TRACE(f.factor);
    host.Panel().ApplyAspectLock(3, f.factor, "video_width", false);
    EXPECT_EQ(TextOf(host, "video_width"), f.written);
  }
}

TEST(AspectLock, GuiWithoutLockAspectChangesNothing) {
  for (int32_t aspectMode : {1, 2}) {
    SCOPED_TRACE(aspectMode);
    PanelOptions options;
    options.aspectMode = aspectMode;
    options.guiFolder = FERRULE_SOURCE_DIR "/tests/panel/fixtures";
    options.guiFile = "no_lock_aspect.xml";
    PanelTestHost host(MakeMovie(nullptr, nullptr), options);
    // With a lock, 720 would give a width of 960 in mode 1 and 1280 in mode 2.
    host.Type("video_height", "720");
    EXPECT_EQ(TextOf(host, "video_width"), 320);
  }
}

}  // namespace
