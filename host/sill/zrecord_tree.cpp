// zRecord: construction, copy, deletion and the child list. Deep trees are copied and
// deleted by walking the sibling and parent links instead of recursing, so no tree is too
// deep for the stack.
#include <algorithm>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <utility>

#include "inline_text.h"
#include "name_summary.h"
#include "record_pool.h"
#include "same_bytes.h"
#include "sill/zrecord.h"
#include "variable_index.h"

using sill_detail::SameBytes;
using sill_detail::VariableIndex;

namespace {

// Records waiting to be deleted on this thread, chained through their sibling links, and
// whether a destructor further up this thread's stack is already deleting them. A record's
// destructor queues its children instead of deleting them itself; the outermost one
// deletes the queue, so deletion never nests more than one level whatever the depth, and
// each child is deleted through its own (virtual) destructor while its children are still
// attached.
thread_local zRecord* t_queue = nullptr;
thread_local bool t_deleting = false;

// A record's variables written over with copies of another's (templates, so that they reach
// the record's private variable type). Short names and texts, the usual case, are written in
// line by InlineText; a variable with a long one takes the ordinary assignment, out of line.
// `to` and `from` are the data of different vectors, held in locals so that the stores
// through the strings' bytes do not make the loop reload them.
template <typename Variable>
[[gnu::noinline]] void AssignVariable(Variable& to, const Variable& from) {
  to = from;
}

template <typename Variable>
void WriteVariablesOver(Variable* to, const Variable* from, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const Variable& source = from[i];
    Variable& target = to[i];
    if ((source.name.Length() | source.text.Length()) > zString::kInlineRoom) {
      AssignVariable(target, source);
      continue;
    }
    sill_detail::InlineText::WriteOver(target.name, source.name);
    target.type = source.type;
    target.removed = source.removed;
    std::memcpy(&target.u32, &source.u32, sizeof target.u32);  // the value, whatever its type
    sill_detail::InlineText::WriteOver(target.text, source.text);
  }
}

// The variables of `from` from `first` on, copied onto the end of `to`. Out of line: the
// allocation they may need has every caller look up the thread's block cache first.
template <typename List>
[[gnu::noinline]] void AppendCopies(List& to, const List& from, size_t first) {
  for (size_t i = first; i < from.size(); ++i) to.emplace_back(from[i]);
}

}  // namespace

// Defined here as well, so that the library exports it: a module that binds it to a reference
// (std::min, a test macro) finds it in the DLL on Windows.
constexpr int32_t zRecord::kAppend;

void* zRecord::operator new(size_t size) {
  return sill_detail::AllocateRecordBlock(size);
}

void zRecord::operator delete(void* block, size_t size) noexcept {
  sill_detail::FreeRecordBlock(block, size);
}

zRecord::zRecord() = default;

zRecord::zRecord(const zRecord& other) {
  try {
    AssignContentFrom(other);
  } catch (...) {
    DeleteChildren();
    delete Index();
    throw;
  }
}

zRecord& zRecord::operator=(const zRecord& other) {
  if (this == &other) return *this;
  if (other.IsWithin(*this) || IsWithin(other)) {
    // One tree holds the other, so copying in place would delete or revisit the source:
    // copy it aside first, then take the copy's content.
    zRecord copy(other);
    std::swap(tag_, copy.tag_);
    vars_.swap(copy.vars_);
    std::swap(index_or_names_, copy.index_or_names_);
    removed_ = 0;  // a copy has no gaps
    DeleteChildren();
    while (zRecord* child = copy.first_child_) {
      copy.UnlinkChild(child);
      InsertChild(child, nullptr);
    }
    return *this;
  }
  AssignContentFrom(other);
  return *this;
}

zRecord::~zRecord() {
  if (parent_ != nullptr) parent_->UnlinkChild(this);
  DeleteChildren();
  delete Index();
}

void zRecord::MakeEmpty() {
  vars_.clear();
  SetNames(sill_detail::kNoNames);
  removed_ = 0;
  DeleteChildren();
}

void zRecord::AssignContentFrom(const zRecord& other) {
  // Pre-order walk of both trees in step; ShapeChildrenLike keeps them in step.
  zRecord* into = this;
  const zRecord* from = &other;
  for (;;) {
    into->CopyOwnContentFrom(*from);
    if (into->first_child_ != nullptr || from->first_child_ != nullptr) {
      into->ShapeChildrenLike(*from);
    }
    if (from->first_child_ != nullptr) {
      into = into->first_child_;
      from = from->first_child_;
      continue;
    }
    while (from != &other && from->next_ == nullptr) {
      from = from->parent_;
      into = into->parent_;
    }
    if (from == &other) return;
    from = from->next_;
    into = into->next_;
  }
}

// Children leave before they are deleted, as DeleteChildren has them do.
void zRecord::ShapeChildrenLike(const zRecord& other) {
  while (child_count_ > other.child_count_) {
    zRecord* surplus = last_child_;
    UnlinkChild(surplus);
    delete surplus;
  }
  for (zRecord* child = first_child_; child != nullptr; child = child->next_) {
    if (typeid(*child) == typeid(zRecord)) continue;
    auto* plain = new zRecord;
    InsertChild(plain, child);
    UnlinkChild(child);
    delete child;
    child = plain;
  }
  while (child_count_ < other.child_count_) InsertChild(new zRecord, nullptr);
}

void zRecord::CopyOwnContentFrom(const zRecord& other) {
  tag_ = other.tag_;
  CopyVariablesFrom(other);
}

