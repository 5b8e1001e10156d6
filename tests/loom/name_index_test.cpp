// The glass's name index while views are attached, detached and destroyed.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "loom/glass.h"
#include "loom/glass_locks.h"
#include "view_tree.h"

namespace {

// Checks that a glass finds by name exactly the views it indexes, while views are removed,
// renamed, detached or read from several threads. Most tests build a tree from XML, change it,
// then ask for names that should have stayed and names that should have gone. The index and each
// view's Glass() pointer have to agree: a found view points to its glass, and a view taken out
// points to none. This tree has nested groups, so that removing one view must also take out the
// views below it.
const char* const kTree = R"(<window name="root">
    <group name="video">
      <flow name="packetizer_flow"><button name="packetizer_button"/></flow>
      <checkbox name="lock_aspect"/>
    </group>
    <group name="audio"><checkbox name="audio_enabled"/></group>
  </window>)";

// Compares the found view's own name and glass as well, so an entry that leads to the wrong view
// fails too. A null view is skipped there because EXPECT_EQ does not stop the function.
void ExpectFound(eGlass& glass, std::initializer_list<const char*> names, bool found) {
  for (const char* name : names) {
    SCOPED_TRACE(name);
    eView* view = glass.ViewFindByName(name);
    EXPECT_EQ(view != nullptr, found);
    if (view != nullptr) {
      EXPECT_STREQ(view->Name(), name);
      EXPECT_EQ(view->Glass(), &glass);
    }
  }
}

// The host's way of taking a view out: detach, unlink from the parent, destroy.
void RemoveView(eView* view) {
  // Read before the view is unlinked. It is null for a root, which has no parent to be unlinked
  // from.
  eView* parent = view->Parent();
  view->DetachView();
  if (parent != nullptr) parent->RemoveChildPtr(view);
  delete view;
}

TEST(NameIndex, FindsEveryNamedViewAndNothingElse) {
  GlassWithViews panel(kTree);
  ExpectFound(panel.glass(),
              {"root", "video", "packetizer_flow", "packetizer_button", "lock_aspect", "audio",
               "audio_enabled"},
              true);
  // Matching is case-sensitive: "Video" does not find "video".
  ExpectFound(panel.glass(), {"", "missing", "Video"}, false);
  EXPECT_EQ(panel.glass().ViewFindByName(nullptr), nullptr);
  EXPECT_EQ(panel.glass().RootView(), panel.root());
}

TEST(NameIndex, RemovedSubtreeLeavesTheIndexAndTheRestStays) {
  GlassWithViews panel(kTree);
  eView* flow = panel.Find("packetizer_flow");
  eView* video = panel.Find("video");
  RemoveView(flow);
  ExpectFound(panel.glass(), {"packetizer_flow", "packetizer_button"}, false);
  ExpectFound(panel.glass(), {"root", "video", "lock_aspect", "audio", "audio_enabled"}, true);
  // The group began with packetizer_flow and lock_aspect, so one child is left.
  EXPECT_EQ(video->ChildCount(), 1u);
}

TEST(NameIndex, DestroyingALinkedViewUnindexesIt) {
  GlassWithViews panel(kTree);
  delete panel.Find("audio");  // no DetachView first: the destructor leaves the index itself
  ExpectFound(panel.glass(), {"audio", "audio_enabled"}, false);
  ExpectFound(panel.glass(), {"video", "lock_aspect"}, true);
  // The destructor also unlinks the view from its parent: of video and audio, only video remains.
  EXPECT_EQ(panel.root()->ChildCount(), 1u);
}

TEST(NameIndex, RootWithoutParentIsDetachedAndDestroyed) {
  GlassWithViews panel(kTree);
  // ReleaseViews gives up the root, which RemoveView then deletes.
  RemoveView(panel.ReleaseViews());
  ExpectFound(panel.glass(), {"root", "video", "audio_enabled"}, false);
  EXPECT_EQ(panel.glass().RootView(), nullptr);
}

TEST(NameIndex, DetachViewsHandsTheTreeBackUnindexed) {
  GlassWithViews panel(kTree);
  eView* root = panel.glass().DetachViews();
  EXPECT_EQ(root, panel.root());
  EXPECT_EQ(panel.glass().RootView(), nullptr);
  ExpectFound(panel.glass(), {"root", "lock_aspect"}, false);
  EXPECT_EQ(root->Glass(), nullptr);
  // A detached tree can be attached again, and its names are indexed anew.
  panel.glass().AttachViews(root);
  ExpectFound(panel.glass(), {"root", "lock_aspect"}, true);
}

