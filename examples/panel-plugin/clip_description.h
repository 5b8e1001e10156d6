// Reading a GUI description of the plug-in folder that the host's purse names.
#pragma once

#include <memory>

#include "loom/purse.h"
#include "sill/zrecord.h"

// The GUI record of `file` in the plug-in folder, the caller's; null without the host's
// folder or when the file is missing or does not parse.
std::unique_ptr<zRecord> LoadDescription(const ePurse& purse, const char* file);
