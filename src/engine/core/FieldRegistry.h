#pragma once
// The one table of component types and their editor fields by name. It
// drives scene loading, Instantiate's copy and the developer overlay.
#include <algorithm>
#include <concepts>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/JsonText.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace engine {

using Json = nlohmann::json;

// A scene or prefab that cannot be loaded; the message names file and place.
class SceneError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What Instantiate copied: original object or component -> its copy. Each
// original notes its place in the array as it is added, so a lookup is one
// read and one comparison, with no sort; a mark left by an earlier map fails
// the comparison. Maps too large for the marks are sorted instead. One map
// is filled and read at a time (on the main thread, as objects are).
class CloneMap {
 public:
  void Reserve(size_t n) { copies_.reserve(n); }
  // Empty again, keeping its room for the next clone.
  void Clear() {
    copies_.clear();
    sorted_ = false;
  }
  void Add(const Object* original, Object* copy) {
    original->cloneMark_ = static_cast<uint16_t>(std::min<size_t>(copies_.size(), kNoMark));
    copies_.emplace_back(original, copy);
  }
  // After the last Add, before the first Remap.
  void Seal() {
    sorted_ = copies_.size() >= kNoMark;
    if (sorted_) std::sort(copies_.begin(), copies_.end(), ByOriginal);
  }
  template <class T>
  T* Remap(T* original) const {
    const Object* key = original;
    if (!key) return original;
    if (!sorted_) {
      const size_t at = key->cloneMark_;
      return at < copies_.size() && copies_[at].first == key ? static_cast<T*>(copies_[at].second) : original;
    }
    auto it = std::lower_bound(copies_.begin(), copies_.end(), Entry(key, nullptr), ByOriginal);
    return it == copies_.end() || it->first != key ? original : static_cast<T*>(it->second);
  }

 private:
  static constexpr size_t kNoMark = 0xFFFF;
  using Entry = std::pair<const Object*, Object*>;
  static bool ByOriginal(const Entry& a, const Entry& b) { return std::less<const Object*>()(a.first, b.first); }
  std::vector<Entry> copies_;
  bool sorted_ = false;
};

// State of one load: ids seen so far and references still to resolve.
class LoadContext {
 public:
  explicit LoadContext(std::string file) : file_(std::move(file)) {}
  [[noreturn]] void Fail(const std::string& where, const std::string& what) const {
    throw SceneError(file_ + ": " + where + ": " + what);
  }
  const std::string& File() const { return file_; }
  void AddId(const std::string& id, SceneObject* object, const std::string& where);
  SceneObject* Resolve(const std::string& id, const std::string& where) const;
  void Defer(std::function<void()> fixup) { fixups_.push_back(std::move(fixup)); }
  void RunDeferred();

 private:
  std::string file_;
  std::unordered_map<std::string, SceneObject*> ids_;
  std::vector<std::function<void()>> fixups_;
};

// How one field type is read from JSON, copied and shown.
template <class T, class Enable = void>
struct FieldCodec {
  static void Read(const Json& j, T& v, LoadContext& ctx, const std::string& where) {
    try {
      v = j.get<T>();
    } catch (const Json::exception&) {
      ctx.Fail(where, "expected " + std::string(ExpectedName()) + ", got " + ShownJson(j));
    }
  }
  static void Copy(const T& src, T& dst, const CloneMap&) { dst = src; }
  static Json Write(const T& v) { return Json(v); }
  static const char* ExpectedName() {
    if constexpr (std::is_same_v<T, bool>) return "a boolean";
    else if constexpr (std::is_arithmetic_v<T>) return "a number";
    else return "a value";
  }
};

// Numbers must be numbers and booleans booleans; nlohmann would convert.
template <class T>
  requires std::is_arithmetic_v<T>
