// Writes the records as BinaryFormatter lays out an object graph: the root,
// then every referenced object in the order it was first referenced.
#include <variant>
#include <vector>

#include "game/data/SaveFormat.h"
#include "game/data/SaveTypes.h"
#include "nrbf/Writer.h"

namespace hammerhold {
namespace {

// Keeps a queue of objects that have been referenced but not yet written, and gives each its id at
// the moment of the reference. A Write overload emits one object's header and members; a member
// that is a record, map or list becomes a reference and joins the queue, so nesting in the save
// does not turn into recursion here. The queue holds pointers into the caller's root, which must
// stay alive and unchanged until Run returns.
class Encoder {
 public:
  Encoder() : writer_(out_), l_(SaveLayouts::Get()) {}

  template <class Root>
  std::string Run(const Root& root) {
    writer_.Header(1);
    writer_.Library(kLibraryId, l_.library);
    pending_.push_back({1, &root});
    for (size_t i = 0; i < pending_.size(); ++i) {
      // Copied, not bound by reference: Write pushes onto pending_, which may reallocate. The loop
      // goes by index and reads the size afresh each turn for the same reason.
      const Pending p = pending_[i];
      std::visit([&](const auto* object) { Write(p.id, *object); }, p.object);
    }
    writer_.End();
    // Moves the buffer out of the member, so an Encoder is good for one Run.
    return std::move(out_);
  }

 private:
  using Object = std::variant<const GameData*, const AdsData*, const Slot*, const RoomData*, const MissionCubeData*,
                              const MissionCubeUnitData*, const UnitData*, const NetDictionary<Slot>*,
                              const NetDictionary<RoomData>*, const NetDictionary<MissionCubeData>*,
                              const NetDictionary<int32_t>*, const NetList<UnitData>*,
                              const NetList<MissionCubeUnitData>*, const nrbf::ClassLayout*>;
  struct Pending {
    int32_t id;
    Object object;
  };
  int32_t NewId() { return nextId_++; }

  template <class T>
  void Later(const T* object) {
    // The same id goes into the queue and into the reference, which is how a reader ties this
    // member to the record that follows later.
    const int32_t id = NewId();
    pending_.push_back({id, object});
    writer_.Reference(id);
  }
  template <class T>
  void Later(const std::optional<T>& member) {
    if (member) {
      Later(&*member);
    } else {
      writer_.Null();
    }
  }
  void Text(const std::optional<std::string>& text) {
    if (text) {
      // A text is written in place, not queued. Equal texts are not shared: each gets its own id.
      writer_.String(NewId(), *text);
    } else {
      writer_.Null();
    }
  }

  void Write(int32_t id, const GameData& g) {
    writer_.Class(id, l_.gameData, kLibraryId);
    Later(g.dicSlot);
  }
  void Write(int32_t id, const AdsData& a) {
    writer_.Class(id, l_.adsData, kLibraryId);
    Later(a.dicAds);
  }
  void Write(int32_t id, const Slot& s) {
    writer_.Class(id, l_.slot, kLibraryId);
    Text(s.roomName);
    Later(s.playerData);
    Later(s.dicRoomData);
    Later(s.dicMissionCubeData);
  }
  void Write(int32_t id, const RoomData& r) {
    writer_.Class(id, l_.roomData, kLibraryId);
    Later(r.listUnitData);
  }
  void Write(int32_t id, const MissionCubeData& m) {
    writer_.Class(id, l_.missionCubeData, kLibraryId);
    writer_.Int32(m.cubeMissionLevel);
    writer_.Int32(m.count);
    writer_.Int32(m.unitType);
    writer_.Int32(m.orginalType);
    Later(m.listMissionCubeUnitData);
  }
  void Write(int32_t id, const MissionCubeUnitData& u) {
    writer_.Class(id, l_.missionCubeUnitData, kLibraryId);
    writer_.Single(u.energy);
  }
  void Write(int32_t id, const UnitData& u) {
    writer_.Class(id, l_.unitData, kLibraryId);
    // The values carry no names, so their order has to match the member order in the layout. The
    // same holds for the other records.
    for (const float f : {u.x, u.y, u.z, u.rx, u.ry, u.rz, u.rw}) writer_.Single(f);
    writer_.Int32(u.unitType);
    writer_.Int32(u.orginalType);
    writer_.Int32(u.gameType);
    // This member can be null, so a present value goes out with its type, unlike the bare floats
    // above.
    if (u.energy) {
      writer_.TypedSingle(*u.energy);
    } else {
      writer_.Null();
    }
    Text(u.cubeMissionName);
  }
  // The comparer has no member values to write, so its layout alone stands for the object.
  void Write(int32_t id, const nrbf::ClassLayout& comparer) { writer_.Class(id, comparer, 0); }

