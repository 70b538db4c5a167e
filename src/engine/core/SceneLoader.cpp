/*
 * Turns JSON documents into scene objects that nothing else owns until the whole load has
 * succeeded. A Loader creates the objects of one document in file order, then links parents, and
 * the deferred steps run last, when every id is known. A prefab instance runs a nested Loader with
 * its own context, and its objects then join the outer list. Prefab documents come from a shared
 * cache, while LoadFile reads its file each time. A failure throws, and the objects staged so far
 * are freed on the way out.
 */
#include "engine/core/SceneLoader.h"

#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/core/Engine.h"
#include "engine/core/FieldRegistry.h"
#include "engine/core/JsonText.h"
#include "engine/core/Platform.h"

namespace engine {
namespace {

using Staged = std::vector<std::unique_ptr<SceneObject>>;

// ids and root point at objects owned by the objects list; moving the unique_ptrs elsewhere leaves
// those pointers valid.
struct Loaded {
  Staged objects;
  std::unordered_map<std::string, SceneObject*> ids;
  SceneObject* root = nullptr;  // the single parentless object, for prefabs
};

// A prefab name is a path below the prefab folder: "hero", "rooms/hall".
bool InsidePrefabFolder(const std::string& name) {
  if (name.empty() || name.front() == '/') return false;
  size_t start = 0;
  // The test includes the end so that a trailing slash is caught: for "rooms/" the last pass
  // starts at 6, the length, and finds an empty part. For "hero" start becomes 5 after one pass
  // and the loop ends.
  while (start <= name.size()) {
    size_t slash = name.find('/', start);
    if (slash == std::string::npos) slash = name.size();
    const std::string part = name.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  // Read as unsigned, since bytes of non-ASCII letters could otherwise be negative and fail the
  // test for control characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == '\\' || c == 0x7f) return false;
  return true;
}

// Parsed prefab files, read again only when the file changes: a scene
// instantiates the same prefab many times.
class PrefabCache {
 public:
  std::shared_ptr<const Json> Get(const std::filesystem::path& file) {
    std::error_code ec;
    // A missing file sets ec instead of throwing here; the entry is then not reused, and reading
    // the file below reports the problem.
    const auto stamp = std::filesystem::last_write_time(file, ec);
    const auto size = ec ? 0 : std::filesystem::file_size(file, ec);
    // Held during parsing too, so a second thread asking for the same file waits and then finds it
    // parsed.
    const std::lock_guard lock(mutex_);
    auto& entry = entries_[file.string()];
    if (!ec && entry.doc && entry.stamp == stamp && entry.size == size) return entry.doc;
    // If reading throws, the entry keeps its former document, stamp and size. Callers still
    // holding a replaced document keep it alive through their shared_ptr.
    entry.doc = std::make_shared<const Json>(ReadJsonFile<SceneError>(file));
    entry.stamp = stamp;
    entry.size = size;
    return entry.doc;
  }

 private:
  struct Entry {
    std::shared_ptr<const Json> doc;
    std::filesystem::file_time_type stamp;
    uintmax_t size = 0;
  };
  std::mutex mutex_;
  std::unordered_map<std::string, Entry> entries_;
};

std::shared_ptr<const Json> ParsedPrefab(const std::filesystem::path& file) {
  static PrefabCache cache;
  return cache.Get(file);
}

class Loader {
 public:
  // The stack names the prefabs now being loaded, outermost first; Instance uses it to detect
  // inclusion in a circle.
  explicit Loader(std::vector<std::string> prefabStack) : stack_(std::move(prefabStack)) {}

  Loaded Load(const Json& doc, LoadContext& ctx) {
    Loaded out;
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      ctx.Fail("top level", "expected an object with an array \"objects\"");
    // Unknown keys are errors here and below, so a misspelt key is reported rather than ignored.
    for (const auto& [key, _] : doc.items())
      if (key != "objects") ctx.Fail("top level", "unknown key '" + key + "'");
    const Json& list = doc["objects"];
    std::vector<std::pair<SceneObject*, std::string>> parents;
    std::unordered_map<SceneObject*, std::string> idOf;
    for (size_t i = 0; i < list.size(); ++i) {
      const std::string where = "objects[" + std::to_string(i) + "]";
      const Json& o = list[i];
      if (!o.is_object()) ctx.Fail(where, "expected an object");
      static const std::set<std::string> keys = {"id",         "name",       "active", "parent",
                                                 "transform",  "components", "prefab", "overrides"};
      for (const auto& [key, _] : o.items())
        if (!keys.count(key)) ctx.Fail(where, "unknown key '" + key + "'");
      if (!o.contains("id") || !o["id"].is_string()) ctx.Fail(where, "needs a string \"id\"");
      const std::string id = o["id"].get<std::string>();
      const std::string at = where + " ('" + id + "')";

      SceneObject* obj = o.contains("prefab") ? Instance(o, id, at, ctx, out) : Plain(o, id, at, ctx, out);
      ctx.AddId(id, obj, at);
      out.ids[id] = obj;
      idOf[obj] = id;
      // For a prefab instance, name, active and transform are applied to the prefab's root, on top
      // of what its own file set.
      if (o.contains("name")) {
        if (!o["name"].is_string()) ctx.Fail(at + ".name", "expected a string");
        obj->SetName(o["name"].get<std::string>());
      }
      if (o.contains("active")) {
        if (!o["active"].is_boolean()) ctx.Fail(at + ".active", "expected a boolean");
        obj->SetActive(o["active"].get<bool>());
      }
      if (o.contains("transform")) ReadTransform(o["transform"], *obj, at + ".transform", ctx);
      if (o.contains("parent") && !o["parent"].is_null()) {
        if (!o["parent"].is_string()) ctx.Fail(at + ".parent", "expected an id or null");
        parents.emplace_back(obj, o["parent"].get<std::string>());
      }
    }
    // Parents after all objects exist, so order in the file does not matter.
    std::unordered_map<SceneObject*, SceneObject*> parentOf;
    // A parent id may also be of the form "instance/inner", since Instance has registered those by
    // now.
    for (auto& [obj, pid] : parents)
      parentOf[obj] = ctx.Resolve(pid, "object '" + idOf[obj] + "'.parent");
    for (auto& [obj, _] : parents) {
      SceneObject* p = parentOf[obj];
      // Walks up from each object. If a and b are each other's parent, the walk from a reaches b,
      // then a again, and fails. If c hangs below that pair and is listed first, the walk never
      // meets c; with three entries in parentOf, the guard stops it when it reaches 4.
      for (int guard = 0; p; ++guard) {
        if (p == obj || guard > static_cast<int>(parentOf.size()))
          ctx.Fail("object '" + idOf[obj] + "'.parent", "cycle of parents");
        auto it = parentOf.find(p);
        p = it == parentOf.end() ? nullptr : it->second;
      }
    }
    // Linked only after the check above has passed for all, so SetParent is not given a cycle
    // found there.
    for (auto& [obj, _] : parents) obj->SetParent(parentOf[obj], false);
    // The list also holds the objects of prefab instances; those below an instance's root already
    // have a parent and are not counted.
    for (auto& o : out.objects)
      if (!o->Parent()) {
        if (!out.root) out.root = o.get();
        else roots_++;
      }
    return out;
  }

  // Roots beyond the first. Scenes may have several, so Load does not object, and Instance does
  // the check for prefabs. The count adds up over calls, so a Loader is used for one document.
  int ExtraRoots() const { return roots_; }

 private:
  SceneObject* Plain(const Json& o, const std::string& id, const std::string& at, LoadContext& ctx, Loaded& out) {
    // The id serves as the name until a "name" key replaces it.
    auto owned = std::make_unique<SceneObject>(id);
    SceneObject* obj = owned.get();
    // Handed to the list before anything can fail, so an error in a component still frees the
    // object.
    out.objects.push_back(std::move(owned));
    if (o.contains("overrides")) ctx.Fail(at, "\"overrides\" belong to prefab instances");
    if (!o.contains("components")) return obj;
    const Json& comps = o["components"];
    if (!comps.is_array()) ctx.Fail(at + ".components", "expected an array");
    for (size_t k = 0; k < comps.size(); ++k) {
      const std::string cw = at + ".components[" + std::to_string(k) + "]";
      const Json& cj = comps[k];
      if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
        ctx.Fail(cw, "expected an object with a string \"type\"");
      const std::string type = cj["type"].get<std::string>();
      const TypeInfo* info = TypeRegistry::Instance().Find(type);
      if (!info) ctx.Fail(cw, "unknown component type '" + type + "'");
      auto c = info->Create();
      for (const auto& [field, value] : cj.items()) {
        if (field == "type") continue;
        // Handled before the field lookup, so it works for every component type without being
        // registered.
        if (field == "enabled") {
          if (!value.is_boolean()) ctx.Fail(cw + ".enabled", "expected a boolean");
          c->SetEnabled(value.get<bool>());
          continue;
        }
        const FieldInfo* f = info->FindField(field);
        if (!f) ctx.Fail(cw + " (" + type + ")", "unknown field '" + field + "'");
        f->read(*c, value, ctx, cw + " (" + type + ")." + field);
      }
      // Attached only after its fields are read, so the object never holds a half-read component.
      obj->AddComponent(std::move(c));
    }
    return obj;
  }

  SceneObject* Instance(const Json& o, const std::string& id, const std::string& at, LoadContext& ctx, Loaded& out) {
    if (!o["prefab"].is_string()) ctx.Fail(at + ".prefab", "expected a prefab name");
    if (o.contains("components")) ctx.Fail(at, "a prefab instance takes \"overrides\", not \"components\"");
    const std::string name = o["prefab"].get<std::string>();
    if (!InsidePrefabFolder(name))
      ctx.Fail(at + ".prefab", "a prefab is named by its path inside the prefab folder, not '" + name + "'");
    // If prefab "a" includes "b" and "b" includes "a", the stack is a, b when "a" comes up again,
    // and the load fails instead of recursing without end.
    for (auto& s : stack_)
      if (s == name) ctx.Fail(at + ".prefab", "prefab '" + name + "' includes itself");
    const auto file = SceneLoader::PrefabFile(name);
    if (!std::filesystem::exists(file)) ctx.Fail(at + ".prefab", "no prefab '" + name + "'");

    // A copy, so that the name is gone again for the next instance: the same prefab may appear
    // many times side by side, just not inside itself.
    auto stack = stack_;
    stack.push_back(name);
    // The prefab gets its own context, so its ids cannot clash with those of the including
    // document and its errors name the prefab's file.
    LoadContext inner(file.string());
    Loader sub(stack);
    const auto doc = ParsedPrefab(file);
    Loaded loaded = sub.Load(*doc, inner);
    if (!loaded.root || sub.ExtraRoots() > 0) inner.Fail("top level", "a prefab has exactly one root object");
    // Run before the overrides, so references inside the prefab are settled against its own ids
    // first and an override then replaces the finished value.
    inner.RunDeferred();
    // Object "sword" in instance "h1" becomes "h1/sword" outside. Only ids written in the prefab's
    // own file are passed on, not those of prefabs nested in it.
    for (auto& [innerId, obj] : loaded.ids) ctx.AddId(id + "/" + innerId, obj, at);
    SceneObject* root = loaded.root;
    for (auto& obj : loaded.objects) out.objects.push_back(std::move(obj));

    if (o.contains("overrides")) {
      const Json& ov = o["overrides"];
      if (!ov.is_object()) ctx.Fail(at + ".overrides", "expected an object");
      // Read with the outer context, so a reference in an override names an object of the
      // including document.
      for (const auto& [key, value] : ov.items()) ApplyOverride(*root, key, value, at + ".overrides['" + key + "']", ctx);
    }
    return root;
  }

  static void ApplyOverride(SceneObject& root, const std::string& key, const Json& value, const std::string& where,
                            LoadContext& ctx) {
    // "[child/path:]Type.field"
    const size_t colon = key.find(':');
    // For "arm/hand:Light.color" the target is the child "arm/hand", the type "Light" and the
    // field "color". Without a colon the target is the root itself.
    SceneObject* target = &root;
    std::string rest = key;
    if (colon != std::string::npos) {
      target = root.FindChild(key.substr(0, colon));
      if (!target) ctx.Fail(where, "no child '" + key.substr(0, colon) + "' in the prefab");
      rest = key.substr(colon + 1);
    }
    const size_t dot = rest.find('.');
    if (dot == std::string::npos) ctx.Fail(where, "expected \"[child:]Type.field\"");
    const std::string type = rest.substr(0, dot), field = rest.substr(dot + 1);
    Component* comp = nullptr;
    // There is no early exit, so with several components of the type the last one gets the
    // override.
    for (auto& c : target->Components())
      if (c->Type() && c->Type()->name == type) comp = c.get();
    if (!comp) ctx.Fail(where, "no component '" + type + "' on '" + target->Name() + "'");
    if (field == "enabled") {
      if (!value.is_boolean()) ctx.Fail(where, "expected a boolean");
      comp->SetEnabled(value.get<bool>());
      return;
    }
    const FieldInfo* f = comp->Type()->FindField(field);
    if (!f) ctx.Fail(where, "unknown field '" + field + "' of " + type);
    f->read(*comp, value, ctx, where);
  }

  static void ReadTransform(const Json& t, SceneObject& obj, const std::string& where, LoadContext& ctx) {
    if (!t.is_object()) ctx.Fail(where, "expected an object");
    // Keys that are absent leave their part as it was, so an instance that gives only a position
    // keeps its prefab's rotation and scale.
    for (const auto& [key, value] : t.items()) {
      if (key == "position") {
        Vec3 v;
        FieldCodec<Vec3>::Read(value, v, ctx, where + ".position");
        obj.GetTransform().SetLocalPosition(v);
      } else if (key == "rotation") {
        Quat q;
        FieldCodec<Quat>::Read(value, q, ctx, where + ".rotation");
        obj.GetTransform().SetLocalRotation(q);
      } else if (key == "scale") {
        Vec3 v;
        FieldCodec<Vec3>::Read(value, v, ctx, where + ".scale");
        obj.GetTransform().SetLocalScale(v);
      } else {
        ctx.Fail(where, "unknown key '" + key + "'");
      }
    }
  }

  std::vector<std::string> stack_;
  int roots_ = 0;
};

// Expects stack to hold the document's own name when it is a prefab; scenes leave it empty.
Staged LoadDocument(const Json& doc, const std::string& label, std::vector<std::string> stack = {}) {
  LoadContext ctx(label);
  Loader loader(std::move(stack));
  try {
    Loaded loaded = loader.Load(doc, ctx);
    // References can point forward in the file, so this has to wait until Load has registered all
    // ids.
    ctx.RunDeferred();
    return std::move(loaded.objects);
  } catch (const Json::exception& e) {
    // Every value is checked before use; this is the net under that.
    throw SceneError(label + ": " + e.what());
  }
}

}  // namespace

// Only builds the path; the callers here check the name with InsidePrefabFolder first.
std::filesystem::path SceneLoader::PrefabFile(const std::string& name) {
  return AssetFolder() / "prefabs" / (name + ".json");
}

Staged SceneLoader::LoadFile(const std::filesystem::path& file) {
  return LoadDocument(ReadJsonFile<SceneError>(file), file.string());
}

// The label takes the place of a file name in error messages.
Staged SceneLoader::LoadText(const std::string& text, const std::string& label) {
  return LoadDocument(ParseJson<SceneError>(text, label), label);
}

SceneObject& SpawnPrefab(Engine& engine, const std::string& name) {
  if (!InsidePrefabFolder(name)) throw SceneError("no prefab may be named '" + name + "'");
  const auto file = SceneLoader::PrefabFile(name);
  // Starting the stack with the prefab's own name lets a direct self-inclusion fail at the first
  // nested instance.
  Staged objects = LoadDocument(*ParsedPrefab(file), file.string(), {name});
  SceneObject* root = nullptr;
  for (auto& o : objects)
    if (!o->Parent()) {
      if (root) throw SceneError(file.string() + ": top level: a prefab has exactly one root object");
      root = o.get();
    }
  if (!root) throw SceneError(file.string() + ": top level: a prefab has exactly one root object");
  // Comes after the root check, so a faulty prefab leaves nothing behind in the engine. The
  // objects stay where they are on the heap, so root is still valid after the list is moved.
  engine.Adopt(std::move(objects));
  return *root;
}

}  // namespace engine
