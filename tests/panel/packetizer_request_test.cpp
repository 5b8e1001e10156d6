// The panel's side of the packetizer dialog: the packetizer commands open it over a copy of
// the stored track; its answer goes into the stored track.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "loom/glass_locks.h"
#include "packetizer/packetizer_dialog_glass.h"
#include "panel_test_host.h"
#include "sill/fourcc.h"

namespace {

// The two codes are not interchangeable: mediaType is the 'type' of the track record, while
// mediaCode is what the dialog reports. The request id comes back with the dialog's answer and
// tells the panel which track it is for.
struct TrackKind {
  const char* command;
  uint32_t mediaType;
  uint32_t mediaCode;
  uint32_t requestId;
  int32_t defaultPacketSize;
};

const TrackKind kKinds[] = {
    {"cmd_video_packetizer", FourCC("vido"), FourCC("vide"), FourCC("pakV"), 1438},
    {"cmd_audio_packetizer", FourCC("audo"), FourCC("soun"), FourCC("pakA"), 1400},
};

// MakeMovie copies the track, so a temporary can be passed and later changes to the caller's track
// do not reach the movie.
zRecord MovieWith(const TrackKind& kind, const zRecord& track) {
  return kind.mediaType == FourCC("vido") ? MakeMovie(&track, nullptr) : MakeMovie(nullptr, &track);
}

// Asks for one kind only, passing null for the other. The result points into the panel's own
// settings, not to a copy, and is null if the movie has no such track.
const zRecord* StoredTrack(PanelTestHost& host, const TrackKind& kind) {
  zRecord* track = nullptr;
  host.Panel().FindTracks(kind.mediaType == FourCC("vido") ? &track : nullptr,
                          kind.mediaType == FourCC("audo") ? &track : nullptr);
  return track;
}

// Null both when no dialog is open and when the open one is of another type.
QTPacketizerDialogGlass* OpenDialog(PanelTestHost& host) {
  return dynamic_cast<QTPacketizerDialogGlass*>(host.Modal().OpenDialog());
}

// The view belongs to the dialog, so the pointer must not be used after the dialog has closed.
eView* DialogView(QTPacketizerDialogGlass& dialog, const char* name) {
  ScopedReadLock lock(dialog);
  return dialog.ViewFindByName(name);
}

// Puts the text into the field as typing would, without checking it, so that the tests can also
// enter text that is not a number.
void TypeInDialog(QTPacketizerDialogGlass& dialog, const char* text) {
  ScopedWriteLock lock(dialog);
  eView* field = dialog.ViewFindByName("qt_packet_size");
  ASSERT_NE(field, nullptr);
  field->SetCString(FourCC("text"), text, kChangeOrdinary);
}

TEST(PacketizerRequest, ShowsTheStoredOrDefaultPacketSize) {
  // A stored 0 counts as no size: the dialog shows 1438 for video and 1400 for audio, just as for
  // a track without the key. Any other number is shown as it is, even -5.
  const struct {
    bool stored;
    int32_t value;
    bool useDefault;
  } sizes[] = {{false, 0, true}, {true, 0, true}, {true, 900, false}, {true, -5, false}};
  for (const TrackKind& kind : kKinds) {
    for (const auto& size : sizes) {
      SCOPED_TRACE(std::string(kind.command) + " " + std::to_string(size.value));
      zRecord track = MakeTrack(kind.mediaType);
      if (size.stored) track.SetInt32("qt_max_packet_size", size.value, kChangeOrdinary);
      PanelTestHost host(MovieWith(kind, track));
      // The settings as text, compared again once the dialog is open to show that opening it
      // writes nothing into them.
      const std::string before = Text(host.Panel().Settings());

      EXPECT_TRUE(host.Panel().HandleCommand(kind.command));
      QTPacketizerDialogGlass* dialog = OpenDialog(host);
      ASSERT_NE(dialog, nullptr);
      EXPECT_EQ(host.Modal().OpenRequestId(), int32_t(kind.requestId));
      EXPECT_EQ(dialog->MediaCode(), kind.mediaCode);
      EXPECT_EQ(dialog->ObserverID(), host.Panel().SashObserverID());
      eView* field = DialogView(*dialog, "qt_packet_size");
      ASSERT_NE(field, nullptr);
      EXPECT_EQ(field->AsInt32(FourCC("text"), 0),
                size.useDefault ? kind.defaultPacketSize : size.value);
      // The default goes to the dialog's copy only.
      EXPECT_EQ(Text(host.Panel().Settings()), before);
    }
  }
}

TEST(PacketizerRequest, OkayStoresThePacketizerKeys) {
  // The stored column counts only where something is typed. With null the expected size is the
  // default of the kind, so the first case stores 1438 or 1400, "2000" stores 2000, and "junk"
  // stores 0 rather than the default.
  const struct {
    const char* typed;  // null: leave the default
    int32_t stored;
    bool hasCode;  // the stored track holds a packetizer code before the dialog opens
  } cases[] = {{nullptr, 0, true}, {"2000", 2000, true}, {"junk", 0, true}, {nullptr, 0, false}};
  for (const TrackKind& kind : kKinds) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(kind.command) + " " + (c.typed ? c.typed : "default") +
                   (c.hasCode ? " with code" : " without code"));
      zRecord track = MakeTrack(kind.mediaType);
      if (c.hasCode) track.SetInt32("qt_packetizer_4cc", int32_t(FourCC("old ")), kChangeOrdinary);
      PanelTestHost host(MovieWith(kind, track));
      ASSERT_TRUE(host.Panel().HandleCommand(kind.command));
      QTPacketizerDialogGlass* dialog = OpenDialog(host);
      ASSERT_NE(dialog, nullptr);
      if (c.typed != nullptr) TypeInDialog(*dialog, c.typed);

