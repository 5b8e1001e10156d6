// zXML: XML files to records.
//
// Mapping: each element becomes a record whose tag is the element name; its attributes become
// string variables in document order (attribute name = key, so an attribute "rmOS" is the
// variable FourCC("rmOS")); child elements become child records in document order. Text,
// comments and processing instructions are ignored. No DTD is processed and no external
// entity or network resource is ever read: a document with a DTD is refused.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sill/sill_api.h"
#include "sill/zrecord.h"

// The functions are exported one by one, not the class: the constants then stay ordinary
// inline constants in every module, usable by reference on Windows too.
class zXML {
 public:
  // Deepest element nesting accepted (the document element is level 1).
  static constexpr int32_t kMaxDepth = 256;
  // Largest input accepted, in bytes.
  static constexpr size_t kMaxBytes = 16u * 1024u * 1024u;
  // Most attributes accepted on one element, elements in one document and attributes in one
  // document: far above any real record or GUI description (some 70 elements, none with
  // more than 20 attributes), they bound the memory that a file within kMaxBytes takes.
  static constexpr size_t kMaxAttributes = 200000;
  static constexpr size_t kMaxElements = 500000;
  static constexpr size_t kMaxDocumentAttributes = 1000000;

  // Status values of the parsers.
  static constexpr int32_t kOk = 0;
  static constexpr int32_t kCannotRead = -1;         // missing or unreadable file
  static constexpr int32_t kMalformed = -2;          // not well-formed XML, or a DTD
  static constexpr int32_t kTooDeep = -3;            // deeper than kMaxDepth
  static constexpr int32_t kTooLarge = -4;           // larger than kMaxBytes
  static constexpr int32_t kTooManyAttributes = -5;  // an element with more than kMaxAttributes
  static constexpr int32_t kTooManyElements = -6;    // more than kMaxElements elements
  static constexpr int32_t kTooManyDocumentAttributes = -7;  // more than kMaxDocumentAttributes

  // Where and why a document was refused as kMalformed: the 1-based line and column (in
  // bytes natively, in characters with XmlLite) of the reader's error, or of the element
  // or node refused, 0 when not known; and the reason, the reader's own words for its
  // errors ("" when none is known).
  struct Error {
    int32_t line = 0;
    int32_t column = 0;
    char reason[160] = {};
  };

  // Reads the XML file at `path` into `record` (emptied first; its tag, variables and
  // children become the document element's). `flags` is always 1. Returns kOk, or another
  // status with `record` left empty (no tag, no variables, no children). A UTF-8 document
  // holding a NUL byte anywhere, even after the document element, is kMalformed.
  SILL_API static int32_t ParseFile(int32_t flags, zRecord& record, const char* path);
  // The same, and on kMalformed where and why in `error` (may be null; reset first).
  SILL_API static int32_t ParseFile(int32_t flags, zRecord& record, const char* path, Error* error);
  // The same for `size` bytes of XML text in memory.
  SILL_API static int32_t ParseText(const char* data, size_t size, zRecord& record);
  SILL_API static int32_t ParseText(const char* data, size_t size, zRecord& record, Error* error);

  SILL_API static void SetTag(zRecord& record, const char* tag);
};
