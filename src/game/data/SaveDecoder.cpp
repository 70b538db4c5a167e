// Builds the records in the one pass over the bytes: the reader hands over each
// object as it completes, units and recruits' energies become records at once,
// and the few other objects wait as their members until the root is linked.
// Every class, member and value is checked against the closed set of save
// types. Each record, map, list and array is taken once: a file that shares
// one between places is refused, so that a small file cannot expand into a
// huge graph. A text may be shared (a .NET writer shares equal strings), but
// all copies together are bounded by a small multiple of the file's size.
#include <algorithm>
#include <array>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "game/data/SaveFormat.h"
#include "game/data/SaveTypes.h"
#include "nrbf/FormatError.h"
#include "nrbf/Reader.h"

namespace hammerhold {
namespace {

using nrbf::FormatError;
using nrbf::Value;

constexpr size_t kMaxMembers = 12;

// One object of the stream as the builder keeps it.
struct Node {
  enum class EKind : uint8_t { String, Class, Array, Unit, ArrayUnit, CubeUnit };
  EKind kind;
  int32_t classIndex;  // Class, Unit, ArrayUnit, CubeUnit
  int32_t id;
  uint32_t at;         // into texts, values (first member), arrays, units or cubeUnits
  uint32_t position;   // ArrayUnit: its place among the array's elements
  size_t offset;
};

struct ArrayNode {
  int32_t length;
  std::vector<std::pair<int32_t, Value>> elements;
  // Units that came after the array in its order (as BinaryFormatter writes
  // them): units[i] is the one elements[i] refers to.
  std::vector<UnitData> units;
  std::vector<Value> texts;  // units[i]'s cubeMissionName member
};

// A save holds about one object in every 60 bytes; the tables by id are made
// that large at once rather than grown.
constexpr size_t IdsAtOnce(size_t streamSize) { return streamSize / 48 + 64; }

// A value by object id: ids from 1 up to the stream's size in a table, any
// other in a hash map.
template <class T>
class ById {
 public:
  // Sized at once for the ids a save of this size usually holds.
  ById(size_t streamSize, T none) : limit_(streamSize), none_(none), dense_(std::min(streamSize + 1, IdsAtOnce(streamSize)), none) {}
  void Set(int32_t id, T value) {
    if (id > 0 && static_cast<size_t>(id) <= limit_) {
      if (dense_.size() <= static_cast<size_t>(id))
        dense_.resize(std::min(limit_ + 1, std::max<size_t>(2 * static_cast<size_t>(id), 64)), none_);
      dense_[static_cast<size_t>(id)] = value;
    } else {
      sparse_[id] = value;
    }
  }
  bool Has(int32_t id) const { return Of(id) != none_; }
  T Of(int32_t id) const {
    if (id > 0 && static_cast<size_t>(id) < dense_.size()) return dense_[static_cast<size_t>(id)];
    const auto it = sparse_.find(id);
    return it == sparse_.end() ? none_ : it->second;
  }

 private:
  size_t limit_;
  T none_;
  std::vector<T> dense_;
  std::unordered_map<int32_t, T> sparse_;
};

class Decoder final : public nrbf::Builder {
 public:
  explicit Decoder(size_t streamSize) : streamSize_(streamSize), index_(streamSize, -1), wanted_(streamSize, kNotWanted), textLeft_(4 * streamSize + 65536) {
    nodes_.reserve(IdsAtOnce(streamSize));
  }

  void ClassDeclared(const nrbf::ClassInfo& info, int32_t) override {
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
    bool inOrder = info.memberNames.size() == expected.size();
    for (size_t k = 0; k < expected.size() && inOrder; ++k) inOrder = map[k] == static_cast<int8_t>(k);
    plainUnit_.push_back(type == ESaveType::UnitData && inOrder && DeclaresUnitNumbers(info));
  }

  void String(int32_t id, size_t offset, std::string&& text) override {
    Add(Node::EKind::String, -1, id, static_cast<uint32_t>(texts_.size()), 0, offset);
    texts_.push_back(std::move(text));
  }

