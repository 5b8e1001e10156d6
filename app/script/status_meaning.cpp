/*
 * Maps each status of the interface to a fixed text, with a default for any other number, and
 * StatusLine puts the number in front, so kExportOk reads as its number, then ": done".
 */
#include "script/status_meaning.h"

#include "sdk/export_gui.h"

namespace ferrule_host {

std::string StatusMeaning(long status) {
  switch (status) {
    case kExportOk:
      return "done";
    case kExportNoPanel:
      return "there is no panel: GetSettings and SetSettings need one that CreateGUI made";
    case kExportNoGUI:
      return "the panel could not be made: \"ferrule.xml\" is missing or was refused";
    default:
      return "a status the export-GUI interface does not define";
  }
}

std::string StatusLine(long status) {
  return std::to_string(status) + ": " + StatusMeaning(status);
}

}  // namespace ferrule_host
