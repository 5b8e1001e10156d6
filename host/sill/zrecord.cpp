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
  tag_.assign(tag != nullptr ? tag : "");
}

// --- lookup -------------------------------------------------------------------------------

namespace {

// Lengths first; the four characters of a FourCC key, which most variables have, as one word.
bool SameName(const std::string& name, std::string_view wanted) {
  if (name.size() != wanted.size()) return false;
  if (wanted.size() != 4) return std::memcmp(name.data(), wanted.data(), wanted.size()) == 0;
  uint32_t have;
  uint32_t want;
  std::memcpy(&have, name.data(), sizeof have);
  std::memcpy(&want, wanted.data(), sizeof want);
  return have == want;
}

}  // namespace

using sill_detail::IndexKey;
using sill_detail::VariableIndex;

struct zRecord::IndexedNames {
  const VariableList& vars;
  std::string_view operator()(uint32_t at) const { return vars[at].name; }
};

zRecord::Variable* zRecord::FindSlot(std::string_view name) {
  IndexKey key{};
  return FindSlot(name, &key);
}

zRecord::Variable* zRecord::FindSlot(std::string_view name, IndexKey* key) {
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

const zRecord::Variable* zRecord::Find(std::string_view name) const {
  CloseGapsForReaders();
  return const_cast<zRecord*>(this)->FindSlot(name);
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

zRecord::Variable& zRecord::Slot(const char* name) {
  const std::string_view wanted(name);  // measured once for the lookup and the new name
  IndexKey key{};                       // hashed once for the lookup and the new entry
  if (Variable* existing = FindSlot(wanted, &key)) return *existing;
  return Append(key, wanted);
}

void zRecord::ReserveVariables(size_t count) {
  vars_.reserve(count + removed_);
}

void zRecord::BuildIndex() {
  index_ = std::make_unique<VariableIndex>(vars_.capacity());
  for (size_t i = 0; i < vars_.size(); ++i) {
    index_->Insert(static_cast<uint32_t>(i), index_->KeyOf(vars_[i].name), IndexedNames{vars_});
  }
}

void zRecord::CloseGaps() {
  vars_.erase(std::remove_if(vars_.begin(), vars_.end(),
                             [](const Variable& variable) { return variable.removed; }),
              vars_.end());
  index_.reset();
  if (vars_.size() > kIndexThreshold) BuildIndex();
  removed_.store(0, std::memory_order_release);  // last: readers wait for the whole change
}

void zRecord::CloseGapsForReaders() const {
  if (removed_.load(std::memory_order_acquire) == 0) return;
  // Readers of one record may meet its gaps together: one of them closes them.
  static std::mutex closing;
  std::lock_guard<std::mutex> hold(closing);
  if (removed_.load(std::memory_order_acquire) != 0) const_cast<zRecord*>(this)->CloseGaps();
}

const zRecord::VariableList& zRecord::Variables() const {
  CloseGapsForReaders();
  return vars_;
}

bool zRecord::ExistsName(zKey key) const {
  return Find(key.Name()) != nullptr;
}

void zRecord::RemoveVariable(zKey key) {
  IndexKey found{};
  Variable* variable = FindSlot(key.Name(), &found);
  if (variable == nullptr) return;
  if (index_ == nullptr) {
    vars_.erase(variable);
    return;
  }
  // Indexed: the variable leaves a gap, so that no later position moves. The gaps close
  // when they are as many as the variables, or at the next read.
  index_->Erase(static_cast<uint32_t>(variable - vars_.data()), found);
  variable->removed = true;
  variable->name = std::string();
  variable->text = std::string();
  if (++removed_ * 2 > vars_.size()) CloseGaps();
}

size_t zRecord::VariableCount() const {
  return Variables().size();
}

const char* zRecord::VariableName(size_t index) const {
  const VariableList& variables = Variables();
  return index < variables.size() ? variables[index].name.c_str() : "";
}

zType zRecord::VariableType(size_t index) const {
  const VariableList& variables = Variables();
  return index < variables.size() ? variables[index].type : zType::kString;
}

// --- getters ------------------------------------------------------------------------------

int32_t zRecord::AsInt32(zKey key, int32_t def) const {
  const Variable* variable = Find(key.Name());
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
      return sill::ParseInt32(variable->text, &parsed) ? parsed : def;
  }
  return def;
}

uint32_t zRecord::AsUInt32(zKey key, uint32_t def) const {
  const Variable* variable = Find(key.Name());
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
      return sill::ParseUInt32(variable->text, &parsed) ? parsed : def;
  }
  return def;
}

