// Popups: the "ePopup_XI" interface, its use count, menus and the selected item.
#include "loom/popup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "loom/menu_record.h"
#include "loom/popup_access.h"
#include "loom/popup_view.h"
#include "sill/fourcc.h"

namespace {

// Exercises popup views directly, through the ePopup_XI interface that QueryInterface hands out,
// and through PopupAccess. SetMenu copies a menu record's items into the popup, and the view's
// 'sele' property, counted from zero, decides which of them SelectedItem returns. The items stamp
// tells whether the items are still those of an earlier look, and drops to zero once a caller has
// been given a record it could write to. After that, setting other items makes new records instead
// of writing over the held ones.
constexpr uint32_t kSele = FourCC("sele");
constexpr uint32_t kTitl = FourCC("titl");

// Returns null when the view refuses the query. On success the view counts one more use, which the
// caller gives back with Release.
ePopup_XI* Interface(eView& view) {
  void* out = nullptr;
  return view.QueryInterface(kPopupInterfaceName, &out) == 0 ? static_cast<ePopup_XI*>(out)
                                                             : nullptr;
}

// A menu record with items titled "0", "1", ... each carrying 'mtbr' = its index.
zRecord NumberedMenu(int count) {
  zRecord menu;
  // The helper writes into menu itself, so menu is what gets returned; the record that Item_Add
  // returns can be given further properties. NumberedMenu(3) holds titles "0", "1", "2" with
  // 'mtbr' 0, 1, 2.
  eMenuRecord items(menu);
  for (int index = 0; index < count; ++index) {
    items.Item_Add(std::to_string(index).c_str(), false, "", nullptr, zRecord::kAppend)
        ->SetUInt32(FourCC("mtbr"), index, kChangeOrdinary);
  }
  return menu;
}

TEST(PopupInterface, OnlyPopupsAndCombosAnswerAndUsesAreCounted) {
  ePopupView popup(eViewKind::kPopup);
  ePopupView combo(eViewKind::kCombo);
  EXPECT_EQ(combo.Kind(), eViewKind::kCombo);
  for (ePopupView* view : {&popup, &combo}) {
    ePopup_XI* first = Interface(*view);
    ePopup_XI* second = Interface(*view);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Both queries return the same pointer, yet each counts: two uses need two releases to come
    // back to 0.
    EXPECT_EQ(view->InterfaceUses(), 2);
    first->Release();
    second->Release();
    EXPECT_EQ(view->InterfaceUses(), 0);
    first->Release();  // unbalanced: ignored
    EXPECT_EQ(view->InterfaceUses(), 0);
  }
  // out starts non-null, so the null check below shows that a refused query clears it. The name
  // differs from the real one in letter case alone.
  void* out = &popup;
  EXPECT_NE(popup.QueryInterface("ePopup_xi", &out), 0);
  EXPECT_EQ(out, nullptr);
  EXPECT_NE(popup.QueryInterface(nullptr, &out), 0);
  EXPECT_EQ(popup.InterfaceUses(), 0);
  for (eViewKind kind : {eViewKind::kCheckBox, eViewKind::kPopup, eViewKind::kGroup}) {
    eView plain(kind);  // a plain view, even of popup kind, has no menu
    out = &plain;
    EXPECT_NE(plain.QueryInterface(kPopupInterfaceName, &out), 0);
    EXPECT_EQ(out, nullptr);
    EXPECT_EQ(plain.InterfaceUses(), 0);
  }
}

TEST(PopupInterface, SelectedItemIsTheItemAtSeleOrNull) {
  ePopupView popup(eViewKind::kPopup);
  ePopup_XI* menu = Interface(popup);
  popup.SetInt32(kSele, 0, kChangeOrdinary);
  EXPECT_FALSE(menu->HasMenu());
  EXPECT_EQ(menu->SelectedItem(), nullptr);  // no menu
  menu->SetMenu(NumberedMenu(3));
  popup.RemoveVariable(kSele);
  EXPECT_EQ(menu->SelectedItem(), nullptr);  // no 'sele'
  struct Case {
    int32_t sele;
    const char* title;  // null: no item
  };
  // With three items the valid indexes are 0 to 2: 3 is one past the end, and negative or huge
  // values must give null, not wrap round to an item.
  const Case cases[] = {
      {0, "0"}, {2, "2"}, {3, nullptr}, {-1, nullptr}, {0x7FFFFFFF, nullptr}, {INT32_MIN, nullptr}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sele);
    popup.SetInt32(kSele, c.sele, kChangeOrdinary);
    zRecord* item = menu->SelectedItem();
    if (c.title == nullptr) {
      EXPECT_EQ(item, nullptr);
    } else {
      ASSERT_NE(item, nullptr);
      EXPECT_STREQ(item->AsCString(kTitl, "", nullptr), c.title);
    }
  }
  popup.SetCString(kSele, "1", kChangeOrdinary);  // as a GUI description writes it
  ASSERT_NE(menu->SelectedItem(), nullptr);
  // The text "1" is read as index 1, so the second item answers, with 'mtbr' 1 and not the
  // fallback 99.
  EXPECT_EQ(menu->SelectedItem()->AsUInt32(FourCC("mtbr"), 99), 1u);
  menu->Release();
}