  const SaveLayouts::Map& MapLayout(const NetDictionary<Slot>&) const { return l_.mapOfSlot; }
  const SaveLayouts::Map& MapLayout(const NetDictionary<RoomData>&) const { return l_.mapOfRoomData; }
  const SaveLayouts::Map& MapLayout(const NetDictionary<MissionCubeData>&) const { return l_.mapOfMissionCubeData; }
  const SaveLayouts::Map& MapLayout(const NetDictionary<int32_t>&) const { return l_.mapOfInt; }

  // A plain int sits in the pair itself. Overload resolution prefers this to the template below,
  // which queues the record and leaves a reference.
  void Value(const int32_t& v) { writer_.Int32(v); }
  template <class V>
  void Value(const V& record) {
    Later(&record);
  }

  // The pairs are structures, so they sit inline in their array.
  template <class V>
  void Write(int32_t id, const NetDictionary<V>& map) {
    const SaveLayouts::Map& layout = MapLayout(map);
    // The table decides the layout, not the count: a map with a table but no entries still gets a
    // pair array, of length 0, while one without a table ends after its hash size.
    const bool hasTable = map.HashSize() != 0;
    writer_.Class(id, hasTable ? layout.withPairs : layout.withoutPairs, 0);
    writer_.Int32(map.Version());
    // All maps share one comparer. The first map written queues it and later ones just refer to
    // it; Later() would queue another copy each time.
    if (comparerId_ == 0) {
      comparerId_ = NewId();
      pending_.push_back({comparerId_, &l_.comparer});
    }
    writer_.Reference(comparerId_);
    writer_.Int32(map.HashSize());
    if (!hasTable) return;
    const int32_t arrayId = NewId();
    writer_.Reference(arrayId);
    writer_.BinaryArray(arrayId, map.Count(), layout.pairElement);
    for (const auto& entry : map) {
      // Each pair uses up an id. For a GameData with one slot the map is 3, the comparer 4, the
      // array 5, the pair 6, its key 7 and the slot 8.
      writer_.Class(NewId(), layout.pair, 0);
      writer_.String(NewId(), entry.key);
      Value(entry.value);
    }
  }

  const nrbf::ClassLayout& ListLayout(const NetList<UnitData>&) const { return l_.listOfUnitData; }
  const nrbf::ClassLayout& ListLayout(const NetList<MissionCubeUnitData>&) const { return l_.listOfMissionCubeUnitData; }
  const nrbf::MemberType& Element(const NetList<UnitData>&) const { return l_.unitDataElement; }
  const nrbf::MemberType& Element(const NetList<MissionCubeUnitData>&) const { return l_.missionCubeUnitDataElement; }

  template <class T>
  void Write(int32_t id, const NetList<T>& list) {
    writer_.Class(id, ListLayout(list), 0);
    const int32_t arrayId = NewId();
    writer_.Reference(arrayId);
    writer_.Int32(list.Count());
    writer_.Int32(list.Version());
    // The array follows at once rather than queued: nothing refers to it but
    // this list, and its elements are queued in order either way.
    writer_.BinaryArray(arrayId, list.Capacity(), Element(list));
    for (const T& item : list) Later(&item);
    // The array was declared with the capacity as its length, so the unused places must be filled:
    // capacity 4 with 3 items gives three references and one null.
    if (list.Capacity() > list.Count()) writer_.Nulls(list.Capacity() - list.Count());
  }

  // Declared before writer_, which is constructed from it.
  std::string out_;
  nrbf::Writer writer_;
  const SaveLayouts& l_;
  std::vector<Pending> pending_;
  int32_t nextId_ = 3;
  // 0 means that no map has been written yet; ids from NewId start at 3.
  int32_t comparerId_ = 0;
};

}  // namespace

std::string EncodeSave(const GameData& gameData) { return Encoder().Run(gameData); }
std::string EncodeSave(const AdsData& adsData) { return Encoder().Run(adsData); }

}  // namespace hammerhold
