/*
 * Walks a record's direct children in order; the current one can be detached mid-walk, because its
 * successor is saved for Next.
 */
#include "sill/zrecord_iterator.h"

zRecordIterator::zRecordIterator(zRecord& record) : record_(record) {
  Init();
}

void zRecordIterator::Init() {
  current_ = record_.FirstChild();
  after_removed_ = nullptr;
  removed_ = false;
}

bool zRecordIterator::Done() const {
  return current_ == nullptr;
}

zRecord* zRecordIterator::operator()() const {
  return current_;
}

void zRecordIterator::Next() {
  if (removed_) {
    current_ = after_removed_;
    after_removed_ = nullptr;
    removed_ = false;
  } else if (current_ != nullptr) {
    current_ = current_->NextSibling();
  }
}

zRecord* zRecordIterator::RmCurrent() {
  if (current_ == nullptr) return nullptr;
  zRecord* removed = current_;
  // Read before RemoveChildPtr, which nulls the child's sibling links.
  after_removed_ = removed->NextSibling();
  removed_ = true;
  // Until Next runs, Done returns true even if siblings remain.
  current_ = nullptr;
  return record_.RemoveChildPtr(removed);
}