// What each call does to the items stamp: a new one when the items change, 0 once an item is
// handed out for writing, the same otherwise.
TEST(PopupView, ItemsStampChangesWithTheItemsAndGoesToZeroWhenOneIsHandedOut) {
  enum class Stamp { kSame, kNew, kZero };
  // The steps run in order on one popup, so each starts from the items and stamp the step before
  // left behind. For example, handing out an item gives 0, a menu of four items then gives a new
  // stamp, and handing out the menu record gives 0 again. Setting the same items while the stamp
  // is 0 leaves it 0, since the records are kept and an earlier caller may still write to them.
  const struct {
    const char* what;
    void (*call)(ePopupView&);
    Stamp stamp;
  } steps[] = {
      {"menu of other items", [](ePopupView& p) { p.SetMenu(NumberedMenu(3)); }, Stamp::kNew},
      {"menu of the same items", [](ePopupView& p) { p.SetMenu(NumberedMenu(3)); }, Stamp::kSame},
      {"ask for items", [](ePopupView& p) { EXPECT_TRUE(p.HasMenu()); }, Stamp::kSame},
      {"select past the end",
       [](ePopupView& p) {
         p.SetInt32(kSele, 5, kChangeOrdinary);
         EXPECT_EQ(p.SelectedItem(), nullptr);
       },
       Stamp::kSame},
      {"hand out the selected item",
       [](ePopupView& p) {
         p.SetInt32(kSele, 1, kChangeOrdinary);
         PopupAccess access(&p);
         ASSERT_NE(access.SelectedItem(), nullptr);
       },
       Stamp::kZero},
      {"menu of other items after that", [](ePopupView& p) { p.SetMenu(NumberedMenu(4)); },
       Stamp::kNew},
      {"hand out the menu record", [](ePopupView& p) { EXPECT_EQ(p.Menu().ChildCount(), 4u); },
       Stamp::kZero},
      {"menu of other items", [](ePopupView& p) { p.SetMenu(NumberedMenu(3)); }, Stamp::kNew},
      {"hand out the menu record through the interface",
       [](ePopupView& p) {
         PopupAccess access(&p);
         EXPECT_EQ(access->Menu().ChildCount(), 3u);
       },
       Stamp::kZero},
      {"menu of the same items again", [](ePopupView& p) { p.SetMenu(NumberedMenu(3)); },
       Stamp::kZero},
      {"menu of other items again", [](ePopupView& p) { p.SetMenu(NumberedMenu(2)); }, Stamp::kNew},
      {"append an item", [](ePopupView& p) { EXPECT_TRUE(p.AppendItem(new zRecord)); },
       Stamp::kNew},
      {"append a refused item", [](ePopupView& p) { EXPECT_FALSE(p.AppendItem(nullptr)); },
       Stamp::kSame},
      {"empty the menu", [](ePopupView& p) { p.SetMenu(zRecord()); }, Stamp::kNew},
  };
  ePopupView popup(eViewKind::kPopup);
  // A second popup that is left untouched. Its stamp must differ from popup's even though both are
  // empty, so a stamp cannot be a plain counter per view.
  ePopupView other(eViewKind::kCombo);
  EXPECT_NE(popup.ItemsStamp(), 0u);
  EXPECT_NE(popup.ItemsStamp(), other.ItemsStamp());
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    const uint32_t before = popup.ItemsStamp();
    step.call(popup);
    const uint32_t after = popup.ItemsStamp();
    switch (step.stamp) {
      case Stamp::kSame:
        EXPECT_EQ(after, before);
        break;
      case Stamp::kNew:
        EXPECT_NE(after, 0u);
        EXPECT_NE(after, before);
        EXPECT_NE(after, other.ItemsStamp());
        break;
      case Stamp::kZero:
        EXPECT_EQ(after, 0u);
        break;
    }
  }
}

