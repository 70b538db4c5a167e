/*
 * Turns a save root into indented JSON text and back. Going out, Write overloads walk the records
 * and push text through an Emitter, which tracks commas and indentation. Coming in, ExactFloatSax
 * first builds a complete JSON tree; Builder then walks it, checks types and ranges and fills the
 * records. Both directions rely on the same field names, the same "$type" key at the front of the
 * root and the same texts for non-finite floats, so a change to one of these has to be made on
 * both sides.
 */
#include "game/data/SaveJson.h"

#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/core/FloatText.h"

namespace hammerhold {
namespace {

using Json = nlohmann::ordered_json;

// --- writing -----------------------------------------------------------------

class Emitter {
 public:
  std::string out;

  void Open(char c) {
    out.push_back(c);
    ++depth_;
    first_ = true;
  }
  void Close(char c) {
    --depth_;
    // first_ is still set if nothing was written since Open, so an empty container comes out as {}
    // or [] with no line break inside.
    if (!first_) Newline();
    out.push_back(c);
    // The closed container counts as an item of its parent, so the next sibling gets a comma.
    first_ = false;
  }
  void Key(std::string_view key) {
    Separate();
    Text(key);
    out += ": ";
  }
  void Item() { Separate(); }
  void Null() { out += "null"; }
  // The library does the quoting and escaping; its dump throws on text that is not valid UTF-8.
  void Text(std::string_view s) { out += Json(std::string(s)).dump(); }
  void Int(int32_t v) { out += std::to_string(v); }
  void Float(float f) {
    // JSON has no number for these, so they go out as texts that Builder::ToFloat turns back into
    // values. Any NaN returns as the quiet NaN.
    if (std::isnan(f)) {
      out += "\"NaN\"";
    } else if (std::isinf(f)) {
      out += f > 0 ? "\"Infinity\"" : "\"-Infinity\"";
    } else if (f == 0 && std::signbit(f)) {
      out += "-0.0";  // "-0" would read back as the integer 0
    } else {
      out += engine::ShortestFloatText(f);
    }
  }

 private:
  // Starts an item. The comma is written when the next item begins, so none is left dangling
  // before a closing bracket.
  void Separate() {
    if (!first_) out.push_back(',');
    first_ = false;
    Newline();
  }
  void Newline() {
    out.push_back('\n');
    out.append(static_cast<size_t>(depth_) * 2, ' ');
  }
  int depth_ = 0;
  bool first_ = true;
};

void Write(Emitter& e, const std::optional<std::string>& s) { s ? e.Text(*s) : e.Null(); }
void Write(Emitter& e, int32_t v) { e.Int(v); }
void Write(Emitter& e, float v) { e.Float(v); }
void Write(Emitter& e, const std::optional<float>& v) { v ? e.Float(*v) : e.Null(); }
void Write(Emitter& e, const UnitData& u);
void Write(Emitter& e, const MissionCubeUnitData& u);
void Write(Emitter& e, const MissionCubeData& m);
void Write(Emitter& e, const RoomData& r);
void Write(Emitter& e, const Slot& s);

// For an optional text or float the plain overloads above win over this template. The call inside
// also reaches the map and list templates below, since lookup at instantiation searches Emitter's
// namespace too.
template <class T>
void Write(Emitter& e, const std::optional<T>& record) {
  record ? Write(e, *record) : e.Null();
}
// Entries go out in the map's iteration order. Its version and table size are not part of the
// JSON.
template <class V>
void Write(Emitter& e, const NetDictionary<V>& map) {
  e.Open('{');
  for (const auto& entry : map) {
    e.Key(entry.key);
    Write(e, entry.value);
  }
  e.Close('}');
}
template <class T>
void Write(Emitter& e, const NetList<T>& list) {
  e.Open('[');
  for (const T& item : list) {
    e.Item();
    Write(e, item);
  }
  e.Close(']');
}
template <class T>
void Field(Emitter& e, std::string_view name, const T& value) {
  e.Key(name);
  Write(e, value);
}

// The names must match those in Builder::ToUnit, which refuses a field it does not know. The other
// records pair up with their builders in the same way.
void Write(Emitter& e, const UnitData& u) {
  e.Open('{');
  Field(e, "x", u.x);
  Field(e, "y", u.y);
  Field(e, "z", u.z);
  Field(e, "rx", u.rx);
  Field(e, "ry", u.ry);
  Field(e, "rz", u.rz);
  Field(e, "rw", u.rw);
  Field(e, "unitType", u.unitType);
  Field(e, "orginalType", u.orginalType);
  Field(e, "gameType", u.gameType);
  Field(e, "energy", u.energy);
  Field(e, "cubeMissionName", u.cubeMissionName);
  e.Close('}');
}
void Write(Emitter& e, const MissionCubeUnitData& u) {
  e.Open('{');
  Field(e, "energy", u.energy);
  e.Close('}');
}
void Write(Emitter& e, const MissionCubeData& m) {
  e.Open('{');
  Field(e, "cubeMissionLevel", m.cubeMissionLevel);
  Field(e, "count", m.count);
  Field(e, "unitType", m.unitType);
  Field(e, "orginalType", m.orginalType);
  Field(e, "listMissionCubeUnitData", m.listMissionCubeUnitData);
  e.Close('}');
}
void Write(Emitter& e, const RoomData& r) {
  e.Open('{');
  Field(e, "listUnitData", r.listUnitData);
  e.Close('}');
}
void Write(Emitter& e, const Slot& s) {
  e.Open('{');
  Field(e, "roomName", s.roomName);
  Field(e, "playerData", s.playerData);
  Field(e, "dicRoomData", s.dicRoomData);
  Field(e, "dicMissionCubeData", s.dicMissionCubeData);
  e.Close('}');
}

// --- reading -----------------------------------------------------------------

// Builds the document like nlohmann's own parser, except that a decimal is
// turned into a float straight from its text: going through a double first
// could round twice.
class ExactFloatSax {
 public:
  Json root;

