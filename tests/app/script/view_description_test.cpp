// The printed form of a view: own flags, every property in order, the menu of a popup.
#include "script/view_description.h"

#include <gtest/gtest.h>

#include "loom/popup.h"
#include "loom/view.h"
#include "sill/fourcc.h"
#include "test_glass.h"

namespace ferrule_host {
namespace {

// Parsing undoes the escapes in this markup, so views are looked up by their plain names and the
// printed form has to escape them again. The popup named empty starts without items: one test
// gives it a menu, another prints it bare.
const char* const kGui = R"(<window name="w">
  <group name="outer">
    <checkbox name="lock" titl="Lock &amp; keep" valu="1"/>
  </group>
  <popup name="profile" sele="2"><item titl="Base"/><item titl="High" cmd.="hi"/></popup>
  <popup name="empty"/>
  <label name="a &quot;quoted&quot; name"/>
</window>)";

TEST(ViewDescriptionTest, AControlWithItsPropertiesAndOwnFlags) {
  TestGlass glass(kGui);
  glass.View("outer")->SetGhosted(true);  // the check box is ghosted only through its parent
  // Hidden on the view itself, so shown prints false, whereas the parent's ghosting must leave
  // ghosted at false.
  glass.View("lock")->SetShown(false);
  EXPECT_EQ(DescribeView(&glass.Glass(), "lock"),
            "<view name=\"lock\" kind=\"checkbox\" ghosted=\"false\" shown=\"false\">\n"
            "  <properties name=\"lock\" titl=\"Lock &amp; keep\" valu=\"1\"/>\n"
            "</view>\n");
}

// The selection stays among the properties as sele, while the items go into a menu element of
// their own, each with its attributes in markup order.
TEST(ViewDescriptionTest, APopupWithItsMenu) {
  TestGlass glass(kGui);
  EXPECT_EQ(DescribeView(&glass.Glass(), "profile"),
            "<view name=\"profile\" kind=\"popup\" ghosted=\"false\" shown=\"true\">\n"
            "  <properties name=\"profile\" sele=\"2\"/>\n"
            "  <menu>\n"
            "    <item titl=\"Base\"/>\n"
            "    <item titl=\"High\" cmd.=\"hi\"/>\n"
            "  </menu>\n"
            "</view>\n");
}

TEST(ViewDescriptionTest, MenuItemsPrintAsItemsWhateverTheirTag) {
  TestGlass glass(kGui);
  zRecord menu;
  auto* item = new zRecord();  // as a panel builds its frame-rate items: no tag
  item->SetCString("fps", "29.97", kChangeSilent);
  item->SetInt32(FourCC("mtbr"), 160, kChangeSilent);
  menu.AddChild(item, zRecord::kAppend);
  void* out = nullptr;
  // A result of 0 means the popup interface was handed out; otherwise the ASSERT ends the test
  // before the pointer is cast and used. The Release below gives that reference back.
  ASSERT_EQ(glass.View("empty")->QueryInterface(kPopupInterfaceName, &out), 0);
  static_cast<ePopup_XI*>(out)->SetMenu(menu);
  static_cast<ePopup_XI*>(out)->Release();

  EXPECT_EQ(DescribeView(&glass.Glass(), "empty"),
            "<view name=\"empty\" kind=\"popup\" ghosted=\"false\" shown=\"true\">\n"
            "  <properties name=\"empty\"/>\n"
            "  <menu>\n"
            "    <item fps=\"29.97\" mtbr=\"160\"/>\n"
            "  </menu>\n"
            "</view>\n");
}

// With no items the menu element is left out altogether, not printed as an empty pair.
TEST(ViewDescriptionTest, APopupWithoutItemsHasNoMenu) {
  TestGlass glass(kGui);
  EXPECT_EQ(DescribeView(&glass.Glass(), "empty"),
            "<view name=\"empty\" kind=\"popup\" ghosted=\"false\" shown=\"true\">\n"
            "  <properties name=\"empty\"/>\n"
            "</view>\n");
}

TEST(ViewDescriptionTest, AMissingViewAndNamesThatNeedEscaping) {
  TestGlass glass(kGui);
  EXPECT_EQ(DescribeView(&glass.Glass(), "video_width"), "<missing name=\"video_width\"/>\n");
  // No glass at all gives the same answer as an unknown name, and the name is still escaped.
  EXPECT_EQ(DescribeView(nullptr, "a<b"), "<missing name=\"a&lt;b\"/>\n");
  EXPECT_EQ(DescribeView(&glass.Glass(), "a \"quoted\" name"),
            "<view name=\"a &quot;quoted&quot; name\" kind=\"label\" ghosted=\"false\" "
            "shown=\"true\">\n"
            "  <properties name=\"a &quot;quoted&quot; name\"/>\n"
            "</view>\n");
}

}  // namespace
}  // namespace ferrule_host
