// The packetizer dialog on its own: shown over the views of "ferrule_packetizer.xml" as a
// host shows it, with the track it was made for.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "loom/glass_locks.h"
#include "loom/phoenix.h"
#include "loom/popup_access.h"
#include "loom/purse.h"
#include "loom/shown_glass.h"
#include "packetizer/packetizer_dialog_glass.h"
#include "sill/fourcc.h"
#include "sill/zxml.h"

namespace {

// Runs the packetizer dialog from its input record to its answer, with no panel around it. A track
// record goes in through DialogHost, which builds the views from the shipped XML and shows the
// dialog over them. The tests then read the popup and the size field, type a size, send a command
// and look at the record that the dialog builds. The command comes before the result, because a
// cancelled dialog answers a record without keys. The last test makes the glass directly and
// attaches no views.
constexpr const char* kDescription = FERRULE_SOURCE_DIR "/resources/ferrule_packetizer.xml";

// A null `packetizer` leaves the code's key out altogether, so the tests can tell a track without
// a code from a track whose code is 0.
zRecord Track(int32_t packetSize, const int32_t* packetizer) {
  zRecord track;
  track.SetInt32("qt_max_packet_size", packetSize, kChangeOrdinary);
  if (packetizer != nullptr) track.SetInt32("qt_packetizer_4cc", *packetizer, kChangeOrdinary);
  return track;
}

// A dialog over the shipped description's views, shown (attached, AddHandlers) until the end
// of the test.
class DialogHost {
 public:
  // The checks here are EXPECT because gtest's ASSERT macros return from the function, which a
  // constructor does not allow. After a failure the set-up therefore goes on, perhaps with a null
  // tree.
  DialogHost(const zRecord& track, uint32_t mediaCode)
      : resources_(nullptr), purse_(&resources_, nullptr) {
    zRecord gui;
    EXPECT_EQ(zXML::ParseFile(1, gui, kDescription), 0);
    eView* views = nullptr;
    EXPECT_EQ(ePhoenix().NewGUIFromXMLRecord(purse_, gui, &views), ePhoenix::kOk);
    // Glass and views are both handed over as unique_ptr, so `views` must not be deleted here. The
    // 17 is the observer ID, which ObserverID() gives back in the last test.
    dialog_.Show(std::make_unique<QTPacketizerDialogGlass>(purse_, 17, track, mediaCode),
                 std::unique_ptr<eView>(views));
  }

  QTPacketizerDialogGlass& Dialog() { return *dialog_; }
  // The lock covers the lookup and ends on return. A test that goes on to read the popup's menu
  // takes a lock of its own.
  eView* View(const char* name) {
    ScopedReadLock lock(*dialog_);
    return dialog_->ViewFindByName(name);
  }
  // A missing field ends this helper but not the calling test, since ASSERT returns from the
  // function it stands in.
  void Type(const char* text) {
    ScopedWriteLock lock(*dialog_);
    eView* field = dialog_->ViewFindByName("qt_packet_size");
    ASSERT_NE(field, nullptr);
    field->SetCString(FourCC("text"), text, kChangeOrdinary);
  }
  // BuildResultRecord hands its record over to the caller, so it is wrapped at once and freed with
  // the test.
  std::unique_ptr<zRecord> Result() {
    return std::unique_ptr<zRecord>(dialog_->BuildResultRecord());
  }

