// QTExportGlass: the QuickTime export settings panel, a glass over the views built from
// "ferrule.xml".
//
// It keeps its own copy of the host's export settings record (the source of RefreshControls
// and the keeper of the packetizer keys) and its codec catalogue. Controls and record meet in
// two directions: RefreshControls shows the record in the controls; BuildSettings builds a new
// record from the controls (the control readers are in control_readers.h).
//
// Locks: code that changes views holds the glass's write lock, code that reads them into a
// record the read lock. The settings record itself is replaced and written under the write
// lock and read under the read lock, so a host may call BuildSettings from another thread.
// Views are looked up by name at every use and never kept; a missing view is skipped.
#pragma once

#include <cstdint>

#include "loom/glass.h"
#include "loom/purse.h"
#include "panel/bit_rate_menu.h"
#include "panel/codec_catalogue.h"
#include "sill/zrecord.h"

class QTExportGlass : public eGlass {
 public:
  // `settings` is copied; the host's record is not referred to again. Each mode is 1 or 2.
  // [main-thread] The host owns the panel; the purse must outlive it.
  QTExportGlass(ePurse& purse, const zRecord& settings, int32_t packetizerMode, int32_t aspectMode);

  // --- eGlass overrides, in slot order ---------------------------------------------------
  // Slot 1. Only the host destroys a panel, after RemoveHandlers and DetachViews. Frees the
  // catalogue, then the settings record.
  ~QTExportGlass() override;
  // Slot 2. Once the views are attached: drops the packetizer controls in packetizer mode 1,
  // binds the four view handlers, relabels "lock_aspect" in aspect mode 2, then
  // RefreshControls. Takes the write lock for each step; call it holding no lock.
  void AddHandlers() override;
  // Slot 3. Unbinds the four view handlers. Takes no view lock.
  void RemoveHandlers() override;
  // Slot 4. True when the panel handled `command` (exact, case-sensitive); null: false.
  // Takes the locks each command needs; call it holding no lock (a packetizer command opens
  // a modal dialog, whose answer takes the write lock).
  bool HandleCommand(const char* command) override;
  // Slot 5. Copies the dialog's packetizer keys from `result` (borrowed) into the stored track
  // ('pakV' video, 'pakA' audio). Takes the write lock. Another id, or no such track: nothing.
  void WindowModalCustom_Response(int32_t requestId, const zRecord& result) override;

  // --- view handlers, bound by AddHandlers -----------------------------------------------
  // `changed` (borrowed, may be null) holds the changed property. Each takes the write lock
  // and returns true.
  // The compressor popups: their rules again, and the track's "qt_packetizer_4cc" removed.
  bool OnVideoCompressorChanged(zRecord* source, uint32_t event, const zRecord* changed);
  bool OnAudioCompressorChanged(zRecord* source, uint32_t event, const zRecord* changed);
  // The size fields: the typed size through ApplyAspectLock; null `changed` does nothing.
  bool OnWidthChanged(zRecord* source, uint32_t event, const zRecord* changed);
  bool OnHeightChanged(zRecord* source, uint32_t event, const zRecord* changed);
  // While "lock_aspect" is on, sets `targetView`'s 'text' (silently) to value * factor,
  // truncated and saturated to int32, made even unless `keepOdd`. Takes the write lock.
  // Nothing when "lock_aspect" is missing or off, or the target is null or missing.
  void ApplyAspectLock(int32_t value, double factor, const char* targetView, bool keepOdd);
  // Detaches, unlinks and destroys the named view. Caller holds the write lock. Missing, or
  // the root view (the host's to destroy): nothing.
  void RemoveViewByName(const char* name);

  // --- settings to controls --------------------------------------------------------------
  // Copies `settings` (borrowed) over the settings record under the write lock, then
  // RefreshControls. Call it holding no lock or the write lock.
  void ApplySettings(const zRecord& settings);
  // Shows the settings record in every control: a missing key or track shows its default,
  // except that without a video track the key-frame and data-rate controls stay as they are.
  // Takes the write lock (re-entrant).
  void RefreshControls();
  // Caller holds the write lock. Fills the compressor popup (when it has no items) from the
  // catalogue and selects the entry named `name` silently (no match: the first; for audio the
  // last 'mp4a' entry). No popup: nothing; a null audio name does nothing.
  void SelectVideoCompressor(const char* name);
  void SelectAudioCompressor(const char* name);
  // Caller holds the write lock. Fills "video_fps_combo" (when empty) and selects the row
  // equal to `fps`, else row 0. No combo: nothing.
  void FillFrameRateMenu(float fps);
  // Caller holds the write lock. Gives "audio_rate_popup" its single item, 44100 Hz, and
  // selects it. No popup: nothing.
  void FillSampleRateMenu();
  // Takes the write lock (re-entrant): call it holding the write lock or no lock. Gives
  // "config_mp4_bit_rate" the rates for the channel count and sample rate the controls show
  // and selects `bitRate` (0 stands for 128; a rate not listed selects past the end), handing
  // the popup one of the process's shared menus (KeptBitRateMenu). No popup: nothing.
  void FillBitRateMenu(uint32_t bitRate);

  // --- controls to settings --------------------------------------------------------------
  // Fills `movie` (not emptied first): tag "movie", "format" "QuickTime", then a video and an
  // audio track appended after any children it holds; the caller owns `movie` and what it
  // holds. Takes the read lock. Never fails: a missing control leaves its key out or writes
  // its fixed value.
  void BuildSettings(zRecord& movie);

  // --- export settings record ------------------------------------------------------------
  // The last direct child of the settings record whose 'type' is 'vido' (resp. 'audo'), or
  // null; each out-pointer may be null. The tracks stay the panel's; they live until the
  // record is next replaced. Caller holds a lock when another thread may write.
  void FindTracks(zRecord** videoOut, zRecord** audioOut);
  // Copies "qt_packetizer_4cc" and "qt_max_packet_size", each only when `from` holds it.
  // Touches its arguments only: no lock.
  static void CopyPacketizerKeys(const zRecord& from, zRecord& to);

  // --- packetizer dialog -----------------------------------------------------------------
  // Loads "ferrule_packetizer.xml" from the plug-in folder and hands the host a modal
  // dialog over a copy of `track` (its "qt_max_packet_size" 0 or missing shown as
  // `defaultPacketSize`); the host owns the dialog. No folder or description: nothing. Takes
  // no lock: never call it while holding one.
  void OpenPacketizerDialog(const zRecord& track, uint32_t mediaCode, int32_t defaultPacketSize);

  // --- state (no lock: fixed at construction, or read under the caller's lock) -----------
  int32_t PacketizerMode() const { return packetizer_mode_; }
  int32_t AspectMode() const { return aspect_mode_; }
  // The settings record; caller holds a lock when another thread may write it.
  const zRecord& Settings() const { return settings_; }
  const CodecCatalogue& Catalogue() const { return catalogue_; }

 private:
  // Removes "qt_packetizer_4cc" from the stored track of `mediaType` ('vido' or 'audo').
  // Caller holds the write lock.
  void ClearPacketizer(uint32_t mediaType);

  int32_t packetizer_mode_;
  int32_t aspect_mode_;
  zRecord settings_;
  CodecCatalogue catalogue_;
  KeptBitRateMenu bit_rate_menu_;  // written under the write lock, read under either
};
