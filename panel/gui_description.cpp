#include "panel/gui_description.h"

#include <cstring>
#include <memory>
#include <vector>

#include "sill/fourcc.h"
#include "sill/zfspath.h"
#include "sill/zrecord_iterator.h"
#include "sill/zxml.h"

namespace {

// True when the element's 'rmOS' is exactly "win" (case-sensitive, nothing more or less).
bool IsRemovedOnWindows(const zRecord& element) {
  const char* os = element.AsCString(FourCC("rmOS"), nullptr, nullptr);
  return os != nullptr && std::strcmp(os, "win") == 0;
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
  // One iterator a level, innermost last, instead of recursion: a record of any depth is safe.
  std::vector<zRecordIterator> levels;
  levels.emplace_back(record);
  levels.back().Init();
  while (!levels.empty()) {
    zRecordIterator& level = levels.back();
    if (level.Done()) {
      levels.pop_back();
      if (!levels.empty()) levels.back().Next();
      continue;
    }
    zRecord* child = level();
    if (IsRemovedOnWindows(*child)) {
      delete level.RmCurrent();
      level.Next();
      continue;
    }
    levels.emplace_back(*child);
    levels.back().Init();
  }
}

eView* BuildGUI(ePhoenix& phoenix, ePurse& purse, const zString& fileName) {
  zString folder;
  const eResources* resources = purse.Resources();
  if (resources == nullptr || resources->GetPluginPath(&folder) != 0) return nullptr;
  std::unique_ptr<zRecord> gui(LoadGUIDescription(folder, fileName));
  if (gui == nullptr) return nullptr;
  DropRemovedElements(*gui);
  eView* view = nullptr;
  const long status = phoenix.NewGUIFromXMLRecord(purse, *gui, &view);
  gui.reset();
  if (status == 0) return view;
  delete view;  // a builder that fails should hand back nothing; never keep what it did
  return nullptr;
}
