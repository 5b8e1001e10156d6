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
// The text is always well-formed XML, whatever the record holds. A tag or key that is not an
// XML name is written with each character that may not stand where it is as _xHHHH_ (its
// code point in hex; a byte of no well-formed UTF-8 sequence as _xDCHH_), a '_' that starts
// something of that shape as _x005F_, and an empty key as _x_. In a value, a character that
// XML cannot carry (a control character other than tab and line breaks, U+FFFE, U+FFFF, a
// byte of no well-formed UTF-8 sequence) is written as U+FFFD.
//
// Writing a record and parsing the text back gives the same tag, keys, order, children and
// values, for tags and keys that are XML names and values that XML can carry. Types come back as
// strings; the getter of a variable's own type gives the same value from the string, and so does
// every other getter, except that a bool read back with AsInt32/AsUInt32 and a FourCC literal read
// back with AsFloat give the default (a string converts only as the table in zrecord.h says).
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
  // `text` escaped for an XML attribute in double quotes: &, <, > and " as entities, tab
  // and line breaks as character references so that a reader keeps them, and what XML
  // cannot carry as U+FFFD. A ' stays as it is, so FourCC literals read as they are written.
  static zString Escape(const char* text);
  // True when `text` is an XML name (XML 1.0, fifth edition), so that the text form writes
  // it as it is; false for null and "".
  static bool IsName(const char* text);
};
