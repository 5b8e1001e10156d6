// The reader on the system's XmlLite. mingw-w64 has its header but no import library, so
// CreateXmlReader is looked up in xmllite.dll (from the system folder only) on first use.
// The bytes reach it through a memory stream.
#include <objidl.h>
#include <shlwapi.h>
#include <windows.h>
#include <xmllite.h>

#include <cstdio>
#include <memory>
#include <string>

#include "sill/zxml.h"
#include "xml_reader.h"

namespace sill_detail {
namespace {

using CreateXmlReaderFunction = HRESULT(WINAPI*)(REFIID, void**, IMalloc*);

// IXmlReader's interface id, spelled out: Wine's header gives __uuidof no GUID for it.
constexpr IID kXmlReaderId = {
    0x7279fc81, 0x709d, 0x4095, {0xb6, 0x3d, 0x69, 0xfe, 0x4b, 0x0d, 0x90, 0x30}};

// The lookup runs once, in the initializer of a function-local static, which C++ guards against
// threads that arrive together. A null result is kept as well, so a failed lookup is not tried
// again. The module is never freed here, because the kept pointer needs it loaded.
CreateXmlReaderFunction LoadCreateXmlReader() {
  static const CreateXmlReaderFunction create = [] {
    HMODULE module = LoadLibraryExW(L"xmllite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    FARPROC found = module != nullptr ? GetProcAddress(module, "CreateXmlReader") : nullptr;
    // Through void(*)(), the one function pointer type that converts to any other quietly.
    return reinterpret_cast<CreateXmlReaderFunction>(reinterpret_cast<void (*)()>(found));
  }();
  return create;
}

// No null check is needed: unique_ptr calls its deleter only for a non-null pointer.
struct ReleaseInterface {
  void operator()(IUnknown* object) const { object->Release(); }
};
template <typename T>
using Owned = std::unique_ptr<T, ReleaseInterface>;

// Null when any step fails: no factory function, no stream, or a property or the input refused.
// The local stream reference is dropped on return, and the reader keeps its own from SetInput.
Owned<IXmlReader> CreateReader(const char* data, size_t size) {
  CreateXmlReaderFunction create = LoadCreateXmlReader();
  IXmlReader* reader = nullptr;
  if (create == nullptr ||
      FAILED(create(kXmlReaderId, reinterpret_cast<void**>(&reader), nullptr))) {
    return nullptr;
  }
  // Owned from here on, so that the early return below releases the reader.
  Owned<IXmlReader> owned(reader);
  Owned<IStream> stream(
      SHCreateMemStream(reinterpret_cast<const BYTE*>(data), static_cast<UINT>(size)));
  // Our own depth check stops one level earlier; this limit is XmlLite's backstop.
  if (!stream ||
      FAILED(owned->SetProperty(XmlReaderProperty_DtdProcessing, DtdProcessing_Prohibit)) ||
      FAILED(owned->SetProperty(XmlReaderProperty_MaxElementDepth, zXML::kMaxDepth + 1)) ||
      FAILED(owned->SetInput(stream.get()))) {
    return nullptr;
  }
  return owned;
}

// UTF-16 from the reader to UTF-8 for the records.
void ToUtf8(const WCHAR* text, UINT length, std::string& out) {
  out.clear();
  // WideCharToMultiByte treats a zero length as an error, so empty text ends here.
  if (length == 0) return;
  const int wide = static_cast<int>(length);
  // The first call only measures. As the length is passed explicitly, no terminator is counted: a
  // single U+00E9 gives 2 bytes, and `out` becomes exactly that long.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, wide, nullptr, 0, nullptr, nullptr);
  out.resize(static_cast<size_t>(bytes));
  WideCharToMultiByte(CP_UTF8, 0, text, wide, out.data(), bytes, nullptr, nullptr);
}

// Turns the reader's current element into events. The two strings are reused from call to call, so
// the pointers an event receives hold only until it returns.
class ElementReporter {
 public:
  ElementReporter(IXmlReader& reader, XmlEvents& events) : reader_(reader), events_(events) {}

  // The element the reader stands on, its attributes, and its end when it is empty.
  int32_t Element() {
    // Asked while the reader still stands on the element, since the loop below moves it onto the
    // attributes.
    const bool empty = reader_.IsEmptyElement() != FALSE;
    UINT attributes = 0;
    if (!QualifiedName(name_) || FAILED(reader_.GetAttributeCount(&attributes))) {
      return zXML::kMalformed;
    }
    // The name must be passed on before the loop, because Attribute() overwrites name_.
    int32_t status = events_.StartElement(name_.c_str(), attributes);
    for (HRESULT hr = reader_.MoveToFirstAttribute(); hr == S_OK && status == zXML::kOk;
         hr = reader_.MoveToNextAttribute()) {
      status = Attribute();
    }
    // XmlLite reports no end node for an empty element, so its end is sent here: <a x="1"/> gives
    // StartElement("a", 1), Attribute("x", "1"), EndElement().
    if (status == zXML::kOk && empty) status = events_.EndElement();
    return status;
  }

 private:
  int32_t Attribute() {
    const WCHAR* value = nullptr;
    UINT length = 0;
    if (!QualifiedName(name_) || FAILED(reader_.GetValue(&value, &length))) {
      return zXML::kMalformed;
    }
    ToUtf8(value, length, value_);
    return events_.Attribute(name_.c_str(), value_.c_str());
  }

  // The qualified name keeps its prefix, as in "p:item".
  bool QualifiedName(std::string& out) {
    const WCHAR* name = nullptr;
    UINT length = 0;
    if (FAILED(reader_.GetQualifiedName(&name, &length))) return false;
    ToUtf8(name, length, out);
    return true;
  }

  IXmlReader& reader_;
  XmlEvents& events_;
  std::string name_;
  std::string value_;
};

// An XmlLite error code and what it says. The code as 32 bits, whichever type the SDK gives
// the names (unsigned in mingw-w64's, HRESULT in Wine's).
struct Reason {
  template <typename Code>
  constexpr Reason(Code c, const char* t) : code(static_cast<uint32_t>(c)), text(t) {}
  uint32_t code;
  const char* text;
};

// What XmlLite's error codes say (the names of xmllite.h, in words); "" for others.
const char* ErrorReason(HRESULT hr) {
  static constexpr Reason kReasons[] = {
      {MX_E_INPUTEND, "unexpected end of input"},
      {MX_E_ENCODING, "unrecognized encoding"},
      {MX_E_ENCODINGSWITCH, "unable to switch the encoding"},
      {MX_E_ENCODINGSIGNATURE, "unrecognized input signature"},
      {WC_E_WHITESPACE, "white space expected"},
      {WC_E_SEMICOLON, "';' expected"},
      {WC_E_GREATERTHAN, "'>' expected"},
      {WC_E_QUOTE, "a quote expected"},
      {WC_E_EQUAL, "'=' expected"},
      {WC_E_LESSTHAN, "'<' not allowed in an attribute value"},
      {WC_E_HEXDIGIT, "a hexadecimal digit expected"},
      {WC_E_DIGIT, "a decimal digit expected"},
      {WC_E_XMLCHARACTER, "a character that XML does not allow"},
      {WC_E_NAMECHARACTER, "a character that a name does not allow"},
      {WC_E_SYNTAX, "syntax error"},
      {WC_E_COMMENT, "a malformed comment"},
      {WC_E_NAME, "a name expected"},
      {WC_E_ROOTELEMENT, "a second document element, or none"},
      {WC_E_ELEMENTMATCH, "the end tag does not match the start tag"},
      {WC_E_UNIQUEATTRIBUTE, "a repeated attribute"},
      {WC_E_XMLDECL, "a malformed XML declaration"},
      {WC_E_LEADINGXML, "an XML declaration that is not at the start"},
      {WC_E_UNDECLAREDENTITY, "an undeclared entity"},
      {WC_E_MOREDATA, "content after the document element"},
      {WC_E_DTDPROHIBITED, "a document type declaration (DTD)"},
      {NC_E_QNAMECHARACTER, "a character that a qualified name does not allow"},
      {NC_E_QNAMECOLON, "more than one ':' in a qualified name"},
      {NC_E_NAMECOLON, "a ':' in a name that may hold none"},
      {NC_E_UNDECLAREDPREFIX, "an undeclared namespace prefix"},
      {SC_E_MAXELEMENTDEPTH, "nested too deep"},
  };
  for (const Reason& reason : kReasons) {
    // Compared as unsigned 32-bit values, since HRESULT is signed and the table's codes are not.
    if (static_cast<uint32_t>(hr) == reason.code) return reason.text;
  }
  return "";
}

// A success code in `hr` means that the reader itself did not fail: only the position is filled
// in, and a reason already set stays.
void SetProblem(IXmlReader& reader, HRESULT hr, XmlProblem* problem) {
  if (problem == nullptr) return;
  UINT line = 0;
  UINT column = 0;
  // Both values are fetched before either is stored, so a position is never half set.
  if (SUCCEEDED(reader.GetLineNumber(&line)) && SUCCEEDED(reader.GetLinePosition(&column))) {
    problem->line = line;
    problem->column = column;
  }
  if (FAILED(hr)) {
    char code[32];
    std::snprintf(code, sizeof code, "XmlLite error 0x%08lX", static_cast<unsigned long>(hr));
    const char* reason = ErrorReason(hr);
    // A known code reads "syntax error (XmlLite error 0x...)"; an unknown one shows the code
    // alone.
    problem->reason = reason[0] != '\0' ? std::string(reason) + " (" + code + ")" : code;
  }
}

}  // namespace

int32_t ReadXml(const char* data, size_t size, XmlEvents& events, XmlProblem* problem) {
  Owned<IXmlReader> reader = CreateReader(data, size);
  if (!reader) return zXML::kCannotRead;
  ElementReporter reporter(*reader, events);
  XmlNodeType type = XmlNodeType_None;
  HRESULT hr = S_OK;
  int32_t status = zXML::kOk;
  // The status is tested first, so nothing more is read after an event fails, and `hr` is then
  // still S_OK. Read gives S_FALSE at the end of the input.
  while (status == zXML::kOk && (hr = reader->Read(&type)) == S_OK) {
    if (type == XmlNodeType_Element) {
      status = reporter.Element();
    } else if (type == XmlNodeType_EndElement) {
      // Comes only for elements with a separate end tag; Element() has already ended the empty
      // ones.
      status = events.EndElement();
    } else if (type == XmlNodeType_DocumentType) {
      status = zXML::kMalformed;
      if (problem != nullptr) problem->reason = "a document type declaration (DTD)";
    }
  }
  if (status == zXML::kOk && hr == S_FALSE) return zXML::kOk;
  // Called while the reader still stands where it stopped.
  SetProblem(*reader, status == zXML::kOk ? hr : S_OK, problem);
  if (status != zXML::kOk) return status;
  // The reader's own depth limit gets the status for deep nesting, not the one for malformed text.
  if (hr == static_cast<HRESULT>(SC_E_MAXELEMENTDEPTH)) return zXML::kTooDeep;
  return zXML::kMalformed;
}

// Here the text is left unchanged and the spare byte after it is not used.
int32_t ReadXmlInPlace(char* text, size_t size, XmlEvents& events) {
  return ReadXml(text, size, events, nullptr);
}

}  // namespace sill_detail
