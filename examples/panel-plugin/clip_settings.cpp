/*
 * Converts between the host's record and ClipSettings, with the two index functions reducing any
 * format name or popup index to a valid position in kClipFormats.
 */
#include "clip_settings.h"

#include <iterator>

#include "sill/change_mode.h"
#include "sill/zstring.h"
#include "sill/zxml.h"

ClipSettings ClipSettings::FromRecord(const zRecord& record) {
  const ClipSettings defaults;
  ClipSettings settings;
  zString text;
  settings.title = record.AsCString("title", defaults.title.c_str(), &text);
  // Going through the index leaves only known names in `format`: "mp3" gives 2 and stays, "ogg"
  // gives 0 and becomes "wav".
  settings.format = kClipFormats[FormatIndex(record.AsCString("format", "wav", &text))];
  settings.fade = record.AsBool("fade", defaults.fade);
  settings.fade_ms = record.AsInt32("fade_ms", defaults.fade_ms);
  settings.comment = record.AsCString("comment", "", &text);
  return settings;
}

void ClipSettings::ToRecord(zRecord& record) const {
  zXML::SetTag(record, "clip");
  record.SetCString("title", title.c_str(), kChangeSilent);
  record.SetCString("format", format.c_str(), kChangeSilent);
  record.SetBool("fade", fade, kChangeSilent);
  record.SetInt32("fade_ms", fade_ms, kChangeSilent);
  record.SetCString("comment", comment.c_str(), kChangeSilent);
}

int32_t FormatIndex(const std::string& format) {
  for (int32_t i = 0; i < int32_t(std::size(kClipFormats)); ++i) {
    // The match is exact and case-sensitive, so "FLAC" falls through to 0.
    if (format == kClipFormats[i]) return i;
  }
  return 0;
}

int32_t KnownFormatIndex(int32_t index) {
  // With three formats, 2 is kept, while -1 and 3 become 0.
  return index >= 0 && index < int32_t(std::size(kClipFormats)) ? index : 0;
}
