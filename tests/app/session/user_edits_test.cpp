// User edits of a glass's controls: ordinary changes under the write lock, kinds checked,
// radio groups, check boxes, commands.
#include "session/user_edits.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "loom/glass_locks.h"
#include "sill/fourcc.h"
#include "sill/observer_router.h"
#include "test_glass.h"

namespace ferrule_host {
namespace {

// The tests lean on the details of this description. "codec" has two items and "fps" none; "mono"
// and "stereo" share a group, "bits8" has another, and the two lonely buttons have none. A view
// added, renamed or moved here changes the list in ViewNamesAreInDocumentOrder and can change the
// suggestions in AMissingViewSuggestsTheNearestNames.
const char* const kGui = R"(<window name="w">
  <textfield name="width" text="320"/>
  <popup name="codec"><item titl="a"/><item titl="b"/></popup>
  <combo name="fps"/>
  <slider name="quality" valu="0.5"/>
  <checkbox name="lock" valu="0" cmd.="cmd_lock"/>
  <checkbox name="plain" valu="1"/>
  <flow name="row">
    <radio name="mono" group="channels" valu="0"/>
    <radio name="stereo" group="channels" valu="1"/>
    <radio name="bits8" group="bits" valu="1"/>
  </flow>
  <radio name="lonely" valu="0"/>
  <radio name="lonely_too" valu="1"/>
  <button name="ok" cmd.="cmd_okay"/>
  <label name="caption" titl="Size"/>
</window>)";

// Records every call: the view, the event and the value handed in.
class RecordingRouter : public zObserverRouterBase {
 public:
  // The vector stays the test's own. Several routers append to the same one, so it shows the calls
  // of different views in the order in which they came.
  explicit RecordingRouter(std::vector<std::string>* calls) : calls_(calls) {}
  bool Route(zRecord* source, uint32_t event, const zRecord* changed) override {
    zString value;
    // The event code doubles as the key of the changed value: for an edit of 'text' both are
    // "text". Numbers are read as strings too, so a 'sele' of 1 is recorded as "1".
    changed->AsCString(zKey(event).Name(), "", &value);
    // The cast relies on the source being a view, as it is for a router added through
    // AddViewHandler.
    calls_->push_back(std::string(static_cast<eView*>(source)->Name()) + " " + zKey(event).Name() +
                      "=" + value.CString());
    return true;
  }

 private:
  std::vector<std::string>* calls_;
};

class UserEditsTest : public ::testing::Test {
 protected:
  // A view without 'valu' gives -1, which is neither the 0 nor the 1 that the tests expect, so a
  // missing value cannot pass for "off". The view must exist, since the pointer is not checked.
  int32_t Value(const char* view) { return glass_.View(view)->AsInt32(FourCC("valu"), -1); }

