#include "loom/phoenix.h"

#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <memory_resource>
#include <string_view>
#include <vector>

#include "loom/popup_view.h"
#include "quick_name_table.h"
#include "record_walk.h"
#include "sill/fourcc.h"
#include "view_kind.h"
#include "view_name_key.h"

namespace {

// Builds one view tree from a GUI record, without recursion. Any failure gives null; the
// views made so far hang below the root and go with it.
class ViewTreeBuilder {
 public:
  std::unique_ptr<eView> Build(const zRecord& gui) {
    gui_ = &gui;
    pending_.reserve(kFirstPending);
    std::unique_ptr<eView> root = MakeView(gui);
    if (root == nullptr) return nullptr;
    pending_.push_back({&gui, root.get()});
    while (!pending_.empty()) {
      const Pending next = pending_.back();
      pending_.pop_back();
      for (const zRecord* child = next.element->FirstChild(); child != nullptr;
           child = child->NextSibling()) {
        if (!AddChild(*child, *next.view)) return nullptr;
      }
    }
    return root;
  }

 private:
  struct Pending {
    const zRecord* element;
    eView* view;
  };

  static bool IsItem(const zRecord& element) { return std::strcmp(element.Tag(), "item") == 0; }

  bool AddChild(const zRecord& element, eView& parent) {
    if (ViewKindHasMenu(parent.Kind())) return AddItem(element, static_cast<ePopupView&>(parent));
    std::unique_ptr<eView> view = MakeView(element);  // an item here is no view: refused
    if (view == nullptr || !parent.AddChild(view.get(), zRecord::kAppend)) return false;
    pending_.push_back({&element, view.release()});
    return true;
  }

  static bool AddItem(const zRecord& element, ePopupView& popup) {
    if (!IsItem(element) || element.ChildCount() != 0) return false;
    auto item = std::make_unique<zRecord>(element);
    if (!popup.AppendItem(item.get())) return false;
    item.release();
    return true;
  }

  std::unique_ptr<eView> MakeView(const zRecord& element) {
    eViewKind kind;
    if (!ViewKindFromName(element.Tag(), &kind)) return nullptr;
    const std::string_view name = element.AsCString(kViewNameKey, "", nullptr);
    if (name.empty() ? ViewKindIsControl(kind) : !IsNewName(name)) return nullptr;
    std::unique_ptr<eView> view = NewView(kind);
    // The element's variables, in their order, become the view's properties, silently.
    view->CopyVariablesFrom(element);
    SetDefaultProperties(*view);
    return view;
  }

  // Remembers `name`; false when it was met before. A description of more names than a
  // panel's: the table grows at once to the size for all its elements.
  bool IsNewName(std::string_view name) {
    return names_.Insert(name, [this] { return CountRecords(*gui_); }).second;
  }

  static std::unique_ptr<eView> NewView(eViewKind kind) {
    if (ViewKindHasMenu(kind)) return std::make_unique<ePopupView>(kind);
    return std::make_unique<eView>(kind);
  }

  static void SetDefaultProperties(eView& view) {
    const uint32_t value = FourCC("valu");
    const uint32_t text = FourCC("text");
    switch (view.Kind()) {
      case eViewKind::kCheckBox:
      case eViewKind::kRadioButton:
        if (!view.ExistsName(value)) view.SetInt32(value, 0, kChangeSilent);
        break;
      case eViewKind::kSlider:
        if (!view.ExistsName(value)) view.SetFloat(value, 0.0f, kChangeSilent);
        break;
      case eViewKind::kTextField:
        if (!view.ExistsName(text)) view.SetCString(text, "", kChangeSilent);
        break;
      default:
        break;
    }
  }

  // Room for the elements waiting at once in a panel's description (siblings of the elements
  // met so far), so that the stack grows rarely.
  static constexpr size_t kFirstPending = 32;

  // Slots for a panel's worth of names (up to 96), so that the table never grows.
  static constexpr size_t kFirstNameSlots = 128;

  const zRecord* gui_ = nullptr;  // the record being built, while Build runs

  // The names met so far, borrowed from the GUI record, which outlives the builder, and the
  // elements waiting for their children. Both live in memory that the builder frees at once
  // when it is done, starting on the stack: a panel's worth costs no allocation. Left
  // uninitialised (the builder is default-initialised): the arena writes before it reads.
  std::array<std::byte, 8192> first_memory_;
  std::pmr::monotonic_buffer_resource memory_{first_memory_.data(), first_memory_.size()};
  QuickNameTable names_{&memory_, kFirstNameSlots};
  std::pmr::vector<Pending> pending_{&memory_};
};

}  // namespace

long ePhoenix::NewGUIFromXMLRecord(ePurse&, const zRecord& gui, eView** view) {
  if (view == nullptr) return kRejected;
  *view = nullptr;
  ViewTreeBuilder builder;  // not value-initialised, which would zero its first memory
  std::unique_ptr<eView> root = builder.Build(gui);
  if (root == nullptr) return kRejected;
  *view = root.release();
  return kOk;
}
