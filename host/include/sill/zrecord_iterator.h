// zRecordIterator: walks the direct children of a record, first to last.
#pragma once

#include "sill/sill_api.h"
#include "sill/zrecord.h"

class SILL_API zRecordIterator {
 public:
  explicit zRecordIterator(zRecord& record);

  void Init();                  // back to the first child
  bool Done() const;            // true when there is no current child
  zRecord* operator()() const;  // the current child, or null when Done()
  void Next();                  // on to the next child
  // Unlinks the current child and hands it back (the caller deletes it). There is then no
  // current child until Next(), which moves to the child that followed the removed one.
  zRecord* RmCurrent();

 private:
  zRecord& record_;
  zRecord* current_ = nullptr;
  zRecord* after_removed_ = nullptr;
  bool removed_ = false;
};
