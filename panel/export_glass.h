// QTExportGlass: the QuickTime export settings panel, a glass over the views built from
// "ferrule.xml".
//
// It keeps its own copy of the host's export settings record (the source of RefreshControls
// and the keeper of the packetizer keys) and its codec catalogue. Controls and record meet in
// two directions: RefreshControls shows the record in the controls; BuildSettings builds a new
// record from the controls.
//
// Locks: code that changes views holds the glass's write lock, code that reads them into a
// record the read lock. The settings record itself is replaced and written under the write
// lock and read under the read lock, so a host may call BuildSettings from another thread.
// Views are looked up by name at every use and never kept.
#pragma once

#include <cstdint>

#include "loom/glass.h"
#include "loom/purse.h"
#include "panel/codec_catalogue.h"
#include "sill/zrecord.h"

class QTExportGlass : public eGlass {
 public:
  // `settings` is copied; the host's record is not referred to again. Each mode is 1 or 2.
  QTExportGlass(ePurse& purse, const zRecord& settings, int32_t packetizerMode, int32_t aspectMode);
  // Only the host destroys a panel. Frees the catalogue, then the settings record.
  ~QTExportGlass() override;

  // --- set-up and tear-down ------------------------------------------------------------
  // Once the views are attached: drops the packetizer controls in packetizer mode 1, binds
  // the four view handlers, relabels "lock_aspect" in aspect mode 2, then RefreshControls.
  void AddHandlers() override;
  // Unbinds the four view handlers. Takes no lock.
  void RemoveHandlers() override;
  // Detaches, unlinks and destroys the named view; no-op when missing or when it is the
  // root view (the host's to destroy). Caller holds the write lock.
  void RemoveViewByName(const char* name);

  // --- commands and view handlers ------------------------------------------------------
  // True when the panel handled `command` (exact, case-sensitive match).
  bool HandleCommand(const char* command) override;
  // View handlers, bound by AddHandlers. `changed` holds the changed property, may be null.
  // Each takes the write lock and returns true.
  bool OnVideoCompressorChanged(zRecord* source, uint32_t event, const zRecord* changed);
  bool OnAudioCompressorChanged(zRecord* source, uint32_t event, const zRecord* changed);
  bool OnWidthChanged(zRecord* source, uint32_t event, const zRecord* changed);
  bool OnHeightChanged(zRecord* source, uint32_t event, const zRecord* changed);
  // While "lock_aspect" is on, sets `targetView`'s 'text' (silently) to value * factor,
  // truncated and saturated to int32, made even unless `keepOdd`. Takes the write lock.
  void ApplyAspectLock(int32_t value, double factor, const char* targetView, bool keepOdd);
  // Removes "qt_packetizer_4cc" from the stored track of `mediaType` ('vido' or 'audo').
  // Caller holds the write lock.
  void ClearPacketizer(uint32_t mediaType);

  // --- dependent-control rules: the caller holds the write lock --------------------------
  void ApplyVideoCompressorRules();
  void ApplyAudioCompressorRules();
  void UpdateTrackGhosting();
  void UpdateFieldGhosting();

  // --- settings to controls --------------------------------------------------------------
  // Replaces the settings record (under the write lock), then RefreshControls.
  void ApplySettings(const zRecord& settings);
  // Shows the settings record in every control. Takes the write lock.
  void RefreshControls();
  // Fill (when empty) and select the compressor popups. A null audio name does nothing.
  void SelectVideoCompressor(const char* name);
  void SelectAudioCompressor(const char* name);
  // Fills the frame-rate combo (when empty) and selects the row equal to `fps`, else row 0.
  void FillFrameRateMenu(float fps);
  // Gives the sample-rate popup its single item, 44100 Hz, and selects it.
  void FillSampleRateMenu();

  // --- controls to settings: BuildSettings takes the read lock, the rest rely on it ------
  // Fills `movie` (not emptied first): tag "movie", "format" "QuickTime", then a video and an
  // audio track appended after any children it holds. Never fails.
  void BuildSettings(zRecord& movie);
  void BuildVideoTrack(zRecord& track);
  void BuildAudioTrack(zRecord& track);
  // True only when "video_enabled" ('vido') or "audio_enabled" (else) exists with 'valu' 1.
  bool IsTrackEnabled(uint32_t mediaType);
  int32_t ReadChannels();    // 2, 1, or 2 when neither button is on
  int32_t ReadSampleRate();  // Hz; 0 when nothing is selected
  float ReadFrameRate();     // 0.0 when nothing is selected
  void StoreCompressor(const char* popupName, zRecord& target);
  void StoreFrameSize(zRecord& track);
  void StoreQuality(zRecord& track);
  void StoreKeyFrames(zRecord& track);
  void StoreDataRateLimit(zRecord& track);
  void StoreProfile(zRecord& track);
  void StoreBitsPerSample(zRecord& track);

  // --- AAC bit-rate popup ----------------------------------------------------------------
  // Rebuilds "config_mp4_bit_rate" for the selected sample rate and channel count and
  // selects `bitRate` (0 stands for 128). Takes the write lock (re-entrant).
  void FillBitRateMenu(uint32_t bitRate);
  // The selected rate in kbit/s: 128 without view, interface or selection; 0 for an item
  // without 'mtbr'.
  uint32_t ReadBitRate();

  // --- export settings record ------------------------------------------------------------
  // The last direct child of the settings record whose 'type' is 'vido' (resp. 'audo'), or
  // null; each out-pointer may be null. Caller holds a lock when another thread may write.
  void FindTracks(zRecord** videoOut, zRecord** audioOut);
  // Copies "qt_packetizer_4cc" and "qt_max_packet_size", each only when `from` holds it.
  static void CopyPacketizerKeys(const zRecord& from, zRecord& to);

  // --- packetizer dialog -----------------------------------------------------------------
  // Opens the modal packetizer dialog for a copy of `track`. Takes no lock: never call it
  // while holding one.
  void OpenPacketizerDialog(const zRecord& track, uint32_t mediaCode, int32_t defaultPacketSize);
  // Copies the dialog's packetizer keys into the stored track ('pakV' video, 'pakA' audio)
  // under the write lock.
  void WindowModalCustom_Response(int32_t requestId, const zRecord& result) override;

  // --- state -----------------------------------------------------------------------------
  int32_t PacketizerMode() const { return packetizer_mode_; }
  int32_t AspectMode() const { return aspect_mode_; }
  const zRecord& Settings() const { return settings_; }
  const CodecCatalogue& Catalogue() const { return catalogue_; }

 private:
  int32_t packetizer_mode_;
  int32_t aspect_mode_;
  zRecord settings_;
  CodecCatalogue catalogue_;
};
