#include "sill/record_text.h"

#include <cstdio>
#include <string>

namespace {

void AppendEscaped(std::string& out, const char* text) {
  for (const char* c = text; *c != '\0'; ++c) {
    switch (*c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        if (static_cast<unsigned char>(*c) < 0x20) {
          // A reader turns a raw tab or line break in an attribute into a space.
          char reference[8];
          std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(*c));
          out += reference;
        } else {
          out += *c;
        }
    }
  }
}

const char* ElementName(const zRecord& record) {
  return record.Tag()[0] != '\0' ? record.Tag() : "record";
}

// One start tag, the line it stands on; an element without children closes itself.
void AppendStartTag(std::string& out, const zRecord& record, size_t depth) {
  out.append(2 * depth, ' ');
  out += '<';
  out += ElementName(record);
  for (size_t i = 0; i < record.VariableCount(); ++i) {
    out += ' ';
    out += record.VariableName(i);
    out += "=\"";
    AppendEscaped(out, zRecordText::FormatValue(record, i).CString());
    out += '"';
  }
  out += record.FirstChild() != nullptr ? ">\n" : "/>\n";
}

void AppendEndTag(std::string& out, const zRecord& record, size_t depth) {
  out.append(2 * depth, ' ');
  out += "</";
  out += ElementName(record);
  out += ">\n";
}

}  // namespace

zString zRecordText::Write(const zRecord& record) {
  std::string out;
  // Pre-order over the links, closing each element whose subtree is done.
  const zRecord* node = &record;
  size_t depth = 0;
  while (true) {
    AppendStartTag(out, *node, depth);
    if (node->FirstChild() != nullptr) {
      node = node->FirstChild();
      ++depth;
      continue;
    }
    while (node != &record && node->NextSibling() == nullptr) {
      node = node->ParentRecord();
      --depth;
      AppendEndTag(out, *node, depth);
    }
    if (node == &record) break;
    node = node->NextSibling();
  }
  return zString(out.c_str());
}

zString zRecordText::FormatValue(const zRecord& record, size_t index) {
  zString text;
  record.AsCString(record.VariableName(index), "", &text);
  return text;
}

zString zRecordText::Escape(const char* text) {
  std::string out;
  if (text != nullptr) AppendEscaped(out, text);
  return zString(out.c_str());
}
