/*
 * Checks that a plug-in's module loads and exports its entry points, and that the object it starts
 * answers lookups, counts references and reports its information consistently. The library and
 * export checks take a folder and open the module themselves; the object checks take entry points,
 * which CheckLoadedObject supplies while it keeps the library loaded. Each object check starts an
 * object of its own. The helpers return a problem as text, empty when there is none, and the check
 * turns that into Fail or Pass. Counts are read through AddRef and Release, so the results rest on
 * the values those return.
 */
#include "validate/object_checks.h"

#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "loader/file_path.h"
#include "loader/platform/dynamic_library.h"
#include "loader/plugin_library.h"
#include "sdk/export_gui.h"
#include "sdk/plugin_entry.h"
#include "sill/interface_ref.h"
#include "sill/plugin_info.h"
#include "sill/unknown.h"
#include "validate/call_trail.h"

namespace ferrule_host {

namespace {

constexpr const char* kUnknownName = "noSuchInterface";
// Each round looks up three names, so CheckBalancedLookups makes 3 * 100 = 300 lookups.
constexpr int kLookupRounds = 100;

// Names every lookup refuses: an unknown one, near misses of the two known ones, and null.
const char* const kRefusedNames[] = {
    kUnknownName, "moxiexportgui", "moXIExportGUI ", "sparXIPluginInfo2", "xIUnknown", "", nullptr};

// An object made by Startup, or null and the reason as a failure in `failure`.
std::unique_ptr<PluginObject> Start(const PluginEntryPoints& entry, CheckResult* failure) {
  std::string error;
  NoteCall(std::string(kPluginStartupName) + "(&object)");
  std::unique_ptr<PluginObject> object = PluginObject::Start(entry, &error);
  NoteReturn(object != nullptr ? "an object" : error);
  if (object == nullptr) *failure = Fail("the plug-in cannot be started: " + error);
  return object;
}

// Null is shown as a bare word without quotes, which keeps it apart from a name spelled "null".
// The test also matters because building a std::string from a null pointer is undefined.
std::string NameText(const char* name) {
  return name != nullptr ? "\"" + std::string(name) + "\"" : "null";
}

// The reference count of the object behind `iface`, read with an AddRef and a Release.
long CountOf(xIUnknown* iface) {
  // AddRef returns the count after raising it, so the count before is one less: an object held
  // once returns 2 and CountOf gives 1. The Release puts the count back. The caller must hold a
  // reference of its own, or that Release would be the last one.
  const long raised = TracedCall("AddRef()", [iface] { return iface->AddRef(); });
  TracedCall("Release()", [iface] { return iface->Release(); });
  return raised - 1;
}

// plugin->Query<T>(name), noted.
template <class T>
InterfaceRef<T> TracedQuery(const PluginObject& plugin, const char* name, long* status = nullptr) {
  // The status goes to a local first because the trail needs it even when the caller passes no
  // status pointer.
  long result = 0;
  NoteCall(std::string(kPluginQueryInterfaceName) + "(object, " + NameText(name) + ", &out)");
  InterfaceRef<T> found = plugin.Query<T>(name, &result);
  NoteReturn(std::to_string(result));
  if (status != nullptr) *status = result;
  return found;
}

// `ref` released, the call noted as `what`'s Release.
template <class T>
void ReleaseTraced(InterfaceRef<T>& ref, const std::string& what) {
  // The release is noted even when `ref` is empty, as it is in CheckBalancedLookups after a
  // refused name.
  NoteCall("Release() of " + what);
  ref.Reset();
  NoteReturn("done");
}

std::string StatusText(long status) {
  return " (status " + std::to_string(status) + ")";
}

// One way to look an interface up: the entry point, or an interface's own QueryInterface.
struct LookupRoute {
  std::string label;
  std::string call;  // the call as the trail notes it, up to its name argument
  std::function<long(const char* name, void** out)> lookup;

