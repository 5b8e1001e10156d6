#include "panel/export_glass.h"

#include "media_type.h"
#include "sill/fourcc.h"

QTExportGlass::QTExportGlass(ePurse& purse, const zRecord& settings, int32_t packetizerMode,
                             int32_t aspectMode)
    : eGlass(purse),
      packetizer_mode_(packetizerMode),
      aspect_mode_(aspectMode),
      settings_(settings) {
  catalogue_.Append(new CodecEntry{kVideoMedia, zString("H.264"), FourCC("avc1")});
  catalogue_.Append(
      new CodecEntry{kAudioMedia, zString("MPEG 4 Low Complexity AAC"), FourCC("mp4a")});
}

QTExportGlass::~QTExportGlass() {
  catalogue_.Clear();
}
