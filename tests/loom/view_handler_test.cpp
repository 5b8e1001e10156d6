// View handlers: which changes reach a router, with what, and who deletes routers.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "loom/glass.h"
#include "sill/fourcc.h"
#include "view_tree.h"

namespace {

// Binds routers to views by name and property, changes the views, and checks what the routers were
// told. An ordinary change goes from the view to its glass, which looks for a handler of that name
// and property and calls its router's Route with the view, the property key and a record of the
// change. LoggingRouter writes the call into a RouterLog that the test reads. The glass owns a
// router from AddViewHandler on and deletes it when it is replaced, removed, refused or cleared,
// or when the glass itself goes away.
constexpr uint32_t kText = FourCC("text");
constexpr uint32_t kSele = FourCC("sele");

const char* const kPanel = R"(<group name="root">
    <textfield name="video_width" text="320"/>
    <textfield name="video_height" text="240"/>
    <popup name="video_compressor_popup"><item titl="A"/><item titl="B"/></popup>
  </group>)";

// Filled by a router, also from its destructor, so tests with a local log clear the handlers or
// destroy the glass before the log goes out of scope.
struct RouterLog {
  int calls = 0;
  int deleted = 0;
  zRecord* source = nullptr;
  uint32_t event = 0;
  std::string changedText;  // the changed record's 'text', or its 'sele' as a string
};

// Records the latest call and counts calls and deletions. The optional during function runs inside
// Route, which lets a test change the bindings while the glass is still calling the router.
class LoggingRouter : public zObserverRouterBase {
 public:
  explicit LoggingRouter(RouterLog& log, std::function<void()> during = nullptr)
      : log_(log), during_(std::move(during)) {}
  ~LoggingRouter() override { ++log_.deleted; }
  bool Route(zRecord* source, uint32_t event, const zRecord* changed) override {
    ++log_.calls;
    log_.source = source;
    log_.event = event;
    zString text;
    // The event doubles as the key of the changed property. text receives the string form of a
    // typed value, such as "1024" for an integer, and is copied into the log before it goes out of
    // scope.
    log_.changedText = changed == nullptr ? "<null>" : changed->AsCString(event, "", &text);
    if (during_) during_();
    return true;
  }

 private:
  RouterLog& log_;
  std::function<void()> during_;
};

class ViewHandlerTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(panel_.root(), nullptr); }
  GlassWithViews panel_{kPanel};
  RouterLog log_;
  eView* Width() { return panel_.Find("video_width"); }
};

TEST_F(ViewHandlerTest, OrdinaryChangesReachTheHandlerAndSilentOnesDoNot) {
  ASSERT_EQ(panel_.glass().AddViewHandler(new LoggingRouter(log_), "video_width", kText), 0);
  struct Step {
    const char* what;
    const char* view;
    uint32_t key;
    const char* value;
    int32_t mode;
    int callsSoFar;
  };
  // Setting the same value again still counts (1 to 2), since routing follows the act of setting
  // and not a difference in value. A silent change, another property and another view leave the
  // total at 2, and the last step shows that the handler is still bound.
  const Step steps[] = {
      {"ordinary", "video_width", kText, "640", kChangeOrdinary, 1},
      {"same value again", "video_width", kText, "640", kChangeOrdinary, 2},
      {"silent", "video_width", kText, "1", kChangeSilent, 2},
      {"other property", "video_width", FourCC("titl"), "W", kChangeOrdinary, 2},
      {"other view", "video_height", kText, "480", kChangeOrdinary, 2},
      {"ordinary after all that", "video_width", kText, "800", kChangeOrdinary, 3},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    panel_.glass().LockWrite();
    panel_.Find(step.view)->SetCString(step.key, step.value, step.mode);
    panel_.glass().UnlockWrite();
    EXPECT_EQ(log_.calls, step.callsSoFar);
  }
  // Removing the property lets the integer create it afresh instead of replacing a string. The
  // total goes from 3 to 4 over both lines, so the removal itself does not reach the router.
  Width()->RemoveVariable(kText);
  Width()->SetInt32(kText, 1024, kChangeOrdinary);  // typed values notify as well
  EXPECT_EQ(log_.calls, 4);
  EXPECT_EQ(log_.source, Width());
  EXPECT_EQ(log_.event, kText);
  EXPECT_EQ(log_.changedText, "1024");  // a copy of the changed property
}

