/* A Windows host written in C, so that no C++ ABI of its own is involved: it loads the
 * Microsoft-ABI ferrule.dll from the plug-in folder beside the program's folder and calls
 * every operation of the plug-in object and of its export-GUI interface through the slot
 * numbers a Windows host counts, the virtual destructor taking one slot. Each result is
 * checked (check.h). */
#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "check.h"
#include "host_objects.h"
#include "plugin_slots.h"

/* The plug-in folder beside the program's folder (bin\\..\\lib\\ferrule\\plugins\\ferrule),
 * as a Windows host finds it installed; false when the path does not fit. */
static bool FindPluginFolder(char* folder, size_t size) {
  static const char kFromProgram[] = "\\..\\lib\\ferrule\\plugins\\ferrule";
  const DWORD length = GetModuleFileNameA(NULL, folder, (DWORD)size);
  if (length == 0 || length >= size) return false;
  char* program_name = strrchr(folder, '\\');
  if (program_name == NULL || (size_t)(program_name - folder) + sizeof kFromProgram > size) {
    return false;
  }
  memcpy(program_name, kFromProgram, sizeof kFromProgram);
  return true;
}

static HMODULE LoadPlugin(const char* folder) {
  char path[MAX_PATH + 64];
  if (snprintf(path, sizeof path, "%s\\ferrule.dll", folder) >= (int)sizeof path) return NULL;
  return LoadLibraryA(path);
}

static void CheckInformationInterface(Interface* info) {
  const char* name = NULL;
  const char* author = NULL;
  const char* copyright = NULL;
  CHECK(SLOT(GetInfoFn, info, kGetInfoSlot)(info, &name, &author, &copyright) == 0);
  CHECK(name != NULL && strcmp(name, "Name") == 0);
  CHECK(author != NULL && strcmp(author, "Author") == 0);
  CHECK(copyright != NULL && strcmp(copyright, "Copyright") == 0);
  const char* only_author = NULL;
  CHECK(SLOT(GetInfoFn, info, kGetInfoSlot)(info, NULL, &only_author, NULL) == 0);
  CHECK(only_author != NULL && strcmp(only_author, "Author") == 0);
  CHECK(SLOT(GetInfoFn, info, kGetInfoSlot)(info, NULL, NULL, NULL) == 0);

  const char* version = NULL;
  int32_t first = 0, second = 0, third = 0;
  CHECK(SLOT(GetVersionFn, info, kGetVersionSlot)(info, &version, &first, &second, &third) == 0);
  CHECK(version != NULL && strcmp(version, "Version") == 0);
  CHECK(first == 666 && second == 667 && third == 668);
  int32_t only_second = 0;
  CHECK(SLOT(GetVersionFn, info, kGetVersionSlot)(info, NULL, NULL, &only_second, NULL) == 0);
  CHECK(only_second == 667);
}

/* Startup's one reference is held; the lookups below add and give back their own. */
static void CheckLookupAndCount(Interface* info, Interface* export_gui) {
  void* out = NULL;
  CHECK(SLOT(QueryInterfaceFn, info, kQueryInterfaceSlot)(info, "sparXIPluginInfo", &out) == 0);
  CHECK(out == info);
  CHECK(SLOT(CountFn, info, kReleaseSlot)(info) == 2);
  out = NULL;
  CHECK(SLOT(QueryInterfaceFn, export_gui, kQueryInterfaceSlot)(export_gui, "sparXIPluginInfo",
                                                                &out) == 0);
  CHECK(out == info);
  CHECK(SLOT(CountFn, export_gui, kReleaseSlot)(export_gui) == 2);
  out = info;
  CHECK(SLOT(QueryInterfaceFn, info, kQueryInterfaceSlot)(info, "noSuchInterface", &out) ==
        NO_INTERFACE);
  CHECK(out == NULL);
  /* One count for both interfaces: Startup's, the export-GUI lookup's, then these. */
  CHECK(SLOT(CountFn, export_gui, kAddRefSlot)(export_gui) == 3);
  CHECK(SLOT(CountFn, info, kAddRefSlot)(info) == 4);
  CHECK(SLOT(CountFn, info, kReleaseSlot)(info) == 3);
  CHECK(SLOT(CountFn, export_gui, kReleaseSlot)(export_gui) == 2);
}

/* Before any panel: every answer that needs none. */
static void CheckExportGUIWithoutPanel(Interface* export_gui) {
  char record[64]; /* never read without a panel */
  CHECK(SLOT(HasGUIFn, export_gui, kHasGUISlot)(export_gui));
  CHECK(SLOT(GetSettingsFn, export_gui, kGetSettingsSlot)(export_gui, record) == NO_PANEL);
  CHECK(SLOT(SetSettingsFn, export_gui, kSetSettingsSlot)(export_gui, record) == NO_PANEL);
  void* panel = record;
  CHECK(SLOT(CreateGUIFn, export_gui, kCreateGUISlot)(export_gui, record, 0xC, record, record, NULL,
                                                      NULL, &panel) == NO_GUI);
  CHECK(panel == record);
  SLOT(SetPanelFn, export_gui, kSetPanelSlot)(export_gui, record, NULL);
  CHECK(SLOT(GetSettingsFn, export_gui, kGetSettingsSlot)(export_gui, record) == NO_PANEL);
  CHECK(SLOT(HasGUIFn, export_gui, kHasGUISlot)(export_gui));
}

