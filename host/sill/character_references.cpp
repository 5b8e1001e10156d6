#include "character_references.h"

#include <algorithm>
#include <string_view>

#include "sill/zxml.h"

namespace sill_detail {
namespace {

// Any code point from here on is past the last; larger numbers are held at it.
constexpr unsigned long kPastLastCodePoint = 0x110000;

int DigitValue(char c, bool hex) {
  if (c >= '0' && c <= '9') return c - '0';
  const char lower = static_cast<char>(c | ' ');
  if (hex && lower >= 'a' && lower <= 'f') return lower - 'a' + 10;
  return -1;
}

// The code point of the reference that starts at `at` ("&#"), held at kPastLastCodePoint;
// false when pugixml would keep it as text.
bool ReadReference(std::string_view text, size_t at, unsigned long* code) {
  size_t i = at + 2;
  const bool hex = i < text.size() && text[i] == 'x';
  if (hex) ++i;
  const size_t first_digit = i;
  unsigned long value = 0;
  for (; i < text.size() && text[i] != ';'; ++i) {
    const int digit = DigitValue(text[i], hex);
    if (digit < 0) return false;
    value =
        std::min(value * (hex ? 16 : 10) + static_cast<unsigned long>(digit), kPastLastCodePoint);
  }
  if (i == text.size() || i == first_digit) return false;
  *code = value;
  return true;
}

bool IsControlCharacter(unsigned long code) {
  return code < 0x20 && code != '\t' && code != '\n' && code != '\r';
}

// Why the reference to `code` is refused; null when it names a character of XML 1.0.
const char* Refusal(unsigned long code) {
  if (code == 0) return "a character reference to NUL, which XML does not allow";
  if (IsControlCharacter(code)) {
    return "a character reference to a control character other than a tab or line break, "
           "which XML does not allow";
  }
  if (code == 0xFFFE || code == 0xFFFF) {
    return "a character reference to U+FFFE or U+FFFF, which XML does not allow";
  }
  if (code >= 0xD800 && code <= 0xDFFF) {
    return "a character reference to a surrogate (U+D800 to U+DFFF), which XML does not allow";
  }
  if (code >= kPastLastCodePoint) {
    return "a character reference past U+10FFFF, which XML does not allow";
  }
  return nullptr;
}

// Walks the document as a reader would: markup that holds no references is passed over,
// quotes are followed inside tags so that a '<' in a value starts nothing.
class ReferenceScan {
 public:
  explicit ReferenceScan(std::string_view text) : text_(text) {}

  // The offset of the first refused reference and why, or false when there is none.
  bool FindRefused(size_t* offset, const char** reason) {
    for (size_t i = 0; i < text_.size(); i = Next(i)) {
      unsigned long code = 0;
      if (!InMarkupName() && text_.compare(i, 2, "&#") == 0 && ReadReference(text_, i, &code) &&
          (*reason = Refusal(code)) != nullptr) {
        *offset = i;
        return true;
      }
    }
    return false;
  }

 private:
  // Inside a tag but outside its quoted values, where no reference can stand.
  bool InMarkupName() const { return in_tag_ && quote_ == '\0'; }

  // Where to look after `i`, stepping over a comment, CDATA section or processing
  // instruction that starts at `i` and following tags and their quotes.
  size_t Next(size_t i) {
    const char c = text_[i];
    if (quote_ != '\0') {
      if (c == quote_) quote_ = '\0';
    } else if (in_tag_) {
      if (c == '"' || c == '\'') quote_ = c;
      if (c == '>') in_tag_ = false;
    } else if (c == '<') {
      if (text_.compare(i, 4, "<!--") == 0) return After(i + 4, "-->");
      if (text_.compare(i, 9, "<![CDATA[") == 0) return After(i + 9, "]]>");
      if (text_.compare(i, 2, "<?") == 0) return After(i + 2, "?>");
      in_tag_ = true;
    }
    return i + 1;
  }

  // The offset just past the first `end` from `from` on; the end of the text without one.
  size_t After(size_t from, std::string_view end) const {
    const size_t found = text_.find(end, from);
    return found == std::string_view::npos ? text_.size() : found + end.size();
  }

  std::string_view text_;
  bool in_tag_ = false;
  char quote_ = '\0';  // the quote of the value being read, '\0' outside one
};

}  // namespace

int32_t CheckCharacterReferences(const char* data, size_t size, XmlProblem* problem) {
  const std::string_view text(data, size);
  // Most documents hold no numeric reference at all: one search settles them.
  if (text.find("&#") == std::string_view::npos) return zXML::kOk;
  size_t offset = 0;
  const char* reason = nullptr;
  if (!ReferenceScan(text).FindRefused(&offset, &reason)) {
    return zXML::kOk;
  }
  SetPosition(data, size, static_cast<ptrdiff_t>(offset), problem);
  if (problem != nullptr) problem->reason = reason;
  return zXML::kMalformed;
}

}  // namespace sill_detail
