// NameMap: a hash map keyed by view names, in which finding a name copies nothing. Private to
// loom (the glass's name index and its handlers, the string table).
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

// A name as the key of a name map: the stored key owns its text, a key made for a lookup
// borrows the caller's.
class NameKey {
 public:
  explicit NameKey(std::string_view name) : NameKey(name, true) {}  // owned
  static NameKey Borrowed(std::string_view name) { return NameKey(name, false); }
  NameKey(const NameKey& other) : NameKey(other.text_, other.owned_) {}
  NameKey(NameKey&& other) noexcept;
  NameKey& operator=(const NameKey&) = delete;

  std::string_view Text() const { return text_; }
  bool operator==(const NameKey& other) const { return text_ == other.text_; }
  struct Hash {
    size_t operator()(const NameKey& key) const { return std::hash<std::string_view>{}(key.text_); }
  };

 private:
  NameKey(std::string_view name, bool owned);
  std::string storage_;  // the text of an owned key
  bool owned_;
  std::string_view text_;
};

template <typename Value>
using NameMap = std::unordered_map<NameKey, Value, NameKey::Hash>;
