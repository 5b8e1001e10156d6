/*
 * Checks the JSON made from a glass's view tree and from a property record. The fixture builds one
 * small window tree and attaches it before each of its tests. These convert the glass and read the
 * result by position, so they rely on the order in which SetUp adds the views. The last test does
 * without the fixture, since it needs a glass with no views.
 */
#include "serve/view_tree_json.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

#include "loom/glass.h"
#include "loom/menu_record.h"
#include "loom/popup_view.h"
#include "loom/purse.h"
#include "loom/view.h"
#include "sill/fourcc.h"

namespace ferrule_host {
namespace {

using json = nlohmann::ordered_json;

// Appends, so a view's index in the JSON follows the order of these calls. Returning the child
// lets SetUp chain a setter.
eView* AddView(eView& parent, eView* child, const char* name) {
  if (name != nullptr) child->SetCString("name", name, kChangeSilent);
  parent.AddChild(child, zRecord::kAppend);
  return child;
}

// window > group "ghost" (ghosted) > textfield "width"; box "hidden" (hidden);
// popup "rates" with a plain item and a dimmed one.
class ViewTreeJsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::make_unique<eView>(eViewKind::kWindow);
    root_->SetCString("titl", "Panel", kChangeSilent);
    eView* group = AddView(*root_, new eView(eViewKind::kGroup), "ghost");
    group->SetGhosted(true);
    AddView(*group, new eView(eViewKind::kTextField), "width")
        ->SetInt32("text", 640, kChangeSilent);
    AddView(*root_, new eView(eViewKind::kBox), "hidden")->SetShown(false);
    auto* popup = new ePopupView(eViewKind::kPopup);
    // AddView returns the base type, so popup keeps the pointer that SetMenu is called on.
    AddView(*root_, popup, "rates")->SetInt32("sele", 7, kChangeSilent);
    zRecord menu;
    eMenuRecord items(menu);
    items.Item_Add("64 kbits/s", false, "", nullptr, zRecord::kAppend)
        ->SetUInt32("mtbr", 64, kChangeSilent);
    items.Item_Add("16 kbits/s", true, "cmd_x", nullptr, zRecord::kAppend)
        ->SetBool(FourCC("dim."), true, kChangeSilent);
    popup->SetMenu(menu);
    glass_.AttachViews(root_.get());
  }
  // root_ is declared last and so destroyed first; detaching here keeps glass_ from still holding
  // views that are gone.
  void TearDown() override { glass_.DetachViews(); }

  ePurse purse_{nullptr, nullptr};
  eGlass glass_{purse_};
  std::unique_ptr<eView> root_;
};

// SetUp ghosts only the group, so true on the text field inside it must come from the parent. The
// hidden box still counts among the three children.
TEST_F(ViewTreeJsonTest, DrawnStatesAreInheritedAndEveryViewIsThere) {
  const json tree = GlassViewsToJson(glass_);
  EXPECT_EQ(tree["kind"], "window");
  EXPECT_EQ(tree["props"]["titl"], "Panel");
  ASSERT_EQ(tree["children"].size(), 3u);
  const json& group = tree["children"][0];
  EXPECT_EQ(group["ghosted"], true);
  const json& width = group["children"][0];
  EXPECT_EQ(width["name"], "width");
  EXPECT_EQ(width["kind"], "textfield");
  EXPECT_EQ(width["ghosted"], true);  // the group's
  EXPECT_EQ(width["shown"], true);
  EXPECT_EQ(width["props"]["text"], 640);
  EXPECT_EQ(tree["children"][1]["shown"], false);
  EXPECT_FALSE(width.contains("menu"));
}

TEST_F(ViewTreeJsonTest, PopupsCarryTheirMenusAndBalanceTheirInterface) {
  // Copied by value, because the tree it is taken from is a temporary that ends with this
  // statement.
  const json popup = GlassViewsToJson(glass_)["children"][2];
  EXPECT_EQ(popup["props"]["sele"], 7);  // beyond the last item: the page draws no selection
  ASSERT_EQ(popup["menu"].size(), 2u);
  // What Item_Add was given shows twice: as title, checked and command, and under props as titl,
  // chek and cmd. in their stored form. dimmed is false although this item has no dim. property.
  EXPECT_EQ(
      popup["menu"][0],
      json({{"title", "64 kbits/s"},
            {"dimmed", false},
            {"checked", false},
            {"command", ""},
            {"props", {{"titl", "64 kbits/s"}, {"cmd.", ""}, {"chek", false}, {"mtbr", 64}}}}));
  EXPECT_EQ(popup["menu"][1]["dimmed"], true);
  EXPECT_EQ(popup["menu"][1]["checked"], true);
  EXPECT_EQ(popup["menu"][1]["command"], "cmd_x");
  EXPECT_EQ(glass_.ViewFindByName("rates")->InterfaceUses(), 0);
}

TEST_F(ViewTreeJsonTest, PropertiesKeepTheirTypesAndNonFiniteFloatsTheirText) {
  zRecord record;
  record.SetInt32("i", -3, kChangeSilent);
  // Above 2147483647, so a detour through a signed 32-bit integer would show up as -294967296.
  record.SetUInt32("u", 4000000000u, kChangeSilent);
  record.SetBool("b", true, kChangeSilent);
  record.SetFloat("f", 0.5f, kChangeSilent);
  // JSON has no number for NaN or infinity, and the library would dump them as null; the expected
  // text keeps them apart.
  record.SetFloat("n", std::numeric_limits<float>::quiet_NaN(), kChangeSilent);
  record.SetFloat("p", std::numeric_limits<float>::infinity(), kChangeSilent);
  record.SetCString("s", "text", kChangeSilent);
  EXPECT_EQ(PropertiesToJson(record).dump(),
            R"({"i":-3,"u":4000000000,"b":true,"f":0.5,"n":"nan","p":"inf","s":"text"})");
}

TEST_F(ViewTreeJsonTest, ATextFieldCarriesTheNumberItsTextReadsAs) {
  eView* width = glass_.ViewFindByName("width");
  // Text that does not read as a number as a whole gives 0, so "abc", the empty text and "64 "
  // with its trailing space all look alike, while "0x10" is read as hex.
  const struct {
    const char* text;
    int32_t number;
  } cases[] = {{"640", 640}, {"abc", 0}, {"0x10", 16}, {"64 ", 0}, {"", 0}, {"-12", -12}};
  for (const auto& c : cases) {
    width->SetCString("text", c.text, kChangeSilent);
    const json tree = GlassViewsToJson(glass_);
    EXPECT_EQ(tree["children"][0]["children"][0]["number"], c.number) << c.text;
    EXPECT_FALSE(tree["children"][2].contains("number"));  // a popup has none
  }
}

TEST(ViewTreeJsonGlasslessTest, AGlassWithoutViewsGivesNull) {
  ePurse purse(nullptr, nullptr);
  eGlass glass(purse);
  EXPECT_TRUE(GlassViewsToJson(glass).is_null());
}

}  // namespace
}  // namespace ferrule_host
