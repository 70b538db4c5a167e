// Builds the records from a read graph, checking every class, member and value
// against the closed set of save types. Each record, map, list and array is
// taken once: a file that shares one between places is refused, so that a
// small file cannot expand into a huge graph. A text may be shared (a .NET
// writer shares equal strings), but all copies together are bounded by a
// small multiple of the file's size.
#include <array>
#include <vector>

#include "game/data/SaveFormat.h"
#include "game/data/SaveTypes.h"
#include "nrbf/FormatError.h"
#include "nrbf/Reader.h"

namespace hammerhold {
namespace {

using nrbf::FormatError;
using nrbf::Graph;
using nrbf::Object;
using nrbf::Value;

constexpr size_t kMaxMembers = 12;

class Decoder {
 public:
  Decoder(const Graph& g, size_t streamSize) : g_(g), taken_(g.objects.size()), textLeft_(4 * streamSize + 65536) {
    for (const nrbf::ClassInfo& info : g.classes) {
      const ESaveType type = SaveTypeOf(info.name);
      if (type == ESaveType::Unknown) throw FormatError("class '" + info.name + "' is not a save record");
      types_.push_back(type);
      std::array<int8_t, kMaxMembers> map;
      map.fill(-1);
      const auto& expected = SaveMembers(type);
      for (size_t i = 0; i < info.memberNames.size(); ++i) {
        size_t k = 0;
        while (k < expected.size() && expected[k] != info.memberNames[i]) ++k;
        if (k == expected.size()) {
          throw FormatError("class " + std::string(SaveTypeName(type)) + " has an unknown member '" + info.memberNames[i] + "'");
        }
        if (map[k] >= 0) throw FormatError("class " + std::string(SaveTypeName(type)) + " declares '" + expected[k] + "' twice");
        map[k] = static_cast<int8_t>(i);
      }
      members_.push_back(map);
    }
  }

  SaveRoot Root() {
    const Object& root = g_.Root();
    const ESaveType type = root.kind == Object::EKind::Class ? types_[static_cast<size_t>(root.classIndex)] : ESaveType::Unknown;
    taken_[g_.IndexOf(root)] = true;
    if (type == ESaveType::GameData) return ReadGameData(root);
    if (type == ESaveType::AdsData) return ReadAdsData(root);
    throw FormatError("the root object is not a GameData or an AdsData");
  }

 private:
  struct At {
    const Object& object;
    size_t member;
  };

  [[noreturn]] void Fail(const At& at, const std::string& what) const {
    const auto type = types_[static_cast<size_t>(at.object.classIndex)];
    throw FormatError("object " + std::to_string(at.object.id) + " (" + SaveTypeName(type) + ") at offset " +
                      std::to_string(at.object.offset) + ", member " + SaveMembers(type)[at.member] + ": " + what);
  }

  Value Member(const At& at) const {
    const int8_t i = members_[static_cast<size_t>(at.object.classIndex)][at.member];
    return i < 0 ? Value{} : g_.Member(at.object, static_cast<size_t>(i));
  }
  bool Has(const At& at) const { return members_[static_cast<size_t>(at.object.classIndex)][at.member] >= 0; }

  Value Primitive(const At& at, nrbf::EPrimitiveType type, const char* name) const {
    const Value v = Member(at);
    if (v.kind != Value::EKind::Primitive || v.primitive != type) Fail(at, std::string("expected ") + name);
    return v;
  }
  int32_t Int32(const At& at) const { return Primitive(at, nrbf::EPrimitiveType::Int32, "a 32-bit integer").AsInt32(); }
  float Single(const At& at) const { return Primitive(at, nrbf::EPrimitiveType::Single, "a 32-bit float").AsSingle(); }
  std::optional<float> OptionalSingle(const At& at) const {
    if (Member(at).IsNull()) return std::nullopt;
    return Single(at);
  }
  std::optional<std::string> Text(const At& at) { return TextOf(Member(at), at); }
  std::optional<std::string> TextOf(const Value& v, const At& at) {
    if (v.IsNull()) return std::nullopt;
    if (v.kind != Value::EKind::Reference) Fail(at, "expected a text");
    const Object& o = g_.Get(v.objectId);
    if (o.kind != Object::EKind::String) Fail(at, "expected a text");
    if (o.text.size() > textLeft_) Fail(at, "the texts shared by this file expand far beyond its size");
    textLeft_ -= o.text.size();
    return o.text;
  }

