// The host's modal dialogs: built and set up during the request, answered and destroyed once
// they close, dismissed unanswered when their requester goes.
#include "session/dialog_stack.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sill/fourcc.h"
#include "sill/zxml.h"

namespace ferrule_host {
namespace {

using Log = std::vector<std::string>;

// Uses EXPECT because ASSERT needs a function returning void; after a failed parse the test is
// marked failed but goes on with whatever the record holds.
zRecord ParseGui(const std::string& xml) {
  zRecord gui;
  EXPECT_EQ(zXML::ParseText(xml.data(), xml.size(), gui), zXML::kOk);
  return gui;
}

// Parsed on the first call and then shared by the tests, so the reference stays valid after a
// request returns.
const zRecord& DialogGui() {
  static const zRecord gui = ParseGui(R"(<window><textfield name="size" text=""/></window>)");
  return gui;
}

// A dialog that logs what the host does to it, named by `tag`.
class LoggingDialog : public eDialogGlass {
 public:
  // The dialog writes to the log up to and including its destructor, so the log must outlive it.
  LoggingDialog(ePurse& purse, Log* log, std::string tag, bool closeAtOnce = false)
      : eDialogGlass(purse, 0), log_(log), tag_(std::move(tag)), close_at_once_(closeAtOnce) {}
  ~LoggingDialog() override { log_->push_back(tag_ + " destroyed"); }

  void AddHandlers() override {
    // The views are there when the host calls this.
    log_->push_back(tag_ + " AddHandlers, size view " +
                    (ViewFindByName("size") != nullptr ? "found" : "missing"));
    // Triggers the close while RunModal is still running, before the requester has its return
    // value.
    if (close_at_once_) TriggerCloseWindow();
  }
  void RemoveHandlers() override { log_->push_back(tag_ + " RemoveHandlers"); }
  // Adds the tag to the base class's record, which is how the requester's log line can tell whose
  // answer arrived.
  zRecord* BuildResultRecord() override {
    log_->push_back(tag_ + " BuildResultRecord");
    zRecord* result = eDialogGlass::BuildResultRecord();
    result->SetCString("from", tag_.c_str(), kChangeSilent);
    return result;
  }

 private:
  Log* log_;
  std::string tag_;
  bool close_at_once_;
};

// A requester that logs the answers it gets and may react to one.
class LoggingRequester : public eGlass {
 public:
  LoggingRequester(ePurse& purse, Log* log) : eGlass(purse), log_(log) {}
  // Logs before calling on_response, so entries caused by a dialog opened in the reaction come
  // after this one. An empty on_response is skipped.
  void WindowModalCustom_Response(int32_t requestId, const zRecord& result) override {
    log_->push_back("response " + std::to_string(requestId) + " from " +
                    result.AsCString("from", "?", nullptr));
    if (on_response) on_response();
  }
  std::function<void()> on_response;

 private:
  Log* log_;
};

class DialogStackTest : public ::testing::Test {
 protected:
  long Request(LoggingRequester& requester, int32_t id, LoggingDialog* dialog,
               const zRecord& gui = DialogGui()) {
    return stack_.RunModal(requester, id, "dialog_alert", "test_gui", dialog, gui);
  }
  // The tests never delete what this returns: the stack destroys the dialog, also when the request
  // fails.
  LoggingDialog* NewDialog(const std::string& tag, bool closeAtOnce = false) {
    return new LoggingDialog(purse_, &log_, tag, closeAtOnce);
  }

