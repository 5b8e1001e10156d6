/*
 * Builds a record tree that describes one view, and lists a glass's named views. Describe sets the
 * view's own attributes, then adds its variables as one child and, for a popup with a menu, the
 * items as another. DescribeViewRecord and ListViews hold the glass's read lock while they read
 * its views and return copies, so the caller needs no lock to use the result.
 */
#include "script/view_description.h"

#include "loom/glass_locks.h"
#include "loom/popup_access.h"
#include "loom/view.h"
#include "session/user_edits.h"
#include "sill/record_text.h"
#include "sill/zxml.h"

namespace ferrule_host {

namespace {

// Copies the variables alone, in index order and without children, under `tag` instead of the
// source's own tag.
zRecord* CopyOfVariables(const zRecord& from, const char* tag) {
  auto* copy = new zRecord();
  zXML::SetTag(*copy, tag);
  for (size_t i = 0; i < from.VariableCount(); ++i) {
    copy->CopyVariable(from, from.VariableName(i), kChangeSilent);
  }
  return copy;
}

// The popup's items under a "menu" record, or null when the view has no menu.
zRecord* CopyOfMenu(eView& view) {
  PopupAccess popup(&view);
  if (!popup) return nullptr;
  zRecord* menu = nullptr;
  // A popup without a menu leaves null, so no child is added; a menu without items still gives an
  // empty "menu" record.
  if (popup->HasMenu()) {
    menu = new zRecord();
    zXML::SetTag(*menu, "menu");
    for (const zRecord* item = popup->Menu().FirstChild(); item != nullptr;
         item = item->NextSibling()) {
      menu->AddChild(CopyOfVariables(*item, "item"), zRecord::kAppend);
    }
  }
  return menu;
}

zRecord Describe(eView& view, const std::string& name) {
  zRecord description;
  zXML::SetTag(description, "view");
  description.SetCString("name", name.c_str(), kChangeSilent);
  description.SetCString("kind", view.KindName(), kChangeSilent);
  description.SetBool("ghosted", view.IsGhosted(), kChangeSilent);
  description.SetBool("shown", view.IsShown(), kChangeSilent);
  description.AddChild(CopyOfVariables(view, "properties"), zRecord::kAppend);
  zRecord* menu = CopyOfMenu(view);
  if (menu != nullptr) description.AddChild(menu, zRecord::kAppend);
  return description;
}

}  // namespace

zRecord DescribeViewRecord(eGlass* glass, const std::string& name) {
  if (glass != nullptr) {
    ScopedReadLock lock(*glass);
    eView* view = glass->ViewFindByName(name.c_str());
    // The description is finished before the lock is released on return.
    if (view != nullptr) return Describe(*view, name);
  }
  zRecord missing;
  zXML::SetTag(missing, "missing");
  missing.SetCString("name", name.c_str(), kChangeSilent);
  return missing;
}

std::string DescribeView(eGlass* glass, const std::string& name) {
  return zRecordText::Write(DescribeViewRecord(glass, name)).CString();
}

std::vector<ViewEntry> ListViews(eGlass* glass) {
  std::vector<ViewEntry> entries;
  if (glass == nullptr) return entries;
  ScopedReadLock lock(*glass);
  for (const eView* view : ViewsOf(*glass)) {
    if (view->Name()[0] != '\0') entries.push_back({view->Name(), view->KindName()});
  }
  return entries;
}

std::string ViewEntryLine(const ViewEntry& entry) {
  return entry.name + " " + entry.kind + "\n";
}

}  // namespace ferrule_host
