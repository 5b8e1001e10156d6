// The AAC bit-rate tables and the menu built from them.
#pragma once

#include <cstdint>
#include <optional>

#include "sill/zrecord.h"

// The bit rates (kbit/s) that suit one sample rate, inclusive.
struct SampleRateRow {
  int32_t sampleRate;  // Hz; 0 ends a table
  int32_t lowest;
  int32_t highest;
};

// Bit-rate lists in menu order, 21 rates each, ending in a zero entry.
extern const uint32_t kMonoBitRates[22];
extern const uint32_t kStereoBitRates[22];
// Eight rows each, ending in a row with sample rate 0.
extern const SampleRateRow kMonoSampleRates[9];
extern const SampleRateRow kStereoSampleRates[9];

// The first row of `table` for exactly `sampleRate`, or null (0 and rates without a row).
const SampleRateRow* FindSampleRateRow(const SampleRateRow* table, int32_t sampleRate);

// Empties `menu` and fills it with the rates for `channels` (1, else two channels), each
// item carrying 'mtbr' and, when it does not suit `sampleRate`, 'dim.' true. The item equal to
// `bitRate` (0 stands for kDefaultBitRate) is checked. Returns its index, or the item count when
// absent.
int32_t BuildBitRateMenu(zRecord& menu, int32_t channels, int32_t sampleRate, uint32_t bitRate);

// The bit-rate menu a panel last set in its popup and the inputs it was built from, so that a
// refresh with the same inputs over a popup that still holds those items leaves the popup as
// it is. The menu of the inputs before is kept too, so that settings alternating between two
// records build neither again. In every other case the popup gets what a rebuild gives: what
// it shows is the same either way. No lock of its own: the panel's write lock guards it.
//
// The popup's items stamp (ePopupView::ItemsStamp) spares the comparison: a menu remembers
// the stamp under which the popup was last seen holding its items, and the same non-zero
// stamp means the popup still does. A stamp of 0 (an item handed out for writing) or another
// stamp means comparing again.
class KeptBitRateMenu {
 public:
  // Makes Menu() and Selection() those of BuildBitRateMenu for these inputs, building only
  // when they differ from those of the last two calls with different inputs. True when the
  // popup, whose items stamp is `shownStamp` (0 when unknown), holds other items than
  // Menu(): unless the stamp is the one under which it last held them, `holds(Menu())`
  // answers whether it holds them (a comparison). When true, the popup must be given Menu(),
  // and MarkShown told its stamp afterwards.
  template <typename HoldsItems>
  bool Update(uint32_t shownStamp, HoldsItems&& holds, int32_t channels, int32_t sampleRate,
              uint32_t bitRate) {
    Choose(Inputs{channels, sampleRate, bitRate});
    Built& now = built_[current_];
    if (shownStamp != 0 && shownStamp == now.shownStamp) return false;
    if (!holds(now.menu)) return true;
    now.shownStamp = shownStamp;
    return false;
  }
  // The popup now holds Menu()'s items under the items stamp `shownStamp` (0: unknown).
  void MarkShown(uint32_t shownStamp) { built_[current_].shownStamp = shownStamp; }
  // The item at `index` of Menu() when the popup is known to hold Menu()'s items under
  // `shownStamp` (non-zero), so that a reader need not hand the popup's own out; otherwise,
  // and for an index out of range, null.
  const zRecord* ShownItem(uint32_t shownStamp, int32_t index) const;
  const zRecord& Menu() const { return built_[current_].menu; }
  int32_t Selection() const { return built_[current_].selection; }

 private:
  struct Inputs {
    int32_t channels;
    int32_t sampleRate;
    uint32_t bitRate;
    bool operator==(const Inputs& other) const {
      return channels == other.channels && sampleRate == other.sampleRate &&
             bitRate == other.bitRate;
    }
  };
  struct Built {
    std::optional<Inputs> from;  // none: nothing built yet
    zRecord menu;
    int32_t selection = 0;
    uint32_t shownStamp = 0;  // the popup's items stamp when it last held `menu`; 0: none
  };
  // Makes the menu of `inputs` the current one, building it unless one of the two holds it.
  void Choose(const Inputs& inputs);

  Built built_[2];
  int current_ = 0;  // the slot of Menu(); the other holds the menu built before it
};