  void Class(int32_t id, size_t offset, int32_t classIndex, std::span<const Value> members) override {
    const ESaveType type = types_[static_cast<size_t>(classIndex)];
    if (type == ESaveType::UnitData) {
      // In the place of the array element that refers to it when the units
      // come in the array's order, as BinaryFormatter writes them; else aside.
      const uint64_t wanted = wanted_.Of(id);
      ArrayNode* array = wanted == kNotWanted ? nullptr : &arrays_[wanted >> 32];
      if (!array || array->units.size() != static_cast<uint32_t>(wanted)) {
        const Node& node = Add(Node::EKind::Unit, classIndex, id, static_cast<uint32_t>(units_.size()), 0, offset);
        ReadUnit(node, members, units_.emplace_back());
        unitTexts_.push_back(Member({node, 11}, members));
        return;
      }
      const Node& node = Add(Node::EKind::ArrayUnit, classIndex, id, static_cast<uint32_t>(wanted >> 32),
                             static_cast<uint32_t>(wanted), offset);
      ReadUnit(node, members, array->units.emplace_back());
      array->texts.push_back(Member({node, 11}, members));
    } else if (type == ESaveType::MissionCubeUnitData) {
      const Node& node = Add(Node::EKind::CubeUnit, classIndex, id, static_cast<uint32_t>(cubeUnits_.size()), 0, offset);
      cubeUnits_.push_back({Single({node, 0}, members)});
    } else {
      Add(Node::EKind::Class, classIndex, id, static_cast<uint32_t>(values_.size()), 0, offset);
      values_.insert(values_.end(), members.begin(), members.end());
    }
  }

  void Array(int32_t id, size_t offset, int32_t length, const nrbf::MemberType&,
             std::span<const std::pair<int32_t, Value>> elements) override {
    const auto index = static_cast<uint32_t>(arrays_.size());
    Add(Node::EKind::Array, -1, id, index, 0, offset);
    ArrayNode& array = arrays_.emplace_back(ArrayNode{length, {elements.begin(), elements.end()}, {}, {}});
    // Objects still to come that an element refers to are built in its place.
    uint32_t wanted = 0;
    for (uint32_t i = 0; i < elements.size(); ++i) {
      const Value& v = elements[i].second;
      if (v.kind == Value::EKind::Reference && !index_.Has(v.objectId) && wanted_.Of(v.objectId) == kNotWanted) {
        wanted_.Set(v.objectId, uint64_t{index} << 32 | i);
        ++wanted;
      }
    }
    // No more than the rest of the stream can hold, so that memory follows the bytes.
    const size_t room = (streamSize_ - std::min(streamSize_, offset)) / kSmallestUnit;
    array.units.reserve(std::min<size_t>(wanted, room));
    array.texts.reserve(std::min<size_t>(wanted, room));
  }

  // Links the records from the root down, taking each one once.
  SaveRoot Root(int32_t rootId) {
    taken_.assign(nodes_.size(), 0);
    const Node& root = Get(rootId);
    const ESaveType type = root.kind == Node::EKind::Class ? TypeOf(root) : ESaveType::Unknown;
    taken_[IndexOf(root)] = 1;
    if (type == ESaveType::GameData) return ReadGameData(root);
    if (type == ESaveType::AdsData) return ReadAdsData(root);
    throw FormatError("the root object is not a GameData or an AdsData");
  }

 private:
  struct At {
    const Node& node;
    size_t member;
  };

  static constexpr uint64_t kNotWanted = ~uint64_t{0};
  // Bytes of the shortest unit record: a class by id, ten numbers, two nulls.
  static constexpr size_t kSmallestUnit = 9 + 40 + 2;

  // Written field by field in its place: a node copied in from the stack would
  // be read back in wide loads just after its narrow stores, which stalls.
  const Node& Add(Node::EKind kind, int32_t classIndex, int32_t id, uint32_t at, uint32_t position, size_t offset) {
    index_.Set(id, static_cast<int32_t>(nodes_.size()));
    Node& node = nodes_.emplace_back();
    node.kind = kind;
    node.classIndex = classIndex;
    node.id = id;
    node.at = at;
    node.position = position;
    node.offset = offset;
    return node;
  }
  // The reader has made sure that every referenced id is defined.
  const Node& Get(int32_t id) const { return nodes_[static_cast<size_t>(index_.Of(id))]; }
  size_t IndexOf(const Node& node) const { return static_cast<size_t>(&node - nodes_.data()); }
  ESaveType TypeOf(const Node& node) const { return types_[static_cast<size_t>(node.classIndex)]; }

  [[noreturn]] void Fail(const At& at, const std::string& what) const {
    const ESaveType type = TypeOf(at.node);
    throw FormatError("object " + std::to_string(at.node.id) + " (" + SaveTypeName(type) + ") at offset " +
                      std::to_string(at.node.offset) + ", member " + SaveMembers(type)[at.member] + ": " + what);
  }

