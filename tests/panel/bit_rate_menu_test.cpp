// The AAC bit-rate menu: items, dimming and the selected index.
#include "panel/bit_rate_menu.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "control_readers.h"
#include "loom/glass_locks.h"
#include "loom/menu_record.h"
#include "loom/popup_access.h"
#include "panel_test_host.h"
#include "sill/fourcc.h"
#include "sill/record_text.h"

namespace {

// Checks the AAC bit-rate menu at three levels: the plain build, the menus that KeptBitRateMenu
// keeps and shares, and the popup of a whole panel. Items and DimmedRates flatten a menu record
// into plain values for the tests that know the expected rates. The others take a fresh build as
// the reference and compare with SameContent, or compare the panel's BitRateMenuShown with
// BitRateMenuRebuilt. The panel tests change the popup or its inputs first and refresh afterwards,
// so that a kept menu which no longer fits would show as a difference.
struct Item {
  uint32_t rate;
  bool dimmed;
  bool checked;
  std::string title;
};

// The result follows the menu's order, so a position in it is also the popup's selection index. An
// item counts as dimmed when 'dim.' exists, whatever its value. Titles are copied, so the list may
// outlive the menu.
std::vector<Item> Items(const zRecord& menu) {
  std::vector<Item> items;
  for (const zRecord* item = menu.FirstChild(); item != nullptr; item = item->NextSibling()) {
    items.push_back({item->AsUInt32(FourCC("mtbr"), 0), item->ExistsName(FourCC("dim.")),
                     item->AsBool(FourCC("chek"), false),
                     item->AsCString(FourCC("titl"), "", nullptr)});
  }
  return items;
}

// Keeps the menu's order, so a test can compare the whole list at once.
std::vector<uint32_t> DimmedRates(const zRecord& menu) {
  std::vector<uint32_t> rates;
  for (const Item& item : Items(menu)) {
    if (item.dimmed) rates.push_back(item.rate);
  }
  return rates;
}

TEST(BitRateMenu, SelectsTheWantedRateOrOnePastTheEnd) {
  struct Row {
    int32_t channels;
    uint32_t bitRate;
    int32_t index;
  };
  // Both lists hold 21 rates, so index 21 means that the wanted rate is not listed, as with 100,
  // or with 288 for one channel. Rate 0 selects 128, which is item 15 in the mono list and item 13
  // in the stereo one. Channel counts other than 1, here 0 and 6, use the stereo list.
  const Row rows[] = {{1, 0, 15},   {2, 0, 13},   {1, 128, 15}, {1, 8, 0},
                      {1, 256, 20}, {2, 320, 20}, {1, 288, 21}, {2, 288, 19},
                      {1, 100, 21}, {2, 100, 21}, {0, 16, 0},   {6, 320, 20}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.channels << " channels, " << row.bitRate);
    zRecord menu;
    EXPECT_EQ(BuildBitRateMenu(menu, row.channels, 44100, row.bitRate), row.index);
    const std::vector<Item> items = Items(menu);
    ASSERT_EQ(items.size(), 21u);
    // For index 21 no `i` matches, so the loop also proves that nothing is checked.
    for (size_t i = 0; i < items.size(); ++i) {
      EXPECT_EQ(items[i].checked, int32_t(i) == row.index) << i;
    }
  }
}

TEST(BitRateMenu, ListsTheRatesOfTheChannelCountWithLabels) {
  zRecord menu;
  // A variable left in the record beforehand must be gone after the build, which clears more than
  // the child items.
  menu.SetCString("stale", "dropped", kChangeOrdinary);
  BuildBitRateMenu(menu, 1, 0, 0);
  EXPECT_EQ(menu.VariableCount(), 0u);
  const std::vector<Item> mono = Items(menu);
  EXPECT_EQ(mono.front().rate, 8u);
  EXPECT_EQ(mono.back().rate, 256u);
  EXPECT_EQ(mono[15].title, "128 kbits/s");
  BuildBitRateMenu(menu, 2, 0, 0);
  const std::vector<Item> stereo = Items(menu);
  ASSERT_EQ(stereo.size(), 21u);
  EXPECT_EQ(stereo.front().rate, 16u);
  EXPECT_EQ(stereo.back().title, "320 kbits/s");
}