void zRecord::CopyVariablesFrom(const zRecord& other) {
  if (&other == this) return;
  const VariableList& from = other.Variables();
  // No index and no summary until the variables are all there: one that throws half-way
  // leaves a record that searches its variables.
  SetNames(sill_detail::kAnyNames);
  if (vars_.size() == 0) {
    vars_ = from;  // one block, copied in one pass
  } else {
    // Written over the variables there, which keeps the room of their names and texts.
    vars_.reserve(from.size());
    const size_t kept = std::min(vars_.size(), from.size());
    WriteVariablesOver(vars_.data(), from.data(), kept);
    vars_.erase(vars_.begin() + kept, vars_.end());
    if (kept < from.size()) AppendCopies(vars_, from, kept);
  }
  removed_ = 0;  // the variables written over had any gaps there were
  if (const VariableIndex* index = other.Index()) {
    SetIndex(new VariableIndex(*index));
  } else {
    index_or_names_ = other.index_or_names_;
  }
}

void zRecord::DeleteChildren() {
  if (first_child_ == nullptr) return;
  for (zRecord* child = first_child_; child != nullptr; child = child->next_) {
    child->parent_ = nullptr;
  }
  last_child_->next_ = t_queue;
  t_queue = first_child_;
  first_child_ = nullptr;
  last_child_ = nullptr;
  child_count_ = 0;
  if (t_deleting) return;
  t_deleting = true;
  while (zRecord* next = t_queue) {
    t_queue = next->next_;
    next->prev_ = nullptr;
    next->next_ = nullptr;
    delete next;
  }
  t_deleting = false;
}

// The comparisons of SameContent and SameChildren, inlined into both.
struct zRecord::ContentMatch {
  static bool SameText(const zString& a, const zString& b) {
    return a.Length() == b.Length() && SameBytes(a.CString(), b.CString(), a.Length());
  }

  // Variables of other types than string hold no text.
  static bool SameVariable(const Variable& x, const Variable& y) {
    if (x.type != y.type || !SameText(x.name, y.name)) return false;
    switch (x.type) {
      case zType::kString:
        return SameText(x.text, y.text);
      case zType::kBool:
        return x.b == y.b;
      default:  // int32, uint32 and float share four bytes: compared bit for bit
        return x.u32 == y.u32;
    }
  }

  // Tag, child count and variables, in order.
  static bool SameOwn(const zRecord& a, const zRecord& b) {
    if (a.child_count_ != b.child_count_ || !SameText(a.tag_, b.tag_)) return false;
    const VariableList& a_vars = a.Variables();
    const VariableList& b_vars = b.Variables();
    if (a_vars.size() != b_vars.size()) return false;
    for (size_t i = 0; i < a_vars.size(); ++i) {
      if (!SameVariable(a_vars[i], b_vars[i])) return false;
    }
    return true;
  }

  // The records below `top` and below `other`, which have as many children, in pre-order
  // and in step: equal child counts keep the two shapes in step.
  static bool SameBelow(const zRecord& top, const zRecord& other) {
    const zRecord* mine = top.first_child_;
    const zRecord* theirs = other.first_child_;
    while (mine != nullptr) {
      if (!SameOwn(*mine, *theirs)) return false;
      if (mine->first_child_ != nullptr) {
        mine = mine->first_child_;
        theirs = theirs->first_child_;
        continue;
      }
      while (mine->next_ == nullptr) {
        mine = mine->parent_;
        theirs = theirs->parent_;
        if (mine == &top) return true;
      }
      mine = mine->next_;
      theirs = theirs->next_;
    }
    return true;
  }
};

bool zRecord::SameChildren(const zRecord& other) const {
  return child_count_ == other.child_count_ && ContentMatch::SameBelow(*this, other);
}

bool zRecord::SameContent(const zRecord& other) const {
  return ContentMatch::SameOwn(*this, other) && ContentMatch::SameBelow(*this, other);
}

// --- children -----------------------------------------------------------------------------

bool zRecord::IsWithin(const zRecord& root) const {
  for (const zRecord* record = this; record != nullptr; record = record->parent_) {
    if (record == &root) return true;
  }
  return false;
}

bool zRecord::AddChild(zRecord* child, int32_t position) {
  // A parentless child is a tree's root: adding it under its own tree would make a cycle.
  if (child == nullptr || child->parent_ != nullptr || child == this) return false;
  if (child->first_child_ != nullptr && IsWithin(*child)) return false;
  // Appending, the common case, needs no walk along the children.
  const bool appends = position >= 0 && size_t(position) >= child_count_;
  zRecord* before = appends ? nullptr : first_child_;
  for (int32_t i = 0; i < position && before != nullptr; ++i) before = before->next_;
  InsertChild(child, before);
  return true;
}

zRecord* zRecord::RemoveChildPtr(zRecord* child) {
  if (child == nullptr || child->parent_ != this) return nullptr;
  UnlinkChild(child);
  return child;
}

void zRecord::InsertChild(zRecord* child, zRecord* before) {
  child->parent_ = this;
  child->next_ = before;
  child->prev_ = before != nullptr ? before->prev_ : last_child_;
  (child->prev_ != nullptr ? child->prev_->next_ : first_child_) = child;
  (before != nullptr ? before->prev_ : last_child_) = child;
  ++child_count_;
}

void zRecord::UnlinkChild(zRecord* child) {
  (child->prev_ != nullptr ? child->prev_->next_ : first_child_) = child->next_;
  (child->next_ != nullptr ? child->next_->prev_ : last_child_) = child->prev_;
  child->parent_ = nullptr;
  child->prev_ = nullptr;
  child->next_ = nullptr;
  --child_count_;
}
