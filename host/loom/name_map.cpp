#include "name_map.h"

#include <utility>

NameKey::NameKey(std::string_view name, bool owned)
    : storage_(owned ? name : std::string_view()),
      owned_(owned),
      text_(owned ? std::string_view(storage_) : name) {}

// An owned key points at its own storage, which a move may leave in place (a short name
// lives inside the string): the text is pointed at the new storage again.
NameKey::NameKey(NameKey&& other) noexcept
    : storage_(std::move(other.storage_)), owned_(other.owned_), text_(other.text_) {
  if (owned_) text_ = storage_;
}
