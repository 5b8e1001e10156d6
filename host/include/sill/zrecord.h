// zRecord: a tag, typed variables and an ordered list of owned child records.
//
// Keys. A variable is keyed by a name string or by a FourCC; a FourCC and the string of its
// four characters name the same variable (FourCC("rate") and "rate" are one key).
//
// Order. Variables keep the order in which they were first set; overwriting keeps the place.
//
// Cost. Finding, setting and removing a variable by name take constant time on average at
// any width: a record of more than kIndexThreshold variables keeps a hash index of them
// (smaller records search their few names, which a set of a new name mostly skips through a
// one-word summary of them, and allocate nothing for it), hashed under a random
// key of the process and with a bound on every probe, so that no choice of names slows it. A
// removal from such a record leaves a gap; the first read after removals closes all their gaps at
// once, which costs the record's width: removals in a row stay cheap, a read after each does not.
//
// Conversions (the getters return `def` when the variable is missing or does not convert):
//   AsInt32   int32 as is; uint32 when <= INT32_MAX; bool as 0/1; float never;
//             string: decimal ("-12"), hex ("0x1F"), or a FourCC literal ("'main'").
//   AsUInt32  uint32 as is; int32 when >= 0; bool as 0/1; float never;
//             string: decimal, hex or FourCC literal within the uint32 range.
//   AsBool    bool as is; int32/uint32 0 or 1; string "true"/"false"/"1"/"0".
//   AsFloat   float as is; int32/uint32 widened; string: a decimal number ("29.97", "1e3").
//   AsCString string as is; other types only when `text` is given, formatted into it as the
//             text form writes them (record_text.h).
// A string with leading or trailing junk, or a number out of range, gives the default.
//
// Ownership. Children added with AddChild belong to the record; deleting or assigning over
// a record deletes its children, each through its virtual destructor while its own children
// are still attached. Deleting a record that is still a child unlinks it first. Deleting
// and copying work without recursion, so trees of any depth are safe.
//
// Threading. A record has no lock of its own: callers serialise writes against every other
// access (views are guarded by their glass's lock). Reads may run side by side, as const
// calls of the standard library do: the gaps that removals leave in a wide record are closed
// by the first read after them, once, under a lock of the library's.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sill/change_mode.h"
#include "sill/sill_api.h"
#include "sill/small_vector.h"
#include "sill/zstring.h"

namespace sill_detail {
class RecordBuilder;
class VariableIndex;
// The heap blocks of a record's variables: from the same per-thread cache as the records'
// own (used inside sill only).
struct VariableBlocks {
  static void* Allocate(size_t bytes);
  static void Free(void* block, size_t bytes) noexcept;
};
}  // namespace sill_detail

// A variable key: a name string or a FourCC, normalised to the name. Cheap to pass by value.
// A key built from a C string refers to that string, which must outlive the key.
class SILL_API zKey {
 public:
  zKey(const char* name);  // NOLINT: implicit, keys are written as string literals
  zKey(uint32_t fourcc);   // NOLINT: implicit, keys are written as FourCC("....")
  const char* Name() const { return name_ != nullptr ? name_ : code_; }

 private:
  char code_[5] = {};
  const char* name_ = nullptr;  // null for a FourCC key: the name is code_, so copies stay valid

  friend class zRecord;  // measures a FourCC key's name without a search for its NUL
};

enum class zType : uint8_t { kInt32, kUInt32, kBool, kFloat, kString };

class SILL_API zRecord {
 public:
  // Records with more variables than this find them through a hash index.
  static constexpr size_t kIndexThreshold = 32;

  // Records on the heap, of this class and of those derived from it, come from a cache
  // that each thread keeps of the blocks of records it deleted (bounded; given back to the
  // heap when the thread ends), so that trees are built and torn down without the
  // allocator. A record may be deleted on any thread.
  static void* operator new(size_t size);
  static void operator delete(void* block, size_t size) noexcept;

  zRecord();
  zRecord(const zRecord& other);  // deep copy: tag, variables, children
  // Deep copy; the record's parent link stays. The records of this record's tree that are
  // plain zRecords are written over where the copy needs a record (they keep their room for
  // variables); the others are deleted, each through its virtual destructor.
  zRecord& operator=(const zRecord& other);
  virtual ~zRecord();  // deletes the children

  // --- tag ---------------------------------------------------------------------------
  const char* Tag() const { return tag_.CString(); }  // "" when none was set
  void SetTag(const char* tag);                       // see also zXML::SetTag

  // --- typed getters -------------------------------------------------------------------
  int32_t AsInt32(zKey key, int32_t def) const;
  uint32_t AsUInt32(zKey key, uint32_t def) const;
  bool AsBool(zKey key, bool def) const;
  float AsFloat(zKey key, float def) const;
  // Returns the record's own text for a string variable (valid until the variable changes),
  // `def` when missing. When `text` is given, the result is also stored there and non-string
  // values are formatted into it; without it a non-string value gives `def`.
  const char* AsCString(zKey key, const char* def, zString* text) const;

