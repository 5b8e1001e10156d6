// The AAC bit-rate tables and the menu built from them.
#pragma once

#include <cstdint>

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
