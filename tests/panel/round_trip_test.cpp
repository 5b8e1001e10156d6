// Round trips settle: g(r) is the record read back after pushing r in. For a record whose
// values the controls can show, g(g(r)) == g(r); for any record, g(g(g(r))) == g(g(r)).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "panel_test_host.h"
#include "sill/fourcc.h"
#include "sill/zxml.h"

namespace {

zRecord RoundTrip(PanelTestHost& host, const zRecord& record) {
  host.Panel().ApplySettings(record);
  return host.BuiltSettings();
}

zRecord ExampleMovie() {
  zRecord video = MakeTrack(FourCC("vido"));
  video.SetBool(FourCC("mena"), true, kChangeOrdinary);
  video.SetInt32(FourCC("mwid"), 1280, kChangeOrdinary);
  video.SetInt32(FourCC("mhei"), 720, kChangeOrdinary);
  video.SetCString(FourCC("mcon"), "H.264", kChangeOrdinary);
  video.SetFloat(FourCC("mfps"), 29.97f, kChangeOrdinary);
  video.SetInt32(FourCC("mpro"), int32_t(FourCC("high")), kChangeOrdinary);
  // 768 / 1024 is 0.75, which a float holds exactly, so the slider gives back 768.
  video.SetInt32("qt_quality", 768, kChangeOrdinary);
  video.SetBool("qt_kfe_enabled", true, kChangeOrdinary);
  video.SetInt32("qt_kfe", 30, kChangeOrdinary);
  video.SetInt32("qt_packetizer_4cc", int32_t(FourCC("rtp ")), kChangeOrdinary);
  video.SetInt32("qt_max_packet_size", 1438, kChangeOrdinary);
  zRecord audio = MakeTrack(FourCC("audo"));
  audio.SetBool(FourCC("mena"), true, kChangeOrdinary);
  audio.SetCString(FourCC("mcon"), "MPEG 4 Low Complexity AAC", kChangeOrdinary);
  audio.SetInt32(FourCC("mcha"), 2, kChangeOrdinary);
  audio.SetInt32(FourCC("mbps"), 16, kChangeOrdinary);
  audio.SetInt32(FourCC("mtbr"), 160, kChangeOrdinary);
  return MakeMovie(&video, &audio);
}

// Values that no control offers: they settle one round later.
zRecord OddMovie() {
  zRecord video = MakeTrack(FourCC("vido"));
  // NaN equals nothing, itself included, so no frame-rate row can match it.
  video.SetFloat(FourCC("mfps"), std::nanf(""), kChangeOrdinary);
  video.SetInt32(FourCC("mpro"), int32_t(FourCC("xxxx")), kChangeOrdinary);
  // This is 1073741825. The slider holds a float, whose 24 significant bits cannot carry the final
  // 1 through.
  video.SetInt32("qt_quality", 1 << 30 | 1, kChangeOrdinary);
  video.SetCString(FourCC("mwid"), "not a number", kChangeOrdinary);
  video.SetCString("qt_specific", "host data", kChangeOrdinary);
  zRecord audio = MakeTrack(FourCC("audo"));
  audio.SetInt32(FourCC("mcha"), 6, kChangeOrdinary);
  audio.SetInt32(FourCC("mbps"), 24, kChangeOrdinary);
  audio.SetInt32(FourCC("mtbr"), 100, kChangeOrdinary);
  zRecord movie = MakeMovie(&video, &audio);
  // A third child that is neither a video nor an audio track. It is never deleted here: the movie
  // takes it over in AddChild.
  zRecord* stray = new zRecord;
  stray->SetInt32(FourCC("type"), int32_t(FourCC("text")), kChangeOrdinary);
  movie.AddChild(stray, 0);
  return movie;
}

zRecord TrackOnly(uint32_t type) {
  zRecord track = MakeTrack(type);
  track.SetBool(FourCC("mena"), true, kChangeOrdinary);
  return type == FourCC("vido") ? MakeMovie(&track, nullptr) : MakeMovie(nullptr, &track);
}

TEST(RoundTrip, RecordsTheControlsCanShowSettleAtOnce) {
  const zRecord records[] = {MakeMovie(nullptr, nullptr), ExampleMovie(), TrackOnly(FourCC("vido")),
                             TrackOnly(FourCC("audo"))};
  // Bit 0 of `flags` picks the packetizer mode and bit 1 the aspect mode: 1 gives modes 2 and 1, 2
  // gives modes 1 and 2. The four hosts cover each pairing.
  for (int32_t flags = 0; flags < 4; ++flags) {
    PanelOptions options;
    options.packetizerMode = (flags & 1) ? 2 : 1;
    options.aspectMode = (flags & 2) ? 2 : 1;
    PanelTestHost host(MakeMovie(nullptr, nullptr), options);
    // The records share one host, so each later one arrives on controls that still hold the values
    // of the one before. The first round is compared with the second, not with the source, because
    // the build adds variables that a sparse record lacks.
    for (const zRecord& record : records) {
      const zRecord once = RoundTrip(host, record);
      const zRecord twice = RoundTrip(host, once);
      EXPECT_EQ(Text(twice), Text(once)) << "flags " << flags << " from\n" << Text(record);
    }
  }
}

TEST(RoundTrip, AnyRecordSettlesOnTheSecondRound) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  const zRecord once = RoundTrip(host, OddMovie());
  const zRecord twice = RoundTrip(host, once);
  const zRecord thrice = RoundTrip(host, twice);
  EXPECT_EQ(Text(thrice), Text(twice));
  // Guards the test itself: if this record settled in the first round, it would no longer exercise
  // the second.
  EXPECT_NE(Text(twice), Text(once));  // 'mbps' 24 shows on no button: it comes back as 16
}

TEST(RoundTrip, ExampleKeepsItsValues) {
  PanelTestHost host(MakeMovie(nullptr, nullptr));
  const zRecord once = RoundTrip(host, ExampleMovie());
  const zRecord& video = *once.FirstChild();
  const zRecord& audio = *once.LastChild();
  // The order counts too: the packetizer pair comes first although ExampleMovie sets it last.
  // Variables the example lacks are filled in, such as qt_ldr_enabled=false. 'tmsc' is the frame
  // rate times 100, so 29.97 gives 2997.
  EXPECT_EQ(Variables(video),
            "qt_packetizer_4cc='rtp ' qt_max_packet_size=1438 type='vido' mena=true mwid=1280 "
            "mhei=720 mcon=H.264 qt_quality=768 qt_kfe_enabled=true qt_kfe=30 "
            "qt_ldr_enabled=false qt_limitdr=0 qt_hard_limit=false qt_lock_ar=false "
            "mfps=29.97 tmsc=2997 mcol='rgb ' mpro='high' momp=true");
  // ExampleMovie sets no 'msmr': the 44100 is supplied by the panel, and the audio 'tmsc' repeats
  // it.
  EXPECT_EQ(Variables(audio),
            "type='audo' mena=true mcon=MPEG 4 Low Complexity AAC mbps=16 mcha=2 msmr=44100 "
            "tmsc=44100 mtbr=160 momp=true");
}

}  // namespace