  // Put returns the address of the stored value, which is never null, so these callbacks yield
  // true and the parser goes on.
  bool null() { return Put(Json(nullptr)); }
  bool boolean(bool v) { return Put(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return Put(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return Put(Json(v)); }
  bool number_float(Json::number_float_t, const std::string& text) {
    // Widening a float to double is exact, so Builder gets the same float back when it narrows. A
    // text such as 1e39 overflows to infinity here and is refused later in ToFloat.
    return Put(Json(static_cast<double>(std::strtof(text.c_str(), nullptr))));
  }
  bool string(std::string& v) { return Put(Json(std::move(v))); }
  // JSON text has no binary values; the parser's handler interface just requires the callback.
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return Open(Json::object()); }
  bool key(std::string& k) {
    key_ = std::move(k);
    return true;
  }
  bool end_object() { return Close(); }
  bool start_array(std::size_t) { return Open(Json::array()); }
  bool end_array() { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& e) {
    // Throwing here, instead of returning false, is what lets SaveFromJson ignore the parser's
    // result.
    throw std::invalid_argument("bad JSON at byte " + std::to_string(position) + ": " + e.what());
  }

 private:
  Json* Put(Json v) {
    if (stack_.empty()) {
      root = std::move(v);
      return &root;
    }
    Json& parent = *stack_.back();
    if (parent.is_object()) {
      // Without this check the assignment below would silently replace the earlier value.
      if (parent.contains(key_)) throw std::invalid_argument("key \"" + key_ + "\" appears twice");
      // key_ is used up here, before a nested object can overwrite it with its own keys.
      return &(parent[key_] = std::move(v));
    }
    parent.push_back(std::move(v));
    return &parent.back();
  }
  bool Open(Json v) {
    stack_.push_back(Put(std::move(v)));
    return true;
  }
  bool Close() {
    stack_.pop_back();
    return true;
  }
  // The containers still open, outermost first. ordered_json keeps members in a vector, so growing
  // a container can move its children; the pointers hold because just the innermost one grows, and
  // it has no open child at that time.
  std::vector<Json*> stack_;
  std::string key_;
};

// Converts the parsed tree into records. A builder method either returns a complete value or
// leaves through Fail, so path_ need not be unwound on errors: the exception ends the whole
// conversion.
class Builder {
 public:
  SaveRoot Root(const Json& j) {
    // Asking for the first key works because ordered_json keeps the order of the text. The type
    // has to be known before the other fields can be interpreted.
    if (!j.is_object() || j.empty() || j.begin().key() != "$type") Fail("the root must be an object whose first key is \"$type\"");
    const Json& type = j.begin().value();
    if (type == "GameData") {
      GameData g;
      Fields(j, {{"dicSlot", [&](const Json& v) { g.dicSlot = Map<Slot>(v, &Builder::ToSlot); }}}, true);
      return g;
    }
    if (type == "AdsData") {
      AdsData a;
      Fields(j, {{"dicAds", [&](const Json& v) { a.dicAds = Map<int32_t>(v, &Builder::ToInt); }}}, true);
      return a;
    }
    Fail("\"$type\" must be \"GameData\" or \"AdsData\"");
  }