struct FieldCodec<T> {
  static void Read(const Json& j, T& v, LoadContext& ctx, const std::string& where) {
    if constexpr (std::is_same_v<T, bool>) {
      if (!j.is_boolean()) ctx.Fail(where, "expected a boolean, got " + ShownJson(j));
    } else if constexpr (std::is_integral_v<T>) {
      if (!j.is_number_integer()) ctx.Fail(where, "expected an integer, got " + ShownJson(j));
      if (!NumberFits<T>(j)) ctx.Fail(where, "the integer " + ShownJson(j) + " is out of range");
    } else {
      if (!j.is_number()) ctx.Fail(where, "expected a number, got " + ShownJson(j));
      if (!NumberFits<T>(j)) ctx.Fail(where, "the number " + ShownJson(j) + " is out of range");
    }
    v = j.get<T>();
  }
  static void Copy(const T& src, T& dst, const CloneMap&) { dst = src; }
  static Json Write(const T& v) { return Json(v); }
};

template <class T>
  requires std::is_enum_v<T>
struct FieldCodec<T> {
  static void Read(const Json& j, T& v, LoadContext& ctx, const std::string& where) {
    if (!j.is_number_integer() || !NumberFits<int>(j))
      ctx.Fail(where, "expected an enumeration value (integer), got " + ShownJson(j));
    v = static_cast<T>(j.get<int>());
  }
  static void Copy(const T& src, T& dst, const CloneMap&) { dst = src; }
  static Json Write(const T& v) { return Json(static_cast<int>(v)); }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& v, LoadContext& ctx, const std::string& where) {
    if (!j.is_string()) ctx.Fail(where, "expected a string, got " + ShownJson(j));
    v = j.get<std::string>();
  }
  static void Copy(const std::string& src, std::string& dst, const CloneMap&) {
    // Most texts copied are empty: no call.
    if (src.empty()) dst.clear();
    else dst = src;
  }
  static Json Write(const std::string& v) { return Json(v); }
};

template <int N>
struct VecCodec {
  using V = glm::vec<N, float, glm::defaultp>;
  static void Read(const Json& j, V& v, LoadContext& ctx, const std::string& where) {
    if (!j.is_array() || j.size() != N) ctx.Fail(where, "expected an array of " + std::to_string(N) + " numbers");
    for (int i = 0; i < N; ++i) FieldCodec<float>::Read(j[i], v[i], ctx, where + "[" + std::to_string(i) + "]");
  }
  static void Copy(const V& src, V& dst, const CloneMap&) { dst = src; }
  static Json Write(const V& v) {
    Json a = Json::array();
    for (int i = 0; i < N; ++i) a.push_back(v[i]);
    return a;
  }
};
template <> struct FieldCodec<Vec2> : VecCodec<2> {};
template <> struct FieldCodec<Vec3> : VecCodec<3> {};
template <> struct FieldCodec<Vec4> : VecCodec<4> {};

// A rotation: Euler degrees [x, y, z] or a quaternion [x, y, z, w].
template <>
struct FieldCodec<Quat> {
  static void Read(const Json& j, Quat& v, LoadContext& ctx, const std::string& where);
  static void Copy(const Quat& src, Quat& dst, const CloneMap&) { dst = src; }
  static Json Write(const Quat& v) { return Json::array({v.x, v.y, v.z, v.w}); }
};

