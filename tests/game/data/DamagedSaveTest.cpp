// Damaged and hostile streams are refused with one FormatError that says
// where, never a crash or a huge allocation.
#include <gtest/gtest.h>

#include <string>

#include "game/data/EUnitType.h"
#include "game/data/SaveFormat.h"
#include "game/data/SaveTypes.h"
#include "nrbf/FormatError.h"
#include "nrbf/Writer.h"
#include "support/SaveSamples.h"
#include "support/TempDir.h"

namespace hammerhold {
namespace {

using testing::AsBytes;

std::string Rich() { return EncodeSave(samples::Rich()); }

TEST(DamagedSaveTest, EveryTruncationIsRefused) {
  const std::string full = Rich();
  for (size_t n = 0; n < full.size(); ++n) {
    EXPECT_THROW(DecodeSave(AsBytes(full.substr(0, n))), nrbf::FormatError) << n;
  }
}

TEST(DamagedSaveTest, FlippedBytesReadOrFailCleanly) {
  const std::string full = Rich();
  int refused = 0;
  for (size_t i = 0; i < full.size(); ++i) {
    for (const uint8_t mask : {0x01, 0x80, 0xFF}) {
      std::string bytes = full;
      bytes[i] = static_cast<char>(bytes[i] ^ mask);
      try {
        DecodeSave(AsBytes(bytes));
      } catch (const nrbf::FormatError&) {
        ++refused;
      }
    }
  }
  EXPECT_GT(refused, 0);
}

// A stream of a GameData whose one slot's player is an object of `type`.
std::string WithPlayerOfType(const std::string& type) {
  const SaveLayouts& l = SaveLayouts::Get();
  nrbf::ClassLayout foreign{type, true, {}, {}};
  std::string out;
  nrbf::Writer w(out);
  w.Header(1);
  w.Library(kLibraryId, l.library);
  w.Class(1, l.gameData, kLibraryId);
  w.Reference(3);
  w.Class(3, l.mapOfSlot.withPairs, 0);
  w.Int32(1);
  w.Null();
  w.Int32(3);
  w.Reference(5);
  w.BinaryArray(5, 1, l.mapOfSlot.pairElement);
  w.Class(6, l.mapOfSlot.pair, 0);
  w.String(7, "Slot1");
  w.Reference(8);
  w.Class(8, l.slot, kLibraryId);
  w.Null();
  w.Reference(9);
  w.Null();
  w.Null();
  w.Class(9, foreign, 0);
  w.End();
  return out;
}

TEST(DamagedSaveTest, RefusalsSayWhere) {
  std::string hugeString = Rich();
  // The first class name's length prefix (after header and library record).
  const size_t nameAt = 17 + 1 + 4 + 1 + SaveLayouts::Get().library.size() + 1 + 4;
  hugeString.replace(nameAt, 1, "\xFF\xFF\xFF\xFF\x07");
  std::string hugeCount = Rich();
  hugeCount.replace(nameAt + 1 + 8, 4, "\xFF\xFF\xFF\x7F");  // GameData's member count

  struct Case {
    const char* name;
    std::string bytes;
    const char* message;
  };
  const Case cases[] = {
      {"foreign type", WithPlayerOfType("System.Diagnostics.Process"), "type 'System.Diagnostics.Process' is not accepted"},
      {"type of the set in the wrong place", WithPlayerOfType(SaveLayouts::Get().comparer.name), "member playerData: object 9 is not a UnitData"},
      {"huge string", hugeString, "string of 2147483647 bytes runs past the end"},
      {"huge count", hugeCount, "member count 2147483647 is more than the remaining bytes can hold"},
      {"not a stream", "hello", "offset 0: not a serialization stream header"},
      {"empty", "", "offset 0: the stream is empty"},
  };
  for (const Case& c : cases) {
    try {
      DecodeSave(AsBytes(c.bytes));
      ADD_FAILURE() << c.name << " was accepted";
    } catch (const nrbf::FormatError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.name << ": " << e.what();
    }
  }
}

TEST(DamagedSaveTest, SharedRecordsAreRefused) {
  // Two rooms that are one object would let a small file expand without end.
  GameData g;
  g.dicSlot->Add("Slot1", Slot{});
  Slot& s = *g.dicSlot->Find("Slot1");
  s.dicRoomData->Add("A", RoomData{});
  s.dicRoomData->Add("B", RoomData{});
  std::string bytes = EncodeSave(g);
  // Point B's value at A's room: the second room reference is the last one
  // before the rooms' objects follow.
  const std::string ref = "\x09";
  size_t first = std::string::npos, second = std::string::npos;
  for (size_t at = bytes.find("\x06", 0); at != std::string::npos; at = bytes.find("\x06", at + 1)) {
    if (bytes.compare(at + 5, 2, "\x01" "A") == 0) first = at + 7;
    if (bytes.compare(at + 5, 2, "\x01" "B") == 0) second = at + 7;
  }
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  ASSERT_EQ(bytes[first], '\x09');
  bytes.replace(second + 1, 4, bytes.substr(first + 1, 4));
  try {
    DecodeSave(AsBytes(bytes));
    FAIL() << "accepted";
  } catch (const nrbf::FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("referenced a second time"), std::string::npos) << e.what();
  }
}

// A room of `units` dwarves whose cube names are all one string object, as a
// .NET writer may share equal strings.
std::string SharedText(size_t units, const std::string& text) {
  GameData g;
  g.dicSlot->Add("Slot1", Slot{});
  RoomData room;
  for (size_t i = 0; i < units; ++i) room.listUnitData->Add(samples::Unit(float(i), EUnitType::Dwarf, 0, 40.f, text));
  g.dicSlot->Find("Slot1")->dicRoomData->Add("Room", std::move(room));
  const std::string bytes = EncodeSave(g);
  // Every BinaryObjectString of the text after the first becomes a reference to the first.
  std::string prefix;
  for (size_t n = text.size(); n >= 0x80; n >>= 7) prefix += char(0x80 | (n & 0x7F));
  prefix += char(text.size() >> (7 * prefix.size()));
  const std::string tail = prefix + text;
  std::string out;
  std::string firstId;
  size_t at = 0;
  for (size_t hit = bytes.find(tail); hit != std::string::npos; hit = bytes.find(tail, at)) {
    const size_t record = hit - 5;
    if (bytes[record] != '\x06') {
      ADD_FAILURE() << "no string record at " << record;
      return bytes;
    }
    if (firstId.empty()) {
      firstId = bytes.substr(record + 1, 4);
      out += bytes.substr(at, hit + tail.size() - at);
    } else {
      out += bytes.substr(at, record - at) + "\x09" + firstId;
    }
    at = hit + tail.size();
  }
  return out + bytes.substr(at);
}

TEST(DamagedSaveTest, SharedTextsAreBoundedByTheFileSize) {
  // Short shared texts read whole, each place with its own copy.
  const GameData read = DecodeGameData(AsBytes(SharedText(2000, "dwarves!")));
  const auto& units = *read.dicSlot->Find("Slot1")->dicRoomData->Find("Room")->listUnitData;
  ASSERT_EQ(units.Count(), 2000);
  EXPECT_EQ(units[1999].cubeMissionName, "dwarves!");
  // A long one referenced from every unit would expand a small file far beyond its size.
  const std::string bytes = SharedText(2000, std::string(1000, 'S'));
  EXPECT_LT(bytes.size(), 200000u);
  try {
    DecodeSave(AsBytes(bytes));
    FAIL() << "accepted";
  } catch (const nrbf::FormatError& e) {
    EXPECT_NE(std::string(e.what()).find("expand far beyond its size"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace hammerhold
