#include "panel/gui_description.h"

#include <cstring>
#include <memory>

#include "sill/fourcc.h"
#include "sill/zfspath.h"
#include "sill/zxml.h"

namespace {

// The key of the mark, made once rather than for every element.
const zKey kRemovedOnKey(FourCC("rmOS"));

// True when the element's 'rmOS' is exactly "win" (case-sensitive, nothing more or less).
bool IsRemovedOnWindows(const zRecord& element) {
  const char* os = element.AsCString(kRemovedOnKey, nullptr, nullptr);
  return os != nullptr && std::strcmp(os, "win") == 0;
}

// The first element after `element` and its subtree in document order, or null when the walk
// of `root` (an ancestor of `element`) ends there.
zRecord* NextOutside(const zRecord& element, const zRecord& root) {
  for (const zRecord* at = &element; at != &root; at = at->ParentRecord()) {
    if (at->NextSibling() != nullptr) return at->NextSibling();
  }
  return nullptr;
}

}  // namespace

zRecord* LoadGUIDescription(const zString& folder, const zString& fileName) {
  zString path(folder);
  path += zFSPath::DirectoryString();
  path += fileName;
  auto record = std::make_unique<zRecord>();
  if (zXML::ParseFile(1, *record, path.CString()) != 0) return nullptr;
  return record.release();
}

void DropRemovedElements(zRecord& record) {
  // A walk in document order along the links, without recursion or iterators: a record of any
  // depth is safe, and nothing is allocated for the walk.
  zRecord* element = record.FirstChild();
  while (element != nullptr) {
    if (IsRemovedOnWindows(*element)) {
      zRecord* after = NextOutside(*element, record);
      delete element->ParentRecord()->RemoveChildPtr(element);
      element = after;
    } else {
      element =
          element->FirstChild() != nullptr ? element->FirstChild() : NextOutside(*element, record);
    }
  }
}

zRecord* LoadPluginGUIDescription(const ePurse& purse, const zString& fileName) {
  zString folder;
  const eResources* resources = purse.Resources();
  if (resources == nullptr || resources->GetPluginPath(&folder) != 0) return nullptr;
  return LoadGUIDescription(folder, fileName);
}

eView* BuildGUI(ePhoenix& phoenix, ePurse& purse, const zString& fileName) {
  std::unique_ptr<zRecord> gui(LoadPluginGUIDescription(purse, fileName));
  if (gui == nullptr) return nullptr;
  DropRemovedElements(*gui);
  eView* view = nullptr;
  const long status = phoenix.NewGUIFromXMLRecord(purse, *gui, &view);
  gui.reset();
  if (status == 0) return view;
  delete view;  // a builder that fails should hand back nothing; never keep what it did
  return nullptr;
}
