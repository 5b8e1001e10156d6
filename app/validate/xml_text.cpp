#include "validate/xml_text.h"

#include <cstdint>

namespace ferrule_host {

namespace {

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD
constexpr uint32_t kNoCharacter = 0xFFFFFFFF;

// The code point of the UTF-8 sequence at `text[*at]`, `*at` moved past it; kNoCharacter
// (and `*at` moved one byte) when the bytes there are no UTF-8 sequence: not the shortest
// form, past U+10FFFF, or a surrogate (which UTF-8 does not encode).
uint32_t NextCodePoint(const std::string& text, size_t* at) {
  const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(*at);
  size_t length = 0;
  uint32_t point = 0;
  uint32_t least = 0;
  if (lead < 0x80) {
    length = 1, point = lead;
  } else if (lead >= 0xC2 && lead < 0xE0) {
    length = 2, point = lead & 0x1F, least = 0x80;
  } else if (lead >= 0xE0 && lead < 0xF0) {
    length = 3, point = lead & 0x0F, least = 0x800;
  } else if (lead >= 0xF0 && lead < 0xF5) {
    length = 4, point = lead & 0x07, least = 0x10000;
  }
  if (length == 0 || *at + length > text.size()) {
    ++*at;
    return kNoCharacter;
  }
  for (size_t i = 1; i < length; ++i) {
    if ((byte(*at + i) & 0xC0) != 0x80) {
      ++*at;
      return kNoCharacter;
    }
    point = (point << 6) | (byte(*at + i) & 0x3F);
  }
  if (point < least || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF)) {
    ++*at;
    return kNoCharacter;
  }
  *at += length;
  return point;
}

// True for the characters XML 1.0 allows (its production Char).
bool IsXmlCharacter(uint32_t point) {
  return point == 0x9 || point == 0xA || point == 0xD || (point >= 0x20 && point <= 0xD7FF) ||
         (point >= 0xE000 && point <= 0xFFFD) || (point >= 0x10000 && point <= 0x10FFFF);
}

// How `point` is written in an attribute value, "" when it is written as it came.
const char* EscapeOf(uint32_t point) {
  switch (point) {
    case '&':
      return "&amp;";
    case '<':
      return "&lt;";
    case '>':
      return "&gt;";
    case '"':
      return "&quot;";
    case '\n':
      return "&#10;";
    case '\r':
      return "&#13;";
    case '\t':
      return "&#9;";
    default:
      return IsXmlCharacter(point) ? "" : kReplacement;
  }
}

}  // namespace

std::string XmlAttributeText(const std::string& text) {
  std::string escaped;
  for (size_t at = 0; at < text.size();) {
    const size_t start = at;
    const char* escape = EscapeOf(NextCodePoint(text, &at));
    if (*escape != '\0') {
      escaped += escape;
    } else {
      escaped.append(text, start, at - start);
    }
  }
  return escaped;
}

}  // namespace ferrule_host
