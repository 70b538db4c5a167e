/*
 * Translates between the type names found in save records and ESaveType, and builds the class
 * layouts for writing those records. Incoming names pass through NormaliseTypeName, which strips
 * assembly names, so that the table kKnown serves SaveTypeOf and AcceptSaveType whatever library a
 * name is qualified with. SaveLayouts::Get goes the other way: it puts together fully qualified
 * names and joins the member names from SaveMembers with member types given in the same order. The
 * lookup tables and layouts are built on first use and shared, unchanged, from then on.
 */
#include "game/data/SaveTypes.h"

#include <array>
#include <unordered_map>
#include <unordered_set>

namespace hammerhold {
namespace {

// Goes after System types inside generic arguments. NormaliseTypeName takes it off again, so
// recognising a name does not depend on it.
constexpr const char* kCoreLibrary = "mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
constexpr const char* kGeneric = "System.Collections.Generic.";

// One row of the name table. The name must have exactly the form NormaliseTypeName returns,
// because lookups compare whole strings with its output.
struct Known {
  ESaveType type;
  const char* name;  // normalised
};

// A type may have several rows, as Comparer does: each name leads to the type, but SaveTypeName
// returns the first. The count must follow the rows, since one too high would leave a row with a
// null name, from which the functions below would build a string.
constexpr std::array<Known, 21> kKnown = {{
    {ESaveType::GameData, "GameData"},
    {ESaveType::Slot, "Slot"},
    {ESaveType::RoomData, "RoomData"},
    {ESaveType::MissionCubeData, "MissionCubeData"},
    {ESaveType::MissionCubeUnitData, "MissionCubeUnitData"},
    {ESaveType::UnitData, "UnitData"},
    {ESaveType::AdsData, "AdsData"},
    {ESaveType::MapOfSlot, "System.Collections.Generic.Dictionary`2[[System.String],[Slot]]"},
    {ESaveType::MapOfRoomData, "System.Collections.Generic.Dictionary`2[[System.String],[RoomData]]"},
    {ESaveType::MapOfMissionCubeData, "System.Collections.Generic.Dictionary`2[[System.String],[MissionCubeData]]"},
    {ESaveType::MapOfInt, "System.Collections.Generic.Dictionary`2[[System.String],[System.Int32]]"},
    {ESaveType::PairOfSlot, "System.Collections.Generic.KeyValuePair`2[[System.String],[Slot]]"},
    {ESaveType::PairOfRoomData, "System.Collections.Generic.KeyValuePair`2[[System.String],[RoomData]]"},
    {ESaveType::PairOfMissionCubeData, "System.Collections.Generic.KeyValuePair`2[[System.String],[MissionCubeData]]"},
    {ESaveType::PairOfInt, "System.Collections.Generic.KeyValuePair`2[[System.String],[System.Int32]]"},
    {ESaveType::ListOfUnitData, "System.Collections.Generic.List`1[[UnitData]]"},
    {ESaveType::ListOfMissionCubeUnitData, "System.Collections.Generic.List`1[[MissionCubeUnitData]]"},
    // .NET and Mono write the default string comparer under this name; older
    // Mono wrote its fallback comparer.
    {ESaveType::Comparer, "System.Collections.Generic.GenericEqualityComparer`1[[System.String]]"},
    {ESaveType::Comparer, "System.Collections.Generic.EqualityComparer`1+DefaultComparer[[System.String]]"},
    {ESaveType::Comparer, "System.Collections.Generic.NonRandomizedStringEqualityComparer"},
    {ESaveType::Comparer, "System.OrdinalComparer"},
}};

// Declared types of members that are not classes of the set.
constexpr std::array<const char*, 7> kMemberTypes = {
    "System.Single",             // Mono's name for the optional float
    "System.Nullable`1[[System.Single]]",  // .NET's
    "UnitData[]",
    "MissionCubeUnitData[]",
    "System.String",
    "System.Int32",
    "System.Collections.Generic.IEqualityComparer`1[[System.String]]",
};

// The map is allocated once and not freed, so it stays usable even while other static objects are
// being destroyed at exit.
const std::unordered_map<std::string, ESaveType>& KnownByName() {
  static const auto* map = [] {
    auto* m = new std::unordered_map<std::string, ESaveType>;
    for (const Known& k : kKnown) m->emplace(k.name, k.type);
    return m;
  }();
  return *map;
}

const std::unordered_set<std::string>& Accepted() {
  static const auto* set = [] {
    auto* s = new std::unordered_set<std::string>;
    for (const Known& k : kKnown) {
      s->insert(k.name);
      // A map's KeyValuePairs member is an array of pairs, declared as the pair's name followed by
      // [], so that form is accepted as well.
      if (std::string_view(k.name).starts_with("System.Collections.Generic.KeyValuePair")) s->insert(std::string(k.name) + "[]");
    }
    for (const char* name : kMemberTypes) s->insert(name);
    return s;
  }();
  return *set;
}

// Wraps one generic argument in its own brackets: System.Int32 and library L give [System.Int32,
// L]. The brackets around the whole argument list are left to the caller.
std::string Qualified(const std::string& name, const std::string& library) { return "[" + name + ", " + library + "]"; }

}  // namespace

// Copies the name and leaves out the assembly parts. In List`1[[UnitData, Lib, Version=1]] the
// second bracket brings the depth to 2, the comma there skips ahead to the closing bracket, and
// List`1[[UnitData]] comes out. In Dictionary`2[[A, L],[B, L]] the comma between the arguments is
// at depth 1 and is kept.
std::string NormaliseTypeName(std::string_view typeName) {
  // Brackets alternate: an odd depth lists generic arguments, an even depth is
  // one argument, where a comma starts its assembly name.
  std::string out;
  out.reserve(typeName.size());
  int depth = 0;
  for (size_t i = 0; i < typeName.size(); ++i) {
    const char c = typeName[i];
    if (c == '[') {
      ++depth;
    } else if (c == ']') {
      --depth;
    } else if (c == ',' && depth > 0 && depth % 2 == 0) {
      while (i + 1 < typeName.size() && typeName[i + 1] != ']' && typeName[i + 1] != '[') ++i;
      // i now rests on the last skipped character, so the loop's own step lands on the bracket,
      // which must still change the depth and be copied.
      continue;
    } else if (c == ',' && depth == 0) {
      break;  // an assembly-qualified top-level name
    }
    out.push_back(c);
  }
  return out;
}

ESaveType SaveTypeOf(std::string_view typeName) {
  const auto& known = KnownByName();
  const auto it = known.find(NormaliseTypeName(typeName));
  // Unknown does not mean refused: System.Int32 and UnitData[] pass AcceptSaveType but have no row
  // in kKnown.
  return it == known.end() ? ESaveType::Unknown : it->second;
}

// Gives the normalised name, without assemblies. Unknown has no row and falls through to the text
// at the end.
const char* SaveTypeName(ESaveType type) {
  for (const Known& k : kKnown) {
    if (k.type == type) return k.name;
  }
  return "unknown type";
}

// Only whole names match, so each array form must be in the set by itself: UnitData[] is accepted,
// Slot[] is not.
bool AcceptSaveType(std::string_view typeName) { return Accepted().contains(NormaliseTypeName(typeName)); }

// SaveLayouts::Get matches these names by position with its own lists of member types, so adding,
// removing or moving one here needs the same change there. The strings go into the layouts as they
// stand, orginalType included.
const std::vector<std::string>& SaveMembers(ESaveType type) {
  static const std::unordered_map<ESaveType, std::vector<std::string>> members = {
      {ESaveType::GameData, {"dicSlot"}},
      {ESaveType::Slot, {"roomName", "playerData", "dicRoomData", "dicMissionCubeData"}},
      {ESaveType::RoomData, {"listUnitData"}},
      {ESaveType::MissionCubeData, {"cubeMissionLevel", "count", "unitType", "orginalType", "listMissionCubeUnitData"}},
      {ESaveType::MissionCubeUnitData, {"energy"}},
      {ESaveType::UnitData,
       {"x", "y", "z", "rx", "ry", "rz", "rw", "unitType", "orginalType", "gameType", "energy", "cubeMissionName"}},
      {ESaveType::AdsData, {"dicAds"}},
      {ESaveType::MapOfSlot, {"Version", "Comparer", "HashSize", "KeyValuePairs"}},
      {ESaveType::MapOfRoomData, {"Version", "Comparer", "HashSize", "KeyValuePairs"}},
      {ESaveType::MapOfMissionCubeData, {"Version", "Comparer", "HashSize", "KeyValuePairs"}},
      {ESaveType::MapOfInt, {"Version", "Comparer", "HashSize", "KeyValuePairs"}},
      {ESaveType::PairOfSlot, {"key", "value"}},
      {ESaveType::PairOfRoomData, {"key", "value"}},
      {ESaveType::PairOfMissionCubeData, {"key", "value"}},
      {ESaveType::PairOfInt, {"key", "value"}},
      {ESaveType::ListOfUnitData, {"_items", "_size", "_version"}},
      {ESaveType::ListOfMissionCubeUnitData, {"_items", "_size", "_version"}},
      {ESaveType::Comparer, {}},
      {ESaveType::Unknown, {}},
  };
  // Comparer and Unknown have empty entries so that every enumerator is found; one added to the
  // enum without an entry would make this throw std::out_of_range.
  return members.at(type);
}

// The order of the steps matters: the maps need the comparer's name, and the records declare their
// members by the names of the finished map and list layouts.
const SaveLayouts& SaveLayouts::Get() {
  static const SaveLayouts layouts = [] {
    using nrbf::EBinaryType;
    using nrbf::EPrimitiveType;
    using nrbf::MemberType;
    SaveLayouts l;
    const std::string script = HH_SCRIPT_LIBRARY;
    l.library = script.find(',') == std::string::npos ? script + ", Version=0.0.0.0, Culture=neutral, PublicKeyToken=null"
                                                      : script;
    const std::string core = kCoreLibrary;
    const MemberType i32{EBinaryType::Primitive, EPrimitiveType::Int32, "", 0};
    const MemberType f32{EBinaryType::Primitive, EPrimitiveType::Single, "", 0};
    const MemberType text{EBinaryType::String, EPrimitiveType::None, "", 0};
    // Types from the script library refer to it by kLibraryId; system types belong to no listed
    // library and carry 0.
    auto record = [](const std::string& name) { return MemberType{EBinaryType::Class, EPrimitiveType::None, name, kLibraryId}; };
    auto system = [](const std::string& name) { return MemberType{EBinaryType::SystemClass, EPrimitiveType::None, name, 0}; };
    // The types passed in must have one entry for each name in SaveMembers, in the same order.
    auto layout = [](ESaveType type, const std::string& name, bool isSystem, std::vector<MemberType> types) {
      return nrbf::ClassLayout{name, isSystem, SaveMembers(type), std::move(types)};
    };

    const std::string stringArg = Qualified("System.String", core);
    const std::string comparerName = std::string(kGeneric) + "GenericEqualityComparer`1[" + stringArg + "]";
    l.comparer = {comparerName, true, {}, {}};
    auto map = [&](ESaveType mapType, ESaveType pairType, const std::string& valueArg, MemberType valueType) {
      // Both arguments already have their own brackets, so this gives [[System.String, ...],[Slot,
      // ...]]. Map and pair share it, which keeps their arguments identical.
      const std::string args = "[" + stringArg + "," + valueArg + "]";
      const std::string mapName = std::string(kGeneric) + "Dictionary`2" + args;
      const std::string pairName = std::string(kGeneric) + "KeyValuePair`2" + args;
      Map m;
      m.withPairs = layout(mapType, mapName, true, {i32, system(comparerName), i32, system(pairName + "[]")});
      m.withoutPairs = m.withPairs;
      // KeyValuePairs is last in both lists, so dropping one name and one type leaves Version,
      // Comparer and HashSize correctly matched.
      m.withoutPairs.memberNames.pop_back();
      m.withoutPairs.memberTypes.pop_back();
      m.pair = layout(pairType, pairName, true, {text, std::move(valueType)});
      m.pairElement = system(pairName);
      return m;
    };
    auto recordArg = [&](const char* name) { return Qualified(name, l.library); };
    l.mapOfSlot = map(ESaveType::MapOfSlot, ESaveType::PairOfSlot, recordArg("Slot"), record("Slot"));
    l.mapOfRoomData = map(ESaveType::MapOfRoomData, ESaveType::PairOfRoomData, recordArg("RoomData"), record("RoomData"));
    l.mapOfMissionCubeData = map(ESaveType::MapOfMissionCubeData, ESaveType::PairOfMissionCubeData,
                                 recordArg("MissionCubeData"), record("MissionCubeData"));
    // An int is stored in the pair as a primitive, not as a record, and its argument names the
    // core library instead of the script library.
    l.mapOfInt = map(ESaveType::MapOfInt, ESaveType::PairOfInt, Qualified("System.Int32", core), i32);

    // The list is a system class, but the array in _items has elements from the script library and
    // is therefore declared with record.
    auto list = [&](ESaveType type, const char* element) {
      return layout(type, std::string(kGeneric) + "List`1[" + recordArg(element) + "]", true,
                    {record(std::string(element) + "[]"), i32, i32});
    };
    l.listOfUnitData = list(ESaveType::ListOfUnitData, "UnitData");
    l.listOfMissionCubeUnitData = list(ESaveType::ListOfMissionCubeUnitData, "MissionCubeUnitData");
    l.unitDataElement = record("UnitData");
    l.missionCubeUnitDataElement = record("MissionCubeUnitData");

    // withoutPairs is a copy with the same class name, so this declaration fits a map written in
    // either layout.
    l.gameData = layout(ESaveType::GameData, "GameData", false, {system(l.mapOfSlot.withPairs.name)});
    l.slot = layout(ESaveType::Slot, "Slot", false,
                    {text, record("UnitData"), system(l.mapOfRoomData.withPairs.name), system(l.mapOfMissionCubeData.withPairs.name)});
    l.roomData = layout(ESaveType::RoomData, "RoomData", false, {system(l.listOfUnitData.name)});
    l.missionCubeData = layout(ESaveType::MissionCubeData, "MissionCubeData", false,
                               {i32, i32, i32, i32, system(l.listOfMissionCubeUnitData.name)});
    l.missionCubeUnitData = layout(ESaveType::MissionCubeUnitData, "MissionCubeUnitData", false, {f32});
    // Only energy in UnitData uses this. The twelve types below run as seven floats from x to rw,
    // three ints, energy, then cubeMissionName as text.
    const MemberType optionalFloat = system("System.Nullable`1[" + Qualified("System.Single", core) + "]");
    l.unitData = layout(ESaveType::UnitData, "UnitData", false,
                        {f32, f32, f32, f32, f32, f32, f32, i32, i32, i32, optionalFloat, text});
    l.adsData = layout(ESaveType::AdsData, "AdsData", false, {system(l.mapOfInt.withPairs.name)});
    return l;
  }();
  return layouts;
}

}  // namespace hammerhold