  // GoogleTest makes a new fixture for each test, so every test starts from the values written in
  // kGui.
  TestGlass glass_{kGui};
};

TEST_F(UserEditsTest, EditsAreOrdinaryChangesThatRunTheViewsHandlers) {
  std::vector<std::string> calls;
  eGlass& glass = glass_.Glass();
  // Each router hears one property of one view; the edits below must reach them through the same
  // change events, whichever function makes the edit.
  glass.AddViewHandler(new RecordingRouter(&calls), "width", FourCC("text"));
  glass.AddViewHandler(new RecordingRouter(&calls), "codec", FourCC("sele"));
  glass.AddViewHandler(new RecordingRouter(&calls), "quality", FourCC("valu"));
  glass.AddViewHandler(new RecordingRouter(&calls), "caption", FourCC("titl"));

  EXPECT_TRUE(TypeText(glass, "width", "640").ok());
  EXPECT_TRUE(ChooseItem(glass, "codec", 1).ok());
  EXPECT_TRUE(SlideTo(glass, "quality", 0.75f).ok());
  EXPECT_TRUE(SetProperty(glass, "caption", "titl", "Frame size").ok());
  // The same value again is still a change that the handler hears of.
  EXPECT_TRUE(TypeText(glass, "width", "640").ok());

  // Five edits give five entries in the order of the edits, so a handler that is skipped, called
  // twice or handed an old value shows up here.
  EXPECT_EQ(calls, (std::vector<std::string>{"width text=640", "codec sele=1", "quality valu=0.75",
                                             "caption titl=Frame size", "width text=640"}));
}

TEST_F(UserEditsTest, TypeAcceptsAnyTextIncludingNone) {
  EXPECT_TRUE(TypeText(glass_.Glass(), "width", "").ok());
  // The fallback "?" tells an empty text from a missing one: if the edit had removed 'text', "?"
  // would come back.
  EXPECT_STREQ(glass_.View("width")->AsCString(FourCC("text"), "?", nullptr), "");
  // Characters with a meaning in XML are stored as typed; the text is not parsed as markup.
  EXPECT_TRUE(TypeText(glass_.Glass(), "width", "12 x <34>").ok());
  EXPECT_STREQ(glass_.View("width")->AsCString(FourCC("text"), "?", nullptr), "12 x <34>");
}

TEST_F(UserEditsTest, ChooseTakesAnIndexOfTheMenuAndRefusesOthersNamingItsSize) {
  struct Case {
    const char* view;
    int32_t index;
    const char* error;  // "" when taken
  } cases[] = {
      {"codec", 0, ""},
      {"codec", 1, ""},
      {"codec", 2,
       "choose: INDEX 2 is outside the menu of \"codec\", which has 2 items (its items are 0 to "
       "1)"},
      {"codec", -1,
       "choose: INDEX -1 is outside the menu of \"codec\", which has 2 items (its items are 0 to "
       "1)"},
      {"fps", 0,
       "choose: INDEX 0 is outside the menu of \"fps\", which has 0 items (it has no items)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.view) + " " + std::to_string(c.index));
    // Start from -9, which no row chooses, so that a refused choice can be seen to leave the old
    // value and a taken one to replace it.
    ASSERT_TRUE(SetProperty(glass_.Glass(), c.view, "sele", "-9").ok());
    EXPECT_EQ(ChooseItem(glass_.Glass(), c.view, c.index).error, c.error);
    // An empty error means that the index was taken and must now be stored; otherwise the -9 from
    // above must still be there.
    const int32_t expected = c.error[0] == '\0' ? c.index : -9;
    EXPECT_EQ(glass_.View(c.view)->AsInt32(FourCC("sele"), 0), expected);
  }
}

TEST_F(UserEditsTest, SetRefusesAKeyThatIsNotAnXmlName) {
  // One reason for each refusal: a markup character, no characters at all, a leading digit, a
  // space, a quote, and a byte that is not valid UTF-8.
  for (const char* key : {"a<b", "", "1st", "two words", "q\"", "x\xFF"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(SetProperty(glass_.Glass(), "caption", key, "1").error,
              std::string("KEY \"") + key + "\" is not an XML name");
    // A refused key must not leave a property of that name behind.
    EXPECT_FALSE(glass_.View("caption")->ExistsName(key));
  }
  // Dots and hyphens may follow the first character of an XML name, an underscore may begin it,
  // and the last key is a UTF-8 word with an accented letter.
  for (const char* key : {"titl", "cmd.", "x-y", "_under", "caf\xC3\xA9"}) {
    SCOPED_TRACE(key);
    EXPECT_TRUE(SetProperty(glass_.Glass(), "caption", key, "1").ok());
  }
}

TEST_F(UserEditsTest, AMissingViewSuggestsTheNearestNames) {
  EXPECT_EQ(TypeText(glass_.Glass(), "widht", "1").error,
            "no view \"widht\" (did you mean \"width\"?)");
  EXPECT_EQ(Click(glass_.Glass(), "lonley").error, "no view \"lonley\" (did you mean \"lonely\"?)");
  // The nearer name comes first, against document order: "lonely_too" is one letter away, "lonely"
  // three.
  EXPECT_EQ(Click(glass_.Glass(), "lonely_to").error,
            "no view \"lonely_to\" (did you mean \"lonely_too\" or \"lonely\"?)");
  EXPECT_EQ(Click(glass_.Glass(), "mon").error, "no view \"mon\" (did you mean \"mono\"?)");
  EXPECT_EQ(Click(glass_.Glass(), "nothing_like_it").error, "no view \"nothing_like_it\"");
  EXPECT_TRUE(IsMissingViewError(Click(glass_.Glass(), "widht").error, "widht"));
  // The name must match as a whole: "wid" is only the beginning of "widht". In the next line the
  // view exists and the click fails because of its kind, which is another error.
  EXPECT_FALSE(IsMissingViewError(Click(glass_.Glass(), "widht").error, "wid"));
  EXPECT_FALSE(IsMissingViewError(Click(glass_.Glass(), "width").error, "width"));
}

TEST_F(UserEditsTest, ViewNamesAreInDocumentOrder) {
  // Here the caller takes the read lock around ViewNamesOf, whereas the edit functions in the
  // other tests are called without a lock.
  ScopedReadLock lock(glass_.Glass());
  // A container comes before the views inside it: "w" is first, and "row" stands ahead of its
  // three radio buttons.
  EXPECT_EQ(ViewNamesOf(glass_.Glass()),
            (std::vector<std::string>{"w", "width", "codec", "fps", "quality", "lock", "plain",
                                      "row", "mono", "stereo", "bits8", "lonely", "lonely_too",
                                      "ok", "caption"}));
}

TEST_F(UserEditsTest, ACheckBoxTogglesBetweenOneAndZero) {
  struct Case {
    const char* start;  // a literal for 'valu'
    // Only a value that counts as 1 is on and goes to 0; "true" counts as 1. Anything else, such
    // as 2, -1 or the word "on", goes to 1 and never to a third state.
    int32_t after;
  } cases[] = {{"0", 1}, {"1", 0}, {"2", 1}, {"-1", 1}, {"true", 0}, {"on", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    ASSERT_TRUE(SetProperty(glass_.Glass(), "plain", "valu", c.start).ok());
    EXPECT_TRUE(Click(glass_.Glass(), "plain").ok());
    EXPECT_EQ(Value("plain"), c.after);
  }
}

TEST_F(UserEditsTest, ARadioButtonSwitchesOffItsGroupOnly) {
  EXPECT_TRUE(Click(glass_.Glass(), "mono").ok());
  EXPECT_EQ(Value("mono"), 1);
  EXPECT_EQ(Value("stereo"), 0);
  // The group decides, not the parent: "bits8" sits in the same flow as "mono" and keeps its 1.
  EXPECT_EQ(Value("bits8"), 1);  // another group
  EXPECT_EQ(Value("lonely_too"), 1);

  // Clicking the button that is on keeps it on.
  EXPECT_TRUE(Click(glass_.Glass(), "mono").ok());
  EXPECT_EQ(Value("mono"), 1);
  EXPECT_EQ(Value("stereo"), 0);
}

// Two buttons without a group must not be taken as sharing an empty one, or clicking "lonely"
// would switch off "lonely_too".
TEST_F(UserEditsTest, ARadioButtonWithoutAGroupHasNoPartners) {
  EXPECT_TRUE(Click(glass_.Glass(), "lonely").ok());
  EXPECT_EQ(Value("lonely"), 1);
  EXPECT_EQ(Value("lonely_too"), 1);
}

TEST_F(UserEditsTest, ClickHandsBackTheControlsCommand) {
  // The click does both things at once: it toggles the box from 0 to 1 and returns the command for
  // the caller to send.
  EditResult box = Click(glass_.Glass(), "lock");
  EXPECT_TRUE(box.ok());
  EXPECT_EQ(box.command, "cmd_lock");
  EXPECT_EQ(Value("lock"), 1);

  EditResult button = Click(glass_.Glass(), "ok");
  EXPECT_TRUE(button.ok());
  EXPECT_EQ(button.command, "cmd_okay");
  EXPECT_EQ(glass_.View("ok")->ExistsName(FourCC("valu")), false);  // a button only sends

  // A control without "cmd." still toggles and gives an empty command.
  EXPECT_EQ(Click(glass_.Glass(), "plain").command, "");
}

TEST_F(UserEditsTest, SetWritesTheTypeTheLiteralSpells) {
  // Single quotes spell a four-character code, which is stored as an integer; the unquoted words
  // below stay a string.
  ASSERT_TRUE(SetProperty(glass_.Glass(), "caption", "mpro", "'high'").ok());
  EXPECT_EQ(glass_.View("caption")->AsInt32("mpro", 0), int32_t(FourCC("high")));
  ASSERT_TRUE(SetProperty(glass_.Glass(), "caption", "titl", "Size in pixels").ok());
  EXPECT_STREQ(glass_.View("caption")->AsCString(FourCC("titl"), "", nullptr), "Size in pixels");
}

TEST_F(UserEditsTest, MistakesAreReportedAndChangeNothing) {
  struct Case {
    const char* what;
    EditResult result;
    const char* error;
  };
  eGlass& glass = glass_.Glass();
  // The edits run while this array is being built, so all ten have been made before the first
  // check in the loop.
  const Case cases[] = {
      {"type, no view", TypeText(glass, "height", "1"), "no view \"height\""},
      {"choose, no view", ChooseItem(glass, "rate", 1), "no view \"rate\""},
      {"slide, no view", SlideTo(glass, "volume", 1), "no view \"volume\""},
      {"click, no view", Click(glass, "cancel"), "no view \"cancel\""},
      {"set, no view", SetProperty(glass, "height", "text", "1"), "no view \"height\""},
      {"type into a check box", TypeText(glass, "lock", "1"),
       "type needs a textfield, \"lock\" is a checkbox"},
      {"choose a slider", ChooseItem(glass, "quality", 0),
       "choose needs a popup or combo, \"quality\" is a slider"},
      {"slide a popup", SlideTo(glass, "codec", 1), "slide needs a slider, \"codec\" is a popup"},
      {"click a label", Click(glass, "caption"),
       "click needs a checkbox, radio or button, \"caption\" is a label"},
      {"rename a view", SetProperty(glass, "width", "name", "height"),
       "the property \"name\" cannot be changed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_FALSE(c.result.ok());
    EXPECT_EQ(c.result.error, c.error);
    EXPECT_EQ(c.result.command, "");
  }
  // The state after all ten mistakes: the old text, the box still off, no 'valu' left on the popup
  // by the slide, and "width" still found under its own name.
  EXPECT_STREQ(glass_.View("width")->AsCString(FourCC("text"), "", nullptr), "320");
  EXPECT_EQ(Value("lock"), 0);
  EXPECT_EQ(glass_.View("codec")->ExistsName(FourCC("valu")), false);
  EXPECT_NE(glass.ViewFindByName("width"), nullptr);
}

}  // namespace
}  // namespace ferrule_host
