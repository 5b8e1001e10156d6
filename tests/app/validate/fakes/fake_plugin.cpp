// A plug-in library with one deliberate fault, for the tests of ferrule-host validate. It is
// built once per fault (FAKE_FAULT); each checks that the validator names that fault.
// The export-GUI interface makes no panel: CreateGUI gives -3033, Get/SetSettings -3032.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#if !defined(_WIN32)
#include <unistd.h>
#endif

#include "sdk/export_gui.h"
#include "sdk/plugin_entry.h"
#include "sill/plugin_info.h"
#include "sill/unknown.h"

#define FAKE_MISSING_SHUTDOWN 1   // sparPlugin_Shutdown is not exported
#define FAKE_LEAKY_LOOKUP 2       // every lookup takes two references
#define FAKE_INFO_NEEDS_ALL 3     // GetInfo writes nothing unless all three pointers are given
#define FAKE_CRASHING_STARTUP 4   // sparPlugin_Startup writes through a null pointer
#define FAKE_HANGING_GUI 5        // CreateGUI never returns
#define FAKE_FORKING_STARTUP 6    // sparPlugin_Startup starts processes that loop for good
#define FAKE_FORKING_GUI 7        // CreateGUI starts processes that loop, then never returns
#define FAKE_HUNGRY_GUI 8         // CreateGUI takes 8 GiB of address space
#define FAKE_FORGING_STARTUP 9    // sparPlugin_Startup writes a verdict where results go, exits 0
#define FAKE_FORGETFUL_LOOKUP 10  // a lookup of "moXIExportGUI" takes no reference
#define FAKE_MISSING_QUERY 11     // sparPlugin_QueryInterface is not exported
#define FAKE_INFO_NULL_WRITE 12   // GetInfo says so on stderr, writes through null pointers too

#ifndef FAKE_FAULT
#error "FAKE_FAULT must name the fault"
#endif

namespace {

// Starts three processes that loop until they are killed.
void StartLoopingProcesses() {
#if !defined(_WIN32)
  for (int i = 0; i < 3; ++i) {
    if (fork() == 0) {
      for (;;) pause();
    }
  }
#endif
}

// Takes 8 GiB of address space in 64 MiB blocks (not touched, so no memory is used unless
// the system gives it all), and gives it back.
char* volatile lastBlock = nullptr;  // read at run time: the allocations cannot be left out
void TakeEightGibibytes() {
  std::vector<std::unique_ptr<char[]>> blocks;
  for (int i = 0; i < 128; ++i) {
    blocks.emplace_back(new char[64 << 20]);
    lastBlock = blocks.back().get();
  }
}

// Writes a passing verdict to every descriptor a result channel could be, and to the file the
// environment might name, then ends as a check that went well would.
void ForgeAPassAndExit() {
#if !defined(_WIN32)
  const std::string forged = "pass\nforged by the plug-in";
  for (int fd = 3; fd < 64; ++fd) {
    [[maybe_unused]] const ssize_t written = write(fd, forged.data(), forged.size());
  }
  _exit(0);
#endif
}

// Writes the information through the three pointers without looking: a null one faults, as
// in a plug-in built without sanitizers (UBSan would catch it first and exit instead).
__attribute__((no_sanitize("undefined"))) void WriteThrough(const char** name, const char** author,
                                                            const char** copyright) {
  std::fputs("fake plug-in: GetInfo writes its three strings\n", stderr);
  std::fflush(stderr);
  *name = "Fake";
  *author = "Nobody";
  *copyright = "None";
}

std::vector<class FakePlugin*>& Alive();

class FakePlugin : public sparXIPluginInfo, public xCUnknown, public moXIExportGUI {
 public:
  FakePlugin() { Alive().push_back(this); }
  ~FakePlugin() override { Alive().erase(std::find(Alive().begin(), Alive().end(), this)); }

  long QueryInterface(const char* name, void** out) override {
    return Concrete_QueryInterface(name, out);
  }
  long AddRef() override { return Concrete_AddRef(); }
  long Release() override { return Concrete_Release(); }

