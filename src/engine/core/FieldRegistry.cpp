#include "engine/core/FieldRegistry.h"

#include <cstring>

namespace engine {

void LoadContext::AddId(const std::string& id, SceneObject* object, const std::string& where) {
  if (!ids_.emplace(id, object).second) Fail(where, "duplicate id '" + id + "'");
}

SceneObject* LoadContext::Resolve(const std::string& id, const std::string& where) const {
  auto it = ids_.find(id);
  if (it == ids_.end()) Fail(where, "reference to missing id '" + id + "'");
  return it->second;
}

void LoadContext::RunDeferred() {
  // Fixups may add more (a prefab's own references); run until none are left.
  for (size_t i = 0; i < fixups_.size(); ++i) fixups_[i]();
  fixups_.clear();
}

// The length picks the form: [0, 90, 0] is read as Euler angles, [0, 0, 0, 1] as a quaternion. A
// bad element throws before v is set.
void FieldCodec<Quat>::Read(const Json& j, Quat& v, LoadContext& ctx, const std::string& where) {
  if (j.is_array() && j.size() == 3) {
    Vec3 e;
    FieldCodec<Vec3>::Read(j, e, ctx, where);
    v = Euler(e);
  } else if (j.is_array() && j.size() == 4) {
    Vec4 q;
    FieldCodec<Vec4>::Read(j, q, ctx, where);
    v = QuatFromStored(q.x, q.y, q.z, q.w);
  } else {
    ctx.Fail(where, "expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
  }
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  for (auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view method) const {
  for (auto& m : methods)
    if (m.name == method) return &m;
  return nullptr;
}

std::unique_ptr<Component> TypeInfo::Create() const { return std::unique_ptr<Component>(create(*this)); }

void TypeInfo::PlanCopies() {
  copyRuns.clear();
  const auto plan = [&](bool mapFree) {
    for (const FieldInfo& f : fields) {
      if (f.mapFree != mapFree) continue;
      const auto offset = static_cast<uint32_t>(f.offset), bytes = static_cast<uint32_t>(f.size);
      if (!f.plain) {
        copyRuns.push_back({offset, bytes, f.copy, f.text});
      } else if (!copyRuns.empty() && !copyRuns.back().copy && copyRuns.back().offset + copyRuns.back().bytes == offset) {
        copyRuns.back().bytes += bytes;
      } else {
        copyRuns.push_back({offset, bytes, nullptr});
      }
    }
  };
  plan(true);
  mapFreeRuns = copyRuns.size();
  plan(false);
}

namespace {

const CloneMap kNoMap;  // for the copies that never read one

// A run of plain fields, at most a few lines long: copied inline in wide
// pieces, the last one reaching back over the one before, with no call.
inline void CopyBytes(unsigned char* to, const unsigned char* from, size_t n) {
  if (n >= 16 && n <= 64) {
    for (size_t at = 0; at + 16 < n; at += 16) std::memcpy(to + at, from + at, 16);
    std::memcpy(to + n - 16, from + n - 16, 16);
  } else if (n >= 8 && n < 16) {
    std::memcpy(to, from, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4 && n < 8) {
    std::memcpy(to, from, 4);
    std::memcpy(to + n - 4, from + n - 4, 4);
  } else {
    std::memcpy(to, from, n);
  }
}

inline void Copy(const TypeInfo::CopyRun* run, const TypeInfo::CopyRun* last, const Component& src, Component& dst,
                 const CloneMap& map) {
  const auto* from = reinterpret_cast<const unsigned char*>(&src);
  auto* to = reinterpret_cast<unsigned char*>(&dst);
  for (; run != last; ++run) {
    if (!run->copy) CopyBytes(to + run->offset, from + run->offset, run->bytes);
    else if (run->text)
      FieldCodec<std::string>::Copy(*reinterpret_cast<const std::string*>(from + run->offset),
                                    *reinterpret_cast<std::string*>(to + run->offset), map);
    else run->copy(from + run->offset, to + run->offset, map);
  }
}

}  // namespace

void TypeInfo::CopyMapFreeFields(const Component& src, Component& dst) const {
  Copy(copyRuns.data(), copyRuns.data() + mapFreeRuns, src, dst, kNoMap);
}

void TypeInfo::CopyMappedFields(const Component& src, Component& dst, const CloneMap& map) const {
  Copy(copyRuns.data() + mapFreeRuns, copyRuns.data() + copyRuns.size(), src, dst, map);
}

TypeRegistry& TypeRegistry::Instance() {
  static TypeRegistry registry;
  return registry;
}

const TypeInfo& TypeRegistry::Add(std::unique_ptr<TypeInfo> info) {
  if (Find(info->name) || Find(info->type)) throw std::logic_error("component type registered twice: " + info->name);
  // The position it is about to take in types_. Components keep a pointer to the TypeInfo, which
  // stays put when the vector grows.
  info->index = types_.size();
  types_.push_back(std::move(info));
  return *types_.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  for (auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  for (auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

std::vector<const TypeInfo*> TypeRegistry::All() const {
  std::vector<const TypeInfo*> out;
  for (auto& t : types_) out.push_back(t.get());
  return out;
}

}  // namespace engine