      // The answer reaches the panel inside this call, before the dialog is discarded, so the
      // stored track can be read right after it.
      EXPECT_TRUE(host.Modal().SendToDialog("cmd_okay"));
      EXPECT_EQ(host.Modal().OpenDialog(), nullptr);
      const zRecord* stored = StoredTrack(host, kind);
      ASSERT_NE(stored, nullptr);
      const int32_t expected = c.typed != nullptr ? c.stored : kind.defaultPacketSize;
      EXPECT_EQ(stored->AsInt32("qt_max_packet_size", -1), expected);
      // The single item stands for the track's own packetizer: okay keeps it, or stores 0
      // for a track that had none.
      EXPECT_EQ(uint32_t(stored->AsInt32("qt_packetizer_4cc", -1)),
                c.hasCode ? FourCC("old ") : 0u);
    }
  }
}

TEST(PacketizerRequest, CancelAndOtherCommandsChangeNothing) {
  for (const TrackKind& kind : kKinds) {
    SCOPED_TRACE(kind.command);
    zRecord track = MakeTrack(kind.mediaType);
    track.SetInt32("qt_max_packet_size", 700, kChangeOrdinary);
    PanelTestHost host(MovieWith(kind, track));
    const std::string before = Text(host.Panel().Settings());
    ASSERT_TRUE(host.Panel().HandleCommand(kind.command));
    QTPacketizerDialogGlass* dialog = OpenDialog(host);
    ASSERT_NE(dialog, nullptr);
    // Makes the dialog differ from the stored 700, so an answer taken over by mistake would change
    // the settings text.
    TypeInDialog(*dialog, "1234");

    EXPECT_FALSE(host.Modal().SendToDialog("cmd_apply"));
    // Commands are matched with their case: this one is not handled and leaves the same dialog
    // open and not cancelled.
    EXPECT_FALSE(host.Modal().SendToDialog("CMD_CANCEL"));
    ASSERT_EQ(host.Modal().OpenDialog(), dialog);
    EXPECT_FALSE(dialog->Cancelled());
    // The test host sends a result to the panel whenever the dialog closes, for cancel too. The
    // settings therefore have to survive that response, not just the lack of one.
    EXPECT_TRUE(host.Modal().SendToDialog("cmd_cancel"));
    EXPECT_EQ(host.Modal().OpenDialog(), nullptr);
    EXPECT_EQ(Text(host.Panel().Settings()), before);
  }
}

TEST(PacketizerRequest, OpensNothingWithoutTrackOrDescription) {
  for (const TrackKind& kind : kKinds) {
    SCOPED_TRACE(kind.command);
    // Compares addresses, so kind has to be a reference into kKinds; a copy would never equal the
    // first element.
    const TrackKind& other = &kind == &kKinds[0] ? kKinds[1] : kKinds[0];
    // The movie does have a track, but of the other kind, so the command has to look for its own
    // kind. It still counts as handled, although nothing opens.
    PanelTestHost noTrack(MovieWith(other, MakeTrack(other.mediaType)));
    EXPECT_TRUE(noTrack.Panel().HandleCommand(kind.command));
    EXPECT_EQ(noTrack.Modal().OpenDialog(), nullptr);

    // A plug-in folder without "ferrule_packetizer.xml".
    PanelOptions options;
    // This folder also has to supply the panel's own description, hence the fixture file named
    // next; otherwise the host itself would fail to build.
    options.guiFolder = FERRULE_SOURCE_DIR "/tests/panel/fixtures";
    options.guiFile = "no_lock_aspect.xml";
    PanelTestHost noDescription(MovieWith(kind, MakeTrack(kind.mediaType)), options);
    EXPECT_TRUE(noDescription.Panel().HandleCommand(kind.command));
    EXPECT_EQ(noDescription.Modal().OpenDialog(), nullptr);
  }
}

TEST(PacketizerRequest, ResponseNeedsAKnownIdAndTheTrack) {
  zRecord result;
  result.SetInt32("qt_packetizer_4cc", 9, kChangeOrdinary);
  result.SetInt32("qt_max_packet_size", 999, kChangeOrdinary);
  zRecord video = MakeTrack(FourCC("vido"));
  PanelTestHost host(MakeMovie(&video, nullptr));
  const std::string before = Text(host.Panel().Settings());
  // 'pakA' is a known id, but this movie has no audio track. The next two differ from 'pakV' only
  // in case, and 0 is no request at all.
  for (uint32_t id : {FourCC("pakA"), FourCC("pakv"), FourCC("PAKV"), 0u}) {
    host.Panel().WindowModalCustom_Response(int32_t(id), result);
  }
  EXPECT_EQ(Text(host.Panel().Settings()), before);

  // The same record now goes in, which shows that the calls above were turned down for their id or
  // track and not for their content.
  host.Panel().WindowModalCustom_Response(int32_t(FourCC("pakV")), result);
  zRecord* stored = nullptr;
  host.Panel().FindTracks(&stored, nullptr);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->AsInt32("qt_packetizer_4cc", 0), 9);
  EXPECT_EQ(stored->AsInt32("qt_max_packet_size", 0), 999);
}

}  // namespace