  // The object a member refers to, which must be of the given type.
  const Object& Take(const Value& v, ESaveType type, const At& at) {
    if (v.kind != Value::EKind::Reference) Fail(at, std::string("expected a ") + SaveTypeName(type));
    const Object& o = g_.Get(v.objectId);
    if (o.kind != Object::EKind::Class || types_[static_cast<size_t>(o.classIndex)] != type) {
      Fail(at, "object " + std::to_string(o.id) + " is not a " + SaveTypeName(type));
    }
    if (type != ESaveType::Comparer && !Mark(o)) Fail(at, "object " + std::to_string(o.id) + " is referenced a second time");
    return o;
  }
  const Object& TakeArray(const Value& v, const At& at) {
    if (v.kind != Value::EKind::Reference) Fail(at, "expected an array");
    const Object& o = g_.Get(v.objectId);
    if (o.kind != Object::EKind::Array) Fail(at, "object " + std::to_string(o.id) + " is not an array");
    if (!Mark(o)) Fail(at, "array " + std::to_string(o.id) + " is referenced a second time");
    return o;
  }

  bool Mark(const Object& o) {
    const size_t i = g_.IndexOf(o);
    if (taken_[i]) return false;
    taken_[i] = true;
    return true;
  }

  GameData ReadGameData(const Object& o) {
    GameData g;
    g.dicSlot = Map<Slot>({o, 0}, ESaveType::MapOfSlot, ESaveType::PairOfSlot, &Decoder::ReadSlot);
    return g;
  }
  AdsData ReadAdsData(const Object& o) {
    AdsData a;
    a.dicAds = Map<int32_t>({o, 0}, ESaveType::MapOfInt, ESaveType::PairOfInt, &Decoder::ReadCount);
    return a;
  }
  int32_t ReadCount(const At& at) { return Int32(at); }

  Slot ReadSlot(const At& at) {
    const Object& o = Take(Member(at), ESaveType::Slot, at);
    Slot s;
    s.roomName = Text({o, 0});
    const Value player = Member({o, 1});
    if (!player.IsNull()) s.playerData = ReadUnit(Take(player, ESaveType::UnitData, {o, 1}));
    s.dicRoomData = Map<RoomData>({o, 2}, ESaveType::MapOfRoomData, ESaveType::PairOfRoomData, &Decoder::ReadRoom);
    s.dicMissionCubeData.reset();
    if (Has({o, 3})) {
      s.dicMissionCubeData =
          Map<MissionCubeData>({o, 3}, ESaveType::MapOfMissionCubeData, ESaveType::PairOfMissionCubeData, &Decoder::ReadCube);
    }
    return s;
  }

  RoomData ReadRoom(const At& at) {
    const Object& o = Take(Member(at), ESaveType::RoomData, at);
    RoomData r;
    r.listUnitData = List<UnitData>({o, 0}, ESaveType::ListOfUnitData, ESaveType::UnitData, &Decoder::ReadUnit);
    return r;
  }

  MissionCubeData ReadCube(const At& at) {
    const Object& o = Take(Member(at), ESaveType::MissionCubeData, at);
    MissionCubeData m;
    m.cubeMissionLevel = Int32({o, 0});
    m.count = Int32({o, 1});
    m.unitType = Int32({o, 2});
    m.orginalType = Int32({o, 3});
    m.listMissionCubeUnitData = List<MissionCubeUnitData>({o, 4}, ESaveType::ListOfMissionCubeUnitData,
                                                          ESaveType::MissionCubeUnitData, &Decoder::ReadCubeUnit);
    return m;
  }

  MissionCubeUnitData ReadCubeUnit(const Object& o) { return {Single({o, 0})}; }

  UnitData ReadUnit(const Object& o) {
    UnitData u;
    float* floats[] = {&u.x, &u.y, &u.z, &u.rx, &u.ry, &u.rz, &u.rw};
    for (size_t i = 0; i < 7; ++i) *floats[i] = Single({o, i});
    u.unitType = Int32({o, 7});
    u.orginalType = Int32({o, 8});
    u.gameType = Int32({o, 9});
    u.energy = OptionalSingle({o, 10});
    u.cubeMissionName = Text({o, 11});
    return u;
  }

