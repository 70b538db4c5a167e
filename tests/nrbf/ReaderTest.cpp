// The stream reader on hand-made streams: strings, nesting, null runs, and
// failures that name their offset.
#include <gtest/gtest.h>

#include <string>

#include "nrbf/FormatError.h"
#include "nrbf/Reader.h"
#include "nrbf/Writer.h"

namespace nrbf {
namespace {

// Builds streams in memory with the writer, feeds them to the stream reader and checks the
// resulting graph or the message of the error thrown. This helper accepts every type name, so the
// filter is exercised separately, by calling the reader directly. Each stream starts with a header
// that names the id of its root object.
Graph Read(const std::string& s) {
  return ReadStream({reinterpret_cast<const uint8_t*>(s.data()), s.size()}, [](std::string_view) { return true; });
}

TEST(ReaderTest, StringsOfEveryLengthPrefixWidth) {
  // Lengths are written in groups of 7 bits, so these sit around the changes of width: 127 takes
  // one byte, 128 two, 16384 three and 2097152 four.
  for (const size_t length : {0u, 1u, 127u, 128u, 16383u, 16384u, 2097152u}) {
    std::string out;
    Writer w(out);
    w.Header(1);
    w.String(1, std::string(length, 'a'));
    w.End();
    const Graph g = Read(out);
    EXPECT_EQ(g.Root().text.size(), length);
    EXPECT_EQ(g.endOffset, out.size());
  }
}

TEST(ReaderTest, DeepNestingNeedsNoCallStack) {
  // 200000 arrays, each the only element of the one before, all inline.
  std::string out;
  Writer w(out);
  w.Header(1);
  const int depth = 200000;
  for (int i = 1; i <= depth; ++i) w.ArraySingleObject(i, i < depth ? 1 : 0);
  w.End();
  const Graph g = Read(out);
  EXPECT_EQ(g.objects.size(), static_cast<size_t>(depth));
  // Asks the last array but one, as the innermost is empty.
  EXPECT_EQ(g.Get(depth - 1).elements.at(0).second.objectId, depth);
}

TEST(ReaderTest, HugeNullRunAllocatesNothing) {
  std::string out;
  Writer w(out);
  w.Header(1);
  w.ArraySingleObject(1, 0x7FFFFFFF);
  w.String(2, "last?");
  // The string and 0x7FFFFFFE nulls fill exactly 0x7FFFFFFF places, of which only the string is
  // kept as an element.
  w.Nulls(0x7FFFFFFE);
  w.End();
  const Graph g = Read(out);
  EXPECT_EQ(g.Root().length, 0x7FFFFFFF);
  EXPECT_EQ(g.Root().elements.size(), 1u);
}

TEST(ReaderTest, FailuresNameTheOffset) {
  auto stream = [](auto body) {
    std::string out;
    Writer w(out);
    w.Header(1);
    body(w, out);
    return out;
  };
  // The header takes 17 bytes, so the first record starts at 17. A one-letter string takes 7
  // (type, id, length, letter) and ends at 24; an array takes 9 and ends at 26.
  const struct {
    const char* name;
    std::string bytes;
    const char* message;
  } cases[] = {
      {"unknown record", stream([](Writer&, std::string& o) { o.push_back(char(40)); }), "offset 17: unknown record type 40"},
      {"no end record", stream([](Writer& w, std::string&) { w.String(1, "a"); }), "offset 24: the stream ends early"},
      {"null run overruns", stream([](Writer& w, std::string&) { w.ArraySingleObject(1, 2); w.Nulls(3); w.End(); }),
       "offset 26: run of 3 nulls overruns the array"},
      {"undefined reference", stream([](Writer& w, std::string&) { w.ArraySingleObject(1, 1); w.Reference(9); w.End(); }),
       "offset 26: reference to object 9 which is never defined"},
      {"id twice", stream([](Writer& w, std::string&) { w.String(1, "a"); w.String(1, "b"); w.End(); }),
       "offset 24: object 1 defined twice"},
      {"bad UTF-8", stream([](Writer& w, std::string&) { w.String(1, "\xC3("); w.End(); }), "offset 22: string is not valid UTF-8"},
      {"missing root", stream([](Writer& w, std::string&) { w.String(2, "a"); w.End(); }), "the root object 1 is missing"},
  };
  for (const auto& c : cases) {
    try {
      Read(c.bytes);
      // Does not end the test, so the remaining cases still run.
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(ReaderTest, TypeFilterRefusesByName) {
  std::string out;
  Writer w(out);
  ClassLayout layout{"Evil.Gadget", true, {}, {}};
  w.Header(1);
  w.Class(1, layout, 0);
  w.End();
  try {
    ReadStream({reinterpret_cast<const uint8_t*>(out.data()), out.size()}, [](std::string_view n) { return n != "Evil.Gadget"; });
    FAIL() << "accepted";
  } catch (const FormatError& e) {
    // 22 is where the class name begins: 17 header bytes, one for the record type and four for the
    // id.
    EXPECT_STREQ(e.what(), "offset 22: type 'Evil.Gadget' is not accepted");
  }
}

}  // namespace
}  // namespace nrbf
