// zRecord: keys, variables, getters and setters. The child list lives in zrecord_tree.cpp.
#include "sill/zrecord.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "inline_text.h"
#include "name_summary.h"
#include "same_bytes.h"
#include "sill/value_text.h"
#include "variable_index.h"

using sill::AppendBool;
using sill::AppendFloat;
using sill::AppendInt32;
using sill::AppendUInt32;
using sill_detail::LoadWord;

zKey::zKey(const char* name) : name_(name != nullptr ? name : "") {}

zKey::zKey(uint32_t fourcc) {
  for (int i = 0; i < 4; ++i) code_[i] = static_cast<char>(fourcc >> (24 - 8 * i));
  code_[4] = '\0';
}

void zRecord::SetTag(const char* tag) {
  tag_ = tag;
}

zRecord::Variable::Variable(const char* variableName, size_t nameLength) {
  sill_detail::InlineText::Fill(name, variableName, nameLength);
}

zRecord::Variable::Variable(const char* variableName, size_t nameLength, const char* value,
                            size_t valueLength)
    : type(zType::kString) {
  sill_detail::InlineText::Fill(name, variableName, nameLength);
  sill_detail::InlineText::Fill(text, value, valueLength);
}

// --- lookup -------------------------------------------------------------------------------

namespace {

// The first variable of `name` in [first, last): lengths first; the four bytes of a FourCC
// key, which most variables have, as one word loaded once. Inlined into each lookup, which
// spares the call and its spills. Other names go to memcmp: an inline compare here as well
// would have the compiler stop inlining it into SameChildren, where it counts more.
template <typename Variable>
[[gnu::always_inline]] inline Variable* Search(Variable* first, Variable* last,
                                               std::string_view name) {
  if (name.size() == 4) {
    const uint32_t wanted = LoadWord<uint32_t>(name.data());
    for (; first != last; ++first) {
      const zString& have = first->name;
      if (have.Length() == 4 && LoadWord<uint32_t>(have.CString()) == wanted) return first;
    }
    return nullptr;
  }
  for (; first != last; ++first) {
    const zString& have = first->name;
    if (have.Length() == name.size() &&
        std::memcmp(have.CString(), name.data(), name.size()) == 0) {
      return first;
    }
  }
  return nullptr;
}

std::string_view ViewOf(const zString& text) {
  return {text.CString(), text.Length()};
}

// The gap count is read by side-by-side readers and cleared by the one that closes the gaps.
uint32_t LoadGaps(const uint32_t* removed) {
  return __atomic_load_n(removed, __ATOMIC_ACQUIRE);
}

}  // namespace

using sill_detail::IndexKey;
using sill_detail::kAnyNames;
using sill_detail::MayHold;
using sill_detail::NameBits;
using sill_detail::VariableIndex;

struct zRecord::IndexedNames {
  const VariableList& vars;
  std::string_view operator()(uint32_t at) const { return ViewOf(vars[at].name); }
};

struct zRecord::NameKey {
  IndexKey indexed;  // the name, and its hash once FindSlot has met an index
  uint64_t bits;     // in the name summary; 0 until asked for
  uint64_t Bits() {
    if (bits == 0) bits = NameBits(indexed.name.data(), indexed.name.size());
    return bits;
  }
};

zRecord::NameKey zRecord::KeyOf(const char* name, size_t length) {
  return {{{name, length}, 0}, 0};
}

// Most lookups meet a record without an index: its variables are searched when the summary
// of their names lets the name through (or is not asked). The way of an indexed record spills
// nothing here.
inline zRecord::Variable* zRecord::FindSlot(NameKey& key, bool askSummary) {
  if ((index_or_names_ & 1) == 0) return FindIndexed(key);
  if (askSummary && index_or_names_ != kAnyNames && !MayHold(index_or_names_, key.Bits())) {
    return nullptr;
  }
  return Search(vars_.begin(), vars_.end(), key.indexed.name);
}

[[gnu::noinline]] zRecord::Variable* zRecord::FindIndexed(NameKey& key) {
  VariableIndex* index = Index();
  key.indexed = index->KeyOf(key.indexed.name);
  const uint32_t position = index->Find(key.indexed, IndexedNames{vars_});
  return position == VariableIndex::kNone ? nullptr : &vars_[position];
}

