/*
 * Checks the JSON form of a save in both directions, with SaveToJson writing it and SaveFromJson
 * reading it. Single values are placed in a minimal one-slot document by UnitJson and read back
 * through PlayerX, so one field can be tested without a full save. The rich sample covers whole
 * documents, and rejected input is judged by the text of the exception.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "game/data/SaveJson.h"
#include "support/DescribeSave.h"
#include "support/SaveSamples.h"

namespace hammerhold {
namespace {

// The value goes in as raw JSON, so a string must bring its own quotes. The other fields are left
// out, which the reader accepts.
std::string UnitJson(const std::string& field, const std::string& value) {
  return "{\"$type\": \"GameData\", \"dicSlot\": {\"Slot1\": {\"playerData\": {\"" + field + "\": " + value + "}}}}";
}

float PlayerX(const SaveRoot& root) { return std::get<GameData>(root).dicSlot->Find("Slot1")->playerData->x; }

TEST(SaveJsonTest, FloatsAreShortestAndReadBackExactly) {
  const struct {
    uint32_t bits;
    const char* text;
  } cases[] = {
      {0x3DCCCCCD, "0.1"},       {0x3F3504F3, "0.70710677"}, {0x00000001, "1e-45"},      {0x7F7FFFFF, "3.4028235e+38"},
      {0x4B800000, "16777216"},  {0x80000000, "-0.0"},       {0x7F800000, "\"Infinity\""}, {0xFF800000, "\"-Infinity\""},
  };
  for (const auto& c : cases) {
    GameData g;
    Slot s;
    s.playerData = UnitData{};
    s.playerData->x = std::bit_cast<float>(c.bits);
    g.dicSlot->Add("Slot1", s);
    const std::string json = SaveToJson(g);
    // The comma ends the match, so a longer text such as 0.10000000149 would not pass for 0.1.
    EXPECT_NE(json.find("\"x\": " + std::string(c.text) + ","), std::string::npos) << json;
    // Compared as bits because -0.0 equals 0.0 as a float, and a lost sign would go unseen.
    EXPECT_EQ(std::bit_cast<uint32_t>(PlayerX(SaveFromJson(UnitJson("x", c.text)))), c.bits) << c.text;
  }
  EXPECT_TRUE(std::isnan(PlayerX(SaveFromJson(UnitJson("x", "\"NaN\"")))));
  // Nearest float to a long decimal, rounded once.
  EXPECT_EQ(std::bit_cast<uint32_t>(PlayerX(SaveFromJson(UnitJson("x", "1.00000005960464477539062500001")))), 0x3F800001u);
}

TEST(SaveJsonTest, RichSaveRoundTrips) {
  GameData rich = samples::Rich();
  // NaN keeps no payload in JSON; use the one the JSON reader makes.
  rich.dicSlot->Find("Slot3")->playerData->energy = std::numeric_limits<float>::quiet_NaN();
  const std::string json = SaveToJson(rich);
  EXPECT_EQ(json.rfind("{\n  \"$type\": \"GameData\",", 0), 0u);
  const SaveRoot back = SaveFromJson(json);
  EXPECT_EQ(SaveToJson(back), json);
  // Built as the game fills them, so counters restart from the JSON's order.
  EXPECT_EQ(std::get<GameData>(back).dicSlot->Version(), 3);
  // Lists are filled by adding too: a capacity of 8 means growth from 4 to 8.
  EXPECT_EQ(std::get<GameData>(back).dicSlot->Find("Slot1")->dicRoomData->Find("Büyük Salon")->listUnitData->Capacity(), 8);
}

TEST(SaveJsonTest, BadInputNamesThePlace) {
  const struct {
    std::string json;
    const char* message;
  } cases[] = {
      {"[]", "first key is \"$type\""},
      {"{\"$type\": \"Slot\"}", "\"$type\" must be"},
      {UnitJson("x", "\"fast\""), "dicSlot.Slot1.playerData.x: expected a number"},
      {UnitJson("unitType", "1.5"), "dicSlot.Slot1.playerData.unitType: expected an integer"},
      {UnitJson("gameType", "2147483648"), "out of the 32-bit range"},
      {UnitJson("y", "1e39"), "out of the 32-bit float range"},
      {UnitJson("speed", "1"), "dicSlot.Slot1.playerData.speed: unknown field"},
      {"{\"$type\": \"GameData\", \"dicSlot\": {\"Slot1\": null}}", "dicSlot.Slot1: a record here cannot be null"},
      {"{\"$type\": \"AdsData\", \"dicAds\": {\"a\": 1, \"a\": 2}}", "appears twice"},
      {"{\"$type\": \"AdsData\", \"dicAds\": [}", "bad JSON at byte"},
  };
  // Messages are matched in part, and for bad fields they include the dotted path. The range cases
  // sit just outside: 2147483648 is 2^31, one more than an int32 holds, and 1e39 is above the
  // largest float. An exception of another type is not caught here and fails the test.
  for (const auto& c : cases) {
    try {
      SaveFromJson(c.json);
      ADD_FAILURE() << c.json << " was accepted";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.json << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace hammerhold
