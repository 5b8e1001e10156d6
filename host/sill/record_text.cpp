#include "sill/record_text.h"

#include <cctype>
#include <cstdio>
#include <string>

namespace {

// The code point of the UTF-8 sequence at text[*i], which moves *i past it; -1 (moving
// one byte) for a byte that starts no well-formed sequence: a stray continuation byte, an
// overlong form, a surrogate, past U+10FFFF or cut short.
long NextCodePoint(const char* text, size_t* i) {
  const auto lead = static_cast<unsigned char>(text[*i]);
  ++*i;
  if (lead < 0x80) return lead;
  const size_t length = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  if (length == 0 || lead > 0xF4) return -1;
  long code = lead & (0x3F >> length);
  for (size_t k = 0; k < length; ++k) {
    const auto next = static_cast<unsigned char>(text[*i + k]);
    if ((next & 0xC0) != 0x80) return -1;
    code = (code << 6) | (next & 0x3F);
  }
  constexpr long kSmallest[] = {0, 0x80, 0x800, 0x10000};
  if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
    return -1;
  }
  *i += length;
  return code;
}

// A character that XML 1.0 lets a document hold.
bool IsXmlChar(long code) {
  return code == 0x9 || code == 0xA || code == 0xD || (code >= 0x20 && code <= 0xD7FF) ||
         (code >= 0xE000 && code <= 0xFFFD) || code >= 0x10000;
}

bool IsNameStartChar(long c) {
  return c == ':' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
         (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
         (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) ||
         (c >= 0x200C && c <= 0x200D) || (c >= 0x2070 && c <= 0x218F) ||
         (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
         (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) ||
         (c >= 0x10000 && c <= 0xEFFFF);
}

bool IsNameChar(long c) {
  return IsNameStartChar(c) || c == '-' || c == '.' || (c >= '0' && c <= '9') || c == 0xB7 ||
         (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

void AppendUtf8(std::string& out, long code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

void AppendReference(std::string& out, const char* format, unsigned long value) {
  // Room for the 16 hex digits of any unsigned long and the reference's delimiters.
  char text[24];
  std::snprintf(text, sizeof text, format, value);
  out += text;
}

constexpr long kReplacement = 0xFFFD;

void AppendEscaped(std::string& out, const char* text) {
  for (size_t i = 0; text[i] != '\0';) {
    const size_t start = i;
    const long code = NextCodePoint(text, &i);
    switch (code) {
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
      case '\t':
      case '\n':
      case '\r':
        // A reader turns a raw tab or line break in an attribute into a space.
        AppendReference(out, "&#x%lX;", static_cast<unsigned long>(code));
        break;
      default:
        if (IsXmlChar(code)) {
          out.append(text + start, i - start);
        } else {
          AppendUtf8(out, kReplacement);  // XML has no way to carry it
        }
    }
  }
}

// "_x" and hex digits up to a '_': the shape of an escape in a written name.
bool StartsLikeNameEscape(const char* text) {
  if (text[0] != '_' || text[1] != 'x') return false;
  const char* c = text + 2;
  while (std::isxdigit(static_cast<unsigned char>(*c))) ++c;
  return *c == '_';
}

// `name` as an XML name: a character that may not stand where it is, and a '_' that starts
// something shaped like an escape, become _xHHHH_ (the code point in hex; a byte of no
// well-formed UTF-8 sequence becomes _xDCHH_, which no character has); "" becomes "_x_".
// Names that are XML names and hold no such '_' stay as they are.
void AppendName(std::string& out, const char* name) {
  if (name[0] == '\0') {
    out += "_x_";
    return;
  }
  for (size_t i = 0; name[i] != '\0';) {
    const size_t start = i;
    const long code = NextCodePoint(name, &i);
    const bool fits = start == 0 ? IsNameStartChar(code) : IsNameChar(code);
    if (fits && !StartsLikeNameEscape(name + start)) {
      out.append(name + start, i - start);
    } else {
      const unsigned long shown = code >= 0 ? static_cast<unsigned long>(code)
                                            : 0xDC00ul | static_cast<unsigned char>(name[start]);
      AppendReference(out, "_x%04lX_", shown);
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
  AppendName(out, ElementName(record));
  for (size_t i = 0; i < record.VariableCount(); ++i) {
    out += ' ';
    AppendName(out, record.VariableName(i));
    out += "=\"";
    AppendEscaped(out, zRecordText::FormatValue(record, i).CString());
    out += '"';
  }
  out += record.FirstChild() != nullptr ? ">\n" : "/>\n";
}

void AppendEndTag(std::string& out, const zRecord& record, size_t depth) {
  out.append(2 * depth, ' ');
  out += "</";
  AppendName(out, ElementName(record));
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

bool zRecordText::IsName(const char* text) {
  if (text == nullptr || text[0] == '\0') return false;
  for (size_t i = 0; text[i] != '\0';) {
    const bool first = i == 0;
    const long code = NextCodePoint(text, &i);
    if (first ? !IsNameStartChar(code) : !IsNameChar(code)) return false;
  }
  return true;
}
