/* The host's own objects that a host in C cannot make itself: the records, the view builder
 * and the host context it hands the plug-in, and the hold on a panel on screen. A C API over
 * sill and loom, in a DLL of the Microsoft-ABI build; the plug-in's interfaces themselves are
 * called by the C host directly. Every object belongs to the HostObjects that made it and
 * goes with HostObjects_Destroy. */
#ifndef FERRULE_TESTS_WINDOWS_MSVC_HOST_OBJECTS_H
#define FERRULE_TESTS_WINDOWS_MSVC_HOST_OBJECTS_H

#include <stdint.h>

#ifdef FERRULE_HOST_OBJECTS_BUILDING
#define HOST_OBJECTS_API __declspec(dllexport)
#else
#define HOST_OBJECTS_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef struct HostObjects HostObjects;

/* `plugin_folder` null: a host without a plug-in folder, whose CreateGUI fails. */
HOST_OBJECTS_API HostObjects* HostObjects_Create(const char* plugin_folder);
HOST_OBJECTS_API void HostObjects_Destroy(HostObjects* host);

/* The view builder (ePhoenix&) and the host context (ePurse&) for CreateGUI. */
HOST_OBJECTS_API void* HostObjects_Phoenix(HostObjects* host);
HOST_OBJECTS_API void* HostObjects_Purse(HostObjects* host);
/* A "movie" settings record whose video track is `width` wide (const zRecord&). */
HOST_OBJECTS_API void* HostObjects_NewMovie(HostObjects* host, int32_t width);
/* An empty record for GetSettings to fill (zRecord&). */
HOST_OBJECTS_API void* HostObjects_NewRecord(HostObjects* host);
/* The 'mwid' of the video track of a record that GetSettings filled; -1 when it has none,
 * -2 when the record is not tagged "movie". */
HOST_OBJECTS_API int32_t HostObjects_VideoWidth(const void* movie);
/* Puts the root view and the panel that CreateGUI gave on screen (attach, AddHandlers);
 * both then belong to `host`. */
HOST_OBJECTS_API void HostObjects_Show(HostObjects* host, void* view, void* panel);

#ifdef __cplusplus
}
#endif

#endif
