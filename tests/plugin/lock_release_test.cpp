// After every way in which the host or the user enters the panel, the glass's locks are free
// again: a second thread takes the write lock. The write lock is re-entrant, so a level left
// held shows on one thread only as a hang of the next host that reads the settings from
// another thread (GetSettings waits for the writer to finish).
//
// The second thread's wait has a generous deadline, a guard against a hang only: past it the
// test fails, this thread gives back what it holds and the second thread finishes.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <future>
#include <string>
#include <thread>

#include "loom/glass_locks.h"
#include "panel_test_host.h"
#include "plugin/ferrule_plugin.h"
#include "sill/fourcc.h"

namespace {

constexpr std::chrono::seconds kHangGuard(10);

// True when a second thread takes and gives back the write lock of `glass` before the guard
// runs out. Otherwise this thread gives back every lock it holds until the second one is in.
bool SecondThreadTakesWriteLock(eGlass& glass) {
  std::promise<void> taken;
  std::future<void> done = taken.get_future();
  std::thread second([&] {
    glass.LockWrite();
    glass.UnlockWrite();
    taken.set_value();
  });
  const bool inTime = done.wait_for(kHangGuard) == std::future_status::ready;
  while (done.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready) {
    glass.UnlockWrite();
    glass.UnlockRead();
  }
  second.join();
  return inTime;
}

zRecord BothTracks() {
  zRecord video = MakeTrack(FourCC("vido"));
  video.SetInt32("qt_packetizer_4cc", int32_t(FourCC("rtpv")), kChangeOrdinary);
  zRecord audio = MakeTrack(FourCC("audo"));
  audio.SetInt32("qt_packetizer_4cc", int32_t(FourCC("rtpa")), kChangeOrdinary);
  return MakeMovie(&video, &audio);
}

// A panel with both tracks, also reached through the export-GUI interface as a host holds it.
class HostedPanel {
 public:
  HostedPanel() : host_(BothTracks()) {
    void* out = nullptr;
    EXPECT_EQ(plugin_->QueryInterface(kExportGUIInterfaceName, &out), 0);
    gui_ = static_cast<moXIExportGUI*>(out);
    gui_->SetPanel(nullptr, &host_.Panel());
  }
  ~HostedPanel() {
    gui_->SetPanel(nullptr, nullptr);
    gui_->Release();
    plugin_->Release();
  }
  HostedPanel(const HostedPanel&) = delete;
  HostedPanel& operator=(const HostedPanel&) = delete;

  PanelTestHost& Host() { return host_; }
  QTExportGlass& Panel() { return host_.Panel(); }
  moXIExportGUI& Gui() { return *gui_; }

  void ExpectLocksFree(const std::string& after) {
    EXPECT_TRUE(SecondThreadTakesWriteLock(Panel())) << "a lock is still held after " << after;
  }

 private:
  PanelTestHost host_;
  ferrule* plugin_ = new ferrule();
  moXIExportGUI* gui_ = nullptr;
};

struct SizeCase {
  const char* typed;
  const char* other;
  int32_t lockAspect;  // 'valu' of "lock_aspect"
  bool otherMissing;
};

const SizeCase kSizeCases[] = {
    {"video_width", "video_height", 1, false}, {"video_height", "video_width", 1, false},
    {"video_width", "video_height", 0, false}, {"video_height", "video_width", 0, false},
    {"video_width", "video_height", 1, true},  {"video_height", "video_width", 1, true},
};

TEST(LockRelease, TypedSizeLeavesTheLocksFree) {
  for (const SizeCase& c : kSizeCases) {
    const std::string label = std::string(c.typed) + " typed, lock_aspect " +
                              std::to_string(c.lockAspect) +
                              (c.otherMissing ? std::string(", no ") + c.other : "");
    SCOPED_TRACE(label);
    HostedPanel panel;
    panel.Host().Check("lock_aspect", c.lockAspect);
    if (c.otherMissing) {
      ScopedWriteLock lock(panel.Panel());
      panel.Panel().RemoveViewByName(c.other);
    }
    panel.Host().Type(c.typed, "480");
    panel.ExpectLocksFree(label);
  }
}

// Each command, twice: a packetizer command's dialog is answered once with okay, then with
// cancel.
TEST(LockRelease, EveryCommandAndDialogAnswerLeavesTheLocksFree) {
  const char* const commands[] = {
      "cmd_qt_limit_dr", "cmd_audio_packetizer", "cmd_video_packetizer", "cmd_qt_kf_every",
      "cmd_qt_width",    "cmd_qt_height",        "cmd_qt_audio_enabled", "cmd_qt_video_enabled",
      "cmd_cancel",      "cmd_unknown"};
  for (const char* command : commands) {
    SCOPED_TRACE(command);
    HostedPanel panel;
    for (const char* answer : {"cmd_okay", "cmd_cancel"}) {
      panel.Panel().HandleCommand(command);
      panel.ExpectLocksFree(command);
      eDialogGlass* dialog = panel.Host().Modal().OpenDialog();
      if (dialog == nullptr) continue;
      EXPECT_TRUE(SecondThreadTakesWriteLock(*dialog)) << "the dialog's lock after " << command;
      EXPECT_TRUE(panel.Host().Modal().SendToDialog(answer));
      panel.ExpectLocksFree(std::string("the answer ") + answer);
    }
  }
}

struct Entry {
  const char* label;
  void (*enter)(HostedPanel&);
};

const Entry kEntries[] = {
    {"set-up", [](HostedPanel&) {}},
    {"video compressor chosen",
     [](HostedPanel& panel) { panel.Host().Choose("video_compressor_popup", 0); }},
    {"audio compressor chosen",
     [](HostedPanel& panel) { panel.Host().Choose("audio_compressor_popup", 0); }},
    {"size handlers with a null record",
     [](HostedPanel& panel) {
       panel.Host().Check("lock_aspect", 1);
       panel.Panel().OnWidthChanged(nullptr, FourCC("text"), nullptr);
       panel.Panel().OnHeightChanged(nullptr, FourCC("text"), nullptr);
     }},
    {"aspect lock into a missing field",
     [](HostedPanel& panel) {
       panel.Host().Check("lock_aspect", 1);
       panel.Panel().ApplyAspectLock(480, 1.5, "no_such_view", false);
     }},
    {"refresh", [](HostedPanel& panel) { panel.Panel().RefreshControls(); }},
    {"settings applied", [](HostedPanel& panel) { panel.Panel().ApplySettings(BothTracks()); }},
    {"a dialog's answer for another request",
     [](HostedPanel& panel) {
       panel.Panel().WindowModalCustom_Response(int32_t(FourCC("pakX")), zRecord());
     }},
    {"GetSettings",
     [](HostedPanel& panel) {
       zRecord movie;
       EXPECT_EQ(panel.Gui().GetSettings(movie), kExportOk);
     }},
    {"SetSettings",
     [](HostedPanel& panel) { EXPECT_EQ(panel.Gui().SetSettings(BothTracks()), kExportOk); }},
    {"handlers removed", [](HostedPanel& panel) { panel.Panel().RemoveHandlers(); }},
};

TEST(LockRelease, EveryOtherEntryLeavesTheLocksFree) {
  for (const Entry& entry : kEntries) {
    SCOPED_TRACE(entry.label);
    HostedPanel panel;
    entry.enter(panel);
    panel.ExpectLocksFree(entry.label);
  }
}

}  // namespace