TEST(NameIndex, DetachViewsTakesOutEveryViewEvenOneUnlinkedWithoutDetachView) {
  GlassWithViews panel(kTree);
  eView* audio = panel.Find("audio");
  eView* enabled = panel.Find("audio_enabled");
  eView* video = panel.Find("video");
  // Takes audio out of the tree only, so the glass is not told. The pointer owns the subtree from
  // here and frees it at the end of the test.
  std::unique_ptr<zRecord> unlinked(audio->Parent()->RemoveChildPtr(audio));
  eView* root = panel.glass().DetachViews();
  // A walk down from the root would miss audio and audio_enabled, which no longer hang below it,
  // yet their glass pointers must be cleared too.
  for (eView* view : {root, video, audio, enabled}) {
    EXPECT_EQ(view->Glass(), nullptr) << view->Name();
  }
  ExpectFound(panel.glass(), {"root", "video", "audio", "audio_enabled"}, false);
  panel.glass().AttachViews(root);
  ExpectFound(panel.glass(), {"root", "video", "lock_aspect"}, true);
  // Attaching indexes what the tree holds now, and audio is no longer part of it.
  ExpectFound(panel.glass(), {"audio", "audio_enabled"}, false);
}

// More names than the index holds without an allocation, taken out one by one, then all.
TEST(NameIndex, ManyLongNamesLeaveOneByOneAndAllAtOnce) {
  std::string xml = "<window name=\"root\">";
  auto name = [](int label) { return "a_label_with_a_long_name_number_" + std::to_string(label); };
  const int labels = 400;
  for (int label = 0; label < labels; ++label) xml += "<label name=\"" + name(label) + "\"/>";
  xml += "</window>";
  GlassWithViews panel(xml.c_str());
  // Takes out the 200 even labels and leaves the 200 odd ones, so every removal happens among
  // names that must stay findable.
  for (int label = 0; label < labels; label += 2) RemoveView(panel.Find(name(label).c_str()));
  for (int label = 0; label < labels; ++label) {
    const bool removed = label % 2 == 0;
    EXPECT_EQ(panel.Find(name(label).c_str()) == nullptr, removed) << name(label);
  }
  eView* root = panel.glass().DetachViews();
  EXPECT_EQ(panel.Find(name(1).c_str()), nullptr);
  // The last child is label 399, an odd one that was not removed, so it shows that the detach
  // reached the end of the list.
  EXPECT_EQ(static_cast<eView*>(root->LastChild())->Glass(), nullptr);
  panel.glass().AttachViews(root);
  for (int label = 1; label < labels; label += 2) {
    ASSERT_NE(panel.Find(name(label).c_str()), nullptr) << name(label);
    EXPECT_STREQ(panel.Find(name(label).c_str())->Name(), name(label).c_str());
  }
}

