// The reader on pugixml: parses into pugixml's tree, then reports it element by element,
// walking the tree's links instead of recursing.
#include <new>
#include <pugixml.hpp>
#include <string>

#include "sill/zxml.h"
#include "xml_reader.h"

namespace sill_detail {
namespace {

// The standard entities and character references only. A DOCTYPE is kept as a node, and so
// is text beside the document element (fragment mode), so that both can be refused; the
// single document element is checked by the caller.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_doctype | pugi::parse_fragment;

// Well-formed XML without a DTD has neither a DOCTYPE nor text beside its document element:
// the first such node, or an empty node.
pugi::xml_node DoctypeOrStrayText(const pugi::xml_document& document) {
  for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
    const pugi::xml_node_type type = node.type();
    if (type == pugi::node_doctype || type == pugi::node_pcdata || type == pugi::node_cdata) {
      return node;
    }
  }
  return pugi::xml_node();
}

void SetReason(const char* reason, XmlProblem* problem) {
  if (problem != nullptr) problem->reason = reason;
}

// An element's first attributes, gathered while they are counted, so that reporting them
// walks the list once: each step along it is a call into the parser's library.
constexpr size_t kGathered = 32;
union GatheredAttribute {
  GatheredAttribute() {}  // filled in as the list is walked
  pugi::xml_attribute attribute;
};

int32_t ReportElement(pugi::xml_node element, XmlEvents& events) {
  GatheredAttribute gathered[kGathered];
  size_t count = 0;
  for (pugi::xml_attribute a = element.first_attribute(); a; a = a.next_attribute(), ++count) {
    if (count < kGathered) new (&gathered[count].attribute) pugi::xml_attribute(a);
  }
  int32_t status = events.StartElement(element.name(), count);
  const size_t held = count < kGathered ? count : kGathered;
  for (size_t i = 0; i < held && status == zXML::kOk; ++i) {
    status = events.Attribute(gathered[i].attribute.name(), gathered[i].attribute.value());
  }
  if (count <= kGathered) return status;
  for (pugi::xml_attribute a = gathered[kGathered - 1].attribute.next_attribute();
       a && status == zXML::kOk; a = a.next_attribute()) {
    status = events.Attribute(a.name(), a.value());
  }
  return status;
}

pugi::xml_node NextElement(pugi::xml_node node) {
  do {
    node = node.next_sibling();
  } while (node && node.type() != pugi::node_element);
  return node;
}

pugi::xml_node FirstElement(pugi::xml_node parent) {
  pugi::xml_node node = parent.first_child();
  return node && node.type() != pugi::node_element ? NextElement(node) : node;
}

// Pre-order over the elements below `document`, with an end event after each subtree.
// `failed` is the element whose event stopped the walk.
int32_t ReportTree(const pugi::xml_document& document, XmlEvents& events, pugi::xml_node* failed) {
  pugi::xml_node node = FirstElement(document);
  while (node) {
    *failed = node;
    int32_t status = ReportElement(node, events);
    if (status != zXML::kOk) return status;
    if (pugi::xml_node child = FirstElement(node)) {
      node = child;
      continue;
    }
    // Up to the nearest ancestor with a next element, ending each subtree on the way.
    pugi::xml_node next = NextElement(node);
    while (!next) {
      if ((status = events.EndElement()) != zXML::kOk) return status;
      node = node.parent();
      if (node == document) return zXML::kOk;
      next = NextElement(node);
    }
    if ((status = events.EndElement()) != zXML::kOk) return status;
    node = next;
  }
  return zXML::kOk;
}

// What load_buffer or load_buffer_inplace made of `data`: kMalformed for a parse error, a
// DTD or stray text, else the elements reported. `problem` (may be null) as ReadXml's.
int32_t CheckAndReport(const pugi::xml_document& document, const pugi::xml_parse_result& parsed,
                       const char* data, size_t size, XmlEvents& events, XmlProblem* problem) {
  if (!parsed) {
    SetPosition(data, size, parsed.offset, problem);
    SetReason(parsed.description(), problem);
    return zXML::kMalformed;
  }
  if (const pugi::xml_node stray = DoctypeOrStrayText(document)) {
    SetPosition(data, size, stray.offset_debug(), problem);
    SetReason(stray.type() == pugi::node_doctype ? "a document type declaration (DTD)"
                                                 : "text outside the document element",
              problem);
    return zXML::kMalformed;
  }
  pugi::xml_node failed;
  const int32_t status = ReportTree(document, events, &failed);
  if (status != zXML::kOk) SetPosition(data, size, failed.offset_debug(), problem);
  return status;
}

}  // namespace

int32_t ReadXml(const char* data, size_t size, XmlEvents& events, XmlProblem* problem) {
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer(data, size, kParseOptions);
  return CheckAndReport(document, parsed, data, size, events, problem);
}

int32_t ReadXmlInPlace(char* text, size_t size, XmlEvents& events) {
  // Parsing in place, pugixml takes the buffer's last byte for the terminator it needs, so
  // a stray last byte after the document element would go unseen: give it a terminator of
  // its own, as load_buffer's copy has, so both ways read the same bytes alike.
  text[size] = '\0';
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_buffer_inplace(text, size + 1, kParseOptions);
  // The parse has changed the text: no problem to place in it.
  return CheckAndReport(document, parsed, text, size + 1, events, nullptr);
}

}  // namespace sill_detail
