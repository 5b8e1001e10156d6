// The view builder: kinds, properties, menus from items, and the records it refuses.
#include "loom/phoenix.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "loom/popup.h"
#include "sill/fourcc.h"
#include "view_tree.h"

namespace {

// Checks that the view builder turns a record tree into a matching view tree, or into nothing when
// a record in it is refused. Records come from XML text through BuildFromText, or are built by
// hand and passed to NewGUIFromXMLRecord with an ePurse. A successful build returns kOk and fills
// an out pointer with a root view that the test then owns. The element name picks the kind,
// attributes become properties, and items go into a popup's menu, reached through QueryInterface
// and given back with Release.
TEST(Phoenix, EveryElementNameGivesItsKind) {
  struct Case {
    const char* element;
    eViewKind kind;
    bool popup;
  };
  const Case cases[] = {
      {"window", eViewKind::kWindow, false},     {"group", eViewKind::kGroup, false},
      {"box", eViewKind::kBox, false},           {"flow", eViewKind::kFlow, false},
      {"label", eViewKind::kLabel, false},       {"checkbox", eViewKind::kCheckBox, false},
      {"radio", eViewKind::kRadioButton, false}, {"textfield", eViewKind::kTextField, false},
      {"slider", eViewKind::kSlider, false},     {"popup", eViewKind::kPopup, true},
      {"combo", eViewKind::kCombo, true},        {"button", eViewKind::kButton, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.element);
    // The name is there because several kinds, such as checkbox and slider, are refused without
    // one.
    const std::string xml = std::string("<") + c.element + " name=\"v\"/>";
    std::unique_ptr<eView> view;
    ASSERT_EQ(BuildFromText(xml.c_str(), &view), ePhoenix::kOk);
    EXPECT_EQ(view->Kind(), c.kind);
    EXPECT_STREQ(view->KindName(), c.element);
    EXPECT_STREQ(view->Tag(), c.element);
    void* out = nullptr;
    EXPECT_EQ(view->QueryInterface(kPopupInterfaceName, &out) == 0, c.popup);
    // A successful query counts as a use of the interface, so it is given back before the view is
    // deleted.
    if (out != nullptr) static_cast<ePopup_XI*>(out)->Release();
  }
}

TEST(Phoenix, ViewsCarryTheElementsPropertiesAndChildren) {
  std::unique_ptr<eView> root;
  ASSERT_EQ(BuildFromText(R"(<window name="w" titl="Export">
      <checkbox name="on" titl="On" valu="1" cmd.="cmd_on"/>
      <checkbox name="off"/>
      <slider name="level"/>
      <textfield name="size"/>
      <label titl="unnamed labels, groups and buttons are fine"/>
      <group><button titl="Go" cmd.="cmd_go"/></group>
    </window>)",
                          &root),
            ePhoenix::kOk);
  EXPECT_STREQ(root->AsCString(FourCC("titl"), "", nullptr), "Export");
  ASSERT_EQ(root->ChildCount(), 6u);
  auto* on = static_cast<eView*>(root->FirstChild());
  EXPECT_EQ(on->Parent(), root.get());
  EXPECT_EQ(on->AsInt32(FourCC("valu"), 0), 1);
  EXPECT_STREQ(on->AsCString(FourCC("cmd."), "", nullptr), "cmd_on");
  auto* off = static_cast<eView*>(on->NextSibling());
  // The fallback 7 differs from the expected 0, so this passes when the builder itself stored a
  // default 'valu'; the slider's 7.0f and the text field's null fallback below work the same way.
  EXPECT_EQ(off->AsInt32(FourCC("valu"), 7), 0);
  auto* level = static_cast<eView*>(off->NextSibling());
  EXPECT_EQ(level->AsFloat(FourCC("valu"), 7.0f), 0.0f);
  auto* size = static_cast<eView*>(level->NextSibling());
  EXPECT_STREQ(size->AsCString(FourCC("text"), nullptr, nullptr), "");
  auto* button = static_cast<eView*>(root->LastChild()->FirstChild());
  EXPECT_EQ(button->Kind(), eViewKind::kButton);
  EXPECT_EQ(button->Parent()->Parent(), root.get());
}

// Views that get no default property: the view tree is the GUI record again, variable for
// variable (names, order, types, values), whether an element has children or not.
TEST(Phoenix, PropertiesKeepTheElementsOrderAndTypes) {
  zRecord gui;
  gui.SetTag("window");
  gui.SetCString("name", "w", kChangeOrdinary);
  gui.SetFloat(FourCC("wide"), 2.5f, kChangeOrdinary);
  gui.SetInt32(FourCC("high"), -3, kChangeOrdinary);
  auto* group = new zRecord();
  group->SetTag("group");
  group->SetBool("open", true, kChangeOrdinary);
  group->SetUInt32(FourCC("code"), 0xFFFFFFFFu, kChangeOrdinary);
  gui.AddChild(group, zRecord::kAppend);
  for (const char* tag : {"label", "button"}) {
    auto* leaf = new zRecord();
    leaf->SetTag(tag);
    leaf->SetCString(FourCC("titl"), tag, kChangeOrdinary);
    leaf->SetInt32(FourCC("wide"), 7, kChangeOrdinary);
    leaf->SetFloat("scale", 0.25f, kChangeOrdinary);
    leaf->SetBool("bold", false, kChangeOrdinary);
    group->AddChild(leaf, zRecord::kAppend);
  }
  // The copy is made after the leaves were added, so it brings a label and a button of its own,
  // and the window ends up with two equal groups.
  gui.AddChild(new zRecord(*group), zRecord::kAppend);
  eResources resources(nullptr);
  ePurse purse(&resources, nullptr);
  eView* built = nullptr;
  ASSERT_EQ(ePhoenix().NewGUIFromXMLRecord(purse, gui, &built), ePhoenix::kOk);
  std::unique_ptr<eView> root(built);
  EXPECT_TRUE(root->SameContent(gui));
  auto* label = static_cast<eView*>(root->FirstChild()->FirstChild());
  EXPECT_EQ(label->Kind(), eViewKind::kLabel);
  EXPECT_EQ(label->Parent(), root->FirstChild());
}