TEST(BitRateMenu, DimsRatesOutsideTheSampleRateRowInclusive) {
  struct Row {
    int32_t channels;
    int32_t sampleRate;
    std::vector<uint32_t> dimmed;
  };
  // For one channel at 8000 Hz, 8 to 24 stay open and 28 upwards is dimmed; for two channels at
  // 44100 Hz, 64 to 320 stay open. The sample rate has to match a row exactly: 44101 does not
  // borrow the row of 44100, and without a row nothing is dimmed.
  const Row rows[] = {
      {1, 8000, {28, 32, 40, 48, 56, 64, 72, 80, 96, 112, 128, 144, 160, 192, 224, 256}},
      {2, 44100, {16, 20, 24, 28, 32, 40, 48, 56}},
      {1, 44100, {8, 12, 16, 20, 24, 28}},
      {2, 8000, {56, 64, 72, 80, 96, 112, 128, 144, 160, 192, 224, 256, 288, 320}},
      {1, 48000, {}},
      {2, 48000, {}},
      {1, 0, {}},
      {2, 0, {}},
      {2, 44101, {}}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.channels << " channels at " << row.sampleRate);
    zRecord menu;
    BuildBitRateMenu(menu, row.channels, row.sampleRate, 0);
    EXPECT_EQ(DimmedRates(menu), row.dimmed);
  }
}

TEST(BitRateMenu, WantedRateOutsideTheRangeIsCheckedAndDimmed) {
  zRecord menu;
  // 128 is among the rates dimmed for one channel at 8000 Hz. The build still selects it and does
  // not move to the nearest open rate.
  EXPECT_EQ(BuildBitRateMenu(menu, 1, 8000, 128), 15);
  const Item item = Items(menu)[15];
  EXPECT_TRUE(item.checked);
  EXPECT_TRUE(item.dimmed);
}

// Each item as a menu built item by item gives it: Item_Add's title, command and check, then
// 'mtbr', then 'dim.' for a rate the sample rate's row leaves out.
zRecord MenuBuiltItemByItem(int32_t channels, int32_t sampleRate, uint32_t wanted) {
  const bool mono = channels == 1;
  const SampleRateRow* row =
      FindSampleRateRow(mono ? kMonoSampleRates : kStereoSampleRates, sampleRate);
  zRecord menu;
  eMenuRecord items(menu);
  // A rate of 0 ends each table, so 0 can never be a listed rate.
  for (const uint32_t* rate = mono ? kMonoBitRates : kStereoBitRates; *rate != 0; ++rate) {
    const std::string title = std::to_string(*rate) + " kbits/s";
    zRecord* item = items.Item_Add(title.c_str(), *rate == wanted, "", nullptr, zRecord::kAppend);
    item->SetUInt32(FourCC("mtbr"), *rate, kChangeOrdinary);
    // Both limits belong to the open range: with the stereo row of 22050 Hz, 32 and 128 stay
    // undimmed. 'dim.' is left out of open items rather than set to false, because readers test
    // whether it exists.
    if (row != nullptr && (int32_t(*rate) < row->lowest || int32_t(*rate) > row->highest)) {
      item->SetBool(FourCC("dim."), true, kChangeOrdinary);
    }
  }
  return menu;
}