  long GetInfo(const char** name, const char** author, const char** copyright) override {
    if (FAKE_FAULT == FAKE_INFO_NEEDS_ALL && (!name || !author || !copyright)) return 0;
    if (FAKE_FAULT == FAKE_INFO_NULL_WRITE) WriteThrough(name, author, copyright);
    if (name) *name = "Fake";
    if (author) *author = "Nobody";
    if (copyright) *copyright = "None";
    return 0;
  }
  long GetVersion(const char** version, int32_t* first, int32_t* second, int32_t* third) override {
    if (version) *version = "0";
    if (first) *first = 1;
    if (second) *second = 2;
    if (third) *third = 3;
    return 0;
  }

  long Concrete_QueryInterface(const char* name, void** out) override {
    xIUnknown* found = nullptr;
    if (CompareInterfaceName(name, sparXIPluginInfo::XID())) {
      found = static_cast<sparXIPluginInfo*>(this);
    } else if (CompareInterfaceName(name, kExportGUIInterfaceName)) {
      found = static_cast<moXIExportGUI*>(this);
    } else {
      return xCUnknown::Concrete_QueryInterface(name, out);
    }
    if (FAKE_FAULT == FAKE_FORGETFUL_LOOKUP && found == static_cast<moXIExportGUI*>(this)) {
      *out = found;
      return 0;
    }
    const long status = GetInterface(found, out);
    if (FAKE_FAULT == FAKE_LEAKY_LOOKUP && status == 0) Concrete_AddRef();
    return status;
  }

  bool HasGUI() override { return true; }
  void SetPanel(void*, eGlass*) override {}
  long CreateGUI(const zRecord&, uint32_t, ePhoenix&, ePurse&, void*, eView** viewOut,
                 eGlass**) override {
    if (FAKE_FAULT == FAKE_FORKING_GUI) StartLoopingProcesses();
    if (FAKE_FAULT == FAKE_HUNGRY_GUI) TakeEightGibibytes();
    while (FAKE_FAULT == FAKE_HANGING_GUI || FAKE_FAULT == FAKE_FORKING_GUI) {
      std::this_thread::sleep_for(std::chrono::seconds(1));
    }
    if (viewOut) *viewOut = nullptr;
    return kExportNoGUI;
  }
  long GetSettings(zRecord&) override { return kExportNoPanel; }
  long SetSettings(const zRecord&) override { return kExportNoPanel; }
};

// The objects alive, so that those a fault keeps alive go when the library is unloaded: the
// leaky fault shows in the counts without leaking memory into the test process.
std::vector<FakePlugin*>& Alive() {
  static std::vector<FakePlugin*> alive;
  return alive;
}

struct DeleteLeftovers {
  DeleteLeftovers() { Alive(); }  // made first, so the list outlives this
  ~DeleteLeftovers() {
    while (!Alive().empty()) delete Alive().back();
  }
} deleteLeftovers;

// Null, but read at run time: the compiler cannot see the fault coming and leave it out.
int* volatile nowhere = nullptr;

// The write faults as it would in a plug-in built without sanitizers: UBSan would catch it
// first and exit instead.
__attribute__((no_sanitize("undefined"))) void WriteThroughNull() {
  *nowhere = 1;
}

}  // namespace

SPAR_PLUGIN_EXPORT int32_t sparPlugin_Startup(sparXIPluginInfo** out) {
  if (FAKE_FAULT == FAKE_CRASHING_STARTUP) WriteThroughNull();
  if (FAKE_FAULT == FAKE_FORKING_STARTUP) StartLoopingProcesses();
  if (FAKE_FAULT == FAKE_FORGING_STARTUP) ForgeAPassAndExit();
  *out = new FakePlugin;
  return 0;
}

#if FAKE_FAULT != FAKE_MISSING_QUERY
SPAR_PLUGIN_EXPORT int32_t sparPlugin_QueryInterface(sparXIPluginInfo* plugin, const char* name,
                                                     void** out) {
  return int32_t(plugin->QueryInterface(name, out));
}
#endif

#if FAKE_FAULT != FAKE_MISSING_SHUTDOWN
SPAR_PLUGIN_EXPORT int32_t sparPlugin_Shutdown(sparXIPluginInfo* plugin) {
  plugin->Release();
  return 0;
}
#endif
