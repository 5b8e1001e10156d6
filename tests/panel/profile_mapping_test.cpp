// The H.264 profile between 'mpro' and "profile_popup", in both directions and round trip.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "panel_test_host.h"
#include "sill/fourcc.h"

namespace {

// The profiles the popup offers, in its order.
struct ProfileRow {
  uint32_t profile;
  int32_t selection;
};

const ProfileRow kProfiles[] = {
    {FourCC("base"), 0},
    {FourCC("main"), 1},
    {FourCC("high"), 2},
};

int32_t ShownSelection(PanelTestHost& host) {
  return host.RequireView("profile_popup").AsInt32(FourCC("sele"), -1);
}

uint32_t ProfileOf(const zRecord& movie) {
  return uint32_t(movie.FirstChild()->AsInt32(FourCC("mpro"), 0));
}

zRecord MovieWithProfile(uint32_t profile) {
  zRecord video = MakeTrack(FourCC("vido"));
  video.SetInt32(FourCC("mpro"), int32_t(profile), kChangeOrdinary);
  return MakeMovie(&video, nullptr);
}

// The FourCC's four characters, for readable failures.
std::string Name(uint32_t profile) {
  return {char(profile >> 24), char(profile >> 16), char(profile >> 8), char(profile)};
}

TEST(ProfileMapping, EveryProfileSelectsItsItemAndReadsBackAsItself) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  for (const ProfileRow& row : kProfiles) {
    SCOPED_TRACE(Name(row.profile));
    host.Panel().ApplySettings(MovieWithProfile(row.profile));
    EXPECT_EQ(ShownSelection(host), row.selection);
    EXPECT_EQ(Name(ProfileOf(host.BuiltSettings())), Name(row.profile));
  }
}

TEST(ProfileMapping, EveryItemBuildsItsProfileAndShowsAgainAsItself) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  for (const ProfileRow& row : kProfiles) {
    SCOPED_TRACE(Name(row.profile));
    host.Choose("profile_popup", row.selection);
    const zRecord movie = host.BuiltSettings();
    EXPECT_EQ(Name(ProfileOf(movie)), Name(row.profile));

    host.Choose("profile_popup", -1);
    host.Panel().ApplySettings(movie);
    EXPECT_EQ(ShownSelection(host), row.selection);
  }
}

// A profile the popup does not offer shows as 'main', and so reads back as 'main'.
TEST(ProfileMapping, OtherProfilesShowAndReadBackAsMain) {
  const uint32_t others[] = {0, FourCC("BASE"), FourCC("High"), FourCC("bas "), FourCC("xxxx")};
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  for (uint32_t profile : others) {
    SCOPED_TRACE(profile);
    host.Panel().ApplySettings(MovieWithProfile(profile));
    EXPECT_EQ(ShownSelection(host), 1);
    EXPECT_EQ(Name(ProfileOf(host.BuiltSettings())), "main");
  }
}

}  // namespace