TEST_F(ViewHandlerTest, ChangedRecordHoldsTheNewSelection) {
  panel_.glass().AddViewHandler(new LoggingRouter(log_), "video_compressor_popup", kSele);
  panel_.Find("video_compressor_popup")->SetInt32(kSele, 1, kChangeOrdinary);
  EXPECT_EQ(log_.calls, 1);
  EXPECT_EQ(log_.changedText, "1");
}

TEST_F(ViewHandlerTest, GlassOwnsAndDeletesItsRouters) {
  RouterLog replaced, removed, kept;
  eGlass& glass = panel_.glass();
  glass.AddViewHandler(new LoggingRouter(replaced), "video_width", kText);
  glass.AddViewHandler(new LoggingRouter(log_), "video_width", kText);
  EXPECT_EQ(replaced.deleted, 1);  // a second router for the view replaces the first
  glass.AddViewHandler(new LoggingRouter(removed), "video_height", kText);
  glass.RemoveViewHandler("video_height");
  EXPECT_EQ(removed.deleted, 1);
  // Removing an unbound name does nothing: the two handlers counted below are those of the width
  // field and the popup.
  glass.RemoveViewHandler("no_such_view");
  glass.AddViewHandler(new LoggingRouter(kept), "video_compressor_popup", kSele);
  EXPECT_EQ(glass.HandlerCount(), 2u);
  panel_.Find("video_height")->SetInt32(kText, 1, kChangeOrdinary);
  EXPECT_EQ(removed.calls, 0);
  glass.RemoveHandlers();
  EXPECT_EQ(log_.deleted, 1);
  EXPECT_EQ(kept.deleted, 1);
  EXPECT_EQ(glass.HandlerCount(), 0u);
}

// Each way a binding ends, then the view bound anew: every live router is still reached.
TEST_F(ViewHandlerTest, RebindingAfterReplaceRemoveOrClearStillRoutes) {
  eGlass& glass = panel_.glass();
  RouterLog first, second, height;
  glass.AddViewHandler(new LoggingRouter(first), "video_width", kText);
  glass.AddViewHandler(new LoggingRouter(second), "video_width", kText);
  glass.AddViewHandler(new LoggingRouter(height), "video_height", kText);
  Width()->SetInt32(kText, 1, kChangeOrdinary);
  EXPECT_EQ(second.calls, 1);  // the replacing router
  glass.RemoveViewHandler("video_height");
  Width()->SetInt32(kText, 2, kChangeOrdinary);
  EXPECT_EQ(second.calls, 2);
  glass.RemoveViewHandler("video_width");
  Width()->SetInt32(kText, 3, kChangeOrdinary);
  EXPECT_EQ(second.calls, 2);
  glass.AddViewHandler(new LoggingRouter(log_), "video_width", kText);
  Width()->SetInt32(kText, 4, kChangeOrdinary);
  EXPECT_EQ(log_.calls, 1);
  glass.RemoveHandlers();
  RouterLog afterClear;
  glass.AddViewHandler(new LoggingRouter(afterClear), "video_width", kText);
  Width()->SetInt32(kText, 5, kChangeOrdinary);
  EXPECT_EQ(afterClear.calls, 1);
  EXPECT_EQ(first.calls + height.calls, 0);
  glass.RemoveHandlers();  // the routers log into this test's locals
}

// The glass takes ownership even when it refuses, so a caller need not delete the router after an
// error. Two deletions are expected from three refusals because the last one passes no router.
TEST_F(ViewHandlerTest, RefusedRoutersAreDeletedToo) {
  EXPECT_NE(panel_.glass().AddViewHandler(new LoggingRouter(log_), nullptr, kText), 0);
  EXPECT_NE(panel_.glass().AddViewHandler(new LoggingRouter(log_), "", kText), 0);
  EXPECT_NE(panel_.glass().AddViewHandler(nullptr, "video_width", kText), 0);
  EXPECT_EQ(log_.deleted, 2);
  EXPECT_EQ(panel_.glass().HandlerCount(), 0u);
}

