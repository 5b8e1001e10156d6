/* ferrule-host validate's checks in the session engine (session_engine.h), behind C types
 * only: the checks alone touch the plug-in's objects and the host libraries', so that they
 * run in the plug-in's C++ ABI while a front end of another ABI selects them, runs each in a
 * child process of its own and reports. Strings are UTF-8 and NUL-terminated. No exception
 * leaves the engine. */
#ifndef FERRULE_ENGINE_CHECK_ENGINE_H
#define FERRULE_ENGINE_CHECK_ENGINE_H

#include "engine/session_engine.h"

#ifdef __cplusplus
extern "C" {
#endif

/* A check: its id ("group.name"), its title and the ids of the checks it needs, separated
 * by single spaces ("" for none). The strings are the engine's own, kept while it is loaded. */
typedef struct ferrule_engine_check_entry {
  const char* id;
  const char* title;
  const char* needs;
} ferrule_engine_check_entry;

/* What a check runs on. */
typedef struct ferrule_engine_check_context {
  const char* plugin_dir;
  uint32_t iterations; /* random user sessions */
  uint32_t seed;       /* of the first random session */
} ferrule_engine_check_context;

/* A check's verdict; FERRULE_ENGINE_CHECK_ERROR when the id is unknown or the engine failed
 * inside. */
#define FERRULE_ENGINE_CHECK_PASS 0
#define FERRULE_ENGINE_CHECK_FAIL 1
#define FERRULE_ENGINE_CHECK_SKIP 2
#define FERRULE_ENGINE_CHECK_ERROR (-1)

/* Loads the host's string table for the checks' panels; a warning headed by `program` on
 * `err` when it cannot be read. */
FERRULE_ENGINE_API void ferrule_engine_load_string_table(const char* program,
                                                         const ferrule_engine_sink* err);

/* The number of checks, which run in the order of their indexes. */
FERRULE_ENGINE_API int32_t ferrule_engine_check_count(void);

/* The check at `index` in `*entry`; 0, with `*entry` unchanged, when there is none. */
FERRULE_ENGINE_API int32_t ferrule_engine_check_at(int32_t index,
                                                   ferrule_engine_check_entry* entry);

/* Runs the check `id` on `context`. Each plug-in call it makes is noted on `trail` (null:
 * nowhere) in one write: " call TEXT\n" before it, " returned TEXT\n" after it. What the check
 * saw, what is wrong or why it was skipped goes to `detail`. `out_of_memory`, when not null,
 * is called instead of failing an allocation in the engine; it must not return. Returns the
 * verdict. */
FERRULE_ENGINE_API int32_t ferrule_engine_run_check(const char* id,
                                                    const ferrule_engine_check_context* context,
                                                    const ferrule_engine_sink* trail,
                                                    const ferrule_engine_sink* detail,
                                                    void (*out_of_memory)(void));

#ifdef __cplusplus
}
#endif

#endif
