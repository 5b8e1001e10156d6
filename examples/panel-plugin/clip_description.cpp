/*
 * Parses an XML file under the plug-in's path into a new record the caller owns; any failure gives
 * null.
 */
#include "clip_description.h"

#include "sill/zfspath.h"
#include "sill/zstring.h"
#include "sill/zxml.h"

std::unique_ptr<zRecord> LoadDescription(const ePurse& purse, const char* file) {
  zString path;
  if (purse.Resources() == nullptr || purse.Resources()->GetPluginPath(&path) != 0) return nullptr;
  path += zFSPath::DirectoryString();
  path += file;
  auto record = std::make_unique<zRecord>();
  // A failed parse frees the record, so no half-filled one escapes.
  if (zXML::ParseFile(1, *record, path.CString()) != zXML::kOk) return nullptr;
  return record;
}
