/*
 * Turns a decoded save graph into indented lines, walking the slots and then each slot's rooms and
 * mission cubes in the dictionaries' own iteration order. The small helpers format single values
 * and container heads, and the two Of overloads assemble them through Line. Heads print version,
 * capacity and hash size beside the count, so graphs with equal entries but a different history of
 * edits can give different texts. Any change of wording or order has to be made on the .NET side
 * too.
 */
#pragma once
// Everything the save file shows of a graph, as text, in the same form as
// tests/peer/Describe.cs writes it; two graphs are equal field for field when
// their texts are.
#include <bit>
#include <cstdio>
#include <string>

#include "game/data/AdsData.h"
#include "game/data/GameData.h"

namespace hammerhold::describe {

inline std::string F(float f) {
  char b[9];
  std::snprintf(b, sizeof b, "%08x", std::bit_cast<uint32_t>(f));
  return b;
}
// The quotes keep an empty string, and the text null itself, apart from an absent value.
inline std::string S(const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : "null"; }
inline void Line(std::string& out, int depth, const std::string& text) {
  out.append(static_cast<size_t>(depth) * 2, ' ').append(text).push_back('\n');
}
template <class V>
std::string MapHead(const NetDictionary<V>& d) {
  return "map count=" + std::to_string(d.Count()) + " version=" + std::to_string(d.Version()) +
         " hash=" + std::to_string(d.HashSize());
}
template <class T>
std::string ListHead(const NetList<T>& l) {
  return "list count=" + std::to_string(l.Count()) + " capacity=" + std::to_string(l.Capacity()) +
         " version=" + std::to_string(l.Version());
}
// Taking an optional lets one function serve playerData, which may be absent, and the plain units
// of a list, which convert implicitly. An absent energy prints null, while an energy of zero
// prints 00000000.
inline std::string Unit(const std::optional<UnitData>& u) {
  if (!u) return "null";
  return "UnitData " + F(u->x) + " " + F(u->y) + " " + F(u->z) + " " + F(u->rx) + " " + F(u->ry) + " " + F(u->rz) + " " +
         F(u->rw) + " unitType=" + std::to_string(u->unitType) + " orginalType=" + std::to_string(u->orginalType) +
         " gameType=" + std::to_string(u->gameType) + " energy=" + (u->energy ? F(*u->energy) : "null") +
         " cubeMissionName=" + S(u->cubeMissionName);
}

inline std::string Of(const GameData& g) {
  std::string b;
  Line(b, 0, "GameData");
  if (!g.dicSlot) {
    Line(b, 0, "dicSlot: null");
    return b;
  }
  Line(b, 0, "dicSlot: " + MapHead(*g.dicSlot));
  for (const auto& slot : *g.dicSlot) {
    const Slot& s = slot.value;
    Line(b, 1, "[" + slot.key + "] Slot");
    Line(b, 2, "roomName: " + S(s.roomName));
    Line(b, 2, "playerData: " + Unit(s.playerData));
    // A null dictionary gets its own text because an empty one is a different graph and prints a
    // head with count=0.
    if (!s.dicRoomData) {
      Line(b, 2, "dicRoomData: null");
    } else {
      Line(b, 2, "dicRoomData: " + MapHead(*s.dicRoomData));
      for (const auto& room : *s.dicRoomData) {
        Line(b, 3, "[" + room.key + "] RoomData");
        const auto& list = room.value.listUnitData;
        if (!list) {
          Line(b, 4, "listUnitData: null");
          continue;
        }
        Line(b, 4, "listUnitData: " + ListHead(*list));
        for (const UnitData& u : *list) Line(b, 5, Unit(u));
      }
    }
    if (!s.dicMissionCubeData) {
      Line(b, 2, "dicMissionCubeData: null");
      // This ends the whole slot, which works only while the cubes are its last part; a field
      // printed after them would be skipped here.
      continue;
    }
    Line(b, 2, "dicMissionCubeData: " + MapHead(*s.dicMissionCubeData));
    for (const auto& cube : *s.dicMissionCubeData) {
      const MissionCubeData& c = cube.value;
      Line(b, 3, "[" + cube.key + "] MissionCubeData cubeMissionLevel=" + std::to_string(c.cubeMissionLevel) +
                     " count=" + std::to_string(c.count) + " unitType=" + std::to_string(c.unitType) +
                     " orginalType=" + std::to_string(c.orginalType));
      if (!c.listMissionCubeUnitData) {
        Line(b, 4, "listMissionCubeUnitData: null");
        continue;
      }
      Line(b, 4, "listMissionCubeUnitData: " + ListHead(*c.listMissionCubeUnitData));
      for (const MissionCubeUnitData& r : *c.listMissionCubeUnitData) Line(b, 5, "MissionCubeUnitData " + F(r.energy));
    }
  }
  return b;
}

inline std::string Of(const AdsData& a) {
  std::string b;
  Line(b, 0, "AdsData");
  if (!a.dicAds) {
    Line(b, 0, "dicAds: null");
    return b;
  }
  Line(b, 0, "dicAds: " + MapHead(*a.dicAds));
  for (const auto& e : *a.dicAds) Line(b, 1, "[" + e.key + "] " + std::to_string(e.value));
  return b;
}

}  // namespace hammerhold::describe