// "@id" names an object of the same file; for a component type, the
// component of that type on it.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const Json& j, Ref<T>& v, LoadContext& ctx, const std::string& where) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string() || j.get<std::string>().rfind('@', 0) != 0)
      ctx.Fail(where, "expected a reference \"@id\" or null, got " + ShownJson(j));
    const std::string id = j.get<std::string>().substr(1);
    ctx.Defer([&v, id, &ctx, where] {
      SceneObject* target = ctx.Resolve(id, where);
      if constexpr (std::is_same_v<T, SceneObject>) {
        v = target;
      } else {
        T* c = target->GetComponent<T>();
        if (!c) ctx.Fail(where, "object '" + id + "' has no component of the field's type");
        v = c;
      }
    });
  }
  static void Copy(const Ref<T>& src, Ref<T>& dst, const CloneMap& map) { dst = map.Remap(src.Get()); }
  static Json Write(const Ref<T>& v) {
    if (!v) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) return "@" + v->Name();
    else return "@" + v->GameObject().Name();
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, LoadContext& ctx, const std::string& where) {
    if (!j.is_array()) ctx.Fail(where, "expected an array, got " + ShownJson(j));
    v.clear();
    v.resize(j.size());
    for (size_t i = 0; i < j.size(); ++i)
      FieldCodec<T>::Read(j[i], v[i], ctx, where + "[" + std::to_string(i) + "]");
  }
  static void Copy(const std::vector<T>& src, std::vector<T>& dst, const CloneMap& map) {
    dst.clear();
    dst.resize(src.size());
    for (size_t i = 0; i < src.size(); ++i) FieldCodec<T>::Copy(src[i], dst[i], map);
  }
  static Json Write(const std::vector<T>& v) {
    Json a = Json::array();
    for (auto& e : v) a.push_back(FieldCodec<T>::Write(e));
    return a;
  }
};

// Fields whose codec copies by assignment and whose bytes are the value:
// clones copy runs of them that lie next to each other at once.
template <class T>
constexpr bool kPlainField = std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, Vec2> ||
                             std::is_same_v<T, Vec3> || std::is_same_v<T, Vec4> || std::is_same_v<T, Quat>;

// Fields whose copy never reads the clone map: a clone copies them as soon
// as it makes their component. Any other codec may remap references.
template <class T>
struct MapFree : std::bool_constant<kPlainField<T> || std::is_same_v<T, std::string>> {};
template <class T>
struct MapFree<std::vector<T>> : MapFree<T> {};

struct FieldInfo {
  std::string name;
  std::function<void(Component&, const Json&, LoadContext&, const std::string&)> read;
  std::function<Json(const Component&)> write;
  // The field of one component into the same field of another, given where
  // the field lies in each: a plain call, made for every field of every clone.
  void (*copy)(const void* from, void* to, const CloneMap& map) = nullptr;
  // Where it lies in a component of the type, from the component's start.
  size_t offset = 0;
  size_t size = 0;
  bool plain = false;    // see kPlainField
  bool text = false;     // a std::string, which clones copy inline
  bool mapFree = false;  // see MapFree
};

struct MethodInfo {
  std::string name;
  std::function<void(Component&)> invoke;
};

struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  size_t index = 0;  // order of registration, for tables by type
  size_t size = 0;   // of a component of the type
  size_t align = 16; // and its alignment, for its share of a clone's block
  // A new component of the type, typed: a plain call, as every clone makes
  // one per component.
  Component* (*create)(const TypeInfo& type) = nullptr;
  std::vector<FieldInfo> fields;
  // Parameterless methods that scenes may name, e.g. as a button's click.
  std::vector<MethodInfo> methods;
  // Whether the type has its own Update or FixedUpdate: the frame loop calls
  // only those that do, instead of every component's empty default.
  bool hasUpdate = true;
  bool hasFixedUpdate = true;
  // And its own Start or OnDestroy: the default ones are not called at all.
  bool hasStart = true;
  bool hasOnDestroy = true;
  // One step of a field copy: a run of plain fields' bytes, or one field's
  // copy (none: bytes). Those that never read the clone map come first.
  struct CopyRun {
    uint32_t offset = 0, bytes = 0;
    void (*copy)(const void* from, void* to, const CloneMap& map) = nullptr;
    bool text = false;  // copy is the text's: made inline, as most fields that are not plain are texts
  };
  std::vector<CopyRun> copyRuns;
  size_t mapFreeRuns = 0;  // of copyRuns, the first that many

  const MethodInfo* FindMethod(std::string_view method) const;

  const FieldInfo* FindField(std::string_view field) const;
  std::unique_ptr<Component> Create() const;
  // A component just made, marked as of this type.
  Component* Typed(Component* c) const {
    c->type_ = this;
    c->typeKey_ = static_cast<uint32_t>(index + 1);
    return c;
  }
  // The fields whose copy never reads the clone map, and then the others:
  // a clone copies the first as it makes each component, and the others
  // once every copy exists.
  void CopyMapFreeFields(const Component& src, Component& dst) const;
  void CopyMappedFields(const Component& src, Component& dst, const CloneMap& map) const;
  bool HasMappedFields() const { return mapFreeRuns < copyRuns.size(); }
  // Plans the copy runs once the fields are known.
  void PlanCopies();
};

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}
  // Also takes fields of a base class, so a base can describe its own fields
  // in a template shared by its derived types.
  template <class B, class F>
    requires std::derived_from<C, B>
  TypeBuilder& Field(std::string name, F B::*member) {
    info_.fields.push_back(FieldInfo{
        std::move(name),
        [member](Component& c, const Json& j, LoadContext& ctx, const std::string& where) {
          FieldCodec<F>::Read(j, static_cast<C&>(c).*member, ctx, where);
        },
        [member](const Component& c) { return FieldCodec<F>::Write(static_cast<const C&>(c).*member); }});
    const C* c = Probe();
    FieldInfo& f = info_.fields.back();
    f.copy = [](const void* from, void* to, const CloneMap& map) {
      FieldCodec<F>::Copy(*static_cast<const F*>(from), *static_cast<F*>(to), map);
    };
    f.offset = static_cast<size_t>(reinterpret_cast<const unsigned char*>(&(c->*member)) -
                                   reinterpret_cast<const unsigned char*>(static_cast<const Component*>(c)));
    f.size = sizeof(F);
    f.plain = kPlainField<F>;
    f.text = std::is_same_v<F, std::string>;
    f.mapFree = MapFree<F>::value;
    return *this;
  }

  template <class B>
    requires std::derived_from<C, B>
  TypeBuilder& Method(std::string name, void (B::*method)()) {
    info_.methods.push_back(MethodInfo{std::move(name), [method](Component& c) { (static_cast<C&>(c).*method)(); }});
    return *this;
  }

 private:
  // Storage shaped as a C, never read: members' places are worked out on it.
  static const C* Probe() {
    alignas(C) static const unsigned char probe[sizeof(C)] = {};
    return reinterpret_cast<const C*>(probe);
  }
  TypeInfo& info_;
};

// Types are registered by explicit calls from one place per layer:
// src/engine/EngineTypes.h and src/game/GameTypes.cpp. Each type describes
// its fields in a static Describe(TypeBuilder<Self>&).
class TypeRegistry {
 public:
  static TypeRegistry& Instance();

  template <class C>
  const TypeInfo& Register(std::string name) {
    auto info = std::make_unique<TypeInfo>();
    info->name = std::move(name);
    info->type = typeid(C);
    info->create = [](const TypeInfo& type) { return type.Typed(new C()); };
    info->size = sizeof(C);
    info->align = alignof(C);
    info->hasUpdate = !std::is_same_v<decltype(&C::Update), void (Component::*)()>;
    info->hasFixedUpdate = !std::is_same_v<decltype(&C::FixedUpdate), void (Component::*)()>;
    info->hasStart = !std::is_same_v<decltype(&C::Start), void (Component::*)()>;
    info->hasOnDestroy = !std::is_same_v<decltype(&C::OnDestroy), void (Component::*)()>;
    TypeBuilder<C> builder(*info);
    C::Describe(builder);
    info->PlanCopies();
    return Add(std::move(info));
  }

  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;
  std::vector<const TypeInfo*> All() const;

 private:
  const TypeInfo& Add(std::unique_ptr<TypeInfo> info);
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

}  // namespace engine
