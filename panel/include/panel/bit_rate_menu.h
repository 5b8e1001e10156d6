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

// The bit-rate menus a panel chose for its last two different inputs. The menus are the process's:
// one for each channel count, sample-rate row and checked item met (at most 2 x 9 x 22 of 21 items
// each), built on first use, never changed after and deleted with the module's statics; so a
// panel's first refresh and settings alternating between records build nothing when another
// panel met those inputs before. What it gives is what BuildBitRateMenu gives for the inputs.
// No lock of its own: the panel's write lock guards it; the shared menus are safe to build from
// any thread.
class KeptBitRateMenu {
 public:
  // Makes Menu() and Selection() those of BuildBitRateMenu for these inputs, looking the
  // menu up only when they differ from those of the last two calls with different inputs.
  void Choose(int32_t channels, int32_t sampleRate, uint32_t bitRate);
  // The chosen menu, shared and read only; an empty record before the first Choose.
  const zRecord& Menu() const;
  int32_t Selection() const { return chosen_[current_].selection; }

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

  struct Chosen {
    std::optional<Inputs> from;     // none: nothing chosen yet
    const zRecord* menu = nullptr;  // a shared menu, or null before the first Choose
    int32_t selection = 0;
  };

  Chosen chosen_[2];
  int current_ = 0;  // the slot of Menu(); the other holds the menu chosen before it
};
