/*
 * Describes a glass's views as nested JSON, one node per view. GlassViewsToJson locks the glass
 * and starts at the root; ViewToJson calls itself for the children and adds a menu or a number for
 * the kinds that have one. The JSON type is the ordered one, so fields stay in the order they are
 * added.
 */
#include "serve/view_tree_json.h"

#include <utility>

#include "loom/glass_locks.h"
#include "loom/popup_access.h"
#include "loom/view.h"
#include "script/record_json.h"
#include "sill/fourcc.h"

namespace ferrule_host {

namespace {

using json = nlohmann::ordered_json;

// A variable as the text a user reads ("" when missing).
std::string TextOf(const zRecord& record, uint32_t key) {
  // `text` backs the call only until the return, which copies the characters into a std::string
  // first.
  zString text;
  return record.AsCString(key, "", &text);
}

json MenuToJson(eView& view) {
  json items = json::array();
  PopupAccess popup(&view);
  // A popup or combo without access to its menu still gets "menu", as an empty array.
  if (!popup) return items;
  for (const zRecord* item = popup->Menu().FirstChild(); item != nullptr;
       item = item->NextSibling()) {
    items.push_back({{"title", TextOf(*item, FourCC("titl"))},
                     {"dimmed", item->AsBool(FourCC("dim."), false)},
                     {"checked", item->AsBool(FourCC("chek"), false)},
                     {"command", TextOf(*item, FourCC("cmd."))},
                     {"props", PropertiesToJson(*item)}});
  }
  return items;
}

// Recursive: view trees come from GUI descriptions, which the reader limits to
// zXML::kMaxDepth levels (and nlohmann::json itself recurses over the result).
json ViewToJson(eView& view) {
  json node = {{"name", view.Name()},
               {"kind", view.KindName()},
               {"ghosted", view.IsEffectivelyGhosted()},
               {"shown", view.IsEffectivelyShown()},
               {"props", PropertiesToJson(view)}};
  if (view.Kind() == eViewKind::kPopup || view.Kind() == eViewKind::kCombo) {
    node["menu"] = MenuToJson(view);
  }
  if (view.Kind() == eViewKind::kTextField) node["number"] = view.AsInt32(FourCC("text"), 0);
  json children = json::array();
  for (zRecord* child = view.FirstChild(); child != nullptr; child = child->NextSibling()) {
    // A child record that is not a view is left out, along with anything below it.
    if (auto* childView = dynamic_cast<eView*>(child)) children.push_back(ViewToJson(*childView));
  }
  node["children"] = std::move(children);
  return node;
}

}  // namespace

json PropertiesToJson(const zRecord& record) {
  json props = json::object();
  for (size_t i = 0; i < record.VariableCount(); ++i) {
    // A name that occurs twice keeps its first place but takes the later value.
    props[record.VariableName(i)] = VariableValue(record, i);
  }
  return props;
}

json GlassViewsToJson(eGlass& glass) {
  // Taken before the root is fetched and held until the whole tree has been turned into JSON, so
  // the result refers to one state of the glass.
  ScopedReadLock lock(glass);
  eView* root = glass.RootView();
  return root != nullptr ? ViewToJson(*root) : json(nullptr);
}

}  // namespace ferrule_host