TEST(ViewHandlerLifetime, DestroyingTheGlassDeletesItsRouters) {
  RouterLog log;
  {
    GlassWithViews panel(kPanel);
    // log lies outside the block, so it is still there when the panel's destruction deletes the
    // router.
    panel.glass().AddViewHandler(new LoggingRouter(log), "video_width", kText);
  }
  EXPECT_EQ(log.deleted, 1);
}

TEST(ViewHandlerBinding, BindsByNameBeforeTheViewsAreAttached) {
  RouterLog log;
  std::unique_ptr<eView> views;
  ASSERT_EQ(BuildFromText(kPanel, &views), 0);
  eResources resources(nullptr);
  ePurse purse(&resources, nullptr);
  eGlass glass(purse);
  // The glass has no views yet; the binding is kept by name and takes effect once the views are
  // attached.
  glass.AddViewHandler(new LoggingRouter(log), "video_width", kText);
  glass.AttachViews(views.get());
  glass.ViewFindByName("video_width")->SetInt32(kText, 5, kChangeOrdinary);
  EXPECT_EQ(log.calls, 1);
  glass.DetachViews();
}

TEST_F(ViewHandlerTest, DetachedViewNotifiesNobody) {
  panel_.glass().AddViewHandler(new LoggingRouter(log_), "video_width", kText);
  eView* width = Width();
  width->DetachView();
  width->SetInt32(kText, 5, kChangeOrdinary);
  EXPECT_EQ(log_.calls, 0);
}

// The router's callback unbinds the very router that is running it. Deleting it at once would
// destroy the function object in mid-call, so the glass waits until Route returns; the second
// change then finds no handler.
TEST_F(ViewHandlerTest, RouterMayUnbindItselfWhileRouting) {
  eGlass& glass = panel_.glass();
  glass.AddViewHandler(
      new LoggingRouter(log_, [&glass] { glass.RemoveViewHandler("video_width"); }), "video_width",
      kText);
  Width()->SetInt32(kText, 1, kChangeOrdinary);
  EXPECT_EQ(log_.calls, 1);
  EXPECT_EQ(log_.deleted, 1);  // deleted once Route had returned
  Width()->SetInt32(kText, 2, kChangeOrdinary);
  EXPECT_EQ(log_.calls, 1);
}