TEST(BitRateMenu, ItemsAreThoseOfAMenuBuiltItemByItem) {
  struct Row {
    int32_t channels;
    int32_t sampleRate;
    uint32_t bitRate;
    uint32_t wanted;
  };
  // `wanted` differs from `bitRate` just where the rate is 0, which stands for 128. An unlisted
  // 100 stays 100 and so checks no item.
  const Row rows[] = {{1, 8000, 128, 128},  {2, 44100, 0, 128},   {1, 0, 8, 8},
                      {2, 22050, 320, 320}, {1, 44100, 100, 100}, {6, 48000, 16, 16}};
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << row.channels << " channels at " << row.sampleRate << ", " << row.bitRate);
    zRecord menu;
    // Both records get the same tag, so a difference can come only from what the builds put in.
    menu.SetTag("menu");
    BuildBitRateMenu(menu, row.channels, row.sampleRate, row.bitRate);
    zRecord expected = MenuBuiltItemByItem(row.channels, row.sampleRate, row.wanted);
    expected.SetTag("menu");
    EXPECT_TRUE(menu.SameContent(expected)) << zRecordText::Write(menu).CString();
    // Building again over the first build gives the same items, not more.
    BuildBitRateMenu(menu, row.channels, row.sampleRate, row.bitRate);
    EXPECT_TRUE(menu.SameContent(expected)) << zRecordText::Write(menu).CString();
  }
}

TEST(BitRateMenu, FindSampleRateRowNeverMatchesTheEndRow) {
  // The end row has sample rate 0, and panels pass 0 when no rate is known. The search must give
  // null here, since the end row's limits describe no real range.
  EXPECT_EQ(FindSampleRateRow(kMonoSampleRates, 0), nullptr);
  EXPECT_EQ(FindSampleRateRow(kStereoSampleRates, 48000), nullptr);
  const SampleRateRow* row = FindSampleRateRow(kStereoSampleRates, 22050);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->lowest, 32);
  EXPECT_EQ(row->highest, 128);
}

TEST(BitRateMenu, PanelFillsThePopupFromChannelsAndSampleRate) {
  zRecord audio = MakeTrack(FourCC("audo"));
  audio.SetInt32(FourCC("mcha"), 1, kChangeOrdinary);
  audio.SetInt32(FourCC("mtbr"), 64, kChangeOrdinary);
  PanelTestHost host(MakeMovie(nullptr, &audio));
  // 64 is item 10 of the mono list but item 8 of the stereo one, so the index also shows which
  // list the panel used.
  EXPECT_EQ(host.RequireView("config_mp4_bit_rate").AsInt32(FourCC("sele"), -1), 10);
  EXPECT_EQ(ReadBitRate(host.Panel()), 64u);
  ScopedReadLock lock(host.Panel());
  PopupAccess popup(host.Panel().ViewFindByName("config_mp4_bit_rate"));
  ASSERT_TRUE(popup);
  EXPECT_EQ(DimmedRates(popup->Menu()), (std::vector<uint32_t>{8, 12, 16, 20, 24, 28}));
}

TEST(BitRateMenu, PanelWithoutThePopupReadsTheDefault) {
  PanelOptions options;
  options.guiFolder = FERRULE_SOURCE_DIR "/tests/panel/fixtures";
  options.guiFile = "no_controls.xml";
  PanelTestHost host(MakeMovie(nullptr, nullptr), options);
  // The fixture has no popup to fill, so the 64 is lost and the read falls back to 128.
  host.Panel().FillBitRateMenu(64);
  EXPECT_EQ(ReadBitRate(host.Panel()), 128u);
}

// --- the menu kept between refreshes --------------------------------------------------------

