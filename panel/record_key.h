// KeyOf<FourCC("valu")>(), KeyOf<kQualityKey>(): a record key made once and passed by value
// from then on. Making a key at each use is a call into the record library, and a refresh or a
// harvest reads and writes a few dozen keys.
#pragma once

#include <cstdint>

#include "sill/zrecord.h"

// The keys of the settings record and of menu items that are names, not FourCCs.
inline constexpr char kQualityKey[] = "qt_quality";
inline constexpr char kKeyFramesOnKey[] = "qt_kfe_enabled";
inline constexpr char kKeyFrameIntervalKey[] = "qt_kfe";
inline constexpr char kDataRateLimitOnKey[] = "qt_ldr_enabled";
inline constexpr char kDataRateLimitKey[] = "qt_limitdr";
inline constexpr char kHardLimitKey[] = "qt_hard_limit";
inline constexpr char kLockAspectKey[] = "qt_lock_ar";
inline constexpr char kPacketizerKey[] = "qt_packetizer_4cc";
inline constexpr char kMaxPacketSizeKey[] = "qt_max_packet_size";
inline constexpr char kFrameRateItemKey[] = "fps";
inline constexpr char kSampleRateItemKey[] = "rate";

// Function-local statics: each made once, safely from any thread, and never changed after.
template <uint32_t kCode>
const zKey& KeyOf() {
  static const zKey key(kCode);
  return key;
}

template <const char* kName>
const zKey& KeyOf() {
  static const zKey key(kName);
  return key;
}