TEST(PopupInterface, SetMenuCopiesAndReplacesTheItems) {
  ePopupView popup(eViewKind::kCombo);
  ePopup_XI* menu = Interface(popup);
  zRecord source = NumberedMenu(4);
  menu->SetMenu(source);
  source.FirstChild()->SetCString(kTitl, "changed", kChangeOrdinary);
  source.MakeEmpty();
  ASSERT_EQ(menu->Menu().ChildCount(), 4u);
  EXPECT_STREQ(menu->Menu().FirstChild()->AsCString(kTitl, "", nullptr), "0");
  EXPECT_EQ(menu->Menu().LastChild()->AsUInt32(FourCC("mtbr"), 99), 3u);
  EXPECT_EQ(popup.ChildCount(), 0u);  // items are not child views

  menu->SetMenu(NumberedMenu(2));
  EXPECT_EQ(menu->Menu().ChildCount(), 2u);
  // Source and target are the same record here; clearing the target before copying would lose both
  // items.
  menu->SetMenu(menu->Menu());  // its own menu: kept whole
  EXPECT_EQ(menu->Menu().ChildCount(), 2u);
  menu->SetMenu(zRecord());
  EXPECT_FALSE(menu->HasMenu());
  menu->Release();
}

TEST(PopupInterface, SetMenuWithTheSameItemsKeepsTheItemsItHolds) {
  ePopupView popup(eViewKind::kPopup);
  ePopup_XI* menu = Interface(popup);
  menu->SetMenu(NumberedMenu(3));
  // Menu() hands out the record, so the stamp is 0 by now, yet setting equal items must still
  // leave this pointer valid.
  const zRecord* first = menu->Menu().FirstChild();
  menu->SetMenu(NumberedMenu(3));
  EXPECT_EQ(menu->Menu().FirstChild(), first);  // the same items: nothing replaced

  zRecord changed = NumberedMenu(3);
  changed.LastChild()->SetBool(FourCC("dim."), true, kChangeOrdinary);
  menu->SetMenu(changed);
  ASSERT_EQ(menu->Menu().ChildCount(), 3u);
  EXPECT_TRUE(menu->Menu().LastChild()->AsBool(FourCC("dim."), false));
  // The other way round: a property missing from the new menu must vanish from the held item too,
  // not linger after an overwrite.
  changed.LastChild()->RemoveVariable(FourCC("dim."));
  menu->SetMenu(changed);
  EXPECT_FALSE(menu->Menu().LastChild()->ExistsName(FourCC("dim.")));
  menu->Release();
}

// A menu whose items differ from NumberedMenu's in tag, types and subtrees.
zRecord OddMenu(int count) {
  // OddMenu(3) gives an item with 'mtbr' 0.5 and two sub-entries, a separator with 1.5 and an item
  // with 2.5.
  zRecord menu;
  for (int index = 0; index < count; ++index) {
    auto* item = new zRecord;
    item->SetTag(index % 2 == 0 ? "item" : "separator");
    item->SetFloat(FourCC("mtbr"), float(index) + 0.5f, kChangeOrdinary);
    for (int sub = 0; index == 0 && sub < 2; ++sub) {
      auto* entry = new zRecord;
      entry->SetInt32(kTitl, sub, kChangeOrdinary);
      item->AddChild(entry, zRecord::kAppend);
    }
    menu.AddChild(item, zRecord::kAppend);
  }
  return menu;
}

// NumberedMenu's items in a menu record that has a tag and variables of its own.
zRecord TaggedMenu(int count) {
  zRecord menu = NumberedMenu(count);
  menu.SetTag("choices");
  menu.SetInt32(kSele, 1, kChangeOrdinary);
  menu.SetCString(kTitl, "Rates", kChangeOrdinary);
  return menu;
}

