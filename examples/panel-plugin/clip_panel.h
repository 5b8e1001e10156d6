// ClipPanel: the plug-in's panel over the views of ferrule.xml. It keeps a ClipSettings, shows
// it in the controls (AddHandlers, Apply) and reads the controls back (Read). Its handler
// follows the format popup (the extension label); its commands ghost the fade group
// ("cmd_fade_enabled") and open the comment dialog ("cmd_comment"), whose answer sets the
// comment. Threads and locks as for every glass: the host's UI thread, the view lock taken
// here around every view access, no lock held around the dialog request.
#pragma once

#include <cstdint>

#include "clip_settings.h"
#include "loom/glass.h"

class ClipPanel : public eGlass {
 public:
  ClipPanel(ePurse& purse, const zRecord& settings);

  void AddHandlers() override;
  bool HandleCommand(const char* command) override;
  void WindowModalCustom_Response(int32_t requestId, const zRecord& result) override;

  // Shows `settings` in every control (silently: no handler runs). Takes the write lock.
  void Apply(const zRecord& settings);
  // The controls as a record, into `out`. Takes the read lock: any thread.
  void Read(zRecord& out);

 private:
  // The popup's handler: the extension label follows the chosen format.
  bool FormatChosen(zRecord* view, uint32_t event, const zRecord* changed);
  // The settings into the controls, and the fade group ghosted to match. Write lock held.
  void ShowSettings();
  void GhostFadeGroup();
  void ShowExtension(int32_t formatIndex);
  void RequestComment();

  ClipSettings settings_;
};
