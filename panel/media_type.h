// Media types: the 'type' of a track record and the first field of a codec entry.
#pragma once

#include <cstdint>

#include "sill/fourcc.h"

constexpr uint32_t kVideoMedia = FourCC("vido");
constexpr uint32_t kAudioMedia = FourCC("audo");