 private:
  struct FieldSetter {
    const char* name;
    std::function<void(const Json&)> set;
  };

  // Puts the path in front of the message. A true given for the x of a player in slot "a" reads
  // "dicSlot.a.playerData.x: expected a number".
  [[noreturn]] void Fail(const std::string& what) const {
    std::string where;
    for (const auto& p : path_) where += (where.empty() ? "" : ".") + p;
    throw std::invalid_argument(where.empty() ? what : where + ": " + what);
  }

  // Calls the matching setter for each key present, in the order of the text. A field that is
  // absent is no error: the record keeps the value it started with.
  void Fields(const Json& j, const std::vector<FieldSetter>& fields, bool root = false) {
    if (!j.is_object()) Fail("expected an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
      // The root's first key is "$type", which Root has already dealt with.
      if (root && it == j.begin()) continue;
      // Pushed before the lookup, so that the message about an unknown field names it.
      path_.push_back(it.key());
      size_t k = 0;
      while (k < fields.size() && it.key() != fields[k].name) ++k;
      if (k == fields.size()) Fail("unknown field");
      fields[k].set(it.value());
      path_.pop_back();
    }
  }

  int32_t ToInt(const Json& j) {
    if (!j.is_number_integer()) Fail("expected an integer");
    // The parser stores non-negative integers as unsigned, and those are compared unsigned:
    // 18446744073709551615 read as int64_t would be -1 and pass the range check. 2147483647 is
    // accepted, 2147483648 is not.
    if (j.is_number_unsigned() ? j.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max())
                               : (j.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                                  j.get<int64_t>() > std::numeric_limits<int32_t>::max())) {
      Fail("integer out of the 32-bit range");
    }
    return static_cast<int32_t>(j.get<int64_t>());
  }
  float ToFloat(const Json& j) {
    if (j.is_string()) {
      const auto& s = j.get_ref<const std::string&>();
      if (s == "NaN") return std::numeric_limits<float>::quiet_NaN();
      if (s == "Infinity") return std::numeric_limits<float>::infinity();
      if (s == "-Infinity") return -std::numeric_limits<float>::infinity();
      Fail("expected a number, \"NaN\", \"Infinity\" or \"-Infinity\"");
    }
    // Whole numbers are welcome for a float. Unsigned has to be tested first, because
    // is_number_integer is true for both kinds.
    if (j.is_number_unsigned()) return static_cast<float>(j.get<uint64_t>());
    if (j.is_number_integer()) return static_cast<float>(j.get<int64_t>());
    if (j.is_number_float()) {
      const double d = j.get<double>();
      // A finite value from ExactFloatSax is already exactly a float, so the cast there and back
      // leaves it unchanged. Infinity here means that the text was too large for a float.
      if (std::isinf(d) || static_cast<double>(static_cast<float>(d)) != d) Fail("number out of the 32-bit float range");
      return static_cast<float>(d);
    }
    Fail("expected a number");
  }
  std::optional<float> ToOptionalFloat(const Json& j) {
    if (j.is_null()) return std::nullopt;
    return ToFloat(j);
  }
  std::optional<std::string> ToText(const Json& j) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_string()) Fail("expected a text or null");
    return j.get<std::string>();
  }

