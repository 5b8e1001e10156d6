/* The plug-in's entry points and the tables of its information and export-GUI interfaces as a
 * Windows host written in C reaches them: 1-based slots as Microsoft's C++ ABI counts them,
 * the virtual destructor taking one slot. For the test hosts of the Microsoft-ABI build. */
#ifndef FERRULE_TESTS_WINDOWS_MSVC_PLUGIN_SLOTS_H
#define FERRULE_TESTS_WINDOWS_MSVC_PLUGIN_SLOTS_H

#include <stdbool.h>
#include <stdint.h>
#include <stdio.h>

/* The status of a lookup for a name the object does not answer (0x80004002). */
#define NO_INTERFACE ((long)0x80004002L)
#define NO_PANEL (-3032L)
#define NO_GUI (-3033L)

typedef struct Interface {
  const void* const* table;
} Interface;

/* Slots 1 to 4, shared by both interfaces. */
typedef long (*QueryInterfaceFn)(Interface*, const char*, void**);
typedef long (*CountFn)(Interface*);
/* Slots 5 and 6 of the information interface. */
typedef long (*GetInfoFn)(Interface*, const char**, const char**, const char**);
typedef long (*GetVersionFn)(Interface*, const char**, int32_t*, int32_t*, int32_t*);
/* Slots 5 to 9 of the export-GUI interface. */
typedef bool (*HasGUIFn)(Interface*);
typedef void (*SetPanelFn)(Interface*, void*, void*);
typedef long (*CreateGUIFn)(Interface*, const void*, uint32_t, void*, void*, void*, void**, void**);
typedef long (*GetSettingsFn)(Interface*, void*);
typedef long (*SetSettingsFn)(Interface*, const void*);

enum {
  kQueryInterfaceSlot = 1,
  kAddRefSlot = 2,
  kReleaseSlot = 3,
  kDestructorSlot = 4, /* one slot: the scalar deleting destructor */
  kGetInfoSlot = 5,
  kGetVersionSlot = 6,
  kHasGUISlot = 5,
  kSetPanelSlot = 6,
  kCreateGUISlot = 7,
  kGetSettingsSlot = 8,
  kSetSettingsSlot = 9
};

/* The operation in 1-based slot `slot` of the interface's table. */
#define SLOT(type, iface, slot) ((type)(iface)->table[(slot)-1])

typedef int32_t (*StartupFn)(Interface**);
typedef int32_t (*PluginQueryInterfaceFn)(Interface*, const char*, void**);
typedef int32_t (*ShutdownFn)(Interface*);

/* The object of sparPlugin_Startup through *info and its export-GUI interface through
 * *export_gui, each holding a reference; false, said on standard error, when either fails. */
static bool StartPlugin(StartupFn startup, PluginQueryInterfaceFn query, Interface** info,
                        Interface** export_gui) {
  *info = NULL;
  *export_gui = NULL;
  if (startup(info) != 0 || *info == NULL) {
    fprintf(stderr, "sparPlugin_Startup made no object\n");
    return false;
  }
  if (query(*info, "moXIExportGUI", (void**)export_gui) != 0 || *export_gui == NULL) {
    fprintf(stderr, "the object has no moXIExportGUI interface\n");
    return false;
  }
  return true;
}

#endif