 private:
  // The order of these members matters: the purse points at the resources and the dialog is made
  // from the purse. Destruction runs backwards, so the dialog goes first.
  eResources resources_;
  ePurse purse_;
  ShownGlass<QTPacketizerDialogGlass> dialog_;
};

TEST(PacketizerDialog, OffersTheTracksOnePacketizerSelectedAndGhosted) {
  const int32_t code = int32_t(FourCC("old "));
  // Code 0 names neither video nor audio and still expects the audio title.
  const struct {
    uint32_t mediaCode;
    const char* title;
  } kinds[] = {{FourCC("vide"), "H.264 Video"}, {FourCC("soun"), "AAC Audio"}, {0, "AAC Audio"}};
  for (const auto& kind : kinds) {
    // The cast gives both list elements one type; with a bare nullptr the loop's list would not
    // compile.
    for (const int32_t* packetizer : {&code, static_cast<const int32_t*>(nullptr)}) {
      SCOPED_TRACE(testing::Message() << kind.title << (packetizer ? " with code" : " without"));
      DialogHost host(Track(900, packetizer), kind.mediaCode);
      EXPECT_EQ(host.Dialog().MediaCode(), kind.mediaCode);
      eView* popupView = host.View("qt_packetizers");
      ASSERT_NE(popupView, nullptr);
      EXPECT_TRUE(popupView->IsGhosted());
      EXPECT_EQ(popupView->AsInt32(FourCC("sele"), -1), 0);
      ASSERT_NE(host.View("qt_packet_size"), nullptr);
      EXPECT_EQ(host.View("qt_packet_size")->AsInt32(FourCC("text"), 0), 900);

      // The menu and its item are read through pointers from here on, so the lock is held to the
      // end of the pass.
      ScopedReadLock lock(host.Dialog());
      PopupAccess popup(popupView);
      ASSERT_TRUE(popup);
      EXPECT_EQ(popup->Menu().ChildCount(), 1u);
      const zRecord* item = popup->SelectedItem();
      ASSERT_NE(item, nullptr);
      EXPECT_STREQ(item->AsCString(FourCC("titl"), "", nullptr), kind.title);
      // The default "?" differs from the expected empty text, so an item without a command key
      // fails here.
      EXPECT_STREQ(item->AsCString(FourCC("cmd."), "?", nullptr), "");
      EXPECT_TRUE(item->AsBool(FourCC("chek"), false));
      EXPECT_EQ(item->ExistsName("qt_packetizer_4cc"), packetizer != nullptr);
    }
  }
}

TEST(PacketizerDialog, OkayAnswersTheTypedSizeAndTheTracksPacketizer) {
  const int32_t code = int32_t(FourCC("rtp "));
  // Text that is no number answers 0 and a negative size is passed on as typed: "junk" gives 0,
  // "-7" gives -7.
  const struct {
    const char* typed;  // null: leave the shown size
    const int32_t* packetizer;
    int32_t size;
    int32_t answeredCode;
  } cases[] = {{nullptr, &code, 1438, code},
               {"2000", &code, 2000, code},
               {"junk", &code, 0, code},
               {"-7", nullptr, -7, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed != nullptr ? c.typed : "shown size");
    DialogHost host(Track(1438, c.packetizer), FourCC("vide"));
    if (c.typed != nullptr) host.Type(c.typed);
    EXPECT_TRUE(host.Dialog().HandleCommand("cmd_okay"));
    EXPECT_TRUE(host.Dialog().CloseTriggered());
    EXPECT_FALSE(host.Dialog().Cancelled());
    const std::unique_ptr<zRecord> result = host.Result();
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->AsInt32("qt_max_packet_size", -1), c.size);
    // The default is -1, so the 0 expected for a track without a code shows that the key is
    // written even then.
    EXPECT_EQ(result->AsInt32("qt_packetizer_4cc", -1), c.answeredCode);
  }
}

TEST(PacketizerDialog, CancelAnswersNoKeysAndOtherCommandsAreNotHandled) {
  DialogHost host(Track(700, nullptr), FourCC("soun"));
  // A size is typed before cancelling, so the empty result below shows that the edit is dropped.
  host.Type("1234");
  // Near misses of the two real commands: another case and a trailing space must not match.
  for (const char* command : {"cmd_apply", "CMD_CANCEL", "cmd_okay ", ""}) {
    SCOPED_TRACE(command);
    EXPECT_FALSE(host.Dialog().HandleCommand(command));
  }
  EXPECT_FALSE(host.Dialog().HandleCommand(nullptr));
  EXPECT_FALSE(host.Dialog().CloseTriggered());
  EXPECT_TRUE(host.Dialog().HandleCommand("cmd_cancel"));
  EXPECT_TRUE(host.Dialog().CloseTriggered());
  EXPECT_TRUE(host.Dialog().Cancelled());
  const std::unique_ptr<zRecord> result = host.Result();
  ASSERT_NE(result, nullptr);
  // A cancelled dialog still gives a record, not null; it is merely empty.
  EXPECT_EQ(result->VariableCount(), 0u);
  EXPECT_EQ(host.Dialog().Track().AsInt32("qt_max_packet_size", 0), 700);
}

TEST(PacketizerDialogGlass, ResultWithoutViewsOrWhenCancelledHoldsNoKeys) {
  eResources resources(nullptr);
  ePurse purse(&resources, nullptr);
  const zRecord track = Track(1500, nullptr);
  // Without cancelling, the result is empty for another reason: there is no size field to read.
  for (bool cancel : {false, true}) {
    SCOPED_TRACE(cancel);
    QTPacketizerDialogGlass dialog(purse, 17, track, FourCC("vide"));
    dialog.AddHandlers();
    EXPECT_EQ(dialog.ObserverID(), 17);
    EXPECT_EQ(dialog.Track().AsInt32("qt_max_packet_size", 0), 1500);
    if (cancel) {
      EXPECT_TRUE(dialog.HandleCommand("cmd_cancel"));
    }
    EXPECT_EQ(dialog.Cancelled(), cancel);
    std::unique_ptr<zRecord> result(dialog.BuildResultRecord());
    ASSERT_NE(result, nullptr);
    EXPECT_FALSE(result->ExistsName("qt_max_packet_size"));
    EXPECT_FALSE(result->ExistsName("qt_packetizer_4cc"));
  }
}

}  // namespace
