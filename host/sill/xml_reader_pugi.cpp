// The reader on pugixml: parses into pugixml's tree, then reports it element by element
// through pugixml's own traversal (no recursion, and no call into its library to step
// from node to node).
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
// walks the list once: each step along it is a call into the parser's library. The list
// ends at the null attribute, whose name is "" (a parsed attribute's never is), so that
// the name's call also tells the end.
constexpr size_t kGathered = 32;
struct GatheredAttribute {
  const char* name;  // both in the document's memory
  const char* value;
};

int32_t ReportElement(pugi::xml_node element, XmlEvents& events) {
  GatheredAttribute gathered[kGathered];
  size_t count = 0;
  pugi::xml_attribute last;  // the last one gathered, where reporting goes on from
  for (pugi::xml_attribute a = element.first_attribute();; a = a.next_attribute(), ++count) {
    const char* name = a.name();
    if (*name == '\0') break;
    if (count < kGathered) {
      gathered[count] = {name, a.value()};
      last = a;
    }
  }
  int32_t status = events.StartElement(element.name(), count);
  const size_t held = count < kGathered ? count : kGathered;
  for (size_t i = 0; i < held && status == zXML::kOk; ++i) {
    status = events.Attribute(gathered[i].name, gathered[i].value);
  }
  if (count <= kGathered) return status;
  for (pugi::xml_attribute a = last.next_attribute(); a && status == zXML::kOk;
       a = a.next_attribute()) {
    status = events.Attribute(a.name(), a.value());
  }
  return status;
}

// Reports the elements that the parser's own traversal visits (in document order, with
// their depth), skipping other nodes, and ends each element's subtree when the walk comes
// to a node no deeper than the element.
class ElementReporter final : public pugi::xml_tree_walker {
 public:
  explicit ElementReporter(XmlEvents& events) : events_(events) {}

  bool for_each(pugi::xml_node& node) override {
    if (node.type() != pugi::node_element) return true;
    const int at = depth();
    if (!EndDeeperThan(at)) return false;
    failed_ = node;
    status_ = ReportElement(node, events_);
    open_ = at + 1;
    return status_ == zXML::kOk;
  }

  // After the traversal: ends the elements still open; the status that stopped the walk.
  int32_t Finish() {
    EndDeeperThan(0);
    return status_;
  }
  // The element whose event stopped the walk.
  pugi::xml_node Failed() const { return failed_; }

 private:
  bool EndDeeperThan(int at) {
    for (; open_ > at && status_ == zXML::kOk; --open_) status_ = events_.EndElement();
    return status_ == zXML::kOk;
  }

  XmlEvents& events_;
  int open_ = 0;  // elements started and not yet ended: the depth below the last one
  int32_t status_ = zXML::kOk;
  pugi::xml_node failed_;
};

// Pre-order over the elements below `document`, with an end event after each subtree.
// `failed` is the element whose event stopped the walk.
int32_t ReportTree(const pugi::xml_document& document, XmlEvents& events, pugi::xml_node* failed) {
  ElementReporter reporter(events);
  pugi::xml_node root = document;
  root.traverse(reporter);
  const int32_t status = reporter.Finish();
  *failed = reporter.Failed();
  return status;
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