// A FourCC's four characters hold no NUL unless the code has a zero byte.
size_t zRecord::NameLength(const zKey& key) {
  if (key.name_ != nullptr) return std::strlen(key.name_);
  uint32_t code;
  std::memcpy(&code, key.code_, sizeof code);
  const bool hasZeroByte = ((code - 0x01010101u) & ~code & 0x80808080u) != 0;
  return hasZeroByte ? std::strlen(key.code_) : 4;
}

const zRecord::Variable* zRecord::Find(const zKey& key) const {
  CloseGapsForReaders();
  NameKey name = KeyOf(key.Name(), NameLength(key));
  return const_cast<zRecord*>(this)->FindSlot(name, false);
}

template <typename... Args>
zRecord::Variable& zRecord::Append(NameKey& key, Args&&... args) {
  Variable& added = vars_.emplace_back(std::forward<Args>(args)...);
  if (VariableIndex* index = Index()) {
    index->Insert(static_cast<uint32_t>(vars_.size() - 1), key.indexed, IndexedNames{vars_});
  } else if (vars_.size() > kIndexThreshold) {
    BuildIndex();
  } else if (index_or_names_ != kAnyNames) {
    index_or_names_ |= key.Bits();
  }
  return added;
}

zRecord::Variable& zRecord::Slot(const zKey& key, bool knownNew) {
  // Measured and hashed once for the lookup and the new entry.
  NameKey name = KeyOf(key.Name(), NameLength(key));
  // An indexed record hashes the name to enter it anyway, and must not hold it twice (equal
  // names share a probe run, which the index bounds).
  if (!knownNew || Index() != nullptr) {
    if (Variable* existing = FindSlot(name)) return *existing;
  } else {
    ForgoSummary();
  }
  return Append(name, name.indexed.name.data(), name.indexed.name.size());
}

void zRecord::ReserveVariables(size_t count) {
  vars_.reserve(count + removed_);
}

// Built whole before it replaces the summary: one that fails half-way changes nothing.
void zRecord::BuildIndex() {
  std::unique_ptr<VariableIndex> index(new VariableIndex(vars_.capacity()));
  for (size_t i = 0; i < vars_.size(); ++i) {
    index->Insert(static_cast<uint32_t>(i), index->KeyOf(ViewOf(vars_[i].name)),
                  IndexedNames{vars_});
  }
  SetIndex(index.release());
}

void zRecord::SetIndex(VariableIndex* index) {
  delete Index();
  index_or_names_ = reinterpret_cast<uintptr_t>(index);
}

void zRecord::SetNames(uint64_t names) {
  delete Index();
  index_or_names_ = names;
}

// A known-new append does not hash its name (the parser's way of filling a record): the
// record then searches for every name, as it would with no summary.
void zRecord::ForgoSummary() {
  index_or_names_ = kAnyNames;
}

uint64_t zRecord::SummaryOfNames() const {
  uint64_t names = sill_detail::kNoNames;
  for (const Variable& variable : vars_) {
    names |= NameBits(variable.name.CString(), variable.name.Length());
  }
  return names;
}

void zRecord::CloseGaps() {
  vars_.erase(std::remove_if(vars_.begin(), vars_.end(),
                             [](const Variable& variable) { return variable.removed; }),
              vars_.end());
  SetNames(SummaryOfNames());  // the index's positions moved
  if (vars_.size() > kIndexThreshold) BuildIndex();
  __atomic_store_n(&removed_, 0, __ATOMIC_RELEASE);  // last: readers wait for the whole change
}

void zRecord::CloseGapsForReaders() const {
  if (LoadGaps(&removed_) == 0) return;
  // Readers of one record may meet its gaps together: one of them closes them.
  static std::mutex closing;
  std::lock_guard<std::mutex> hold(closing);
  if (LoadGaps(&removed_) != 0) const_cast<zRecord*>(this)->CloseGaps();
}

const zRecord::VariableList& zRecord::Variables() const {
  CloseGapsForReaders();
  return vars_;
}

bool zRecord::ExistsName(zKey key) const {
  return Find(key) != nullptr;
}