  // Completes the call text with the name, so that the trail shows the whole call: "the object's
  // QueryInterface(" and the name xIUnknown become the object's QueryInterface("xIUnknown", &out).
  long Lookup(const char* name, void** out) const {
    return TracedCall(call + NameText(name) + ", &out)", [&] { return lookup(name, out); });
  }
};

// The lambda keeps a reference to `entry` and a plain pointer to the object, and takes no
// reference count. The route must therefore not outlive either of them.
LookupRoute EntryRoute(const PluginEntryPoints& entry, sparXIPluginInfo* info) {
  return {kPluginQueryInterfaceName, std::string(kPluginQueryInterfaceName) + "(object, ",
          [&entry, info](const char* name, void** out) -> long {
            return entry.query_interface(info, name, out);
          }};
}

// Holds the object by plain pointer, so making a route does not disturb the count that the checks
// measure.
LookupRoute ObjectRoute(sparXIPluginInfo* info) {
  return {"the object", "the object's QueryInterface(",
          [info](const char* name, void** out) { return info->QueryInterface(name, out); }};
}

// An interface a known name must give: `identity` is what the out-pointer must hold.
struct KnownInterface {
  const char* name;
  const void* identity;
  const char* what;
};

// What is wrong with the answer of `route` for a name it must answer.
std::string KnownNameProblem(const LookupRoute& route, const KnownInterface& known,
                             sparXIPluginInfo* info) {
  // The count is read here and again while `held` still owns the answer, so the difference is what
  // the lookup itself took: 1 before and 2 during gives 1. Only the difference matters, since the
  // caller may hold other references.
  const long before = CountOf(info);
  void* out = nullptr;
  const long status = route.Lookup(known.name, &out);
  // Takes ownership only when the status is 0, so that each return below gives the reference back.
  // After a refusal, whatever `out` holds is not treated as an interface.
  InterfaceRef<xIUnknown> held(status == 0 ? static_cast<xIUnknown*>(out) : nullptr);
  if (status != 0 || out != known.identity) {
    return route.label + " does not give " + known.what + " for " + NameText(known.name) +
           StatusText(status);
  }
  if (const long taken = CountOf(info) - before; taken != 1) {
    return route.label + ": a lookup of " + NameText(known.name) + " takes " +
           std::to_string(taken) + " references, not 1";
  }
  return "";
}

// What is wrong with the answer of `route` for a name it must refuse.
std::string RefusedNameProblem(const LookupRoute& route, const char* name, sparXIPluginInfo* info) {
  const long before = CountOf(info);
  // The out-pointer starts at a non-null address, so that a refusal that leaves it untouched can
  // be told from one that clears it to null.
  int sentinel = 0;
  void* out = &sentinel;
  const long status = route.Lookup(name, &out);
  if (status == 0) {
    // A wrongly answered name may have handed over an interface, which is released here. The
    // sentinel is a local int and must not be released as one, and null has nothing to release.
    if (out != &sentinel && out != nullptr) {
      InterfaceRef<xIUnknown>(static_cast<xIUnknown*>(out)).Reset();
    }
    return route.label + ": the name " + NameText(name) + " is answered";
  }
  // A non-zero status alone is not enough: the refusal must carry exactly kXNoInterface.
  if (status != kXNoInterface) {
    return route.label + " refuses " + NameText(name) + StatusText(status) + ", not with " +
           std::to_string(kXNoInterface);
  }
  if (out != nullptr) return route.label + " leaves the out-pointer set for " + NameText(name);
  if (CountOf(info) != before) return "a refused lookup changes the count";
  return "";
}

// Runs the known names first, then the refused ones, and stops at the first problem. The count is
// taken on `info` even for the export-GUI name, so a part that kept a count of its own would fail
// here. Identities are compared as addresses, so each name must give the same pointer by every
// route.
std::string RouteProblem(const LookupRoute& route, sparXIPluginInfo* info, moXIExportGUI* gui) {
  const KnownInterface known[] = {
      {sparXIPluginInfo::XID(), static_cast<void*>(info), "the object"},
      {kExportGUIInterfaceName, static_cast<void*>(gui), "the export-GUI part"}};
  for (const KnownInterface& interface : known) {
    std::string problem = KnownNameProblem(route, interface, info);
    if (!problem.empty()) return problem;
  }
  for (const char* name : kRefusedNames) {
    std::string problem = RefusedNameProblem(route, name, info);
    if (!problem.empty()) return problem;
  }
  return "";
}

// The file name of the module that `folder` loads (plugin_module.h).
std::string ModuleFileOf(const std::string& folder) {
  return FileName(PluginLibrary::ModulePath(folder));
}

// What keeps the module of `folder` from loading, "" when nothing does; the module's open
// handle in `*module` then.
std::string ModuleLoadProblem(const std::string& folder, std::unique_ptr<DynamicLibrary>* module) {
  // A problem found here returns before the module is opened, and `*module` is left as it was.
  if (std::string problem = PluginLibrary::ModuleProblem(folder); !problem.empty()) {
    return problem;
  }
  std::string error;
  *module = DynamicLibrary::Open(PluginLibrary::ModulePath(folder), &error);
  if (*module == nullptr) return ModuleFileOf(folder) + " cannot be loaded: " + error;
  return "";
}

// Opens the module without starting an object and gathers the missing names rather than stopping
// at the first, so one failure can read "FILE does not export A, B". `*file` is set only once the
// module has loaded; a load problem returns earlier and leaves it alone.
std::string ModuleExportsProblem(const std::string& folder, std::string* file) {
  std::unique_ptr<DynamicLibrary> module;
  if (std::string problem = ModuleLoadProblem(folder, &module); !problem.empty()) return problem;
  *file = ModuleFileOf(folder);
  std::string missing;
  for (const char* name : {kPluginStartupName, kPluginQueryInterfaceName, kPluginShutdownName}) {
    if (module->Symbol(name) == nullptr)
      missing += (missing.empty() ? "" : ", ") + std::string(name);
  }
  return missing.empty() ? "" : *file + " does not export " + missing;
}

// One step of the count check: a lookup through `route` of `name`, which must take one
// reference and give it back on Release. The counts seen go to `steps`.
std::string CountedLookupProblem(const LookupRoute& route, const char* name, sparXIPluginInfo* info,
                                 std::string* steps) {
  const long before = CountOf(info);
  void* out = nullptr;
  const long status = route.Lookup(name, &out);
  // Status 0 with a null pointer is a failure too, because the steps below call Release through
  // `out`.
  if (status != 0 || out == nullptr) {
    return route.call + NameText(name) + ", &out) gives no interface" + StatusText(status);
  }
  // Read while the reference is still held. Starting from 1 it should be 2, and 1 again after the
  // Release, which adds "; CALL 2, Release 1" to `steps`.
  const long held = CountOf(info);
  const std::string call = route.call + NameText(name) + ", &out)";
  *steps += "; " + call + " " + std::to_string(held);
  if (held == before) {
    // Not released: the reference it should have taken is not there to give back.
    return call + " returned 0 without AddRef: the count stayed " + std::to_string(before) +
           ", and the host's Release of it would destroy the object under it";
  }
  if (held != before + 1) {
    static_cast<xIUnknown*>(out)->Release();
    return call + " takes " + std::to_string(held - before) + " references: the count went from " +
           std::to_string(before) + " to " + std::to_string(held);
  }
  TracedCall("Release()", [out] { return static_cast<xIUnknown*>(out)->Release(); });
  const long after = CountOf(info);
  *steps += ", Release " + std::to_string(after);
  if (after != before) {
    return "Release after " + call + " leaves the count at " + std::to_string(after) + ", not " +
           std::to_string(before);
  }
  return "";
}

// The arguments of a call as the trail notes them: `names[i]` for bit i of `mask`, else null.
std::string ArgumentsText(int mask, std::initializer_list<const char*> names) {
  std::string text;
  int bit = 1;
  for (const char* name : names) {
    text += (text.empty() ? "" : ", ") + std::string((mask & bit) ? name : "null");
    bit <<= 1;
  }
  return text;
}

// The strings GetInfo writes into the pointers that `mask` gives (bit i: pointer i).
long InfoWith(sparXIPluginInfo* info, int mask, const char* (&got)[3]) {
  // A pointer left out by `mask` is passed as null, so its slot in `got` keeps the caller's value
  // and says nothing about the plug-in.
  return TracedCall(
      "GetInfo(" + ArgumentsText(mask, {"&name", "&author", "&copyright"}) + ")", [&] {
        return info->GetInfo((mask & 1) ? &got[0] : nullptr, (mask & 2) ? &got[1] : nullptr,
                             (mask & 4) ? &got[2] : nullptr);
      });
}

// Bit 0 of a mask stands for `text` and bit i + 1 for `numbers[i]`, in the argument order of
// GetVersion.
struct Version {
  const char* text = nullptr;
  int32_t numbers[3] = {-1, -1, -1};
};

long VersionWith(sparXIPluginInfo* info, int mask, Version* got) {
  return TracedCall(
      "GetVersion(" + ArgumentsText(mask, {"&version", "&major", "&minor", "&build"}) + ")", [&] {
        return info->GetVersion(
            (mask & 1) ? &got->text : nullptr, (mask & 2) ? &got->numbers[0] : nullptr,
            (mask & 4) ? &got->numbers[1] : nullptr, (mask & 8) ? &got->numbers[2] : nullptr);
      });
}

// Compares the characters and not the addresses, so the plug-in may return a different copy each
// time. Two nulls do not match, so a string that was never written cannot pass.
bool SameText(const char* a, const char* b) {
  return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

// The first call, with mask 7, asks for all three strings and fills `full` as the reference. Each
// mask from 0 to 7 is then tried against it: mask 5 compares strings 0 and 2, and mask 0 checks
// only that the status is 0. The caller starts `full` at null, so that a string left unwritten is
// noticed.
std::string InfoProblem(sparXIPluginInfo* info, const char* (&full)[3]) {
  if (long status = InfoWith(info, 7, full); status != 0) return "GetInfo" + StatusText(status);
  for (const char* text : full) {
    if (text == nullptr) return "GetInfo leaves a given pointer null";
  }
  for (int mask = 0; mask < 8; ++mask) {
    // Made afresh for each mask, so that a string from an earlier round cannot pass for one
    // written now.
    const char* got[3] = {nullptr, nullptr, nullptr};
    if (long status = InfoWith(info, mask, got); status != 0) {
      return "GetInfo with null pointers (mask " + std::to_string(mask) + ")" + StatusText(status);
    }
    for (int i = 0; i < 3; ++i) {
      if ((mask & (1 << i)) && !SameText(got[i], full[i])) {
        return "GetInfo writes another string when other pointers are null";
      }
    }
  }
  return "";
}

// Works as InfoProblem does, with four pointers: mask 15 fills the reference and masks 0 to 15 are
// compared with it. On success `full->text` is known not to be null, which the caller relies on to
// print it.
std::string VersionProblem(sparXIPluginInfo* info, Version* full) {
  if (long status = VersionWith(info, 15, full); status != 0)
    return "GetVersion" + StatusText(status);
  if (full->text == nullptr) return "GetVersion leaves the version string null";
  for (int mask = 0; mask < 16; ++mask) {
    Version got;
    if (long status = VersionWith(info, mask, &got); status != 0) {
      return "GetVersion with null pointers (mask " + std::to_string(mask) + ")" +
             StatusText(status);
    }
    if ((mask & 1) && !SameText(got.text, full->text)) {
      return "GetVersion writes another string when other pointers are null";
    }
    for (int i = 0; i < 3; ++i) {
      // The shift starts at 2 because bit 0 belongs to the text: i = 0 tests bit value 2 and i = 2
      // tests 8.
      if ((mask & (2 << i)) && got.numbers[i] != full->numbers[i]) {
        return "GetVersion writes another number when other pointers are null";
      }
    }
  }
  return "";
}

// What is wrong with a second object: its count must be its own, and its last Release must
// destroy it.
std::string SecondObjectProblem(const PluginEntryPoints& entry, sparXIPluginInfo* first) {
  // Startup is called directly rather than through PluginObject, because the value of the very
  // last Release has to be seen here.
  sparXIPluginInfo* second = nullptr;
  if (entry.startup(&second) != 0 || second == nullptr) return "a second sparPlugin_Startup fails";
  if (second == first) {
    first->Release();
    return "a second sparPlugin_Startup gives the first object again";
  }
  // An extra reference on the second object makes a shared counter show up in the first one's
  // count. The test expects the first object to be held exactly once, which CheckBalancedLookups
  // confirms beforehand.
  second->AddRef();
  const long firstCount = CountOf(first);
  second->Release();
  if (firstCount != 1) {
    second->Release();
    return "a second object shares the first one's count";
  }
  // Only the reference from Startup is left, so Release must return 0. After that `second` may be
  // gone and is not touched again.
  if (long last = second->Release(); last != 0) {
    return "the last Release returns " + std::to_string(last) + ": the object is not destroyed";
  }
  return "";
}

// What is wrong with Shutdown: it releases exactly one reference and returns 0.
std::string ShutdownProblem(const PluginEntryPoints& entry, sparXIPluginInfo* info) {
  // The extra reference keeps the object alive through Shutdown, so that its count can still be
  // read: 1 becomes 2, and Shutdown must bring it back to 1. The caller's own reference is what
  // remains.
  info->AddRef();
  if (const int32_t status = entry.shutdown(info); status != 0) {
    info->Release();
    return std::string(kPluginShutdownName) + " returns " + std::to_string(status) + ", not 0";
  }
  if (long count = CountOf(info); count != 1) {
    return std::string(kPluginShutdownName) + " with two references leaves " +
           std::to_string(count) + ", not 1";
  }
  return "";
}

}  // namespace

// Goes no further than opening the module: no symbol is looked up and no entry point is called, so
// a missing export does not fail this check.
CheckResult CheckLibraryFile(const ValidateContext& context) {
  std::unique_ptr<DynamicLibrary> module;
  if (std::string problem = ModuleLoadProblem(context.pluginDir, &module); !problem.empty()) {
    return Fail(problem);
  }
  return Pass(ModuleFileOf(context.pluginDir) + " in " + context.pluginDir + " loads");
}

CheckResult CheckExports(const ValidateContext& context) {
  std::string file;
  const std::string problem = ModuleExportsProblem(context.pluginDir, &file);
  if (!problem.empty()) return Fail(problem);
  return Pass(file + " exports " + kPluginStartupName + ", " + kPluginQueryInterfaceName + " and " +
              kPluginShutdownName);
}

// `gui` stays held through all three routes, since its address is the expected identity and the
// third route calls through it. That puts an extra reference on the object, which is why the
// helpers compare differences and not absolute counts.
CheckResult CheckInterfaces(const PluginEntryPoints& entry) {
  CheckResult failure;
  std::unique_ptr<PluginObject> plugin = Start(entry, &failure);
  if (plugin == nullptr) return failure;
  sparXIPluginInfo* info = plugin->Info();
  long status = 0;
  InterfaceRef<moXIExportGUI> gui =
      TracedQuery<moXIExportGUI>(*plugin, kExportGUIInterfaceName, &status);
  if (!gui) return Fail("\"moXIExportGUI\" is not found" + StatusText(status));
  const LookupRoute routes[] = {
      EntryRoute(entry, info),
      ObjectRoute(info),
      {"the export-GUI part", "the export-GUI part's QueryInterface(",
       [&gui](const char* name, void** out) { return gui->QueryInterface(name, out); }},
  };

  std::string problem;
  for (const LookupRoute& route : routes) {
    // Keeps the first problem and skips the remaining routes, so that the release below is reached
    // and noted whether or not a route failed.
    if (problem.empty()) problem = RouteProblem(route, info, gui.get());
  }
  ReleaseTraced(gui, "the export-GUI interface");
  if (!problem.empty()) return Fail(problem);
  return Pass(
      "\"sparXIPluginInfo\" gives the object, \"moXIExportGUI\" its export-GUI part, one "
      "reference each, through the entry point and both parts alike; \"" +
      std::string(kUnknownName) + "\" and near misses are refused with " +
      std::to_string(kXNoInterface) + " and take none");
}

// Follows absolute counts, so it insists on 1 at the start. Two routes with two names each then
// make four lookups, and `steps` records the counts seen. A failure carries the same record up to
// the step that broke.
CheckResult CheckCountSteps(const PluginEntryPoints& entry) {
  CheckResult failure;
  std::unique_ptr<PluginObject> plugin = Start(entry, &failure);
  if (plugin == nullptr) return failure;
  sparXIPluginInfo* info = plugin->Info();
  const long start = CountOf(info);
  std::string steps =
      "the count after each step: " + std::string(kPluginStartupName) + " " + std::to_string(start);
  if (start != 1) return Fail(steps + ": not 1");
  for (const LookupRoute& route : {EntryRoute(entry, info), ObjectRoute(info)}) {
    for (const char* name : {sparXIPluginInfo::XID(), kExportGUIInterfaceName}) {
      if (std::string problem = CountedLookupProblem(route, name, info, &steps); !problem.empty()) {
        return Fail(problem + " (" + steps + ")");
      }
    }
  }
  return Pass(steps);
}

CheckResult CheckSharedCount(const PluginEntryPoints& entry) {
  CheckResult failure;
  std::unique_ptr<PluginObject> plugin = Start(entry, &failure);
  if (plugin == nullptr) return failure;
  sparXIPluginInfo* info = plugin->Info();
  const long start = CountOf(info);
  InterfaceRef<moXIExportGUI> gui = TracedQuery<moXIExportGUI>(*plugin, kExportGUIInterfaceName);
  if (!gui) return Fail("\"moXIExportGUI\" is not found");
  if (CountOf(info) != start + 1 || CountOf(gui.get()) != start + 1) {
    return Fail("holding the export-GUI interface does not show in the object's count");
  }
  // Raises the count through one part and lowers it through the other. With a start of 1 and `gui`
  // held the count is 2, so AddRef must return 3 and Release 2; separate counters would not give
  // both. The pair cancels out, leaving the reference of `gui` in place.
  const long raised = gui->AddRef();
  const long lowered = info->Release();
  if (raised != start + 2 || lowered != start + 1) {
    return Fail(
        "AddRef through the export-GUI part and Release through the information part "
        "change different counts");
  }
  return Pass("one count: " + std::to_string(start) + " after Startup, " +
              std::to_string(start + 1) +
              " with the export-GUI interface held; AddRef and "
              "Release through different parts balance");
}

// Repeats lookups to bring out a leak or an extra release that a single lookup might hide: one
// reference lost per round would leave the count 100 too high.
CheckResult CheckBalancedLookups(const PluginEntryPoints& entry) {
  CheckResult failure;
  std::unique_ptr<PluginObject> plugin = Start(entry, &failure);
  if (plugin == nullptr) return failure;
  sparXIPluginInfo* info = plugin->Info();
  if (long count = CountOf(info); count != 1) {
    return Fail("the count after Startup is " + std::to_string(count) + ", not 1");
  }
  for (int round = 0; round < kLookupRounds; ++round) {
    for (const char* name : {sparXIPluginInfo::XID(), kExportGUIInterfaceName, kUnknownName}) {
      InterfaceRef<xIUnknown> found = TracedQuery<xIUnknown>(*plugin, name);
      ReleaseTraced(found, NameText(name));
    }
  }
  if (long count = CountOf(info); count != 1) {
    return Fail("after balanced lookups the count is " + std::to_string(count) + ", not 1");
  }
  // These two run last, once the count is known to be 1, because both helpers judge the object
  // against exactly that count.
  std::string problem = SecondObjectProblem(entry, info);
  if (problem.empty()) problem = ShutdownProblem(entry, info);
  if (!problem.empty()) return Fail(problem);
  return Pass("the count is 1 after Startup and after " + std::to_string(3 * kLookupRounds) +
              " released lookups; a second object counts on its own and its last Release "
              "returns 0 (the object is destroyed); Shutdown releases one reference and "
              "returns 0");
}

CheckResult CheckInfoNullPointers(const PluginEntryPoints& entry) {
  CheckResult failure;
  std::unique_ptr<PluginObject> plugin = Start(entry, &failure);
  if (plugin == nullptr) return failure;
  const char* info[3] = {nullptr, nullptr, nullptr};
  Version version;
  std::string problem = InfoProblem(plugin->Info(), info);
  if (problem.empty()) problem = VersionProblem(plugin->Info(), &version);
  // Returning here on a problem also protects the text below: past this point the three strings
  // and the version text are not null, so they can be joined into a std::string.
  if (!problem.empty()) return Fail(problem);
  return Pass(std::string("GetInfo \"") + info[0] + "\", \"" + info[1] + "\", \"" + info[2] +
              "\" and GetVersion \"" + version.text + "\" " + std::to_string(version.numbers[0]) +
              " " + std::to_string(version.numbers[1]) + " " + std::to_string(version.numbers[2]) +
              ", with every combination of null pointers");
}

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. The other four entries name object.counts in their third field, since their own
// readings mean little if basic counting is wrong.
const std::vector<ObjectCheck>& ObjectChecks() {
  static const std::vector<ObjectCheck> checks = {
      {"object.counts",
       "the reference count after each step",
       {"library.exports"},
       CheckCountSteps},
      {"object.interfaces", "the interfaces each name gives", {"object.counts"}, CheckInterfaces},
      {"object.shared-count", "one count for both parts", {"object.counts"}, CheckSharedCount},
      {"object.balanced-lookups",
       "the count after many lookups, objects and Shutdown",
       {"object.counts"},
       CheckBalancedLookups},
      {"object.info-null-pointers",
       "the information with null pointers",
       {"object.counts"},
       CheckInfoNullPointers},
  };
  return checks;
}

// `library` is a local that outlives the call to `check`, so the object that the check starts is
// gone before the library is. The result must hold no pointer into the plug-in, and the checks
// here copy its strings into their text.
CheckResult CheckLoadedObject(const ValidateContext& context, ObjectCheckFunction check) {
  std::string error;
  std::unique_ptr<PluginLibrary> library = PluginLibrary::Load(context.pluginDir, &error);
  if (library == nullptr) return Fail("the plug-in cannot be started: " + error);
  return check(library->Entry());
}

}  // namespace ferrule_host
