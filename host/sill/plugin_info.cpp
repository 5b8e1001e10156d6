/*
 * Returns a string literal, which lives for the whole program.
 */
#include "sill/plugin_info.h"

const char* sparXIPluginInfo::XID() {
  return "sparXIPluginInfo";
}