  // A map as the deserializer rebuilds it; see NetDictionary::Deserialized.
  template <class V>
  std::optional<NetDictionary<V>> Map(const At& at, ESaveType mapType, ESaveType pairType, V (Decoder::*value)(const At&)) {
    const Value v = Member(at);
    if (v.IsNull()) return std::nullopt;
    const Object& o = Take(v, mapType, at);
    const int32_t version = Int32({o, 0});
    const Value comparer = Member({o, 1});
    if (!comparer.IsNull()) Take(comparer, ESaveType::Comparer, {o, 1});
    const int32_t hashSize = Int32({o, 2});
    if (hashSize < 0) Fail({o, 2}, "negative size " + std::to_string(hashSize));
    std::vector<std::pair<std::string, V>> pairs;
    if (hashSize != 0) {
      const Value pairsValue = Member({o, 3});
      if (pairsValue.IsNull()) Fail({o, 3}, "a map with a bucket table has no pairs");
      const Object& array = TakeArray(pairsValue, {o, 3});
      if (static_cast<int32_t>(array.elements.size()) != array.length) Fail({o, 3}, "the pairs hold a null");
      pairs.reserve(array.elements.size());
      for (const auto& [index, element] : array.elements) {
        const Object& pair = Take(element, pairType, {o, 3});
        auto key = TextOf(Member({pair, 0}), {pair, 0});
        if (!key) Fail({pair, 0}, "a null key");
        pairs.emplace_back(std::move(*key), (this->*value)({pair, 1}));
      }
    }
    try {
      return NetDictionary<V>::Deserialized(hashSize, version, std::move(pairs));
    } catch (const std::exception& e) {
      Fail(at, e.what());
    }
  }

  template <class T>
  std::optional<NetList<T>> List(const At& at, ESaveType listType, ESaveType elementType, T (Decoder::*element)(const Object&)) {
    const Value v = Member(at);
    if (v.IsNull()) return std::nullopt;
    const Object& o = Take(v, listType, at);
    const Value itemsValue = Member({o, 0});
    if (itemsValue.IsNull()) Fail({o, 0}, "a list without its array");
    const Object& items = TakeArray(itemsValue, {o, 0});
    const int32_t size = Int32({o, 1});
    const int32_t version = Int32({o, 2});
    if (size < 0 || size > items.length) Fail({o, 1}, "count " + std::to_string(size) + " does not fit the array");
    std::vector<T> list;
    list.reserve(static_cast<size_t>(size));
    for (const auto& [index, item] : items.elements) {
      if (index >= size) break;  // .NET keeps what lies past the count; nothing sees it
      if (index != static_cast<int32_t>(list.size())) break;
      list.push_back((this->*element)(Take(item, elementType, {o, 0})));
    }
    if (static_cast<int32_t>(list.size()) != size) Fail({o, 0}, "element " + std::to_string(list.size()) + " is null");
    return NetList<T>::Deserialized(items.length, version, std::move(list));
  }

  const Graph& g_;
  std::vector<ESaveType> types_;
  std::vector<std::array<int8_t, kMaxMembers>> members_;
  std::vector<bool> taken_;
  size_t textLeft_;  // bytes of text the copies may still take
};

}  // namespace

SaveRoot DecodeSave(std::span<const uint8_t> bytes) {
  const Graph graph = nrbf::ReadStream(bytes, AcceptSaveType);
  return Decoder(graph, bytes.size()).Root();
}

GameData DecodeGameData(std::span<const uint8_t> bytes) {
  SaveRoot root = DecodeSave(bytes);
  if (auto* g = std::get_if<GameData>(&root)) return std::move(*g);
  throw nrbf::FormatError("the root is an AdsData, not a GameData");
}

AdsData DecodeAdsData(std::span<const uint8_t> bytes) {
  SaveRoot root = DecodeSave(bytes);
  if (auto* a = std::get_if<AdsData>(&root)) return std::move(*a);
  throw nrbf::FormatError("the root is a GameData, not an AdsData");
}

}  // namespace hammerhold