// Lookups from buffers that stay put, so that the glass's cache answers the later rounds: more
// names than it has entries, so that several share a set. Each answer is the view of the text
// the buffer holds now, also after the buffers were rewritten in place and views were removed.
TEST(NameIndex, CachedLookupsFollowRewrittenBuffersAndRemovedViews) {
  const int labels = 300;
  // Sized once and never grown, so each buffer keeps its address for the whole test.
  std::vector<std::array<char, 16>> buffers(labels);
  auto write = [&](int buffer, int label) {
    std::snprintf(buffers[size_t(buffer)].data(), buffers[size_t(buffer)].size(), "v%d", label);
  };
  std::string xml = "<window name=\"root\">";
  for (int label = 0; label < labels; ++label)
    xml += "<label name=\"v" + std::to_string(label) + "\"/>";
  xml += "</window>";
  GlassWithViews panel(xml.c_str());
  auto expectEachBufferFindsItsText = [&](auto removed) {
    // The first round can fill the cache and the second can be answered from it; both must give
    // the same views.
    for (int round = 0; round < 2; ++round) {
      for (const auto& buffer : buffers) {
        const char* text = buffer.data();
        const eView* view = panel.Find(text);
        if (removed(text)) {
          EXPECT_EQ(view, nullptr) << text;
        } else if (view == nullptr) {
          ADD_FAILURE() << text << " not found";
        } else {
          EXPECT_STREQ(view->Name(), text);
        }
      }
    }
  };
  auto none = [](const char*) { return false; };
  for (int buffer = 0; buffer < labels; ++buffer) write(buffer, buffer);
  expectEachBufferFindsItsText(none);
  // Shifts the texts by seven: buffer 0 now holds "v7" and buffer 293 holds "v0". The addresses
  // are unchanged, so an answer remembered by address alone would be the wrong view.
  for (int buffer = 0; buffer < labels; ++buffer) write(buffer, (buffer + 7) % labels);
  expectEachBufferFindsItsText(none);
  // Removes v0, v3 and so on up to v297. These views are deleted, so a remembered answer for one
  // of them would be a dangling pointer.
  for (int label = 0; label < labels; label += 3) {
    RemoveView(panel.Find(("v" + std::to_string(label)).c_str()));
  }
  // Skips the leading "v" to read the label: "v12" gives 12, which was removed, and "v13" gives
  // 13, which was not.
  expectEachBufferFindsItsText([](const char* text) { return std::atoi(text + 1) % 3 == 0; });
}

// Only views are indexed: a view of a derived class is, a plain record in the tree is not
// (though it has a name), and the views below such a record are.
TEST(NameIndex, IndexesViewsOfEveryClassAndNoPlainRecord) {
  std::unique_ptr<eView> views;
  ASSERT_EQ(BuildFromText(R"(<window name="root">
      <popup name="codec"><item titl="one"/></popup>
      <group name="group"/>
    </window>)",
                          &views),
            0);
  // The group is the last child of the root, after the popup.
  eView* group = static_cast<eView*>(views->LastChild());
  auto* plain = new zRecord;
  plain->SetCString("name", "plain", kChangeSilent);
  ASSERT_TRUE(group->AddChild(plain, zRecord::kAppend));
  auto* below = new eView(eViewKind::kLabel);
  below->SetCString("name", "below_plain", kChangeSilent);
  ASSERT_TRUE(plain->AddChild(below, zRecord::kAppend));
  eResources resources(nullptr);
  ePurse purse(&resources, nullptr);
  eGlass glass(purse);
  glass.AttachViews(views.get());
  // Finding below_plain shows that indexing goes on through a record that is not itself indexed.
  ExpectFound(glass, {"root", "codec", "group", "below_plain"}, true);
  ExpectFound(glass, {"plain"}, false);
  EXPECT_EQ(glass.ViewFindByName("codec")->Kind(), eViewKind::kPopup);
  glass.DetachViews();
}

// A view renamed between the builder and the glass is indexed under its new name, however it
// was renamed.
TEST(NameIndex, ViewsRenamedBeforeTheyAreAttachedAreFoundByTheirNewNames) {
  // The last two cases need a long name, one as the new name and one as the old.
  const std::string long_name(40, 'l');
  const std::string long_tree =
      "<window name=\"root\"><group name=\"video\"/>"
      "<group name=\"audio\"/><group name=\"" +
      long_name + "\"/><group name=\"keep\"/></window>";
  struct Rename {
    const char* from;
    std::string to;
    int32_t mode;
  };
  const std::vector<std::vector<Rename>> cases = {
      {{"video", "vidoe", kChangeSilent}},                                     // same length
      {{"video", "audio", kChangeSilent}, {"audio", "video", kChangeSilent}},  // swapped
      {{"video", "picture", kChangeOrdinary}},                                 // longer
      {{"video", "v", kChangeSilent}},                                         // shorter
      {{"video", long_name + "x", kChangeSilent}},                             // past the kept room
      {{long_name.c_str(), std::string(40, 'm'), kChangeSilent}},              // a long one renamed
  };
  for (const std::vector<Rename>& renames : cases) {
    SCOPED_TRACE(renames.front().to);
    // Every case starts from a fresh tree, because a rename changes the views themselves.
    std::unique_ptr<eView> views;
    ASSERT_EQ(BuildFromText(long_tree.c_str(), &views), 0);
    std::vector<std::pair<eView*, std::string>> renamed;
    for (const Rename& rename : renames) {
      // Collects the views first and renames them afterwards. In the swap, renaming video to
      // "audio" at once would leave two views of that name for the second search. Only direct
      // children of the root are searched.
      for (zRecord* child = views->FirstChild(); child != nullptr; child = child->NextSibling()) {
        auto* view = static_cast<eView*>(child);
        if (std::strcmp(view->Name(), rename.from) == 0) renamed.emplace_back(view, rename.to);
      }
    }
    // Each old name must match exactly one view. The views were collected in the order of the
    // renames, so index i below pairs a view with its own mode.
    ASSERT_EQ(renamed.size(), renames.size());
    for (size_t i = 0; i < renamed.size(); ++i) {
      renamed[i].first->SetCString("name", renamed[i].second.c_str(), renames[i].mode);
    }
    eResources resources(nullptr);
    ePurse purse(&resources, nullptr);
    eGlass glass(purse);
    glass.AttachViews(views.get());
    for (const auto& [view, name] : renamed) EXPECT_EQ(glass.ViewFindByName(name.c_str()), view);
    // Views that were not renamed must still be found beside the renamed ones.
    ExpectFound(glass, {"root", "keep"}, true);
    glass.DetachViews();
  }
}

