// The host reads the settings on its export thread while the user works on the panel: the
// glass locks keep every record that GetSettings builds whole. Meant for ThreadSanitizer.
//
// The packetizer dialog runs on a thread of its own here, apart from the other edits, so that
// its reading of the stored track and its answer each meet concurrent writers and readers.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <thread>

#include "panel_test_host.h"
#include "plugin/ferrule_plugin.h"
#include "sill/fourcc.h"

namespace {

constexpr int kRounds = 150;

zRecord Settings(int32_t width, int32_t packetSize, bool lockAspect) {
  zRecord video = MakeTrack(FourCC("vido"));
  video.SetInt32(FourCC("mwid"), width, kChangeOrdinary);
  video.SetBool("qt_lock_ar", lockAspect, kChangeOrdinary);
  video.SetInt32("qt_packetizer_4cc", int32_t(FourCC("rtpv")), kChangeOrdinary);
  video.SetInt32("qt_max_packet_size", packetSize, kChangeOrdinary);
  zRecord audio = MakeTrack(FourCC("audo"));
  audio.SetInt32("qt_max_packet_size", packetSize, kChangeOrdinary);
  return MakeMovie(&video, &audio);
}

// What the user does on the panel itself.
void EditPanel(PanelTestHost& host, moXIExportGUI& gui, int round, bool lockAspect) {
  gui.SetSettings(Settings(round % 2 == 0 ? 640 : 720, round % 2 == 0 ? 1200 : 1300, lockAspect));
  host.Type("video_height", round % 2 == 0 ? "480" : "405");
  host.Type("video_width", "1024");
  host.Choose("video_compressor_popup", 0);
  host.Choose("audio_compressor_popup", 0);
  host.Check("video_enabled", round % 2);
  host.Panel().HandleCommand("cmd_qt_video_enabled");
}

void ConfirmPacketizer(PanelTestHost& host, int round) {
  host.Panel().HandleCommand(round % 2 == 0 ? "cmd_video_packetizer" : "cmd_audio_packetizer");
  host.Modal().SendToDialog("cmd_okay");
}

// Each track of a record GetSettings gave, when it carries a packet size, carries one that
// some writer stored; the descriptions of the other tracks are added to `malformed`.
void CheckPacketSizes(const zRecord& movie, std::set<std::string>& malformed) {
  static const std::set<int32_t> kStored = {1200, 1300, 1438, 1400};
  for (const zRecord* track = movie.FirstChild(); track != nullptr; track = track->NextSibling()) {
    if (track->ExistsName("qt_max_packet_size") &&
        kStored.count(track->AsInt32("qt_max_packet_size", 0)) == 0) {
      malformed.insert(Text(*track));
    }
  }
}

// The parameter: the aspect lock is on (a typed size sets the other one) or off.
class Concurrency : public ::testing::TestWithParam<bool> {};

TEST_P(Concurrency, GetSettingsWhileTheUserWorks) {
  PanelTestHost host(Settings(640, 1200, GetParam()));
  ferrule* plugin = new ferrule();
  void* out = nullptr;
  ASSERT_EQ(plugin->QueryInterface(kExportGUIInterfaceName, &out), 0);
  moXIExportGUI& gui = *static_cast<moXIExportGUI*>(out);
  gui.SetPanel(nullptr, &host.Panel());

  std::set<std::string> malformed;
  std::thread exportThread([&] {
    for (int read = 0; read < 2 * kRounds; ++read) {
      zRecord movie;
      if (gui.GetSettings(movie) != kExportOk || movie.ChildCount() != 2) {
        malformed.insert("status or track count");
      }
      CheckPacketSizes(movie, malformed);
      // The glass's lock lets readers in ahead of a waiting writer: leave it a gap.
      std::this_thread::yield();
    }
  });
  std::thread dialogThread([&] {
    for (int round = 0; round < kRounds; ++round) ConfirmPacketizer(host, round);
  });
  for (int round = 0; round < kRounds; ++round) EditPanel(host, gui, round, GetParam());
  dialogThread.join();
  exportThread.join();

  EXPECT_TRUE(malformed.empty()) << *malformed.begin();
  gui.Release();
  plugin->Release();
}

INSTANTIATE_TEST_SUITE_P(AspectLock, Concurrency, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& param) {
                           return std::string(param.param ? "on" : "off");
                         });

}  // namespace