  // A member from the object's own members, or null when its class lacks it.
  Value Member(const At& at, std::span<const Value> members) const {
    const int8_t i = members_[static_cast<size_t>(at.node.classIndex)][at.member];
    return i < 0 ? Value{} : members[static_cast<size_t>(i)];
  }
  std::span<const Value> Stored(const Node& node) const {
    return std::span<const Value>(values_).subspan(node.at);
  }
  bool Has(const At& at) const { return members_[static_cast<size_t>(at.node.classIndex)][at.member] >= 0; }

  Value Primitive(const At& at, std::span<const Value> members, nrbf::EPrimitiveType type, const char* name) const {
    const Value v = Member(at, members);
    if (v.kind != Value::EKind::Primitive || v.primitive != type) Fail(at, std::string("expected ") + name);
    return v;
  }
  int32_t Int32(const At& at, std::span<const Value> members) const {
    return Primitive(at, members, nrbf::EPrimitiveType::Int32, "a 32-bit integer").AsInt32();
  }
  float Single(const At& at, std::span<const Value> members) const {
    return Primitive(at, members, nrbf::EPrimitiveType::Single, "a 32-bit float").AsSingle();
  }
  int32_t Int32(const At& at) const { return Int32(at, Stored(at.node)); }

  std::optional<std::string> Text(const At& at) { return TextOf(Member(at, Stored(at.node)), at); }
  std::optional<std::string> TextOf(const Value& v, const At& at) {
    if (v.IsNull()) return std::nullopt;
    if (v.kind != Value::EKind::Reference) Fail(at, "expected a text");
    const Node& o = Get(v.objectId);
    if (o.kind != Node::EKind::String) Fail(at, "expected a text");
    const std::string& text = texts_[o.at];
    if (text.size() > textLeft_) Fail(at, "the texts shared by this file expand far beyond its size");
    textLeft_ -= text.size();
    return text;
  }

  // The object a member refers to, which must be of the given type.
  const Node& Take(const Value& v, ESaveType type, const At& at) {
    if (v.kind != Value::EKind::Reference) Fail(at, std::string("expected a ") + SaveTypeName(type));
    const Node& o = Get(v.objectId);
    const bool isClass = o.kind != Node::EKind::String && o.kind != Node::EKind::Array;
    if (!isClass || TypeOf(o) != type) Fail(at, "object " + std::to_string(o.id) + " is not a " + SaveTypeName(type));
    if (type != ESaveType::Comparer && !Mark(o)) Fail(at, "object " + std::to_string(o.id) + " is referenced a second time");
    return o;
  }
  const Node& TakeArray(const Value& v, const At& at) {
    if (v.kind != Value::EKind::Reference) Fail(at, "expected an array");
    const Node& o = Get(v.objectId);
    if (o.kind != Node::EKind::Array) Fail(at, "object " + std::to_string(o.id) + " is not an array");
    if (!Mark(o)) Fail(at, "array " + std::to_string(o.id) + " is referenced a second time");
    return o;
  }

  bool Mark(const Node& o) {
    const size_t i = IndexOf(o);
    if (taken_[i]) return false;
    taken_[i] = 1;
    return true;
  }

  // A unit straight from its members; its text is looked up when it is linked.
  static bool DeclaresUnitNumbers(const nrbf::ClassInfo& info) {
    if (!info.hasTypes) return false;
    for (size_t i = 0; i < 10; ++i) {
      const nrbf::MemberType& t = info.memberTypes[i];
      const auto wanted = i < 7 ? nrbf::EPrimitiveType::Single : nrbf::EPrimitiveType::Int32;
      if (t.binaryType != nrbf::EBinaryType::Primitive || t.primitive != wanted) return false;
    }
    return true;
  }

