/*
 * Answers the host's calls on the plug-in object by building the export panel and carrying
 * settings to and from it. CreateGUI builds the views first, then the panel, which it remembers in
 * panel_. GetSettings and SetSettings work through that pointer and return kExportNoPanel while it
 * is null; SetPanel replaces it.
 */
#include "plugin/ferrule_plugin.h"

#include "panel/gui_description.h"
#include "sill/zstring.h"

namespace {

constexpr const char* kPanelDescriptionFile = "ferrule.xml";

// A clear bit gives mode 1, in which AddHandlers removes the packetizer controls.
int32_t PacketizerModeFor(uint32_t flags) {
  return (flags & kExportFlagPacketizerMode2) != 0 ? 2 : 1;
}

int32_t AspectModeFor(uint32_t flags) {
  return (flags & kExportFlagAspectMode2) != 0 ? 2 : 1;
}

}  // namespace

ferrule::~ferrule() = default;

long ferrule::QueryInterface(const char* name, void** out) {
  xCUnknown& unknown = *this;
  return unknown.Concrete_QueryInterface(name, out);
}

long ferrule::AddRef() {
  return xCUnknown::Concrete_AddRef();
}

long ferrule::Release() {
  return xCUnknown::Concrete_Release();
}

long ferrule::GetInfo(const char** name, const char** author, const char** copyright) {
  if (name != nullptr) *name = "Name";
  if (author != nullptr) *author = "Author";
  if (copyright != nullptr) *copyright = "Copyright";
  return 0;
}

long ferrule::GetVersion(const char** version, int32_t* first, int32_t* second, int32_t* third) {
  if (version != nullptr) *version = "Version";
  if (first != nullptr) *first = 666;
  if (second != nullptr) *second = 667;
  if (third != nullptr) *third = 668;
  return 0;
}

// A match is cast to its own interface base before the pointer goes out untyped, since the bases
// can sit at different addresses within the object.
long ferrule::Concrete_QueryInterface(const char* name, void** out) {
  xCUnknown& unknown = *this;
  if (CompareInterfaceName(name, sparXIPluginInfo::XID())) {
    return unknown.GetInterface(static_cast<sparXIPluginInfo*>(this), out);
  }
  if (CompareInterfaceName(name, kExportGUIInterfaceName)) {
    return unknown.GetInterface(static_cast<moXIExportGUI*>(this), out);
  }
  return xCUnknown::Concrete_QueryInterface(name, out);
}

bool ferrule::HasGUI() {
  return true;
}

// Null, or a glass of another class, casts to null and leaves the object without a panel.
void ferrule::SetPanel(void* /*ignored*/, eGlass* panel) {
  panel_ = dynamic_cast<QTExportGlass*>(panel);
}

long ferrule::CreateGUI(const zRecord& settings, uint32_t flags, ePhoenix& phoenix, ePurse& purse,
                        void* /*ignored*/, eView** viewOut, eGlass** panelOut) {
  if (viewOut == nullptr || panelOut == nullptr) return kExportNoGUI;
  *viewOut = BuildGUI(phoenix, purse, zString(kPanelDescriptionFile));
  // *viewOut is null here, while *panelOut and panel_ keep their earlier values.
  if (*viewOut == nullptr) return kExportNoGUI;
  panel_ = new QTExportGlass(purse, settings, PacketizerModeFor(flags), AspectModeFor(flags));
  *panelOut = panel_;
  return kExportOk;
}

long ferrule::GetSettings(zRecord& settings) {
  if (panel_ == nullptr) return kExportNoPanel;
  // Tracks are appended, so a record already holding two comes back with four.
  panel_->BuildSettings(settings);
  return kExportOk;
}

long ferrule::SetSettings(const zRecord& settings) {
  if (panel_ == nullptr) return kExportNoPanel;
  panel_->ApplySettings(settings);
  return kExportOk;
}