// Another menu is written over the items held (more, fewer, none, other tags, types and
// subtrees); what the popup holds afterwards is a copy of its items either way, in the popup's
// own menu record (tag "menu", no variables).
TEST(PopupView, SetMenuHoldsACopyOfEveryOtherMenu) {
  const struct {
    const char* what;
    zRecord before;
    zRecord after;
  } cases[] = {
      {"more items", NumberedMenu(3), NumberedMenu(5)},
      {"fewer items", NumberedMenu(5), NumberedMenu(2)},
      {"no items", NumberedMenu(3), zRecord()},
      {"from none", zRecord(), NumberedMenu(3)},
      {"other tags, types and subtrees", NumberedMenu(4), OddMenu(3)},
      {"plain items over subtrees", OddMenu(3), NumberedMenu(4)},
      {"a menu record with a tag and variables", NumberedMenu(2), TaggedMenu(3)},
      {"from a menu record with a tag and variables", TaggedMenu(3), NumberedMenu(3)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ePopupView popup(eViewKind::kPopup);
    popup.SetMenu(c.before);
    popup.SetMenu(c.after);  // nothing handed out in between: written over the records held
    // SameChildren looks at the items and not at the menu record's own tag and variables, which is
    // why those are checked separately below: TaggedMenu's "choices" and its two variables must
    // not carry over.
    EXPECT_TRUE(popup.Menu().SameChildren(c.after));
    EXPECT_EQ(popup.HasMenu(), c.after.ChildCount() > 0);
    EXPECT_STREQ(popup.Menu().Tag(), "menu");
    EXPECT_EQ(popup.Menu().VariableCount(), 0u);
  }
}

TEST(PopupView, SetMenuMakesNewItemsAfterOneWasHandedOutOrFromWithinItsOwnMenu) {
  ePopupView popup(eViewKind::kPopup);
  popup.SetMenu(NumberedMenu(3));
  popup.SetInt32(kSele, 0, kChangeOrdinary);
  zRecord* handedOut = popup.SelectedItem();
  ASSERT_NE(handedOut, nullptr);
  // The caller still holds a pointer to an old record, so the new items must not be written into
  // it.
  popup.SetMenu(NumberedMenu(4));
  EXPECT_TRUE(popup.Menu().SameChildren(NumberedMenu(4)));
  // The old records live until the copy is made, so a new record cannot take that address.
  EXPECT_NE(popup.Menu().FirstChild(), handedOut);

  // Its own first item as the menu: that item's children become the items.
  popup.SetMenu(OddMenu(3));
  const zRecord& withSubmenu = *popup.Menu().FirstChild();
  // withSubmenu lives inside the menu being replaced, so the expected children are copied first.
  // SetMenu faces the same overlap: it has to finish reading its argument before it frees the old
  // items.
  const zRecord expected(withSubmenu);
  popup.SetMenu(withSubmenu);
  EXPECT_TRUE(popup.Menu().SameChildren(expected));
  EXPECT_EQ(popup.Menu().ChildCount(), 2u);
}

TEST(MenuRecord, ItemAddBuildsItemsWherePositioned) {
  zRecord menu;
  eMenuRecord items(menu);
  // The order is reached step by step: Last alone, then First put at 0 before it, then the
  // untitled item at 1 between them.
  zRecord* last = items.Item_Add("Last", true, "cmd_last", nullptr, zRecord::kAppend);
  zRecord* first = items.Item_Add("First", false, nullptr, nullptr, 0);
  zRecord* middle = items.Item_Add(nullptr, false, "cmd_middle", nullptr, 1);
  ASSERT_EQ(menu.ChildCount(), 3u);
  EXPECT_EQ(menu.FirstChild(), first);
  EXPECT_EQ(first->NextSibling(), middle);
  EXPECT_EQ(menu.LastChild(), last);
  EXPECT_STREQ(last->Tag(), "item");
  EXPECT_STREQ(last->AsCString(kTitl, nullptr, nullptr), "Last");
  EXPECT_STREQ(last->AsCString(FourCC("cmd."), nullptr, nullptr), "cmd_last");
  EXPECT_TRUE(last->AsBool(FourCC("chek"), false));
  // The fallback is the opposite of the expected value, so false was really stored. Likewise the
  // null fallbacks below show that a null command or title is stored as an empty string.
  EXPECT_FALSE(first->AsBool(FourCC("chek"), true));
  EXPECT_STREQ(first->AsCString(FourCC("cmd."), nullptr, nullptr), "");
  EXPECT_STREQ(middle->AsCString(kTitl, nullptr, nullptr), "");
}

}  // namespace