// An item element is stored as a record in the popup's menu, with its own attributes kept, and
// adds nothing to the view's child list.
TEST(Phoenix, ItemsBecomeTheMenuNotChildViews) {
  std::unique_ptr<eView> popup;
  ASSERT_EQ(BuildFromText(R"(<popup name="profile_popup" sele="1">
      <item titl="Baseline"/><item titl="Main" own="kept"/><item titl="High"/>
    </popup>)",
                          &popup),
            ePhoenix::kOk);
  EXPECT_EQ(popup->ChildCount(), 0u);
  void* out = nullptr;
  ASSERT_EQ(popup->QueryInterface(kPopupInterfaceName, &out), 0);
  auto* menu = static_cast<ePopup_XI*>(out);
  ASSERT_EQ(menu->Menu().ChildCount(), 3u);
  // 'sele' counts from zero, so the text "1" from the XML picks the second item, "Main".
  zRecord* selected = menu->SelectedItem();
  ASSERT_NE(selected, nullptr);
  EXPECT_STREQ(selected->AsCString(FourCC("titl"), "", nullptr), "Main");
  EXPECT_STREQ(selected->AsCString("own", "", nullptr), "kept");
  menu->Release();
}

TEST(Phoenix, RefusesRecordsItCannotBuildAndLeavesNothing) {
  struct Case {
    const char* what;
    const char* xml;
  };
  // Check boxes, radio buttons, text fields, sliders, popups and combos need a non-empty name. A
  // name may occur once in the whole tree, so a label inside a group clashes with the window's own
  // 'a'. Items belong directly under a popup or combo, and a popup takes no views. One fault,
  // however deep, refuses the whole record.
  const Case cases[] = {
      {"unknown root", "<panel name='p'/>"},
      {"unknown kind deep down",
       "<window><group><flow><spinner name='s'/></flow></group></window>"},
      {"unnamed check box", "<window><checkbox titl='x'/></window>"},
      {"unnamed radio", "<window><radio/></window>"},
      {"unnamed text field", "<window><textfield/></window>"},
      {"unnamed slider", "<window><slider/></window>"},
      {"unnamed popup", "<window><popup/></window>"},
      {"unnamed combo", "<window><combo><item/></combo></window>"},
      {"empty name", "<window><checkbox name=''/></window>"},
      {"duplicate names", "<window name='a'><group><label name='a'/></group></window>"},
      {"duplicate after many views",
       "<window><flow name='f'><checkbox name='c'/><checkbox name='c'/></flow></window>"},
      {"item at the root", "<item titl='x'/>"},
      {"stray item", "<window><group><item titl='x'/></group></window>"},
      {"view inside a popup", "<window><popup name='p'><label/></popup></window>"},
      {"item with children", "<window><popup name='p'><item><item/></item></popup></window>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<eView> view;
    EXPECT_EQ(BuildFromText(c.xml, &view), ePhoenix::kRejected);
    EXPECT_EQ(view, nullptr);
  }
}

// An unnamed window is accepted as a root in the next test, so the null out pointer alone causes
// the refusal here.
TEST(Phoenix, RefusesAMissingOutPointer) {
  zRecord gui;
  gui.SetTag("window");
  eResources resources(nullptr);
  ePurse purse(&resources, nullptr);
  EXPECT_EQ(ePhoenix().NewGUIFromXMLRecord(purse, gui, nullptr), ePhoenix::kRejected);
}

// One call frame per level would be likely to run out of stack at 100000 nested groups, so the
// builder has to walk the tree with a loop.
TEST(Phoenix, BuildsDeepTreesWithoutRecursing) {
  zRecord gui;
  gui.SetTag("window");
  zRecord* parent = &gui;
  for (int depth = 0; depth < 100000; ++depth) {
    auto* group = new zRecord();
    group->SetTag("group");
    parent->AddChild(group, zRecord::kAppend);
    parent = group;
  }
  eResources resources(nullptr);
  ePurse purse(&resources, nullptr);
  eView* view = nullptr;
  ASSERT_EQ(ePhoenix().NewGUIFromXMLRecord(purse, gui, &view), ePhoenix::kOk);
  // Deleting the view covers the same depth, and so does gui's destructor, so neither may recurse
  // per level either.
  delete view;
}

}  // namespace
