// Walks of a record tree in document order along its links, without recursion, so that a tree
// of any depth is safe. Private to loom (the glass's index, the view builder).
#pragma once

#include <cstddef>

#include "sill/zrecord.h"

// Calls `visit` on `root` and every record below it. `visit` must not relink records.
template <typename Record, typename Visit>
void ForEachRecord(Record* root, Visit&& visit) {
  Record* node = root;
  while (node != nullptr) {
    visit(*node);
    if (node->FirstChild() != nullptr) {
      node = node->FirstChild();
      continue;
    }
    while (node != root && node->NextSibling() == nullptr) node = node->ParentRecord();
    node = node == root ? nullptr : node->NextSibling();
  }
}

// The records of the tree of `root`, `root` included.
inline size_t CountRecords(const zRecord& root) {
  size_t count = 0;
  ForEachRecord(&root, [&count](const zRecord&) { ++count; });
  return count;
}
