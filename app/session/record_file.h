// Records read from files in the text form (zXML).
#pragma once

#include <string>

#include "sill/zrecord.h"

namespace ferrule_host {

// Reads the file at `path` into `record`. False and a reason naming `shownPath` in `error`
// when it cannot be read or is not a record ("\"a.xml\" is not a well-formed record: line 2,
// column 5: REASON", in the XML reader's words; "\"a.xml\" cannot be read: REASON" in the
// system's words when it is there but cannot be opened); `record` is then empty.
bool ReadRecordFile(const std::string& path, const std::string& shownPath, zRecord& record,
                    std::string* error);
// The same for a record's text in memory; the reason in `error` begins "the text".
bool ReadRecordText(const std::string& text, zRecord& record, std::string* error);

}  // namespace ferrule_host