TEST(KeptBitRateMenu, GivesWhatABuildGivesForEachInputsInTurn) {
  struct Step {
    int32_t channels;
    int32_t sampleRate;
    uint32_t bitRate;
  };
  // The steps repeat an input, then change the rate, the channels and the sample rate, so each
  // part of the input has to be noticed. The last rate, 300, is not in the mono list and selects
  // one past the end.
  const Step steps[] = {
      {2, 44100, 128},
      {2, 44100, 128},
      {2, 44100, 64},
      {1, 44100, 64},
      {1, 8000, 64},
      {2, 0, 0},
      {2, 0, 128},  // 0 stands for 128: the same items, built again
      // Two inputs in turn, each found among the two menus kept; then a third, built anew.
      {1, 44100, 64},
      {2, 44100, 160},
      {1, 44100, 64},
      {2, 44100, 160},
      {1, 8000, 32},
      {2, 44100, 160},
      {1, 8000, 32},
      {1, 44100, 300}};
  // One object serves all steps, so each answer may come from what an earlier step left behind;
  // the reference is built anew each time.
  KeptBitRateMenu kept;
  for (const Step& step : steps) {
    SCOPED_TRACE(testing::Message()
                 << step.channels << " channels, " << step.sampleRate << " Hz, " << step.bitRate);
    kept.Choose(step.channels, step.sampleRate, step.bitRate);
    zRecord rebuilt;
    EXPECT_EQ(kept.Selection(),
              BuildBitRateMenu(rebuilt, step.channels, step.sampleRate, step.bitRate));
    EXPECT_TRUE(kept.Menu().SameContent(rebuilt));
  }
}

// The menus are shared by the process, one per channel count, sample-rate row and checked
// item: every input, new to the process or met before, gives what a build gives.
TEST(KeptBitRateMenu, EverySharedMenuIsWhatABuildGives) {
  std::vector<int32_t> sampleRates = {0, 7999, 96000};
  for (const SampleRateRow* row = kStereoSampleRates; row->sampleRate != 0; ++row) {
    sampleRates.push_back(row->sampleRate);
  }
  // The second pass meets every input again, when its shared menu already exists.
  for (int pass = 0; pass < 2; ++pass) {
    for (const int32_t channels : {1, 2}) {
      // 0 stands for 128, while 1 and 1000 lie below and above both lists and select one past the
      // end.
      std::vector<uint32_t> bitRates = {0, 1, 1000};
      for (const uint32_t* rate = channels == 1 ? kMonoBitRates : kStereoBitRates; *rate != 0;
           ++rate) {
        bitRates.push_back(*rate);
      }
      for (const int32_t sampleRate : sampleRates) {
        for (const uint32_t bitRate : bitRates) {
          SCOPED_TRACE(testing::Message() << "pass " << pass << ", " << channels << " channels, "
                                          << sampleRate << " Hz, " << bitRate);
          // A new object for each input has no menus of its own yet, so it cannot answer from an
          // earlier input of this loop.
          KeptBitRateMenu kept;
          kept.Choose(channels, sampleRate, bitRate);
          zRecord rebuilt;
          // ASSERT stops at the first wrong input, which the trace names, instead of reporting
          // every later one as well.
          ASSERT_EQ(kept.Selection(), BuildBitRateMenu(rebuilt, channels, sampleRate, bitRate));
          ASSERT_TRUE(kept.Menu().SameContent(rebuilt));
        }
      }
    }
  }
}

// Panels on several threads meeting the same new inputs at once: each gets the menu a build
// gives (one thread's copy wins the shared slot, the others' go).
TEST(KeptBitRateMenu, ThreadsMeetingNewInputsAtOnceGetTheSameMenu) {
  const int32_t kSampleRate = 22050;
  std::vector<std::thread> panels;
  // Sized before the threads start and never resized, and each thread writes just its own element,
  // so the vector needs no lock. It is read after all threads have been joined.
  std::vector<const zRecord*> menus(4, nullptr);
  for (size_t panel = 0; panel < menus.size(); ++panel) {
    panels.emplace_back([&, panel] {
      KeptBitRateMenu kept;
      kept.Choose(1, kSampleRate, 40);
      // The pointer is used after `kept` is gone. That holds because the menu belongs to the
      // process, not to the object that chose it.
      menus[panel] = &kept.Menu();
    });
  }
  for (std::thread& panel : panels) panel.join();
  zRecord rebuilt;
  BuildBitRateMenu(rebuilt, 1, kSampleRate, 40);
  for (const zRecord* menu : menus) {
    // Compares addresses, not contents: equal copies would fail, so the threads must end up with
    // one shared menu.
    ASSERT_EQ(menu, menus[0]);
    EXPECT_TRUE(menu->SameContent(rebuilt));
  }
}

