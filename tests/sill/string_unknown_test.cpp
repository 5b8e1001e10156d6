// zString, reference counting and interface lookup, and the small host services.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "sill/plugin_info.h"
#include "sill/unknown.h"
#include "sill/zfspath.h"
#include "sill/zstring.h"

namespace {

TEST(String, ConstructionAppendAndCompare) {
  EXPECT_STREQ(zString("abcdef", 3).CString(), "abc");
  EXPECT_STREQ(zString("abc").CString(), "abc");
  EXPECT_STREQ(zString(nullptr).CString(), "");
  EXPECT_TRUE(zString().IsEmpty());

  zString s("ab");
  s += "cd";
  s += zString("ef");
  s.AddToEnd("ghij", 2);
  s.AddToEnd("!", -1);
  s.AddToEnd(nullptr, -1);
  s += s;
  EXPECT_STREQ(s.CString(), "abcdefgh!abcdefgh!");
  EXPECT_EQ(s.Length(), 18u);
  EXPECT_TRUE(zString("x") == zString("x"));
  EXPECT_TRUE(zString("x") != zString("y"));
  s = "short";
  EXPECT_STREQ(s.CString(), "short");
  s = static_cast<const char*>(nullptr);
  EXPECT_TRUE(s.IsEmpty());
}

TEST(String, SprintfAppendsWithoutBoundsWhateverTheLength) {
  zString s("fps ");
  EXPECT_EQ(s.sprintf("%.2f", 29.97), 5);
  EXPECT_STREQ(s.CString(), "fps 29.97");

  const std::string long_text(10000, 'x');
  zString big;
  EXPECT_EQ(big.sprintf("<%s|%d>", long_text.c_str(), 42), 10005);
  EXPECT_EQ(std::string(big.CString()), "<" + long_text + "|42>");

  // The argument may be the string itself, even when the result outgrows its storage.
  zString self("0123456789");
  for (int i = 0; i < 6; ++i) self.sprintf("%s", self.CString());
  EXPECT_EQ(self.Length(), 640u);
  EXPECT_EQ(std::string(self.CString()).substr(630), "0123456789");
}

// Lengths around the room inside the object: copies, moves and appends keep every byte on
// both sides of the change to the heap, and the source of a move is left empty.
TEST(String, CopiesMovesAndAppendsAcrossTheInlineRoom) {
  const size_t room = static_cast<size_t>(zString::kInlineRoom);
  for (const size_t length :
       {size_t{0}, size_t{1}, room - 1, room, room + 1, 4 * room, 1000 * room}) {
    SCOPED_TRACE(length);
    std::string text;
    for (size_t i = 0; i < length; ++i) text += static_cast<char>('a' + i % 26);
    zString original;
    original.Assign(text.data(), text.size());
    ASSERT_EQ(std::string(original.CString(), original.Length()), text);

    // Made from text, the string has room for exactly that text: an append moves it.
    zString made(text.c_str(), static_cast<int32_t>(text.size()));
    made += "!";
    EXPECT_EQ(std::string(made.CString(), made.Length()), text + "!");

    zString copy(original);
    zString assigned("x");
    assigned = original;
    EXPECT_TRUE(copy == original && assigned == original);
    copy += "!";  // the copy owns its bytes
    EXPECT_EQ(std::string(original.CString()), text);

    zString moved(std::move(assigned));
    EXPECT_EQ(std::string(moved.CString()), text);
    EXPECT_TRUE(assigned.IsEmpty());  // NOLINT: the state a move leaves is part of the contract
    EXPECT_STREQ(assigned.CString(), "");
    zString target("will go");
    target = std::move(moved);
    EXPECT_EQ(std::string(target.CString()), text);
    EXPECT_STREQ(moved.CString(), "");  // NOLINT

    target += target;  // the tail is the string itself
    EXPECT_EQ(std::string(target.CString()), text + text);
    target.Clear();
    EXPECT_TRUE(target.IsEmpty());
    EXPECT_STREQ(target.CString(), "");
  }
}

TEST(String, AssignAndAppendTakeBytesEvenFromInsideTheString) {
  zString s;
  s.Assign("abc\0def", 7);  // a NUL inside counts as a byte
  EXPECT_EQ(s.Length(), 7u);
  EXPECT_FALSE(s == zString("abc"));
  s.Assign("0123456789abcdefghij", 20);
  s.Assign(s.CString() + 10, 10);  // a part of the string itself
  EXPECT_STREQ(s.CString(), "abcdefghij");
  s.Append(s.CString() + 5, 5);
  EXPECT_STREQ(s.CString(), "abcdefghijfghij");
  s.Append(nullptr, 3);
  s.Assign(nullptr, 0);
  EXPECT_TRUE(s.IsEmpty());
  // Text on the heap, replaced by longer text and by shorter.
  const std::string longer(100, 'y');
  s.Assign(std::string(40, 'x').c_str(), 40);
  s.Assign(longer.c_str(), longer.size());
  EXPECT_EQ(std::string(s.CString(), s.Length()), longer);
  s = "ab";
  EXPECT_STREQ(s.CString(), "ab");
}

std::string Text(const zString& s) {
  return std::string(s.CString(), s.Length());
}

// Every length up to past the inline room, by each way in: from other text, and from a part
// of the string itself one byte further on, or appended to itself.
TEST(String, EveryShortLengthIsCopiedWhole) {
  const std::string letters = "abcdefghijklmnopqrstuvwxyz";
  for (size_t length = 0; length <= 20; ++length) {
    SCOPED_TRACE(length);
    const std::string text = letters.substr(0, length);
    EXPECT_EQ(Text(zString(text.c_str())), text);
    zString appended("x");
    appended.Append(text.data(), length);
    EXPECT_EQ(Text(appended), "x" + text);
    zString assigned("old text");
    assigned.Assign(text.data(), length);
    EXPECT_EQ(Text(assigned), text);
    zString shifted(letters.substr(0, length + 1).c_str());
    shifted.Assign(shifted.CString() + 1, length);
    EXPECT_EQ(Text(shifted), letters.substr(1, length));
    zString doubled(text.c_str());
    doubled.Append(doubled.CString(), length);
    EXPECT_EQ(Text(doubled), text + text);
  }
}

// An object with one interface, its count and lookup from xCUnknown.
class Interface : public xIUnknown {
 public:
  virtual int Answer() = 0;
};

class Object : public Interface, public xCUnknown {
 public:
  explicit Object(bool* destroyed) : destroyed_(destroyed) {}
  ~Object() override { *destroyed_ = true; }
  long QueryInterface(const char* name, void** out) override {
    return Concrete_QueryInterface(name, out);
  }
  long AddRef() override { return Concrete_AddRef(); }
  long Release() override { return Concrete_Release(); }
  long Concrete_QueryInterface(const char* name, void** out) override {
    if (CompareInterfaceName(name, "Interface")) return GetInterface(this, out);
    return xCUnknown::Concrete_QueryInterface(name, out);
  }
  int Answer() override { return 42; }

