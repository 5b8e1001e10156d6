// A settings record given where the script goes: the mistake that --settings is for.
#pragma once

#include <string>

namespace ferrule_host {

// True when the file at `path` (UTF-8) begins, past a byte order mark and white space, with
// "<?xml", "<movie" or an XML comment "<!--": no script line starts so, a settings record's
// text does. False when it
// is no regular file or cannot be read (it is never opened then: a named pipe would block).
bool LooksLikeSettingsFile(const std::string& path);

}  // namespace ferrule_host
