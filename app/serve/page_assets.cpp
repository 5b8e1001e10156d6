/*
 * Finds an embedded page file by comparing `path` exactly with each table entry; the result points
 * into that table.
 */
#include "serve/page_assets.h"

namespace ferrule_host {

// Generated from page/ by embed_page.cmake.
extern const PageAsset kPageAssets[];
extern const size_t kPageAssetCount;

const PageAsset* FindPageAsset(const std::string& path) {
  for (size_t i = 0; i < kPageAssetCount; ++i) {
    if (path == kPageAssets[i].path) return &kPageAssets[i];
  }
  return nullptr;
}

}  // namespace ferrule_host
