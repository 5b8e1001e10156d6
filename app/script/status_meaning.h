// What the statuses of the export-GUI interface mean (sdk/export_gui.h), in words for the
// people who read the host's messages: CreateGUI's, GetSettings' and SetSettings'.
#pragma once

#include <string>

namespace ferrule_host {

// What `status` means ("the panel could not be made: ..."); a status the interface does not
// define says so.
std::string StatusMeaning(long status);
// "STATUS: MEANING", as the host reports a non-zero status.
std::string StatusLine(long status);

}  // namespace ferrule_host