bool zRecord::AsBool(zKey key, bool def) const {
  const Variable* variable = Find(key.Name());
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
      return sill::ParseBool(variable->text, &parsed) ? parsed : def;
  }
  return def;
}

float zRecord::AsFloat(zKey key, float def) const {
  const Variable* variable = Find(key.Name());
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
      return sill::ParseFloat(variable->text, &parsed) ? parsed : def;
  }
  return def;
}

const char* zRecord::AsCString(zKey key, const char* def, zString* text) const {
  const Variable* variable = Find(key.Name());
  if (variable == nullptr) {
    if (text != nullptr) *text = def;
    return def;
  }
  if (variable->type == zType::kString) {
    if (text != nullptr) *text = variable->text.c_str();
    return variable->text.c_str();
  }
  if (text == nullptr) return def;
  std::string formatted;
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
  *text = formatted.c_str();
  return text->CString();
}

// --- setters ------------------------------------------------------------------------------

void zRecord::Notify(const char* name, int32_t mode) {
  if (mode == kChangeOrdinary) VariableChanged(name);
}

void zRecord::VariableChanged(const char* /*key*/) {}

zRecord::Variable& zRecord::Retyped(const char* name, zType type) {
  Variable& variable = Slot(name);
  variable.type = type;
  variable.text.clear();
  return variable;
}

void zRecord::SetInt32(zKey key, int32_t value, int32_t mode) {
  Retyped(key.Name(), zType::kInt32).i32 = value;
  Notify(key.Name(), mode);
}

void zRecord::SetUInt32(zKey key, uint32_t value, int32_t mode) {
  Retyped(key.Name(), zType::kUInt32).u32 = value;
  Notify(key.Name(), mode);
}

void zRecord::SetBool(zKey key, bool value, int32_t mode) {
  Retyped(key.Name(), zType::kBool).b = value;
  Notify(key.Name(), mode);
}

void zRecord::SetFloat(zKey key, float value, int32_t mode) {
  Retyped(key.Name(), zType::kFloat).f = value;
  Notify(key.Name(), mode);
}

void zRecord::SetCString(zKey key, const char* value, int32_t mode) {
  // Taken before Slot: `value` may point into this record, and adding a slot can move it.
  std::string copy(value != nullptr ? value : "");
  Variable& variable = Slot(key.Name());
  variable.type = zType::kString;
  variable.text = std::move(copy);
  Notify(key.Name(), mode);
}

bool zRecord::AddCString(zKey key, const char* value, int32_t mode) {
  const std::string_view name(key.Name());
  IndexKey found{};
  if (FindSlot(name, &found) != nullptr) return false;
  // The value is copied before Append moves any variable.
  Append(found, name, std::string(value != nullptr ? value : ""));
  Notify(key.Name(), mode);
  return true;
}

bool zRecord::CopyVariable(const zRecord& from, zKey key, int32_t mode) {
  const Variable* source = from.Find(key.Name());
  if (source == nullptr) return false;
  if (&from != this) {
    IndexKey found{};
    if (Variable* existing = FindSlot(source->name, &found)) {
      *existing = *source;  // the same name
    } else {
      Append(found, *source);  // `from` is another record: nothing moves
    }
  }
  Notify(key.Name(), mode);
  return true;
}
