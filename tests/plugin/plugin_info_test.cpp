// GetInfo and GetVersion of the plug-in object with each out-pointer given alone, all of them
// and none: every given one gets its own value, and a null one is skipped without a crash.
#include "sill/plugin_info.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "entry_point_checks.h"

namespace {

constexpr const char* kInfo[] = {"Name", "Author", "Copyright"};
constexpr const char* kVersion = "Version";
constexpr int32_t kVersionNumbers[] = {666, 667, 668};

// Out-pointer i is given when bit i of the mask is set.
constexpr int kInfoMasks[] = {0, 1, 2, 4, 7};
constexpr int kVersionMasks[] = {0, 1, 2, 4, 8, 15};

bool Given(int mask, int pointer) {
  return (mask & (1 << pointer)) != 0;
}

// The object that Startup hands out, released at the end.
class StartedPlugin {
 public:
  explicit StartedPlugin(const ferrule_host::PluginEntryPoints& entry) : entry_(entry) {
    EXPECT_EQ(entry_.startup(&plugin_), 0);
  }
  ~StartedPlugin() {
    if (plugin_ != nullptr) entry_.shutdown(plugin_);
  }
  StartedPlugin(const StartedPlugin&) = delete;
  StartedPlugin& operator=(const StartedPlugin&) = delete;
  sparXIPluginInfo* Get() const { return plugin_; }

 private:
  const ferrule_host::PluginEntryPoints& entry_;
  sparXIPluginInfo* plugin_ = nullptr;
};

TEST_P(ObjectContract, GetInfoFillsEachGivenPointerWithItsOwnString) {
  StartedPlugin plugin(Entry());
  ASSERT_NE(plugin.Get(), nullptr);
  for (int mask : kInfoMasks) {
    SCOPED_TRACE("mask " + std::to_string(mask));
    const char* got[3] = {nullptr, nullptr, nullptr};
    EXPECT_EQ(plugin.Get()->GetInfo(Given(mask, 0) ? &got[0] : nullptr,
                                    Given(mask, 1) ? &got[1] : nullptr,
                                    Given(mask, 2) ? &got[2] : nullptr),
              0);
    for (int i = 0; i < 3; ++i) {
      if (Given(mask, i)) {
        EXPECT_STREQ(got[i], kInfo[i]) << "pointer " << i;
      }
    }
  }
}

TEST_P(ObjectContract, GetVersionFillsEachGivenPointerWithItsOwnValue) {
  StartedPlugin plugin(Entry());
  ASSERT_NE(plugin.Get(), nullptr);
  for (int mask : kVersionMasks) {
    SCOPED_TRACE("mask " + std::to_string(mask));
    const char* version = nullptr;
    int32_t numbers[3] = {-1, -1, -1};
    EXPECT_EQ(plugin.Get()->GetVersion(
                  Given(mask, 0) ? &version : nullptr, Given(mask, 1) ? &numbers[0] : nullptr,
                  Given(mask, 2) ? &numbers[1] : nullptr, Given(mask, 3) ? &numbers[2] : nullptr),
              0);
    if (Given(mask, 0)) {
      EXPECT_STREQ(version, kVersion);
    }
    for (int i = 0; i < 3; ++i) {
      if (Given(mask, i + 1)) {
        EXPECT_EQ(numbers[i], kVersionNumbers[i]) << "number " << i;
      }
    }
  }
}

}  // namespace