  void ReadUnit(const Node& node, std::span<const Value> members, UnitData& u) const {
    if (plainUnit_[static_cast<size_t>(node.classIndex)]) {
      const Value& energy = members[10];
      if (energy.IsNull() || (energy.kind == Value::EKind::Primitive && energy.primitive == nrbf::EPrimitiveType::Single)) {
        u.x = members[0].AsSingle();
        u.y = members[1].AsSingle();
        u.z = members[2].AsSingle();
        u.rx = members[3].AsSingle();
        u.ry = members[4].AsSingle();
        u.rz = members[5].AsSingle();
        u.rw = members[6].AsSingle();
        u.unitType = members[7].AsInt32();
        u.orginalType = members[8].AsInt32();
        u.gameType = members[9].AsInt32();
        if (!energy.IsNull()) u.energy = energy.AsSingle();
        return;
      }
    }
    float* floats[] = {&u.x, &u.y, &u.z, &u.rx, &u.ry, &u.rz, &u.rw};
    for (size_t i = 0; i < 7; ++i) *floats[i] = Single({node, i}, members);
    u.unitType = Int32({node, 7}, members);
    u.orginalType = Int32({node, 8}, members);
    u.gameType = Int32({node, 9}, members);
    if (!Member({node, 10}, members).IsNull()) u.energy = Single({node, 10}, members);
  }
  UnitData LinkUnit(const Node& node) {
    const bool inArray = node.kind == Node::EKind::ArrayUnit;
    UnitData u = std::move(inArray ? arrays_[node.at].units[node.position] : units_[node.at]);
    u.cubeMissionName = TextOf(inArray ? arrays_[node.at].texts[node.position] : unitTexts_[node.at], {node, 11});
    return u;
  }
  MissionCubeUnitData LinkCubeUnit(const Node& node) { return cubeUnits_[node.at]; }

  GameData ReadGameData(const Node& o) {
    GameData g;
    g.dicSlot = Map<Slot>({o, 0}, ESaveType::MapOfSlot, ESaveType::PairOfSlot, &Decoder::ReadSlot);
    return g;
  }
  AdsData ReadAdsData(const Node& o) {
    AdsData a;
    a.dicAds = Map<int32_t>({o, 0}, ESaveType::MapOfInt, ESaveType::PairOfInt, &Decoder::ReadCount);
    return a;
  }
  int32_t ReadCount(const At& at) { return Int32(at); }

  Slot ReadSlot(const At& at) {
    const Node& o = Take(MemberOf(at), ESaveType::Slot, at);
    Slot s;
    s.roomName = Text({o, 0});
    const Value player = MemberOf({o, 1});
    if (!player.IsNull()) s.playerData = LinkUnit(Take(player, ESaveType::UnitData, {o, 1}));
    s.dicRoomData = Map<RoomData>({o, 2}, ESaveType::MapOfRoomData, ESaveType::PairOfRoomData, &Decoder::ReadRoom);
    s.dicMissionCubeData.reset();
    if (Has({o, 3})) {
      s.dicMissionCubeData =
          Map<MissionCubeData>({o, 3}, ESaveType::MapOfMissionCubeData, ESaveType::PairOfMissionCubeData, &Decoder::ReadCube);
    }
    return s;
  }

  RoomData ReadRoom(const At& at) {
    const Node& o = Take(MemberOf(at), ESaveType::RoomData, at);
    RoomData r;
    r.listUnitData = List<UnitData>({o, 0}, ESaveType::ListOfUnitData, ESaveType::UnitData, &Decoder::LinkUnit);
    return r;
  }

  MissionCubeData ReadCube(const At& at) {
    const Node& o = Take(MemberOf(at), ESaveType::MissionCubeData, at);
    MissionCubeData m;
    m.cubeMissionLevel = Int32({o, 0});
    m.count = Int32({o, 1});
    m.unitType = Int32({o, 2});
    m.orginalType = Int32({o, 3});
    m.listMissionCubeUnitData = List<MissionCubeUnitData>({o, 4}, ESaveType::ListOfMissionCubeUnitData,
                                                          ESaveType::MissionCubeUnitData, &Decoder::LinkCubeUnit);
    return m;
  }

  Value MemberOf(const At& at) const { return Member(at, Stored(at.node)); }

  // Whether the first `size` elements of the array are its units in order,
  // each built in its place, so that the list can take them whole.
  bool UnitsInPlace(uint32_t arrayIndex, int32_t size) const {
    const ArrayNode& array = arrays_[arrayIndex];
    if (array.units.size() < static_cast<size_t>(size)) return false;
    for (int32_t i = 0; i < size; ++i) {
      const auto& [index, item] = array.elements[static_cast<size_t>(i)];
      if (index != i || item.kind != Value::EKind::Reference) return false;
      const Node& node = Get(item.objectId);
      if (node.kind != Node::EKind::ArrayUnit || node.at != arrayIndex || node.position != static_cast<uint32_t>(i)) return false;
    }
    return true;
  }