  // --- setters: create or overwrite; `mode` is kChangeOrdinary or kChangeSilent --------
  void SetInt32(zKey key, int32_t value, int32_t mode);
  void SetUInt32(zKey key, uint32_t value, int32_t mode);
  void SetBool(zKey key, bool value, int32_t mode);
  void SetFloat(zKey key, float value, int32_t mode);
  void SetCString(zKey key, const char* value, int32_t mode);  // null stores ""
  // Copies one variable of `from` (type and value) into this record; false when `from`
  // lacks it (this record is then unchanged).
  bool CopyVariable(const zRecord& from, zKey key, int32_t mode);
  // Adds a string variable (null stores "") when the record has none of that name and
  // returns true; returns false and changes nothing when it has one. One lookup.
  bool AddCString(zKey key, const char* value, int32_t mode);
  // Known-new appends: for a caller that knows the record lacks the name (a record it has
  // just made, filled from distinct names), these add the variable at the end without first
  // searching the variables there, then notify as the setters do. Should the name be there
  // after all, nothing unsafe happens: a record of more than kIndexThreshold variables finds
  // it through its index and overwrites it in place, as the setters do; a narrower record
  // then holds the name twice (reads, sets and removals reach one of the two, one removal
  // each, and the text form writes the name twice).
  void AppendNewInt32(zKey key, int32_t value, int32_t mode);
  void AppendNewUInt32(zKey key, uint32_t value, int32_t mode);
  void AppendNewBool(zKey key, bool value, int32_t mode);
  void AppendNewFloat(zKey key, float value, int32_t mode);
  void AppendNewCString(zKey key, const char* value, int32_t mode);  // null stores ""
  // Replaces this record's variables with copies of those of `other`, in their order. The tag
  // and the children stay; nothing is notified.
  void CopyVariablesFrom(const zRecord& other);
  // Makes room for `count` variables in all, so that adding up to that many allocates once.
  void ReserveVariables(size_t count);

  bool ExistsName(zKey key) const;
  // True when `other` has the same tag, the same variables in the same order (names, types,
  // values; floats bit for bit) and, child for child, the same subtree. Parents are not looked
  // at. Walks without recursion.
  bool SameContent(const zRecord& other) const;
  // True when the children of this record and of `other` are, one for one, the same in
  // content (SameContent); the two records' own tags and variables are not looked at.
  bool SameChildren(const zRecord& other) const;
  void RemoveVariable(zKey key);  // no-op when missing; never notifies
  void MakeEmpty();               // drops the variables and deletes the children; tag stays

  // --- variables in order (for writers and displays) -----------------------------------
  size_t VariableCount() const;
  // index < VariableCount(); past the end: "" and kString.
  const char* VariableName(size_t index) const;
  zType VariableType(size_t index) const;

  // --- children ------------------------------------------------------------------------
  // Position of AddChild that appends.
  static constexpr int32_t kAppend = 0x7FFFFFFF;
  // Takes ownership of a heap record with no parent and inserts it before the child at
  // `position` (0 first, negative as 0), or appends when `position` is past the end. A null
  // child, one that already has a parent, or this record's own root (a cycle) is refused
  // (returns false, nothing changes).
  bool AddChild(zRecord* child, int32_t position);
  // Unlinks `child` and hands it back; the caller deletes it. Null when it is not a child.
  zRecord* RemoveChildPtr(zRecord* child);

  zRecord* FirstChild() const { return first_child_; }
  zRecord* LastChild() const { return last_child_; }
  zRecord* NextSibling() const { return next_; }
  zRecord* PreviousSibling() const { return prev_; }
  zRecord* ParentRecord() const { return parent_; }
  size_t ChildCount() const { return child_count_; }

 protected:
  // Called after every ordinary (kChangeOrdinary) set of a variable, whether or not the
  // value differed. Silent sets call nothing. The base does nothing.
  virtual void VariableChanged(const char* key);

