// zRecord: keys, variables, getters and setters. The child list lives in zrecord_tree.cpp.
#include "sill/zrecord.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <mutex>
#include <string_view>
#include <utility>

#include "sill/value_text.h"
#include "variable_index.h"

using sill::AppendBool;
using sill::AppendFloat;
using sill::AppendInt32;
using sill::AppendUInt32;

zKey::zKey(const char* name) : name_(name != nullptr ? name : "") {}

zKey::zKey(uint32_t fourcc) {
  for (int i = 0; i < 4; ++i) code_[i] = static_cast<char>(fourcc >> (24 - 8 * i));
  code_[4] = '\0';
}

void zRecord::SetTag(const char* tag) {
  tag_ = tag;
}

// --- lookup -------------------------------------------------------------------------------

namespace {

// Lengths first; the four characters of a FourCC key, which most variables have, as one word.
bool SameName(const zString& name, std::string_view wanted) {
  if (name.Length() != wanted.size()) return false;
  if (wanted.size() != 4) return std::memcmp(name.CString(), wanted.data(), wanted.size()) == 0;
  uint32_t have;
  uint32_t want;
  std::memcpy(&have, name.CString(), sizeof have);
  std::memcpy(&want, wanted.data(), sizeof want);
  return have == want;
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
using sill_detail::VariableIndex;

struct zRecord::IndexedNames {
  const VariableList& vars;
  std::string_view operator()(uint32_t at) const { return ViewOf(vars[at].name); }
};

zRecord::Variable* zRecord::FindSlot(const char* data, size_t length, IndexKey* key) {
  const std::string_view name(data, length);
  if (index_ != nullptr) {
    *key = index_->KeyOf(name);
    const uint32_t position = index_->Find(*key, IndexedNames{vars_});
    return position == VariableIndex::kNone ? nullptr : &vars_[position];
  }
  for (Variable& variable : vars_) {
    if (SameName(variable.name, name)) return &variable;
  }
  return nullptr;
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
  IndexKey found{};
  return const_cast<zRecord*>(this)->FindSlot(key.Name(), NameLength(key), &found);
}

template <typename... Args>
zRecord::Variable& zRecord::Append(const IndexKey& key, Args&&... args) {
  Variable& added = vars_.emplace_back(std::forward<Args>(args)...);
  if (index_ != nullptr) {
    index_->Insert(static_cast<uint32_t>(vars_.size() - 1), key, IndexedNames{vars_});
  } else if (vars_.size() > kIndexThreshold) {
    BuildIndex();
  }
  return added;
}

zRecord::Variable& zRecord::Slot(const zKey& key, bool knownNew) {
  const char* name = key.Name();
  const size_t length = NameLength(key);  // measured once for the lookup and the new name
  IndexKey found{};                       // hashed once for the lookup and the new entry
  // An indexed record hashes the name to enter it anyway, and must not hold it twice (equal
  // names share a probe run, which the index bounds).
  if (!knownNew || index_ != nullptr) {
    if (Variable* existing = FindSlot(name, length, &found)) return *existing;
  }
  return Append(found, name, length);
}

void zRecord::ReserveVariables(size_t count) {
  vars_.reserve(count + removed_);
}

void zRecord::BuildIndex() {
  ResetIndex(new VariableIndex(vars_.capacity()));
  for (size_t i = 0; i < vars_.size(); ++i) {
    index_->Insert(static_cast<uint32_t>(i), index_->KeyOf(ViewOf(vars_[i].name)),
                   IndexedNames{vars_});
  }
}

void zRecord::ResetIndex(VariableIndex* index) {
  delete index_;
  index_ = index;
}

void zRecord::CloseGaps() {
  vars_.erase(std::remove_if(vars_.begin(), vars_.end(),
                             [](const Variable& variable) { return variable.removed; }),
              vars_.end());
  ResetIndex(nullptr);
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
  IndexKey found{};
  Variable* variable = FindSlot(key.Name(), NameLength(key), &found);
  if (variable == nullptr) return;
  if (index_ == nullptr) {
    vars_.erase(variable);
    return;
  }
  // Indexed: the variable leaves a gap, so that no later position moves. The gaps close
  // when they are as many as the variables, or at the next read.
  index_->Erase(static_cast<uint32_t>(variable - vars_.data()), found);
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
  if (index_ != nullptr) {
    SetCString(key, value, kChangeSilent);  // looks the name up, as an indexed record must
  } else {
    // Built in place: emplace_back copies the value before it moves any variable.
    Append(IndexKey{}, name, NameLength(key), value);
  }
  Notify(name, mode);
}

bool zRecord::AddCString(zKey key, const char* value, int32_t mode) {
  const char* name = key.Name();
  const size_t length = NameLength(key);
  IndexKey found{};
  if (FindSlot(name, length, &found) != nullptr) return false;
  // Built in place: emplace_back copies the value before it moves any variable.
  Append(found, name, length, value);
  Notify(key.Name(), mode);
  return true;
}

bool zRecord::CopyVariable(const zRecord& from, zKey key, int32_t mode) {
  const Variable* source = from.Find(key);
  if (source == nullptr) return false;
  if (&from != this) {
    IndexKey found{};
    if (Variable* existing = FindSlot(source->name.CString(), source->name.Length(), &found)) {
      *existing = *source;  // the same name
    } else {
      Append(found, *source);  // `from` is another record: nothing moves
    }
  }
  Notify(key.Name(), mode);
  return true;
}
