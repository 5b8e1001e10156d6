#include "panel/bit_rate_menu.h"

#include <array>
#include <atomic>
#include <charconv>
#include <cstring>
#include <iterator>
#include <memory>
#include <utility>

#include "control_readers.h"
#include "loom/glass_locks.h"
#include "loom/menu_record.h"
#include "loom/popup_access.h"
#include "panel/export_glass.h"
#include "record_key.h"
#include "sill/fourcc.h"

const uint32_t kMonoBitRates[22] = {8,  12, 16, 20,  24,  28,  32,  40,  48,  56,  64,
                                    72, 80, 96, 112, 128, 144, 160, 192, 224, 256, 0};
const uint32_t kStereoBitRates[22] = {16, 20,  24,  28,  32,  40,  48,  56,  64,  72,  80,
                                      96, 112, 128, 144, 160, 192, 224, 256, 288, 320, 0};

const SampleRateRow kMonoSampleRates[9] = {{8000, 8, 24},   {11025, 8, 32},   {12000, 12, 32},
                                           {16000, 12, 48}, {22050, 16, 64},  {24000, 16, 64},
                                           {32000, 24, 96}, {44100, 32, 256}, {0, 0, 0}};
const SampleRateRow kStereoSampleRates[9] = {{8000, 16, 48},   {11025, 16, 64},  {12000, 24, 64},
                                             {16000, 24, 96},  {22050, 32, 128}, {24000, 32, 128},
                                             {32000, 48, 192}, {44100, 64, 320}, {0, 0, 0}};

namespace {

bool IsOutside(uint32_t rate, const SampleRateRow& row) {
  return int64_t(rate) < row.lowest || int64_t(rate) > row.highest;
}

// "128 kbits/s" as "%u kbits/s" would print it, formatted without printf, which would cost
// more than the rest of the item on every refresh.
zString BitRateLabel(uint32_t rate) {
  static constexpr char kUnit[] = " kbits/s";
  char label[10 + sizeof kUnit - 1];  // ten digits at most, then the unit
  char* end = std::to_chars(label, label + 10, rate).ptr;
  std::memcpy(end, kUnit, sizeof kUnit - 1);
  end += sizeof kUnit - 1;
  return zString(label, int32_t(end - label));
}

// The items of one rate list dimmed for one sample-rate row (null: none dimmed), none checked.
void FillUncheckedItems(zRecord& menu, const uint32_t* rates, const SampleRateRow* row) {
  eMenuRecord items(menu);
  for (const uint32_t* rate = rates; *rate != 0; ++rate) {
    const zString label = BitRateLabel(*rate);
    zRecord* item = items.Item_Add(label.CString(), false, "", nullptr, zRecord::kAppend);
    item->SetUInt32(KeyOf<FourCC("mtbr")>(), *rate, kChangeOrdinary);
    if (row != nullptr && IsOutside(*rate, *row)) {
      item->SetBool(KeyOf<FourCC("dim.")>(), true, kChangeOrdinary);
    }
  }
}

constexpr size_t kRowSlots = std::size(kMonoSampleRates);  // a slot per row, the last for none
static_assert(std::size(kStereoSampleRates) == kRowSlots);

// The unchecked items of one channel count and sample-rate slot, built on first use (a
// function-local static: made once, safely from any thread) and never changed after.
template <bool kMono, size_t kSlot>
const zRecord& UncheckedItemsOf() {
  static const zRecord items = [] {
    const SampleRateRow* table = kMono ? kMonoSampleRates : kStereoSampleRates;
    zRecord menu;
    FillUncheckedItems(menu, kMono ? kMonoBitRates : kStereoBitRates,
                       kSlot + 1 < kRowSlots ? &table[kSlot] : nullptr);
    return menu;
  }();
  return items;
}

using ItemsGetter = const zRecord& (*)();

template <bool kMono, size_t... kSlots>
constexpr std::array<ItemsGetter, kRowSlots> ItemsGetters(std::index_sequence<kSlots...>) {
  return {&UncheckedItemsOf<kMono, kSlots>...};
}

// The unchecked items for one channel count and sample-rate row (null: none dimmed), shared by
// every menu of the process: a menu is a copy of them.
const zRecord& UncheckedItems(bool mono, const SampleRateRow* row) {
  static constexpr std::array<ItemsGetter, kRowSlots> kGetters[2] = {
      ItemsGetters<false>(std::make_index_sequence<kRowSlots>()),
      ItemsGetters<true>(std::make_index_sequence<kRowSlots>())};
  const SampleRateRow* table = mono ? kMonoSampleRates : kStereoSampleRates;
  return kGetters[mono][row != nullptr ? size_t(row - table) : kRowSlots - 1]();
}

// The index of `wanted` in `rates`, or the count of rates when it is not there.
int32_t IndexOfRate(const uint32_t* rates, uint32_t wanted) {
  int32_t index = 0;
  while (rates[index] != 0 && rates[index] != wanted) ++index;
  return index;
}

// What a bit-rate menu depends on: the channel count, the sample-rate row (null: none) and
// the checked item (the count of rates: none).
struct MenuShape {
  bool mono;
  const SampleRateRow* row;
  int32_t selection;
};

MenuShape ShapeOf(int32_t channels, int32_t sampleRate, uint32_t bitRate) {
  const uint32_t wanted = bitRate != 0 ? bitRate : kDefaultBitRate;
  const bool mono = channels == 1;
  return {mono, FindSampleRateRow(mono ? kMonoSampleRates : kStereoSampleRates, sampleRate),
          IndexOfRate(mono ? kMonoBitRates : kStereoBitRates, wanted)};
}

// Appends the items of `shape` to `menu`.
void AppendItems(zRecord& menu, const MenuShape& shape) {
  int32_t index = 0;
  for (const zRecord* item = UncheckedItems(shape.mono, shape.row).FirstChild(); item != nullptr;
       item = item->NextSibling()) {
    auto* copy = new zRecord(*item);
    if (index++ == shape.selection) copy->SetBool(KeyOf<FourCC("chek")>(), true, kChangeOrdinary);
    menu.AddChild(copy, zRecord::kAppend);
  }
}

constexpr size_t kSelections = std::size(kMonoBitRates);  // one per rate, the last for none
static_assert(std::size(kStereoBitRates) == kSelections);

// The menus of every shape met so far in the process, each built on first use and never
// changed after; deleted when the module's statics are. Filled side by side: a thread that
// loses the race for a slot deletes its own copy and takes the winner's.
class SharedMenus {
 public:
  ~SharedMenus() {
    for (auto& rows : slots_) {
      for (auto& selections : rows) {
        for (std::atomic<const zRecord*>& slot : selections) delete slot.load();
      }
    }
  }

