// The XML reader behind zXML: one per platform (pugixml, XmlLite), reporting elements and
// their attributes in document order to an XmlEvents. Both read from memory, never process
// a DTD or resolve an entity beyond the predefined ones, and refuse a document with a DTD.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sill_detail {

class XmlEvents {
 public:
  // Each returns zXML::kOk to go on, or the status that stops the reading.
  // `attributes`: how many Attribute events follow for this element.
  virtual int32_t StartElement(const char* name, size_t attributes) = 0;
  virtual int32_t Attribute(const char* name, const char* value) = 0;  // of the last start
  virtual int32_t EndElement() = 0;

 protected:
  ~XmlEvents() = default;
};

// Where and why a reading stopped: the position (1-based line and column, 0 when unknown) of
// the reader's error or of the node whose event failed, and the reader's own reason for
// its errors ("" when an event stopped it).
struct XmlProblem {
  size_t line = 0;
  size_t column = 0;
  std::string reason;
};

// problem's line and column become those of byte `offset` of `data` (columns in bytes);
// nothing for a null problem or a negative offset.
void SetPosition(const char* data, size_t size, ptrdiff_t offset, XmlProblem* problem);

// Reads `size` bytes of XML. Returns zXML::kOk, the first status an event returned, or
// zXML::kMalformed when the text is not well-formed or has a DTD; `problem` (may be null)
// then says where and why.
int32_t ReadXml(const char* data, size_t size, XmlEvents& events, XmlProblem* problem);
// The same for text the reader may change while it reads (pugixml parses it in place), with
// one byte of room after its `size` bytes for a terminator.
int32_t ReadXmlInPlace(char* text, size_t size, XmlEvents& events);

}  // namespace sill_detail
