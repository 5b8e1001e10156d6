// zRecord children: ownership, the iterator, copies and very deep trees.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "sill/zrecord.h"
#include "sill/zrecord_iterator.h"

namespace {

zRecord* Tagged(const char* tag) {
  auto* record = new zRecord;
  record->SetTag(tag);
  return record;
}

std::string ChildTags(const zRecord& record) {
  std::string tags;
  for (zRecord* child = record.FirstChild(); child != nullptr; child = child->NextSibling()) {
    tags += child->Tag();
  }
  return tags;
}

std::string ChildTagsBackwards(const zRecord& record) {
  std::string tags;
  for (zRecord* child = record.LastChild(); child != nullptr; child = child->PreviousSibling()) {
    tags += child->Tag();
  }
  return tags;
}

// A parent with children tagged by the letters of `tags`, in order.
void AddChildren(zRecord& parent, const char* tags) {
  for (const char* c = tags; *c != '\0'; ++c) {
    const char tag[2] = {*c, '\0'};
    ASSERT_TRUE(parent.AddChild(Tagged(tag), zRecord::kAppend));
  }
}

TEST(RecordTree, AddChildInsertsBeforeThePosition) {
  zRecord parent;
  AddChildren(parent, "bd");
  EXPECT_TRUE(parent.AddChild(Tagged("a"), 0));
  EXPECT_TRUE(parent.AddChild(Tagged("c"), 2));
  EXPECT_TRUE(parent.AddChild(Tagged("e"), 99));
  EXPECT_TRUE(parent.AddChild(Tagged("_"), -1));  // before the first
  EXPECT_EQ(ChildTags(parent), "_abcde");
  EXPECT_EQ(ChildTagsBackwards(parent), "edcba_");
  EXPECT_EQ(parent.ChildCount(), 6u);
  for (zRecord* child = parent.FirstChild(); child != nullptr; child = child->NextSibling()) {
    EXPECT_EQ(child->ParentRecord(), &parent);
  }
}

TEST(RecordTree, AddChildRefusesWhatItCannotOwn) {
  zRecord parent;
  AddChildren(parent, "a");
  zRecord other;
  EXPECT_FALSE(other.AddChild(nullptr, zRecord::kAppend));
  EXPECT_FALSE(other.AddChild(parent.FirstChild(), zRecord::kAppend));  // has a parent
  EXPECT_FALSE(parent.AddChild(&parent, zRecord::kAppend));             // itself
  // Its own root: the tree would become a cycle.
  auto* root = Tagged("root");
  root->AddChild(Tagged("x"), zRecord::kAppend);
  EXPECT_FALSE(root->FirstChild()->AddChild(root, zRecord::kAppend));
  delete root;
  EXPECT_EQ(ChildTags(parent), "a");
  EXPECT_EQ(other.ChildCount(), 0u);
}

TEST(RecordTree, RemoveChildPtrHandsTheChildBack) {
  zRecord parent;
  AddChildren(parent, "abc");
  zRecord* b = parent.FirstChild()->NextSibling();
  EXPECT_EQ(parent.RemoveChildPtr(b), b);
  EXPECT_EQ(b->ParentRecord(), nullptr);
  EXPECT_EQ(b->NextSibling(), nullptr);
  EXPECT_EQ(b->PreviousSibling(), nullptr);
  EXPECT_EQ(ChildTags(parent), "ac");
  EXPECT_EQ(ChildTagsBackwards(parent), "ca");
  EXPECT_EQ(parent.RemoveChildPtr(b), nullptr);  // no longer a child
  EXPECT_EQ(parent.RemoveChildPtr(nullptr), nullptr);
  // Now free, it can be added again, here and elsewhere.
  EXPECT_TRUE(parent.AddChild(b, zRecord::kAppend));
  EXPECT_EQ(ChildTags(parent), "acb");
}

TEST(RecordTree, DeletingALinkedChildUnlinksIt) {
  zRecord parent;
  AddChildren(parent, "abc");
  delete parent.FirstChild()->NextSibling();
  EXPECT_EQ(ChildTags(parent), "ac");
  EXPECT_EQ(parent.ChildCount(), 2u);
}

// Walks the children, removing and deleting those whose tag is in `drop`.
std::string DropAndVisit(zRecord& parent, const std::string& drop) {
  std::string visited;
  zRecordIterator it(parent);
  for (it.Init(); !it.Done(); it.Next()) {
    visited += it()->Tag();
    if (drop.find(it()->Tag()) != std::string::npos) {
      delete it.RmCurrent();
      EXPECT_TRUE(it.Done());
      EXPECT_EQ(it(), nullptr);
    }
  }
  return visited;
}

TEST(RecordTree, IteratorRemovesAndMovesOnToTheFollowingChild) {
  struct Case {
    const char* drop;
    const char* left;
  };
  const Case cases[] = {{"", "abcde"}, {"a", "bcde"}, {"bc", "ade"},
                        {"e", "abcd"}, {"de", "abc"}, {"abcde", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drop);
    zRecord parent;
    AddChildren(parent, "abcde");
    EXPECT_EQ(DropAndVisit(parent, c.drop), "abcde");  // every child is seen once
    EXPECT_EQ(ChildTags(parent), c.left);
    const std::string left = c.left;
    EXPECT_EQ(ChildTagsBackwards(parent), std::string(left.rbegin(), left.rend()));
  }
}

TEST(RecordTree, IteratorEdges) {
  zRecord empty;
  zRecordIterator none(empty);
  EXPECT_TRUE(none.Done());
  EXPECT_EQ(none.RmCurrent(), nullptr);
  none.Next();
  EXPECT_TRUE(none.Done());

  zRecord parent;
  AddChildren(parent, "ab");
  zRecordIterator it(parent);
  zRecord* a = it.RmCurrent();
  EXPECT_EQ(it.RmCurrent(), nullptr);  // no current child until Next
  it.Next();
  EXPECT_STREQ(it()->Tag(), "b");
  delete a;
  it.Init();
  EXPECT_STREQ(it()->Tag(), "b");
}

// Counts destructions and notes how many children each had when its own destructor ran.
struct Counted : zRecord {
  static int destroyed;
  static int destroyed_linked;  // still a child when its destructor ran
  static std::vector<size_t> child_counts;
  ~Counted() override {
    ++destroyed;
    if (ParentRecord() != nullptr) ++destroyed_linked;
    child_counts.push_back(ChildCount());
  }
};
int Counted::destroyed = 0;
int Counted::destroyed_linked = 0;
std::vector<size_t> Counted::child_counts;

TEST(RecordTree, DeletionGoesThroughEachChildsVirtualDestructor) {
  Counted::destroyed = 0;
  Counted::child_counts.clear();
  auto* root = new zRecord;
  auto* middle = new Counted;
  middle->AddChild(new Counted, zRecord::kAppend);
  middle->AddChild(new Counted, zRecord::kAppend);
  root->AddChild(middle, zRecord::kAppend);
  root->AddChild(new Counted, zRecord::kAppend);
  delete root;
  EXPECT_EQ(Counted::destroyed, 4);
  // The middle record still had its two children when its destructor ran.
  EXPECT_EQ(Counted::child_counts, (std::vector<size_t>{2, 0, 0, 0}));

  zRecord holder;
  holder.AddChild(new Counted, zRecord::kAppend);
  holder.SetTag("kept");
  holder.SetInt32("v", 1, kChangeSilent);
  holder.MakeEmpty();
  EXPECT_EQ(Counted::destroyed, 5);
  EXPECT_EQ(holder.ChildCount(), 0u);
  EXPECT_EQ(holder.FirstChild(), nullptr);
  EXPECT_STREQ(holder.Tag(), "kept");
}

// A small tree: movie(format) > track(type) > codec, track(type).
zRecord MakeMovie() {
  zRecord movie;
  movie.SetTag("movie");
  movie.SetCString("format", "QuickTime", kChangeSilent);
  zRecord* video = Tagged("track");
  video->SetInt32("type", 1, kChangeSilent);
  video->AddChild(Tagged("codec"), zRecord::kAppend);
  zRecord* audio = Tagged("track");
  audio->SetInt32("type", 2, kChangeSilent);
  movie.AddChild(video, zRecord::kAppend);
  movie.AddChild(audio, zRecord::kAppend);
  return movie;
}

// The tree's tags and "type"s in pre-order, with brackets for nesting.
std::string Shape(const zRecord& record) {
  std::string shape = std::string(record.Tag()) + std::to_string(record.AsInt32("type", 0));
  if (record.FirstChild() == nullptr) return shape;
  shape += "(";
  for (zRecord* child = record.FirstChild(); child != nullptr; child = child->NextSibling()) {
    shape += Shape(*child) + (child->NextSibling() != nullptr ? "," : "");
  }
  return shape + ")";
}

TEST(RecordTree, CopiesAreDeepAndIndependent) {
  zRecord movie = MakeMovie();
  zRecord copy(movie);
  EXPECT_EQ(Shape(copy), "movie0(track1(codec0),track2)");
  EXPECT_STREQ(copy.AsCString("format", "", nullptr), "QuickTime");
  EXPECT_EQ(copy.FirstChild()->ParentRecord(), &copy);
  EXPECT_EQ(copy.LastChild()->PreviousSibling(), copy.FirstChild());

  copy.FirstChild()->SetInt32("type", 7, kChangeSilent);
  delete copy.RemoveChildPtr(copy.LastChild());
  movie.SetCString("format", "changed", kChangeSilent);
  EXPECT_EQ(Shape(movie), "movie0(track1(codec0),track2)");
  EXPECT_EQ(Shape(copy), "movie0(track7(codec0))");
  EXPECT_STREQ(copy.AsCString("format", "", nullptr), "QuickTime");

  // A copy of a child is a free tree of its own.
  zRecord track(*movie.FirstChild());
  EXPECT_EQ(track.ParentRecord(), nullptr);
  EXPECT_EQ(Shape(track), "track1(codec0)");
}

TEST(RecordTree, SameContentComparesTagVariablesAndTheWholeSubtree) {
  const zRecord movie = MakeMovie();
  EXPECT_TRUE(movie.SameContent(zRecord(movie)));
  zRecord holder;  // the parent link is no part of the content
  holder.AddChild(new zRecord(movie), zRecord::kAppend);
  EXPECT_TRUE(holder.FirstChild()->SameContent(movie));

  struct Case {
    const char* change;
    void (*apply)(zRecord&);
  };
  const Case cases[] = {
      {"tag", [](zRecord& r) { r.SetTag("film"); }},
      {"string value", [](zRecord& r) { r.SetCString("format", "quicktime", kChangeSilent); }},
      {"type, same bits", [](zRecord& r) { r.FirstChild()->SetUInt32("type", 1, kChangeSilent); }},
      {"extra variable", [](zRecord& r) { r.SetBool("extra", false, kChangeSilent); }},
      {"grandchild tag", [](zRecord& r) { r.FirstChild()->FirstChild()->SetTag("other"); }},
      {"child removed", [](zRecord& r) { delete r.RemoveChildPtr(r.LastChild()); }},
      {"grandchild added", [](zRecord& r) { r.LastChild()->AddChild(Tagged("codec"), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    zRecord changed(movie);
    c.apply(changed);
    EXPECT_FALSE(changed.SameContent(movie));
    EXPECT_FALSE(movie.SameContent(changed));
  }

  zRecord xy;
  xy.SetInt32("x", 1, kChangeSilent);
  xy.SetInt32("y", 2, kChangeSilent);
  zRecord yx;
  yx.SetInt32("y", 2, kChangeSilent);
  yx.SetInt32("x", 1, kChangeSilent);
  EXPECT_FALSE(xy.SameContent(yx));  // order counts

  zRecord zero;
  zero.SetFloat("f", 0.0f, kChangeSilent);
  zRecord negativeZero;
  negativeZero.SetFloat("f", -0.0f, kChangeSilent);
  EXPECT_FALSE(zero.SameContent(negativeZero));  // floats bit for bit
  zRecord nan;
  nan.SetFloat("f", std::numeric_limits<float>::quiet_NaN(), kChangeSilent);
  EXPECT_TRUE(nan.SameContent(zRecord(nan)));
}

// Names, tags and string values of every length up to past where the comparison leaves words
// for memcmp, differing in one byte at the start, the middle or the end.
TEST(RecordTree, SameContentComparesEveryByteOfNamesTagsAndTexts) {
  enum Part { kName, kTag, kText };
  auto make = [](Part part, const std::string& bytes) {
    zRecord record;
    record.SetTag(part == kTag ? bytes.c_str() : "r");
    record.SetCString(part == kName ? bytes.c_str() : "name", part == kText ? bytes.c_str() : "",
                      kChangeSilent);
    return record;
  };
  for (const Part part : {kName, kTag, kText}) {
    for (size_t length = part == kName ? 1 : 0; length <= 20; ++length) {
      std::string bytes;
      for (size_t i = 0; i < length; ++i) bytes += char('a' + i);
      const zRecord record = make(part, bytes);
      SCOPED_TRACE("part " + std::to_string(part) + ", " + bytes);
      EXPECT_TRUE(record.SameContent(make(part, bytes)));
      EXPECT_FALSE(record.SameContent(make(part, bytes + "z")));
      if (length == 0) continue;
      EXPECT_FALSE(record.SameContent(make(part, bytes.substr(1))));
      for (const size_t at : {size_t(0), length / 2, length - 1}) {
        std::string other = bytes;
        other[at] = 'Z';
        EXPECT_FALSE(record.SameContent(make(part, other))) << "at " << at;
      }
    }
  }
  // A text made shorter keeps its old bytes past the new end: they are no part of it.
  zRecord shortened = make(kText, "abcdefghij");
  shortened.SetCString("name", "abc", kChangeSilent);
  EXPECT_TRUE(shortened.SameContent(make(kText, "abc")));
}

TEST(RecordTree, SameContentTellsTypesApartWhateverTheValue) {
  // Cases of one group hold the same; all others differ.
  struct Case {
    const char* what;
    int group;
    void (*set)(zRecord&);
  };
  const Case cases[] = {
      {"int32 1", 1, [](zRecord& r) { r.SetInt32("v", 1, kChangeSilent); }},
      {"string, then int32 1", 1,
       [](zRecord& r) {
         r.SetCString("v", "text", kChangeSilent);
         r.SetInt32("v", 1, kChangeSilent);
       }},
      {"uint32 1", 2, [](zRecord& r) { r.SetUInt32("v", 1, kChangeSilent); }},
      {"bool true", 3, [](zRecord& r) { r.SetBool("v", true, kChangeSilent); }},
      {"float of the bits 1", 4,
       [](zRecord& r) {
         r.SetFloat("v", std::numeric_limits<float>::denorm_min(), kChangeSilent);
       }},
      {"string \"1\"", 5, [](zRecord& r) { r.SetCString("v", "1", kChangeSilent); }},
      {"int32 0", 6, [](zRecord& r) { r.SetInt32("v", 0, kChangeSilent); }},
      {"bool false", 7, [](zRecord& r) { r.SetBool("v", false, kChangeSilent); }},
      {"string \"\"", 8, [](zRecord& r) { r.SetCString("v", "", kChangeSilent); }},
  };
  for (const Case& a : cases) {
    for (const Case& b : cases) {
      SCOPED_TRACE(std::string(a.what) + " against " + b.what);
      zRecord x;
      a.set(x);
      zRecord y;
      b.set(y);
      EXPECT_EQ(x.SameContent(y), a.group == b.group);
    }
  }
}

// SameChildren looks at every record below, however deep, and at none of the two records' own
// tags and variables.
TEST(RecordTree, SameChildrenComparesEveryDescendantOnly) {
  auto deep = [](int bottom) {
    zRecord top;
    zRecord* leaf = &top;
    for (int level = 0; level < 5; ++level) {
      zRecord* child = Tagged("level");
      child->SetInt32("n", level, kChangeSilent);
      leaf->AddChild(child, zRecord::kAppend);
      leaf->AddChild(Tagged("sibling"), zRecord::kAppend);
      leaf = child;
    }
    leaf->SetInt32("bottom", bottom, kChangeSilent);
    return top;
  };
  const zRecord top = deep(1);
  zRecord other = deep(1);
  other.SetTag("other");
  other.SetInt32("own", 1, kChangeSilent);
  EXPECT_TRUE(top.SameChildren(other));
  EXPECT_FALSE(top.SameContent(other));
  EXPECT_FALSE(top.SameChildren(deep(2)));
  EXPECT_FALSE(top.SameContent(deep(2)));
  zRecord lastSibling = deep(1);
  lastSibling.LastChild()->SetTag("other");
  EXPECT_FALSE(top.SameChildren(lastSibling));
  zRecord extraLeaf = deep(1);
  zRecord* leaf = extraLeaf.FirstChild();
  while (leaf->FirstChild() != nullptr) leaf = leaf->FirstChild();
  leaf->AddChild(Tagged("more"), zRecord::kAppend);
  EXPECT_FALSE(top.SameChildren(extraLeaf));
  EXPECT_FALSE(extraLeaf.SameChildren(top));
  zRecord leafOnly;
  leafOnly.SetTag("x");
  EXPECT_TRUE(zRecord().SameChildren(leafOnly));
  EXPECT_FALSE(zRecord().SameChildren(top));
}

TEST(RecordTree, AssignmentReplacesContentAndKeepsTheParentLink) {
  Counted::destroyed = 0;
  zRecord parent;
  auto* target = new zRecord;
  target->AddChild(new Counted, zRecord::kAppend);
  target->SetCString("old", "x", kChangeSilent);
  parent.AddChild(target, zRecord::kAppend);

  const zRecord movie = MakeMovie();
  *target = movie;
  EXPECT_EQ(Counted::destroyed, 1);  // the old child went through its destructor
  EXPECT_EQ(target->ParentRecord(), &parent);
  EXPECT_FALSE(target->ExistsName("old"));
  EXPECT_EQ(Shape(*target), "movie0(track1(codec0),track2)");

  *target = *target;
  EXPECT_EQ(Shape(*target), "movie0(track1(codec0),track2)");
}

// A tree from "a(b(c),d)": letters are tags, brackets hold children. Each record gets a
// number and a text longer than a string holds inside itself, both from its tag.
zRecord* BuiltFrom(const char*& shape) {
  zRecord* record = Tagged(std::string(1, *shape).c_str());
  record->SetInt32("type", *shape, kChangeSilent);
  record->SetCString("text", std::string(20, *shape).c_str(), kChangeSilent);
  ++shape;
  if (*shape != '(') return record;
  ++shape;
  while (*shape != ')') {
    record->AddChild(BuiltFrom(shape), zRecord::kAppend);
    if (*shape == ',') ++shape;
  }
  ++shape;
  return record;
}

// Every child's parent, sibling links and count agree, all the way down.
bool LinksHold(const zRecord& record) {
  size_t count = 0;
  const zRecord* previous = nullptr;
  for (const zRecord* child = record.FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (child->ParentRecord() != &record || child->PreviousSibling() != previous) return false;
    if (!LinksHold(*child)) return false;
    previous = child;
    ++count;
  }
  return record.LastChild() == previous && record.ChildCount() == count;
}

bool HoldsCounted(const zRecord& record) {
  for (const zRecord* child = record.FirstChild(); child != nullptr; child = child->NextSibling()) {
    if (dynamic_cast<const Counted*>(child) != nullptr || HoldsCounted(*child)) return true;
  }
  return false;
}

std::unique_ptr<zRecord> Built(const char* shape) {
  return std::unique_ptr<zRecord>(BuiltFrom(shape));
}

TEST(RecordTree, AssignmentOverATreeOfAnotherShape) {
  const char* shapes[] = {"a",      "a(b)",           "a(b,c,d)",      "a(b(c(d(e))))",
                          "x(y,z)", "a(b(c),d(e,f))", "a(b(c,d,e),f)", "a(b,c(d(e,f)),g)"};
  for (const char* into : shapes) {
    for (const char* from : shapes) {
      SCOPED_TRACE(std::string(from) + " over " + into);
      std::unique_ptr<zRecord> target = Built(into);
      const std::unique_ptr<zRecord> source = Built(from);
      const zRecord* firstChild = target->FirstChild();
      target->SetInt32("extra", 1, kChangeSilent);
      *target = *source;
      EXPECT_TRUE(target->SameContent(*source));
      EXPECT_EQ(Shape(*target), Shape(*source));
      EXPECT_TRUE(Built(from)->SameContent(*source));  // the source is as it was
      // A plain record there is written over where the copy needs one.
      if (firstChild != nullptr && source->FirstChild() != nullptr) {
        EXPECT_EQ(target->FirstChild(), firstChild);
      }
      EXPECT_TRUE(LinksHold(*target));
    }
  }
}

// Records of a derived class in the tree assigned over are deleted through their destructor,
// and plain records take their places.
TEST(RecordTree, AssignmentReplacesRecordsOfDerivedClasses) {
  Counted::destroyed = 0;
  Counted::destroyed_linked = 0;
  zRecord target;
  auto* counted = new Counted;
  counted->AddChild(new Counted, zRecord::kAppend);
  target.AddChild(new zRecord, zRecord::kAppend);
  target.AddChild(counted, zRecord::kAppend);
  zRecord* plain = new zRecord;
  plain->AddChild(new Counted, zRecord::kAppend);
  target.AddChild(plain, zRecord::kAppend);

  const zRecord movie = MakeMovie();  // two tracks, the first with a codec
  target = movie;
  EXPECT_EQ(Counted::destroyed, 3);
  EXPECT_EQ(Counted::destroyed_linked, 0);  // unlinked first, as when a record is emptied
  EXPECT_EQ(Shape(target), Shape(movie));
  EXPECT_TRUE(target.SameContent(movie));
  EXPECT_TRUE(LinksHold(target));
  EXPECT_FALSE(HoldsCounted(target));
}

TEST(RecordTree, AssignmentBetweenAncestorAndDescendant) {
  zRecord movie = MakeMovie();
  movie = *movie.FirstChild();  // from its own child, which goes with the old content
  EXPECT_EQ(Shape(movie), "track1(codec0)");

  zRecord outer = MakeMovie();
  zRecord* track = outer.FirstChild();
  *track = outer;  // into its own child
  EXPECT_EQ(Shape(outer), "movie0(movie0(track1(codec0),track2),track2)");
}

// A variable of a record built for the assignment tests: its kind is 's' for a string, 'h'
// for a string that held long text before `value` (short text left in a heap block), 'i', 'u',
// 'f' or 'b' for a number or a flag read from `value`.
struct VariableShape {
  const char* name;
  char kind;
  const char* value;
};
using RecordShape = std::vector<VariableShape>;

constexpr const char* kLongText = "a text longer than a string holds inside itself";

std::unique_ptr<zRecord> BuiltRecord(const RecordShape& shape) {
  auto record = std::make_unique<zRecord>();
  for (const VariableShape& variable : shape) {
    const zKey key(variable.name);
    switch (variable.kind) {
      case 'h':
        record->SetCString(key, kLongText, kChangeSilent);
        record->SetCString(key, variable.value, kChangeSilent);
        break;
      case 'i':
        record->SetInt32(key, std::stoi(variable.value), kChangeSilent);
        break;
      case 'u':
        record->SetUInt32(key, static_cast<uint32_t>(std::stoul(variable.value)), kChangeSilent);
        break;
      case 'f':
        record->SetFloat(key, std::stof(variable.value), kChangeSilent);
        break;
      case 'b':
        record->SetBool(key, variable.value[0] == '1', kChangeSilent);
        break;
      default:
        record->SetCString(key, variable.value, kChangeSilent);
    }
  }
  return record;
}

// Every name of `shape` is found in `record`, and every name of `others` that `shape` lacks is not.
void ExpectNamesOf(const zRecord& record, const RecordShape& shape, const RecordShape& others) {
  for (const VariableShape& variable : shape) EXPECT_TRUE(record.ExistsName(variable.name));
  for (const VariableShape& other : others) {
    const bool shared = std::any_of(shape.begin(), shape.end(), [&](const VariableShape& v) {
      return std::string(v.name) == other.name;
    });
    if (!shared) {
      EXPECT_FALSE(record.ExistsName(other.name)) << other.name;
    }
  }
}

// Records of variables of every kind, short and long names and texts (15 bytes fit inside a
// string, 16 do not), short ones held in heap blocks, and counts from none to several.
const std::vector<RecordShape>& AssignmentShapes() {
  static const std::vector<RecordShape> shapes = {
      {},
      {{"a", 'i', "-7"}, {"b", 's', "short"}},
      {{"b", 's', "x"}, {"a", 'i', "4"}},
      {{"a", 's', kLongText}, {"b", 'u', "4000000000"}},
      {{"a", 'h', "back"},
       {"a name of more than 15", 's', "x"},
       {"c", 'f', "1.5"},
       {"d", 'b', "1"}},
      {{"a name of more than 15", 'i', "3"}, {"b", 'h', ""}, {"c", 's', "fifteen bytes.."}},
      {{"a", 's', "sixteen bytes..."},
       {"b", 'b', "0"},
       {"c", 's', "y"},
       {"d", 'i', "9"},
       {"e", 'h', "z"}},
  };
  return shapes;
}

// Each record assigned over each, twice in turn: the second time over names and texts that
// the first left in heap blocks. The copy matches its source byte for byte, finds its names
// and no others, and owns its texts.
TEST(RecordTree, AssignmentWritesVariablesOverThoseOfAnyRecord) {
  const std::vector<RecordShape>& shapes = AssignmentShapes();
  for (size_t into = 0; into < shapes.size(); ++into) {
    for (size_t from = 0; from < shapes.size(); ++from) {
      SCOPED_TRACE("record " + std::to_string(from) + " over record " + std::to_string(into));
      const std::unique_ptr<zRecord> source = BuiltRecord(shapes[from]);
      const std::unique_ptr<zRecord> back = BuiltRecord(shapes[into]);
      std::unique_ptr<zRecord> target = BuiltRecord(shapes[into]);
      *target = *source;
      EXPECT_TRUE(target->SameContent(*source));
      ExpectNamesOf(*target, shapes[from], shapes[into]);
      *target = *back;
      EXPECT_TRUE(target->SameContent(*back));
      ExpectNamesOf(*target, shapes[into], shapes[from]);
      *target = *source;
      EXPECT_TRUE(target->SameContent(*source));
      for (const VariableShape& variable : shapes[from]) {
        target->SetCString(variable.name, kLongText, kChangeSilent);
      }
      EXPECT_TRUE(BuiltRecord(shapes[from])->SameContent(*source));  // the source is as it was
    }
  }
}

// Siblings of one tree assigned over each other, with a long text and one held in a heap block.
TEST(RecordTree, AssignmentBetweenSiblingsOfOneTree) {
  zRecord parent;
  for (const char* text : {"first", kLongText, "third"}) {
    auto* child = new zRecord;
    child->SetCString("text", text, kChangeSilent);
    child->SetInt32("n", static_cast<int32_t>(std::strlen(text)), kChangeSilent);
    parent.AddChild(child, zRecord::kAppend);
  }
  zRecord* first = parent.FirstChild();
  zRecord* second = first->NextSibling();
  zRecord* third = second->NextSibling();
  *second = *first;  // short text over long: the heap block stays in `second`
  EXPECT_STREQ(second->AsCString("text", "", nullptr), "first");
  EXPECT_EQ(second->AsInt32("n", 0), 5);
  *third = *second;
  *first = *third;
  EXPECT_TRUE(first->SameContent(*second));
  EXPECT_TRUE(third->SameContent(*second));
  EXPECT_EQ(parent.ChildCount(), 3u);
  EXPECT_TRUE(LinksHold(parent));
}

TEST(RecordTree, VeryDeepTreesAreCopiedAndDeletedWithoutRecursion) {
  constexpr int kDepth = 100000;
  auto* root = Tagged("level");
  zRecord* leaf = root;
  for (int i = 1; i < kDepth; ++i) {
    zRecord* child = Tagged("level");
    ASSERT_TRUE(leaf->AddChild(child, zRecord::kAppend));
    leaf = child;
  }
  leaf->SetInt32("bottom", 1, kChangeSilent);

  auto* copy = new zRecord(*root);
  int depth = 1;
  const zRecord* walk = copy;
  for (; walk->FirstChild() != nullptr; walk = walk->FirstChild()) {
    ASSERT_EQ(walk->ChildCount(), 1u);
    ++depth;
  }
  EXPECT_EQ(depth, kDepth);
  EXPECT_EQ(walk->AsInt32("bottom", 0), 1);

  EXPECT_TRUE(copy->SameContent(*root));
  leaf->SetInt32("bottom", 2, kChangeSilent);
  EXPECT_FALSE(copy->SameContent(*root));

  zRecord assigned;
  assigned = *copy;
  EXPECT_EQ(assigned.ChildCount(), 1u);
  assigned = *root;  // over a tree as deep, whose records are written over
  EXPECT_TRUE(assigned.SameContent(*root));
  *copy = zRecord();  // the deep child goes
  EXPECT_EQ(copy->ChildCount(), 0u);
  delete copy;
  delete root;
  assigned.MakeEmpty();
  EXPECT_EQ(assigned.FirstChild(), nullptr);
}

// Trees made on some threads are checked and deleted on others while those make their own:
// a record's block, kept by the thread that deleted it, serves that thread's next record.
TEST(RecordTree, TreesMadeOnOneThreadAreDeletedOnAnother) {
  constexpr int kThreads = 4;
  constexpr int kTrees = 200;
  auto makeTree = [](int seed) {
    auto root = std::make_unique<zRecord>();
    for (int i = 0; i < 3; ++i) {
      auto* child = new zRecord;
      child->SetInt32("n", seed + i, kChangeSilent);
      root->AddChild(child, zRecord::kAppend);
    }
    return root;
  };
  std::vector<std::vector<std::unique_ptr<zRecord>>> made(kThreads);
  std::vector<std::thread> makers;
  for (int t = 0; t < kThreads; ++t) {
    makers.emplace_back([&, t] {
      for (int i = 0; i < kTrees; ++i) made[t].push_back(makeTree(1000 * t + i));
    });
  }
  for (std::thread& maker : makers) maker.join();
  std::vector<std::thread> deleters;
  std::vector<int> wrong(kThreads, 0);
  for (int t = 0; t < kThreads; ++t) {
    deleters.emplace_back([&, t] {
      const int from = (t + 1) % kThreads;  // another thread's trees
      for (int i = 0; i < kTrees; ++i) {
        std::unique_ptr<zRecord> own = makeTree(-i);
        const zRecord* last = made[from][i]->LastChild();
        if (last->AsInt32("n", 0) != 1000 * from + i + 2) ++wrong[t];
        made[from][i].reset();
        if (own->FirstChild()->AsInt32("n", 0) != -i) ++wrong[t];
      }
    });
  }
  for (std::thread& deleter : deleters) deleter.join();
  EXPECT_EQ(wrong, std::vector<int>(kThreads, 0));
}

}  // namespace
