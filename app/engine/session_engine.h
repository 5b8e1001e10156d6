/* The session engine: ferrule-host's session run (run/run_command.h) in a shared library of
 * its own, behind C types only, so that a front end built with another compiler or C++ ABI
 * drives it: on the Microsoft-ABI build the engine is built in that ABI with the plug-in and
 * the host libraries, and the command line (a mingw-w64 program) calls it here.
 * Strings are UTF-8 and NUL-terminated; the engine keeps no pointer after the call returns.
 * No exception leaves the engine. */
#ifndef FERRULE_ENGINE_SESSION_ENGINE_H
#define FERRULE_ENGINE_SESSION_ENGINE_H

#include <stddef.h>
#include <stdint.h>

#if defined(_WIN32)
#if defined(FERRULE_ENGINE_BUILDING)
#define FERRULE_ENGINE_API __declspec(dllexport)
#else
#define FERRULE_ENGINE_API __declspec(dllimport)
#endif
#else
#define FERRULE_ENGINE_API __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The version of this interface; a front end runs only an engine that answers its own. */
#define FERRULE_ENGINE_INTERFACE_VERSION 2

/* Where output goes: write(context, bytes, size) any number of times, flush(context) where
 * the text written so far should reach its reader (after each script line). */
typedef struct ferrule_engine_sink {
  void* context;
  void (*write)(void* context, const char* bytes, size_t size);
  void (*flush)(void* context);
} ferrule_engine_sink;

/* Where the script "-" comes from: up to `size` bytes into `buffer`, how many; 0 at the end.
 * A reader of a terminal returns at each line's end. */
typedef struct ferrule_engine_source {
  void* context;
  size_t (*read)(void* context, char* buffer, size_t size);
} ferrule_engine_source;

/* The options of a run, as ferrule-host's command line gives them. */
typedef struct ferrule_engine_run_options {
  const char* plugin_dir;    /* "": the default folder */
  const char* plugin_name;   /* "": the folder's one module (--plugin NAME) */
  const char* settings_file; /* "": a "movie" record without tracks */
  const char* script;        /* "": none (the action get); "-": `in` */
  uint32_t flags;            /* creation flags */
  int32_t json;              /* 0: text output; 1: JSON Lines */
  int32_t strict;            /* 1: exit 3 on any non-zero status */
} ferrule_engine_run_options;

FERRULE_ENGINE_API int32_t ferrule_engine_interface_version(void);

/* Runs the session of `options`: the script's output on `out`, messages on `err`. Returns the
 * exit status of ferrule-host run (0 done, 1 the plug-in cannot be loaded, 2 bad input, 3 a
 * status under strict); 1 also, with a message, when the engine fails inside. */
FERRULE_ENGINE_API int32_t ferrule_engine_run(const ferrule_engine_run_options* options,
                                              const ferrule_engine_source* in,
                                              const ferrule_engine_sink* out,
                                              const ferrule_engine_sink* err);

#ifdef __cplusplus
}
#endif

#endif
