// The settings record of the clip plug-in: tag "clip", one variable a control.
//   title    string  the text field "title_field"
//   format   string  "wav", "flac" or "mp3": the popup "format_popup" (items in that order)
//   fade     bool    the check box "fade_enabled"; off ghosts the group "fade_group"
//   fade_ms  int32   the text field "fade_ms" inside that group
//   comment  string  set by the comment dialog (clip_dialog.xml)
// A record without a key shows that control's default (ClipSettings' members).
#pragma once

#include <cstdint>
#include <string>

#include "sill/zrecord.h"

struct ClipSettings {
  std::string title = "untitled";
  std::string format = "wav";
  bool fade = false;
  int32_t fade_ms = 500;
  std::string comment;

  static ClipSettings FromRecord(const zRecord& record);
  // Tags `record` "clip" and sets every key (its other variables and children are left alone).
  void ToRecord(zRecord& record) const;
};

// The formats in the order of the popup's items. FormatIndex gives 0 for an unknown format,
// KnownFormatIndex 0 for an index outside kClipFormats.
constexpr const char* kClipFormats[] = {"wav", "flac", "mp3"};
int32_t FormatIndex(const std::string& format);
int32_t KnownFormatIndex(int32_t index);