// Each path that may change the popup, or what it is built from, between two refreshes; after
// the refresh the popup shows what a rebuild gives.
zRecord AudioTrack(int32_t channels, int32_t bitRate) {
  // Sets the channel count and the bit rate; the sample rate stays as MakeTrack leaves it.
  zRecord audio = MakeTrack(FourCC("audo"));
  audio.SetInt32(FourCC("mcha"), channels, kChangeOrdinary);
  audio.SetInt32(FourCC("mtbr"), bitRate, kChangeOrdinary);
  return audio;
}

TEST(KeptBitRateMenu, ApplySettingsShowsWhatARebuildGives) {
  const struct {
    int32_t channels;
    int32_t bitRate;
  } records[] = {{2, 128}, {2, 128}, {2, 64}, {1, 64}, {1, 64}, {1, 320}, {2, 320}, {2, 0}};
  // The records are applied in turn to one panel, so each refresh starts from the menu the one
  // before left. The first two repeat this starting record and must change nothing. Later, 320
  // goes from one channel, where it is unlisted and selects nothing, to two channels, where it is
  // the last item.
  const zRecord first = AudioTrack(2, 128);
  PanelTestHost host(MakeMovie(nullptr, &first));
  for (const auto& record : records) {
    SCOPED_TRACE(testing::Message() << record.channels << " channels, " << record.bitRate);
    const zRecord audio = AudioTrack(record.channels, record.bitRate);
    host.Panel().ApplySettings(MakeMovie(nullptr, &audio));
    EXPECT_EQ(BitRateMenuShown(host.Panel()),
              BitRateMenuRebuilt(host.Panel(), uint32_t(record.bitRate)));
  }
  // No audio track: the default rate.
  host.Panel().ApplySettings(MakeMovie(nullptr, nullptr));
  EXPECT_EQ(BitRateMenuShown(host.Panel()), BitRateMenuRebuilt(host.Panel(), 128));
}

