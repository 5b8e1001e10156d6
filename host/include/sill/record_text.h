// The text form of a record: XML that zXML reads back.
//
// An element per record (a record without a tag is written `record`), its variables as
// attributes in their order, children nested and indented by two spaces, one element a line.
// Values: a string as it is (XML-escaped); an int32 as signed decimal, except that a value
// whose four bytes are all printable ASCII (0x20..0x7E) is written as its FourCC literal
// 'abcd'; a uint32 the same way in unsigned decimal; a bool true or false; a float as the
// shortest decimal that reads back to the same float, always with a '.' or an exponent
// (15.0, 29.97, 0.5, 1e+30, nan, inf).
//
// Writing a record and parsing the text back gives the same tag, keys, order, children and
// values; types come back as strings whose getters give the same values.
#pragma once

#include <cstddef>

#include "sill/sill_api.h"
#include "sill/zrecord.h"
#include "sill/zstring.h"

class SILL_API zRecordText {
 public:
  // The whole record, children included, ending in a newline.
  static zString Write(const zRecord& record);
  // One variable's value as the text form writes it (not escaped). index < VariableCount().
  static zString FormatValue(const zRecord& record, size_t index);
  // `text` with &, <, >, " and ' escaped for an XML attribute.
  static zString Escape(const char* text);
};