TEST(NameIndex, ANameAskedForAgainFromTheSameBufferIsReadAgain) {
  GlassWithViews panel(kTree);
  char name[32] = "video";
  ASSERT_EQ(panel.Find(name), panel.Find("video"));
  std::strcpy(name, "audio");
  EXPECT_EQ(panel.Find(name), panel.Find("audio"));
  // The buffer has just given a hit, and the same address must now give none.
  std::strcpy(name, "missing");
  EXPECT_EQ(panel.Find(name), nullptr);
  std::strcpy(name, "audio_enabled");
  ASSERT_NE(panel.Find(name), nullptr);
  EXPECT_STREQ(panel.Find(name)->Name(), "audio_enabled");
}

TEST(NameIndex, ReadersSideBySideFindTheirViews) {
  GlassWithViews panel(kTree);
  const char* const names[] = {"root",        "video", "packetizer_flow", "packetizer_button",
                               "lock_aspect", "audio", "audio_enabled"};
  std::vector<std::thread> readers;
  // Each thread counts in its own element and the counts are read only after the joins, so they
  // need no lock.
  std::vector<int> wrong(4, 0);
  for (size_t reader = 0; reader < wrong.size(); ++reader) {
    // The index is captured by value, because the loop variable changes while the threads run.
    readers.emplace_back([&, reader] {
      for (int round = 0; round < 2000; ++round) {
        // The start is offset by the reader's number: in round 0, reader 0 asks for "root" and
        // reader 1 for "video".
        const char* name = names[(reader + size_t(round)) % std::size(names)];
        // Held until the end of the round, so it covers the use of the view as well as the lookup.
        ScopedReadLock lock(panel.glass());
        const eView* view = panel.glass().ViewFindByName(name);
        if (view == nullptr || std::strcmp(view->Name(), name) != 0) ++wrong[reader];
      }
    });
  }
  for (std::thread& reader : readers) reader.join();
  EXPECT_EQ(wrong, std::vector<int>(wrong.size(), 0));
}

TEST(NameIndex, ViewsOutliveTheirGlassSafely) {
  std::unique_ptr<eView> views;
  ASSERT_EQ(BuildFromText(kTree, &views), 0);
  // Declared outside the block, like the tree, so that both outlive the glass.
  eView* unlinked = nullptr;
  {
    eResources resources(nullptr);
    ePurse purse(&resources, nullptr);
    eGlass glass(purse);
    glass.AttachViews(views.get());
    // Unlinked without DetachView: the glass still knows it, though its tree does not.
    eView* audio = glass.ViewFindByName("audio");
    unlinked = static_cast<eView*>(audio->Parent()->RemoveChildPtr(audio));
  }
  // The glass's destructor has to clear the pointer in every view it knows, including the one its
  // tree no longer reaches.
  EXPECT_EQ(views->Glass(), nullptr);
  EXPECT_EQ(unlinked->Glass(), nullptr);
  // Unlinked from its parent, this view is not freed with the tree. Its destructor runs after the
  // glass is gone and must not reach for it.
  delete unlinked;
}

}  // namespace