/* With the host's objects: panels made, shown, fed and read back, replaced and dropped. */
static void CheckExportGUIWithPanels(Interface* export_gui, const char* plugin_folder) {
  HostObjects* host = HostObjects_Create(plugin_folder);
  HostObjects* folderless = HostObjects_Create(NULL);
  CreateGUIFn create = SLOT(CreateGUIFn, export_gui, kCreateGUISlot);
  GetSettingsFn get = SLOT(GetSettingsFn, export_gui, kGetSettingsSlot);
  SetSettingsFn set = SLOT(SetSettingsFn, export_gui, kSetSettingsSlot);
  SetPanelFn set_panel = SLOT(SetPanelFn, export_gui, kSetPanelSlot);

  void* view = NULL;
  void* panel = NULL;
  CHECK(create(export_gui, HostObjects_NewMovie(host, 640), 0xC, HostObjects_Phoenix(host),
               HostObjects_Purse(host), NULL, &view, &panel) == 0);
  CHECK(view != NULL && panel != NULL);
  if (view == NULL || panel == NULL) {
    HostObjects_Destroy(folderless);
    HostObjects_Destroy(host);
    return;
  }
  HostObjects_Show(host, view, panel);
  void* settings = HostObjects_NewRecord(host);
  CHECK(get(export_gui, settings) == 0);
  CHECK(HostObjects_VideoWidth(settings) == 640);
  CHECK(set(export_gui, HostObjects_NewMovie(host, 320)) == 0);
  settings = HostObjects_NewRecord(host);
  CHECK(get(export_gui, settings) == 0);
  CHECK(HostObjects_VideoWidth(settings) == 320);

  /* A CreateGUI that fails (no plug-in folder) keeps the panel. */
  void* no_view = panel;
  void* no_panel = NULL;
  CHECK(create(export_gui, HostObjects_NewMovie(folderless, 160), 0,
               HostObjects_Phoenix(folderless), HostObjects_Purse(folderless), NULL, &no_view,
               &no_panel) == NO_GUI);
  CHECK(no_view == NULL && no_panel == NULL);
  settings = HostObjects_NewRecord(host);
  CHECK(get(export_gui, settings) == 0);
  CHECK(HostObjects_VideoWidth(settings) == 320);

  /* A second panel replaces the first; SetPanel moves between them and to none. */
  void* second_view = NULL;
  void* second = NULL;
  CHECK(create(export_gui, HostObjects_NewMovie(host, 480), 0, HostObjects_Phoenix(host),
               HostObjects_Purse(host), NULL, &second_view, &second) == 0);
  CHECK(second != NULL && second != panel);
  if (second != NULL && second_view != NULL) HostObjects_Show(host, second_view, second);
  settings = HostObjects_NewRecord(host);
  CHECK(get(export_gui, settings) == 0);
  CHECK(HostObjects_VideoWidth(settings) == 480);
  set_panel(export_gui, NULL, panel);
  settings = HostObjects_NewRecord(host);
  CHECK(get(export_gui, settings) == 0);
  CHECK(HostObjects_VideoWidth(settings) == 320);
  set_panel(export_gui, NULL, NULL);
  CHECK(get(export_gui, settings) == NO_PANEL);
  CHECK(set(export_gui, settings) == NO_PANEL);
  CHECK(SLOT(HasGUIFn, export_gui, kHasGUISlot)(export_gui));
  HostObjects_Destroy(folderless);
  HostObjects_Destroy(host);
}

int main(void) {
  char plugin_folder[MAX_PATH];
  if (!FindPluginFolder(plugin_folder, sizeof plugin_folder)) {
    fprintf(stderr, "the program's path is too long\n");
    return 1;
  }
  HMODULE plugin = LoadPlugin(plugin_folder);
  if (plugin == NULL) {
    fprintf(stderr, "LoadLibrary of ferrule.dll failed, error %lu\n", GetLastError());
    return 1;
  }
  StartupFn startup = (StartupFn)(void (*)(void))GetProcAddress(plugin, "sparPlugin_Startup");
  PluginQueryInterfaceFn query =
      (PluginQueryInterfaceFn)(void (*)(void))GetProcAddress(plugin, "sparPlugin_QueryInterface");
  ShutdownFn shutdown = (ShutdownFn)(void (*)(void))GetProcAddress(plugin, "sparPlugin_Shutdown");
  if (startup == NULL || query == NULL || shutdown == NULL) {
    fprintf(stderr, "an entry point is missing\n");
    return 1;
  }
  Interface* info = NULL;
  Interface* export_gui = NULL;
  if (!StartPlugin(startup, query, &info, &export_gui)) return 1;
  CHECK((void*)export_gui != (void*)info);

  CheckInformationInterface(info);
  CheckLookupAndCount(info, export_gui);
  CheckExportGUIWithoutPanel(export_gui);
  CheckExportGUIWithPanels(export_gui, plugin_folder);

  CHECK(SLOT(CountFn, export_gui, kReleaseSlot)(export_gui) == 1);
  CHECK(shutdown(info) == 0);
  FreeLibrary(plugin);
  if (check_failures == 0) printf("every slot answered as counted\n");
  return check_failures;
}