 private:
  bool* destroyed_;
};

TEST(Unknown, CountStartsAtOneAndTheLastReleaseDestroys) {
  bool destroyed = false;
  auto* object = new Object(&destroyed);
  EXPECT_EQ(object->AddRef(), 2);
  EXPECT_EQ(object->Release(), 1);
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(object->Release(), 0);
  EXPECT_TRUE(destroyed);
}

TEST(Unknown, LookupHandsOutWithOneMoreReference) {
  bool destroyed = false;
  auto* object = new Object(&destroyed);
  void* out = nullptr;
  EXPECT_EQ(object->QueryInterface("Interface", &out), 0);
  ASSERT_EQ(out, static_cast<Interface*>(object));
  EXPECT_EQ(static_cast<Interface*>(out)->Answer(), 42);
  EXPECT_EQ(object->AddRef(), 3);  // 1 at creation, 1 from the lookup, this one
  object->Release();

  out = &destroyed;
  EXPECT_EQ(object->QueryInterface("interface", &out), kXNoInterface);  // case matters
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(object->QueryInterface("Other", nullptr), kXNoInterface);
  EXPECT_EQ(object->GetInterface(object, nullptr), kXNoInterface);
  EXPECT_EQ(object->GetInterface(nullptr, &out), kXNoInterface);
  EXPECT_EQ(object->AddRef(), 3);  // the refused lookups added nothing
  object->Release();

  EXPECT_EQ(object->Release(), 1);
  EXPECT_EQ(object->Release(), 0);
  EXPECT_TRUE(destroyed);
}

TEST(Unknown, CountingIsSafeAcrossThreads) {
  bool destroyed = false;
  auto* object = new Object(&destroyed);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([object] {
      for (int i = 0; i < 20000; ++i) {
        object->AddRef();
        object->Release();
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(object->Release(), 0);
  EXPECT_TRUE(destroyed);
}

TEST(Unknown, CompareInterfaceNameIsExact) {
  EXPECT_TRUE(xCUnknown::CompareInterfaceName("moXIExportGUI", "moXIExportGUI"));
  EXPECT_FALSE(xCUnknown::CompareInterfaceName("moXIExportGUI ", "moXIExportGUI"));
  EXPECT_FALSE(xCUnknown::CompareInterfaceName("moxiexportgui", "moXIExportGUI"));
  EXPECT_FALSE(xCUnknown::CompareInterfaceName(nullptr, "moXIExportGUI"));
  EXPECT_FALSE(xCUnknown::CompareInterfaceName("moXIExportGUI", nullptr));
  EXPECT_FALSE(xCUnknown::CompareInterfaceName(nullptr, nullptr));
}

TEST(HostServices, NamesAndSeparator) {
  EXPECT_STREQ(sparXIPluginInfo::XID(), "sparXIPluginInfo");
#if defined(_WIN32)
  EXPECT_STREQ(zFSPath::DirectoryString(), "\\");
#else
  EXPECT_STREQ(zFSPath::DirectoryString(), "/");
#endif
}

}  // namespace