  const zRecord& Of(const MenuShape& shape) {
    const SampleRateRow* table = shape.mono ? kMonoSampleRates : kStereoSampleRates;
    const size_t row = shape.row != nullptr ? size_t(shape.row - table) : kRowSlots - 1;
    std::atomic<const zRecord*>& slot = slots_[shape.mono][row][size_t(shape.selection)];
    if (const zRecord* menu = slot.load(std::memory_order_acquire)) return *menu;
    auto built = std::make_unique<zRecord>();
    AppendItems(*built, shape);
    const zRecord* held = nullptr;
    if (!slot.compare_exchange_strong(held, built.get(), std::memory_order_acq_rel)) return *held;
    return *built.release();
  }

 private:
  std::atomic<const zRecord*> slots_[2][kRowSlots][kSelections] = {};
};

const zRecord& SharedMenu(const MenuShape& shape) {
  static SharedMenus menus;
  return menus.Of(shape);
}

}  // namespace

const SampleRateRow* FindSampleRateRow(const SampleRateRow* table, int32_t sampleRate) {
  for (const SampleRateRow* row = table; row->sampleRate != 0; ++row) {
    if (row->sampleRate == sampleRate) return row;
  }
  return nullptr;
}

int32_t BuildBitRateMenu(zRecord& menu, int32_t channels, int32_t sampleRate, uint32_t bitRate) {
  menu.MakeEmpty();
  const MenuShape shape = ShapeOf(channels, sampleRate, bitRate);
  AppendItems(menu, shape);
  return shape.selection;
}

void KeptBitRateMenu::Choose(int32_t channels, int32_t sampleRate, uint32_t bitRate) {
  const Inputs inputs{channels, sampleRate, bitRate};
  if (chosen_[current_].from == inputs) return;
  current_ = 1 - current_;
  Chosen& other = chosen_[current_];
  if (other.from == inputs) return;
  const MenuShape shape = ShapeOf(channels, sampleRate, bitRate);
  other = Chosen{inputs, &SharedMenu(shape), shape.selection};
}

const zRecord& KeptBitRateMenu::Menu() const {
  static const zRecord kNoItems;
  const zRecord* menu = chosen_[current_].menu;
  return menu != nullptr ? *menu : kNoItems;
}

void QTExportGlass::FillBitRateMenu(uint32_t bitRate) {
  ScopedWriteLock lock(*this);
  const int32_t channels = ReadChannels(*this);
  const int32_t sampleRate = ReadSampleRate(*this);
  eView* view = ViewFindByName("config_mp4_bit_rate");
  PopupAccess popup(view);
  if (!popup) return;
  bit_rate_menu_.Choose(channels, sampleRate, bitRate);
  popup->SetMenu(bit_rate_menu_.Menu());
  popup.Release();
  view->SetInt32(KeyOf<FourCC("sele")>(), bit_rate_menu_.Selection(), kChangeOrdinary);
}
