// The page's files (page/), embedded in the program at build time.
#pragma once

#include <cstddef>
#include <string>

namespace ferrule_host {

struct PageAsset {
  const char* path;         // "/index.html", "/panel.css", ...
  const char* contentType;  // with the charset
  const unsigned char* data;
  size_t size;
};

// The file served at `path`, or null.
const PageAsset* FindPageAsset(const std::string& path);

}  // namespace ferrule_host