void zRecord::RemoveVariable(zKey key) {
  NameKey name = KeyOf(key.Name(), NameLength(key));
  Variable* variable = FindSlot(name);
  if (variable == nullptr) return;
  VariableIndex* index = Index();
  if (index == nullptr) {
    vars_.erase(variable);
    index_or_names_ = SummaryOfNames();  // other names may share the removed one's bits
    return;
  }
  // Indexed: the variable leaves a gap, so that no later position moves. The gaps close
  // when they are as many as the variables, or at the next read.
  index->Erase(static_cast<uint32_t>(variable - vars_.data()), name.indexed);
  variable->removed = true;
  variable->name = zString();
  variable->text = zString();
  if (++removed_ * 2 > vars_.size()) CloseGaps();
}

size_t zRecord::VariableCount() const {
  return Variables().size();
}

const char* zRecord::VariableName(size_t index) const {
  const VariableList& variables = Variables();
  return index < variables.size() ? variables[index].name.CString() : "";
}

zType zRecord::VariableType(size_t index) const {
  const VariableList& variables = Variables();
  return index < variables.size() ? variables[index].type : zType::kString;
}

// --- getters ------------------------------------------------------------------------------

int32_t zRecord::AsInt32(zKey key, int32_t def) const {
  const Variable* variable = Find(key);
  if (variable == nullptr) return def;
  int32_t parsed = def;
  switch (variable->type) {
    case zType::kInt32:
      return variable->i32;
    case zType::kUInt32:
      return variable->u32 <= uint32_t(std::numeric_limits<int32_t>::max())
                 ? static_cast<int32_t>(variable->u32)
                 : def;
    case zType::kBool:
      return variable->b ? 1 : 0;
    case zType::kFloat:
      return def;
    case zType::kString:
      return sill::ParseInt32(ViewOf(variable->text), &parsed) ? parsed : def;
  }
  return def;
}

uint32_t zRecord::AsUInt32(zKey key, uint32_t def) const {
  const Variable* variable = Find(key);
  if (variable == nullptr) return def;
  uint32_t parsed = def;
  switch (variable->type) {
    case zType::kInt32:
      return variable->i32 >= 0 ? static_cast<uint32_t>(variable->i32) : def;
    case zType::kUInt32:
      return variable->u32;
    case zType::kBool:
      return variable->b ? 1 : 0;
    case zType::kFloat:
      return def;
    case zType::kString:
      return sill::ParseUInt32(ViewOf(variable->text), &parsed) ? parsed : def;
  }
  return def;
}

bool zRecord::AsBool(zKey key, bool def) const {
  const Variable* variable = Find(key);
  if (variable == nullptr) return def;
  bool parsed = def;
  switch (variable->type) {
    case zType::kInt32:
      return variable->i32 == 0 || variable->i32 == 1 ? variable->i32 == 1 : def;
    case zType::kUInt32:
      return variable->u32 == 0 || variable->u32 == 1 ? variable->u32 == 1 : def;
    case zType::kBool:
      return variable->b;
    case zType::kFloat:
      return def;
    case zType::kString:
      return sill::ParseBool(ViewOf(variable->text), &parsed) ? parsed : def;
  }
  return def;
}

float zRecord::AsFloat(zKey key, float def) const {
  const Variable* variable = Find(key);
  if (variable == nullptr) return def;
  float parsed = def;
  switch (variable->type) {
    case zType::kInt32:
      return static_cast<float>(variable->i32);
    case zType::kUInt32:
      return static_cast<float>(variable->u32);
    case zType::kBool:
      return def;
    case zType::kFloat:
      return variable->f;
    case zType::kString:
      return sill::ParseFloat(ViewOf(variable->text), &parsed) ? parsed : def;
  }
  return def;
}

const char* zRecord::AsCString(zKey key, const char* def, zString* text) const {
  const Variable* variable = Find(key);
  if (variable == nullptr) {
    if (text != nullptr) *text = def;
    return def;
  }
  if (variable->type == zType::kString) {
    if (text != nullptr) *text = variable->text;
    return variable->text.CString();
  }
  if (text == nullptr) return def;
  zString formatted;
  switch (variable->type) {
    case zType::kInt32:
      AppendInt32(formatted, variable->i32);
      break;
    case zType::kUInt32:
      AppendUInt32(formatted, variable->u32);
      break;
    case zType::kBool:
      AppendBool(formatted, variable->b);
      break;
    case zType::kFloat:
      AppendFloat(formatted, variable->f);
      break;
    case zType::kString:
      break;
  }
  *text = static_cast<zString&&>(formatted);
  return text->CString();
}