TEST(KeptBitRateMenu, UserAndHostChangesOfThePopupAreUndoneAsByARebuild) {
  // Each edit runs between two refreshes of the same record (stereo, 96 kbit/s).
  const struct {
    const char* name;
    void (*edit)(PanelTestHost&);
  } edits[] = {
      {"choose another item", [](PanelTestHost& host) { host.Choose("config_mp4_bit_rate", 3); }},
      {"choose past the end", [](PanelTestHost& host) { host.Choose("config_mp4_bit_rate", 40); }},
      {"set 'sele' silently",
       [](PanelTestHost& host) {
         ScopedWriteLock lock(host.Panel());
         // Item 7 is 56 kbits/s, not the record's 96. A silent write has to be undone like an
         // ordinary one.
         host.RequireView("config_mp4_bit_rate").SetInt32(FourCC("sele"), 7, kChangeSilent);
       }},
      {"set another property",
       [](PanelTestHost& host) {
         ScopedWriteLock lock(host.Panel());
         host.RequireView("config_mp4_bit_rate").SetCString(FourCC("titl"), "x", kChangeOrdinary);
       }},
      {"host sets a menu of its own",
       [](PanelTestHost& host) {
         zRecord menu;
         eMenuRecord(menu).Item_Add("only", true, "", nullptr, zRecord::kAppend);
         ScopedWriteLock lock(host.Panel());
         PopupAccess popup(host.View("config_mp4_bit_rate"));
         popup->SetMenu(menu);
       }},
      {"host edits an item through the menu record",
       [](PanelTestHost& host) {
         ScopedWriteLock lock(host.Panel());
         PopupAccess popup(host.View("config_mp4_bit_rate"));
         // The last item is 320 kbits/s, which is open at 44100 Hz, so dimming it makes a visible
         // difference.
         popup->Menu().LastChild()->SetBool(FourCC("dim."), true, kChangeSilent);
       }},
      {"host edits the selected item",
       [](PanelTestHost& host) {
         ScopedWriteLock lock(host.Panel());
         PopupAccess popup(host.View("config_mp4_bit_rate"));
         // With 96 kbits/s this is item 11 of the stereo list. Its check mark and its dimming are
         // both changed, while the popup's selection index is left alone.
         zRecord* item = popup->SelectedItem();
         ASSERT_NE(item, nullptr);
         item->SetBool(FourCC("chek"), false, kChangeOrdinary);
         item->SetBool(FourCC("dim."), true, kChangeOrdinary);
       }},
      {"host empties the menu",
       [](PanelTestHost& host) {
         ScopedWriteLock lock(host.Panel());
         PopupAccess popup(host.View("config_mp4_bit_rate"));
         popup->SetMenu(zRecord());
       }},
  };
  const zRecord audio = AudioTrack(2, 96);
  const zRecord settings = MakeMovie(nullptr, &audio);
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.name);
    PanelTestHost host(settings);
    // Taken before the edit, so that the reference cannot be touched by it.
    const std::string rebuilt = BitRateMenuRebuilt(host.Panel(), 96);
    ASSERT_EQ(BitRateMenuShown(host.Panel()), rebuilt);
    edit.edit(host);
    host.Panel().RefreshControls();
    EXPECT_EQ(BitRateMenuShown(host.Panel()), rebuilt);
    // The same edit runs a second time because there are two ways to refresh: RefreshControls on
    // its own, and ApplySettings with an equal record. Each must undo it.
    edit.edit(host);
    host.Panel().ApplySettings(settings);
    EXPECT_EQ(BitRateMenuShown(host.Panel()), rebuilt);
  }
}

// A host may keep the item it was handed and write it after a refresh that found the items
// unchanged: the refresh after that write must still see it.
TEST(KeptBitRateMenu, AnItemWrittenLongAfterItWasHandedOutIsUndone) {
  const zRecord audio = AudioTrack(2, 96);
  const zRecord settings = MakeMovie(nullptr, &audio);
  PanelTestHost host(settings);
  const std::string rebuilt = BitRateMenuShown(host.Panel());
  // Outlives the lock and the PopupAccess on purpose; it plays the pointer that a host keeps.
  zRecord* item = nullptr;
  {
    ScopedWriteLock lock(host.Panel());
    PopupAccess popup(host.View("config_mp4_bit_rate"));
    item = popup->SelectedItem();
  }
  ASSERT_NE(item, nullptr);
  // The settings are the same, so this refresh has nothing to change and must leave the popup's
  // items in place. Were they replaced, `item` would point at a record that is gone, and the write
  // below would not reach the popup.
  host.Panel().ApplySettings(settings);
  ASSERT_EQ(BitRateMenuShown(host.Panel()), rebuilt);
  {
    ScopedWriteLock lock(host.Panel());
    item->SetCString(FourCC("titl"), "edited later", kChangeSilent);  // still the popup's item
  }
  host.Panel().ApplySettings(settings);
  EXPECT_EQ(BitRateMenuShown(host.Panel()), rebuilt);
}

// The host gives the bit-rate popup a menu of one item, with 'mtbr' 7 or without one.
void GiveOneItem(PanelTestHost& host, bool withRate) {
  zRecord menu;
  // The eMenuRecord is a temporary, but the item it adds lives in `menu`, so the pointer stays
  // good until `menu` goes.
  zRecord* item = eMenuRecord(menu).Item_Add("own", false, "", nullptr, zRecord::kAppend);
  // 7 is in neither rate list, so a rate taken from the kept menu could not pass for it. It is set
  // before SetMenu, while `menu` is still being put together.
  if (withRate) item->SetUInt32(FourCC("mtbr"), 7, kChangeOrdinary);
  ScopedWriteLock lock(host.Panel());
  PopupAccess(host.View("config_mp4_bit_rate"))->SetMenu(menu);
}

