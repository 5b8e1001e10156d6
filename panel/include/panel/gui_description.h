// Loading of GUI description files from the plug-in folder: the panel's views (for the
// plug-in object's CreateGUI) and the packetizer dialog's record (for the panel's request).
// [thread-safe] No lock, no state: each call reads the file afresh.
#pragma once

#include "loom/phoenix.h"
#include "loom/purse.h"
#include "loom/view.h"
#include "sill/zrecord.h"
#include "sill/zstring.h"

// Reads folder + separator + fileName into a new GUI record, owned by the caller; null when
// the file is missing or does not parse.
zRecord* LoadGUIDescription(const zString& folder, const zString& fileName);

// Reads `fileName` from the purse's plug-in folder into a new GUI record, owned by the
// caller; null without the host's resources or plug-in folder, or as LoadGUIDescription.
zRecord* LoadPluginGUIDescription(const ePurse& purse, const zString& fileName);
// Deletes, at every level below `record`, each element whose 'rmOS' is exactly "win",
// together with its subtree. `record` itself is not tested.
void DropRemovedElements(zRecord& record);

// Reads `fileName` from the purse's plug-in folder, drops the "win" elements and has
// `phoenix` build the views. The new root view (owned by the caller), or null on any failure.
// No record is left behind on any path.
eView* BuildGUI(ePhoenix& phoenix, ePurse& purse, const zString& fileName);
