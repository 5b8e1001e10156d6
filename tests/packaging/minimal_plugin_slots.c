/* minimal_plugin_slots DLL: a Windows host written in C (no C++ ABI of its own) loads the
 * plug-in DLL, built from examples/minimal-plugin against the SDK zip, and calls each
 * operation of its information and export-GUI interfaces through the slot numbers a Windows
 * host counts, the virtual destructor taking one slot; each answer is the example's
 * (check.h). Exit status: the number of failed checks; 1 when the DLL does not load or an
 * entry point is missing, which standard error names. */
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "check.h"
#include "plugin_slots.h"

static void* EntryPoint(HMODULE plugin, const char* name) {
  void* entry = (void*)GetProcAddress(plugin, name);
  if (entry == NULL) fprintf(stderr, "the plug-in DLL does not export %s\n", name);
  return entry;
}

static bool Same(const char* text, const char* expected) {
  return text != NULL && strcmp(text, expected) == 0;
}

static void CheckInformationInterface(Interface* info) {
  const char* name = NULL;
  const char* author = NULL;
  const char* copyright = NULL;
  CHECK(SLOT(GetInfoFn, info, kGetInfoSlot)(info, &name, &author, &copyright) == 0);
  CHECK(Same(name, "Minimal plug-in") && Same(author, "ferrule examples") &&
        Same(copyright, "MIT"));
  const char* version = NULL;
  int32_t first = 0, second = -1, third = -1;
  CHECK(SLOT(GetVersionFn, info, kGetVersionSlot)(info, &version, &first, &second, &third) == 0);
  CHECK(Same(version, "Version") && first == 1 && second == 0 && third == 0);
}

/* Startup's reference and the export-GUI lookup's are held: one count for both interfaces. */
static void CheckLookupAndCount(Interface* info, Interface* export_gui) {
  void* out = info;
  CHECK(SLOT(QueryInterfaceFn, info, kQueryInterfaceSlot)(info, "noSuchInterface", &out) ==
        NO_INTERFACE);
  CHECK(out == NULL);
  CHECK(SLOT(QueryInterfaceFn, export_gui, kQueryInterfaceSlot)(export_gui, "sparXIPluginInfo",
                                                                &out) == 0);
  CHECK(out == info);
  CHECK(SLOT(CountFn, export_gui, kAddRefSlot)(export_gui) == 4);
  CHECK(SLOT(CountFn, info, kReleaseSlot)(info) == 3);
  CHECK(SLOT(CountFn, export_gui, kReleaseSlot)(export_gui) == 2);
}

/* The example offers no GUI: no panel is made, so the settings calls have none to use. */
static void CheckExportGUI(Interface* export_gui) {
  char record[64]; /* never read: there is no panel */
  CHECK(!SLOT(HasGUIFn, export_gui, kHasGUISlot)(export_gui));
  SLOT(SetPanelFn, export_gui, kSetPanelSlot)(export_gui, record, NULL);
  void* view = record;
  void* panel = record;
  CHECK(SLOT(CreateGUIFn, export_gui, kCreateGUISlot)(export_gui, record, 0xC, record, record, NULL,
                                                      &view, &panel) == NO_GUI);
  CHECK(view == NULL && panel == record);
  CHECK(SLOT(GetSettingsFn, export_gui, kGetSettingsSlot)(export_gui, record) == NO_PANEL);
  CHECK(SLOT(SetSettingsFn, export_gui, kSetSettingsSlot)(export_gui, record) == NO_PANEL);
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: minimal_plugin_slots DLL\n");
    return 1;
  }
  const char* path = argv[1];
  HMODULE plugin = LoadLibraryA(path);
  if (plugin == NULL) {
    fprintf(stderr, "LoadLibrary of %s failed, error %lu\n", path, GetLastError());
    return 1;
  }
  StartupFn startup = (StartupFn)EntryPoint(plugin, "sparPlugin_Startup");
  PluginQueryInterfaceFn query =
      (PluginQueryInterfaceFn)EntryPoint(plugin, "sparPlugin_QueryInterface");
  ShutdownFn shutdown = (ShutdownFn)EntryPoint(plugin, "sparPlugin_Shutdown");
  if (startup == NULL || query == NULL || shutdown == NULL) return 1;

  Interface* info = NULL;
  Interface* export_gui = NULL;
  if (!StartPlugin(startup, query, &info, &export_gui)) return 1;
  CheckInformationInterface(info);
  CheckLookupAndCount(info, export_gui);
  CheckExportGUI(export_gui);
  /* The last Release deletes the object through the destructor slot. */
  CHECK(SLOT(CountFn, export_gui, kReleaseSlot)(export_gui) == 1);
  CHECK(shutdown(info) == 0);
  FreeLibrary(plugin);
  if (check_failures == 0) printf("every slot of the example answered as counted\n");
  return check_failures;
}