// The bit rate that BuildSettings writes is the selected item's, whether the panel reads it
// from the menu it kept or, once the popup's items may differ from that, from the popup.
TEST(KeptBitRateMenu, BuiltBitRateIsThePopupsWhateverChangedTheItems) {
  const struct {
    const char* name;
    void (*edit)(PanelTestHost&);
  } edits[] = {
      {"nothing", [](PanelTestHost&) {}},
      {"choose another item", [](PanelTestHost& host) { host.Choose("config_mp4_bit_rate", 3); }},
      {"choose past the end", [](PanelTestHost& host) { host.Choose("config_mp4_bit_rate", 40); }},
      {"host sets a menu of its own", [](PanelTestHost& host) { GiveOneItem(host, true); }},
      {"host sets an item without a rate", [](PanelTestHost& host) { GiveOneItem(host, false); }},
      {"host edits the rate through the menu record",
       [](PanelTestHost& host) {
         ScopedWriteLock lock(host.Panel());
         eView& view = host.RequireView("config_mp4_bit_rate");
         // Walks to the selected item through the menu record instead of asking for SelectedItem,
         // so the write comes by another path. For 96 kbits/s the index is 11, which takes eleven
         // steps from the first item.
         const int32_t selected = view.AsInt32(FourCC("sele"), -1);
         zRecord* item = PopupAccess(&view)->Menu().FirstChild();
         for (int32_t at = 0; item != nullptr && at < selected; ++at) item = item->NextSibling();
         ASSERT_NE(item, nullptr);
         // 999 is no listed rate, so the built settings can hold it only if they were read from
         // the popup.
         item->SetUInt32(FourCC("mtbr"), 999, kChangeSilent);
       }},
  };
  const zRecord audio = AudioTrack(2, 96);
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.name);
    PanelTestHost host(MakeMovie(nullptr, &audio));
    edit.edit(host);
    const zRecord built = host.BuiltSettings();
    ScopedReadLock lock(host.Panel());
    // The audio track is the last child of the built movie. The default 12345 is a rate that no
    // edit puts into the popup, so a missing 'mtbr' would fail the comparison.
    EXPECT_EQ(built.LastChild()->AsUInt32(FourCC("mtbr"), 12345), ReadBitRate(host.Panel()));
  }
}

TEST(KeptBitRateMenu, ChangedChannelsOrSampleRateRebuildIt) {
  const zRecord audio = AudioTrack(2, 64);
  PanelTestHost host(MakeMovie(nullptr, &audio));
  const std::string stereo = BitRateMenuShown(host.Panel());
  host.Check("audio_channels_2", 0);
  host.Check("audio_channels_1", 1);
  // The call passes just the bit rate; the channel count and sample rate come from the panel's
  // controls, which is why those are changed first.
  host.Panel().FillBitRateMenu(64);
  EXPECT_EQ(BitRateMenuShown(host.Panel()), BitRateMenuRebuilt(host.Panel(), 64));
  // Makes sure that the channel change really altered the menu; otherwise the comparison above
  // would prove little.
  EXPECT_NE(BitRateMenuShown(host.Panel()), stereo);
  host.Choose("audio_rate_popup", 1);  // no sample rate selected: nothing dimmed
  host.Panel().FillBitRateMenu(64);
  EXPECT_EQ(BitRateMenuShown(host.Panel()), BitRateMenuRebuilt(host.Panel(), 64));
  // The refresh shows the record's channels and 44100 Hz again.
  host.Panel().RefreshControls();
  // Compared with the text from the start of the test, so the refresh must bring back the list,
  // the dimming and the selection alike.
  EXPECT_EQ(BitRateMenuShown(host.Panel()), stereo);
}

}  // namespace
