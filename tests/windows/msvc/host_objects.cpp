// The C API of host_objects.h over sill and loom.
#include "host_objects.h"

#include <cstring>
#include <memory>
#include <vector>

#include "loom/glass.h"
#include "loom/phoenix.h"
#include "loom/purse.h"
#include "loom/shown_glass.h"
#include "loom/view.h"
#include "sill/change_mode.h"
#include "sill/fourcc.h"
#include "sill/zrecord.h"
#include "sill/zxml.h"

// Owns everything that the C host is handed as a bare pointer, so deleting this one struct ends it
// all. The creating functions store a record here and return its address, and showing a panel
// moves it and its view in. Members go in reverse order of declaration: panels, then records, and
// the purse before the resources it points to.
struct HostObjects {
  explicit HostObjects(const char* pluginFolder)
      : resources(pluginFolder), purse(&resources, nullptr) {}

  eResources resources;
  ePurse purse;
  ePhoenix phoenix;
  std::vector<std::unique_ptr<zRecord>> records;
  std::vector<ShownGlass<>> shown;  // after the records: closed first
};

namespace {

// Each record has its own allocation, so the pointers handed out earlier stay valid when the
// vector grows.
zRecord* Keep(HostObjects* host, std::unique_ptr<zRecord> record) {
  host->records.push_back(std::move(record));
  return host->records.back().get();
}

}  // namespace

HostObjects* HostObjects_Create(const char* plugin_folder) {
  return new HostObjects(plugin_folder);
}

void HostObjects_Destroy(HostObjects* host) {
  delete host;
}

void* HostObjects_Phoenix(HostObjects* host) {
  return &host->phoenix;
}

void* HostObjects_Purse(HostObjects* host) {
  return &host->purse;
}

void* HostObjects_NewMovie(HostObjects* host, int32_t width) {
  auto movie = std::make_unique<zRecord>();
  zXML::SetTag(*movie, "movie");
  movie->SetCString("format", "QuickTime", kChangeOrdinary);
  auto* video = new zRecord;
  zXML::SetTag(*video, "track");
  video->SetInt32(FourCC("type"), int32_t(FourCC("vido")), kChangeOrdinary);
  video->SetInt32(FourCC("mwid"), width, kChangeOrdinary);
  movie->AddChild(video, zRecord::kAppend);
  return Keep(host, std::move(movie));
}

void* HostObjects_NewRecord(HostObjects* host) {
  return Keep(host, std::make_unique<zRecord>());
}

int32_t HostObjects_VideoWidth(const void* movie) {
  const auto* record = static_cast<const zRecord*>(movie);
  if (std::strcmp(record->Tag(), "movie") != 0) return -2;
  for (const zRecord* track = record->FirstChild(); track != nullptr;
       track = track->NextSibling()) {
    // Only direct children are searched and the first video track decides: without a 'mwid' it
    // gives -1, even if a later one has a width.
    if (track->AsInt32(FourCC("type"), 0) == int32_t(FourCC("vido"))) {
      return track->AsInt32(FourCC("mwid"), -1);
    }
  }
  return -1;
}

// Both pointers arrive as void*, so the compiler can't notice a view and a panel passed in the
// wrong order.
void HostObjects_Show(HostObjects* host, void* view, void* panel) {
  host->shown.emplace_back(std::unique_ptr<eGlass>(static_cast<eGlass*>(panel)),
                           std::unique_ptr<eView>(static_cast<eView*>(view)));
}