// --- setters ------------------------------------------------------------------------------

void zRecord::Notify(const char* name, int32_t mode) {
  if (mode == kChangeOrdinary) VariableChanged(name);
}

void zRecord::VariableChanged(const char* /*key*/) {}

zRecord::Variable& zRecord::Retyped(const zKey& key, zType type, bool knownNew) {
  Variable& variable = Slot(key, knownNew);
  variable.type = type;
  variable.text.Clear();
  return variable;
}

void zRecord::SetInt32(zKey key, int32_t value, int32_t mode) {
  Retyped(key, zType::kInt32, false).i32 = value;
  Notify(key.Name(), mode);
}

void zRecord::SetUInt32(zKey key, uint32_t value, int32_t mode) {
  Retyped(key, zType::kUInt32, false).u32 = value;
  Notify(key.Name(), mode);
}

void zRecord::SetBool(zKey key, bool value, int32_t mode) {
  Retyped(key, zType::kBool, false).b = value;
  Notify(key.Name(), mode);
}

void zRecord::SetFloat(zKey key, float value, int32_t mode) {
  Retyped(key, zType::kFloat, false).f = value;
  Notify(key.Name(), mode);
}

void zRecord::SetCString(zKey key, const char* value, int32_t mode) {
  // Taken before Slot: `value` may point into this record, and adding a slot can move it.
  zString copy(value);
  Variable& variable = Slot(key, false);
  variable.type = zType::kString;
  variable.text = std::move(copy);
  Notify(key.Name(), mode);
}

void zRecord::AppendNewInt32(zKey key, int32_t value, int32_t mode) {
  Retyped(key, zType::kInt32, true).i32 = value;
  Notify(key.Name(), mode);
}

void zRecord::AppendNewUInt32(zKey key, uint32_t value, int32_t mode) {
  Retyped(key, zType::kUInt32, true).u32 = value;
  Notify(key.Name(), mode);
}

void zRecord::AppendNewBool(zKey key, bool value, int32_t mode) {
  Retyped(key, zType::kBool, true).b = value;
  Notify(key.Name(), mode);
}

void zRecord::AppendNewFloat(zKey key, float value, int32_t mode) {
  Retyped(key, zType::kFloat, true).f = value;
  Notify(key.Name(), mode);
}

void zRecord::AppendNewCString(zKey key, const char* value, int32_t mode) {
  const char* name = key.Name();
  if (Index() != nullptr) {
    SetCString(key, value, kChangeSilent);  // looks the name up, as an indexed record must
  } else {
    const char* text = value != nullptr ? value : "";
    AppendNewText(name, NameLength(key), text, std::strlen(text));
  }
  Notify(name, mode);
}

void zRecord::AppendNewText(const char* name, size_t nameLength, const char* value,
                            size_t valueLength) {
  // Built in place: emplace_back copies the value before it moves any variable.
  NameKey added = KeyOf(name, nameLength);
  ForgoSummary();
  Append(added, name, nameLength, value, valueLength);
}

bool zRecord::AddCString(zKey key, const char* value, int32_t mode) {
  const char* text = value != nullptr ? value : "";
  if (!AddText(key.Name(), NameLength(key), text, std::strlen(text))) return false;
  Notify(key.Name(), mode);
  return true;
}

bool zRecord::AddText(const char* name, size_t nameLength, const char* value, size_t valueLength) {
  NameKey found = KeyOf(name, nameLength);
  if (FindSlot(found) != nullptr) return false;
  // Built in place: emplace_back copies the value before it moves any variable.
  Append(found, name, nameLength, value, valueLength);
  return true;
}

bool zRecord::CopyVariable(const zRecord& from, zKey key, int32_t mode) {
  const Variable* source = from.Find(key);
  if (source == nullptr) return false;
  if (&from != this) {
    NameKey found = KeyOf(source->name.CString(), source->name.Length());
    if (Variable* existing = FindSlot(found)) {
      *existing = *source;  // the same name
    } else {
      Append(found, *source);  // `from` is another record: nothing moves
    }
  }
  Notify(key.Name(), mode);
  return true;
}
