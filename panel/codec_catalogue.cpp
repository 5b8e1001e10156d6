/*
 * Keeps codec entries in a doubly linked list: appending works at the tail, and clearing deletes
 * each entry together with its node.
 */
#include "panel/codec_catalogue.h"

void CodecCatalogue::Append(CodecEntry* entry) {
  Node* node = new Node{entry, nullptr, last_};
  if (last_ != nullptr) {
    last_->next = node;
  } else {
    first_ = node;
  }
  last_ = node;
}

void CodecCatalogue::Clear() {
  while (first_ != nullptr) {
    Node* node = first_;
    first_ = node->next;
    if (first_ != nullptr) first_->previous = nullptr;
    delete node->entry;
    delete node;
  }
  last_ = nullptr;
}
