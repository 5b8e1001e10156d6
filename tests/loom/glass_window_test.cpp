// The glass's window services: the purse, the modal request, closing, ids, result records.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "loom/dialog_glass.h"
#include "loom/glass.h"
#include "loom/purse.h"

namespace {

// Follows a dialog's ownership through a modal request, and checks the small services a plain
// glass and its resources offer. TrackedDialog sets a flag of the test when it is destroyed, while
// RecordingModalHost keeps what RunModal was given. Comparing the two shows whether the dialog
// reached the host or was deleted by the request. Where a glass is needed, the resources and the
// host come first, then the purse that points to them, then the glass.
class TrackedDialog : public eDialogGlass {
 public:
  TrackedDialog(ePurse& purse, int32_t observer, bool& destroyed)
      : eDialogGlass(purse, observer), destroyed_(destroyed) {}
  ~TrackedDialog() override { destroyed_ = true; }

 private:
  bool& destroyed_;
};

// Takes the dialog and a copy of what it needs of the GUI record, as a host must.
class RecordingModalHost : public eModalHost {
 public:
  // Owns the dialog from here on. The GUI record stays the caller's, so only its tag is kept, and
  // as a std::string rather than a pointer into the record.
  long RunModal(eGlass& requester, int32_t requestId, const char* kind, const char* name,
                eDialogGlass* dialog, const zRecord& gui) override {
    requester_ = &requester;
    request_id_ = requestId;
    kind_ = kind;
    name_ = name;
    gui_tag_ = gui.Tag();
    dialog_.reset(dialog);
    return 0;
  }
  eGlass* requester_ = nullptr;
  int32_t request_id_ = 0;
  std::string kind_, name_, gui_tag_;
  std::unique_ptr<eDialogGlass> dialog_;
};

TEST(Resources, PluginPathIsGivenOnlyWhenTheHostHasOne) {
  zString folder("untouched");
  // A failed call must leave the output as it was, hence the text put there beforehand.
  EXPECT_NE(eResources(nullptr).GetPluginPath(&folder), 0);
  EXPECT_STREQ(folder.CString(), "untouched");
  eResources resources("/opt/plugins/ferrule/");
  EXPECT_NE(resources.GetPluginPath(nullptr), 0);
  ASSERT_EQ(resources.GetPluginPath(&folder), 0);
  EXPECT_STREQ(folder.CString(), "/opt/plugins/ferrule/");
}

TEST(ModalRequest, HandsDialogAndGuiToTheModalHost) {
  RecordingModalHost host;
  eResources resources(nullptr);
  ePurse purse(&resources, &host);
  eGlass panel(purse);
  bool destroyed = false;
  // Held as a raw pointer because the request takes ownership, whether it succeeds or fails.
  auto* dialog = new TrackedDialog(purse, panel.SashObserverID(), destroyed);
  auto gui = std::make_unique<zRecord>();
  gui->SetTag("window");
  EXPECT_EQ(panel.WindowModalCustom_Request(42, "dialog_alert", "test_gui", dialog, gui.get()), 0);
  gui.reset();  // the caller deletes the GUI record at once
  EXPECT_EQ(host.requester_, &panel);
  EXPECT_EQ(host.request_id_, 42);
  EXPECT_EQ(host.kind_, "dialog_alert");
  EXPECT_EQ(host.name_, "test_gui");
  EXPECT_EQ(host.gui_tag_, "window");
  EXPECT_EQ(host.dialog_.get(), dialog);
  EXPECT_EQ(dialog->ObserverID(), panel.SashObserverID());
  EXPECT_FALSE(destroyed);
}

TEST(ModalRequest, WithoutAModalHostOrGuiTheDialogIsDeleted) {
  eResources resources(nullptr);
  RecordingModalHost host;
  ePurse noHost(&resources, nullptr);
  ePurse withHost(&resources, &host);
  zRecord gui;
  struct Case {
    const char* what;
    ePurse* purse;
    const zRecord* gui;
  };
  const Case cases[] = {{"no modal host", &noHost, &gui}, {"no GUI record", &withHost, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    eGlass panel(*c.purse);
    bool destroyed = false;
    // Each case needs a new dialog, since the failed request deletes the one it is given.
    auto* dialog = new TrackedDialog(*c.purse, panel.SashObserverID(), destroyed);
    EXPECT_NE(panel.WindowModalCustom_Request(1, "dialog_alert", "test_gui", dialog, c.gui), 0);
    EXPECT_TRUE(destroyed);
  }
  // The case without a GUI record did have a host, so this shows that the request failed before
  // RunModal.
  EXPECT_EQ(host.dialog_, nullptr);
  eGlass panel(withHost);
  // Host and GUI record are both good here, so only the null dialog can cause the refusal.
  EXPECT_NE(panel.WindowModalCustom_Request(1, "dialog_alert", "test_gui", nullptr, &gui), 0);
}

TEST(Glass, CloseTriggerIdsAndBaseOperations) {
  eResources resources(nullptr);
  ePurse purse(&resources, nullptr);
  eGlass first(purse);
  eGlass second(purse);
  EXPECT_NE(first.SashObserverID(), second.SashObserverID());
  EXPECT_EQ(&first.Purse(), &purse);
  EXPECT_FALSE(first.HandleCommand("cmd_cancel"));
  EXPECT_FALSE(first.CloseTriggered());
  first.TriggerCloseWindow();
  EXPECT_TRUE(first.CloseTriggered());
  EXPECT_FALSE(second.CloseTriggered());

  eDialogGlass dialog(purse, first.SashObserverID());
  // The caller owns the built record.
  std::unique_ptr<zRecord> result(dialog.BuildResultRecord());
  ASSERT_NE(result, nullptr);
  EXPECT_STREQ(result->Tag(), "result");
  EXPECT_EQ(result->VariableCount(), 0u);
}

}  // namespace
