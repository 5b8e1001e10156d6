/*
 * Keeps what a purse is given; a null plugin folder is remembered as absent, so GetPluginPath
 * returns -1 without writing.
 */
#include "loom/purse.h"

eResources::eResources(const char* pluginFolder)
    : folder_(pluginFolder), has_folder_(pluginFolder != nullptr) {}

long eResources::GetPluginPath(zString* folder) const {
  if (!has_folder_ || folder == nullptr) return -1;
  *folder = folder_;
  return 0;
}

eModalHost::~eModalHost() = default;

ePurse::ePurse(eResources* resources, eModalHost* modalHost)
    : resources_(resources), modal_host_(modalHost) {}