  // A map as the deserializer rebuilds it; see NetDictionary::Deserialized.
  template <class V>
  std::optional<NetDictionary<V>> Map(const At& at, ESaveType mapType, ESaveType pairType, V (Decoder::*value)(const At&)) {
    const Value v = MemberOf(at);
    if (v.IsNull()) return std::nullopt;
    const Node& o = Take(v, mapType, at);
    const int32_t version = Int32({o, 0});
    const Value comparer = MemberOf({o, 1});
    if (!comparer.IsNull()) Take(comparer, ESaveType::Comparer, {o, 1});
    const int32_t hashSize = Int32({o, 2});
    if (hashSize < 0) Fail({o, 2}, "negative size " + std::to_string(hashSize));
    std::vector<std::pair<std::string, V>> pairs;
    if (hashSize != 0) {
      const Value pairsValue = MemberOf({o, 3});
      if (pairsValue.IsNull()) Fail({o, 3}, "a map with a bucket table has no pairs");
      const ArrayNode& array = arrays_[TakeArray(pairsValue, {o, 3}).at];
      if (static_cast<int32_t>(array.elements.size()) != array.length) Fail({o, 3}, "the pairs hold a null");
      pairs.reserve(array.elements.size());
      for (const auto& [index, element] : array.elements) {
        const Node& pair = Take(element, pairType, {o, 3});
        auto key = TextOf(MemberOf({pair, 0}), {pair, 0});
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
  std::optional<NetList<T>> List(const At& at, ESaveType listType, ESaveType elementType, T (Decoder::*element)(const Node&)) {
    const Value v = MemberOf(at);
    if (v.IsNull()) return std::nullopt;
    const Node& o = Take(v, listType, at);
    const Value itemsValue = MemberOf({o, 0});
    if (itemsValue.IsNull()) Fail({o, 0}, "a list without its array");
    const uint32_t itemsIndex = TakeArray(itemsValue, {o, 0}).at;
    ArrayNode& items = arrays_[itemsIndex];
    const int32_t size = Int32({o, 1});
    const int32_t version = Int32({o, 2});
    if (size < 0 || size > items.length) Fail({o, 1}, "count " + std::to_string(size) + " does not fit the array");
    if constexpr (std::is_same_v<T, UnitData>) {
      if (UnitsInPlace(itemsIndex, size)) {
        for (int32_t i = 0; i < size; ++i) {
          // A unit in its place is a UnitData; it only has to be taken once.
          const Node& unit = Get(items.elements[static_cast<size_t>(i)].second.objectId);
          if (!Mark(unit)) Fail({o, 0}, "object " + std::to_string(unit.id) + " is referenced a second time");
          // A unit's text is empty until it is linked.
          const Value& text = items.texts[static_cast<size_t>(i)];
          if (!text.IsNull()) items.units[static_cast<size_t>(i)].cubeMissionName = TextOf(text, {unit, 11});
        }
        std::vector<UnitData> list = std::move(items.units);
        list.resize(static_cast<size_t>(size));
        return NetList<T>::Deserialized(items.length, version, std::move(list));
      }
    }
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

  std::vector<ESaveType> types_;
  std::vector<std::array<int8_t, kMaxMembers>> members_;
  // A UnitData class that declares every member in order, the numbers as the
  // primitives they are, so that the reader has already checked their types.
  std::vector<uint8_t> plainUnit_;
  size_t streamSize_;
  std::vector<Node> nodes_;
  ById<int32_t> index_;     // node of each id
  ById<uint64_t> wanted_;   // array and place of units referred to before they come
  std::vector<std::string> texts_;
  std::vector<Value> values_;
  std::vector<ArrayNode> arrays_;
  std::vector<UnitData> units_;    // units that came before any array referred to them
  std::vector<Value> unitTexts_;  // units_[i]'s cubeMissionName member
  std::vector<MissionCubeUnitData> cubeUnits_;
  std::vector<uint8_t> taken_;  // bytes, not bits: looked at for every record
  size_t textLeft_;  // bytes of text the copies may still take
};

}  // namespace

SaveRoot DecodeSave(std::span<const uint8_t> bytes) {
  Decoder decoder(bytes.size());
  const nrbf::StreamInfo info = nrbf::ReadStream(bytes, AcceptSaveType, decoder);
  return decoder.Root(info.rootId);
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
