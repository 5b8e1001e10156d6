// The check zXML runs on a document's bytes before either reader: every character reference
// (&#N; or &#xH;) in text or in an attribute value must name a character of XML 1.0.
// pugixml turned &#0; into a NUL that cut the value short, and a surrogate or a number past
// U+10FFFF into bytes that are no UTF-8; XmlLite refuses these and the control characters
// already, and the check makes both platforms read alike. Comments, CDATA sections and processing
// instructions hold no references and are passed over; so is a reference pugixml keeps as plain
// text (no digits, a character that is not one, no ';'). A UTF-16 or UTF-32 document is not
// checked.
#pragma once

#include <cstddef>
#include <cstdint>

#include "xml_reader.h"

namespace sill_detail {

// zXML::kOk, or zXML::kMalformed and the first reference to NUL, to another control
// character than tab, LF and CR, to a surrogate (U+D800 to U+DFFF), to U+FFFE or U+FFFF, or
// past U+10FFFF, where and why, in `problem` (may be null).
int32_t CheckCharacterReferences(const char* data, size_t size, XmlProblem* problem);

}  // namespace sill_detail