 private:
  // Only the library's own types: the layout is shared with hosts of any standard library.
  struct Variable {
    // Of a name (and a value) of `nameLength` (`valueLength`) bytes, measured once by the
    // caller; the strings are filled in line (zrecord.cpp).
    Variable(const char* variableName, size_t nameLength);
    Variable(const char* variableName, size_t nameLength, const char* value, size_t valueLength);
    zString name;
    zType type;
    bool removed = false;  // a gap left by RemoveVariable in an indexed record
    union {
      int32_t i32;
      uint32_t u32;
      bool b;
      float f;
    };
    zString text;
  };
  // Most elements of a GUI description and of a settings file have one attribute: it lives
  // inside the record, without an allocation. Each more inline variable would make every
  // record 72 bytes larger (a record of one variable takes 184 bytes, three times what the
  // XML parser's element node takes with its attribute).
  static constexpr size_t kInlineVariables = 1;
  using VariableList =
      sill_detail::SmallVector<Variable, kInlineVariables, sill_detail::VariableBlocks>;
  // For readers: closes any gaps first, so that side-by-side reads touch nothing shared.
  const Variable* Find(const zKey& key) const;
  static size_t NameLength(const zKey& key);
  // A name looked up: its bytes, its bits in the name summary and, once FindSlot has met an
  // index, its hash there (zrecord.cpp).
  struct NameKey;
  static NameKey KeyOf(const char* name, size_t length);
  // For writers, which hold the record alone: gaps stay where they are. In an indexed record
  // `key` is left holding the name's hash, for Append. The summary is asked when
  // `askSummary`: by writers, whose lookups mostly miss (a set adding a name), and not by the
  // getters, whose lookups mostly find the name, which the summary cannot speed.
  Variable* FindSlot(NameKey& key, bool askSummary = true);
  Variable* FindIndexed(NameKey& key);  // FindSlot's way in an indexed record
  // The variable of `name`, added at the end when missing. For a name the caller knows is
  // new (`knownNew`), only an indexed record looks for it.
  Variable& Slot(const zKey& key, bool knownNew);
  // A new variable at the end, made from `args` as by Variable's constructors, and entered
  // under `key` in the index or the summary; an indexed record's key is FindSlot's.
  template <typename... Args>
  Variable& Append(NameKey& key, Args&&... args);
  // How the index reads the variables' names.
  struct IndexedNames;
  sill_detail::VariableIndex* Index() const {
    return (index_or_names_ & 1) != 0
               ? nullptr
               : reinterpret_cast<sill_detail::VariableIndex*>(index_or_names_);
  }
  // Each deletes the present index, then holds `index` or the summary `names`.
  void SetIndex(sill_detail::VariableIndex* index);
  void SetNames(uint64_t names);
  uint64_t SummaryOfNames() const;        // of the variables there, which have no gaps
  void ForgoSummary();                    // without an index: the summary rules out no name
  void BuildIndex();                      // from the variables, which have no gaps
  void CloseGaps();                       // drops removed variables (a writer)
  void CloseGapsForReaders() const;       // the same, once, when a read meets gaps
  const VariableList& Variables() const;  // in order, without gaps
  Variable& Retyped(const zKey& key, zType type, bool knownNew);  // Slot, of `type`, no text
  void Notify(const char* name, int32_t mode);
  // AppendNewCString (of a record without an index) and AddCString of a name and a value (not
  // null) that the caller has measured, without notifying; AddText is false when the name is
  // there.
  void AppendNewText(const char* name, size_t nameLength, const char* value, size_t valueLength);
  bool AddText(const char* name, size_t nameLength, const char* value, size_t valueLength);
  struct ContentMatch;  // SameContent's and SameChildren's comparisons (zrecord_tree.cpp)
  // Copies tag, variables and the whole subtree of `other` over this record's own tree,
  // whose plain zRecords are written over (a record without children gets new ones);
  // neither tree holds the other.
  void AssignContentFrom(const zRecord& other);
  // As many children as `other` has, each a plain zRecord: surplus ones deleted, missing
  // ones appended empty, one of a derived class replaced by an empty one in its place.
  void ShapeChildrenLike(const zRecord& other);
  void CopyOwnContentFrom(const zRecord& other);  // tag and variables
  // Deletes the children on this thread's queue, without recursion (see zrecord_tree.cpp).
  void DeleteChildren();
  bool IsWithin(const zRecord& root) const;           // this is `root` or below it
  void InsertChild(zRecord* child, zRecord* before);  // before null: append
  void UnlinkChild(zRecord* child);

  zString tag_;
  // Gaps, index and variables change together; the first read after a removal may do so.
  VariableList vars_;
  // Up to kIndexThreshold variables, a summary of their names (name_summary.h among sill's
  // sources: odd, with at least the bits of every name there); past it, the index (owned, an
  // even pointer). Appends add their name's bits, but a known-new append sets every bit (it
  // hashes no name); removals recompute the bits; building the index replaces the summary and
  // dropping it (gaps closed, the record emptied) computes one; a copy or an assignment takes
  // the source's summary or a copy of its index, and sets every bit while it is under way (a
  // copy that throws half-way leaves a record that searches); the swap of an assignment from
  // within one tree takes it with the variables. Gaps are only ever in an indexed record.
  uint64_t index_or_names_ = 1;  // no names
  zRecord* parent_ = nullptr;
  zRecord* first_child_ = nullptr;
  zRecord* last_child_ = nullptr;
  zRecord* prev_ = nullptr;
  zRecord* next_ = nullptr;
  uint32_t child_count_ = 0;
  // Gaps in vars_; read first by every reader, set to 0 last by the one that closes them.
  // Readers and the closer reach it atomically (zrecord.cpp), writers plainly.
  uint32_t removed_ = 0;

  friend class zRecordIterator;
  friend class sill_detail::RecordBuilder;  // the XML reader's builder measures its texts once
};