  // null gives an absent map and {} a present but empty one, a difference the save format keeps as
  // well. The JSON holds just the entries, so the version and table size of the result follow from
  // these Add calls. Keys cannot repeat, as the parser has refused duplicates.
  template <class V>
  std::optional<NetDictionary<V>> Map(const Json& j, V (Builder::*value)(const Json&)) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_object()) Fail("expected an object (a map) or null");
    NetDictionary<V> map;
    for (auto it = j.begin(); it != j.end(); ++it) {
      path_.push_back(it.key());
      map.Add(it.key(), (this->*value)(it.value()));
      path_.pop_back();
    }
    return map;
  }
  template <class T>
  std::optional<NetList<T>> List(const Json& j, T (Builder::*element)(const Json&)) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_array()) Fail("expected an array (a list) or null");
    NetList<T> list;
    for (size_t i = 0; i < j.size(); ++i) {
      // Elements appear in the path by their index from 0, so the third unit of a list is
      // "listUnitData.2".
      path_.push_back(std::to_string(i));
      list.Add((this->*element)(j[i]));
      path_.pop_back();
    }
    return list;
  }
  // Fields would refuse null too; this check gives the clearer message.
  template <class T>
  T Record(const Json& j, T (Builder::*build)(const Json&)) {
    if (j.is_null()) Fail("a record here cannot be null");
    return (this->*build)(j);
  }

  UnitData ToUnit(const Json& j) {
    UnitData u;
    // f and i make setters that hold references to members of u, so they are valid only during
    // this call. Fields runs them before it returns.
    auto f = [&](float& to) { return [&to, this](const Json& v) { to = ToFloat(v); }; };
    auto i = [&](int32_t& to) { return [&to, this](const Json& v) { to = ToInt(v); }; };
    Fields(j, {{"x", f(u.x)},
               {"y", f(u.y)},
               {"z", f(u.z)},
               {"rx", f(u.rx)},
               {"ry", f(u.ry)},
               {"rz", f(u.rz)},
               {"rw", f(u.rw)},
               {"unitType", i(u.unitType)},
               {"orginalType", i(u.orginalType)},
               {"gameType", i(u.gameType)},
               {"energy", [&](const Json& v) { u.energy = ToOptionalFloat(v); }},
               {"cubeMissionName", [&](const Json& v) { u.cubeMissionName = ToText(v); }}});
    return u;
  }
  // Units in a list must not be null, whereas playerData may be. That is why this check is kept
  // out of ToUnit itself.
  UnitData ToListedUnit(const Json& j) { return Record(j, &Builder::ToUnit); }
  MissionCubeUnitData ToCubeUnit(const Json& j) {
    if (j.is_null()) Fail("a record here cannot be null");
    MissionCubeUnitData u;
    Fields(j, {{"energy", [&](const Json& v) { u.energy = ToFloat(v); }}});
    return u;
  }
  MissionCubeData ToCube(const Json& j) {
    if (j.is_null()) Fail("a record here cannot be null");
    MissionCubeData m;
    Fields(j, {{"cubeMissionLevel", [&](const Json& v) { m.cubeMissionLevel = ToInt(v); }},
               {"count", [&](const Json& v) { m.count = ToInt(v); }},
               {"unitType", [&](const Json& v) { m.unitType = ToInt(v); }},
               {"orginalType", [&](const Json& v) { m.orginalType = ToInt(v); }},
               {"listMissionCubeUnitData",
                [&](const Json& v) { m.listMissionCubeUnitData = List<MissionCubeUnitData>(v, &Builder::ToCubeUnit); }}});
    return m;
  }
  RoomData ToRoom(const Json& j) {
    if (j.is_null()) Fail("a record here cannot be null");
    RoomData r;
    Fields(j, {{"listUnitData", [&](const Json& v) { r.listUnitData = List<UnitData>(v, &Builder::ToListedUnit); }}});
    return r;
  }
  Slot ToSlot(const Json& j) {
    if (j.is_null()) Fail("a record here cannot be null");
    Slot s;
    Fields(j, {{"roomName", [&](const Json& v) { s.roomName = ToText(v); }},
               {"playerData",
                [&](const Json& v) {
                  // Handled before ToUnit, which would reject null as not being an object.
                  if (v.is_null()) {
                    s.playerData.reset();
                  } else {
                    s.playerData = ToUnit(v);
                  }
                }},
               {"dicRoomData", [&](const Json& v) { s.dicRoomData = Map<RoomData>(v, &Builder::ToRoom); }},
               {"dicMissionCubeData",
                [&](const Json& v) { s.dicMissionCubeData = Map<MissionCubeData>(v, &Builder::ToCube); }}});
    return s;
  }

  // The keys and list indexes leading to the value being read, outermost first. Each push is
  // matched by a pop once the value has been read.
  std::vector<std::string> path_;
};

}  // namespace

std::string SaveToJson(const SaveRoot& root) {
  Emitter e;
  e.Open('{');
  if (const auto* g = std::get_if<GameData>(&root)) {
    // Has to be the first field written, since Builder::Root looks for it there.
    Field(e, "$type", std::optional<std::string>("GameData"));
    Field(e, "dicSlot", g->dicSlot);
  } else {
    const auto& a = std::get<AdsData>(root);
    Field(e, "$type", std::optional<std::string>("AdsData"));
    Field(e, "dicAds", a.dicAds);
  }
  e.Close('}');
  e.out.push_back('\n');
  return std::move(e.out);
}

// Reads the whole text into a tree before any record is built. Syntax errors, repeated keys and
// values that do not fit their field are reported as std::invalid_argument.
SaveRoot SaveFromJson(std::string_view json) {
  ExactFloatSax sax;
  Json::sax_parse(json.begin(), json.end(), &sax);
  return Builder().Root(sax.root);
}

}  // namespace hammerhold
