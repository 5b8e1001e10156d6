// The compressors the panel offers in its two compressor popups.
#pragma once

#include <cstdint>

#include "sill/zstring.h"

// One compressor. The display name is both the label and the command string of its popup
// item, and the 'mcon' of the track in the export settings record.
struct CodecEntry {
  uint32_t mediaType;   // FourCC("vido") or FourCC("audo")
  zString displayName;  // e.g. "H.264"
  uint32_t codec;       // e.g. FourCC("avc1")
};

// A doubly linked list that owns its entries. Entries are only appended; readers walk from
// First() along Node::next until null.
class CodecCatalogue {
 public:
  struct Node {
    CodecEntry* entry;
    Node* next;
    Node* previous;
  };

  CodecCatalogue() = default;
  CodecCatalogue(const CodecCatalogue&) = delete;
  CodecCatalogue& operator=(const CodecCatalogue&) = delete;
  ~CodecCatalogue() { Clear(); }

  // Takes ownership of a heap entry and appends it.
  void Append(CodecEntry* entry);
  // Frees every entry and node, front first, and leaves the list empty.
  void Clear();

  const Node* First() const { return first_; }
  const Node* Last() const { return last_; }

 private:
  Node* first_ = nullptr;
  Node* last_ = nullptr;
};