// A change that found no handler is remembered per view; whatever may give the view a handler
// must make the next change look again.
TEST(ViewHandlerRouting, ChangesFindHandlersThatCameAfterAChangeFoundNone) {
  struct Case {
    const char* what;
    const char* boundBefore;  // bound before the first change (null: none)
    const char* view;         // set twice
    std::function<void(eGlass&, eView&, RouterLog&)> between;
  };
  // Two ways a view can gain a handler after a miss: a binding for its own name arrives, or the
  // view takes a name that is already bound. No view in kPanel is called "video_depth", so that
  // handler is idle until the rename.
  const Case cases[] = {
      {"a handler bound to the view's name", nullptr, "video_width",
       [](eGlass& glass, eView&, RouterLog& log) {
         glass.AddViewHandler(new LoggingRouter(log), "video_width", kText);
       }},
      {"the view renamed to a bound name", "video_depth", "video_height",
       [](eGlass&, eView& view, RouterLog&) {
         view.SetCString("name", "video_depth", kChangeOrdinary);
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    GlassWithViews panel(kPanel);
    RouterLog log;
    eGlass& glass = panel.glass();
    if (test.boundBefore != nullptr) {
      glass.AddViewHandler(new LoggingRouter(log), test.boundBefore, kText);
    }
    eView* view = panel.Find(test.view);
    ASSERT_NE(view, nullptr);
    // This change finds no handler and sets up the remembered miss; the count of 0 confirms it.
    // The next one must reach the router.
    view->SetInt32(kText, 1, kChangeOrdinary);
    ASSERT_EQ(log.calls, 0);
    test.between(glass, *view, log);
    view->SetInt32(kText, 2, kChangeOrdinary);
    EXPECT_EQ(log.calls, 1);
    glass.RemoveHandlers();  // the routers log into this loop's locals
  }
}

// A change of a property that no handler watches ends before the view is looked at; every way
// of binding and unbinding must keep a watched property known, or its handler is skipped.
TEST(ViewHandlerRouting, AWatchedPropertyStaysKnownThroughEveryRebinding) {
  constexpr uint32_t kValu = FourCC("valu");
  using Bindings = std::function<void(eGlass&, RouterLog & log, RouterLog & other)>;
  struct Case {
    const char* what;
    Bindings bind;  // binds a router logging into `log` to "video_width" 'valu'
  };
  // Each bind function ends with log's router on "video_width" 'valu', reached by a different
  // path. The delicate one moves another view's handler from 'valu' to 'text': 'valu' loses one
  // watcher of two and must stay known for the other.
  const Case cases[] = {
      {"bound at once",
       [](eGlass& glass, RouterLog& log, RouterLog&) {
         glass.AddViewHandler(new LoggingRouter(log), "video_width", kValu);
       }},
      {"rebound from another property",
       [](eGlass& glass, RouterLog& log, RouterLog& other) {
         glass.AddViewHandler(new LoggingRouter(other), "video_width", kText);
         glass.AddViewHandler(new LoggingRouter(log), "video_width", kValu);
       }},
      {"bound again after it was unbound",
       [](eGlass& glass, RouterLog& log, RouterLog& other) {
         glass.AddViewHandler(new LoggingRouter(other), "video_width", kValu);
         glass.RemoveViewHandler("video_width");
         glass.AddViewHandler(new LoggingRouter(log), "video_width", kValu);
       }},
      {"another view's handler of it rebound to another property",
       [](eGlass& glass, RouterLog& log, RouterLog& other) {
         glass.AddViewHandler(new LoggingRouter(log), "video_width", kValu);
         glass.AddViewHandler(new LoggingRouter(other), "video_height", kValu);
         glass.AddViewHandler(new LoggingRouter(other), "video_height", kText);
       }},
      {"bound again after every handler was cleared",
       [](eGlass& glass, RouterLog& log, RouterLog& other) {
         glass.AddViewHandler(new LoggingRouter(other), "video_width", kValu);
         glass.RemoveHandlers();
         glass.AddViewHandler(new LoggingRouter(log), "video_width", kValu);
       }},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.what);
    GlassWithViews panel(kPanel);
    RouterLog log, other;
    test.bind(panel.glass(), log, other);
    panel.Find("video_width")->SetInt32(kValu, 1, kChangeOrdinary);
    EXPECT_EQ(log.calls, 1);
    // Routers logging into other were replaced, removed or bound to the height field, so a change
    // of the width field's 'valu' must not reach them.
    EXPECT_EQ(other.calls, 0);
    panel.glass().RemoveHandlers();  // the routers log into this loop's locals
  }
}

// A view deleted with its tree and a view of a bound name made in its place (records reuse
// the blocks of deleted ones, so it may well be at the same address) is routed.
TEST(ViewHandlerRouting, AViewInTheBlockOfADeletedOneIsRoutedByItsOwnName) {
  RouterLog log;
  eResources resources(nullptr);
  ePurse purse(&resources, nullptr);
  eGlass glass(purse);
  glass.AddViewHandler(new LoggingRouter(log), "video_width", kText);
  std::unique_ptr<eView> first;
  ASSERT_EQ(BuildFromText(R"(<group name="g"><textfield name="plain"/></group>)", &first), 0);
  glass.AttachViews(first.get());
  // Finds no handler, which leaves a remembered miss for this view. If that miss outlived the
  // view, a new view at the same address would be skipped.
  glass.ViewFindByName("plain")->SetInt32(kText, 1, kChangeOrdinary);
  // The glass lets go of the tree before it is freed, and the freeing comes before the second
  // build so that the blocks can be reused.
  glass.DetachViews();
  first.reset();
  std::unique_ptr<eView> second;
  ASSERT_EQ(BuildFromText(R"(<group name="g"><textfield name="video_width"/></group>)", &second),
            0);
  glass.AttachViews(second.get());
  glass.ViewFindByName("video_width")->SetInt32(kText, 2, kChangeOrdinary);
  EXPECT_EQ(log.calls, 1);
  glass.DetachViews();
}

}  // namespace