  // The order matters: purse_ takes the addresses of resources_ and stack_, and requester_ needs
  // purse_. log_ comes first so that it is destroyed last, after everything that may write to it.
  Log log_;
  DialogStack stack_;
  eResources resources_{nullptr};
  ePurse purse_{&resources_, &stack_};
  LoggingRequester requester_{purse_, &log_};
};

TEST_F(DialogStackTest, ARequestSetsTheDialogUpAndMakesItTheTop) {
  LoggingDialog* dialog = NewDialog("d");
  EXPECT_EQ(Request(requester_, int32_t(FourCC("pakV")), dialog), 0);
  EXPECT_EQ(stack_.Top(), dialog);
  EXPECT_EQ(stack_.Count(), 1u);
  EXPECT_EQ(log_, Log{"d AddHandlers, size view found"});

  // Open until it triggers its close.
  stack_.FinishClosed();
  EXPECT_EQ(stack_.Top(), dialog);
}

TEST_F(DialogStackTest, AClosedDialogAnswersItsRequesterAndIsDestroyed) {
  LoggingDialog* dialog = NewDialog("d");
  ASSERT_EQ(Request(requester_, int32_t(FourCC("pakA")), dialog), 0);
  dialog->TriggerCloseWindow();
  stack_.FinishClosed();
  EXPECT_EQ(stack_.Top(), nullptr);
  // The answer is built and delivered before the handlers are removed and the dialog destroyed, so
  // the dialog is still whole while its requester reacts. The request id comes back unchanged.
  EXPECT_EQ(log_, (Log{"d AddHandlers, size view found", "d BuildResultRecord",
                       "response " + std::to_string(int32_t(FourCC("pakA"))) + " from d",
                       "d RemoveHandlers", "d destroyed"}));
}

TEST_F(DialogStackTest, ADialogThatClosesInAddHandlersIsFinishedToo) {
  // The close is already triggered when the request returns, yet the request still counts as a
  // success; the next FinishClosed does the rest.
  ASSERT_EQ(Request(requester_, 1, NewDialog("d", true)), 0);
  stack_.FinishClosed();
  EXPECT_EQ(stack_.Count(), 0u);
  EXPECT_EQ(log_.back(), "d destroyed");
}

TEST_F(DialogStackTest, AResponseMayOpenTheNextDialog) {
  LoggingDialog* first = NewDialog("first");
  ASSERT_EQ(Request(requester_, 1, first), 0);
  LoggingDialog* second = nullptr;
  // Runs inside FinishClosed, while the first dialog is being finished, so the stack grows in the
  // middle of that work. The checks below make sure that the first dialog is the one removed, not
  // the new top.
  requester_.on_response = [&] {
    second = NewDialog("second");
    Request(requester_, 2, second);
  };
  first->TriggerCloseWindow();
  stack_.FinishClosed();
  EXPECT_EQ(stack_.Top(), second);
  EXPECT_EQ(stack_.Count(), 1u);
}

TEST_F(DialogStackTest, DialogsStackAndCloseFromTheTop) {
  LoggingDialog* lower = NewDialog("lower");
  LoggingDialog* upper = NewDialog("upper");
  ASSERT_EQ(Request(requester_, 1, lower), 0);
  ASSERT_EQ(Request(requester_, 2, upper), 0);
  EXPECT_EQ(stack_.Top(), upper);

  // A lower dialog's close waits for the one above it.
  lower->TriggerCloseWindow();
  stack_.FinishClosed();
  EXPECT_EQ(stack_.Count(), 2u);

  // Then both go, the upper one first.
  upper->TriggerCloseWindow();
  // One call finishes both: the lower dialog's earlier trigger still holds, so it follows as soon
  // as the upper one has gone. The log shows each dialog's four closing steps completed before the
  // next dialog's begin.
  stack_.FinishClosed();
  EXPECT_EQ(stack_.Count(), 0u);
  EXPECT_EQ(log_, (Log{"lower AddHandlers, size view found", "upper AddHandlers, size view found",
                       "upper BuildResultRecord", "response 2 from upper", "upper RemoveHandlers",
                       "upper destroyed", "lower BuildResultRecord", "response 1 from lower",
                       "lower RemoveHandlers", "lower destroyed"}));
}

TEST_F(DialogStackTest, DismissingDestroysEveryDialogUnanswered) {
  ASSERT_EQ(Request(requester_, 1, NewDialog("lower")), 0);
  ASSERT_EQ(Request(requester_, 2, NewDialog("upper")), 0);
  // Works from the top down and still removes the handlers, but no result record is built and no
  // response sent.
  stack_.DismissAll();
  EXPECT_EQ(stack_.Count(), 0u);
  EXPECT_EQ(log_, (Log{"lower AddHandlers, size view found", "upper AddHandlers, size view found",
                       "upper RemoveHandlers", "upper destroyed", "lower RemoveHandlers",
                       "lower destroyed"}));
}

TEST_F(DialogStackTest, ADialogWhoseViewsCannotBeBuiltIsDestroyedAtOnce) {
  // The text parses as XML, so ParseGui passes; it is the building of the views that fails on the
  // unknown element.
  const zRecord rejected = ParseGui(R"(<window><no_such_kind/></window>)");
  EXPECT_NE(Request(requester_, 1, NewDialog("d"), rejected), 0);
  EXPECT_EQ(stack_.Count(), 0u);
  // The single entry shows that AddHandlers was not called on a dialog without views, and that the
  // failed request still destroyed the dialog. The caller must not delete it again.
  EXPECT_EQ(log_, Log{"d destroyed"});
  EXPECT_NE(stack_.RunModal(requester_, 1, "dialog_alert", "test_gui", nullptr, DialogGui()), 0);
}

TEST_F(DialogStackTest, TheRequestGoesThroughTheGlassAndThePurse) {
  // As the plug-in asks: the GUI record may go as soon as the request returns.
  auto* gui = new zRecord(DialogGui());
  LoggingDialog* dialog = NewDialog("d");
  // Reaches stack_ without naming it, through the purse that requester_ was constructed with.
  EXPECT_EQ(requester_.WindowModalCustom_Request(7, "dialog_alert", "test_gui", dialog, gui), 0);
  delete gui;
  EXPECT_EQ(stack_.Top(), dialog);
  // Looked up after the delete, to show that the views do not depend on the GUI record.
  EXPECT_NE(dialog->ViewFindByName("size"), nullptr);
}

}  // namespace
}  // namespace ferrule_host
